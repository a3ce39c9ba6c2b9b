// Window behaviours, the message/modal seams and the small input widgets.
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/os/clock.h"
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/os/inputmethod.h"
#include "platform/widgets/appstyle.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/choosers.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "platform/widgets/stringgrid.h"

namespace {

// A dialog that records its close events, as windows with a FormClose handler do.
class Probe : public QDialog {
 public:
  int closeEvents = 0;

 protected:
  // Counts before handing over to QDialog, whose own handling still closes the window. A dialog
  // ended by accept() or reject() gets no close event, so the count tells the two ways of closing
  // apart.
  void closeEvent(QCloseEvent* e) override {
    ++closeEvents;
    QDialog::closeEvent(e);
  }
};

// QApplication::focusWidget() is null while no window of the program is active, so the focus
// checks need this wait. A failed QVERIFY here returns from this helper only, not from the test
// that called it.
void Activate(QWidget* w) {
  w->show();
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w));
}

}  // namespace

// Each test builds its own windows on the stack and drives them with simulated keys and clicks.
// What the tests share is the fake IBus tool set up in initTestCase() and the global message and
// modal handlers, which cleanup() resets.
class TestWidgets : public QObject {
  Q_OBJECT

 private:
  // A member rather than a local, so the fake tool and its log exist until the last test has run;
  // the directory is deleted with the object.
  QTemporaryDir fakeTools_;
  QString imeLog_;

 private slots:
  void initTestCase();
  void cleanup();

  void enterMovesThroughTabOrderAndWraps();
  void enterInMemoVariant();
  void escPressesButtonOnly();
  void closeRunsOncePerShowing();
  void fixedDialogSizeAndPlace();
  void modalHandlerSeam();
  void realModalLoopAndMessageBox();
  void guardShowsTheErrorBox();
  void dateText_data();
  void dateText();
  void dateEditEmptyAndCalendar();
  void currencyEdit();
  void stringGridMouseDownAndCells();
  void inputMethodFollowsFocus();
  void songAndKaiFaces_data();
  void songAndKaiFaces();
  void choosersStartInAFolderThatExists();
};

// Runs once before the tests. The environment has to be changed here, ahead of the first use of
// the input method service.
void TestWidgets::initTestCase() {
  // guardShowsTheErrorBox() expects this name as the caption of the error boxes.
  QApplication::setApplicationDisplayName(QStringLiteral("Quovant中介管理系统"));
  // A stand-in for the IBus tool, put first on PATH before the service looks for one:
  // it lists two engines and logs every switch.
  QVERIFY(fakeTools_.isValid());
  imeLog_ = fakeTools_.filePath(QStringLiteral("ime.log"));
  QFile tool(fakeTools_.filePath(QStringLiteral("ibus")));
  QVERIFY(tool.open(QIODevice::WriteOnly));
  // Called with read-cache the script prints the engine list; called with other arguments it
  // appends them as one line to the log, so a switch shows up as "engine libpinyin". The quoted
  // 'XML' keeps the shell from expanding anything in the list.
  tool.write(QStringLiteral(
      "#!/bin/sh\n"
      "if [ \"$1\" = read-cache ]; then cat <<'XML'\n"
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<ibus-registry><component><name>org.freedesktop.IBus.Libpinyin</name><engines>\n"
      "<engine><name>libpinyin</name><longname>智能拼音</longname></engine>\n"
      "<engine><name>xkb:us::eng</name><longname>English (US)</longname></engine>\n"
      "</engines></component></ibus-registry>\n"
      "XML\n"
      "exit 0; fi\n"
      "echo \"$*\" >> '%1'\n").arg(imeLog_).toUtf8());
  tool.close();
  // Without the execute permission the script could not be started as a program.
  tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The old PATH is kept behind the new folder because the script itself needs cat from it.
  qputenv("PATH", (fakeTools_.path() + QLatin1Char(':')).toUtf8() + qgetenv("PATH"));
  // These variables name the desktop's input method; clearing them keeps the machine's own
  // settings out of the test, which expects "ibus".
  qunsetenv("QT_IM_MODULE");
  qunsetenv("XMODIFIERS");
}

