// Data maintenance from the main window: backup into a chosen folder, restore of a checked
// file, compaction and cleanup, each replacing the live file only by a checked one.
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>

#include "app/main.h"
#include "maintenance/databackup.h"
#include "maintenance/datarestore.h"
#include "maintenance/selectdirecory.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "maintenance/ysgc.h"
#include "platform/os/clock.h"
#include "platform/widgets/choosers.h"
#include "platform/widgets/modal.h"
#include "seekers/qzry.h"
#include "store/builder.h"
#include "store/maintenance.h"
#include "store/session.h"
#include "store/tessaryDM.h"
#include "support/app.h"
#include "support/fixture.h"

namespace {

const QString kSeekers = QStringLiteral("select count(*) from [求职登记]");

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray Bytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files in the data folder beside the program's lock.
// True when some program holds the database lock of `name`.
bool LockedByAnyone(const QString& name) {
  // flock belongs to the open file description, not to the process. This second open therefore
  // collides even with a lock held by the program under test in the same process. LOCK_NB makes
  // the call fail at once instead of waiting for that lock.
  const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
  // A file that cannot be opened counts as not locked. If the lock is obtained here, closing the
  // descriptor gives it up again.
  const bool taken = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return taken;
}

// Hidden files are listed so that a forgotten temporary with a leading dot shows up. The names
// come sorted, which lets tests compare against a fixed list.
QStringList DataFiles(const TestHome& h) {
  QStringList files =
      QDir(h.home() + QStringLiteral("/data")).entryList(QDir::Files | QDir::Hidden);
  files.removeIf([](const QString& f) { return f.endsWith(QLatin1String(".lock")); });
  return files;
}

void AddSeeker(TestHome& h, const QString& name) {
  h.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[性别],[交费],[登记时间]) "
                        "values (?,'待介绍','男',0,'2021-06-01')"),
         {name});
}

// Row count of a table in a closed file, read with the key.
qint64 CountIn(const QString& file, const QString& key, const QString& table) {
  // A connection of its own reads what is in the file, apart from the program's open database. The
  // given key has to open it, so a count also shows that the copy kept the password.
  db::Connection c;
  c.open(file, key);
  db::Query q(&c);
  // A table name cannot be a bound parameter, so it is put into the text in brackets.
  q.setSQL(QStringLiteral("select count(*) from [%1]").arg(table));
  q.open();
  return q.value(0, 0).toInt();
}

