/*
 * Lists the candidates for one side of a referral and, on a double-click, passes the chosen pair
 * to the referral dialog. One grid serves both directions: each opener checks that its source list
 * has a current record, reopens its own data set, attaches it and shows the window modally. The
 * attached set is the only record of the direction, and the double-click compares it with the two
 * known sets to decide which half of the pair comes from the grid and which from the source list.
 */
#include "referrals/zyjs.h"

#include <QLabel>
#include <QVBoxLayout>

#include "employers/columns.h"
#include "platform/db/dataset.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "referrals/zjdj.h"
#include "seekers/columns.h"
#include "store/schema.h"
#include "store/seekercheck.h"
#include "store/tessaryDM.h"
#include "platform/os/clock.h"

TzyjsForm* zyjsForm = nullptr;

TzyjsForm::TzyjsForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("zyjsForm"));
  setWindowTitle(QStringLiteral("职业介绍（自动匹配）"));
  DBGrid1 = MakeGrid(this, "DBGrid1");
  DBGrid1->setGridBackground(DBGrid::Background::CaptionText);
  DBGrid1->setMinimumSize(566, 360);
  Label1 = MakeNamed<QLabel>(this, "Label1", QStringLiteral("注：双击选中项目，系统自动进行职介登记。"));
  Label1->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(8, 8, 8, 8);
  box->addWidget(DBGrid1, 1);
  box->addWidget(Label1);

  Connect(DBGrid1, &DBGrid::DblClick, this, &TzyjsForm::DBGrid1DblClick);
  ConnectClose(this, this, &TzyjsForm::FormClose);
  InstallEnterNavigation(this, EnterVariant::ButtonsOnly);
  IgnoreEscape(this);
  resize(582, 410);
  MakeFixedDialog(this);
}

TzyjsForm::~TzyjsForm() {
  if (zyjsForm == this) zyjsForm = nullptr;
}

// The grid and DS_zyjs must point to the same set, since DBGrid1DblClick reads the clicked row
// through DS_zyjs.
void TzyjsForm::Attach(db::DataSet* ds) {
  DS_zyjs = ds;
  DBGrid1->setDataSet(ds);
}

void TzyjsForm::MatchSeekers() {
  db::Query* openings = tessaryDMForm->ADOQ_zgxx;
  // Matching starts from the current opening, so a closed or empty query leaves nothing to match.
  if (!openings->active() || openings->recordCount() == 0) return;
  db::DataSet* ds = tessaryDMForm->ADODS_qzdjdjs;
  ds->close();
  ds->open();
  Attach(ds);
  LayOutSeekerColumns(DBGrid1, true);
  ShowModal(this);
}

void TzyjsForm::MatchOpenings() {
  db::DataSet* seekers = tessaryDMForm->ADODS_qzdj;
  if (!seekers->active() || seekers->recordCount() == 0) return;
  const QString status = seekers->field(QStringLiteral("状态")).toString();
  // Only a waiting seeker can be matched; for another status the message names the seeker and the
  // status, and no window opens.
  if (status != schema::kWaiting) {
    ShowMessage(kPromptCaption,
                QStringLiteral("“%1”处于“%2”状态，无需再匹配其它职位！")
                    .arg(seekers->field(QStringLiteral("姓名")).toString(), status),
                MsgIcon::Warning);
    return;
  }
  db::DataSet* ds = tessaryDMForm->ADODS_ygdjyx;
  ds->close();
  ds->open();
  Attach(ds);
  LayOutOpeningColumns(DBGrid1);
  ShowModal(this);
}

void TzyjsForm::DBGrid1DblClick() {
  if (!DS_zyjs || !DS_zyjs->active() || DS_zyjs->recordCount() == 0 || !zjdjForm) return;
  int bh = 0;
  QString name, mobile, employer, job;
  // Seekers are listed: the person comes from the grid row, the workplace and job from the current
  // opening. The other branch takes them the other way round.
  if (DS_zyjs == tessaryDMForm->ADODS_qzdjdjs) {
    db::Query* opening = tessaryDMForm->ADOQ_zgxx;
    name = DS_zyjs->field(QStringLiteral("姓名")).toString();
    mobile = DS_zyjs->field(QStringLiteral("手机")).toString();
    bh = int(DS_zyjs->field(QStringLiteral("编号")).toInt());
    employer = opening->field(QStringLiteral("工作地点")).toString();
    job = opening->field(QStringLiteral("岗位名称")).toString();
  } else if (DS_zyjs == tessaryDMForm->ADODS_ygdjyx) {
    db::DataSet* seeker = tessaryDMForm->ADODS_qzdj;
    name = seeker->field(QStringLiteral("姓名")).toString();
    mobile = seeker->field(QStringLiteral("手机")).toString();
    bh = int(seeker->field(QStringLiteral("编号")).toInt());
    employer = DS_zyjs->field(QStringLiteral("工作地点")).toString();
    job = DS_zyjs->field(QStringLiteral("岗位名称")).toString();
  } else {
    // A set from neither opener does not tell which side the row stands for.
    return;
  }
  QString minor;
  // The age check comes before CloseAfter exists, so after a refusal the matching window stays
  // open and another row can be chosen. The call fills minor, from which the message is built.
  if (seekercheck::SeekerUnderAge(*tessaryDMForm->mainADOC, bh, os::Today(), &minor)) {
    ShowMessage(kPromptCaption, seekercheck::UnderAgeText(minor), MsgIcon::Warning);
    return;
  }
  // Whether the referral is registered or cancelled, matching ends with the dialog.
  struct CloseAfter {
    // The destructor runs when OpenMatched returns, and also when an exception unwinds this
    // function.
    TzyjsForm* w;
    ~CloseAfter() { w->close(); }
  } closeAfter{this};
  zjdjForm->OpenMatched(bh, name, mobile, employer, job);
}

void TzyjsForm::FormClose() {
  if (!tessaryDMForm) return;
  // Closes both sets, so it need not know which direction was open.
  tessaryDMForm->ADODS_qzdjdjs->close();
  tessaryDMForm->ADODS_ygdjyx->close();
}
