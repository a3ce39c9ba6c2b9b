/*
 * Opens the seeker windows on a fresh home, takes them down again and swaps the home between tests
 * while the windows stay. The data module has to be open before the windows are created on it.
 */
#include "support/seekers.h"

#include <QStringList>
#include <QtTest>

#include "app/startup.h"
#include "platform/db/dataset.h"
#include "seekers/qzry.h"
#include "store/tessaryDM.h"

Screens::Screens()
    : script_([this](QDialog* w) {
        auto it = on.find(w);
        // A window without a script is simply dismissed; the result is 0, QDialog::Rejected,
        // either way.
        if (it != on.end()) it->second();
        return 0;
      }) {}

std::unique_ptr<TestHome> OpenSeekerWindows() {
  auto home = std::make_unique<TestHome>();
  home->openDataModule();
  CreateAllWindows();
  return home;
}

void CloseSeekerWindows(std::unique_ptr<TestHome>& home) {
  ShutDown();
  home.reset();
}

void StartOnFreshHome(std::unique_ptr<TestHome>& home) {
  SetMessageResponder([](const Message& m) {
    QTest::qFail(qPrintable(QStringLiteral("unexpected message: ") + m.text), __FILE__, __LINE__);
    return MsgResult::Ok;
  });
  // Closed first, because the assignment below destroys the old home and its database file.
  tessaryDMForm->CloseAll();
  tessaryDMForm->mainADOC->close();
  home = std::make_unique<TestHome>();
  home->openDataModule();
}

QString Names() {
  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  QStringList out;
  const int f = ds->fieldIndex(QStringLiteral("姓名"));
  for (int r = 0; r < ds->recordCount(); ++r) out << ds->value(r, f).toString();
  return out.join(QLatin1Char(' '));
}
