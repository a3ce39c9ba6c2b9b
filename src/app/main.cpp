#include "app/main.h"

#include <qdrawutil.h>

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QPixmap>
#include <QFrame>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

#include "app/agencyhint.h"
#include "app/artwork.h"
#include "app/bqxx.h"
#include "app/changemm.h"
#include "app/gzry.h"
#include "app/relogin.h"
#include "app/xtjs.h"
#include "maintenance/databackup.h"
#include "maintenance/datarestore.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "platform/widgets/appstyle.h"
#include "employers/ygdj.h"
#include "employers/ygdw.h"
#include "employers/ygdwdj.h"
#include "fees/sfdj.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "referrals/zjdj.h"
#include "referrals/zjlb.h"
#include "seekers/qzdj.h"
#include "settings/backselect.h"
#include "settings/gzsz.h"
#include "settings/qtsz.h"
#include "settings/srf.h"
#include "settings/userinfo.h"
#include "seekers/qzry.h"
#include "stats/tjfx.h"
#include "store/version.h"
#include "store/session.h"

TmainForm* mainForm = nullptr;

namespace {

const QString kInfo = QStringLiteral("提示信息");

// Geometry of the client area (pixels at 96 dpi).
const int kCoolBarHeight = 46;
const int kSideLeft = 3, kSideTop = kCoolBarHeight + 6;
const int kSideWidth = 79, kSideHeight = 231;
const int kStripHeight = 31;

// A plain panel with a lowered inner bevel over a flat colour or a vertical gradient.
class BevelPanel : public QFrame {
 public:
  BevelPanel(const QColor& top, const QColor& bottom, QWidget* parent)
      : QFrame(parent), top_(top), bottom_(bottom) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, top_);
    g.setColorAt(1, bottom_);
    p.fillRect(rect(), g);
    qDrawShadePanel(&p, rect(), palette(), true, 1);
  }

 private:
  QColor top_, bottom_;
};

// The band behind the tool bar.
class CoolBarFrame : public QFrame {
 public:
  using QFrame::QFrame;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xfb, 0xfc, 0xfe));
    g.setColorAt(1, QColor(0xdc, 0xe4, 0xee));
    p.fillRect(rect(), g);
    p.setPen(QColor(0xa9, 0xb6, 0xc6));
    p.drawLine(0, height() - 1, width(), height() - 1);
    p.setPen(Qt::white);
    p.drawLine(0, 0, width(), 0);
  }
};

// Keeps the tool-bar band at the top and the strip at the bottom of the client area.
class ClientLayout : public QObject {
 public:
  ClientLayout(QWidget* client, QWidget* top, QWidget* bottom)
      : QObject(client), client_(client), top_(top), bottom_(bottom) {
    client->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == client_ && e->type() == QEvent::Resize) {
      top_->setGeometry(0, 0, client_->width(), kCoolBarHeight);
      bottom_->setGeometry(0, client_->height() - kStripHeight, client_->width(), kStripHeight);
    }
    return false;
  }

 private:
  QWidget* client_;
  QWidget* top_;
  QWidget* bottom_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// CaptionPanel

CaptionPanel::CaptionPanel(const QString& caption, bool pressEffect, QWidget* parent)
    : QLabel(caption, parent), pressEffect_(pressEffect) {
  setAlignment(Qt::AlignCenter);
  setCursor(Qt::PointingHandCursor);
  setFont(SongFont(14, true));
}

void CaptionPanel::setPressed(bool on) {
  if (pressed_ == on) return;
  pressed_ = on;
  update();
}

void CaptionPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (pressed_) {
    p.fillRect(rect(), QColor(255, 255, 0));
    qDrawShadePanel(&p, rect(), palette(), true, 1);
    p.setPen(QColor(255, 0, 0));
  } else {
    p.fillRect(rect(), palette().color(QPalette::Midlight));
    qDrawShadePanel(&p, rect(), palette(), false, 1);
    p.setPen(Qt::black);
  }
  p.setFont(font());
  p.drawText(rect().translated(pressed_ ? 1 : 0, pressed_ ? 1 : 0), Qt::AlignCenter, text());
}