// Runs after every test, also after a failed one. The handlers capture locals of the test by
// reference, so they must not stay installed once it has returned.
void TestWidgets::cleanup() {
  SetMessageResponder({});
  SetModalHandler({});
}

void TestWidgets::enterMovesThroughTabOrderAndWraps() {
  // Tab order: button first, then fields with a hidden and a disabled one among them.
  QDialog w;
  auto* lay = new QVBoxLayout(&w);
  auto* ok = new QPushButton(QStringLiteral("确定"));
  auto* e1 = new QLineEdit;
  auto* hidden = new QLineEdit;
  auto* disabled = new QLineEdit;
  auto* combo = new QComboBox;
  combo->addItems({QStringLiteral("男"), QStringLiteral("女")});
  auto* date = new DateEdit;
  auto* e2 = new QLineEdit;
  // Adding a widget to the layout makes it a child of the window, and the order of adding becomes
  // the tab order.
  for (QWidget* c : std::initializer_list<QWidget*>{ok, e1, hidden, disabled, combo, date, e2})
    lay->addWidget(c);
  // Enter in a field of a QDialog normally clicks the default button; making ok the default proves
  // that the navigation takes the key first.
  ok->setDefault(true);
  hidden->hide();
  disabled->setEnabled(false);
  QSignalSpy clicks(ok, &QPushButton::clicked);
  InstallEnterNavigation(&w, EnterVariant::AlwaysMoves);
  Activate(&w);

  e1->setFocus();
  QTest::keyClick(e1, Qt::Key_Return);
  QCOMPARE(QApplication::focusWidget(), combo);  // hidden and disabled fields skipped
  QCOMPARE(clicks.count(), 0);                    // the default button is not pressed
  // Key_Enter is the key on the number pad; it has to act like Key_Return.
  QTest::keyClick(combo, Qt::Key_Enter);
  // The focus sits on the line edit inside the DateEdit, not on the DateEdit itself, so the next
  // key is sent there.
  QCOMPARE(QApplication::focusWidget(), date->lineEdit());  // its calendar button is no stop
  QCOMPARE(combo->currentIndex(), 0);
  QTest::keyClick(date->lineEdit(), Qt::Key_Return);
  QCOMPARE(QApplication::focusWidget(), e2);
  QTest::keyClick(e2, Qt::Key_Return);  // last control: wraps to the first, a button
  QCOMPARE(QApplication::focusWidget(), ok);
  QCOMPARE(clicks.count(), 0);
  QTest::keyClick(ok, Qt::Key_Return);  // a focused button is pressed
  QCOMPARE(clicks.count(), 1);
  QCOMPARE(QApplication::focusWidget(), ok);
  QVERIFY(w.isVisible());
}

void TestWidgets::enterInMemoVariant() {
  QDialog w;
  auto* lay = new QVBoxLayout(&w);
  auto* name = new QLineEdit;
  auto* memo = new QPlainTextEdit;
  auto* after = new QLineEdit;
  lay->addWidget(name);
  lay->addWidget(memo);
  lay->addWidget(after);
  // With this variant Enter still leaves a one-line field but stays inside a memo, where it starts
  // a new line.
  InstallEnterNavigation(&w, EnterVariant::MemoNewLine);
  Activate(&w);

  name->setFocus();
  QTest::keyClick(name, Qt::Key_Return);
  QCOMPARE(QApplication::focusWidget(), memo);
  QTest::keyClicks(memo, QStringLiteral("ab"));
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, QStringLiteral("cd"));
  QCOMPARE(memo->toPlainText(), QStringLiteral("ab\ncd"));
  QCOMPARE(QApplication::focusWidget(), memo);

  // The other variant moves on from a memo as from any field.
  QDialog w2;
  auto* lay2 = new QVBoxLayout(&w2);
  auto* memo2 = new QPlainTextEdit;
  auto* next2 = new QLineEdit;
  lay2->addWidget(memo2);
  lay2->addWidget(next2);
  InstallEnterNavigation(&w2, EnterVariant::AlwaysMoves);
  Activate(&w2);
  memo2->setFocus();
  QTest::keyClick(memo2, Qt::Key_Return);
  // The key is used up by the move: no line break is left behind in the memo.
  QCOMPARE(memo2->toPlainText(), QString());
  QCOMPARE(QApplication::focusWidget(), next2);
}

