/*
 * Logs an operator in, then prepares and shows the main window; it is also where the whole program
 * is shut down. The chosen name goes into the shared operatorName, BitBtn1Click checks it against
 * the password, loads the agency's record and passes name, picture and operator to mainForm.
 * Closing the window by button or frame ends in FormClose, which closes the database and stops the
 * event loop. The top strip is a painted banner.
 */
#include "app/login.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "app/pictures.h"
#include "app/main.h"
#include "app/splash.h"
#include "platform/widgets/appstyle.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/icons.h"
#include "store/server.h"
#include "store/session.h"
#include "store/tessaryDM.h"
#include "store/version.h"
#include "app/dbtx.h"
#include "store/oplog.h"

// These members are references to the globals, so whatever the form assigns is at once seen by the
// rest of the program.
QString& TLoginForm::operatorName = ::operatorName;
int& TLoginForm::pictureWidth = ::pictureWidth;
int& TLoginForm::pictureHeight = ::pictureHeight;

TLoginForm* LoginForm = nullptr;

namespace {
// Used for the painted strip and for the top margin of the layout, so that the inputs start below
// the banner.
const int kBannerHeight = 78;
}  // namespace

TLoginForm::TLoginForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LoginForm"));
  setWindowTitle(QStringLiteral("欢迎使用Quovant中介管理系统"));
  setFont(SongFont(14));

  QGridLayout* grid = MakeOperatorFields(this, QString(), 220, 12);
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("用户登录"));
  BitBtn1->setDefault(true);
  BitBtn1->setIcon(SvgIcon(QStringLiteral("password")));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("关闭系统"));
  // Enter on the focused button presses it; elsewhere Enter presses the default button.
  BitBtn2->setAutoDefault(true);
  Panel2 = MakeNamed<QLabel>(this, "Panel2",
                             QStringLiteral("系统超级用户初始密码为\"5276\"，请更改此密码。"));
  Panel2->setAlignment(Qt::AlignCenter);
  Panel2->setFrameShape(QFrame::Panel);
  Panel2->setFrameShadow(QFrame::Sunken);
  Panel2->setMinimumHeight(30);
  Panel2->setStyleSheet(QStringLiteral(
      "QLabel#Panel2 { background: #fff6d8; color: #9c2e27; border: 1px solid #d9c48a; padding: 0 10px; }"));
  // A widget with a style sheet of its own no longer inherits the window's font.
  Panel2->setFont(font());

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(40, kBannerHeight + 20, 40, 14);
  box->setSpacing(16);
  box->addLayout(grid);
  box->addLayout(CenteredButtons(BitBtn1, BitBtn2, 12));
  box->addWidget(Panel2);
  setMinimumWidth(430);

  Connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TLoginForm::ComboBox1Change);
  Connect(BitBtn1, this, &TLoginForm::BitBtn1Click);
  Connect(BitBtn2, this, &TLoginForm::BitBtn2Click);

  // Comes after the inputs are made and connected, because it fills ComboBox1 and takes the first
  // operatorName from it.
  FormCreate();
  MakeFixedDialog(this);
}

void TLoginForm::FormCreate() {
  FillOperatorBox();
  operatorName = ComboBox1->currentText();
}

void TLoginForm::ComboBox1Change() {
  // The index is -1 while the box has no selection, for instance when it is cleared; the last
  // operator name is kept then.
  if (ComboBox1->currentIndex() < 0) return;
  operatorName = ComboBox1->currentText();
  Edit1->setFocus();
}

// Nothing is recorded or shown until the password check has passed. After that the order counts:
// shared values first, then the main window's contents, then the window itself.
void TLoginForm::BitBtn1Click() {
  const OperatorCheck check = CheckOperator(operatorName, Edit1->text(), true);
  if (!ConfirmOperatorCheck(check, QStringLiteral("您输入的密码不对，不能登录！")))
    return;
  NameServerConnection();
  oplog::Record(*tessaryDMForm->mainADOC, {oplog::kLogin, QString(), QString(), QString()});

  if (splashForm) {
    splashForm->hide();
    delete splashForm;
    // Set to null after deletion, so that a later login skips this block.
    splashForm = nullptr;
  }
  hide();

  // The agency's particulars and the picture area; an empty size means 450 x 300.
  db::DataSet* yhxx = tessaryDMForm->ADODS_yhxx;
  yhxx->open();
  QString picture;
  int mode = 0;
  // Defaults for a missing record or an empty column, each on its own: with an empty width and a
  // height of 480 the area becomes 450 x 480.
  pictureWidth = 450;
  pictureHeight = 300;
  // Emptied first, so that no earlier name remains when the table has no record.
  agencyName.clear();
  if (yhxx->recordCount() > 0) {
    const db::Value w = yhxx->field(QStringLiteral("图片宽度"));
    const db::Value h = yhxx->field(QStringLiteral("图片高度"));
    if (!w.isNull()) pictureWidth = int(w.toInt());
    if (!h.isNull()) pictureHeight = int(h.toInt());
    agencyName = yhxx->field(QStringLiteral("用户名称")).toString();
    picture = yhxx->field(QStringLiteral("图片路径")).toString();
    mode = int(yhxx->field(QStringLiteral("显示方式")).toInt());
  }
  if (!mainForm) {
    // The dataset is closed on this way out too; it is open only while the particulars are read.
    yhxx->close();
    return;
  }
  mainForm->ShowAgencyName(agencyName);

  mainForm->ShowPicture(picture, mode);
  yhxx->close();

  mainForm->ShowOperatorName(operatorName);
  mainForm->show();
  // Comes after show(), because the reminders place themselves beside the main window only when it
  // is visible. They also read operatorName, which is settled by now.
  if (dbtxForm) dbtxForm->ShowDue();
}

void TLoginForm::BitBtn2Click() {
  FormClose();
  close();
}

// Runs its steps once. BitBtn2Click calls it and then close(), whose close event calls it again;
// `ended` is set before any other step, so the second call returns at once.
void TLoginForm::FormClose() {
  if (ended) return;
  ended = true;
  // Set before the database goes away, so the main window can already tell that the program is
  // ending.
  if (mainForm) mainForm->ending = true;
  if (tessaryDMForm) {
    // The datasets are closed before the connection they read from.
    tessaryDMForm->CloseAll();
    tessaryDMForm->mainADOC->close();
  }
  emit programEnding();
  // Ends the running event loop (a test driver runs none).
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::quit();
}

void TLoginForm::closeEvent(QCloseEvent* e) {
  RunGuarded([this] { FormClose(); });
  e->accept();
}

void TLoginForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // With an operator already selected, the password is the next thing to type.
  if (ComboBox1->currentIndex() >= 0) Edit1->setFocus(Qt::OtherFocusReason);
}

void TLoginForm::paintEvent(QPaintEvent* e) {
  QDialog::paintEvent(e);
  QPainter p(this);
  const QSize banner(width(), kBannerHeight);
  // The banner is drawn anew only when its size differs from the strip, for example 430 x 78 at
  // the minimum width; other repaints reuse the pixmap.
  if (banner_.size() != banner)
    banner_ = art::AboutBanner(banner, QStringLiteral("Quovant中介管理系统"),
                               QStringLiteral("职业介绍机构业务管理 · ") + VersionCaption());
  p.drawPixmap(0, 0, banner_);
}
