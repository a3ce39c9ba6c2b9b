#pragma once
// The employer dialog "用工单位登记": new employers (unique names) and corrections.
#include <QDialog>
#include <QString>
#include <functional>

#include "platform/widgets/fieldtable.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TygdwdjForm : public QDialog {
  Q_OBJECT
 public:
  // What the list window shows after a save: the saved employer's name (trimmed) and its
  // business description as typed.
  using Refresh = std::function<void(const QString& name, const QString& brief)>;

  explicit TygdwdjForm(QWidget* parent = nullptr);
  ~TygdwdjForm() override;

  QLineEdit* Edit1;       // 单位名称
  QLineEdit* Edit2;       // 单位地址
  QLineEdit* Edit3;       // 乘车路线
  QLineEdit* Edit4;       // 联系人
  QLineEdit* Edit5;       // 联系方式
  QLineEdit* Edit6;       // 执照注册号
  QPlainTextEdit* Memo1;  // 主营项目简介
  QLineEdit* Edit7;       // 备注
  QPushButton* BitBtn1;   // 确定
  QPushButton* BitBtn2;   // 取消

  bool newMode = false;
  bool standalone = false;
  int recordNo = 0;

  // A new employer. From the main window's tool bar `standalone` (no refresh); from the list
  // window with the list's refresh routine, run after the list was reread.
  void OpenNew(bool standalone, Refresh refresh = {});
  // Correction of the current employer of ADODS_dwdjds (nothing when it is closed or empty).
  void OpenModify(Refresh refresh);
  void SetInputMethodName(const QString& name);

  FieldTable fields{this};
  static const QString DuplicateText;
  static const QString DuplicateSql;
  static const QString InsertSql;
  static const QString UpdateSql;

 public slots:
  void FormCreate();
  void BitBtn1Click();
  void BitBtn2Click();

 private:
  Refresh refresh_;
};

extern TygdwdjForm* ygdwdjForm;
