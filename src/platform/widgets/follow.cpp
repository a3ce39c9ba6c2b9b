/*
 * Reopens a window's lists after another session's commit and puts the operator back where they
 * were. A notice on a followed channel marks work as pending and queues tryNow, which drops it
 * when the window is not being shown modally, retries on a timer while the operator is busy, and
 * otherwise runs reopen. reopen notes each list's record and scroll position before it reads any
 * of them again. Hiding the window cancels whatever is pending.
 */
#include "platform/widgets/follow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTime>
#include <QTimer>
#include <algorithm>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/os/clock.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/liststatus.h"
#include "platform/widgets/modal.h"

namespace {

// One per followed window and a child of it, so it is deleted with the window, and its timer and
// connections go too.
class Follower : public QObject {
 public:
  Follower(QDialog* window, QLabel* status, const QStringList& channels,
           std::vector<FollowedList> lists, std::function<void(db::DataSet*)> rewritten)
      : QObject(window), window_(window), status_(status), channels_(channels),
        lists_(std::move(lists)), rewritten_(std::move(rewritten)) {
    setObjectName(QStringLiteral("OtherDesksFollower"));
    // The first list that has a connection supplies it for the whole window; notices and the
    // transaction test use that one alone.
    for (const FollowedList& l : lists_)
      if (l.list && l.list->connection()) {
        connection_ = l.list->connection();
        break;
      }
    retry_.setInterval(150);
    connect(&retry_, &QTimer::timeout, this, [this] { tryNow(); });
    window->installEventFilter(this);
    if (!connection_) return;
    // Asked for at once: a server connection opened later listens to them as it opens.
    try {
      for (const QString& channel : channels_) connection_->listen(channel);
    } catch (const db::DbError&) {
      // An unusable channel or a lost server: the list simply does not follow.
    }
    connect(connection_, &db::Connection::notified, this, [this](const QString& channel) {
      if (!channels_.contains(channel)) return;
      pending_ = true;
      // Queued so that no list is closed while the notice is still being delivered. A burst of
      // notices costs one reading: the first tryNow clears `pending_` and the others find nothing
      // to do.
      QTimer::singleShot(0, this, [this] { tryNow(); });
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The event is only observed, and false lets it go on to the window. Clearing the note keeps
    // an old time from greeting the next showing.
    if (watched == window_ && event->type() == QEvent::Hide) {
      pending_ = false;
      retry_.stop();
      SetListStatusNote(status_, QString());
    }
    return false;
  }

 private:
  // The operator is in the middle of something on or over the window.
  bool busy() const {
    // Needs a connection, which tryNow has checked before calling.
    if (InnermostModal() != window_) return true;
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window_) return true;
    if (QApplication::activePopupWidget()) return true;
    if (connection_->inTransaction()) return true;
    for (const FollowedList& l : lists_) {
      // Reading a list again would drop what the operator has not written yet.
      if (l.list && (l.list->state() == db::DataSetState::Edit ||
                     l.list->state() == db::DataSetState::Insert || l.list->hasPendingUpdates()))
        return true;
      // An open cell editor holds typed text that the list does not have yet.
      for (const DBGrid* grid : l.grids)
        if (grid->cellEditor()) return true;
    }
    return false;
  }

  void tryNow() {
    if (!pending_) return retry_.stop();
    if (!connection_ || !connection_->isServer() || !IsShownModally(window_)) {
      // A window opened later reads everything afresh anyway.
      pending_ = false;
      return retry_.stop();
    }
    if (busy()) {
      // Starting a running timer again would begin its 150 ms anew.
      if (!retry_.isActive()) retry_.start();
      return;
    }
    // Cleared before the reading, so that a notice arriving during it asks for another one instead
    // of being lost.
    pending_ = false;
    retry_.stop();
    RunGuarded([this] { reopen(); });
  }

  struct Kept {
    bool open = false;
    db::Value key;
    int row = -1;
    std::vector<std::pair<int, int>> scroll;  // each grid's
  };

  // Two passes, because reading one list or laying it out can move or close another; the positions
  // must all be taken before the first list is touched.
  void reopen() {
    std::vector<Kept> kept(lists_.size());
    for (size_t i = 0; i < lists_.size(); ++i) {
      const FollowedList& l = lists_[i];
      Kept& k = kept[i];
      k.open = l.list && l.list->active();
      if (!k.open) continue;
      k.row = l.list->recNo();
      // Without a current record or a key column the key stays Null, and putBack goes by row
      // number.
      if (k.row >= 0 && l.list->fieldIndex(l.key) >= 0) k.key = l.list->field(l.key);
      for (const DBGrid* grid : l.grids)
        k.scroll.emplace_back(grid->verticalScrollBar()->value(),
                              grid->horizontalScrollBar()->value());
    }
    for (size_t i = 0; i < lists_.size(); ++i) {
      const FollowedList& l = lists_[i];
      const Kept& k = kept[i];
      // One laid out before may have closed it on purpose.
      if (!k.open || !l.list->active()) continue;
      l.list->close();  // the filter stays, and the statement keeps its order
      l.list->open();
      // The record is set before the scroll bars, since moving to a record can scroll the grid.
      putBack(l.list, l.key, k);
      if (rewritten_) rewritten_(l.list);
      for (int g = 0; g < l.grids.size(); ++g) {
        DBGrid* grid = l.grids[g];
        grid->doItemsLayout();  // the scroll ranges of the rows just read
        // A scroll bar limits the value to its range, so a list that became shorter ends up at its
        // bottom.
        grid->verticalScrollBar()->setValue(k.scroll[size_t(g)].first);
        grid->horizontalScrollBar()->setValue(k.scroll[size_t(g)].second);
      }
    }
    SetListStatusNote(status_, OtherDeskText(os::Now().time()));
  }

  // Rows count from 0 and keys are compared as integers. Say key 42 was on row 7: if it is now on
  // row 9, the search finds it there; if it is gone and 6 rows remain, row 5 becomes current.
  static void putBack(db::DataSet* ds, const QString& key, const Kept& k) {
    const int n = ds->recordCount();
    if (n == 0 || k.row < 0) return;
    const int col = ds->fieldIndex(key);
    if (col >= 0 && !k.key.isNull()) {
      const std::int64_t wanted = k.key.toInt();
      // Most often the record is where it was.
      if (k.row < n && ds->value(k.row, col).toInt() == wanted) return ds->setRecNo(k.row);
      for (int r = 0; r < n; ++r)
        if (ds->value(r, col).toInt() == wanted) return ds->setRecNo(r);
    }
    ds->setRecNo(std::min(k.row, n - 1));
  }

  QDialog* window_;
  // Becomes null by itself if the label is destroyed before the follower.
  QPointer<QLabel> status_;
  QStringList channels_;
  std::vector<FollowedList> lists_;
  std::function<void(db::DataSet*)> rewritten_;
  QPointer<db::Connection> connection_;
  QTimer retry_;
  bool pending_ = false;
};

}  // namespace

void FollowOtherDesks(QDialog* window, QLabel* status, const QStringList& channels,
                      std::vector<FollowedList> lists, std::function<void(db::DataSet*)> rewritten) {
  // Not kept here: the window, as its parent, owns and deletes it.
  new Follower(window, status, channels, std::move(lists), std::move(rewritten));
}

QString OtherDeskText(const QTime& time) {
  return QStringLiteral("其他工作站更新了数据（%1）").arg(time.toString(QStringLiteral("HH:mm:ss")));
}
