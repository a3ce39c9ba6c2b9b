// Figures of the seeker list window on the benchmark database.
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <cstdio>

#include "bench_common.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "seekers/qzry.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

namespace {

// The list also reads the fee and referral tables; the benchmark database holds only seekers.
void AddRecordTables(db::Connection& c) {
  for (const schema::Table& t : schema::Tables()) {
    if (t.name != schema::kFees && t.name != schema::kReferrals) continue;
    QStringList columns;
    for (const schema::Column& col : t.columns)
      columns << QStringLiteral("[%1] %2").arg(col.name, col.type);
    c.exec(QStringLiteral("create table if not exists [%1] (%2)")
               .arg(t.name, columns.join(QStringLiteral(", "))));
    c.exec(QStringLiteral("create index if not exists [%1_编号] on [%1] ([编号])").arg(t.name));
  }
}

}  // namespace

void RunListBenchmarks(const BenchEnv& env) {
  tessaryDMForm = new TtessaryDMForm;
  tessaryDMForm->mainADOC->open(env.dbFile, env.key);
  AddRecordTables(*tessaryDMForm->mainADOC);
  SetMessageResponder([](const Message& m) {
    std::fprintf(stderr, "list: unexpected message: %s\n", qPrintable(m.text));
    return MsgResult::Ok;
  });
  qzryForm = new TqzryForm;

  // list_open_ratio: from OpenList until the window is about to show, against the bare loop.
  QElapsedTimer clock;
  std::vector<double> open, bare;
  std::uint64_t sink = 0;
  double keystrokeMs = 0;
  int lastRows = 0;
  bool measureKeys = false;
  SetModalHandler([&](QDialog*) {
    open.push_back(double(clock.nsecsElapsed()) / 1e6);
    if (!measureKeys) return 0;
    // list_keystroke_ms: each keystroke in "求职内容：" under a category re-filters the
    // open data set, refreshes the grid model, follows the current seeker and repaints.
    qzryForm->ComboBox1->setCurrentIndex(1);
    const QStringList typed = {
        QStringLiteral("焊"), QStringLiteral("焊工"), QStringLiteral("焊"), QString(),
        QStringLiteral("电"), QStringLiteral("电工"), QStringLiteral("电"), QString(),
        QStringLiteral("普"), QStringLiteral("普工"), QStringLiteral("普"), QString()};
    int step = 0;
    keystrokeMs = MedianMs(4 * int(typed.size()), [&] {
      qzryForm->Edit1->setText(typed[step++ % typed.size()]);
      qzryForm->DBGrid1->viewport()->repaint();
    });
    qzryForm->Edit1->setText(QStringLiteral("焊工"));
    lastRows = tessaryDMForm->ADODS_qzdj->recordCount();
    return 0;
  });
  for (int i = 0; i < kRuns; ++i) {
    bare.push_back(
        MedianMs(1, [&] { sink += BareRead(tessaryDMForm->mainADOC->handle(), kSeekerList); }));
    measureKeys = i == kRuns - 1;
    clock.start();
    qzryForm->OpenList();
    QApplication::processEvents();
  }
  SetModalHandler({});
  std::sort(open.begin(), open.end());
  std::sort(bare.begin(), bare.end());
  const double openMs = open[kRuns / 2], bareMs = bare[kRuns / 2];
  std::fprintf(stderr,
               "list open: %.1f ms, bare loop %.1f ms (%llu); keystroke: %d rows for 焊工\n",
               openMs, bareMs, static_cast<unsigned long long>(sink % 10), lastRows);
  PrintFigure(QStringLiteral("list_keystroke_ms"), keystrokeMs, QStringLiteral("ms"), 30);
  PrintFigure(QStringLiteral("list_open_ratio"), openMs / bareMs, QStringLiteral("x"), 2.0);

  delete qzryForm;
  SetMessageResponder({});
  delete tessaryDMForm;
  tessaryDMForm = nullptr;
}