void TestWidgets::escPressesButtonOnly() {
  QDialog w;
  auto* lay = new QVBoxLayout(&w);
  auto* edit = new QLineEdit;
  auto* cancel = new QPushButton(QStringLiteral("取消"));
  lay->addWidget(edit);
  lay->addWidget(cancel);
  QSignalSpy clicks(cancel, &QPushButton::clicked);
  QSignalSpy rejected(&w, &QDialog::rejected);
  // The cancel button is connected to nothing, so one click with no rejection shows that Esc
  // reached the button and was kept from the dialog, which would otherwise have closed itself.
  InstallEscButton(&w, cancel);
  Activate(&w);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Escape);
  QCOMPARE(clicks.count(), 1);
  QCOMPARE(rejected.count(), 0);
  QVERIFY(w.isVisible());

  // Without the button, Esc is the dialog's own.
  QDialog plain;
  auto* e2 = new QLineEdit(&plain);
  QSignalSpy plainRejected(&plain, &QDialog::rejected);
  Activate(&plain);
  e2->setFocus();
  QTest::keyClick(e2, Qt::Key_Escape);
  QCOMPARE(plainRejected.count(), 1);
}

void TestWidgets::closeRunsOncePerShowing() {
  Probe w;
  auto* ok = new QPushButton(QStringLiteral("确定"), &w);
  QObject::connect(ok, &QPushButton::clicked, &w, &QDialog::accept);
  int released = 0;
  // The callback is installed once and stays in force for the later showings, so released grows by
  // one per showing, from 1 to 4, however the window was closed.
  OnWindowClosed(&w, [&] { ++released; });

  w.show();
  w.close();  // close box
  QCOMPARE(released, 1);
  w.close();  // already closed: nothing more
  QCOMPARE(released, 1);

  w.show();
  ok->click();  // a button
  QCOMPARE(released, 2);

  // Modal handler that leaves the window open: it is closed as by its close box.
  SetModalHandler([](QDialog*) { return int(QDialog::Accepted); });
  QCOMPARE(ShowModal(&w), int(QDialog::Accepted));
  QVERIFY(!w.isVisible());
  QCOMPARE(released, 3);
  // Three closings but two events: the button's accept() closed the dialog without a close event.
  QCOMPARE(w.closeEvents, 2);  // the close box and the handler's close

  // Modal handler that closes the window itself: released once, not twice.
  SetModalHandler([](QDialog* d) {
    d->reject();
    return int(QDialog::Rejected);
  });
  ShowModal(&w);
  QCOMPARE(released, 4);
}