void CaptionPanel::mousePressEvent(QMouseEvent* e) {
  down_ = true;
  if (pressEffect_) setPressed(true);
  e->accept();
}

void CaptionPanel::mouseReleaseEvent(QMouseEvent* e) {
  const bool wasDown = down_;
  down_ = false;
  if (wasDown && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    emit clicked();
  if (pressEffect_) setPressed(false);
  e->accept();
}

// ---------------------------------------------------------------------------------------
// PanelStatusBar

PanelStatusBar::PanelStatusBar(const QList<int>& widths, QWidget* parent)
    : QStatusBar(parent), widths_(widths) {
  setSizeGripEnabled(false);
  for (int i = 0; i < widths_.size(); ++i) texts_.append(QString());
}

void PanelStatusBar::setPanelText(int i, const QString& text) {
  if (i < 0 || i >= texts_.size()) return;
  texts_[i] = text;
  update();
}

QSize PanelStatusBar::sizeHint() const {
  int w = 0;
  for (int x : widths_) w += x + 2;
  return QSize(w, fontMetrics().height() + 8);
}

QSize PanelStatusBar::minimumSizeHint() const { return QSize(0, fontMetrics().height() + 8); }

void PanelStatusBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  int x = 0;
  for (int i = 0; i < widths_.size(); ++i) {
    const int w = i + 1 == widths_.size() ? qMax(widths_[i], width() - x) : widths_[i];
    const QRect r(x, 1, w - 2, height() - 2);
    qDrawShadePanel(&p, r, palette(), true, 1);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, texts_[i]);
    x += w;
  }
}

// ---------------------------------------------------------------------------------------
// StripAnimator

StripAnimator::StripAnimator(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kStripHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  tile_ = art::StripTile(kStripHeight);
  timer_.setInterval(50);
  timer_.setTimerType(Qt::CoarseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { advance(); });
}

void StripAnimator::advance() {
  offset_ = (offset_ + 1) % (tile_.width() * 8);
  update();
}

void StripAnimator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The band moves left one pixel a frame; a light sweeps across it faster.
  p.drawTiledPixmap(rect(), tile_, QPoint(offset_ % tile_.width(), 0));
  const int span = width() + 240;
  const int x = (offset_ * 6) % span - 120;
  QLinearGradient sweep(x - 90, 0, x + 90, 0);
  sweep.setColorAt(0, QColor(255, 255, 255, 0));
  sweep.setColorAt(0.5, QColor(255, 255, 255, 46));
  sweep.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(QRect(x - 90, 0, 180, height()), sweep);
}

void StripAnimator::showEvent(QShowEvent*) { timer_.start(); }
void StripAnimator::hideEvent(QHideEvent*) { timer_.stop(); }
void StripAnimator::resizeEvent(QResizeEvent*) { update(); }

// ---------------------------------------------------------------------------------------
// TmainForm

