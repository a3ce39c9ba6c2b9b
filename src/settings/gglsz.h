#pragma once
// Composing the recruitment notice of an opening before it prints.
#include <QDialog>

#include "platform/widgets/fieldtable.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TgglszForm : public QDialog {
  Q_OBJECT
 public:
  explicit TgglszForm(QWidget* parent = nullptr);

  QLineEdit* Edit1;       // 标题内容
  QPlainTextEdit* Memo3;  // 公司简介
  QLineEdit* Edit3;       // 招聘岗位
  QPlainTextEdit* Memo1;  // 岗位要求
  QPlainTextEdit* Memo2;  // 岗位待遇
  QPushButton* BitBtn1;   // 确定
  QPushButton* BitBtn2;   // 取消

  // The opening dialog's notice: the employer's name and description and the job filled
  // in, requirements and benefits empty; shown modally.
  void ComposeNotice(const QString& employerName, const QString& employerBrief, const QString& job);

  // The five fields take the operator's input method.
  void SetInputMethodName(const QString& name);

  // Spaces and line breaks (any control character) removed at both ends only.
  static QString TrimEnds(const QString& text);

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();

 private:
  FieldTable fields_;
};

extern TgglszForm* gglszForm;
