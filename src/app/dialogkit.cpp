/*
 * Creates the buttons and the centred button row that the small dialogs share.
 */
#include "app/dialogkit.h"

#include <QHBoxLayout>
#include <QPushButton>

QPushButton* DialogButton(QWidget* parent, const QString& text, const QString& objectName) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(objectName);
  b->setAutoDefault(false);
  b->setMinimumSize(88, 30);
  return b;
}

QHBoxLayout* CenteredButtons(QPushButton* first, QPushButton* second, int spacing) {
  // The row has no parent yet; the caller must add it to a layout, which then owns it.
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(first);
  row->addSpacing(spacing);
  row->addWidget(second);
  row->addStretch();
  return row;
}