TmainForm::TmainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("mainForm"));
  setWindowTitle(QStringLiteral("Quovant中介管理系统1.0版"));
  resize(1024, 700);
  setWindowState(Qt::WindowMaximized);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setAutoFillBackground(true);
  QPalette shadow = client->palette();
  shadow.setColor(QPalette::Window, client->palette().color(QPalette::Dark));
  client->setPalette(shadow);
  setCentralWidget(client);

  // The picture lies under every other control.
  Image1 = new QLabel(client);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->resize(0, 0);

  // Menu.
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  auto action = [this](QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu ? menu->addAction(caption) : MainMenu1->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  auto submenu = [this](const char* name, const QString& caption, QMenu** menu) {
    *menu = MainMenu1->addMenu(caption);
    (*menu)->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    QAction* a = (*menu)->menuAction();
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  N1 = action(nullptr, "N1", QStringLiteral("求职人员"));
  N2 = action(nullptr, "N2", QStringLiteral("用工单位"));
  N3 = action(nullptr, "N3", QStringLiteral("职介记录"));
  StatisticsAction = action(nullptr, "StatisticsAction", QStringLiteral("统计分析"));
  QMenu* maintenance = nullptr;
  N4 = submenu("N4", QStringLiteral("系统维护"), &maintenance);
  N7 = action(maintenance, "N7", QStringLiteral("操作人员"));
  N8 = action(maintenance, "N8", QStringLiteral("数据备份"));
  N9 = action(maintenance, "N9", QStringLiteral("数据恢复"));
  N10 = action(maintenance, "N10", QStringLiteral("数据压缩"));
  N11 = action(maintenance, "N11", QStringLiteral("数据清理"));
  QMenu* about = nullptr;
  N5 = submenu("N5", QStringLiteral("版权注册"), &about);
  N12 = action(about, "N12", QStringLiteral("版权信息"));
  N14 = action(about, "N14", QStringLiteral("系统介绍"));
  N15 = action(nullptr, "N15", QStringLiteral("设置输入法"));
  N6 = action(nullptr, "N6", QStringLiteral("退出系统"));
  N7->setIcon(art::ToolIcon(art::Tool::Operators));
  N8->setIcon(art::ToolIcon(art::Tool::Backup));
  N9->setIcon(art::ToolIcon(art::Tool::Restore));
  N10->setIcon(art::ToolIcon(art::Tool::Compact));
  N11->setIcon(art::ToolIcon(art::Tool::Cleanup));
  N12->setIcon(art::AppIcon());
  N14->setIcon(art::ToolIcon(art::Tool::OpeningRegister));

  // Tool bar.
  CoolBar1 = new CoolBarFrame(client);
  CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
  ToolBar1 = new QToolBar(CoolBar1);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize(QSize(32, 32));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: transparent; border: none; }"));
  ToolBar1->move(4, 3);
  auto tool = [this](const char* name, const QString& hint, art::Tool icon) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setIcon(art::ToolIcon(icon));
    b->setIconSize(QSize(32, 32));
    b->setFixedSize(45, 38);
    b->setAutoRaise(true);
    ToolBar1->addWidget(b);
    return b;
  };
  ToolButton1 = tool("ToolButton1", QStringLiteral("求职登记"), art::Tool::SeekerRegister);
  ToolButton2 = tool("ToolButton2", QStringLiteral("单位登记"), art::Tool::EmployerRegister);
  ToolButton3 = tool("ToolButton3", QStringLiteral("用工登记"), art::Tool::OpeningRegister);
  ToolBar1->addSeparator();
  ToolButton5 = tool("ToolButton5", QStringLiteral("职业介绍"), art::Tool::Referral);
  ToolButton6 = tool("ToolButton6", QStringLiteral("收费"), art::Tool::FeeIn);
  ToolButton7 = tool("ToolButton7", QStringLiteral("退费"), art::Tool::FeeOut);
  ToolBar1->addSeparator();
  ToolButton9 = tool("ToolButton9", QStringLiteral("工种设置"), art::Tool::JobTypes);
  ToolButton18 = tool("ToolButton18", QStringLiteral("其它设置"), art::Tool::OtherSettings);
  ToolBar1->addSeparator();
  ToolButton11 = tool("ToolButton11", QStringLiteral("更换密码"), art::Tool::Password);
  ToolButton12 = tool("ToolButton12", QStringLiteral("背景图片"), art::Tool::Picture);
  ToolButton13 = tool("ToolButton13", QStringLiteral("用户信息"), art::Tool::UserInfo);
  ToolButton15 = tool("ToolButton15", QStringLiteral("换班登录"), art::Tool::ShiftChange);
  StatisticsButton = tool("StatisticsButton", QStringLiteral("统计分析"), art::Tool::Statistics);
  ToolButton16 = tool("ToolButton16", QStringLiteral("退出系统"), art::Tool::Exit);
  ToolBar1->adjustSize();

  // Side panel with the caption panels.
  Panel1 = new BevelPanel(QColor(0x0a, 0x24, 0x6a), QColor(0xa6, 0xca, 0xf0), client);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(kSideLeft, kSideTop, kSideWidth, kSideHeight);
  auto panel = [](QWidget* parent, const char* name, const QString& caption, bool effect) {
    auto* c = new CaptionPanel(caption, effect, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
  };
  Panel2 = panel(Panel1, "Panel2", QStringLiteral("求职人员"), true);
  Panel3 = panel(Panel1, "Panel3", QStringLiteral("用工单位"), true);
  Panel4 = panel(Panel1, "Panel4", QStringLiteral("职介记录"), true);
  Panel5 = panel(Panel1, "Panel5", QStringLiteral("系统维护"), false);
  Panel6 = panel(Panel1, "Panel6", QStringLiteral("版权信息"), true);
  Panel8 = panel(Panel1, "Panel8", QStringLiteral("换班登录"), true);
  Panel9 = panel(Panel1, "Panel9", QStringLiteral("退出系统"), true);
  const int firstTop = (kSideHeight - (7 * 25 + 6 * 3)) / 2;
  int i = 0;
  for (CaptionPanel* c : {Panel2, Panel3, Panel4, Panel5, Panel6, Panel8, Panel9})
    c->setGeometry((kSideWidth - 69) / 2, firstTop + 28 * i++, 69, 25);
  Panel10 = panel(client, "Panel10", QStringLiteral("背景图片"), true);
  Panel11 = panel(client, "Panel11", QStringLiteral("系统介绍"), true);
  Panel10->setGeometry(kSideLeft + 1, kSideTop + kSideHeight + 6, 76, 25);
  Panel11->setGeometry(kSideLeft + 1, kSideTop + kSideHeight + 6 + 28, 76, 25);

  // Maintenance bar.
  Panel13 = new BevelPanel(QColor(128, 128, 0), QColor(128, 128, 0), client);
  Panel13->setObjectName(QStringLiteral("Panel13"));
  Panel13->setGeometry(kSideLeft + kSideWidth + 6, kSideTop, 502, 50);
  auto bar = [this](const char* name, const QString& caption, art::Tool icon, int pos) {
    QPushButton* b = MakeButton(Panel13, name, caption, ButtonRole::Plain);
    b->setIcon(art::ToolIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setGeometry(5 + pos * 99, 5, 96, 40);
    return b;
  };
  BitBtn1 = bar("BitBtn1", QStringLiteral("操作人员"), art::Tool::Operators, 0);
  BitBtn2 = bar("BitBtn2", QStringLiteral("数据备份"), art::Tool::Backup, 1);
  BitBtn3 = bar("BitBtn3", QStringLiteral("数据恢复"), art::Tool::Restore, 2);
  BitBtn4 = bar("BitBtn4", QStringLiteral("数据压缩"), art::Tool::Compact, 3);
  BitBtn5 = bar("BitBtn5", QStringLiteral("数据清理"), art::Tool::Cleanup, 4);
  Panel13->hide();

  AgencyHint = new AgencyHintBar(client);
  AgencyHint->Place(kSideLeft + kSideWidth + 6, kSideTop);
  AgencyHint->StayBelow(Panel13);
  Connect(AgencyHint, &AgencyHintBar::fillRequested, this, &TmainForm::ToolButton13Click);

  RxGIFAnimator1 = new StripAnimator(client);
  RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
  new ClientLayout(client, CoolBar1, RxGIFAnimator1);

  StatusBar1 = new PanelStatusBar({360, 160, 300}, this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setPanelText(0, QStringLiteral(" Quovant软件工作室 · 专为职业介绍机构服务"));
  StatusBar1->setPanelText(1, QStringLiteral(" 操作人员："));
  StatusBar1->setPanelText(2, QStringLiteral(" 本软件使用单位："));
  setStatusBar(StatusBar1);

  // Commands.
  Connect(ToolButton1, &QToolButton::clicked, this, &TmainForm::ToolButton1Click);
  Connect(ToolButton2, &QToolButton::clicked, this, &TmainForm::ToolButton2Click);
  Connect(ToolButton3, &QToolButton::clicked, this, &TmainForm::ToolButton3Click);
  Connect(ToolButton5, &QToolButton::clicked, this, &TmainForm::ToolButton5Click);
  Connect(ToolButton6, &QToolButton::clicked, this, &TmainForm::ToolButton6Click);
  Connect(ToolButton7, &QToolButton::clicked, this, &TmainForm::ToolButton7Click);
  Connect(ToolButton9, &QToolButton::clicked, this, &TmainForm::ToolButton9Click);
  Connect(ToolButton18, &QToolButton::clicked, this, &TmainForm::ToolButton18Click);
  Connect(ToolButton11, &QToolButton::clicked, this, &TmainForm::ToolButton11Click);
  Connect(ToolButton12, &QToolButton::clicked, this, &TmainForm::ToolButton12Click);
  Connect(ToolButton13, &QToolButton::clicked, this, &TmainForm::ToolButton13Click);
  Connect(ToolButton15, &QToolButton::clicked, this, &TmainForm::ToolButton15Click);
  Connect(ToolButton16, &QToolButton::clicked, this, &TmainForm::ToolButton16Click);
  Connect(StatisticsButton, &QToolButton::clicked, this, &TmainForm::StatisticsButtonClick);
  Connect(Panel2, &CaptionPanel::clicked, this, &TmainForm::Panel2Click);
  Connect(Panel3, &CaptionPanel::clicked, this, &TmainForm::Panel3Click);
  Connect(Panel4, &CaptionPanel::clicked, this, &TmainForm::Panel4Click);
  Connect(Panel5, &CaptionPanel::clicked, this, &TmainForm::Panel5Click);
  Connect(Panel6, &CaptionPanel::clicked, this, &TmainForm::Panel6Click);
  Connect(Panel8, &CaptionPanel::clicked, this, &TmainForm::Panel8Click);
  Connect(Panel9, &CaptionPanel::clicked, this, &TmainForm::Panel9Click);
  Connect(Panel10, &CaptionPanel::clicked, this, &TmainForm::Panel10Click);
  Connect(Panel11, &CaptionPanel::clicked, this, &TmainForm::Panel11Click);
  Connect(BitBtn1, &QPushButton::clicked, this, &TmainForm::BitBtn1Click);
  Connect(BitBtn2, &QPushButton::clicked, this, &TmainForm::BitBtn2Click);
  Connect(BitBtn3, &QPushButton::clicked, this, &TmainForm::BitBtn3Click);
  Connect(BitBtn4, &QPushButton::clicked, this, &TmainForm::BitBtn4Click);
  Connect(BitBtn5, &QPushButton::clicked, this, &TmainForm::BitBtn5Click);
  Connect(N1, &QAction::triggered, this, &TmainForm::N1Click);
  Connect(N2, &QAction::triggered, this, &TmainForm::N2Click);
  Connect(N3, &QAction::triggered, this, &TmainForm::N3Click);
  Connect(StatisticsAction, &QAction::triggered, this, &TmainForm::StatisticsActionClick);
  Connect(N7, &QAction::triggered, this, &TmainForm::N7Click);
  Connect(N8, &QAction::triggered, this, &TmainForm::N8Click);
  Connect(N9, &QAction::triggered, this, &TmainForm::N9Click);
  Connect(N10, &QAction::triggered, this, &TmainForm::N10Click);
  Connect(N11, &QAction::triggered, this, &TmainForm::N11Click);
  Connect(N12, &QAction::triggered, this, &TmainForm::N12Click);
  Connect(N14, &QAction::triggered, this, &TmainForm::N14Click);
  Connect(N15, &QAction::triggered, this, &TmainForm::N15Click);
  Connect(N6, &QAction::triggered, this, &TmainForm::N6Click);
}

void TmainForm::PlacePicture() {
  const QSize outer = frameGeometry().size();
  // Integer division truncates toward zero, also for a window narrower than the picture.
  Image1->move((outer.width() - pictureWidth) / 2 + 40,
               (outer.height() - (pictureHeight + 20)) / 2);
}

void TmainForm::ShowPicture(const QString& file, int mode) {
  const QSize outer = frameGeometry().size();
  ShowPictureAt(file,
                QRect((outer.width() - pictureWidth) / 2 + 40,
                      (outer.height() - (pictureHeight + 20)) / 2, pictureWidth, pictureHeight),
                mode == 2 || mode == 3);
}

void TmainForm::ShowPictureAt(const QString& file, const QRect& area, bool stretch) {
  if (!file.isEmpty() && QFileInfo(file).isFile()) {
    Image1->setPixmap(QPixmap(file));
    Image1->setScaledContents(stretch);
    Image1->setGeometry(area);
  } else {
    Image1->clear();
  }
}

void TmainForm::ShowAgencyName(const QString& name) {
  setWindowTitle(QStringLiteral("Quovant中介管理系统") + VersionCaption() +
                 QStringLiteral("     用户名称：") + name);
  StatusBar1->setPanelText(2, QStringLiteral(" 本软件使用单位：") + name);
  AgencyHint->ShowFor(name);
}

void TmainForm::ShowOperatorName(const QString& name) {
  StatusBar1->setPanelText(1, QStringLiteral(" 操作人员：") + name);
}

void TmainForm::HideMaintenanceBar() {
  Panel13->hide();
  Panel5->setPressed(false);
}

bool TmainForm::ExitSystem() {
  if (ShowMessage(kInfo, QStringLiteral("您确定退出本系统吗？"), MsgIcon::Question,
                  MsgButtons::OkCancel) != MsgResult::Ok)
    return false;
  ending = true;
  emit systemExit();
  if (isVisible()) close();
  return true;
}

void TmainForm::OpenShiftChange() {
  reloginForm->OpenShiftChange();
  // operatorName is the new operator after a change, the same one otherwise.
  ShowOperatorName(operatorName);
  Panel8->setPressed(false);
}

void TmainForm::OpenBackgroundPicture() {
  BackSelectForm->OpenPicture(this, [this](const QString& file, const QRect& area, bool stretch) {
    ShowPictureAt(file, area, stretch);
  });
}

void TmainForm::OpenOperators() {
  if (!IsSuperUser()) {
    ShowMessage(kInfo, QStringLiteral("非超级用户不能进行此操作！"), MsgIcon::Error);
    return;
  }
  gzryForm->OpenList();
}

void TmainForm::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  PlacePicture();
}

void TmainForm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  PlacePicture();
  if (firstShow_) {
    firstShow_ = false;
    // Without a window manager nobody maximises the window: fill the screen ourselves.
    QTimer::singleShot(150, this, [this] {
      if (!isVisible() || !(windowState() & Qt::WindowMaximized) || !screen()) return;
      const QRect area = screen()->availableGeometry();
      if (frameGeometry().width() < area.width() && frameGeometry().height() < area.height())
        setGeometry(area);
    });
  }
}

