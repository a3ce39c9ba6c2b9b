// Figures of matching and of a referral on the benchmark database.
#include <sqlite3.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <cstdio>

#include "bench_common.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/widgets/msgbox.h"
#include "referrals/zjdj.h"
#include "seekers/qzry.h"
#include "store/schema.h"
#include "store/tessaryDM.h"


// Fills the benchmark file with openings, then times the matching filter over them and the click
// that stores a referral. AddOpenings writes through its own SQLite handle and closes it before
// the data module opens the same file. The seeker list is opened next, and WaitingRows notes
// positions in it, which setRecNo turns into the current record. FillBenchReferral copies that
// record into the global referral form, so the form, the list and the data module must all exist
// before it runs, and it has to run before each click that is to refer another seeker.
void FillBenchReferral(db::DataSet* seekers, int row) {
  seekers->setRecNo(row);
  zjdjForm->Edit1->setText(seekers->field(QStringLiteral("姓名")).toString());
  zjdjForm->seekerNo = int(seekers->field(QStringLiteral("编号")).toInt());
  zjdjForm->seekerMobile = seekers->field(QStringLiteral("手机")).toString();
  zjdjForm->Edit2->setText(QStringLiteral("企业7"));
  zjdjForm->Edit3->setText(QStringLiteral("电工"));
  zjdjForm->Memo1->setPlainText(QStringLiteral("基准"));
  zjdjForm->standalone = false;
}

