// The fee commands of the started program: the main window's "收费" and "退费".
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include "app/main.h"
#include "fees/sfdj.h"
#include "platform/widgets/currencyedit.h"
#include "support/app.h"
#include "support/fixture.h"

class TestFeeCommands : public QObject {
  Q_OBJECT

 private slots:
  // Each command opens the fee dialog standalone with its title and no payer; the dialog
  // keeps nothing of the previous opening but the seeker number.
  void mainWindowCommands() {
    Program p;
    QVERIFY(p.start());
    p.loginAsSuperUser();
    QStringList shown;
    auto check = [&] {
      shown << sfdjForm->windowTitle();
      QVERIFY(sfdjForm->standalone);
      QCOMPARE(sfdjForm->Edit1->text(), QString());
      QCOMPARE(sfdjForm->CurrencyEdit1->text(), QStringLiteral("0.00"));
      QCOMPARE(sfdjForm->Edit3->text(), QString());
      sfdjForm->Edit1->setText(QStringLiteral("留下"));
      sfdjForm->CurrencyEdit1->setText(QStringLiteral("5"));
      sfdjForm->Edit3->setText(QStringLiteral("留下"));
    };
    ModalScript script([&](QDialog* w) {
      if (w == sfdjForm) check();
      return 0;
    });
    mainForm->ToolButton6->click();
    mainForm->ToolButton7->click();
    QCOMPARE(shown, QStringList({QStringLiteral("收费登记"), QStringLiteral("退费登记")}));
  }
};

QTEST_MAIN(TestFeeCommands)
#include "test_fee_commands.moc"
