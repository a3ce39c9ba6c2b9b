#pragma once
// Shared test fixtures of window tests: the program directory of support/home.h, and
// recorders for the message and modal seams.
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

#include "platform/widgets/msgbox.h"
#include "support/home.h"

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

class DBGrid;
class QWidget;

// Mouse clicks as an operator makes them. A grid row is scrolled into view and clicked
// in its first visible column; false when the grid shows no such row.
bool ClickRow(DBGrid* grid, int row);
bool DoubleClickRow(DBGrid* grid, int row);
// The row of the grid's data set's current record.
bool ClickCurrentRow(DBGrid* grid);
bool DoubleClickCurrentRow(DBGrid* grid);
// A left click in the middle of a widget (a caption panel, a link label).
void ClickWidget(QWidget* w);

class FieldTable;

// True when the parameters of `sql` are exactly the field table's plus `extra` (the ones the
// handler sets itself); otherwise it says which differ through qWarning.
bool BindsExactly(const QString& sql, const FieldTable& fields, const QStringList& extra);
