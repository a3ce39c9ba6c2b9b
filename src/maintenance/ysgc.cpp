/*
 * Shows a small borderless panel while work blocks the event loop. ProgressShown ties it to a
 * scope: its constructor shows the panel and its destructor closes it, so an early return or an
 * exception closes it too. With no ysgcForm both do nothing and the work runs without a panel.
 */
#include "maintenance/ysgc.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"

TysgcForm* ysgcForm = nullptr;

TysgcForm::TysgcForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("ysgcForm"));
  setWindowTitle(QStringLiteral("压缩数据"));

  Panel1 = MakeNamed<QLabel>(this, "Panel1");
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setAutoFillBackground(true);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  QPalette p = Panel1->palette();
  p.setColor(QPalette::Window, QColor(192, 220, 192));  // money green
  p.setColor(QPalette::WindowText, QColor(0, 128, 0));
  Panel1->setPalette(p);
  QFont f(QStringLiteral("华文中宋"));
  f.setPixelSize(20);
  Panel1->setFont(f);

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(Panel1);
  setFixedSize(292, 46);
}

TysgcForm::~TysgcForm() {
  if (ysgcForm == this) ysgcForm = nullptr;
}

void TysgcForm::ShowProgress(const QString& caption, const QString& text) {
  setWindowTitle(caption);
  Panel1->setText(text);
  show();
  CentreOnScreen(this);
  raise();
  // Painting cannot wait for the event loop, which the caller is about to block: repaint draws at
  // once, and processEvents handles what the window system has sent since show().
  repaint();
  QCoreApplication::processEvents();
}

void TysgcForm::Finish() { close(); }

ProgressShown::ProgressShown(const QString& caption, const QString& text) {
  if (ysgcForm) ysgcForm->ShowProgress(caption, text);
}

ProgressShown::~ProgressShown() {
  if (ysgcForm) ysgcForm->Finish();
}
