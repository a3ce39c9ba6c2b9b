#pragma once
// The operators list (super user only).
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class DBGrid;

class TgzryForm : public QDialog {
  Q_OBJECT
 public:
  explicit TgzryForm(QWidget* parent = nullptr);
  // An operator goes by number and the name shown.
  static const QString DeleteSql;

  QFrame* Panel1;
  DBGrid* DBGrid1;
  QLabel* ListStatus;  // under the grid: how many operators
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QPushButton* BitBtn3;
  QPushButton* BitBtn5;

  // Opens ADODS_gzry, lays out the grid and shows the list modally.
  void OpenList();
  // Centres the titles and sets the columns' visibility and widths.
  void LayoutGrid();

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void DBGrid1DblClick();
  void BitBtn3Click();
  void BitBtn5Click();
  void FormClose();
};

extern TgzryForm* gzryForm;
