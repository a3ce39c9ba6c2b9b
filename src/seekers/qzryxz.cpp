/*
 * Lets the operator choose a seeker by double-click and hands the choice to the caller. PickerForm
 * supplies the window, the searches and the grid from the settings given here. OpenPicker stores a
 * mode and a receiver, and Picked turns the chosen row into a SeekerPick for that receiver.
 */
#include "seekers/qzryxz.h"

#include "platform/db/dataset.h"
#include "platform/widgets/dbgrid.h"
#include "seekers/columns.h"
#include "store/tessaryDM.h"

TqzryxzForm* qzryxzForm = nullptr;

TqzryxzForm::TqzryxzForm(QWidget* parent)
    : PickerForm(
          parent,
          {.name = "qzryxzForm",
           .title = QStringLiteral("求职人员选择"),
           .promptName = "Label1",
           .noteName = "Label4",
           .note = QStringLiteral("注：请双击鼠标左键以选择所要求的求职人员。"),
           .searches = {{"Edit1", QStringLiteral("姓名："), QStringLiteral("姓名"), 1},
                        {"Edit2", QStringLiteral("求职内容："), QStringLiteral("欲从事岗位"), 2}},
           .size = {780, 460},
           .margin = 6,
           .panelShape = QFrame::StyledPanel,
           .panelShadow = QFrame::Plain,
           .panelMargin = 8,
           .searchGap = 16,
           .promptStyle = QStringLiteral("color: rgb(0, 128, 0); font-weight: bold;"),
           .noteStyle = QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;")}) {
  Label1 = prompt();
  // The indexes follow the order of .searches: 0 is the name, 1 the wanted post.
  Edit1 = searchField(0);
  Edit2 = searchField(1);
  DBGrid1 = grid();
  Label4 = note();
  FormCreate();
}

TqzryxzForm::~TqzryxzForm() {
  if (qzryxzForm == this) qzryxzForm = nullptr;
}

void TqzryxzForm::FormCreate() {
  pickMode = 0;
  if (tessaryDMForm) SetList(tessaryDMForm->ADODS_qzry);
}

void TqzryxzForm::OpenPicker(int mode, std::function<void(const SeekerPick&)> receiver) {
  pickMode = mode;
  receiver_ = std::move(receiver);
  OpenList(tessaryDMForm->ADODS_qzry, [this](DBGrid*) { LayoutSeekerGrid(); });
  // Relies on OpenList returning only after the choice is made; the receiver is then dropped so
  // that it cannot be called by a later opening.
  receiver_ = nullptr;
}

void TqzryxzForm::LayoutSeekerGrid() { LayOutSeekerColumns(DBGrid1, true); }

// Modes 1 and 2 deliver number and name, and mode 2 adds the mobile number. In other modes, such
// as the initial 0, the receiver stays empty and nothing is delivered.
void TqzryxzForm::Picked(db::DataSet& row) {
  SeekerPick pick;
  pick.seekerNo = int(row.field(QStringLiteral("编号")).toInt());
  pick.name = row.field(QStringLiteral("姓名")).toString();
  if (pickMode == 2) pick.mobile = row.field(QStringLiteral("手机")).toString();
  std::function<void(const SeekerPick&)> receiver;
  if (pickMode == 1 || pickMode == 2) receiver = receiver_;
  Finish([&] {
    if (receiver) receiver(pick);
  });
}
