/*
 * Lists the fee movements of a period and shows counts and sums for receipts, refunds and both
 * together. ShowPeriod is the centre: it stores the period, reads the totals on the shared
 * statement runner and reopens the list query with the same two dates. OpenToday and the query
 * button both lead there, while ListRewritten repeats only the totals and grid layout for the
 * stored period. Printing works from the same list query, so it follows the last period opened.
 */
#include "fees/sfjllb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "fees/money.h"
#include "fees/sftjreport.h"
#include "platform/db/dataset.h"
#include "platform/os/clock.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/export.h"
#include "platform/widgets/follow.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "store/notify.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

TsfjllbForm* sfjllbForm = nullptr;

// Both days count as part of the period. The count skips rows whose seeker name is null, while the
// sum still includes their amount. RefundedSql differs only in the direction.
const QString TsfjllbForm::ReceivedSql = QStringLiteral(
    "select count([求职人员]),sum([金额]) from [收费登记] where [发生时间]>=:time1 and "
    "[发生时间]<=:time2 and [收退]=\"收\"");
const QString TsfjllbForm::RefundedSql = QStringLiteral(
    "select count([求职人员]),sum([金额]) from [收费登记] where [发生时间]>=:time1 and "
    "[发生时间]<=:time2 and [收退]=\"退\"");

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Sums are held in whole fen so that the difference between receipts and refunds is exact.
struct PeriodTotal {
  std::int64_t count = 0;
  std::int64_t fen = 0;
};

// Count and sum of one direction over the period, on the statement runner.
PeriodTotal ReadTotal(const QString& sql, const QDate& first, const QDate& last) {
  // The runner is shared, so it is closed before the new SQL is set and again after reading.
  db::Query* q = tessaryDMForm->ADOQ_change;
  q->close();
  q->setSQL(sql);
  q->setParam(QStringLiteral("time1"), first);
  q->setParam(QStringLiteral("time2"), last);
  q->open();
  PeriodTotal t;
  if (q->recordCount() > 0) {
    t.count = q->field(0).toInt();
    // ToFen removes the binary error of a summed double: 30.299999999999997 becomes 3030 fen. A
    // sum that isn't finite or lies beyond 1e12 yuan gives 0.
    t.fen = fees::ToFen(q->field(1).toDouble());
  }
  q->close();
  return t;
}

QLabel* ValueLabel(QWidget* parent, const char* name) {
  QLabel* l = MakeNamed<QLabel>(parent, name);
  l->setMinimumWidth(90);
  l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
  return l;
}

}  // namespace

TsfjllbForm::TsfjllbForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("sfjllbForm"));
  setWindowTitle(QStringLiteral("收费记录列表"));

  DateEdit1 = MakeNamed<DateEdit>(this, "DateEdit1");
  DateEdit2 = MakeNamed<DateEdit>(this, "DateEdit2");
  DateEdit1->setText(QStringLiteral("2005-01-01"));
  for (DateEdit* d : {DateEdit1, DateEdit2}) d->setMinimumWidth(120);
  BitBtn3 = MakeButton(this, "BitBtn3", QStringLiteral("查询"));
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("打印"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("退出"));

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("指定时间段："), this));
  bar->addWidget(DateEdit1);
  bar->addWidget(new QLabel(QStringLiteral("至"), this));
  bar->addWidget(DateEdit2);
  bar->addSpacing(12);
  bar->addWidget(BitBtn3);
  bar->addWidget(BitBtn1);
  bar->addWidget(BitBtn2);
  // The grid is created further down, so the button gets a function that fetches it instead of the
  // pointer, which has no value yet.
  ExportButton = MakeExportButton(
      this, "ExportButton", [this] { return DBGrid1; }, ButtonRole::Dialog);
  bar->addWidget(ExportButton);
  bar->addStretch(1);

  DBGrid1 = MakeGrid(this, "DBGrid1");
  DBGrid1->setGridBackground(DBGrid::Background::CaptionText);
  if (tessaryDMForm) DBGrid1->setDataSet(tessaryDMForm->ADOQ_sfdjxx);

  auto* heading = new QLabel(QStringLiteral("收（退）费统计"), this);
  heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Label10 = ValueLabel(this, "Label10");
  Label11 = ValueLabel(this, "Label11");
  Label12 = ValueLabel(this, "Label12");
  Label13 = ValueLabel(this, "Label13");
  Label14 = ValueLabel(this, "Label14");
  Label15 = ValueLabel(this, "Label15");
  auto* totals = new QGridLayout;
  totals->setHorizontalSpacing(6);
  totals->setVerticalSpacing(6);
  const std::pair<const char*, QLabel*> cells[] = {
      {"收费次数：", Label10}, {"收费总额：", Label11}, {"交易次数：", Label14},
      {"退费次数：", Label12}, {"退费总额：", Label13}, {"借贷差额：", Label15}};
  // Three caption and value pairs per row: i = 4 gives row 1, with the caption in column 2 and the
  // value in column 3.
  for (int i = 0; i < 6; ++i) {
    totals->addWidget(MakeCaption(this, QString::fromUtf8(cells[i].first)), i / 3, (i % 3) * 2);
    totals->addWidget(cells[i].second, i / 3, (i % 3) * 2 + 1);
  }
  // Columns 0 to 5 hold the pairs; the empty column 6 takes the spare width and keeps them to the
  // left.
  totals->setColumnStretch(6, 1);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(6, 6, 6, 12);
  top->setSpacing(6);
  top->addLayout(bar);
  top->addWidget(DBGrid1, 1);
  top->addWidget(heading);
  top->addLayout(totals);

  Connect(BitBtn1, this, &TsfjllbForm::BitBtn1Click);
  Connect(BitBtn2, this, &TsfjllbForm::BitBtn2Click);
  Connect(BitBtn3, this, &TsfjllbForm::BitBtn3Click);
  ConnectClose(this, this, &TsfjllbForm::FormClose);
  // Ties the list to the fee table's channel. The callback renews totals and layout, as neither is
  // part of the list query itself.
  if (tessaryDMForm)
    FollowOtherDesks(this, nullptr, notify::Channels({schema::kFees}),
                     {{tessaryDMForm->ADOQ_sfdjxx, {DBGrid1}, QString()}},
                     [this](db::DataSet*) { ListRewritten(); });
  InstallEnterNavigation(this, EnterVariant::ButtonsOnly);
  IgnoreEscape(this);

  resize(600, 520);
  MakeFixedDialog(this);
}

