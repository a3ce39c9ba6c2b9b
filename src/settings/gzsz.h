#pragma once
// The job types: the list with its description, and the add, change and delete commands.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class DBGrid;
namespace db {
class DataSet;
}

class TgzszForm : public QDialog {
  Q_OBJECT
 public:
  explicit TgzszForm(QWidget* parent = nullptr);
  ~TgzszForm() override;

  DBGrid* DBGrid1;
  QLabel* Panel4;         // caption bar "工种简介"
  QPlainTextEdit* Memo1;  // the current job type's description
  QPushButton* BitBtn1;   // 增加
  QPushButton* BitBtn2;   // 修改
  QPushButton* BitBtn3;   // 删除 (Esc)
  QPushButton* BitBtn5;   // 关闭

  // Opens ADODS_gzsz, lays the grid out and shows the window.
  void OpenList();
  // Column set-up of the grid and the first row's description in the memo.
  void LayoutGrid();
  // The job types rewritten by the write guard: laid out again.
  void ListRewritten(db::DataSet* list);
  void ShowFirstDescription();

 public slots:
  void DBGrid1CellClick();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn5Click();
  void FormClose();

 private:
  void ShowDescription();
};

extern TgzszForm* gzszForm;
