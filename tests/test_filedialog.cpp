// The program's file dialog, as an operator meets it: Chinese throughout, the types and
// dates of the entries included, and no column that cuts its text.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <memory>

#include "platform/widgets/appstyle.h"
#include "platform/widgets/choosers.h"

namespace {

// Two or more Latin letters in a row: an English word (file patterns aside).
bool HasEnglish(QString text) {
  // The mark of a shortcut key can split a word: "N&o" would show just single letters until the
  // mark is removed.
  text.remove(QLatin1Char('&'));
  text.remove(QRegularExpression(QStringLiteral("\\*\\.[A-Za-z]+")));
  // One letter alone is allowed, since Chinese captions carry their shortcut that way, as in
  // "打开(O)".
  return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")));
}

}  // namespace

// Checks the text of the program's file dialog in two steps: the type names by themselves, then a
// real dialog shown on a prepared folder. The second needs the window exposed and the folder read
// before it can judge cells and widths, so it waits for both.
class TestFileDialog : public QObject {
  Q_OBJECT

 private slots:
  // Done before the first dialog is made, so that it is built with the program's look.
  void initTestCase() { ApplyApplicationLook(*qApp); }

  void typeCellsAndNames() {
    struct Case {
      const char* name;
      bool dir;
      // The type comes from the last suffix in capitals: "a.tar.GZ" gives "GZ 文件", and a name
      // without a suffix is plain "文件".
      const char* type;
    } cases[] = {{"资料", true, "文件夹"}, {"照片.png", false, "PNG 文件"},
                 {"说明", false, "文件"}, {"a.tar.GZ", false, "GZ 文件"}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
      const QString path = dir.filePath(QString::fromUtf8(c.name));
      // The entries are really created, because QFileInfo learns from the disk whether a path is a
      // folder.
      if (c.dir)
        QVERIFY(QDir().mkdir(path));
      else
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
      QCOMPARE(FileTypeText(QFileInfo(path)), QString::fromUtf8(c.type));
    }
    QCOMPARE(FileTypeText(QFileInfo(QStringLiteral("/"))), QStringLiteral("驱动器"));
  }

  void chineseThroughoutAndNothingCut() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("资料文件夹")));
    // The long name makes the first column too narrow unless it is fitted to its contents.
    const QString picture = dir.filePath(QStringLiteral("一张名字相当长的背景图片.png"));
    {
      QFile f(picture);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray(5000, 'x'));
      // Written out before the time is set; data still in the buffer would reach the file on
      // closing and change its time again.
      f.flush();
      QVERIFY(f.setFileTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6)), QFileDevice::FileModificationTime));
    }
    // The caller owns the dialog returned, and the pointer deletes it at the end of the test.
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(
        {QStringLiteral("选择背景图片"), dir.path(), QStringLiteral("图片文件 (*.png *.jpg)")}));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // "treeView" is the object name in Qt's own dialog; a native one has no such child.
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(tree);
    // The file model reads a folder in the background, so the two entries arrive some time after
    // the dialog is shown.
    QTRY_COMPARE(tree->model()->rowCount(tree->rootIndex()), 2);
    QApplication::processEvents();

    QAbstractItemModel* m = tree->model();
    QStringList titles;
    for (int c = 0; c < 4; ++c) titles << m->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{QStringLiteral("名称"), QStringLiteral("大小"),
                                  QStringLiteral("类型"), QStringLiteral("修改日期")}));
    // Keyed by name, so the sorting of the view does not matter.
    QMap<QString, QStringList> rows;
    for (int r = 0; r < 2; ++r) {
      QStringList cells;
      for (int c = 0; c < 4; ++c) cells << m->index(r, c, tree->rootIndex()).data().toString();
      rows.insert(cells.first(), cells);
    }
    QCOMPARE(rows.value(QStringLiteral("资料文件夹")).value(2), QStringLiteral("文件夹"));
    const QStringList file = rows.value(QStringLiteral("一张名字相当长的背景图片.png"));
    QCOMPARE(file.value(2), QStringLiteral("PNG 文件"));
    QCOMPARE(file.value(3), QStringLiteral("2026-03-04 05:06"));
    // The folder keeps the time of its creation, which the test does not know, so just the form is
    // checked.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))
                .match(rows.value(QStringLiteral("资料文件夹")).value(3))
                .hasMatch());

    // Every cell's text and every title within its column, once the entries are read.
    const QFontMetrics fm(tree->font());
    // Returns the first text that does not fit, or an empty string, so a failure names the text
    // and its column.
    auto firstCut = [&]() -> QString {
      for (int c = 0; c < 4; ++c) {
        if (tree->isColumnHidden(c)) continue;
        const int title = tree->header()->fontMetrics().horizontalAdvance(titles.at(c));
        if (title + 8 > tree->columnWidth(c)) return titles.at(c);
        for (int r = 0; r < 2; ++r) {
          const QString text = m->index(r, c, tree->rootIndex()).data().toString();
          // The name column also holds the icon, so its width and a wider margin are added there.
          const int extra = c == 0 ? tree->iconSize().width() + 12 : 8;
          if (fm.horizontalAdvance(text) + extra > tree->columnWidth(c))
            return text + QStringLiteral(" in ") + titles.at(c);
        }
      }
      return QString();
    };
    // Tried repeatedly, as the columns may be fitted only after the entries have arrived.
    QTRY_COMPARE(firstCut(), QString());

    // No English in the dialog's labels, buttons and hints.
    for (QLabel* l : dialog->findChildren<QLabel*>())
      if (l->isVisible()) QVERIFY2(!HasEnglish(l->text()), qPrintable(l->text()));
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
      // A hidden button is skipped, for the operator does not meet its text.
      if (!b->isVisible()) continue;
      QVERIFY2(!HasEnglish(b->text()), qPrintable(b->text()));
      QVERIFY2(!HasEnglish(b->toolTip()), qPrintable(b->toolTip()));
    }
    for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
      if (box->objectName() == QLatin1String("lookInCombo")) continue;  // folder paths
      for (int i = 0; i < box->count() && box->isVisible(); ++i)
        QVERIFY2(!HasEnglish(box->itemText(i)), qPrintable(box->itemText(i)));
    }
  }
};

QTEST_MAIN(TestFileDialog)
#include "test_filedialog.moc"
