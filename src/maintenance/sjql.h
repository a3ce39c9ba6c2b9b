#pragma once
// Cleanup: the five business tables emptied, the settings tables kept.
#include <QDialog>
#include <QStringList>

class QTextEdit;
class QPushButton;

class TsjqlForm : public QDialog {
  Q_OBJECT
 public:
  explicit TsjqlForm(QWidget* parent = nullptr);
  ~TsjqlForm() override;

  QPushButton* BitBtn1;  // 开始清理
  QTextEdit* Memo1;      // the note

  static const QStringList NoteLines;
  // The deletes, in their order.
  static const QStringList DeleteSql;

  // Shows the window (the caller has checked the super user).
  void OpenCleanup();

 public slots:
  void BitBtn1Click();
};

extern TsjqlForm* sjqlForm;
