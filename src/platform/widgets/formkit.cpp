/*
 * Builds and wires the controls that windows are made of. The Make functions create a widget on
 * its parent, set it up and return it, so the parent owns the result. Clicks on labels and key
 * handling are added by small event-filter objects that are children of the widget they watch and
 * go away with it. The input checks at the end report a refusal through Refuse and hand its false
 * back to the caller.
 */
#include "platform/widgets/formkit.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/db/value.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/choosers.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/glyphs.h"
#include "platform/widgets/msgbox.h"

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, ButtonRole role) {
  auto* b = MakeNamed<QPushButton>(parent, name, text);
  b->setAutoDefault(false);
  const ButtonKind kind = KindOfCaption(text);
  if (kind != ButtonKind::Other) {
    b->setIcon(ButtonGlyph(kind));
    b->setIconSize(QSize(16, 16));
    // A standard caption outranks the Plain role: 取消 asked for as Plain gets the minimum of 88 ×
    // 30, not 75 × 25. Bar and Small keep their fixed sizes whatever the caption, and only gain
    // the glyph.
    if (role == ButtonRole::Plain) role = ButtonRole::Dialog;
  }
  switch (role) {
    case ButtonRole::Dialog:
      b->setMinimumSize(88, 30);
      break;
    case ButtonRole::Bar:
      b->setFixedSize(76, 40);
      break;
    case ButtonRole::Small:
      b->setFixedSize(100, 25);
      break;
    case ButtonRole::Plain:
      b->setMinimumSize(75, 25);
      break;
  }
  return b;
}

// Equal stretches on both sides keep the pair in the middle at any width. The row has no parent
// yet; it is owned once the caller adds it to a layout.
QHBoxLayout* CenteredButtons(QPushButton* first, QPushButton* second, int spacing) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(first);
  row->addSpacing(spacing);
  row->addWidget(second);
  row->addStretch();
  return row;
}

void FrameRecordDialog(QDialog* dialog, QWidget* panel, const QList<QWidget*>& fields,
                       QPushButton* ok, QPushButton* cancel, EnterVariant enter) {
  auto* top = new QVBoxLayout(dialog);
  top->setContentsMargins(8, 8, 8, 8);
  top->addWidget(panel, 1);
  top->addLayout(CenteredButtons(ok, cancel, 24));
  // This has to follow the layout calls: they bring the panel and both buttons into the dialog,
  // and Qt links the tab order only between widgets of the same window.
  SetTabOrder(QList<QWidget*>(fields) << ok << cancel);
  InstallEnterNavigation(dialog, enter);
  IgnoreEscape(dialog);
}

