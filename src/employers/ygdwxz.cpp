/*
 * Lets the user pick or inspect a job opening in a searchable grid. OpenPicker stores the mode and
 * receiver and opens the list; Picked then acts on the chosen row according to that mode.
 */
#include "employers/ygdwxz.h"

#include "employers/columns.h"
#include "employers/ygdj.h"
#include "platform/db/dataset.h"
#include "store/tessaryDM.h"

TygdwxzForm* ygdwxzForm = nullptr;

TygdwxzForm::TygdwxzForm(QWidget* parent)
    : PickerForm(parent,
                 {.name = "ygdwxzForm",
                  .title = QStringLiteral("招工信息选择"),
                  .promptName = "Label4",
                  .noteName = "Label3",
                  .note = QStringLiteral("注：请双击鼠标左键以选择所要求的招工信息。"),
                  .searches = {{"Edit1", QStringLiteral("用工单位："), QStringLiteral("工作地点")},
                               {"Edit2", QStringLiteral("用工工种："), QStringLiteral("岗位名称")}},
                  .size = {572, 416},
                  .gridSize = {556, 330}}) {
  Label4 = prompt();
  Edit1 = searchField(0);
  Edit2 = searchField(1);
  DBGrid1 = grid();
  Label3 = note();
  // The data module may not exist yet at construction; OpenPicker passes the list again in any
  // case.
  if (tessaryDMForm) SetList(tessaryDMForm->ADODS_ygdjyx1);
}

TygdwxzForm::~TygdwxzForm() {
  if (ygdwxzForm == this) ygdwxzForm = nullptr;
}

void TygdwxzForm::OpenPicker(int mode, Receiver receiver) {
  pickMode = mode;
  receiver_ = std::move(receiver);
  OpenList(tessaryDMForm->ADODS_ygdjyx1, [](DBGrid* g) { LayOutOpeningColumns(g); });
  // The receiver belongs to one opening; dropping it releases whatever the callback captured.
  receiver_ = nullptr;
}

void TygdwxzForm::Picked(db::DataSet& row) {
  if (pickMode == 1) {
    const QString employer = row.field(QStringLiteral("工作地点")).toString();
    const QString job = row.field(QStringLiteral("岗位名称")).toString();
    // The closure holds its own copies of the receiver and both texts, so it depends neither on
    // receiver_ nor on the row still being current.
    Finish([receiver = receiver_, employer, job] {
      if (receiver) receiver(employer, job);
    });
  } else if (pickMode == 2) {
    if (ygdjForm) ygdjForm->OpenView(row);
  }
}
