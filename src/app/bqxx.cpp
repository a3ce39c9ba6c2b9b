/*
 * Builds the whole dialog in its constructor, with the emblem to the left of a text column and one
 * button beneath, and the button's slot closes it. The version caption is fetched once at
 * construction, so an existing window would not follow a later change.
 */
#include "app/bqxx.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/pictures.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "store/version.h"

// Null at start; the constructor does not set it, so the code that creates the form has to.
TbqxxForm* bqxxForm = nullptr;

TbqxxForm::TbqxxForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("bqxxForm"));
  setWindowTitle(QStringLiteral("版权信息"));

  Image1 = MakeNamed<QLabel>(this, "Image1");
  Image1->setPixmap(art::Emblem(88));
  // Matches the 88-pixel emblem above; change both together, or the picture is cropped or padded.
  Image1->setFixedSize(88, 88);

  Label1 = MakeNamed<QLabel>(this, "Label1", QStringLiteral("Quovant中介管理系统"));
  QFont name(QStringLiteral("华文中宋"));
  name.setPixelSize(24);
  name.setBold(true);
  Label1->setFont(name);
  Label1->setStyleSheet(QStringLiteral("color: #1d4b82;"));

  Label2 = MakeNamed<QLabel>(this, "Label2", VersionCaption());
  Label3 = MakeNamed<QLabel>(this, "Label3",
                             QStringLiteral("© 2026 Quovant软件工作室 保留所有权利"));
  Label4 = MakeNamed<QLabel>(this, "Label4",
                             QStringLiteral("本软件受著作权法保护。未经许可，不得复制、修改或传播"
                                            "本软件的全部或部分内容。"));
  Label4->setWordWrap(true);
  // A wrapping label has no width of its own to settle on, so fixing it makes the line breaks, and
  // with them the window's height, predictable.
  Label4->setFixedWidth(300);
  Label4->setStyleSheet(QStringLiteral("color: #485360;"));

  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
  BitBtn1->setDefault(true);

  auto* text = new QVBoxLayout;
  text->setSpacing(6);
  text->addWidget(Label1);
  text->addWidget(Label2);
  text->addSpacing(6);
  text->addWidget(Label3);
  text->addWidget(Label4);
  auto* top = new QHBoxLayout;
  top->setSpacing(18);
  top->addWidget(Image1, 0, Qt::AlignTop);
  top->addLayout(text);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(22, 22, 22, 16);
  box->setSpacing(16);
  box->addLayout(top);
  box->addWidget(BitBtn1, 0, Qt::AlignRight);

  Connect(BitBtn1, this, &TbqxxForm::BitBtn1Click);
  MakeFixedDialog(this);
}

void TbqxxForm::BitBtn1Click() { accept(); }
