/*
 * Shows the overdue referrals, seekers and openings in three tables and opens the matching record
 * on a double click. ShowDue checks the mute setting, computes the lines into `due`, and either
 * hides the window or has Fill copy them into the tables. The double-click slots go back from the
 * table row to the same index in `due`, so tables and `due` must change together. The tick box
 * stores the mute setting that the next ShowDue reads.
 */
#include "app/dbtx.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "employers/ygdw.h"
#include "platform/os/clock.h"
#include "platform/os/settings.h"
#include "platform/widgets/formkit.h"
#include "seekers/qzry.h"
#include "store/session.h"
#include "store/tessaryDM.h"

TdbtxForm* dbtxForm = nullptr;

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Builds a read-only table in which a whole row is selected, one at a time. `widths` goes by
// column index and may not be longer than `titles`; the last column stretches over the remaining
// space whatever its width says.
QTableWidget* MakeTable(QWidget* parent, const char* name, const QStringList& titles,
                        const QList<int>& widths) {
  auto* t = MakeNamed<QTableWidget>(parent, name);
  t->setColumnCount(int(titles.size()));
  t->setHorizontalHeaderLabels(titles);
  for (int i = 0; i < widths.size(); ++i) t->setColumnWidth(i, widths[i]);
  t->horizontalHeader()->setStretchLastSection(true);
  t->verticalHeader()->hide();
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  return t;
}

// Replaces all rows, with row r showing lines[r]. `cells` must return its texts in the order of
// the table's titles. The table owns the new items, and clearContents deletes the old ones while
// keeping the headers.
void FillTable(QTableWidget* t, const QList<followups::Line>& lines,
               const std::function<QStringList(const followups::Line&)>& cells) {
  t->clearContents();
  t->setRowCount(int(lines.size()));
  for (int r = 0; r < lines.size(); ++r) {
    const QStringList row = cells(lines[r]);
    for (int c = 0; c < row.size(); ++c) t->setItem(r, c, new QTableWidgetItem(row[c]));
  }
  // Selects the first line, so that currentRow() is valid from the start; an empty table has no
  // current row.
  if (!lines.isEmpty()) t->setCurrentCell(0, 0);
}

QString DaysText(int days) { return QStringLiteral("%1天").arg(days); }

}  // namespace

TdbtxForm::TdbtxForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dbtxForm"));
  setWindowTitle(QStringLiteral("待办提醒"));
  // Non-modal, so the operator can work in the main window while the reminders stay open.
  setModal(false);

  Label1 = MakeNamed<QLabel>(this, "Label1");
  PageControl1 = MakeNamed<QTabWidget>(this, "PageControl1");
  StringGrid1 = MakeTable(this, "StringGrid1",
                          {QStringLiteral("求职人员"), QStringLiteral("招工单位"),
                           QStringLiteral("招工工种"), QStringLiteral("介绍时间"),
                           QStringLiteral("已过")},
                          {80, 150, 90, 90, 50});
  StringGrid2 = MakeTable(this, "StringGrid2",
                          {QStringLiteral("姓名"), QStringLiteral("招工单位"),
                           QStringLiteral("招工工种"), QStringLiteral("介绍时间"),
                           QStringLiteral("已过")},
                          {80, 150, 90, 90, 50});
  StringGrid3 = MakeTable(this, "StringGrid3",
                          {QStringLiteral("岗位名称"), QStringLiteral("招工单位"),
                           QStringLiteral("登记时间"), QStringLiteral("已过")},
                          {110, 170, 90, 50});
  // The titles stay empty here because Fill writes them with their counts. The order of the pages
  // is fixed: Fill addresses them as 0, 1 and 2.
  PageControl1->addTab(StringGrid1, QString());
  PageControl1->addTab(StringGrid2, QString());
  PageControl1->addTab(StringGrid3, QString());
  CheckBox1 = MakeNamed<QCheckBox>(this, "CheckBox1", QStringLiteral("今天不再提醒"));
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("关闭"));

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(CheckBox1);
  bottom->addStretch(1);
  bottom->addWidget(BitBtn1);
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(8, 8, 8, 8);
  top->setSpacing(6);
  top->addWidget(Label1);
  top->addWidget(PageControl1, 1);
  top->addLayout(bottom);

  // The signal's row and column are dropped; the slots ask the table for its current row instead.
  Connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TdbtxForm::StringGrid1DblClick);
  Connect(StringGrid2, &QTableWidget::cellDoubleClicked, this, &TdbtxForm::StringGrid2DblClick);
  Connect(StringGrid3, &QTableWidget::cellDoubleClicked, this, &TdbtxForm::StringGrid3DblClick);
  Connect(CheckBox1, this, &TdbtxForm::CheckBox1Click);
  Connect(BitBtn1, this, &TdbtxForm::BitBtn1Click);
  resize(560, 360);
}

