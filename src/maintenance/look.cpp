/*
 * Builds the widgets that the maintenance windows have in common and arranges them. A window first
 * makes its heading, button or note with the Make functions, then passes them to one of the LayOut
 * functions, which sets up the layout, the keyboard handling and the window's size. A LayOut
 * function therefore comes last and once per window. Nothing is remembered between calls.
 */
#include "maintenance/look.h"

#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/widgets/behaviours.h"
#include "platform/widgets/fieldtable.h"
#include "platform/widgets/formkit.h"

namespace look {

QLabel* MakeHeading(QWidget* parent, const char* name, const QString& text) {
  auto* label = MakeNamed<QLabel>(parent, name, text);
  QFont f(QStringLiteral("楷体_GB2312"));
  // Pixels, not points, keep the text in step with the window sizes below, which are pixels too.
  f.setPixelSize(32);
  f.setBold(true);
  label->setFont(f);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, QColor(255, 0, 0));
  label->setPalette(p);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

QPushButton* MakeActionButton(QWidget* parent, const char* name, const QString& text,
                              const QColor& color) {
  QPushButton* button = MakeButton(parent, name, text, ButtonRole::Plain);
  QFont f(QStringLiteral("华文中宋"));
  f.setPixelSize(24);
  button->setFont(f);
  QPalette p = button->palette();
  p.setColor(QPalette::ButtonText, color);
  button->setPalette(p);
  button->setFixedHeight(38);
  return button;
}

QTextEdit* MakeNote(QWidget* parent, const char* name, const QStringList& lines) {
  auto* note = MakeNamed<QTextEdit>(parent, name);
  note->setReadOnly(true);
  // With wrapping and both scroll bars off, a line wider than the note is cut, so the caller has
  // to break its text into short lines itself.
  note->setLineWrapMode(QTextEdit::NoWrap);
  note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  note->setFocusPolicy(Qt::NoFocus);
  QFont f(QStringLiteral("宋体"));
  f.setPixelSize(12);
  note->setFont(f);
  QPalette p = note->palette();
  p.setColor(QPalette::Base, QColor(255, 255, 225));  // the tool-tip colour
  p.setColor(QPalette::Text, QColor(255, 0, 0));
  note->setPalette(p);
  note->document()->setDocumentMargin(2);
  // The text goes in before the two formats below, because they are merged into blocks and
  // characters that already exist.
  note->setPlainText(lines.join(QLatin1Char('\n')));
  // Lines 14 pixels apart, as the 12-pixel Song face sets them, so the whole note shows.
  QTextCursor all(note->document());
  // Without this selection the block format would reach just the block that the cursor stands in.
  all.select(QTextCursor::Document);
  QTextBlockFormat spacing;
  spacing.setLineHeight(14, QTextBlockFormat::FixedHeight);
  all.mergeBlockFormat(spacing);
  QTextCharFormat red;
  red.setForeground(QColor(255, 0, 0));
  all.mergeCharFormat(red);
  return note;
}

void LayOutPathWindow(QDialog* window, QLabel* heading, QLabel* caption, QLineEdit* path,
                      QPushButton* choose, QPushButton* ok, QPushButton* cancel) {
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  row->addWidget(caption);
  row->addWidget(path, 1);
  row->addWidget(choose);
  auto* box = new QVBoxLayout(window);
  box->setContentsMargins(16, 8, 16, 12);
  box->setSpacing(10);
  box->addWidget(heading);
  box->addLayout(row);
  // Takes up the spare height, so the buttons stay at the bottom edge.
  box->addStretch(1);
  box->addLayout(CenteredButtons(ok, cancel, 40));
  SetTabOrder({path, choose, ok, cancel});
  InstallEnterNavigation(window, EnterVariant::ButtonsOnly);
  InstallEscButton(window, cancel);
  MakeFixedDialog(window);
  window->resize(390, 166);
}

void LayOutActionWindow(QDialog* window, QPushButton* action, QTextEdit* note) {
  auto* box = new QVBoxLayout(window);
  box->setContentsMargins(4, 4, 4, 4);
  box->setSpacing(4);
  box->addWidget(action);
  box->addWidget(note, 1);
  InstallEnterNavigation(window, EnterVariant::ButtonsOnly);
  MakeFixedDialog(window);
  // Of the 164 pixels, 8 go to the margins, 4 to the spacing and 38 to the button. That leaves 114
  // for the note, room for seven lines of 14 pixels (98) with its margin of 2 above and below.
  window->resize(224, 164);
}

}  // namespace look