void TestWidgets::fixedDialogSizeAndPlace() {
  QDialog sized;
  (new QVBoxLayout(&sized))->addWidget(new QLineEdit);
  // A size set before MakeFixedDialog() is kept; the other dialog is never resized and ends up at
  // its size hint.
  sized.resize(222, 154);
  QDialog natural;
  auto* lay = new QVBoxLayout(&natural);
  for (int i = 0; i < 4; ++i) lay->addWidget(new QLineEdit);
  for (QDialog* d : {&sized, &natural}) {
    MakeFixedDialog(d);
    const Qt::WindowFlags f = d->windowFlags();
    QVERIFY(f & Qt::WindowCloseButtonHint);
    QVERIFY(!(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    // Equal minimum and maximum sizes are what stops the user from resizing the window.
    QCOMPARE(d->minimumSize(), d->maximumSize());
    const QPoint mid = d->screen()->availableGeometry().center();
    // Halving odd widths and heights rounds, so the centres may differ by a pixel in each
    // direction.
    QVERIFY2((d->frameGeometry().center() - mid).manhattanLength() <= 2,
             qPrintable(QStringLiteral("not centred: %1,%2").arg(d->x()).arg(d->y())));
  }
  QCOMPARE(sized.size(), QSize(222, 154));
  QCOMPARE(natural.size(), natural.sizeHint());
}

void TestWidgets::modalHandlerSeam() {
  Probe w;
  auto* edit = new QLineEdit(&w);
  QSignalSpy finished(&w, &QDialog::finished);
  bool modalInside = false, visibleInside = false;
  // The handler sees the dialog as the user would, shown and modal, and can fill in fields before
  // it returns.
  SetModalHandler([&](QDialog* d) {
    modalInside = IsShownModally(d);
    visibleInside = d->isVisible();
    edit->setText(QStringLiteral("已填"));
    return 7;
  });
  QVERIFY(!IsShownModally(&w));
  // The 7 is no standard dialog code; it shows that the result is passed on unchanged.
  QCOMPARE(ShowModal(&w), 7);
  QVERIFY(modalInside);
  QVERIFY(visibleInside);
  QVERIFY(!IsShownModally(&w));
  QVERIFY(!w.isVisible());
  // The handler neither accepts nor rejects, so this one signal comes from ShowModal() closing the
  // window afterwards.
  QCOMPARE(finished.count(), 1);
  QCOMPARE(edit->text(), QStringLiteral("已填"));  // a closed window keeps its contents

  // Nested showings: the inner window is modal inside the outer one's handler.
  QDialog inner;
  bool outerDuringInner = false;
  // The handler is entered twice: for w it opens inner, which calls it again with inner and gets
  // 3, and that 3 becomes the result for w as well. Both windows must count as modal in the inner
  // call.
  SetModalHandler([&](QDialog* d) {
    if (d == &w) return ShowModal(&inner);
    outerDuringInner = IsShownModally(&w) && IsShownModally(&inner);
    return 3;
  });
  QCOMPARE(ShowModal(&w), 3);
  QVERIFY(outerDuringInner);
  QVERIFY(!IsShownModally(&inner));
}

void TestWidgets::realModalLoopAndMessageBox() {
  // Without a handler the real loop runs.
  QDialog w;
  bool modal = false;
  // ShowModal() blocks until the dialog ends, so the check is queued beforehand; a zero timer
  // fires only once the event loop inside ShowModal() is running.
  QTimer::singleShot(0, &w, [&] {
    modal = IsShownModally(&w) && w.isVisible();
    w.accept();
  });
  QCOMPARE(ShowModal(&w), int(QDialog::Accepted));
  QVERIFY(modal);

  // A real box: Chinese buttons, the icon asked for, Cancel answered.
  QString okText, cancelText, caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::TextFormat format = Qt::AutoText;
  // The box is created inside ShowMessage(), so it can be reached only from the running loop, as
  // the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    caption = box->windowTitle();
    icon = box->icon();
    format = box->textFormat();
    const auto buttons = box->buttons();
    QCOMPARE(buttons.size(), 2);
    for (QAbstractButton* b : buttons) {
      // Buttons are told apart by role because their order depends on the platform's style.
      if (box->buttonRole(b) == QMessageBox::AcceptRole) okText = b->text();
      if (box->buttonRole(b) == QMessageBox::RejectRole) cancelText = b->text();
    }
    // The click comes in a second loop, after both captions have been copied, since it closes the
    // box.
    for (QAbstractButton* b : buttons)
      if (b->text() == QStringLiteral("取消")) b->click();
  });
  const MsgResult r = ShowMessage(QStringLiteral("提示信息"), QStringLiteral("您确定退出本系统吗？"),
                                  MsgIcon::Question, MsgButtons::OkCancel);
  QCOMPARE(r, MsgResult::Cancel);
  QCOMPARE(caption, QStringLiteral("提示信息"));
  QCOMPARE(icon, QMessageBox::Question);
  QCOMPARE(okText, QStringLiteral("确定"));
  QCOMPARE(cancelText, QStringLiteral("取消"));
  QCOMPARE(format, Qt::PlainText);  // a typed "<b>" shows as typed

  // Esc on an OK-only warning box is its OK.
  QTimer::singleShot(0, [&] {
    // ShowMessage() was called without a button set, which gives a box with OK alone; Esc must
    // then answer Ok.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    icon = box->icon();
    QTest::keyClick(box, Qt::Key_Escape);
  });
  QCOMPARE(ShowMessage(QStringLiteral("提示信息"), QStringLiteral("请输入求职人姓名！"),
                       MsgIcon::Warning),
           MsgResult::Ok);
  QCOMPARE(icon, QMessageBox::Warning);
}