namespace {

// Counts the valid openings only: the insert loop runs to 20000 * 5 / 4 = 25000 rows, and every
// fifth is invalid, which leaves 20000 valid.
constexpr int kOpenings = 20000;

// 用工登记 with `kOpenings` valid openings (and a quarter as many invalid ones) and the
// employers they name.
void AddOpenings(const BenchEnv& env) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(env.dbFile.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
  const QByteArray key = env.key.toUtf8();
  // The key has to come before any statement that reads the file, and the page size after the key
  // but before the first read; otherwise the pages cannot be decrypted.
  sqlite3_key(h, key.constData(), int(key.size()));
  sqlite3_exec(h, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
  for (const schema::Table& t : schema::Tables()) {
    if (t.name != schema::kOpenings && t.name != schema::kEmployers) continue;
    QStringList columns;
    for (const schema::Column& col : t.columns)
      columns << QStringLiteral("[%1] %2").arg(col.name, col.type);
    const QByteArray sql =
        QStringLiteral("create table if not exists [%1] (%2)").arg(t.name, columns.join(QStringLiteral(", "))).toUtf8();
    // This is the first statement to read the file, so a wrong key or page size shows up here and
    // ends the run.
    if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "openings: %s\n", sqlite3_errmsg(h));
      std::exit(2);
    }
  }
  const QStringList trades = QString::fromUtf8(
                                 "普工 电工 焊工 厨师 服务员 保安 司机 文员 会计 销售 保洁 家政 "
                                 "叉车工 仓管 快递员 钳工 车工 木工 油漆工 水电工 收银员 客服")
                                 .split(u' ');
  // One transaction holds both sets of inserts; without it each row would be committed to disk by
  // itself.
  sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h,
                     "insert into [用工登记] ([登记时间],[状态],[工作地点],[岗位名称],[性别],"
                     "[工资]) values ('2024-03-01',?,?,?,'不限','面议')",
                     -1, &st, nullptr);
  for (int i = 0; i < kOpenings * 5 / 4; ++i) {
    const QByteArray status = QString::fromUtf8(i % 5 == 4 ? "失效" : "有效").toUtf8();
    const QByteArray employer = QStringLiteral("企业%1").arg(i / 8).toUtf8();
    // 7 and the 22 trades share no factor, so the step visits every trade before repeating. Row 63
    // gives 63 / 8 = 7 and 441 % 22 = 1, a valid 电工 opening at 企业7, the pair FillBenchReferral
    // enters.
    const QByteArray job = trades[(i * 7) % trades.size()].toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, since the byte arrays end with each pass while
    // the bindings outlive it.
    sqlite3_bind_text(st, 1, status.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, employer.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, job.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  // Finalized before `st` is reused; a statement left over would keep sqlite3_close from closing
  // the handle.
  sqlite3_finalize(st);
  sqlite3_prepare_v2(h,
                     "insert into [单位登记] ([登记时间],[单位名称],[联系人],[联系方式]) "
                     "values ('2024-02-01',?,'王经理','0371-66668888')",
                     -1, &st, nullptr);
  // 25000 / 8 + 1 = 3126 employers, 企业0 to 企业3125. The openings name them up to 企业3124; the extra
  // one covers a remainder if kOpenings changes.
  for (int i = 0; i < kOpenings * 5 / 4 / 8 + 1; ++i) {
    const QByteArray employer = QStringLiteral("企业%1").arg(i).toUtf8();
    sqlite3_bind_text(st, 1, employer.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
  sqlite3_close(h);
}

// The waiting seekers' positions in the open seeker list.
std::vector<int> WaitingRows(db::DataSet* seekers) {
  std::vector<int> rows;
  const int status = seekers->fieldIndex(QStringLiteral("状态"));
  const int jobs = seekers->fieldIndex(QStringLiteral("欲从事岗位"));
  for (int r = 0; r < seekers->recordCount(); ++r)
    if (seekers->value(r, status).toString() == schema::kWaiting &&
        !seekers->value(r, jobs).toString().isEmpty())
      rows.push_back(r);
  return rows;
}

}  // namespace

void RunReferralBenchmarks(const BenchEnv& env) {
  AddOpenings(env);
  tessaryDMForm = new TtessaryDMForm;
  tessaryDMForm->mainADOC->open(env.dbFile, env.key);
  SetMessageResponder([](const Message& m) {
    std::fprintf(stderr, "referral: unexpected message: %s\n", qPrintable(m.text));
    return MsgResult::Ok;
  });
  qzryForm = new TqzryForm;
  zjdjForm = new TzjdjForm;

  db::DataSet* seekers = tessaryDMForm->ADODS_qzdj;
  seekers->open();
  qzryForm->LayoutSeekerGrid();
  qzryForm->ShowSeekerRecords();
  std::vector<int> waiting = WaitingRows(seekers);

  // match_openings_ms: the opening-side callback over the valid openings for one seeker.
  seekers->setRecNo(waiting.front());
  db::DataSet* openings = tessaryDMForm->ADODS_ygdjyx;
  openings->open();
  const double matchMs = MedianMs(
      kRuns, [&] { openings->setFiltered(true); }, [&] { openings->setFiltered(false); });
  // The timing leaves the filter off, so it is set again here: recordCount then gives the matches
  // and rawCount all the openings read.
  openings->setFiltered(true);
  std::fprintf(stderr, "match openings: %d of %d valid openings for \"%s\"\n",
               openings->recordCount(), openings->rawCount(),
               qPrintable(seekers->field(QStringLiteral("欲从事岗位")).toString()));
  PrintFigure(QStringLiteral("match_openings_ms"), matchMs, QStringLiteral("ms"), 10);
  openings->close();

  // referral_ms: the insert, the status update and the seeker list's refresh, from the list.
  int next = 1;
  // Starts at the second waiting seeker, as the first served the matching, and wraps round at the
  // end of the list.
  auto prepare = [&] { FillBenchReferral(seekers, waiting[size_t(next++) % waiting.size()]); };
  prepare();
  const double referralMs = MedianMs(kRuns, [&] { zjdjForm->BitBtn1Click(); }, prepare);
  // Where the time goes: the two writes alone, and the list's reopening with its layout.
  const double writesMs = MedianMs(kRuns, [&] {
    // Each run updates the seeker last put into the form, so the row already has this status after
    // the first run.
    tessaryDMForm->Write({}, [&] {
      db::Query* q = tessaryDMForm->ADOQ_change;
      q->close();
      q->setSQL(TzjdjForm::StatusSql);
      q->setParam(QStringLiteral("zt"), schema::kReferred);
      q->setParam(QStringLiteral("bh"), zjdjForm->seekerNo);
      q->execSQL();
    });
  });
  const double reopenMs = MedianMs(kRuns, [&] {
    seekers->close();
    seekers->open();
    qzryForm->LayoutSeekerGrid();
    qzryForm->ShowSeekerRecords();
  });
  std::fprintf(stderr, "referral: one write with its transaction %.1f ms, the list reopened and laid out %.1f ms\n",
               writesMs, reopenMs);
  PrintFigure(QStringLiteral("referral_ms"), referralMs, QStringLiteral("ms"), 800);

  // The forms go before the data module whose data sets they use.
  delete zjdjForm;
  zjdjForm = nullptr;
  delete qzryForm;
  qzryForm = nullptr;
  SetMessageResponder({});
  delete tessaryDMForm;
  tessaryDMForm = nullptr;
}