TdbtxForm::~TdbtxForm() {
  // Clears the global pointer only when it refers to this object, so that tests such as `if
  // (dbtxForm)` do not find a deleted window.
  if (dbtxForm == this) dbtxForm = nullptr;
}

bool TdbtxForm::ShowDue() {
  const QString home = os::ProgramDirectory();
  const QDate today = os::Today();
  // Tested first, so a muted day costs no database query. A window still open from an earlier
  // operator is hidden as well, here and when nothing is due.
  if (followups::MutedToday(home, operatorName, today)) {
    hide();
    return false;
  }
  // The lines are stored in the member, not in a local, because the double-click slots need them
  // long after this call.
  due = followups::Compute(*tessaryDMForm->mainADOC, today, followups::FollowUpDays(home),
                           followups::OpeningDays(home));
  if (!due.any()) {
    hide();
    return false;
  }
  Label1->setText(QStringLiteral("介绍超过 %1 天没有结果、招工登记超过 %2 天仍有效的记录（双击查看）：")
                      .arg(followups::FollowUpDays(home))
                      .arg(followups::OpeningDays(home)));
  Fill();
  {
    // A muted day has returned above, so the box starts unticked. Its signals are blocked because
    // clearing it from code must not run CheckBox1Click and write the setting.
    const QSignalBlocker block(CheckBox1);
    CheckBox1->setChecked(false);
  }
  // Beside the main window: at the right edge of its screen, below its menu and tool bar.
  const bool beside = mainWindow_ && mainWindow_->isVisible();
  // Without a visible main window the dialog's own screen is used, and without any screen the
  // position stays as it is. On an available area 1920 wide starting at 0,0, right() is 1919, so a
  // window 560 wide goes to x = 1919 - 560 - 24 = 1335 and y = 96.
  if (QScreen* s = beside ? mainWindow_->screen() : screen()) {
    const QRect a = s->availableGeometry();
    move(a.right() - width() - 24, a.top() + 96);
  }
  show();
  raise();
  return true;
}

void TdbtxForm::Fill() {
  PageControl1->setTabText(0, QStringLiteral("未出结果的介绍（%1）").arg(due.referrals.size()));
  PageControl1->setTabText(1, QStringLiteral("介绍中的求职人员（%1）").arg(due.seekers.size()));
  PageControl1->setTabText(2, QStringLiteral("长期有效的招工（%1）").arg(due.openings.size()));
  // Serves the first two tables, which have the same five columns. The openings need a lambda of
  // their own, since that table has four columns and its first one, the job title, comes from
  // `name`.
  const auto person = [](const followups::Line& l) {
    return QStringList{l.name, l.employer, l.job, l.since.toString(kDateFormat), DaysText(l.days)};
  };
  FillTable(StringGrid1, due.referrals, person);
  FillTable(StringGrid2, due.seekers, person);
  FillTable(StringGrid3, due.openings, [](const followups::Line& l) {
    return QStringList{l.name, l.employer, l.since.toString(kDateFormat), DaysText(l.days)};
  });
  // The first page with lines is the one in front.
  PageControl1->setCurrentIndex(!due.referrals.isEmpty() ? 0 : !due.seekers.isEmpty() ? 1 : 2);
}

// Row r is due.referrals[r], because FillTable keeps the order and the table is not sortable.
// currentRow() is -1 without a current cell, which the range check catches; nothing happens either
// while the seekers window does not exist. The other two double-click slots work the same way.
void TdbtxForm::StringGrid1DblClick() {
  const int r = StringGrid1->currentRow();
  if (r < 0 || r >= due.referrals.size() || !qzryForm) return;
  qzryForm->OpenListOn(due.referrals[r].seekerNo);
}

void TdbtxForm::StringGrid2DblClick() {
  const int r = StringGrid2->currentRow();
  if (r < 0 || r >= due.seekers.size() || !qzryForm) return;
  qzryForm->OpenListOn(due.seekers[r].seekerNo);
}

void TdbtxForm::StringGrid3DblClick() {
  const int r = StringGrid3->currentRow();
  if (r < 0 || r >= due.openings.size() || !ygdwForm) return;
  // An opening is looked up by employer and opening number together, where the other two pages
  // pass just a seeker number.
  ygdwForm->OpenListOn(due.openings[r].employer, due.openings[r].openingNo);
}

// Writes both states, so unticking the box takes the mute back. The setting goes by operator and
// date, the same keys ShowDue reads; the window itself stays open.
void TdbtxForm::CheckBox1Click() {
  followups::SetMutedToday(os::ProgramDirectory(), operatorName, os::Today(),
                           CheckBox1->isChecked());
}

void TdbtxForm::BitBtn1Click() { close(); }