void TestWidgets::guardShowsTheErrorBox() {
  QList<Message> seen;
  // The responder answers in place of a real box, so nothing blocks and the texts can be checked
  // afterwards.
  SetMessageResponder([&](const Message& m) {
    seen << m;
    return MsgResult::Ok;
  });
  bool ranOn = false;
  // Guard() only wraps the function; it runs when handler is called. The wrapper accepts arguments
  // that the function does not take, so it can be connected to signals of different shapes.
  auto handler = Guard([&] {
    throw db::DbError(QStringLiteral("file is encrypted or is not a database"));
    ranOn = true;
  });
  handler(1, QStringLiteral("ignored signal arguments"));
  // RunGuarded() runs the function at once. The text of a standard exception is a plain byte
  // string and has to be read as UTF-8 for the Chinese to survive.
  RunGuarded([] { throw std::runtime_error("磁盘已满"); });
  // A thrown int carries no text, so the test asks only for a message that is not empty.
  RunGuarded([] { throw 42; });
  QVERIFY(!ranOn);
  QCOMPARE(seen.size(), 3);
  for (const Message& m : seen) {
    QCOMPARE(m.caption, QStringLiteral("Quovant中介管理系统"));
    QCOMPARE(m.icon, MsgIcon::Error);
    QCOMPARE(m.buttons, MsgButtons::Ok);
  }
  QCOMPARE(seen[0].text, QStringLiteral("file is encrypted or is not a database"));
  QCOMPARE(seen[1].text, QStringLiteral("磁盘已满"));
  QVERIFY(!seen[2].text.isEmpty());
}

// An invalid QDate() in the second column means that the text must be refused; two such dates
// compare equal.
void TestWidgets::dateText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QDate>("date");
  QTest::newRow("full") << "2024-02-29" << QDate(2024, 2, 29);
  QTest::newRow("short parts") << "2024-3-5" << QDate(2024, 3, 5);
  QTest::newRow("blanks around") << " 1999-12-31 " << QDate(1999, 12, 31);
  // 2023 is no leap year, so the form is right but the day does not exist.
  QTest::newRow("no such day") << "2023-02-29" << QDate();
  QTest::newRow("month 13") << "2024-13-01" << QDate();
  QTest::newRow("slashes") << "2024/02/03" << QDate();
  QTest::newRow("two-digit year") << "24-02-03" << QDate();
  QTest::newRow("empty") << "" << QDate();
  // The whole text has to match: 2024-1-155 must not be cut down to the valid 2024-1-15.
  QTest::newRow("trailing digit") << "2024-1-155" << QDate();
  QTest::newRow("trailing letter") << "2024-01-15x" << QDate();
  QTest::newRow("time of day") << "2024-01-15 10:00" << QDate();
  QTest::newRow("five-digit year") << "20245-01-15" << QDate();
  QTest::newRow("blank inside") << "2024- 01-15" << QDate();
  QTest::newRow("ideographic blanks around") << "\u30002024-01-15\u3000" << QDate(2024, 1, 15);
  // Full-width digits count as digits, but only between plain hyphens; the next row has full-width
  // dashes and is refused.
  QTest::newRow("full-width digits") << "２０２４-０１-１５" << QDate(2024, 1, 15);
  QTest::newRow("full-width dash") << "2024－01－15" << QDate();
}

void TestWidgets::dateText() {
  QFETCH(QString, text);
  QFETCH(QDate, date);
  // The same row goes through the parser and then through the widget, so the two cannot drift
  // apart in what they accept.
  QCOMPARE(db::ParseDate(text, db::DateForm::Typed), date);
  DateEdit e;
  e.setText(text);
  QCOMPARE(e.date(), date);
}

