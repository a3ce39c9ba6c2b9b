/*
 * Lets the user pick a folder from a tree, or make a new one there, and hands its path to a
 * callback. OpenChooser stores the callback, clears what the last use left behind and shows the
 * form; confirming reads the selection, closes the form and then calls the callback, while
 * cancelling just closes. The new-folder button reveals a name field whose Enter makes the folder
 * and selects it, so that a following confirm returns it. SelectedPath is the one place where the
 * selection is turned into a path.
 */
#include "maintenance/selectdirecory.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"

TselctdirectoryForm* selctdirectoryForm = nullptr;

namespace {

// A right-button press selects the folder under the mouse before anything else sees it.
class RightClickSelects : public QObject {
 public:
  explicit RightClickSelects(QTreeView* tree) : QObject(tree), tree_(tree) {
    // Mouse events of a scroll area arrive at its viewport, so the filter sits there and not on
    // the tree. As the tree's child, the filter is deleted with it.
    tree->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::RightButton) {
        const QModelIndex index = tree_->indexAt(m->position().toPoint());
        if (index.isValid()) tree_->setCurrentIndex(index);
        // The press ends here even over empty space, where the selection stays as it was.
        return true;
      }
    }
    return false;
  }

 private:
  QTreeView* tree_;
};

// Folder icons from the style, where the desktop offers no icon theme.
class FolderIcons : public QFileIconProvider {
 public:
  explicit FolderIcons(QStyle* style) : style_(style) {}
  QIcon icon(IconType type) const override {
    const QIcon themed = QFileIconProvider::icon(type);
    // An icon that the theme cannot supply comes back without sizes; that is the sign to fall back
    // on the style.
    if (!themed.availableSizes().isEmpty()) return themed;
    return style_->standardIcon(type == Drive || type == Computer ? QStyle::SP_DriveHDIcon
                                                                  : QStyle::SP_DirIcon);
  }
  QIcon icon(const QFileInfo& info) const override {
    const QIcon themed = QFileIconProvider::icon(info);
    if (!themed.availableSizes().isEmpty()) return themed;
    return style_->standardIcon(info.isRoot() ? QStyle::SP_DriveHDIcon : QStyle::SP_DirIcon);
  }

 private:
  QStyle* style_;
};

}  // namespace

TselctdirectoryForm::TselctdirectoryForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("selctdirectoryForm"));
  setWindowTitle(QStringLiteral("硬盘备份路径选择"));

  GroupBox1 = MakeNamed<QGroupBox>(this, "GroupBox1", QStringLiteral("选择路径"));
  ShellTreeView1 = MakeNamed<QTreeView>(GroupBox1, "ShellTreeView1");
  model = new QFileSystemModel(this);
  model->setObjectName(QStringLiteral("model"));
  model->setFilter(QDir::Dirs | QDir::Drives | QDir::NoDotAndDotDot | QDir::Hidden);
  // Without watching, a folder made by another program does not show up by itself once its parent
  // has been read.
  model->setOption(QFileSystemModel::DontWatchForChanges, true);
  model->setReadOnly(true);
  // The model does not take ownership of its icon provider, so the form keeps it in icons_ for as
  // long as the model lives.
  icons_ = std::make_unique<FolderIcons>(style());
  model->setIconProvider(icons_.get());
  model->setRootPath(QString());
  // The home folder comes into view once its parent has been read.
  connect(model, &QFileSystemModel::directoryLoaded, this, [this](const QString& folder) {
    // Folders load in the background, so the scroll in OpenChooser may come too early and is
    // repeated here. With the home folder /home/user, the loading of /home passes the test and
    // that of /var does not.
    if (isVisible() && QDir::homePath().startsWith(folder))
      ShellTreeView1->scrollTo(model->index(QDir::homePath()), QAbstractItemView::PositionAtTop);
  });
  ShellTreeView1->setModel(model);
  // Column 0 is the name; size, type and date are hidden.
  for (int c = 1; c < model->columnCount(); ++c) ShellTreeView1->hideColumn(c);
  ShellTreeView1->header()->hide();
  ShellTreeView1->setRootIsDecorated(false);
  ShellTreeView1->setItemsExpandable(true);
  ShellTreeView1->setExpandsOnDoubleClick(true);
  ShellTreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
  new RightClickSelects(ShellTreeView1);

  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"));
  BitBtn3 = MakeButton(this, "BitBtn3", QStringLiteral("新建文件夹"), ButtonRole::Plain);
  Edit1 = MakeNamed<QLineEdit>(GroupBox1, "Edit1");
  Edit1->setProperty("takesEnter", true);
  Edit1->setProperty("takesEsc", true);
  Edit1->setPlaceholderText(QStringLiteral("新文件夹的名称"));
  Edit1->hide();
  // Brings the field's key presses to eventFilter, which handles Esc.
  Edit1->installEventFilter(this);

  auto* inner = new QVBoxLayout(GroupBox1);
  inner->setContentsMargins(6, 6, 6, 6);
  inner->addWidget(ShellTreeView1);
  inner->addWidget(Edit1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn3);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addSpacing(12);
  buttons->addWidget(BitBtn2);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(8, 8, 8, 10);
  box->setSpacing(10);
  box->addWidget(GroupBox1, 1);
  box->addLayout(buttons);

  Connect(BitBtn1, this, &TselctdirectoryForm::BitBtn1Click);
  Connect(BitBtn2, this, &TselctdirectoryForm::BitBtn2Click);
  Connect(BitBtn3, this, &TselctdirectoryForm::BitBtn3Click);
  connect(Edit1, &QLineEdit::returnPressed, this, [this] { Edit1Return(); });
  InstallEnterNavigation(this, EnterVariant::ButtonsOnly);
  InstallEscButton(this, BitBtn2);
  MakeFixedDialog(this);
  resize(392, 316);
}

