/*
 * Shows the start-up picture in a frameless window; StartupDone swaps it for the one without the
 * waiting line, and does nothing once starting is false.
 */
#include "app/splash.h"

#include <QLabel>

#include "app/pictures.h"
#include "platform/widgets/behaviours.h"

TsplashForm* splashForm = nullptr;

TsplashForm::TsplashForm(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("splashForm"));
  // Same size as the painted picture, so the scaled label does not stretch it.
  setFixedSize(500, 228);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(rect());
  Image1->setScaledContents(true);
  Image1->setPixmap(art::SplashPicture());
  CentreOnScreen(this);
}

void TsplashForm::StartupDone() {
  if (!starting) return;
  starting = false;
  Image1->setPixmap(art::SplashPicture(false));
}
