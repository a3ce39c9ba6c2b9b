/*
 * Gives tests a scoped environment variable and a program they can start and log in to. Program
 * stores a known password hash before start() runs on the same home, and shuts down before that
 * home is destroyed.
 */
#include "support/app.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/login.h"
#include "app/startup.h"
#include "store/password.h"

ScopedEnv::ScopedEnv(const char* name, const QByteArray& value)
    : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
  qputenv(name, value);
}

// A variable that was unset is removed again, not left empty.
ScopedEnv::~ScopedEnv() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

void SelectOperator(QComboBox* box, const QString& name) {
  const int i = box->findText(name);
  // On failure this returns from the helper only; the caller carries on.
  QVERIFY2(i >= 0, qPrintable(name));
  box->setCurrentIndex(i);
}

Program::Program() {
  home.exec(QStringLiteral("update [工作人员] set [操作密码]=? where [职员姓名]=?"),
            {HashPassword(QStringLiteral("5276"), 1000), kSuper});
}

Program::~Program() { ShutDown(); }

bool Program::start() { return StartUp(home.home()); }

void Program::loginAsSuperUser() {
  SelectOperator(LoginForm->ComboBox1, kSuper);
  LoginForm->Edit1->setText(QStringLiteral("5276"));
  LoginForm->BitBtn1->click();
}