void TmainForm::closeEvent(QCloseEvent* e) {
  if (ending) {
    e->accept();
    return;
  }
  bool leaving = false;
  RunGuarded([&] { leaving = ExitSystem(); });
  if (leaving)
    e->accept();
  else
    e->ignore();
}

// Tool bar. The dialogs behind the unconnected buttons come with their screens.
void TmainForm::ToolButton1Click() { qzdjForm->OpenNew(true); }
void TmainForm::ToolButton2Click() { ygdwdjForm->OpenNew(true); }
void TmainForm::ToolButton3Click() { ygdjForm->OpenNew(QString(), QString(), true); }
void TmainForm::ToolButton5Click() { zjdjForm->OpenStandalone(); }
void TmainForm::ToolButton6Click() { if (sfdjForm) sfdjForm->OpenStandalone(FeeKind::Receive); }
void TmainForm::ToolButton7Click() { if (sfdjForm) sfdjForm->OpenStandalone(FeeKind::Refund); }
void TmainForm::ToolButton9Click() { gzszForm->OpenList(); }
void TmainForm::ToolButton18Click() { qtszForm->OpenLists(); }

void TmainForm::ToolButton11Click() {
  changemmForm->OpenChange(operatorName);
}

void TmainForm::ToolButton12Click() { OpenBackgroundPicture(); }
void TmainForm::ToolButton13Click() {
  userinfoForm->OpenInfo([this](const QString& name) { ShowAgencyName(name); });
}
void TmainForm::ToolButton15Click() { OpenShiftChange(); }
void TmainForm::ToolButton16Click() { ExitSystem(); }
void TmainForm::StatisticsButtonClick() {
  if (tjfxForm) tjfxForm->OpenStatistics();
}
void TmainForm::StatisticsActionClick() { StatisticsButtonClick(); }

