// Login, shift change and password change, driven through the message and modal seams.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "app/changemm.h"
#include "app/gzrysingle.h"
#include "app/login.h"
#include "app/main.h"
#include "app/relogin.h"
#include "app/splash.h"
#include "app/startup.h"
#include "platform/widgets/appstyle.h"
#include "settings/userinfo.h"
#include "store/password.h"
#include "store/tessaryDM.h"
#include "support/app.h"
#include "support/fixture.h"

namespace {

// Operators with cheap hashes keep the tests quick; legacy values are stored as typed.
void AddOperator(TestHome& h, const QString& name, const QString& stored) {
  // Both values are bound parameters, so a trailing blank in the password reaches the column
  // unchanged. The caller decides what is stored: plain text such as "abc " stands for a legacy
  // password, the result of HashPassword for a current one.
  h.exec(QStringLiteral("insert into [工作人员] ([职员姓名],[操作密码]) values (?,?)"),
         {name, stored});
}

// Reads the column itself, so a test can see whether a login or a password change rewrote the
// value, which no window shows.
QString Stored(TestHome& h, const QString& name) {
  return h.scalar(QStringLiteral("select [操作密码] from [工作人员] where [职员姓名]=?"), {name})
      .toString();
}

}  // namespace

// The tests start a whole Program and press its real buttons; results are read from the global
// windows, operatorName and the database. MessageRecorder collects the messages, and ModalScript's
// callback plays the user inside a modal dialog while the click that opened it is still running.
// Operators have to be added before start(), which fills the login list. Message counts run on
// through a test unless it clears them, so an unchanged count is the proof that a step raised no
// message.
class TestLogin : public QObject {
  Q_OBJECT

 private slots:
  // Takes one login window through a missing operator, a wrong password and the right one. The
  // message count goes 1, 2, 2: the last step has to succeed silently.
  void loginRefusesThenUpgradesLegacyPassword() {
    Program p;
    AddOperator(p.home, QStringLiteral("张三"), QStringLiteral("abc "));
    AddOperator(p.home, QStringLiteral("李四"), QStringLiteral("xyz"));
    p.home.exec(QStringLiteral("update [用户信息] set [用户名称]=?"),
                {QStringLiteral("阳光职业介绍所")});
    QVERIFY(p.start());
    MessageRecorder messages;
    // After the start the current operator is the first entry of the list, before anybody has
    // logged in.
    QCOMPARE(operatorName, LoginForm->ComboBox1->itemText(0));
    QVERIFY(LoginForm->isVisible());
    QVERIFY(splashForm);

    // An operator deleted after the list was filled.
    p.home.exec(QStringLiteral("delete from [工作人员] where [职员姓名]=?"),
                {QStringLiteral("李四")});
    // Choosing an entry sets operatorName at once, before a password is checked, so operatorName
    // alone does not prove a login.
    SelectOperator(LoginForm->ComboBox1, QStringLiteral("李四"));
    QCOMPARE(operatorName, QStringLiteral("李四"));
    LoginForm->Edit1->setText(QStringLiteral("xyz"));
    LoginForm->BitBtn1->click();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, QStringLiteral("查无此人！"));
    QCOMPARE(messages.last().icon, MsgIcon::Error);
    // The refusal also clears the selection, so another operator has to be picked before the next
    // attempt.
    QCOMPARE(LoginForm->ComboBox1->currentIndex(), -1);

    // The login compares the password as typed: without its trailing blank it is wrong.
    SelectOperator(LoginForm->ComboBox1, QStringLiteral("张三"));
    LoginForm->Edit1->setText(QStringLiteral("abc"));
    LoginForm->BitBtn1->click();
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
    QCOMPARE(messages.last().text, QStringLiteral("您输入的密码不对，不能登录！"));
    QCOMPARE(messages.last().icon, MsgIcon::Error);
    QVERIFY(LoginForm->Edit1->text().isEmpty());
    QCOMPARE(LoginForm->focusWidget(), LoginForm->Edit1);
    QVERIFY(LoginForm->isVisible());
    QVERIFY(!mainForm->isVisible());
    // A refused attempt must leave the legacy text alone. Upgrading before the comparison would
    // replace it with a hash of the wrong password.
    QCOMPARE(Stored(p.home, QStringLiteral("张三")), QStringLiteral("abc "));

