/*
 * Plays the operator in window tests. MessageRecorder and ModalScript install a handler when
 * constructed and put an empty one back when destroyed, so their lifetime marks the stretch of a
 * test that runs without real dialogs. The click helpers turn a grid row into a point in the
 * viewport and send a QTest mouse event there.
 */
#include "support/fixture.h"

#include <QTest>

#include "platform/db/dataset.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/fieldtable.h"
#include "platform/widgets/modal.h"

MessageRecorder::MessageRecorder() {
  SetMessageResponder([this](const Message& m) {
    messages.append(m);
    return answers_.isEmpty() ? MsgResult::Ok : answers_.takeFirst();
  });
}

// The responder captured this, so it has to be removed before the members it writes to are gone.
MessageRecorder::~MessageRecorder() { SetMessageResponder({}); }

void MessageRecorder::answerNext(MsgResult r) { answers_.append(r); }

ModalScript::ModalScript(std::function<int(QDialog*)> f) { SetModalHandler(std::move(f)); }

ModalScript::~ModalScript() { SetModalHandler({}); }

namespace {

// The centre of `row`'s first visible cell, in viewport coordinates; false when none.
bool CellCentre(DBGrid* grid, int row, QPoint* at) {
  if (!grid->model() || row < 0 || row >= grid->model()->rowCount()) return false;
  int column = 0;
  while (column < grid->model()->columnCount() && grid->isColumnHidden(column)) ++column;
  if (column >= grid->model()->columnCount()) return false;
  const QModelIndex index = grid->model()->index(row, column);
  // visualRect depends on the scroll position, so scrolling has to come before measuring.
  grid->scrollTo(index);
  const QRect r = grid->visualRect(index);
  if (!r.isValid()) return false;
  *at = r.center();
  return true;
}

// The -1 for a missing or closed data set fails the range check in CellCentre, so the click
// helpers return false without clicking.
int CurrentRecord(DBGrid* grid) {
  db::DataSet* ds = grid->dataSet();
  return ds && ds->active() ? ds->recNo() : -1;
}

}  // namespace

bool ClickRow(DBGrid* grid, int row) {
  QPoint at;
  if (!CellCentre(grid, row, &at)) return false;
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  return true;
}

bool DoubleClickRow(DBGrid* grid, int row) {
  QPoint at;
  if (!CellCentre(grid, row, &at)) return false;
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  return true;
}

bool ClickCurrentRow(DBGrid* grid) { return ClickRow(grid, CurrentRecord(grid)); }
bool DoubleClickCurrentRow(DBGrid* grid) { return DoubleClickRow(grid, CurrentRecord(grid)); }

void ClickWidget(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

bool BindsExactly(const QString& sql, const FieldTable& fields, const QStringList& extra) {
  db::Query q;
  q.setSQL(sql);
  // Sorting makes the order irrelevant, but repeats stay: a name both in the field table and in
  // `extra` counts twice.
  QStringList expected = fields.Params() + extra;
  QStringList actual = q.paramNames();
  expected.sort();
  actual.sort();
  if (expected == actual) return true;
  qWarning("statement parameters %s, bound %s", qPrintable(actual.join(u',')),
           qPrintable(expected.join(u',')));
  return false;
}
