#pragma once
// The opening picker "招工信息选择": the valid openings, searched by employer and job.
//
// Open it with OpenPicker(pickMode, receiver):
//   pickMode 1 — the referral dialog's choice: a double-click hands the opening's 工作地点 and
//                岗位名称 to `receiver`, then the picker closes;
//   pickMode 2 — browsing from the seeker list: a double-click shows the opening read-only in
//                the opening dialog and the picker stays open (`receiver` is not used);
//   any other value — a double-click does nothing.
// Closing the picker otherwise (close box) hands nothing over.
#include <QString>
#include <functional>

#include "platform/widgets/picker.h"

class TygdwxzForm : public PickerForm {
  Q_OBJECT
 public:
  using Receiver = std::function<void(const QString& employer, const QString& job)>;

  explicit TygdwxzForm(QWidget* parent = nullptr);
  ~TygdwxzForm() override;

  QLabel* Label4;    // 快速搜索：
  QLineEdit* Edit1;  // 用工单位
  QLineEdit* Edit2;  // 用工工种
  DBGrid* DBGrid1;   // ADODS_ygdjyx1
  QLabel* Label3;    // the double-click note

  int pickMode = 0;

  // Opens ADODS_ygdjyx1, lays the grid out, empties both search boxes, sets `pickMode` and
  // shows the picker modally.
  void OpenPicker(int pickMode, Receiver receiver = {});

 public slots:
  void Edit1Change() { SearchChanged(); }
  void Edit2Change() { SearchChanged(); }
  void DBGrid1DblClick() { RowDoubleClicked(); }
  void FormClose() { Release(); }

 protected:
  void Picked(db::DataSet& row) override;

 private:
  Receiver receiver_;
};

extern TygdwxzForm* ygdwxzForm;
