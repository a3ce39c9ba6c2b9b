/*
 * Shows the operation log filtered by period, operator and action, and can check and export it.
 * OpenLog fills the operator box, resets both filters and shows the last 30 days. ShowLines builds
 * the query from its two dates and from the current choice in the boxes, so these must be set
 * before it is called. The window has its own data set for the lines, while the operator names are
 * gathered on the shared statement runner.
 */
#include "maintenance/czrz.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/os/clock.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/export.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "store/oplog.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

TczrzForm* czrzForm = nullptr;

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

}  // namespace

TczrzForm::TczrzForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("czrzForm"));
  setWindowTitle(QStringLiteral("操作日志"));

  DateEdit1 = MakeNamed<DateEdit>(this, "DateEdit1");
  DateEdit2 = MakeNamed<DateEdit>(this, "DateEdit2");
  for (DateEdit* d : {DateEdit1, DateEdit2}) d->setMinimumWidth(120);
  ComboBox1 = MakeNamed<QComboBox>(this, "ComboBox1");
  ComboBox2 = MakeNamed<QComboBox>(this, "ComboBox2");
  ComboBox1->setMinimumWidth(110);
  ComboBox2->setMinimumWidth(90);
  // The entry for everything has to stay first, as ShowLines takes index 0 to mean no filter.
  ComboBox2->addItem(kAll);
  ComboBox2->addItems(oplog::Actions());
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("查询"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("校验"));
  BitBtn3 = MakeButton(this, "BitBtn3", QStringLiteral("导出"));
  BitBtn4 = MakeButton(this, "BitBtn4", QStringLiteral("关闭"));

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("时间段："), this));
  bar->addWidget(DateEdit1);
  bar->addWidget(new QLabel(QStringLiteral("至"), this));
  bar->addWidget(DateEdit2);
  bar->addSpacing(8);
  bar->addWidget(new QLabel(QStringLiteral("操作员："), this));
  bar->addWidget(ComboBox1);
  bar->addWidget(new QLabel(QStringLiteral("动作："), this));
  bar->addWidget(ComboBox2);
  bar->addSpacing(8);
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) bar->addWidget(b);
  bar->addStretch(1);

  // The connection may still be null here; OpenLog sets it before the first query. The data set is
  // a child of the window and is destroyed with it.
  ADODS_czrz = new db::DataSet(tessaryDMForm ? tessaryDMForm->mainADOC : nullptr, this);
  ADODS_czrz->setObjectName(QStringLiteral("ADODS_czrz"));
  DBGrid1 = MakeGrid(this, "DBGrid1");
  DBGrid1->setDataSet(ADODS_czrz);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(6, 6, 6, 6);
  top->setSpacing(6);
  top->addLayout(bar);
  top->addWidget(DBGrid1, 1);

  Connect(BitBtn1, this, &TczrzForm::BitBtn1Click);
  Connect(BitBtn2, this, &TczrzForm::BitBtn2Click);
  Connect(BitBtn3, this, &TczrzForm::BitBtn3Click);
  Connect(BitBtn4, this, &TczrzForm::BitBtn4Click);
  ConnectClose(this, this, &TczrzForm::FormClose);
  InstallEnterNavigation(this, EnterVariant::ButtonsOnly);
  // Escape goes through the close button, so it takes the same path as a click there.
  InstallEscButton(this, BitBtn4);
  resize(1000, 600);
}

TczrzForm::~TczrzForm() {
  if (czrzForm == this) czrzForm = nullptr;
}

