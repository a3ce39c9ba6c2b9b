#pragma once
// The employer-name picker "用工单位选择": every employer, searched by name.
//
// OpenPicker(receiver): a double-click on an employer hands its 单位名称 and 主营项目简介 to
// `receiver` and closes the picker; closing it otherwise (close box) hands nothing over.
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class DBGrid;

class TdwmcxzForm : public QDialog {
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
  void SetInputMethodName(const QString& name);

 public slots:
  void Edit1Change();
  void DBGrid1DblClick();
  void FormClose();

 private:
  Receiver receiver_;
};

extern TdwmcxzForm* dwmcxzForm;
