// The main window's employer commands open the employer windows as the program creates them.
#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include "app/main.h"
#include "employers/dwmcxz.h"
#include "employers/ygdj.h"
#include "employers/ygdw.h"
#include "employers/ygdwdj.h"
#include "employers/ygdwxz.h"
#include "platform/db/dataset.h"
#include "store/tessaryDM.h"
#include "support/app.h"
#include "support/fixture.h"

// Fires the main window's employer commands one after another and checks which dialogs they open
// and in what state. The ModalScript callback sees each dialog as it is shown and logs the dialog
// and what its opener prepared. Both logs are compared after the last command, so a missing, extra
// or reordered dialog fails the test.
class TestEmployerCommands : public QObject {
  Q_OBJECT
 private slots:
  void commands() {
    Program p;
    QVERIFY(p.start());
    QVERIFY(ygdwForm && ygdwdjForm && ygdjForm && ygdwxzForm && dwmcxzForm);
    p.loginAsSuperUser();

    QList<QDialog*> shown;
    QStringList prepared;
    ModalScript script([&](QDialog* w) {
      shown << w;
      if (w == ygdwdjForm)
        prepared << QStringLiteral("ygdwdj %1 %2").arg(ygdwdjForm->newMode).arg(ygdwdjForm->standalone);
      else if (w == ygdjForm)
        prepared << QStringLiteral("ygdj %1 %2 %3")
                        .arg(ygdjForm->newMode)
                        .arg(ygdjForm->standalone)
                        .arg(ygdjForm->Edit1->text());
      else if (w == ygdwForm)
        prepared << QStringLiteral("ygdw %1").arg(tessaryDMForm->ADODS_dwdjds->active());
      return 0;
    });
    mainForm->ToolButton2->click();
    mainForm->ToolButton3->click();
    mainForm->Panel5Click();
    QTest::mouseClick(mainForm->Panel3, Qt::LeftButton);
    QVERIFY(mainForm->Panel13->isHidden());
    mainForm->N2->trigger();
    QCOMPARE(shown, (QList<QDialog*>{ygdwdjForm, ygdjForm, ygdwForm, ygdwForm}));
    // The blank after "ygdj 1 1" is the empty Edit1: this command opens the opening dialog with no
    // employer chosen.
    QCOMPARE(prepared, (QStringList{"ygdwdj 1 1", "ygdj 1 1 ", "ygdw 1", "ygdw 1"}));
    // The set was active while each ygdwForm was up, so closing the list must have closed it
    // again.
    QVERIFY(!tessaryDMForm->ADODS_dwdjds->active());
  }
};

QTEST_MAIN(TestEmployerCommands)
#include "test_employer_commands.moc"
