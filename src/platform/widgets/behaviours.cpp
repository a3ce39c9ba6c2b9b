/*
 * Adds keyboard, closing, sizing and input method behaviour to existing windows and fields through
 * event filters, so they need no subclassing. The free functions at the end are the way in. Enter
 * and Esc share one filter on the application, which looks up the window of the key's target in
 * its tables. Closing and fixed size use a small object per call, owned by the dialog, while named
 * fields share one input method switcher. A filter returning true swallows the event; false lets
 * it travel on.
 */
#include "platform/widgets/behaviours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTextEdit>
#include <QToolButton>

#include "platform/os/inputmethod.h"

namespace {

// One application-wide filter: it sees every key before the control that has the focus,
// and acts only for keys aimed at a window that asked for Enter or Esc handling.
class WindowKeys : public QObject {
 public:
  // Created and installed on the first call, which needs a QApplication to exist already; the
  // application owns it.
  static WindowKeys& instance() {
    static WindowKeys* keys = [] {
      auto* k = new WindowKeys(qApp);
      qApp->installEventFilter(k);
      return k;
    }();
    return *keys;
  }

  // A second call for the same window replaces its variant.
  void setEnter(QWidget* window, EnterVariant v) {
    watch(window);
    enter_.insert(window, v);
  }
  void setEsc(QWidget* window, QAbstractButton* button) {
    watch(window);
    esc_.insert(window, button);
  }
  void setQuietEsc(QWidget* window) {
    watch(window);
    quietEsc_.insert(window);
  }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    // A key also passes through the native window object on its way to the widget; skipping
    // non-widgets keeps it from being handled twice.
    if (e->type() != QEvent::KeyPress || !obj->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(obj);
    // The tables are searched by top-level window, so registering a child widget has no effect.
    QWidget* window = target->window();
    auto* key = static_cast<QKeyEvent*>(e);
    // Main and keypad Enter count alike, and modifiers are not checked, unlike for Esc below.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      auto it = enter_.constFind(window);
      if (it == enter_.constEnd()) return false;
      return onEnter(window, target, *it);
    }
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
      if (target->property("takesEsc").toBool()) return false;  // a field that drops itself
      auto it = esc_.constFind(window);
      // With no button, or one already destroyed, a quiet window swallows the key and any other
      // lets it through, so a dialog closes as usual. A living button takes precedence over the
      // quiet setting.
      if (it == esc_.constEnd() || !*it) return quietEsc_.contains(window);
      // Copied out of the table because click() runs handlers that may change it and invalidate
      // `it`.
      QPointer<QAbstractButton> button = *it;
      if (button->isEnabled()) button->click();
      return true;  // the dialog's own Esc (reject) must not run as well
    }
    return false;
  }

 private:
  using QObject::QObject;

  // Must run before the window is entered in a table: a window found in one counts as watched
  // already, and its clean-up would never be connected. The clean-up matters because a later
  // window could get the same address and inherit stale settings. The pointer serves there only as
  // a key.
  void watch(QWidget* window) {
    if (enter_.contains(window) || esc_.contains(window) || quietEsc_.contains(window)) return;
    connect(window, &QObject::destroyed, this, [this, window] {
      enter_.remove(window);
      esc_.remove(window);
      quietEsc_.remove(window);
    });
  }

  // Check boxes and radio buttons do not count, so Enter on them moves the focus on in the
  // variants that navigate.
  static bool IsPushButton(QWidget* w) {
    return qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w);
  }

  // Buttons are handled ahead of the variants, so Enter clicks a focused button in each of them. A
  // disabled button still uses up the key.
  static bool onEnter(QWidget* window, QWidget* target, EnterVariant v) {
    if (target->property("takesEnter").toBool()) return false;  // a field that acts on Enter
    if (IsPushButton(target)) {
      auto* b = static_cast<QAbstractButton*>(target);
      if (b->isEnabled()) b->click();
      return true;
    }
    // Swallowed, so that Enter in a field does not press the dialog's default button.
    if (v == EnterVariant::ButtonsOnly) return true;
    if (v == EnterVariant::MemoNewLine) {
      // A multi-line box (or the viewport inside it) takes Enter as a line break.
      for (QWidget* w = target; w && w != window; w = w->parentWidget()) {
        // A read-only box has no use for a line break, so Enter moves on from it.
        if (auto* p = qobject_cast<QPlainTextEdit*>(w); p && !p->isReadOnly()) return false;
        if (auto* t = qobject_cast<QTextEdit*>(w); t && !t->isReadOnly()) return false;
      }
    }
    FocusNext(window, target);
    return true;
  }

  // The next control after `from` in the window's tab order, wrapping from the last to
  // the first.
  static void FocusNext(QWidget* window, QWidget* from) {
    // The focus chain is a ring, so the walk ends on returning to `start`, and the focus stays put
    // if nothing qualifies. With A, B (disabled) and C, Enter goes from A to C and from C back to
    // A.
    QWidget* start = from;
    while (start->focusProxy()) start = start->focusProxy();
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
      if (w->window() != window) continue;
      if (!(w->focusPolicy() & Qt::TabFocus)) continue;
      // A control with a focus proxy is passed over because the proxy stands in the chain itself.
      if (w->focusProxy() || !w->isEnabled() || !w->isVisibleTo(window)) continue;
      // The Tab reason makes a line edit select its text, as if Tab had been pressed.
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }

  QHash<QWidget*, EnterVariant> enter_;
  // QPointer turns null if the button is destroyed before its window.
  QHash<QWidget*, QPointer<QAbstractButton>> esc_;
  QSet<QWidget*> quietEsc_;
};

