/*
 * Combines a text field with a button that drops down a calendar. The text is the only stored
 * state: a date is parsed from it on each request, and a picked day is written back into it, so
 * typing and picking raise the same textChanged signal. Text that is no date is kept and reads as
 * an invalid date.
 */
#include "platform/widgets/dateedit.h"

#include "platform/db/value.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include "platform/os/clock.h"

DateEdit::DateEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  row->addWidget(edit_, 1);
  row->addWidget(button_);

  edit_->setObjectName(QStringLiteral("text"));
  // This limits only the characters and the length; 2024-99-99 passes, so callers must test the
  // date.
  edit_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9-]{0,10}")), edit_));
  edit_->setToolTip(QStringLiteral("日期格式：yyyy-mm-dd"));

  button_->setObjectName(QStringLiteral("calendarButton"));
  button_->setArrowType(Qt::DownArrow);
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setToolTip(QStringLiteral("选择日期"));
  button_->setFixedWidth(18);
  button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

  // Focus given to the whole widget lands in the text field, and the copied policies make layouts
  // and tabbing treat it like a plain line edit.
  setFocusProxy(edit_);
  setFocusPolicy(edit_->focusPolicy());
  setSizePolicy(edit_->sizePolicy());

  connect(edit_, &QLineEdit::textChanged, this, &DateEdit::textChanged);
  connect(button_, &QToolButton::clicked, this, [this] { popupCalendar(); });
}

QString DateEdit::text() const { return edit_->text(); }

void DateEdit::setText(const QString& t) { edit_->setText(t); }

QDate DateEdit::date() const { return db::ParseDate(edit_->text(), db::DateForm::Typed); }

void DateEdit::setDate(const QDate& d) {
  // An invalid date empties the field.
  edit_->setText(d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString());
}

bool DateEdit::isEmpty() const { return edit_->text().trimmed().isEmpty(); }

void DateEdit::popupCalendar() {
  auto* popup = new QWidget(this, Qt::Popup);
  // The popup deletes itself however it is dismissed, so each opening builds a new one. Closing it
  // without a pick leaves the text alone.
  popup->setAttribute(Qt::WA_DeleteOnClose);
  auto* box = new QVBoxLayout(popup);
  box->setContentsMargins(1, 1, 1, 1);
  auto* calendar = new QCalendarWidget(popup);
  calendar->setObjectName(QStringLiteral("calendar"));
  calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
  calendar->setFirstDayOfWeek(Qt::Monday);
  calendar->setGridVisible(true);
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  const QDate shown = date().isValid() ? date() : os::Today();
  calendar->setSelectedDate(shown);
  box->addWidget(calendar);

  auto pick = [this, popup](QDate d) {
    setDate(d);
    popup->close();
    edit_->setFocus(Qt::PopupFocusReason);
  };
  connect(calendar, &QCalendarWidget::clicked, popup, pick);
  // This signal covers the Enter key. Should both fire for one pick, the second writes the same
  // date again.
  connect(calendar, &QCalendarWidget::activated, popup, pick);

  // The size must be settled before the position is worked out from it.
  popup->adjustSize();
  QPoint at = mapToGlobal(QPoint(0, height()));
  if (const QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    // Flips the popup above the field when it would run off the bottom. For a field at y 1000, 24
    // high, a popup 200 high would reach 1224; on a screen ending at 1079 it goes to 800.
    if (at.y() + popup->height() > area.bottom()) at.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
    // The inner maximum keeps the limits in order when the popup is wider than the screen; its
    // left edge then stays visible.
    at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - popup->width())));
  }
  popup->move(at);
  popup->show();
  calendar->setFocus(Qt::PopupFocusReason);
}