void SetTabOrder(const QList<QWidget*>& widgets) {
  // Links neighbours pairwise, so a, b, c becomes a to b, then b to c. A list of none or one
  // changes nothing.
  for (int i = 1; i < widgets.size(); ++i) QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

DBGrid* MakeGrid(QWidget* parent, const char* name) { return MakeNamed<DBGrid>(parent, name); }

QAction* MakeAction(QMenuBar* bar, const char* name, const QString& caption) {
  return Named(bar->addAction(caption), name);
}

DBGrid* MakeListGrid(QWidget* parent, const char* name) {
  DBGrid* g = MakeGrid(parent, name);
  g->setGridBackground(DBGrid::Background::CaptionText);
  return g;
}

QAction* MakeAction(QMenu* menu, const char* name, const QString& caption) {
  return Named(menu->addAction(caption), name);
}

// Writes the new menu to *menu, which must not be null, and returns the menu's own action.
// Disabling or hiding that action acts on the entry in the menu bar.
QAction* MakeSubmenu(QMenuBar* bar, const char* name, const QString& caption, QMenu** menu) {
  *menu = bar->addMenu(caption);
  (*menu)->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
  return Named((*menu)->menuAction(), name);
}

QToolButton* MakeToolButton(QToolBar* bar, const char* name, const QString& hint, const QIcon& icon,
                            const QSize& iconSize) {
  auto* b = MakeNamed<QToolButton>(bar, name);
  b->setToolTip(hint);
  b->setIcon(icon);
  b->setIconSize(iconSize);
  b->setAutoRaise(true);
  bar->addWidget(b);
  return b;
}

QToolButton* MakePickerButton(QWidget* parent, const char* name, const QString& hint) {
  auto* b = MakeNamed<QToolButton>(parent, name);
  b->setText(QStringLiteral("…"));
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  b->setToolTip(hint);
  return b;
}

QLabel* MakeCaption(QWidget* parent, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

void OnWindowClosedGuarded(QDialog* window, std::function<void()> handler) {
  OnWindowClosed(window, [handler = std::move(handler)] { RunGuarded(handler); });
}

namespace {

// Turns a mouse release on a label, which has no clicked signal of its own, into a call of the
// handler.
class LabelClick : public QObject {
 public:
  LabelClick(QLabel* label, std::function<void()> handler)
      : QObject(label), label_(label), handler_(std::move(handler)) {
    label->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* me = static_cast<QMouseEvent*>(event);
    // Qt keeps sending mouse events to the label where the button went down, so a release can
    // arrive from outside it. On a label 80 wide, a release at x = 90 runs nothing, which lets the
    // user back out of a click by dragging away.
    if (me->button() == Qt::LeftButton && label_->rect().contains(me->position().toPoint()))
      RunGuarded(handler_);
    // Releases are consumed whatever the button or position, so the label itself does not see
    // them.
    return true;
  }

 private:
  QLabel* label_;
  std::function<void()> handler_;
};

// Offers typed characters to keyPress before the edit sees them. The callback gets a reference and
// sets it to null to drop the character; any other value it writes is not passed on, as the
// original event goes through unchanged.
class KeyFilter : public QObject {
 public:
  KeyFilter(QWidget* edit, std::function<void(QChar&)> keyPress)
      : QObject(edit), edit_(edit), keyPress_(std::move(keyPress)) {
    edit->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(event);
      const QString text = ke->text();
      // Control keys (Enter, Tab, Esc, arrows, Delete) are not character keys; backspace is.
      if (text.isEmpty() || ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
      // Only the first character of the event's text is offered.
      QChar key = text.at(0);
      // Backspace, 0x08, is itself in the control category and needs the exception to reach the
      // callback.
      if (key.category() == QChar::Other_Control && key != QChar(0x08)) return false;
      keyPress_(key);
      return key.isNull();
    }
    if (event->type() == QEvent::InputMethod) {
      auto* ie = static_cast<QInputMethodEvent*>(event);
      // Only committed text is checked, not the composition still being edited. The loop goes by
      // UTF-16 units, so a character outside the basic plane arrives as two calls.
      for (QChar c : ie->commitString()) {
        QChar key = c;
        keyPress_(key);
        // One dropped character drops the whole commit: with a digits-only callback, 1a2 inserts
        // nothing, and the callback has already seen the 1 but never sees the 2.
        if (key.isNull()) {
          // The edit never receives the swallowed commit, so an empty event is sent to end its
          // composition. That event passes through this filter again, but its commit string is
          // empty, so the loop does not run and it reaches the edit.
          QInputMethodEvent cleared;
          QCoreApplication::sendEvent(edit_, &cleared);
          return true;
        }
      }
    }
    return false;
  }

 private:
  QWidget* edit_;
  std::function<void(QChar&)> keyPress_;
};

}  // namespace

// Gives only the look of a link; the click is added separately with OnLabelClick or Connect.
QLabel* MakeLinkLabel(QWidget* parent, const char* name, const QString& text,
                      const QString& toolTip) {
  auto* l = MakeNamed<QLabel>(parent, name, text);
  l->setToolTip(toolTip);
  l->setStyleSheet(QStringLiteral("color: rgb(255,0,0); text-decoration: underline;"));
  l->setCursor(Qt::PointingHandCursor);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// The filter is owned by the label, so the pointer need not be kept. Qt asks the newest filter
// first and this one consumes the release, so a second call on the same label silences the first
// handler.
void OnLabelClick(QLabel* label, std::function<void()> handler) {
  new LabelClick(label, std::move(handler));
}

// Several filters on one edit stack up, newest first; a key dropped by one does not reach the
// older ones.
void FilterTypedKeys(QWidget* edit, std::function<void(QChar&)> keyPress) {
  new KeyFilter(edit, std::move(keyPress));
}

namespace {

class KeyUpWatcher : public QObject {
 public:
  KeyUpWatcher(QWidget* edit, std::function<void()> handler)
      : QObject(edit), handler_(std::move(handler)) {
    edit->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // A held key can produce repeated release events; these are skipped so that the handler runs
    // once, at the real release. The event is then passed on to the edit.
    if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
      RunGuarded(handler_);
    return false;
  }

 private:
  std::function<void()> handler_;
};

}  // namespace

void OnKeyUp(QWidget* edit, std::function<void()> handler) {
  new KeyUpWatcher(edit, std::move(handler));
}

// With only bmp and png readable, the result is 图片文件 (*.bmp *.png);;所有文件 (*). The formats are
// asked for at run time, so they follow the image plugins installed.
QString PictureFileFilter() {
  QStringList patterns;
  for (const QByteArray& f : QImageReader::supportedImageFormats())
    patterns << QStringLiteral("*.") + QString::fromLatin1(f);
  return QStringLiteral("图片文件 (%1);;所有文件 (*)").arg(patterns.join(QLatin1Char(' ')));
}

void ShowPictureFile(QLabel* label, const QString& path, const QString& placeholder) {
  QPixmap picture;
  // An empty path, a missing file and a file that cannot be decoded all leave the pixmap null and
  // end at the placeholder.
  if (!path.isEmpty() && QFile::exists(path)) picture.load(path);
  if (picture.isNull()) {
    label->clear();
    label->setText(placeholder);
  } else {
    label->setPixmap(picture);
  }
}

QString ChoosePicture(Choice& dialog) {
  // Replaces whatever directory the caller had put in the Choice.
  dialog.directory = DocumentsFolder();
  const QString file = ChooseOpenFile(dialog);
  if (file.isEmpty()) return QString();
  // Decodes the picture only as a test and discards it; the caller gets the path and loads the
  // file itself.
  if (QPixmap(file).isNull()) {
    ShowErrorBox(QStringLiteral("无法读取图片文件“%1”。").arg(file));
    return QString();
  }
  return file;
}

// A null field is allowed and leaves the focus alone.
bool Refuse(QWidget* field, const QString& text, MsgIcon icon) {
  ShowMessage(kPromptCaption, text, icon);
  if (field) field->setFocus();
  return false;
}

// Stops at the first refusal. The results are written before they are checked, so after false
// *first may be invalid and *last may be untouched; use them only after true.
bool CheckPeriod(DateEdit* from, DateEdit* to, QDate* first, QDate* last, bool ordered) {
  *first = db::ParseDate(from->text().trimmed(), db::DateForm::Typed);
  if (!first->isValid())
    return Refuse(from->lineEdit(), QStringLiteral("开始日期不是有效的日期（yyyy-mm-dd）！"));
  *last = db::ParseDate(to->text().trimmed(), db::DateForm::Typed);
  if (!last->isValid())
    return Refuse(to->lineEdit(), QStringLiteral("结束日期不是有效的日期（yyyy-mm-dd）！"));
  // The comparison is strict, so a period that starts and ends on the same day passes.
  if (ordered && *last < *first)
    return Refuse(to->lineEdit(), QStringLiteral("结束日期不能早于开始日期！"));
  return true;
}