void TczrzForm::OpenLog() {
  ADODS_czrz->setConnection(tessaryDMForm->mainADOC);
  // Operators of today and the names the log holds (deleted operators included).
  QStringList names = tessaryDMForm->ReadList(schema::kOperators, QStringLiteral("职员姓名"));
  db::Query* q = tessaryDMForm->ADOQ_change;
  // The shared runner may still hold another window's statement, so it is closed before use and
  // again after the names are copied.
  q->close();
  q->setSQL(QStringLiteral("select distinct [操作员] from [操作日志] order by [操作员]"));
  q->open();
  for (int i = 0; i < q->recordCount(); ++i) {
    const QString name = q->value(i, 0).toString();
    // Current operators keep their place, and names found only in the log follow. With operators A
    // and B and log names B and C, the box offers A, B, C. Empty names are left out.
    if (!name.isEmpty() && !names.contains(name)) names.append(name);
  }
  q->close();
  ComboBox1->clear();
  ComboBox1->addItem(kAll);
  ComboBox1->addItems(names);
  // Both filters return to the first entry before ShowLines reads them; otherwise the choice of an
  // earlier opening would still limit the lines.
  ComboBox1->setCurrentIndex(0);
  ComboBox2->setCurrentIndex(0);
  const QDate today = os::Today();
  // Both ends are included, so the opening period covers 31 calendar days. ShowLines below gets
  // the same two dates as the boxes.
  DateEdit1->setText(today.addDays(-30).toString(kDateFormat));
  DateEdit2->setText(today.toString(kDateFormat));
  ShowLines(today.addDays(-30), today);
  ShowModal(this);
}

void TczrzForm::ShowLines(const QDate& first, const QDate& last) {
  QString sql = QStringLiteral(
      "select [ID],[时间],[操作员],[工作站],[动作],[对象],[编号],[内容],[校验] from [操作日志] "
      "where [时间]>=:time1 and [时间]<=:time2");
  // An index of -1, meaning nothing selected, counts as no filter just like the first entry.
  const bool anyOperator = ComboBox1->currentIndex() <= 0;
  const bool anyAction = ComboBox2->currentIndex() <= 0;
  // Each condition is added only with an active filter. The same flag guards its setParam call
  // below, so text and parameters always match.
  if (!anyOperator) sql += QStringLiteral(" and [操作员]=:czy");
  if (!anyAction) sql += QStringLiteral(" and [动作]=:dz");
  sql += QStringLiteral(" order by [ID]");
  ADODS_czrz->close();
  ADODS_czrz->setCommandText(sql);
  // The log holds a time of day, so the bounds are widened to whole days: with the same first and
  // last day the range runs from 00:00:00 to 23:59:59. A bare last date would lose that day's
  // entries.
  ADODS_czrz->setParam(QStringLiteral("time1"), first.toString(kDateFormat) + QStringLiteral(" 00:00:00"));
  ADODS_czrz->setParam(QStringLiteral("time2"), last.toString(kDateFormat) + QStringLiteral(" 23:59:59"));
  if (!anyOperator) ADODS_czrz->setParam(QStringLiteral("czy"), ComboBox1->currentText());
  if (!anyAction) ADODS_czrz->setParam(QStringLiteral("dz"), ComboBox2->currentText());
  ADODS_czrz->open();
  LayoutLogGrid();
}

// The names must match columns selected in ShowLines, which calls this after each opening of the
// data set.
void TczrzForm::LayoutLogGrid() {
  DBGrid1->centerTitles();
  DBGrid1->setColumnLayout({{"ID", 50},
                            {"时间", 140},
                            {"操作员", 80},
                            {"工作站", 90},
                            {"动作", 70},
                            {"对象", 80},
                            {"编号", 50},
                            {"内容", 420},
                            {"校验", -1}});
}

void TczrzForm::BitBtn1Click() {
  QDate first, last;
  // A period that fails the check leaves the lines shown as they are.
  if (CheckPeriod(DateEdit1, DateEdit2, &first, &last)) ShowLines(first, last);
}

void TczrzForm::BitBtn2Click() {
  // The check gets the connection and not the data set, so its verdict doesn't depend on the
  // period or filters chosen in the window.
  const oplog::Verdict v = oplog::Verify(*tessaryDMForm->mainADOC);
  ShowMessage(kPromptCaption, oplog::VerdictText(v),
              v.intact ? MsgIcon::Information : MsgIcon::Warning);
}

// Exports from the grid, so the period and filters of the last query apply, not changes made in
// the boxes since.
void TczrzForm::BitBtn3Click() { ExportGridAsked(DBGrid1); }

void TczrzForm::BitBtn4Click() {
  FormClose();
  close();
}

// Only the lines are released; the window object stays usable, and OpenLog runs the query anew.
void TczrzForm::FormClose() { ADODS_czrz->close(); }