void TestWidgets::dateEditEmptyAndCalendar() {
  DateEdit e;
  QVERIFY(e.isEmpty());
  QVERIFY(!e.date().isValid());
  QSignalSpy changed(&e, &DateEdit::textChanged);
  e.setDate(QDate(2008, 8, 8));
  QCOMPARE(e.text(), QStringLiteral("2008-08-08"));
  // The text is also a Qt property, so code that knows only a QObject can read it by name.
  QCOMPARE(e.property("text").toString(), QStringLiteral("2008-08-08"));
  // An invalid date empties the field; it is the way to clear it through setDate().
  e.setDate(QDate());
  QVERIFY(e.isEmpty());
  // One signal for setting the date and one for clearing it.
  QCOMPARE(changed.count(), 2);

  // The calendar drop-down writes the picked date.
  e.show();
  // The button and the calendar are found by object name, so renaming either in DateEdit breaks
  // this test.
  e.findChild<QToolButton*>(QStringLiteral("calendarButton"))->click();
  auto* calendar = e.findChild<QCalendarWidget*>(QStringLiteral("calendar"));
  QVERIFY(calendar);
  // With an empty field the calendar opens on the current day as the os clock gives it.
  QCOMPARE(calendar->selectedDate(), os::Today());
  // Emitting the signal stands in for a mouse click on a day, which would depend on the calendar's
  // layout.
  emit calendar->clicked(QDate(2023, 7, 1));
  QCOMPARE(e.text(), QStringLiteral("2023-07-01"));
}

void TestWidgets::currencyEdit() {
  QDialog w;
  auto* lay = new QVBoxLayout(&w);
  auto* money = new CurrencyEdit;
  auto* other = new QLineEdit;
  lay->addWidget(money);
  lay->addWidget(other);
  QCOMPARE(money->text(), QStringLiteral("0.00"));
  QVERIFY(money->alignment() & Qt::AlignLeft);
  Activate(&w);

  // Each row is typed key by key into an emptied field. For "1.2.3" the second point is dropped
  // and the 3 still gets in, giving 1.23. A lone "-" is not a number: it reads as 0, is reported
  // invalid and stays as typed. An empty field is valid and turns into 0.00.
  const struct {
    const char* typed;
    const char* shown;  // after leaving the field
    bool valid;
    double value;
  } cases[] = {
      {"12.5", "12.50", true, 12.5},
      {"3", "3.00", true, 3},
      {"-7.125", "-7.13", true, -7.125},
      {"1a2b.3", "12.30", true, 12.3},  // letters never get in
      {"1.2.3", "1.23", true, 1.23},    // one point only
      {"-", "-", false, 0},
      {"", "0.00", true, 0},
  };
  for (const auto& c : cases) {
    money->setFocus();
    money->clear();
    QTest::keyClicks(money, QString::fromLatin1(c.typed));
    QCOMPARE(money->hasValidValue(), c.valid);
    // Read while the field still has the focus, so -7.125 comes back in full; only the text shown
    // after leaving is rounded to -7.13.
    QCOMPARE(money->value(), c.value);
    // Moving the focus away is what triggers the two-decimal formatting.
    other->setFocus();
    QCOMPARE(money->text(), QString::fromLatin1(c.shown));
  }
  // Formatting a negative zero directly would give "-0.00".
  money->setValue(-0.0);
  QCOMPARE(money->text(), QStringLiteral("0.00"));
  money->setValue(1234.5);
  QCOMPARE(money->text(), QStringLiteral("1234.50"));
}

