#pragma once
// Shared set-up of the program-level tests: environment overrides, operator selection and
// a program started on a fresh home.
#include <QByteArray>
#include <QString>

#include "support/fixture.h"

class QComboBox;

// Sets an environment variable for one scope and restores the earlier value.
struct ScopedEnv {
  ScopedEnv(const char* name, const QByteArray& value);
  ~ScopedEnv();
  const char* name_;
  bool had_;
  QByteArray old_;
};

inline const QString kSuper = QStringLiteral("超级用户");

// Selects `name` in an operator box; fails the test when the box does not list it.
void SelectOperator(QComboBox* box, const QString& name);

// A program on a fresh home, shut down when destroyed; the super user's password "5276"
// has a cheap hash.
struct Program {
  Program();
  ~Program();
  bool start();
  // Logs in on the login window as the super user.
  void loginAsSuperUser();
  TestHome home;
};
