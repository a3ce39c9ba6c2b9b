#pragma once
// The employer-name picker "用工单位选择": every employer, searched by name.
//
// OpenPicker(receiver): a double-click on an employer hands its 单位名称 and 主营项目简介 to
// `receiver` and closes the picker; closing it otherwise (close box) hands nothing over.
#include <QString>
#include <functional>

#include "platform/widgets/picker.h"

class TdwmcxzForm : public PickerForm {
  Q_OBJECT
 public:
  using Receiver = std::function<void(const QString& name, const QString& brief)>;

  explicit TdwmcxzForm(QWidget* parent = nullptr);
  ~TdwmcxzForm() override;

  QLabel* Label1;    // 快速搜索：
  QLineEdit* Edit1;  // 单位名称
  DBGrid* DBGrid1;   // ADODS_dwdj
  QLabel* Label3;    // the double-click note

  // Opens ADODS_dwdj, lays the grid out, empties the search box and shows the picker.
  void OpenPicker(Receiver receiver);

 public slots:
  void Edit1Change() { SearchChanged(); }
  void DBGrid1DblClick() { RowDoubleClicked(); }
  void FormClose() { Release(); }

 protected:
  void Picked(db::DataSet& row) override;

 private:
  Receiver receiver_;
};

extern TdwmcxzForm* dwmcxzForm;