// A folder that nobody may write into, for the scope (root included: the immutable flag).
struct ReadOnlyFolder {
  // The permissions go first: once the immutable flag is set, they can no longer be changed. Root
  // passes over permission bits, which is why it needs the flag.
  explicit ReadOnlyFolder(const QString& path) : path_(path) {
    QFile::setPermissions(path,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
    if (::geteuid() == 0)
      immutable_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
  }
  // Undone in the opposite order, for the same reason. Without write permission back, the
  // temporary directory around the folder could not be removed.
  ~ReadOnlyFolder() {
    if (immutable_) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // For an ordinary user the permission bits are enough. For root it depends on chattr having
  // worked, which not every file system allows; tests ask this and skip.
  bool effective() const { return ::geteuid() != 0 || immutable_; }
  QString path_;
  bool immutable_ = false;
};

// A keyed (or, with an empty key, plain) database file holding one table.
void WriteForeignDatabase(const QString& file, const QByteArray& key) {
  sqlite3* h = nullptr;
  // SQLite writes nothing to a new file until the first change, so the table and the row below are
  // what give the file its content.
  QVERIFY(sqlite3_open_v2(QFile::encodeName(file).constData(), &h,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK);
  // The key has to be set straight after opening, before anything reads or writes the file.
  // Leaving the call out gives a plain SQLite file.
  if (!key.isEmpty()) QCOMPARE(sqlite3_key(h, key.constData(), int(key.size())), SQLITE_OK);
  QCOMPARE(
      sqlite3_exec(h, "create table t(a); insert into t values(1);", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(h);
}

// A started program logged in as the super user, with the maintenance bar open.
struct Maintained : Program {
  Maintained() {
    // A failing QVERIFY would only leave the constructor and let the test run on with a program
    // that had not started; qFatal stops the run.
    if (!start()) qFatal("program did not start");
    loginAsSuperUser();
    mainForm->Panel5Click();
  }
};

}  // namespace

// The tests start a logged-in program, press the buttons of the maintenance bar and let a
// ModalScript callback act as the user inside the dialog that opens. Dialogs may nest: the
// callback is then entered again for the inner one before the outer click returns. Afterwards the
// tests look at the recorded messages, the files on disk and the rows, because a refused or failed
// operation must leave the live database as it was and still open.
class TestMaintenance : public QObject {
  Q_OBJECT

 private slots:
  // Backs up twice into the same folder, with a seeker added in between, to show that the second
  // copy replaces the first.
  void backupGoesToTheFolderChosenInTheTree() {
    Maintained p;
    QTemporaryDir folder;
    MessageRecorder messages;
    int shown = 0;
    // Clicking BitBtn2 on the backup window opens the folder chooser, which enters this callback
    // again. When that click returns, the chosen folder is in the path field and BitBtn1 starts
    // the backup.
    ModalScript script([&](QDialog* w) {
      if (w == backupForm) {
        ++shown;
        // The check sits in a void lambda because QCOMPARE returns without a value on failure. It
        // runs in both rounds, so the first choice of folder is not remembered as the new default.
        [&] { QCOMPARE(backupForm->Edit1->text(), p.home.home() + QStringLiteral("/backup")); }();
        backupForm->BitBtn2->click();
        backupForm->BitBtn1->click();
      } else if (w == selctdirectoryForm) {
        QTreeView* tree = selctdirectoryForm->ShellTreeView1;
        tree->setCurrentIndex(selctdirectoryForm->model->index(folder.path()));
        selctdirectoryForm->BitBtn1->click();
      }
      return 0;
    });

    AddSeeker(p.home, QStringLiteral("甲"));
    mainForm->BitBtn2->click();
    AddSeeker(p.home, QStringLiteral("乙"));
    mainForm->N8->trigger();

    QCOMPARE(shown, 2);
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
    QCOMPARE(messages.last().text, QStringLiteral("恭喜，您已经备份数据成功！"));
    QCOMPARE(messages.last().icon, MsgIcon::Warning);
    // One file, the later copy, nothing else left in the folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("tessary.zrb")});
    const QString copy = folder.path() + QStringLiteral("/tessary.zrb");
    // Comparing with the live table alone would also pass if both were empty; the fixed 2 rules
    // that out and shows that the seeker added between the backups is in the copy.
    QCOMPARE(CountIn(copy, p.home.key(), QStringLiteral("求职登记")),
             p.home.scalar(kSeekers).toLongLong());
    QCOMPARE(CountIn(copy, p.home.key(), QStringLiteral("求职登记")), 2);
    QVERIFY(tessaryDMForm->mainADOC->isOpen());
  }

  // The first backup into the offered folder makes it (0700) when it is missing.
  void firstBackupMakesTheOfferedFolder() {
    Maintained p;
    const QString folder = p.home.home() + QStringLiteral("/backup");
    // Removed in case it exists already, so that the folder found afterwards is one the backup
    // made.
    QDir(folder).removeRecursively();
    MessageRecorder messages;
    ModalScript script([&](QDialog* w) {
      if (w == backupForm) backupForm->BitBtn1->click();
      return 0;
    });
    mainForm->BitBtn2->click();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, QStringLiteral("恭喜，您已经备份数据成功！"));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/tessary.zrb")));
    QVERIFY(!(QFileInfo(folder).permissions() &
              (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup)));
  }

  // "新建文件夹": the name is typed under the tree; Enter makes the folder inside the selected
  // one and selects it; an existing name or a folder that cannot be made is refused; Esc
  // drops the name and leaves the chooser open.
  void folderChooserMakesAFolder() {
    Maintained p;
    QTemporaryDir parent;
    MessageRecorder messages;
    // A value no folder can give, so a callback that was never called differs from one called with
    // an empty path.
    QString chosen = QStringLiteral("(none)");
    ModalScript script([&](QDialog* w) {
      if (w != selctdirectoryForm) return 0;
      TselctdirectoryForm* f = selctdirectoryForm;
      // A failed check leaves only this inner lambda. The click after it still closes the chooser,
      // so the test ends instead of staying in the dialog.
      [&] {
        QVERIFY(f->Edit1->isHidden());
        QCOMPARE(f->BitBtn3->text(), QStringLiteral("新建文件夹"));
        f->ShellTreeView1->setCurrentIndex(f->model->index(parent.path()));
        f->BitBtn3->click();
        QVERIFY(!f->Edit1->isHidden());
        // The name field starts with the button's own caption as a suggestion.
        QCOMPARE(f->Edit1->text(), QStringLiteral("新建文件夹"));
        f->Edit1->setText(QStringLiteral("二〇二六"));
        QTest::keyClick(f->Edit1, Qt::Key_Return);
        QVERIFY(QFileInfo(parent.filePath(QStringLiteral("二〇二六"))).isDir());
        QVERIFY(f->Edit1->isHidden());
        QCOMPARE(QDir::fromNativeSeparators(f->SelectedPath()),
                 parent.filePath(QStringLiteral("二〇二六")));
        QCOMPARE(messages.count(), 0);

        // The same name again, inside the parent.
        f->ShellTreeView1->setCurrentIndex(f->model->index(parent.path()));
        // The parent had to be selected again, because making the folder selected the new one.
        // Otherwise the same name would be made one level deeper and nothing would clash.
        f->BitBtn3->click();
        f->Edit1->setText(QStringLiteral("二〇二六"));
        QTest::keyClick(f->Edit1, Qt::Key_Return);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
        QCOMPARE(messages.last().text,
                 QStringLiteral("文件夹已存在：%1").arg(QDir::toNativeSeparators(
                     parent.filePath(QStringLiteral("二〇二六")))));
        // A refused name stays in the open field, where it can be corrected.
        QVERIFY(!f->Edit1->isHidden());
        // Where nobody can make a folder.
        f->ShellTreeView1->setCurrentIndex(f->model->index(QStringLiteral("/proc")));
        // The name field is still open from the refusal, so only the selection and the text
        // change. The kernel lets nobody, root included, make a folder in /proc.
        f->Edit1->setText(QStringLiteral("x"));
        QTest::keyClick(f->Edit1, Qt::Key_Return);
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.last().text, QStringLiteral("不能创建文件夹：/proc/x"));
        // In a QDialog an unhandled Esc closes the window. The name field has to take the key
        // itself, which the check that the chooser is still visible confirms.
        QTest::keyClick(f->Edit1, Qt::Key_Escape);
        QVERIFY(f->Edit1->isHidden());
        QVERIFY(f->isVisible());
        // /proc was selected last, so the new folder is chosen again; this is the path the chooser
        // must hand to its callback.
        f->ShellTreeView1->setCurrentIndex(
            f->model->index(parent.filePath(QStringLiteral("二〇二六"))));
      }();
      f->BitBtn1->click();
      return 0;
    });
    // Shown by hand around the call because isVisible() in the script holds only for a window that
    // is on the screen.
    selctdirectoryForm->show();
    selctdirectoryForm->OpenChooser([&](const QString& folder) { chosen = folder; });
    selctdirectoryForm->hide();
    QCOMPARE(QDir::fromNativeSeparators(chosen), parent.filePath(QStringLiteral("二〇二六")));
    // One folder exactly: neither the repeated name nor the dropped one left anything behind.
    QCOMPARE(QDir(parent.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("二〇二六")});
  }

  void folderChooserButtons() {
    Maintained p;
    QTemporaryDir folder;
    // Tells the callback which way to leave the chooser: cancel, confirm with nothing selected, or
    // confirm after a right click. It must be set before the backup window is opened.
    QString action;
    ModalScript script([&](QDialog* w) {
      if (w == backupForm) {
        backupForm->BitBtn2->click();
      } else if (w == selctdirectoryForm) {
        QTreeView* tree = selctdirectoryForm->ShellTreeView1;
        [&] {
          QVERIFY(!tree->rootIsDecorated());
          QCOMPARE(selctdirectoryForm->GroupBox1->title(), QStringLiteral("选择路径"));
          QVERIFY(selctdirectoryForm->model->filter() & QDir::Dirs);
          QVERIFY(!(selctdirectoryForm->model->filter() & QDir::Files));
        }();
        if (action == QLatin1String("right-click")) {
          const QModelIndex index = selctdirectoryForm->model->index(QDir::homePath());
          // The row has a usable rectangle only once it is scrolled into view, and the click is
          // aimed at the middle of that rectangle.
          tree->scrollTo(index);
          QTest::mouseClick(tree->viewport(), Qt::RightButton, {},
                            tree->visualRect(index).center());
          selctdirectoryForm->BitBtn1->click();
        } else if (action == QLatin1String("nothing")) {
          selctdirectoryForm->BitBtn1->click();
        } else {
          // A folder is selected before cancelling, so an unchanged path shows that the cancel
          // really discards the selection.
          tree->setCurrentIndex(selctdirectoryForm->model->index(folder.path()));
          selctdirectoryForm->BitBtn2->click();
        }
      }
      return 0;
    });

    action = QStringLiteral("cancel");
    mainForm->BitBtn2->click();
    QCOMPARE(backupForm->Edit1->text(), p.home.home() + QStringLiteral("/backup"));
    action = QStringLiteral("nothing");
    mainForm->BitBtn2->click();
    // Confirming without a selection gives an empty path. The folder selected in the cancelled
    // round is therefore not carried over to the next opening.
    QCOMPARE(backupForm->Edit1->text(), QString());
    action = QStringLiteral("right-click");
    // The simulated click needs real coordinates, so the chooser gets a size and is shown before
    // the dialog runs.
    selctdirectoryForm->resize(392, 316);
    selctdirectoryForm->show();
    mainForm->BitBtn2->click();
    selctdirectoryForm->hide();
    QCOMPARE(backupForm->Edit1->text(), QDir::homePath());
  }

  // The first column names an entry inside a scratch folder, not a full path; the second is a
  // fragment that the refusal has to contain.
  void backupRefusals_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QString() << QStringLiteral("备份路径不能为空");
    QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("文件夹不存在");
    QTest::newRow("a file") << QStringLiteral("a-file") << QStringLiteral("不是文件夹");
    QTest::newRow("unwritable") << QStringLiteral("locked") << QStringLiteral("不能");
  }
  void backupRefusals() {
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    Maintained p;
    QTemporaryDir scratch;
    QString path;
    // Left empty in the "empty" case: joining would give the scratch folder itself, a valid
    // target.
    if (!folder.isEmpty()) path = scratch.filePath(folder);
    QDir(scratch.path()).mkpath(QStringLiteral("locked"));
    QFile(scratch.filePath(QStringLiteral("a-file"))).open(QIODevice::WriteOnly);
    // Declared after the scratch directory, so it is destroyed first and the folder is writable
    // again when the directory is removed.
    ReadOnlyFolder locked(scratch.filePath(QStringLiteral("locked")));
    if (!locked.effective()) QSKIP("a read-only folder cannot be made here");

    MessageRecorder messages;
    bool stillOpen = false;
    ModalScript script([&](QDialog* w) {
      if (w == backupForm) {
        backupForm->Edit1->setText(path);
        backupForm->BitBtn1->click();
        // Taken inside the callback, since the window is gone once the click returns. A scripted
        // dialog need not be on the screen, so being run modally counts as open too.
        stillOpen = backupForm->isVisible() || IsShownModally(backupForm);
      }
      return 0;
    });
    mainForm->BitBtn2->click();

    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
    QVERIFY2(messages.last().text.contains(reason), qPrintable(messages.last().text));
    // The message has to name the path it refuses; in the empty case there is none to name.
    if (!path.isEmpty()) QVERIFY(messages.last().text.contains(path));
    QVERIFY(stillOpen);
    QVERIFY(!QFile::exists(scratch.filePath(QStringLiteral("locked/tessary.zrb"))));
    // A missing folder that the user typed is refused and not made, unlike the offered default
    // folder, which the first backup creates.
    QVERIFY(!QFile::exists(scratch.filePath(QStringLiteral("missing"))));
  }

  // A reason is a fragment the message must contain. The truncated file has an empty one, which
  // any text contains, because the damage may be noticed at different stages; for that row the
  // check against the success message decides.
  void badRestoreFilesAreRefusedAndTheLiveFileStays_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("directory") << "directory" << QStringLiteral("文件夹");
    QTest::newRow("empty") << "empty" << QStringLiteral("空");
    QTest::newRow("random bytes") << "random" << QStringLiteral("不是本系统的数据库");
    QTest::newRow("truncated") << "truncated" << QString();
    QTest::newRow("plain SQLite") << "plain" << QStringLiteral("不是本系统的数据库");
    QTest::newRow("other password") << "password" << QStringLiteral("不是本系统的数据库");
    QTest::newRow("other schema") << "schema" << QStringLiteral("本系统不使用的对象：表“t”");
    QTest::newRow("missing") << "missing" << QStringLiteral("不存在");
    // After "sql:" comes a statement that is run on a proper database with the right key. The
    // extra object is then the one thing wrong with the file.
    QTest::newRow("crafted trigger")
        << "sql:create trigger [t] after insert on [求职登记] begin delete from [求职登记]; end"
        << QStringLiteral("数据库中含有本系统不使用的对象：触发器“t”，为安全起见不能使用该文件。");
    // The view takes the name of the renamed table, so a check that merely looks for the expected
    // names would accept this file.
    QTest::newRow("crafted view")
        << "sql:alter table [求职登记] rename to [x]; create view [求职登记] as select * from [x]"
        << QStringLiteral("数据库中含有本系统不使用的对象：");
  }
  void badRestoreFilesAreRefusedAndTheLiveFileStays() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Maintained p;
    AddSeeker(p.home, QStringLiteral("甲"));
    QTemporaryDir scratch;
    QString file = scratch.filePath(QStringLiteral("bad.zrb"));
    if (kind == QLatin1String("directory")) {
      file = scratch.path();
    } else if (kind == QLatin1String("empty")) {
      QFile(file).open(QIODevice::WriteOnly);
    } else if (kind == QLatin1String("random")) {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QByteArray junk;
      // The bytes look random but are the same in every run: i = 0 gives 13, and i = 1 gives 7932
      // % 251 = 151.
      for (int i = 0; i < 8192; ++i) junk.append(char((i * 7919 + 13) % 251));
      f.write(junk);
    } else if (kind == QLatin1String("truncated")) {
      const QByteArray whole = Bytes(p.home.dbFile());
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // The extra 100 bytes make the cut fall inside a page. With pages of 4096 bytes, a file of
      // 40960 is cut at 20580, which is five whole pages and 100 bytes of the sixth.
      f.write(whole.left(whole.size() / 2 + 100));
    } else if (kind == QLatin1String("plain")) {
      WriteForeignDatabase(file, QByteArray());
    } else if (kind == QLatin1String("password")) {
      // This file has the right tables under a wrong password; the "schema" case has the right key
      // and a wrong table. Together they test the two checks apart from each other.
      BuildDeliveredDatabase(file, QStringLiteral("another-password"));
    } else if (kind == QLatin1String("schema")) {
      WriteForeignDatabase(file, p.home.key().toUtf8());
    } else if (kind.startsWith(QLatin1String("sql:"))) {
      BuildDeliveredDatabase(file, p.home.key());
      sqlite3* h = nullptr;
      QCOMPARE(sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE,
                               nullptr), SQLITE_OK);
      const QByteArray key = p.home.key().toUtf8();
      sqlite3_key(h, key.constData(), int(key.size()));
      const QByteArray sql = "PRAGMA cipher_page_size = 4096; " + kind.mid(4).toUtf8();
      // The result is kept until the handle is closed, because a failing QCOMPARE would return
      // with the file still open.
      const int rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
      sqlite3_close(h);
      QCOMPARE(rc, SQLITE_OK);
    }
    // Taken just before the attempt. The later comparison covers the whole file, so any write to
    // the live database would show, even one that leaves the rows alone.
    const QByteArray live = Bytes(p.home.dbFile());

    MessageRecorder messages;
    ModalScript script([&](QDialog* w) {
      if (w == restoreForm) {
        restoreForm->Edit1->setText(file);
        restoreForm->BitBtn1->click();
      }
      return 0;
    });
    mainForm->BitBtn3->click();

    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
    QVERIFY2(messages.last().text.contains(reason), qPrintable(messages.last().text));
    QVERIFY(messages.last().text != QStringLiteral("恭喜，您已经恢复数据成功！"));
    if (kind.startsWith(QLatin1String("sql:"))) QCOMPARE(messages.last().icon, MsgIcon::Error);
    QVERIFY(Bytes(p.home.dbFile()) == live);
    QVERIFY(tessaryDMForm->mainADOC->isOpen());
    // Checking the file must leave no working copy, and a refused restore must not set the old
    // database aside either.
    QCOMPARE(DataFiles(p.home), QStringList{QStringLiteral("tessary.zrd")});

    // The seeker list still opens on the same data.
    int listed = -1;
    ModalScript list([&](QDialog* w) {
      // Read through the program's own data set, which shows that its connection still works and
      // not merely that the file is intact.
      if (w == qzryForm) listed = tessaryDMForm->ADODS_qzdj->recordCount();
      return 0;
    });
    mainForm->Panel2Click();
    QCOMPARE(listed, 1);
  }

  void goodBackupIsRestored() {
    Maintained p;
    AddSeeker(p.home, QStringLiteral("甲"));
    AddSeeker(p.home, QStringLiteral("乙"));
    QTemporaryDir folder;
    // The copy holds two seekers, and the live table is emptied right after it. The count of 2 at
    // the end can therefore come only from the restored file.
    QVERIFY(maintenance::BackupDatabase(*tessaryDMForm, folder.path(), nullptr));
    p.home.exec(QStringLiteral("delete from [求职登记]"));
    const QString backup = folder.path() + QStringLiteral("/tessary.zrb");
    QDir(p.home.home()).mkpath(QStringLiteral("backup"));
    // The old file kept by an earlier restore that never finished: never overwritten.
    const QString earlier = maintenance::BeforeRestoreFile(p.home.dbFile());
    QVERIFY(QFile::copy(p.home.dbFile(), earlier));
    const QByteArray earlierBytes = Bytes(earlier);

    MessageRecorder messages;
    QList<Choice> choices;
    SetChooserResponder([&](const Choice& c) {
      choices.append(c);
      // The first call answers with an empty name, which stands for a cancelled chooser; the
      // second picks the backup.
      return choices.size() == 1 ? QString() : backup;
    });
    QString afterCancel;
    ModalScript script([&](QDialog* w) {
      if (w == restoreForm) {
        restoreForm->BitBtn2->click();  // cancelled
        // A cancelled choice must leave the offered folder in the field, so the text is kept
        // before the second click replaces it.
        afterCancel = restoreForm->Edit1->text();
        restoreForm->BitBtn2->click();
        restoreForm->BitBtn1->click();
      }
      return 0;
    });
    mainForm->N9->trigger();
    // The responder refers to local variables of this test and would outlive them if it stayed
    // set.
    SetChooserResponder({});

    QCOMPARE(afterCancel, p.home.home() + QStringLiteral("/backup"));
    QCOMPARE(choices.size(), 2);
    QCOMPARE(choices.first().directory, p.home.home() + QStringLiteral("/backup"));
    QCOMPARE(choices.first().filter, QStringLiteral("*.zrb"));
    QCOMPARE(restoreForm->Edit1->text(), backup);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, QStringLiteral("恭喜，您已经恢复数据成功！"));
    QCOMPARE(messages.last().icon, MsgIcon::Warning);
    QVERIFY(tessaryDMForm->mainADOC->isOpen());
    // The checks inside concern files beside the database, so they are left out when the data is
    // on a server.
    if (!p.home.onServer()) {
      QVERIFY(tessaryDMForm->mainADOC->connectionString().contains(
          QStringLiteral("Persist Security Info=True")));
      // The older safety file keeps its name and content, and this restore leaves no second one
      // beside it.
      QCOMPARE(DataFiles(p.home), (QStringList{QStringLiteral("tessary-before-restore.zrd"),
                                               QStringLiteral("tessary.zrd")}));
      QVERIFY(Bytes(earlier) == earlierBytes);
      // A lock belongs to the file it was taken on, not to the name. After the restore put another
      // file under the live name, the program must hold a lock on that one.
      QVERIFY(LockedByAnyone(p.home.dbFile()));
    }

    // The next window shows the restored rows.
    int listed = -1;
    ModalScript list([&](QDialog* w) {
      if (w == qzryForm) listed = tessaryDMForm->ADODS_qzdj->recordCount();
      return 0;
    });
    mainForm->Panel2Click();
    QCOMPARE(listed, 2);
  }

  void restoreWithoutAName() {
    Maintained p;
    MessageRecorder messages;
    bool focused = false;
    ModalScript script([&](QDialog* w) {
      if (w == restoreForm) {
        restoreForm->show();
        // Three blanks count as no name, so the text is trimmed before the check.
        restoreForm->Edit1->setText(QStringLiteral("   "));
        // The focus is moved away first; finding it in the name field afterwards is then the work
        // of the refusal.
        restoreForm->BitBtn3->setFocus();
        restoreForm->BitBtn1->click();
        focused = restoreForm->focusWidget() == restoreForm->Edit1;
        restoreForm->hide();
      }
      return 0;
    });
    mainForm->BitBtn3->click();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, QStringLiteral("恢复文件名称不能为空！"));
    QCOMPARE(messages.last().icon, MsgIcon::Error);
    QVERIFY(focused);
  }

  // The note is painted once, whole, before the work starts — not again while the
  // progress window is up or the file is being rewritten.
  void compactionPaintsItsNoteOnce() {
    Maintained p;
    struct PaintLog : QObject {
      QStringList log;
      // Returning false passes the event on, so the note is still painted while being logged. An
      // entry is "during" when the progress window is visible at that moment.
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
          log << (ysgcForm && ysgcForm->isVisible() ? QStringLiteral("during")
                                                     : QStringLiteral("before"));
        return false;
      }
    } paints;
    QStringList atMessage;
    SetMessageResponder([&](const Message&) {
      // The log is copied when the final message appears. Paints caused by the message or by
      // closing the window do not count.
      atMessage = paints.log;
      return MsgResult::Ok;
    });
    ModalScript script([&](QDialog* w) {
      if (w == sjysForm) {
        sjysForm->show();
        // The first paints of the freshly shown window have to be over before the filter goes in,
        // or they would be logged as well.
        QTest::qWaitForWindowExposed(sjysForm);
        QApplication::processEvents();
        sjysForm->Memo1->viewport()->installEventFilter(&paints);
        // update() only queues a paint. The compaction has to let it through before the work
        // starts, otherwise the log would be empty or say "during".
        sjysForm->Memo1->viewport()->update();  // as after another window went over it
        sjysForm->BitBtn1->click();
        sjysForm->Memo1->viewport()->removeEventFilter(&paints);
      }
      return 0;
    });
    mainForm->BitBtn4->click();
    // The responder captures the local log, so it is taken out before the test ends.
    SetMessageResponder({});
    // A single entry rules out a missing paint, a repeated one and one made while the progress
    // window was up.
    QCOMPARE(atMessage, QStringList{QStringLiteral("before")});
  }

  // Checks that the rows, the operators and the key survive, that the file gets smaller and that a
  // stale working copy does not stand in the way.
  void compactionKeepsDataAndPasswordAndShrinksTheFile() {
    FILE_ENGINE_ONLY();
    Maintained p;
    for (int i = 0; i < 600; ++i) AddSeeker(p.home, QStringLiteral("人员%1").arg(i));
    // Deleted rows leave free pages inside the file. Keeping numbers up to 5 out of 600 rows gives
    // the compaction plenty to win back.
    p.home.exec(QStringLiteral("delete from [求职登记] where [编号] > 5"));
    const qint64 seekers = p.home.scalar(kSeekers).toLongLong();
    const qint64 sizeBefore = QFileInfo(p.home.dbFile()).size();
    // A leftover working copy from an earlier attempt.
    const QString leftover = p.home.home() + QStringLiteral("/data/tessary1.zrd");
    {
      // The inner scope closes the file, so its content is on disk before the compaction meets it.
      QFile f(leftover);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("half a file");
    }

    MessageRecorder messages;
    QString progressCaption, progressText;
    bool progressShown = false;
    // The compaction closes the live database and opens it again while the progress window is up.
    // The opened signal is thus a moment inside the work at which the window can be looked at.
    auto watch = connect(tessaryDMForm->mainADOC, &db::Connection::opened, this, [&] {
      progressShown = ysgcForm->isVisible();
      progressCaption = ysgcForm->windowTitle();
      progressText = ysgcForm->Panel1->text();
    });
    bool closedAfter = false;
    ModalScript script([&](QDialog* w) {
      if (w == sjysForm) {
        sjysForm->show();
        sjysForm->BitBtn1->click();
        closedAfter = !sjysForm->isVisible();
      }
      return 0;
    });
    mainForm->BitBtn4->click();
    // The slot writes to local variables, so it is cut off before the connection can open again.
    disconnect(watch);

    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, QStringLiteral("恭喜，您已经压缩数据成功！"));
    QCOMPARE(messages.last().icon, MsgIcon::Warning);
    QVERIFY(closedAfter);
    QVERIFY(progressShown);
    QCOMPARE(progressCaption, QStringLiteral("压缩数据"));
    QCOMPARE(progressText, QStringLiteral("正在压缩，请稍候......"));
    QVERIFY(!ysgcForm->isVisible());
    QVERIFY(!QFile::exists(leftover));
    QVERIFY(QFileInfo(p.home.dbFile()).size() < sizeBefore);
    QVERIFY(tessaryDMForm->mainADOC->isOpen());
    // The program's lock went over to the new file.
    QVERIFY(LockedByAnyone(p.home.dbFile()));
    QCOMPARE(p.home.scalar(kSeekers).toLongLong(), seekers);
    // Closed first, so that the counts below come from the finished file, opened afresh with the
    // key.
    tessaryDMForm->mainADOC->close();
    QCOMPARE(CountIn(p.home.dbFile(), p.home.key(), QStringLiteral("求职登记")), seekers);
    // The single operator must be there as well: the compaction has to carry over the other
    // tables, not just the seekers.
    QCOMPARE(CountIn(p.home.dbFile(), p.home.key(), QStringLiteral("工作人员")), 1);
  }

  void failedCompactionLeavesTheLiveFile() {
    FILE_ENGINE_ONLY();
    Maintained p;
    AddSeeker(p.home, QStringLiteral("甲"));
    const QByteArray live = Bytes(p.home.dbFile());
    MessageRecorder messages;
    bool stillOpen = false;
    {
      // The working copy is made beside the live file, so a folder that takes no new files stops
      // the compaction. The inner scope makes the folder writable again before the results are
      // checked.
      ReadOnlyFolder data(p.home.home() + QStringLiteral("/data"));
      if (!data.effective()) QSKIP("a read-only folder cannot be made here");
      ModalScript script([&](QDialog* w) {
        if (w == sjysForm) {
          sjysForm->show();
          sjysForm->BitBtn1->click();
          // Recorded before the script hides the window itself; a failure must leave it open for
          // another try.
          stillOpen = sjysForm->isVisible();
          sjysForm->hide();
        }
        return 0;
      });
      mainForm->N10->trigger();
    }
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text,
             QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。"));
    QCOMPARE(messages.last().icon, MsgIcon::Warning);
    QVERIFY(stillOpen);
    QVERIFY(Bytes(p.home.dbFile()) == live);
    // The connection was closed for the attempt, so the failure path has to open it again; the
    // count after it proves that it answers.
    QVERIFY(tessaryDMForm->mainADOC->isOpen());
    QCOMPARE(p.home.scalar(kSeekers).toInt(), 1);
    QVERIFY(!ysgcForm->isVisible());
  }

  void cleanupEmptiesTheFiveTablesAfterASafetyCopy() {
    // The safety copy is named after the clock, so a fixed time makes the name predictable: the
    // two-digit year, month and day, then 09:30:07, give 240315093007.
    os::SetClockForTests(QDateTime(QDate(2024, 3, 15), QTime(9, 30, 7)));
    // An invalid time gives the real clock back. The guard does this even when a failed check
    // leaves the test early, so the fixed time does not reach the next test.
    const auto restoreClock = qScopeGuard([] { os::SetClockForTests(QDateTime()); });
    Maintained p;
    AddSeeker(p.home, QStringLiteral("甲"));
    p.home.exec(QStringLiteral("insert into [单位登记] ([单位名称]) values ('某厂')"));
    p.home.exec(
        QStringLiteral("insert into [用工登记] ([工作地点],[状态]) values ('某厂','有效')"));
    p.home.exec(QStringLiteral("insert into [职介登记] ([编号],[求职人员]) values (1,'甲')"));
    p.home.exec(
        QStringLiteral("insert into [收费登记] ([编号],[求职人员],[收退],[金额]) "
                       "values (1,'甲','收',50)"));
    const QStringList business = {QStringLiteral("求职登记"), QStringLiteral("单位登记"),
                                  QStringLiteral("用工登记"), QStringLiteral("职介登记"),
                                  QStringLiteral("收费登记")};
    const QStringList kept = {QStringLiteral("工种设置"), QStringLiteral("工作人员"),
                              QStringLiteral("用户信息"), QStringLiteral("学历"),
                              QStringLiteral("交通")};
    // The delivered tables have contents of their own, so their counts are taken beforehand
    // instead of being written down here.
    QList<qint64> keptBefore;
    for (const QString& t : kept)
      keptBefore << p.home.scalar(QStringLiteral("select count(*) from [%1]").arg(t)).toLongLong();

    MessageRecorder messages;
    ModalScript script([&](QDialog* w) {
      if (w == sjqlForm) sjqlForm->BitBtn1->click();
      return 0;
    });
    mainForm->BitBtn5->click();

    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, QStringLiteral("数据清理完毕！"));
    QCOMPARE(messages.last().icon, MsgIcon::Warning);
    // The progress window keeps its last texts after it is hidden, so they can be read once the
    // cleanup is over.
    QCOMPARE(ysgcForm->windowTitle(), QStringLiteral("清理数据"));
    QCOMPARE(ysgcForm->Panel1->text(), QStringLiteral("正在清理，请稍候......"));
    for (const QString& t : business)
      QCOMPARE(p.home.scalar(QStringLiteral("select count(*) from [%1]").arg(t)).toInt(), 0);
    for (int i = 0; i < kept.size(); ++i)
      QCOMPARE(p.home.scalar(QStringLiteral("select count(*) from [%1]").arg(kept[i])).toLongLong(),
               keptBefore[i]);
    const QString folder = p.home.home() + QStringLiteral("/backup");
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // The mask drops the file type bits. The folder holds full copies of the data, so nobody but
    // the owner may enter it.
    QCOMPARE(st.st_mode & 0777, mode_t(0700));
    const QStringList copies =
        QDir(folder).entryList({QStringLiteral("tessary-before-clean-*.zrb")});
    QCOMPARE(copies, QStringList{QStringLiteral("tessary-before-clean-240315093007.zrb")});
    const QString copy = folder + u'/' + copies.first();
    // One row in each of the five tables: the copy was made before the first delete.
    for (const QString& t : business) QCOMPARE(CountIn(copy, p.home.key(), t), 1);

    // A second cleanup in the same second: the copy of the emptied database gets a name of
    // its own, the first copy is untouched.
    const QByteArray first = Bytes(copy);
    mainForm->BitBtn5->click();
    // With the clock standing still the plain name is taken, so the second copy gets "-2". It is
    // listed first because '-' sorts before '.'.
    QCOMPARE(QDir(folder).entryList({QStringLiteral("tessary-before-clean-*.zrb")}),
             (QStringList{QStringLiteral("tessary-before-clean-240315093007-2.zrb"),
                          QStringLiteral("tessary-before-clean-240315093007.zrb")}));
    QVERIFY(Bytes(copy) == first);
  }

  void cleanupThatFailsDeletesNothing() {
    Maintained p;
    AddSeeker(p.home, QStringLiteral("甲"));
    p.home.exec(
        QStringLiteral("insert into [收费登记] ([编号],[求职人员],[收退],[金额]) "
                       "values (1,'甲','收',50)"));
    // The last of the five deletes fails. On the file, through a trigger of the program's
    // connection alone: the file and its safety copy hold none.
    if (p.home.onServer())
      p.home.refuse(QStringLiteral("收费登记"), QStringLiteral("delete"), QStringLiteral("fees are kept"));
    else
      tessaryDMForm->mainADOC->exec(
          QStringLiteral("create temp trigger keep_fees before delete on main.[收费登记] "
                         "begin select raise(abort, 'fees are kept'); end"));
    // The refusal is set up by now, so the cleanup gets as far as its last delete and has to take
    // back the four before it.
    MessageRecorder messages;
    ModalScript script([&](QDialog* w) {
      if (w == sjqlForm) sjqlForm->BitBtn1->click();
      return 0;
    });
    mainForm->BitBtn5->click();
    QCOMPARE(messages.count(), 1);
    // The database's own words reach the user inside the error message.
    QVERIFY2(messages.last().text.contains(QStringLiteral("fees are kept")),
             qPrintable(messages.last().text));
    QCOMPARE(messages.last().icon, MsgIcon::Error);
    // The seekers are deleted before the fees. Finding the row again shows that the five deletes
    // run in one transaction, which was rolled back.
    QCOMPARE(p.home.scalar(kSeekers).toInt(), 1);
    QCOMPARE(p.home.scalar(QStringLiteral("select count(*) from [收费登记]")).toInt(), 1);
    QVERIFY(!ysgcForm->isVisible());
  }

  void cleanupWithoutASafetyCopyDeletesNothing() {
    Maintained p;
    AddSeeker(p.home, QStringLiteral("甲"));
    // "backup" is a file, so the folder for the copy cannot be made.
    QFile(p.home.home() + QStringLiteral("/backup")).open(QIODevice::WriteOnly);
    MessageRecorder messages;
    ModalScript script([&](QDialog* w) {
      if (w == sjqlForm) sjqlForm->BitBtn1->click();
      return 0;
    });
    mainForm->N11->trigger();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
    // The message has to say that nothing was cleared, since the user has just asked for data to
    // be deleted.
    QVERIFY2(messages.last().text.contains(QStringLiteral("没有清除任何数据")),
             qPrintable(messages.last().text));
    // The copy comes before the deletes, and its failure ends the cleanup, so the row is still
    // there.
    QCOMPARE(p.home.scalar(kSeekers).toInt(), 1);
    QVERIFY(!ysgcForm->isVisible());
  }

  void cleanupIsForTheSuperUserOnly() {
    Maintained p;
    // Changed directly, without a shift change: the commands look at this global at the moment of
    // the click.
    operatorName = QStringLiteral("张三");
    MessageRecorder messages;
    int shown = 0;
    ModalScript script([&](QDialog* w) {
      // Counts the cleanup and the compaction window together, so the total must stay 0 through
      // the two refusals and reach 1 with the compaction.
      if (w == sjqlForm) ++shown;
      if (w == sjysForm) ++shown;
      return 0;
    });
    mainForm->BitBtn5->click();
    mainForm->N11->trigger();
    QCOMPARE(shown, 0);
    QCOMPARE(messages.count(), 2);
    for (const Message& m : messages.messages) {
      QCOMPARE(m.text, QStringLiteral("非超级用户不能进行此项操作！"));
      QCOMPARE(m.icon, MsgIcon::Error);
    }
    mainForm->BitBtn4->click();  // compaction is open to every operator
    QCOMPARE(shown, 1);
  }

  void windowsLook() {
    Maintained p;
    QCOMPARE(backupForm->windowTitle(), QStringLiteral("数据备份"));
    QCOMPARE(restoreForm->windowTitle(), QStringLiteral("数据恢复"));
    QCOMPARE(selctdirectoryForm->windowTitle(), QStringLiteral("硬盘备份路径选择"));
    QCOMPARE(sjysForm->windowTitle(), QStringLiteral("数据压缩"));
    QCOMPARE(sjqlForm->windowTitle(), QStringLiteral("数据清理"));
    QCOMPARE(backupForm->Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(sjysForm->BitBtn1->text(), QStringLiteral("开始压缩"));
    QCOMPARE(sjqlForm->BitBtn1->text(), QStringLiteral("开始清理"));
    QVERIFY(sjysForm->Memo1->isReadOnly());
    // Compared as lines of text, so a break that comes merely from wrapping in the memo does not
    // count as a difference.
    QCOMPARE(sjysForm->Memo1->toPlainText().split(QLatin1Char('\n')), TsjysForm::NoteLines);
    QCOMPARE(sjqlForm->Memo1->toPlainText().split(QLatin1Char('\n')), TsjqlForm::NoteLines);
    // The progress window has no frame, so its fixed size is the size of the panel the user sees.
    QVERIFY(ysgcForm->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(ysgcForm->size(), QSize(292, 46));
    QCOMPARE(ysgcForm->Panel1->palette().color(QPalette::Window), QColor(192, 220, 192));
  }
};

QTEST_MAIN(TestMaintenance)
#include "test_maintenance.moc"
