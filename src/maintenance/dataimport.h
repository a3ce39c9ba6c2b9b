#pragma once
// "导入数据": seekers or employers from an xlsx or CSV file. Every row's verdict is shown
// first; "导入" then writes the importable rows in one transaction.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "store/importcheck.h"
#include "store/importfile.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class StringGrid;
class ImportPreviewModel;

class TimportForm : public QDialog {
  Q_OBJECT
 public:
  explicit TimportForm(QWidget* parent = nullptr);
  ~TimportForm() override;

  QLabel* KindLabel;        // 导入到：求职人员 / 用工单位
  QLineEdit* Edit1;         // the chosen file (read-only)
  QPushButton* BitBtn1;     // 选择文件…
  StringGrid* StringGrid1;  // one row per column of the file: its title, the field it goes to
  QTableView* StringGrid2;  // the preview: line, verdict and the mapped values of every row
  QLabel* Label1;           // 共 {n} 行：可导入 {a} 行，有问题 {b} 行
  QLabel* Label2;           // shown while the rest of the file is read
  QPushButton* BitBtn2;     // 导入
  QPushButton* BitBtn3;     // 关闭

  importcheck::Kind kind = importcheck::Kind::Seekers;

  // Shows the window for `kind` with nothing chosen; true when rows were imported.
  bool OpenImport(importcheck::Kind kind);
  // Reads and previews `file` as BitBtn1 does after the chooser.
  void LoadFile(const QString& file);
  // Reads the rest of the file at once (the window otherwise reads it in the background).
  void FinishReading();
  bool reading() const { return reader_ != nullptr; }

  // The choice cell of the mapping row for the file's column `column`.
  QComboBox* MappingChoice(int column) const;
  // The preview's text at (row, column) as shown, and its row count.
  QString PreviewText(int row, int column) const;
  int PreviewRows() const;
  // The verdict of preview row `row`.
  QString Verdict(int row) const;
  int Importable() const { return importable_; }

  // Rows handed to the preview at once before the window shows them.
  static constexpr int kFirstScreen = 200;

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void FormClose();

 private:
  void Clear();
  bool ReadRows(int count);  // false after a fault (already said)
  void ReadLater();
  void Fail(QString reason);  // a copy: the reader that holds it goes
  void FillMapping();
  void MappingChanged(int column);
  void Recheck();
  void FitColumns();
  void CheckFrom(size_t first);
  QStringList Values(const importfile::Record& r) const;
  void ShowCounts();
  int Import();

  std::unique_ptr<importfile::Reader> reader_;
  QStringList titles_;
  std::vector<importfile::Record> rows_;
  std::vector<QString> verdicts_;
  std::vector<int> mapping_;  // per file column: the target's index, -1 not imported
  importcheck::Known known_;
  std::unique_ptr<importcheck::Checker> checker_;
  int importable_ = 0;
  int generation_ = 0;  // a newer file or a close stops the background reading of an older
  ImportPreviewModel* model_;
  friend class ImportPreviewModel;
};

extern TimportForm* importForm;
