/*
 * Keeps one status bar panel up to date with the number of desks connected to the server database.
 * ShowConnectedDesks creates a DesksPanel object owned by the bar, which refreshes on its timer
 * and when the connection opens. RefreshConnectedDesks finds that object again by its name.
 */
#include "app/deskspanel.h"

#include <QTimer>

#include "platform/db/error.h"
#include "platform/widgets/panels.h"
#include "store/desks.h"
#include "store/tessaryDM.h"

namespace {

class DesksPanel : public QObject {
 public:
  // As a child of the bar it is deleted with it, and the timer and connections end then too, so
  // bar_ does not outlive its target.
  DesksPanel(PanelStatusBar* bar, int panel) : QObject(bar), bar_(bar), panel_(panel) {
    setObjectName(QStringLiteral("DesksPanel"));
    timer_.setInterval(kDesksRefreshMs);
    connect(&timer_, &QTimer::timeout, this, [this] { refresh(); });
    timer_.start();
    if (tessaryDMForm)
      connect(tessaryDMForm->mainADOC, &db::Connection::opened, this, [this] { refresh(); });
    refresh();
  }

  void refresh() {
    // Looked up anew each time, since the data module may be gone by the time the timer fires. In
    // file mode the panel is emptied.
    db::Connection* c = tessaryDMForm ? tessaryDMForm->mainADOC : nullptr;
    if (!c || !c->isServer()) return bar_->setPanelText(panel_, QString());
    // A look-up that fails (a server gone away) keeps the last count: the program's own
    // statements will report that in their own time.
    try {
      bar_->setPanelText(panel_, DesksPanelText(ConnectedDesks(*c)));
    } catch (const db::DbError&) {
    }
  }

 private:
  PanelStatusBar* bar_;
  int panel_;
  QTimer timer_;
};

}  // namespace

void ShowConnectedDesks(PanelStatusBar* bar, int panel) { new DesksPanel(bar, panel); }

void RefreshConnectedDesks(PanelStatusBar* bar) {
  // DesksPanel has no Q_OBJECT, so it is searched for as a plain QObject by name and then cast. No
  // other direct child of the bar may carry this name.
  if (auto* p = bar->findChild<QObject*>(QStringLiteral("DesksPanel"), Qt::FindDirectChildrenOnly))
    static_cast<DesksPanel*>(p)->refresh();
}

QString DesksPanelText(int desks) { return QStringLiteral(" 在线工作站：%1").arg(desks); }
