#pragma once
// The input-method choice: one of the installed input methods, stored in the INI file and
// applied at the next start.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class TsrfForm : public QDialog {
  Q_OBJECT
 public:
  explicit TsrfForm(QWidget* parent = nullptr);
  ~TsrfForm() override;

  QLabel* Label1;
  QComboBox* ComboBox1;  // the installed input methods, in the system's order
  QPushButton* BitBtn1;  // 确定
  QPushButton* BitBtn2;  // 取消
  QLabel* Label2;        // the note that the choice takes effect after a restart

  void OpenChoice();

 public slots:
  void FormCreate();
  void BitBtn1Click();
  void BitBtn2Click();
};

extern TsrfForm* srfForm;