void TestWidgets::stringGridMouseDownAndCells() {
  StringGrid g;
  g.setColCount(5);
  g.setRowCount(2);
  g.setDefaultColWidth(98);
  g.setDefaultRowHeight(16);
  // setCell() and cell() take the column first, while the model's index() takes the row first:
  // cell (3, 1) is index(1, 3).
  g.setCell(3, 1, QStringLiteral("厨师"));
  g.setCell(9, 9, QStringLiteral("越界"));  // outside the grid: ignored
  QCOMPARE(g.cell(3, 1), QStringLiteral("厨师"));
  QCOMPARE(g.cell(0, 0), QString());
  QCOMPARE(g.columnWidth(4), 98);
  QCOMPARE(g.rowHeight(1), 16);
  // Five columns of 98 pixels need 490 and two rows of 16 need 32, so the cells clicked below are
  // in view without scrolling.
  g.resize(520, 80);
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g));

  QSignalSpy down(&g, &StringGrid::MouseDown);
  const QRect cell = g.visualRect(g.model()->index(1, 3));
  QTest::mousePress(g.viewport(), Qt::RightButton, {}, cell.center());
  QTest::mouseRelease(g.viewport(), Qt::RightButton, {}, cell.center());
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(0, 0)).center());
  // Two presses give two signals; the release adds none. The arguments are column, row and button.
  QCOMPARE(down.count(), 2);
  QCOMPARE(down[0][0].toInt(), 3);
  QCOMPARE(down[0][1].toInt(), 1);
  QCOMPARE(down[0][2].value<Qt::MouseButton>(), Qt::RightButton);
  QCOMPARE(down[1][2].value<Qt::MouseButton>(), Qt::LeftButton);

  // The cells cannot be edited in place.
  QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell.center());
  QTest::keyClicks(g.viewport(), QStringLiteral("x"));
  QCOMPARE(g.cell(3, 1), QStringLiteral("厨师"));

  // Edge painting: orange bottom and right edges even on the selected cell.
  g.setEdgePainting(true);
  // The row comes first here, so this selects the cell that was clicked above.
  g.setCurrentCell(1, 3);
  // Only the viewport is grabbed, so the coordinates from visualRect() fit the image without an
  // offset for headers or frame.
  const QImage img = g.viewport()->grab().toImage();
  QCOMPARE(QColor(img.pixel(cell.center().x(), cell.bottom())), QColor(255, 150, 50));
  QCOMPARE(QColor(img.pixel(cell.right(), cell.center().y())), QColor(255, 150, 50));
  // A pixel inside the selected cell still has the plain base colour: the selection must not be
  // painted as a highlight.
  QCOMPARE(QColor(img.pixel(cell.left() + 1, cell.top() + 1)), g.palette().color(QPalette::Base));
}

void TestWidgets::inputMethodFollowsFocus() {
  os::InputMethods& ime = os::InputMethods::instance();
  QCOMPARE(ime.framework(), QStringLiteral("ibus"));
  // The engines are not listed yet: the first switch lists them in the background.

  QDialog w;
  auto* lay = new QVBoxLayout(&w);
  auto* chinese = new QLineEdit;
  auto* unknown = new QLineEdit;
  auto* plain = new QLineEdit;
  lay->addWidget(plain);  // takes the focus when the window opens
  lay->addWidget(chinese);
  lay->addWidget(unknown);
  SetImeName(chinese, QStringLiteral("智能拼音"));
  SetImeName(unknown, QStringLiteral("五笔字型"));
  SetImeName(plain, QString());
  QCOMPARE(ImeName(chinese), QStringLiteral("智能拼音"));
  Activate(&w);

  // The log does not exist until the tool first writes to it, so a missing file counts as no
  // lines. Skipping empty parts drops the piece after the last line break.
  auto logLines = [this] {
    QFile f(imeLog_);
    if (!f.open(QIODevice::ReadOnly)) return QStringList();
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
  };
  // Starts from an empty log, so that the line counts below cover only the focus moves made here.
  QFile::remove(imeLog_);
  chinese->setFocus();  // its engine
  // The switch runs in the background, after the engines have been listed, so the log is polled
  // instead of read once.
  QTRY_COMPARE_WITH_TIMEOUT(logLines(), QStringList{QStringLiteral("engine libpinyin")}, 30000);
  unknown->setFocus();  // leaving: the keyboard; an unknown name: the keyboard too, once
  QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 2, 30000);
  QCOMPARE(logLines().last(), QStringLiteral("engine xkb:us::eng"));
  plain->setFocus();  // leaving `unknown` switches back; entering `plain` does nothing
  QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 3, 30000);
  QCOMPARE(logLines().last(), QStringLiteral("engine xkb:us::eng"));

  // From one Chinese field straight to the next: the field entered has the last word,
  // however quickly the operator moves on.
  auto* second = new QLineEdit;
  lay->addWidget(second);
  SetImeName(second, QStringLiteral("智能拼音"));
  chinese->setFocus();
  second->setFocus();
  chinese->setFocus();
  unknown->setFocus();
  second->setFocus();
  QTRY_COMPARE_WITH_TIMEOUT(logLines().last(), QStringLiteral("engine libpinyin"), 30000);
  // Gives a late switch time to arrive; the engine must still be the right one afterwards.
  QTest::qWait(300);
  QCOMPARE(logLines().last(), QStringLiteral("engine libpinyin"));
  // Three lines were there before, so the five quick moves may add at most two: switches overtaken
  // by a later move are left out.
  QVERIFY(logLines().size() <= 5);
  QVERIFY(ime.engines().contains(QStringLiteral("智能拼音")));
}


