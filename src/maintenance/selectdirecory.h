#pragma once
// The backup's folder chooser: a tree of the file system's folders.
#include <QDialog>
#include <functional>
#include <memory>

class QFileIconProvider;

class QFileSystemModel;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeView;

class TselctdirectoryForm : public QDialog {
  Q_OBJECT
 public:
  explicit TselctdirectoryForm(QWidget* parent = nullptr);
  ~TselctdirectoryForm() override;

  QGroupBox* GroupBox1;
  QTreeView* ShellTreeView1;  // over `model`: folders only
  QFileSystemModel* model;
  QPushButton* BitBtn1;  // 确定
  QPushButton* BitBtn2;  // 取消
  QPushButton* BitBtn3;  // 新建文件夹: shows Edit1 for the new folder's name
  QLineEdit* Edit1;      // the name, typed under the tree; Enter makes it, Esc drops it

  // Shows the chooser with the user's home folder in view; "确定" hands the selected
  // folder's path (empty when none is selected) to `receiver`, "取消" hands nothing.
  void OpenChooser(std::function<void(const QString&)> receiver);
  // The file-system path of the selected folder, empty when none is selected.
  QString SelectedPath() const;

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  // Makes the folder named in Edit1 inside the selected folder (the home folder when none
  // is selected) and selects it; refuses a name that exists or a folder that cannot be made.
  void Edit1Return();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::function<void(const QString&)> receiver_;
  std::unique_ptr<QFileIconProvider> icons_;
};

extern TselctdirectoryForm* selctdirectoryForm;
