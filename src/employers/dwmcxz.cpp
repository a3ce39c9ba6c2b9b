/*
 * Connects the shared picker base to the employer table: a double-clicked row arrives in Picked,
 * is copied out as two strings and goes to the receiver that OpenPicker stored for that one
 * showing.
 */
#include "employers/dwmcxz.h"

#include "employers/columns.h"
#include "platform/db/dataset.h"
#include "store/tessaryDM.h"

TdwmcxzForm* dwmcxzForm = nullptr;

TdwmcxzForm::TdwmcxzForm(QWidget* parent)
    : PickerForm(parent, {.name = "dwmcxzForm",
                          .title = QStringLiteral("用工单位选择"),
                          .promptName = "Label1",
                          .noteName = "Label3",
                          .note = QStringLiteral("注：请双击鼠标左键以选择所要求的用工单位。"),
                          .searches = {{"Edit1", QString(), QStringLiteral("单位名称")}},
                          .size = {572, 422},
                          .gridSize = {556, 346}}) {
  Label1 = prompt();
  Edit1 = searchField(0);
  DBGrid1 = grid();
  Label3 = note();
  if (tessaryDMForm) SetList(tessaryDMForm->ADODS_dwdj);
}

TdwmcxzForm::~TdwmcxzForm() {
  if (dwmcxzForm == this) dwmcxzForm = nullptr;
}

void TdwmcxzForm::OpenPicker(Receiver receiver) {
  receiver_ = std::move(receiver);
  OpenList(tessaryDMForm->ADODS_dwdj, [](DBGrid* g) { LayOutEmployerColumns(g, true); });
  receiver_ = nullptr;
}

void TdwmcxzForm::Picked(db::DataSet& row) {
  const QString name = row.field(QStringLiteral("单位名称")).toString();
  const QString brief = row.field(QStringLiteral("主营项目简介")).toString();
  // The receiver and both strings are captured by value, so the callback depends neither on the
  // row nor on receiver_, which OpenPicker empties as soon as OpenList returns.
  Finish([receiver = receiver_, name, brief] {
    if (receiver) receiver(name, brief);
  });
}