TselctdirectoryForm::~TselctdirectoryForm() {
  // The global is cleared just when it points to this form, so that destroying a second one leaves
  // it alone.
  if (selctdirectoryForm == this) selctdirectoryForm = nullptr;
  // Deleted by hand because icons_ is destroyed before QDialog deletes its children: left to the
  // base class, the model would outlive the provider it points to.
  delete model;
}

void TselctdirectoryForm::OpenChooser(std::function<void(const QString&)> receiver) {
  receiver_ = std::move(receiver);
  Edit1->clear();
  Edit1->hide();
  ShellTreeView1->clearSelection();
  // The form is reused, so both the selection and the current item are reset; otherwise the folder
  // chosen last time could be returned again.
  ShellTreeView1->setCurrentIndex(QModelIndex());
  // The root and the user's home folder open, the home folder in view.
  const QModelIndex home = model->index(QDir::homePath());
  // Climbs from the home folder to the top, where the parent index is invalid. For /home/user it
  // expands user, home and the root.
  for (QModelIndex i = home; i.isValid(); i = i.parent()) ShellTreeView1->expand(i);
  ShellTreeView1->scrollTo(home, QAbstractItemView::PositionAtTop);
  ShowModal(this);
  // Lets go of the callback and whatever it captured until the next opening.
  receiver_ = nullptr;
}

QString TselctdirectoryForm::SelectedPath() const {
  const QModelIndex index = ShellTreeView1->currentIndex();
  // A tree can have a current item that is not selected, for instance after merely gaining the
  // focus, so both are required before a path is given.
  if (!index.isValid() || !ShellTreeView1->selectionModel()->isSelected(index)) return QString();
  return QDir::toNativeSeparators(model->filePath(index));
}

void TselctdirectoryForm::BitBtn1Click() {
  const QString path = SelectedPath();
  // A copy is taken because OpenChooser clears or replaces receiver_, which may happen while the
  // callback is still to run or running.
  auto receiver = receiver_;
  close();
  if (receiver) receiver(path);
}

void TselctdirectoryForm::BitBtn2Click() { close(); }

void TselctdirectoryForm::BitBtn3Click() {
  Edit1->setText(QStringLiteral("新建文件夹"));
  Edit1->show();
  Edit1->setFocus();
  // The suggested name is selected whole, so typing replaces it.
  Edit1->selectAll();
}

void TselctdirectoryForm::Edit1Return() {
  const QString name = Edit1->text().trimmed();
  if (name.isEmpty()) return;
  QString parent = SelectedPath();
  if (parent.isEmpty()) parent = QDir::homePath();
  // SelectedPath gives native separators, while QDir works with forward slashes.
  parent = QDir::fromNativeSeparators(parent);
  const QString path = QDir(parent).filePath(name);
  const QString shown = QDir::toNativeSeparators(path);
  auto refuse = [this](const QString& text) {
    ShowMessage(QStringLiteral("提示信息"), text, MsgIcon::Warning);
    Edit1->setFocus();
    Edit1->selectAll();
  };
  // A separator would point into some other folder, and the two dot names stand for folders that
  // exist already, so the name must be one plain path component.
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
      name == QLatin1String(".") || name == QLatin1String(".."))
    return refuse(QStringLiteral("文件夹名称不能含有“/”或“\\”，也不能是“.”或“..”。"));
  // exists() follows links and is false for one whose target is gone; the second test catches that
  // case.
  if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
    return refuse(QStringLiteral("文件夹已存在：%1").arg(shown));
  if (!QDir(parent).mkdir(name))
    return refuse(QStringLiteral("不能创建文件夹：%1").arg(shown));
  // Reached on success alone: after a refusal the field stays open with its text selected for
  // another try.
  Edit1->clear();
  Edit1->hide();
  // The new folder is read into the tree and selected.
  model->setRootPath(QString());
  const QModelIndex created = model->index(path);
  // The parent has to be open for the new row to be visible and scrolled to.
  ShellTreeView1->expand(created.parent());
  ShellTreeView1->setCurrentIndex(created);
  ShellTreeView1->scrollTo(created);
  ShellTreeView1->setFocus();
}

bool TselctdirectoryForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Edit1 && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    Edit1->clear();
    Edit1->hide();
    ShellTreeView1->setFocus();
    // Esc in the name field is used up here, so it puts away the field and leaves the chooser
    // open.
    return true;
  }
  return QDialog::eventFilter(watched, e);
}