    LoginForm->Edit1->setText(QStringLiteral("abc "));
    LoginForm->BitBtn1->click();
    QCOMPARE(messages.count(), 2);
    QVERIFY(!splashForm);
    QVERIFY(!LoginForm->isVisible());
    QVERIFY(mainForm->isVisible());
    // The upgrade hashes the password as typed, blank included: "abc " verifies and "abc" does
    // not. Hashing a trimmed value would shut this operator out at the next login, which compares
    // untrimmed.
    const QString stored = Stored(p.home, QStringLiteral("张三"));
    QVERIFY(IsHashedPassword(stored));
    QVERIFY(VerifyPassword(QStringLiteral("abc "), stored));
    QVERIFY(!VerifyPassword(QStringLiteral("abc"), stored));

    // The name comes from the row updated before start(), and the title and the status panel have
    // to show the same text.
    QCOMPARE(agencyName, QStringLiteral("阳光职业介绍所"));
    QCOMPARE(mainForm->windowTitle(),
             QStringLiteral("Quovant中介管理系统5.3版     用户名称：阳光职业介绍所"));
    QCOMPARE(mainForm->StatusBar1->panelText(1), QStringLiteral(" 操作人员：张三"));
    QCOMPARE(mainForm->StatusBar1->panelText(2), QStringLiteral(" 本软件使用单位：阳光职业介绍所"));
  }

  // With an operator preselected the password field has the keyboard: typing the password
  // and Enter logs in. The shift-change window opens with its password field focused too.
  void typedPasswordAndEnterLogIn() {
    Program p;
    QVERIFY(p.start());
    MessageRecorder messages;
    // QApplication::focusWidget() is null while no window of the program is active, so the keys
    // below would have no target without this wait.
    QVERIFY(QTest::qWaitForWindowActive(LoginForm));
    QCOMPARE(QApplication::focusWidget(), LoginForm->Edit1);
    QTest::keyClicks(QApplication::focusWidget(), "5276");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(messages.count(), 0);
    QVERIFY(mainForm->isVisible());
    QCOMPARE(operatorName, kSuper);

    int shown = 0;
    ModalScript script([&](QDialog* w) {
      // Returning 0 at once leaves other dialogs alone; only the shift-change window is counted.
      if (w != reloginForm) return 0;
      ++shown;
      // A failing QCOMPARE executes a bare return, which does not compile in a lambda returning
      // int. The inner lambda returns void and gives the macro a place to leave from.
      [&] { QCOMPARE(reloginForm->focusWidget(), reloginForm->Edit1); }();
      return 0;
    });
    reloginForm->ComboBox1->setFocus();  // where an earlier refusal left it
    mainForm->ToolButton15->click();
    // A callback that never ran would check nothing, so the count proves the focus check took
    // place.
    QCOMPARE(shown, 1);
  }

  // 宋体 never falls to another face in the login window, and every password field shows
  // "*" for each typed character.
  void songFaceAndStarredPasswords() {
    Program p;
    QVERIFY(p.start());
    const QList<QWidget*> texts = {LoginForm->Label1, LoginForm->ComboBox1, LoginForm->Label2,
                                   LoginForm->Edit1,  LoginForm->BitBtn1,   LoginForm->BitBtn2,
                                   LoginForm->Panel2};
    for (QWidget* w : texts) {
      // QFontInfo reports the font actually matched, while font() gives back only what was asked
      // for, so a silent substitution shows here.
      QCOMPARE(QFontInfo(w->font()).family(), QStringLiteral("AR PL UMing CN"));
      QVERIFY2(w->font().pixelSize() == 14, qPrintable(w->objectName()));
    }
    // The half-width digits and blanks the layouts count on.
    const QFontMetrics song(ProgramFont());
    QCOMPARE(song.horizontalAdvance(QLatin1Char('0')), 6);
    QCOMPARE(song.horizontalAdvance(QLatin1Char(' ')), 6);

    for (QLineEdit* e : {LoginForm->Edit1, reloginForm->Edit1, changemmForm->Edit1,
                         changemmForm->Edit2, changemmForm->Edit3, gzrysingleForm->Edit6}) {
      // The blank in the middle is masked too: five characters give five stars.
      e->setText(QStringLiteral("52 76"));
      QCOMPARE(e->displayText(), QStringLiteral("*****"));
      e->clear();
    }
  }

  // Dates, calendars and Qt's own texts speak Chinese.
  void chineseLocale() {
    Program p;
    QVERIFY(p.start());
    // A QLocale built without arguments is the program's default locale, so this tests what the
    // start set up.
    QCOMPARE(QLocale().language(), QLocale::Chinese);
    QCOMPARE(QLocale().territory(), QLocale::China);
    QCOMPARE(QLocale().monthName(3), QStringLiteral("三月"));
    // translate() returns its source text when no installed translator knows it, so a missing Qt
    // translation would give "Cancel" here.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
  }

  // The wrong password comes first because its refusal keeps the login window up for the second
  // half.
  void enterPressesTheDefaultOrTheFocusedButton() {
    Program p;
    QVERIFY(p.start());
    MessageRecorder messages;
    SelectOperator(LoginForm->ComboBox1, kSuper);
    LoginForm->Edit1->setText(QStringLiteral("wrong"));
    QTest::keyClick(LoginForm->Edit1, Qt::Key_Return);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, QStringLiteral("您输入的密码不对，不能登录！"));

    // On the focused "关闭系统" Enter ends the program; it does not log in.
    LoginForm->Edit1->setText(QStringLiteral("5276"));
    LoginForm->BitBtn2->setFocus();
    QTest::keyClick(LoginForm->BitBtn2, Qt::Key_Return);
    QCOMPARE(messages.count(), 1);
    // The right password was in the field, so a login would have shown the main window. Instead
    // the window is marked ended and the database is closed.
    QVERIFY(LoginForm->ended);
    QVERIFY(!mainForm->isVisible());
    QVERIFY(!tessaryDMForm->mainADOC->isOpen());
  }

  // One operator has a legacy value and the other a hash, so both kinds of stored password pass
  // through the shift-change window.
  void shiftChangeTrimsAndGatesTheSuperUserCommands() {
    Program p;
    AddOperator(p.home, QStringLiteral("李四"), QStringLiteral("xyz"));
    AddOperator(p.home, QStringLiteral("张三"), HashPassword(QStringLiteral("abc "), 1000));
    QVERIFY(p.start());
    p.loginAsSuperUser();
    QCOMPARE(operatorName, kSuper);

    MessageRecorder messages;
    // Shared by shiftTo, which sets them, and shift, which reads them from inside the click; they
    // must be set before Panel8 is clicked.
    QString name, typed;
    int shown = 0;
    auto shift = [&](QDialog* w) {
      // Counted before the window is looked at, so the later check that refused commands open
      // nothing covers dialogs of any kind.
      ++shown;
      if (w != reloginForm) return;
      // A new opening starts at the first operator with an empty password, whatever the previous
      // shift change left behind.
      QCOMPARE(reloginForm->ComboBox1->currentIndex(), 0);
      QVERIFY(reloginForm->Edit1->text().isEmpty());
      SelectOperator(reloginForm->ComboBox1, name);
      reloginForm->Edit1->setText(typed);
      reloginForm->BitBtn1->click();
    };
    ModalScript script([&](QDialog* w) {
      shift(w);
      return 0;
    });
    auto shiftTo = [&](const QString& n, const QString& t) {
      name = n;
      typed = t;
      // Set by hand so that the check after the click shows that the panel was released again.
      mainForm->Panel8->setPressed(true);
      ClickWidget(mainForm->Panel8);
      QVERIFY(!reloginForm->isVisible());
      QVERIFY(!mainForm->Panel8->pressed());
    };

    // Blanks around the password are removed; the legacy value is upgraded.
    shiftTo(QStringLiteral("李四"), QStringLiteral(" xyz "));
    QCOMPARE(messages.count(), 0);
    QCOMPARE(operatorName, QStringLiteral("李四"));
    QCOMPARE(mainForm->StatusBar1->panelText(1), QStringLiteral(" 操作人员：李四"));
    const QString upgraded = Stored(p.home, QStringLiteral("李四"));
    QVERIFY(IsHashedPassword(upgraded));

    // The shift change has already raised the count, so the four refused commands are measured
    // against this value.
    const int before = shown;
    mainForm->BitBtn1->click();
    mainForm->N7->trigger();
    mainForm->BitBtn5->click();
    mainForm->N11->trigger();
    QCOMPARE(shown, before);
    QCOMPARE(messages.count(), 4);
    QCOMPARE(messages.messages[0].text, QStringLiteral("非超级用户不能进行此操作！"));
    QCOMPARE(messages.messages[1].text, QStringLiteral("非超级用户不能进行此操作！"));
    QCOMPARE(messages.messages[2].text, QStringLiteral("非超级用户不能进行此项操作！"));
    QCOMPARE(messages.messages[3].text, QStringLiteral("非超级用户不能进行此项操作！"));
    for (const Message& m : messages.messages) {
      QCOMPARE(m.caption, QStringLiteral("提示信息"));
      QCOMPARE(m.icon, MsgIcon::Error);
    }
    messages.clear();

    // A stored trailing blank cannot be typed at shift change: the typed one is trimmed.
    shiftTo(QStringLiteral("张三"), QStringLiteral("abc "));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, QStringLiteral("您输入的密码不对，不能换班登录！"));
    QCOMPARE(messages.last().icon, MsgIcon::Error);
    QVERIFY(reloginForm->Edit1->text().isEmpty());
    // A refused shift change leaves the previous operator in charge.
    QCOMPARE(operatorName, QStringLiteral("李四"));

    // The same operator again, now verified against the stored hash.
    shiftTo(QStringLiteral("李四"), QStringLiteral("xyz"));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(operatorName, QStringLiteral("李四"));
    // A value that is already hashed is verified and left as it is, character for character.
    QCOMPARE(Stored(p.home, QStringLiteral("李四")), upgraded);
  }

  // The first three attempts all carry a wrong old password, yet it is reported last: an empty new
  // password comes first, then two that differ.
  void passwordChangeRefusesInOrder() {
    Program p;
    QVERIFY(p.start());
    p.loginAsSuperUser();
    MessageRecorder messages;
    auto change = [&](QDialog* w) {
      if (w != changemmForm) return;
      TchangemmForm* f = changemmForm;
      QCOMPARE(f->userName, kSuper);
      QVERIFY(f->Edit1->text().isEmpty() && f->Edit2->text().isEmpty() &&
              f->Edit3->text().isEmpty());
      // Fills all three fields again, because a refusal empties some of them.
      auto press = [&](const char* old, const char* fresh, const char* again) {
        f->Edit1->setText(QString::fromUtf8(old));
        f->Edit2->setText(QString::fromUtf8(fresh));
        f->Edit3->setText(QString::fromUtf8(again));
        f->BitBtn1->click();
      };
      // Three errors at once: the new password is only blanks, the repetition differs and the old
      // one is wrong. Only the first is reported.
      press("wrong", "  ", "x");
      QCOMPARE(messages.last().text, QStringLiteral("操作密码不能为空！"));
      QCOMPARE(f->focusWidget(), f->Edit2);
      press("wrong", "new1", "new2");
      QCOMPARE(messages.last().text, QStringLiteral("两次密码不同,请重新输入！"));
      QVERIFY(f->Edit2->text().isEmpty() && f->Edit3->text().isEmpty());
      QCOMPARE(f->focusWidget(), f->Edit2);
      press("wrong", "new1", "new1");
      QCOMPARE(messages.last().text, QStringLiteral("您输入的原密码不正确，不能更改密码！"));
      QVERIFY(f->Edit1->text().isEmpty());
      QCOMPARE(f->focusWidget(), f->Edit1);
      QCOMPARE(messages.count(), 3);
      for (const Message& m : messages.messages) QCOMPARE(m.icon, MsgIcon::Error);
      // Blanks around the old and the new password are dropped before comparing, so " new1 "
      // matches "new1". Success closes the window without a message, and the count stays at 3.
      press(" 5276 ", " new1 ", "new1");
      QCOMPARE(messages.count(), 3);
      QVERIFY(!f->isVisible());
    };
    ModalScript script([&](QDialog* w) {
      change(w);
      return 0;
    });
    mainForm->ToolButton11->click();
    const QString stored = Stored(p.home, kSuper);
    QVERIFY(IsHashedPassword(stored));
    QVERIFY(VerifyPassword(QStringLiteral("new1"), stored));
  }
};

QTEST_MAIN(TestLogin)
#include "test_login.moc"
