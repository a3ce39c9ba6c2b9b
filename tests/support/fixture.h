#pragma once
// Shared test fixtures: a temporary program directory with the delivered database,
// the data module opened on it, and recorders for the message and modal seams.
#include <QDialog>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>

#include "platform/widgets/msgbox.h"

// A temporary program directory holding data/tessary.zrd as delivered
// (built once per test program and copied for each instance).
class TestHome {
 public:
  TestHome();
  ~TestHome();
  QString home() const;    // the program directory (no trailing slash)
  QString dbFile() const;  // home + "/data/tessary.zrd"
  QString key() const;     // the database password in force

  // Creates tessaryDMForm when there is none and opens mainADOC on this home's file
  // with the connection string the program builds.
  void openDataModule();
  // Destroys tessaryDMForm.
  void closeDataModule();

  // Runs a statement on the open data module's connection, or on a private one when
  // the module is closed. Positional parameters: ? placeholders.
  void exec(const QString& sql, const QVariantList& params = {});
  QVariant scalar(const QString& sql, const QVariantList& params = {});
  QList<QVariantList> rows(const QString& sql, const QVariantList& params = {});

 private:
  QTemporaryDir dir_;
};

// Records every message box and answers them (OK unless told otherwise).
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  void answerNext(MsgResult r);  // queued answers, then OK
  QList<Message> messages;
  Message last() const { return messages.isEmpty() ? Message{} : messages.last(); }
  int count() const { return int(messages.size()); }
  void clear() { messages.clear(); }

 private:
  QList<MsgResult> answers_;
};

// Runs `f` for every modal showing (the window is passed in); returns f's result.
// Restores real modal loops when destroyed.
class ModalScript {
 public:
  explicit ModalScript(std::function<int(QDialog*)> f);
  ~ModalScript();
};
