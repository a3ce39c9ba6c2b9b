// Figures of the employer list and the opening picker on 10 000 employers and 50 000 openings.
#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdio>

#include "bench_common.h"
#include "employers/ygdw.h"
#include "employers/ygdwxz.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

namespace {

// Fills the database with employers, openings and referrals, then works the employer window and
// the opening picker as an operator would. Both windows open modally, so the timing sits in a
// modal handler: it notes the opening time, tells the windows apart by pointer and runs the clicks
// or keystrokes. The tables refer to each other by employer name, so openings and referrals must
// get their names from the same arithmetic. The windows work on the global data module, which is
// created before them and deleted after them.
constexpr int kEmployers = 10000;
constexpr int kOpeningsPerEmployer = 5;
constexpr int kReferrals = 30000;

const QStringList kJobs = QString::fromUtf8("普工 电工 焊工 厨师 服务员 保安 司机 文员 会计 销售")
                              .split(u' ');
const QStringList kPlaces = QString::fromUtf8("金水 二七 中原 管城 惠济 郑东 高新 经开").split(u' ');

// The three tables as delivered, with the delivered indexes.
void AddEmployerTables(db::Connection& c) {
  // The columns come from the program's schema, so these tables follow its changes. A table
  // already there is left as it is, and Fill adds its rows to it.
  for (const schema::Table& t : schema::Tables()) {
    if (t.name != schema::kEmployers && t.name != schema::kOpenings && t.name != schema::kReferrals)
      continue;
    QStringList columns;
    for (const schema::Column& col : t.columns)
      columns << QStringLiteral("[%1] %2").arg(col.name, col.type);
    c.exec(QStringLiteral("create table if not exists [%1] (%2)")
               .arg(t.name, columns.join(QStringLiteral(", "))));
  }
  c.exec(QStringLiteral("create index if not exists [用工登记_工作地点] on [用工登记] ([工作地点])"));
  c.exec(QStringLiteral("create index if not exists [单位登记_单位名称] on [单位登记] ([单位名称])"));
  c.exec(QStringLiteral("create index if not exists [职介登记_编号] on [职介登记] ([编号])"));
  c.exec(QStringLiteral("create index if not exists [职介登记_招工单位] on [职介登记] ([招工单位])"));
}

// Prepares the statement once and runs it for each row with values(i) bound by position, so the
// function must return one string for each question mark, in the same order. Everything is bound
// as text; the column's declared type decides whether a number is stored as one.
void Insert(sqlite3* h, const char* sql, int rows, const std::function<QStringList(int)>& values) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
  for (int i = 0; i < rows; ++i) {
    const QStringList v = values(i);
    for (int p = 0; p < v.size(); ++p) {
      const QByteArray text = v[p].toUtf8();
      sqlite3_bind_text(st, p + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
}

// The padded number keeps the names unique while the district repeats every eight: 42 gives
// 中原00042号实业有限公司, since 42 % 8 is 2.
QString Employer(int i) {
  return kPlaces[i % kPlaces.size()] + QStringLiteral("%1号实业有限公司").arg(i, 5, 10, QLatin1Char('0'));
}

void Fill(db::Connection& c) {
  sqlite3* h = c.handle();
  // One transaction for all three tables, so that the 90 000 inserts don't each wait for a commit
  // of their own.
  sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
  Insert(h,
         "insert into [单位登记] ([登记时间],[单位名称],[单位地址],[乘车路线],[联系人],[联系方式],"
         "[执照注册号],[主营项目简介],[备注]) values (?,?,?,?,?,?,?,?,?)",
         kEmployers, [](int i) {
           return QStringList{QStringLiteral("2024-05-06"), Employer(i),
                              kPlaces[i % kPlaces.size()] + QStringLiteral("路%1号").arg(i),
                              QStringLiteral("乘%1路公交").arg(i % 90), QStringLiteral("王经理"),
                              QStringLiteral("1380000%1").arg(i, 4, 10, QLatin1Char('0')),
                              QString::number(410100000 + i), QStringLiteral("生产、加工、销售"),
                              QString()};
         });
  Insert(h,
         "insert into [用工登记] ([登记时间],[状态],[工作地点],[岗位名称],[性别],[年龄要求],[学历],"
         "[专业],[工资],[工作时间]) values (?,?,?,?,?,?,?,?,?,?)",
         kEmployers * kOpeningsPerEmployer, [](int i) {
           // Integer division gives each employer five openings in a row: openings 210 to 214
           // belong to employer 42 and take jobs 0 to 4.
           return QStringList{QStringLiteral("2024-05-07"), QStringLiteral("有效"),
                              Employer(i / kOpeningsPerEmployer), kJobs[i % kJobs.size()],
                              QStringLiteral("不限"), QStringLiteral("18-45岁"),
                              QStringLiteral("高中"), QString(), QStringLiteral("3000-5000"),
                              QStringLiteral("8小时")};
         });
  Insert(h,
         "insert into [职介登记] ([编号],[介绍时间],[求职人员],[招工单位],[招工工种],[介绍结果],"
         "[说明]) values (?,?,?,?,?,?,?)",
         kReferrals, [](int i) {
           // 7919 shares no factor with 50 000, so the referrals fall on different openings,
           // scattered over the employers. Referral 7 gets 55433 % 50000 = 5433, which is employer
           // 1086 and job 3 (厨师), the same pair that opening 5433 was stored with.
           const int opening = (i * 7919) % (kEmployers * kOpeningsPerEmployer);
           return QStringList{QString::number(i + 1), QStringLiteral("2024-06-01"),
                              QStringLiteral("求职人%1").arg(i),
                              Employer(opening / kOpeningsPerEmployer), kJobs[opening % kJobs.size()],
                              QStringLiteral("介绍中"), QString()};
         });
  sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
}

}  // namespace

void RunEmployerBenchmarks(const BenchEnv& env) {
  tessaryDMForm = new TtessaryDMForm;
  tessaryDMForm->mainADOC->open(env.dbFile, env.key);
  AddEmployerTables(*tessaryDMForm->mainADOC);
  Fill(*tessaryDMForm->mainADOC);
  SetMessageResponder([](const Message& m) {
    std::fprintf(stderr, "employers: unexpected message: %s\n", qPrintable(m.text));
    return MsgResult::Ok;
  });
  ygdwForm = new TygdwForm;
  ygdwxzForm = new TygdwxzForm;

  // employer_click_ms: a click on an employer row reloads its openings and referral records
  // and lays the grids out; the three grids repaint.
  double clickMs = 0, openMs = 0, keystrokeMs = 0;
  int openings = 0, referrals = 0, matches = 0;
  QElapsedTimer clock;
  SetModalHandler([&](QDialog* w) {
    // Read before the loops below, so that openMs covers only the way from clock.start() to the
    // modal call.
    openMs = double(clock.nsecsElapsed()) / 1e6;
    if (w == ygdwForm) {
      int row = 0;
      clickMs = MedianMs(41, [&] {
        // Steps of 37 modulo 200 give 41 different positions (37, 74, 111 and so on), so no click
        // repeats an earlier record.
        tessaryDMForm->ADODS_dwdjds->setRecNo((row += 37) % 200);
        ygdwForm->DBGrid1CellClick();
        // repaint() paints at once; update() would leave the painting to the event loop, outside
        // the timed span.
        for (DBGrid* g : {ygdwForm->DBGrid1, ygdwForm->DBGrid2, ygdwForm->DBGrid3})
          g->viewport()->repaint();
      });
      openings = tessaryDMForm->ADOQ_zgxx->recordCount();
      referrals = tessaryDMForm->ADOQ_zjdjdwgz->recordCount();
    } else if (w == ygdwxzForm) {
      // picker_keystroke_ms: each keystroke re-filters the 50 000 valid openings and repaints.
      const QStringList typed = {QStringLiteral("金"),     QStringLiteral("金水"),
                                 QStringLiteral("金水0"),  QStringLiteral("金水00"),
                                 QStringLiteral("金水0"),  QStringLiteral("金水"),
                                 QStringLiteral("金"),     QString(),
                                 QStringLiteral("公司"),   QStringLiteral("公"),  QString()};
      int step = 0;
      // The texts are gone through three times. Neighbours differ, the last and the first
      // included, because QLineEdit signals a change only when the text really changes.
      keystrokeMs = MedianMs(3 * int(typed.size()), [&] {
        ygdwxzForm->Edit1->setText(typed[step++ % typed.size()]);
        ygdwxzForm->DBGrid1->viewport()->repaint();
      });
      // Fill stores 1250 openings for this pair: one employer in eight is in 金水, and each of those
      // has one opening for 电工.
      ygdwxzForm->Edit1->setText(QStringLiteral("金水"));
      ygdwxzForm->Edit2->setText(QStringLiteral("电"));
      matches = tessaryDMForm->ADODS_ygdjyx1->recordCount();
    }
    return 0;
  });
  clock.start();
  ygdwForm->OpenList();
  // Opening the picker overwrites openMs, so the list's time is kept here.
  const double listOpenMs = openMs;
  QApplication::processEvents();
  clock.start();
  ygdwxzForm->OpenPicker(2);
  const double pickerOpenMs = openMs;
  SetModalHandler({});
  std::fprintf(stderr,
               "employers: list open %.1f ms, %d openings and %d referrals at the last click; "
               "picker open %.1f ms, %d openings for 金水/电\n",
               listOpenMs, openings, referrals, pickerOpenMs, matches);
  PrintFigure(QStringLiteral("employer_click_ms"), clickMs, QStringLiteral("ms"), 20);
  PrintFigure(QStringLiteral("picker_keystroke_ms"), keystrokeMs, QStringLiteral("ms"), 20);

  delete ygdwxzForm;
  delete ygdwForm;
  SetMessageResponder({});
  delete tessaryDMForm;
  tessaryDMForm = nullptr;
}
