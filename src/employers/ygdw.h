#pragma once
// The employer list "用工单位": employers, the openings of the employer clicked last and the
// referral records of the opening clicked last.
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class DBGrid;
namespace db {
class DataSet;
}

class TygdwForm : public QDialog {
  Q_OBJECT
 public:
  explicit TygdwForm(QWidget* parent = nullptr);
  ~TygdwForm() override;

  static const QString DeleteEmployerSql;
  static const QString OpeningStatusSql;

  QPushButton* BitBtn1;   // 登记
  QPushButton* BitBtn2;   // 修改
  QPushButton* BitBtn3;   // 删除
  QPushButton* BitBtn4;   // 失效 / 有效
  QPushButton* BitBtn5;   // 招工
  QPushButton* BitBtn6;   // 匹配
  QPushButton* BitBtn7;   // 打印
  QPushButton* BitBtn8;   // 返回
  QPushButton* ExportButton;  // 导出
  QPushButton* ImportButton;  // 导入
  DBGrid* DBGrid1;        // employers (ADODS_dwdjds)
  QLabel* ListStatus;     // under DBGrid1: how many employers
  QPlainTextEdit* Memo1;  // 主营项目简介 of the employer clicked last
  DBGrid* DBGrid2;        // openings (ADOQ_zgxx)
  DBGrid* DBGrid3;        // referral records (ADOQ_zjdjdwgz)
  QSplitter* Splitter1;   // employer grid beside the memo
  QSplitter* Splitter2;   // the employer band, the openings and the referrals

  // Opens the employer list on its first row with that employer's openings and shows the
  // window, maximised.
  void OpenList();

  // Routines that the employer and opening dialogs rely on.
  void LayoutEmployerGrid();
  void LayoutOpeningGrid();
  void LayoutReferralGrid();
  void SetStatusButton();
  void ShowReferrals();
  void ShowOpenings(const QString& employer);
  // After the employer dialog saved `name`: its description in the memo, its openings below.
  void ShowSavedEmployer(const QString& name, const QString& brief);
  // The write guard reopened `list`: its grid is laid out again.
  void ListRewritten(db::DataSet* list);

 public slots:
  void FormClose();
  void DBGrid1CellClick();
  void DBGrid1DblClick();
  void DBGrid2CellClick();
  void DBGrid2DblClick();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn5Click();
  void BitBtn6Click();
  void BitBtn7Click();
  void BitBtn8Click();
  void ImportButtonClick();

 private:
  // The memo and the openings for the current employer ("XXXYYYZZZ" when there is none).
  void ShowCurrentEmployer();
  QString CurrentEmployerBrief() const;
};

extern TygdwForm* ygdwForm;
