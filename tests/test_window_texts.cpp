// Every window of the program opened in the program's own look: each visible button's and
// label's text fits its width (a clipped caption reads as a different word).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

#include "app/startup.h"
#include "support/app.h"
#include "support/fixture.h"

namespace {

// The room a button gives its text (its face less the style's margins, icon and indicator).
int TextRoom(QAbstractButton* b) {
  QStyle* st = b->style();
  int room = b->contentsRect().width();
  if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
    const bool check = qobject_cast<QCheckBox*>(b);
    // The whole sum comes off: an indicator of 16 with a label spacing of 6 takes 22 from the
    // contents width.
    room -= st->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth,
                            nullptr, b) +
            st->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                  : QStyle::PM_RadioButtonLabelSpacing,
                            nullptr, b);
  } else if (auto* push = qobject_cast<QPushButton*>(b)) {
    // What the style (with the program's style sheet) leaves inside the frame and padding.
    QStyleOptionButton opt;
    // initFrom fills in the widget's general state, rectangle and font metrics but not the
    // button's own data, so caption, icon and default flags are set by hand before the style is
    // asked.
    opt.initFrom(push);
    opt.text = push->text();
    opt.icon = push->icon();
    opt.iconSize = push->iconSize();
    if (push->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    if (push->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    // Evaluated left to right, this takes off one whole margin, half for each side: a margin of 6
    // gives 12 / 2 = 6.
    room = st->subElementRect(QStyle::SE_PushButtonContents, &opt, push).width() -
           2 * st->pixelMetric(QStyle::PM_ButtonMargin, &opt, push) / 2;
    if (!push->icon().isNull()) room -= push->iconSize().width() + 4;
  } else {
    if (!b->icon().isNull()) room -= b->iconSize().width() + 4;
  }
  return room;
}

QString Plain(QString text) {
  // "&&" shows an ampersand, a single "&" only underlines.
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  // Each pair is already the \x01 placeholder, so only underline marks go here: "R&&D &Plan" ends
  // as "R&D Plan".
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

// The widest line of `text` in `w`'s font.
int TextWidth(const QWidget* w, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
  return widest;
}

}  // namespace

// Starts the program, logs in and walks its named dialogs and main windows, comparing the text
// width with the room inside each widget. Misfits are gathered and reported together at the end,
// so one run shows them all.
class TestWindowTexts : public QObject {
  Q_OBJECT

 private slots:
  void everyButtonAndLabelFits() {
    Program p;
    QVERIFY(p.start());
    p.loginAsSuperUser();
    QStringList cut;
    int windows = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!qobject_cast<QDialog*>(top) && !qobject_cast<QMainWindow*>(top)) continue;
      if (top->objectName().isEmpty()) continue;
      const bool wasVisible = top->isVisible();
      // Layouts settle only once a window is shown and its events have run; widths read earlier
      // could be stale.
      top->show();
      QApplication::processEvents();
      ++windows;
      for (QAbstractButton* b : top->findChildren<QAbstractButton*>()) {
        // Visibility is judged relative to the window, so a button on a hidden page is skipped.
        if (!b->isVisibleTo(top) || b->text().isEmpty()) continue;
        if (auto* tool = qobject_cast<QToolButton*>(b);
            tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
          continue;
        const int need = TextWidth(b, Plain(b->text()));
        if (need > TextRoom(b))
          cut << QStringLiteral("%1.%2 “%3” %4/%5")
                     .arg(top->objectName(), b->objectName(), b->text())
                     .arg(need)
                     .arg(TextRoom(b));
      }
      for (QLabel* l : top->findChildren<QLabel*>()) {
        // Wrapped text can continue on another line, so its single-line width proves nothing.
        if (!l->isVisibleTo(top) || l->text().isEmpty() || l->wordWrap()) continue;
        if (l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) continue;
        if (l->hasScaledContents() || !l->pixmap().isNull()) continue;
        const int need = TextWidth(l, l->text());
        // A negative indent, Qt's default, counts as zero. Width 100, margin 2 and indent 5 leave
        // 100 - 4 - 10 = 86.
        const int room = l->contentsRect().width() - 2 * l->margin() - 2 * l->indent() * (l->indent() > 0);
        if (need > room)
          cut << QStringLiteral("%1.%2 “%3” %4/%5")
                     .arg(top->objectName(), l->objectName(), l->text())
                     .arg(need)
                     .arg(room);
      }
      if (!wasVisible) top->hide();
    }
    // Without this floor, a run that found no windows would pass with an empty list.
    QVERIFY(windows >= 40);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
  }
};

QTEST_MAIN(TestWindowTexts)
#include "test_window_texts.moc"