// The substitutes keep 宋体's half-width Latin: an 18-digit ID number fits the 120-pixel
// 身份证号 column with the cell's margins, a telephone number its 80-pixel column, and a
// caption padded with blanks is as wide as a four-character one.
void TestWidgets::songAndKaiFaces_data() {
  QTest::addColumn<QString>("family");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<QString>("face");
  QTest::newRow("宋体") << "宋体" << false << "AR PL UMing CN";
  QTest::newRow("宋体 bold") << "宋体" << true << "AR PL UMing CN";
  QTest::newRow("华文中宋 bold") << "华文中宋" << true << "AR PL UMing CN";
  QTest::newRow("楷体_GB2312") << "楷体_GB2312" << false << "AR PL UKai CN";
}

void TestWidgets::songAndKaiFaces() {
  QFETCH(QString, family);
  QFETCH(bool, bold);
  QFETCH(QString, face);
  InstallFontSubstitutions();
  QFont f(family);
  f.setPixelSize(12);
  f.setBold(bold);
  QCOMPARE(QFontInfo(f).family(), face);
  const QFontMetrics fm(f);
  // At 12 pixels a half-width digit takes 6, so 18 digits need 108 of the 112 pixels available.
  // The 13 characters of the telephone number need 78, exactly the limit below.
  QVERIFY(fm.horizontalAdvance(QStringLiteral("330106198503127719")) <= 120 - 8);
  QVERIFY(fm.horizontalAdvance(QStringLiteral("0571-12345678")) <= 80 - 2);
  // Four blanks of 6 pixels equal two full characters of 12, so both captions come to 60 pixels.
  QCOMPARE(fm.horizontalAdvance(QStringLiteral("姓    名：")),
           fm.horizontalAdvance(QStringLiteral("身份证号：")));
  QCOMPARE(SongFaces().first(), QStringLiteral("AR PL UMing CN"));
  // Greater than 0 means listed but not first; a face missing from the list would give -1.
  QVERIFY(SongFaces().indexOf(QStringLiteral("Noto Serif CJK SC")) > 0);
}

// A chooser never starts in a folder that does not exist (the dialog would type its name
// into the file-name box): a missing folder falls back to the nearest one above it that
// exists, a file to its own folder, nothing to the documents or home folder.
void TestWidgets::choosersStartInAFolderThatExists() {
  QTemporaryDir dir;
  // The results are compared as text, so the base is normalised first.
  const QString base = QDir::cleanPath(dir.path());
  QVERIFY(QDir(base).mkpath(QStringLiteral("背景图片")));
  QFile file(base + QStringLiteral("/背景图片/a.png"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  QCOMPARE(StartFolder(base + QStringLiteral("/背景图片")), base + QStringLiteral("/背景图片"));
  QCOMPARE(StartFolder(base + QStringLiteral("/背景图片/a.png")), base + QStringLiteral("/背景图片"));
  // Two levels are missing here, so the search has to climb more than one step.
  QCOMPARE(StartFolder(base + QStringLiteral("/没有/这里")), base);
  QVERIFY(QFileInfo(DocumentsFolder()).isDir());
  QCOMPARE(StartFolder(QString()), DocumentsFolder());
  // Only the root folder exists above this path, and the root is not taken as a start; the
  // documents folder is used instead.
  QCOMPARE(StartFolder(QStringLiteral("/没有这个文件夹/照片")), DocumentsFolder());

  QList<Choice> asked;
  // The responder answers in place of the file dialog; an empty string is the answer of a user who
  // cancels.
  SetChooserResponder([&](const Choice& c) {
    asked << c;
    return QString();
  });
  QVERIFY(ChooseOpenFile({QStringLiteral("选择图片"), base + QStringLiteral("/不存在"), QString()})
              .isEmpty());
  // cleanup() resets the message and modal handlers but not this one, and the lambda refers to the
  // local list.
  SetChooserResponder({});
  QCOMPARE(asked.size(), 1);
  // The missing folder has already been replaced by the time the request reaches the responder.
  QCOMPARE(asked.first().directory, base);
}

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