// Runs a release function once per showing of a dialog, however the showing ends:
// done()/accept()/reject(), the close box and a plain hide() all hide the window.
class CloseWatcher : public QObject {
 public:
  CloseWatcher(QDialog* window, std::function<void()> release)
      : QObject(window), window_(window), release_(std::move(release)) {
    window->installEventFilter(this);
    // A dialog that is already open when the watcher is attached still gets its release.
    shown_ = window->isVisible();
  }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (obj != window_) return false;
    if (e->type() == QEvent::Show) {
      // A Hide that arrives while the dialog still counts as visible, as when it is minimised,
      // does not end the showing.
      shown_ = true;
    } else if (e->type() == QEvent::Hide && shown_ && !window_->isVisible()) {
      // Cleared before the call, so a further Hide raised from within release_() cannot run it
      // twice.
      shown_ = false;
      release_();
    }
    return false;
  }

 private:
  QDialog* window_;
  std::function<void()> release_;
  bool shown_ = false;
};

// Fixes the size once the layout has settled and centres the window, each time it shows.
class FixedDialog : public QObject {
 public:
  explicit FixedDialog(QDialog* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    // Spontaneous Show events come from the window system, such as on restoring; skipping them
    // leaves the dialog where the user moved it.
    if (obj == window_ && e->type() == QEvent::Show && !static_cast<QShowEvent*>(e)->spontaneous()) {
      if (QLayout* l = window_->layout()) l->activate();
      // WA_Resized marks a size set explicitly, which is kept; otherwise the layout's hint
      // decides. A 400x300 dialog whose minimum hint is 420x280 becomes 420x300.
      QSize size = window_->testAttribute(Qt::WA_Resized) ? window_->size() : window_->sizeHint();
      size = size.expandedTo(window_->minimumSizeHint());
      window_->setFixedSize(size);
      // Comes last because centring needs the final size.
      CentreOnScreen(window_);
    }
    return false;
  }

 private:
  QDialog* window_;
};

// Switches the input method as a named field gains and loses the focus.
class ImeSwitcher : public QObject {
 public:
  static ImeSwitcher& instance() {
    static ImeSwitcher* s = new ImeSwitcher(qApp);
    return *s;
  }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) return false;
    // Read at each focus change, so a renamed field works at once. An empty name leaves the input
    // method alone.
    const QString name = obj->property("imeName").toString();
    if (name.isEmpty()) return false;
    if (e->type() == QEvent::FocusIn)
      os::InputMethods::instance().activate(name);
    else
      os::InputMethods::instance().activateDefault();
    return false;
  }

 private:
  using QObject::QObject;
};

}  // namespace

void InstallEnterNavigation(QWidget* window, EnterVariant variant) {
  if (window) WindowKeys::instance().setEnter(window, variant);
}

void InstallEscButton(QWidget* window, QAbstractButton* button) {
  if (window && button) WindowKeys::instance().setEsc(window, button);
}

void IgnoreEscape(QWidget* window) {
  if (window) WindowKeys::instance().setQuietEsc(window);
}

// Each call adds its own watcher. Qt runs the newest filter first, so of several releases the last
// registered runs first.
void OnWindowClosed(QDialog* window, std::function<void()> release) {
  if (window && release) new CloseWatcher(window, std::move(release));
}

void MakeFixedDialog(QDialog* window) {
  if (!window) return;
  // Changing the flags hides a visible window, so this belongs before the dialog is shown.
  window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint);
  window->setSizeGripEnabled(false);
  new FixedDialog(window);
}

void MakeSizeableWindow(QDialog* window) {
  if (!window) return;
  window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  window->setSizeGripEnabled(true);
}

void CentreOnScreen(QWidget* window) {
  if (!window) return;
  QScreen* screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  QSize size = window->frameGeometry().size();
  // Before the first showing the frame's size is not known, so the plain size stands in.
  if (!window->isVisible() || size.isEmpty()) size = window->size();
  // An 800x600 window in a 1920x1040 area at (0, 0) goes to (560, 220); adding the area's origin
  // keeps it on its own screen.
  window->move(area.x() + (area.width() - size.width()) / 2,
               area.y() + (area.height() - size.height()) / 2);
}

void SetImeName(QWidget* field, const QString& name) {
  if (!field) return;
  field->setProperty("imeName", name);
  // The flag keeps the shared filter from being installed again when the name changes.
  if (!field->property("imeFilter").toBool()) {
    field->installEventFilter(&ImeSwitcher::instance());
    field->setProperty("imeFilter", true);
  }
}

QString ImeName(const QWidget* field) {
  return field ? field->property("imeName").toString() : QString();
}
