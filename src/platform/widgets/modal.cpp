#include "platform/widgets/modal.h"

#include <QEventLoop>
#include <QList>
#include <QPointer>

namespace {

std::function<int(QDialog*)>& Handler() {
  static std::function<int(QDialog*)> handler;
  return handler;
}

// Windows inside ShowModal, innermost last.
QList<const QDialog*>& Showing() {
  static QList<const QDialog*> showing;
  return showing;
}

struct ShowingScope {
  explicit ShowingScope(const QDialog* w) : w_(w) { Showing().append(w); }
  ~ShowingScope() { Showing().removeOne(w_); }
  const QDialog* w_;
};

// Runs the handler in place of the modal loop: the window is shown as exec() shows it,
// and whatever the handler leaves open is closed afterwards as by its close box.
int RunHandled(QDialog* window, const std::function<int(QDialog*)>& handler) {
  QPointer<QDialog> guard(window);
  const bool wasShowModal = window->testAttribute(Qt::WA_ShowModal);
  window->setAttribute(Qt::WA_ShowModal, true);
  window->setResult(0);
  window->show();
  int result = 0;
  try {
    result = handler(window);
  } catch (...) {
    if (guard) {
      if (guard->isVisible()) guard->hide();
      guard->setAttribute(Qt::WA_ShowModal, wasShowModal);
    }
    throw;
  }
  if (!guard) return result;
  if (window->isVisible()) window->close();
  if (guard && window->isVisible()) {
    // The window refused to close: end the showing anyway, as the loop would have.
    window->hide();
    emit window->finished(window->result());
  }
  if (guard) window->setAttribute(Qt::WA_ShowModal, wasShowModal);
  return result;
}

}  // namespace

int ShowModal(QDialog* window) {
  if (!window) return QDialog::Rejected;
  ShowingScope scope(window);
  // Copy: the handler may replace itself while it runs.
  if (auto handler = Handler()) return RunHandled(window, handler);
  return window->exec();
}

int ShowAndWait(QDialog* window) {
  if (!window) return QDialog::Rejected;
  if (auto handler = Handler()) {
    ShowingScope scope(window);
    return RunHandled(window, handler);
  }
  QPointer<QDialog> guard(window);
  int result = QDialog::Rejected;
  QEventLoop loop;
  QObject::connect(window, &QDialog::finished, &loop, [&](int r) {
    result = r;
    loop.quit();
  });
  QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  window->show();
  window->raise();
  window->activateWindow();
  if (guard && guard->isVisible()) loop.exec(QEventLoop::DialogExec);
  return result;
}

void SetModalHandler(std::function<int(QDialog*)> handler) { Handler() = std::move(handler); }

bool IsShownModally(const QDialog* window) { return window && Showing().contains(window); }

const QDialog* InnermostModal() { return Showing().isEmpty() ? nullptr : Showing().last(); }
