#pragma once
// The operation log "操作日志": its lines of a period, by operator and action, the check
// of the whole chain and the export of what the grid shows. Super user only.
#include <QDate>
#include <QDialog>
#include <QString>

class QComboBox;
class QPushButton;
class DateEdit;
class DBGrid;
namespace db {
class DataSet;
}

class TczrzForm : public QDialog {
  Q_OBJECT
 public:
  explicit TczrzForm(QWidget* parent = nullptr);
  ~TczrzForm() override;

  DateEdit* DateEdit1;   // first day
  DateEdit* DateEdit2;   // last day
  QComboBox* ComboBox1;  // operator, "全部" first
  QComboBox* ComboBox2;  // action, "全部" first
  QPushButton* BitBtn1;  // 查询
  QPushButton* BitBtn2;  // 校验
  QPushButton* BitBtn3;  // 导出
  QPushButton* BitBtn4;  // 关闭
  DBGrid* DBGrid1;
  db::DataSet* ADODS_czrz;  // the lines shown

  static inline const QString kAll = QStringLiteral("全部");

  // Shows the window on the last 30 days, every operator and action (the caller has
  // checked the super user).
  void OpenLog();
  // The lines from `first` to `last` (both inclusive) of the chosen operator and action.
  void ShowLines(const QDate& first, const QDate& last);
  void LayoutLogGrid();

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void FormClose();
};

extern TczrzForm* czrzForm;
