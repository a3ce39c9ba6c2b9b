#pragma once
// The job-seeker picker: seekers awaiting referral, narrowed by name and desired job; a
// double-click hands the seeker to the window that asked.
//
//   qzryxzForm->OpenPicker(2, [this](const SeekerPick& p) { PickSeeker(p); });
//
// The receiver runs once per double-click, before the picker closes, with the fields of
// the mode's row: mode 1 (fee dialog) 姓名 and 编号; mode 2 (referral dialog) 姓名, 编号
// and 手机. Any other mode, or closing without a double-click, hands nothing over.
#include <QString>
#include <functional>

#include "platform/widgets/picker.h"

struct SeekerPick {
  int seekerNo = 0;  // 编号
  QString name;      // 姓名
  QString mobile;    // 手机 (mode 2 only)
};

class TqzryxzForm : public PickerForm {
  Q_OBJECT
 public:
  explicit TqzryxzForm(QWidget* parent = nullptr);
  ~TqzryxzForm() override;

  QLabel* Label1;    // 快速搜索：
  QLineEdit* Edit1;  // 姓名
  QLineEdit* Edit2;  // 求职内容
  DBGrid* DBGrid1;   // ADODS_qzry
  QLabel* Label4;    // the note under the grid

  int pickMode = 0;

  // Empties both search fields, opens ADODS_qzry with its layout and shows the picker
  // modally; a double-click hands the seeker to `receiver` as the mode says.
  void OpenPicker(int pickMode, std::function<void(const SeekerPick&)> receiver);
  void LayoutSeekerGrid();

 public slots:
  void FormCreate();
  void FormClose() { Release(); }
  void Edit1Change() { SearchChanged(); }
  void Edit2Change() { SearchChanged(); }
  void DBGrid1DblClick() { RowDoubleClicked(); }

 protected:
  void Picked(db::DataSet& row) override;

 private:
  std::function<void(const SeekerPick&)> receiver_;
};

extern TqzryxzForm* qzryxzForm;
