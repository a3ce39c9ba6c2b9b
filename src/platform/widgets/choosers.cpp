/*
 * Asks the operator for a file to open or save, through Qt's own dialog or through a replaceable
 * function that answers in its place. Both choosers copy the request, adjust the copy and hand it
 * to the responder if one is set, else to a modal dialog built by MakeFileDialog, whose proxy
 * model rewrites the list's columns. An open request first has its folder resolved to an existing
 * one; a save request passes its directory on unchanged. The responder is one process-wide value
 * without locking.
 */
#include "platform/widgets/choosers.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <algorithm>
#include <memory>
#include <QStandardPaths>

namespace {

// The static inside the function is built on first use, so a responder can be set during start-up
// without depending on the order of static initialisation.
std::function<QString(const Choice&)>& Responder() {
  static std::function<QString(const Choice&)> responder;
  return responder;
}

// The file list's columns in Chinese: the type of an entry in our own words (Qt leaves
// "Folder" and "%1 File" untranslated) and the modification time as yyyy-mm-dd hh:mm
// (Qt writes it in the system locale's short form).
class ChineseFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  // Only display text is replaced; other roles and the name column fall through to the base, which
  // keeps Qt's icons and alignment. The index is mapped first because QFileSystemModel accepts
  // only indexes of its own.
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (files && role == Qt::DisplayRole && index.isValid()) {
      const QModelIndex source = mapToSource(index);
      if (index.column() == 1) {
        if (files->isDir(source)) return QString();
        // The traditional format counts in steps of 1024, so 1536 bytes shows as 1.5 of the kilo
        // unit.
        return QLocale(QLocale::Chinese, QLocale::China)
            .formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
      }
      if (index.column() == 2) return FileTypeText(files->fileInfo(source));
      if (index.column() == 3) {
        const QDateTime when = files->lastModified(source);
        return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
      }
    }
    return QIdentityProxyModel::data(index, role);
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole) {
      static const QStringList titles = {QStringLiteral("名称"), QStringLiteral("大小"),
                                         QStringLiteral("类型"), QStringLiteral("修改日期")};
      if (section >= 0 && section < titles.size()) return titles.at(section);
    }
    return QIdentityProxyModel::headerData(section, o, role);
  }
};

// Every column of the file list as wide as its widest text, once the folder is read.
void FitColumns(QFileDialog* dialog) {
  // This is the name Qt's dialog gives its detail view internally; if the lookup fails, the
  // columns keep their default widths.
  auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!tree) return;
  for (int c = 0; c < 4; ++c) {
    if (tree->isColumnHidden(c)) continue;
    tree->resizeColumnToContents(c);
    tree->setColumnWidth(c, tree->columnWidth(c) + 12);  // a little air after the text
    // Short entries must not cut off the heading: a title 52 pixels wide gives the column at least
    // 76.
    const int title =
        tree->header()->fontMetrics().horizontalAdvance(
            tree->model()->headerData(c, Qt::Horizontal).toString()) + 24;
    if (tree->columnWidth(c) < title) tree->setColumnWidth(c, title);
  }
}

}  // namespace

QString FileTypeText(const QFileInfo& info) {
  // A root is a directory too, so it has to be tested first.
  if (info.isRoot()) return QStringLiteral("驱动器");
  if (info.isDir()) return QStringLiteral("文件夹");
  // The suffix is what follows the last dot, so a.tar.gz is shown as a GZ file.
  const QString suffix = info.suffix();
  return suffix.isEmpty() ? QStringLiteral("文件") : suffix.toUpper() + QStringLiteral(" 文件");
}

QFileDialog* MakeFileDialog(const Choice& c, QWidget* parent) {
  auto* dialog = new QFileDialog(parent, c.caption, c.directory, c.filter);
  dialog->setObjectName(QStringLiteral("fileDialog"));
  // Set before the other properties: the proxy model, and the tree view that FitColumns looks up,
  // belong to Qt's widget dialog and have no effect on a native one.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setViewMode(QFileDialog::Detail);
  dialog->setAcceptMode(c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A save may name a file that does not exist yet; an open may not.
  dialog->setFileMode(c.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog->setProxyModel(new ChineseFileColumns(dialog));
  // The entries' sizes and dates arrive after the folder is listed: the columns follow.
  auto* proxy = dialog->proxyModel();
  auto fit = [dialog] { FitColumns(dialog); };
  // Queued, so that the view has taken in the change before its columns are measured. With the
  // dialog as context, the calls stop when it is destroyed.
  QObject::connect(proxy, &QAbstractItemModel::rowsInserted, dialog, fit, Qt::QueuedConnection);
  QObject::connect(proxy, &QAbstractItemModel::dataChanged, dialog, fit, Qt::QueuedConnection);
  QObject::connect(proxy, &QAbstractItemModel::layoutChanged, dialog, fit, Qt::QueuedConnection);
  // Texts Qt's translation leaves in English.
  dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围："));
  dialog->setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
  dialog->setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
  dialog->setLabelText(QFileDialog::Accept, c.save ? QStringLiteral("保存(&S)")
                                                   : QStringLiteral("打开(&O)"));
  dialog->setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
  dialog->resize(std::max(dialog->width(), 760), std::max(dialog->height(), 460));
  return dialog;
}

namespace {

QString RunFileDialog(const Choice& c) {
  // The dialog is deleted on either return instead of lingering until its parent window goes.
  std::unique_ptr<QFileDialog> dialog(MakeFileDialog(c, QApplication::activeWindow()));
  if (dialog->exec() != QDialog::Accepted) return QString();
  return dialog->selectedFiles().value(0);
}

}  // namespace

QString ChooseOpenFile(const Choice& c) {
  Choice choice = c;
  choice.directory = StartFolder(c.directory);
  if (auto& responder = Responder()) return responder(choice);
  return RunFileDialog(choice);
}

QString ChooseSaveFile(const Choice& c) {
  Choice asked = c;
  // Forced on whatever the caller passed, since MakeFileDialog picks the accept mode, file mode
  // and button text from it.
  asked.save = true;
  if (auto& responder = Responder()) return responder(asked);
  return RunFileDialog(asked);
}

void SetChooserResponder(std::function<QString(const Choice&)> responder) {
  // Passing an empty function brings the real dialog back.
  Responder() = std::move(responder);
}

QString DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The reported location may not exist on disk, hence the test for a real folder.
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return QDir::cleanPath(documents);
  return QDir::cleanPath(QDir::homePath());
}

QString StartFolder(const QString& wanted) {
  if (wanted.isEmpty()) return DocumentsFolder();
  const QString asked = QDir::cleanPath(QFileInfo(wanted).absoluteFilePath());
  QString dir = asked;
  while (!QFileInfo(dir).isDir()) {
    const QString up = QFileInfo(dir).path();
    // The parent of a root is the root itself, so without this test a drive that is absent would
    // loop forever.
    if (up == dir) return DocumentsFolder();
    dir = up;
  }
  // A path missing all the way up to the root says nothing about where to look.
  if (dir != asked && QDir(dir).isRoot()) return DocumentsFolder();
  return dir;
}
