#pragma once
// Compaction: the database rewritten into a smaller file that takes the old one's place.
#include <QDialog>
#include <QStringList>

class QTextEdit;
class QPushButton;

class TsjysForm : public QDialog {
  Q_OBJECT
 public:
  explicit TsjysForm(QWidget* parent = nullptr);
  ~TsjysForm() override;

  QPushButton* BitBtn1;  // 开始压缩
  QTextEdit* Memo1;      // the note

  static const QStringList NoteLines;

  // Shows the window.
  void OpenCompaction();

 public slots:
  void BitBtn1Click();
};

extern TsjysForm* sjysForm;