TsfjllbForm::~TsfjllbForm() {
  if (sfjllbForm == this) sfjllbForm = nullptr;
}

void TsfjllbForm::OpenToday() {
  // Read once, so the date boxes and the query agree even if midnight passes in between.
  const QDate today = os::Today();
  DateEdit1->setText(today.toString(kDateFormat));
  DateEdit2->setText(today.toString(kDateFormat));
  // Covers a window constructed before the data module existed, whose grid was left without a data
  // set.
  if (DBGrid1->dataSet() != tessaryDMForm->ADOQ_sfdjxx)
    DBGrid1->setDataSet(tessaryDMForm->ADOQ_sfdjxx);
  ShowPeriod(today, today);
  ShowModal(this);
}

void TsfjllbForm::ShowPeriod(const QDate& first, const QDate& last) {
  // Stored before ShowTotals, which takes its period from these members and not from arguments.
  first_ = first;
  last_ = last;
  ShowTotals();
  db::Query* list = tessaryDMForm->ADOQ_sfdjxx;
  // The query is closed before its parameters change and opened again to run with them; the grid
  // columns are laid out once it is open.
  list->close();
  list->setParam(QStringLiteral("time1"), first);
  list->setParam(QStringLiteral("time2"), last);
  list->open();
  LayoutFeeGrid();
}

// Works on the stored period, not on the date boxes, so dates typed but not yet queried don't mix
// into the totals.
void TsfjllbForm::ListRewritten() {
  ShowTotals();
  LayoutFeeGrid();
}

// Receipts of 100.00 and 30.50 and a refund of 20.00 show 2 and 130.50, 1 and 20.00, then 3
// movements and 13050 - 2000 = 11050 fen, that is 110.50. The difference is negative when refunds
// exceed receipts.
void TsfjllbForm::ShowTotals() {
  const PeriodTotal in = ReadTotal(ReceivedSql, first_, last_);
  const PeriodTotal out = ReadTotal(RefundedSql, first_, last_);
  Label10->setText(QString::number(in.count));
  Label11->setText(db::FormatMoney(fees::FromFen(in.fen)));
  Label12->setText(QString::number(out.count));
  Label13->setText(db::FormatMoney(fees::FromFen(out.fen)));
  Label14->setText(QString::number(in.count + out.count));
  Label15->setText(db::FormatMoney(fees::FromFen(in.fen - out.fen)));
}

void TsfjllbForm::LayoutFeeGrid() {
  DBGrid1->centerTitles();
  DBGrid1->setColumnLayout(
      {{"姓名", 90}, {"收退", 70}, {"金额", 70}, {"发生时间", 100}, {"说明", 190}});
}

void TsfjllbForm::BitBtn3Click() {
  QDate first, last;
  // When the check fails, the period shown before stays, both in the list and in the totals.
  if (CheckPeriod(DateEdit1, DateEdit2, &first, &last)) ShowPeriod(first, last);
}

void TsfjllbForm::BitBtn1Click() {
  // The report reads the open list query, so dates typed since the last query have no effect on
  // the printout.
  if (sftjreportForm) sftjreportForm->Print();
}

void TsfjllbForm::BitBtn2Click() {
  FormClose();
  close();
}

// The list stays closed until OpenToday runs the query again. The guard covers a window closed
// without a data module.
void TsfjllbForm::FormClose() {
  if (tessaryDMForm) tessaryDMForm->ADOQ_sfdjxx->close();
}