// Caption panels.
void TmainForm::Panel2Click() {
  HideMaintenanceBar();
  qzryForm->OpenList();
}
void TmainForm::Panel3Click() {
  HideMaintenanceBar();
  ygdwForm->OpenList();
}
void TmainForm::Panel4Click() {
  HideMaintenanceBar();
  zjlbForm->OpenList();
}

void TmainForm::Panel5Click() {
  if (!Panel13->isHidden()) return;
  Panel5->setPressed(true);
  Panel13->show();
}

void TmainForm::Panel6Click() { ShowModal(bqxxForm); }
void TmainForm::Panel8Click() { OpenShiftChange(); }
void TmainForm::Panel9Click() { ExitSystem(); }
void TmainForm::Panel10Click() { OpenBackgroundPicture(); }
void TmainForm::Panel11Click() { ShowModal(xtjsForm); }

// Maintenance bar.
void TmainForm::BitBtn1Click() { OpenOperators(); }
void TmainForm::BitBtn2Click() { backupForm->OpenBackup(); }
void TmainForm::BitBtn3Click() { restoreForm->OpenRestore(); }
void TmainForm::BitBtn4Click() { sjysForm->OpenCompaction(); }

void TmainForm::BitBtn5Click() {
  if (!IsSuperUser()) {
    ShowMessage(kInfo, QStringLiteral("非超级用户不能进行此项操作！"), MsgIcon::Error);
    return;
  }
  sjqlForm->OpenCleanup();
}

// Menu.
void TmainForm::N1Click() {
  HideMaintenanceBar();
  qzryForm->OpenList();
}
void TmainForm::N2Click() {
  HideMaintenanceBar();
  ygdwForm->OpenList();
}
void TmainForm::N3Click() {
  HideMaintenanceBar();
  zjlbForm->OpenList();
}
void TmainForm::N7Click() { OpenOperators(); }
void TmainForm::N8Click() { backupForm->OpenBackup(); }
void TmainForm::N9Click() { restoreForm->OpenRestore(); }
void TmainForm::N10Click() { sjysForm->OpenCompaction(); }

void TmainForm::N11Click() {
  if (!IsSuperUser()) {
    ShowMessage(kInfo, QStringLiteral("非超级用户不能进行此项操作！"), MsgIcon::Error);
    return;
  }
  sjqlForm->OpenCleanup();
}

void TmainForm::N12Click() { ShowModal(bqxxForm); }
void TmainForm::N14Click() { ShowModal(xtjsForm); }
void TmainForm::N15Click() { srfForm->OpenChoice(); }
void TmainForm::N6Click() { ExitSystem(); }
