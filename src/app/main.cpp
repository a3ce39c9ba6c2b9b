/*
 * Builds the main window and routes its commands to the program's other screens. The constructor
 * creates and places the controls, then connects them; tool bar, menu, caption panels and
 * maintenance bar overlap, and controls for the same command end in the same call. The picture is
 * placed again on every show and resize. Leaving goes through ExitSystem, which sets `ending`
 * before it announces the exit, so that closeEvent then lets the window go without a second
 * question. The slots use global form pointers, mostly without a null test, so those forms must
 * exist before a command runs.
 */
#include "app/main.h"


#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QPixmap>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include "app/agencyhint.h"
#include "app/bqxx.h"
#include "app/changemm.h"
#include "app/deskspanel.h"
#include "app/gzry.h"
#include "app/operatorcheck.h"
#include "app/pictures.h"
#include "app/relogin.h"
#include "app/xtjs.h"
#include "maintenance/databackup.h"
#include "maintenance/datarestore.h"
#include "maintenance/czrz.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "platform/widgets/appstyle.h"
#include "employers/ygdj.h"
#include "employers/ygdw.h"
#include "employers/ygdwdj.h"
#include "fees/sfdj.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/icons.h"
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
#include "store/oplog.h"
#include "store/tessaryDM.h"

// The constructor does not set this pointer; whoever creates the window has to assign it.
TmainForm* mainForm = nullptr;

namespace {

// Geometry of the client area (pixels at 96 dpi).
const int kCoolBarHeight = 46;
// The top is 46 + 6 = 52, a gap of 6 pixels under the tool bar frame. The maintenance bar and the
// agency hint start at the same height.
const int kSideLeft = 3, kSideTop = kCoolBarHeight + 6;
const int kSideWidth = 79, kSideHeight = 231;
// Used both for the tile and for the pinned strip, so the picture and its widget keep the same
// height.
const int kStripHeight = 31;

}  // namespace

// ---------------------------------------------------------------------------------------
// TmainForm

TmainForm::TmainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("mainForm"));
  setWindowTitle(QStringLiteral("Quovant中介管理系统1.0版"));
  // This is the size the window returns to when it is no longer maximised; the next line makes it
  // start maximised.
  resize(1024, 700);
  setWindowState(Qt::WindowMaximized);

  auto* client = MakeNamed<QWidget>(this, "client");
  // Without this the child widget would not fill itself with its own Window colour, and the dark
  // shade set below would not show.
  client->setAutoFillBackground(true);
  QPalette shadow = client->palette();
  shadow.setColor(QPalette::Window, client->palette().color(QPalette::Dark));
  client->setPalette(shadow);
  setCentralWidget(client);

  // The picture lies under every other control.
  Image1 = MakeNamed<QLabel>(client, "Image1");
  // Sibling widgets stack in the order they are created, so making the label first is what keeps
  // it at the bottom. A control created before it could be covered by the picture.
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The label has no area until ShowPictureAt gives it one; PlacePicture only moves it.
  Image1->resize(0, 0);

  // Menu.
  MainMenu1 = Named(menuBar(), "MainMenu1");
  N1 = MakeAction(MainMenu1, "N1", QStringLiteral("求职人员"));
  N2 = MakeAction(MainMenu1, "N2", QStringLiteral("用工单位"));
  N3 = MakeAction(MainMenu1, "N3", QStringLiteral("职介记录"));
  StatisticsAction = MakeAction(MainMenu1, "StatisticsAction", QStringLiteral("统计分析"));
  // MakeSubmenu receives the address of this pointer, and the actions below are made on the menu
  // it points to, so the submenu has to come before them. The same holds for `about`.
  QMenu* maintenance = nullptr;
  N4 = MakeSubmenu(MainMenu1, "N4", QStringLiteral("系统维护"), &maintenance);
  N7 = MakeAction(maintenance, "N7", QStringLiteral("操作人员"));
  N8 = MakeAction(maintenance, "N8", QStringLiteral("数据备份"));
  N9 = MakeAction(maintenance, "N9", QStringLiteral("数据恢复"));
  N10 = MakeAction(maintenance, "N10", QStringLiteral("数据压缩"));
  N11 = MakeAction(maintenance, "N11", QStringLiteral("数据清理"));
  LogAction = MakeAction(maintenance, "LogAction", QStringLiteral("操作日志"));
  QMenu* about = nullptr;
  N5 = MakeSubmenu(MainMenu1, "N5", QStringLiteral("版权注册"), &about);
  N12 = MakeAction(about, "N12", QStringLiteral("版权信息"));
  N14 = MakeAction(about, "N14", QStringLiteral("系统介绍"));
  N15 = MakeAction(MainMenu1, "N15", QStringLiteral("设置输入法"));
  N6 = MakeAction(MainMenu1, "N6", QStringLiteral("退出系统"));
  N7->setIcon(SvgIcon(QStringLiteral("operators")));
  N8->setIcon(SvgIcon(QStringLiteral("backup")));
  N9->setIcon(SvgIcon(QStringLiteral("restore")));
  N10->setIcon(SvgIcon(QStringLiteral("compact")));
  N11->setIcon(SvgIcon(QStringLiteral("cleanup")));
  N12->setIcon(art::AppIcon());
  N14->setIcon(SvgIcon(QStringLiteral("opening-register")));

  // Tool bar.
  CoolBar1 = MakeNamed<CoolBarFrame>(client, "CoolBar1");
  // The tool bar is a child of CoolBar1 and is not handed to the main window's own tool bar areas,
  // so its position and size are set by hand here.
  ToolBar1 = MakeNamed<QToolBar>(CoolBar1, "ToolBar1");
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize(QSize(32, 32));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: transparent; border: none; }"));
  ToolBar1->move(4, 3);
  // One row per button, in the order in which they are made. `button` is the address of the member
  // pointer, so the loop fills the members as it goes; a button left out of the table would leave
  // its member unset for the connections below.
  const struct {
    QToolButton** button;
    const char* name;
    QString hint, icon;
    bool separatorAfter;
  } tools[] = {
      {&ToolButton1, "ToolButton1", QStringLiteral("求职登记"), QStringLiteral("seeker-register"), false},
      {&ToolButton2, "ToolButton2", QStringLiteral("单位登记"), QStringLiteral("employer-register"), false},
      {&ToolButton3, "ToolButton3", QStringLiteral("用工登记"), QStringLiteral("opening-register"), true},
      {&ToolButton5, "ToolButton5", QStringLiteral("职业介绍"), QStringLiteral("referral"), false},
      {&ToolButton6, "ToolButton6", QStringLiteral("收费"), QStringLiteral("fee-in"), false},
      {&ToolButton7, "ToolButton7", QStringLiteral("退费"), QStringLiteral("fee-out"), true},
      {&ToolButton9, "ToolButton9", QStringLiteral("工种设置"), QStringLiteral("job-types"), false},
      {&ToolButton18, "ToolButton18", QStringLiteral("其它设置"), QStringLiteral("other-settings"), true},
      {&ToolButton11, "ToolButton11", QStringLiteral("更换密码"), QStringLiteral("password"), false},
      {&ToolButton12, "ToolButton12", QStringLiteral("背景图片"), QStringLiteral("picture"), false},
      {&ToolButton13, "ToolButton13", QStringLiteral("用户信息"), QStringLiteral("user-info"), false},
      {&ToolButton15, "ToolButton15", QStringLiteral("换班登录"), QStringLiteral("shift-change"), false},
      {&StatisticsButton, "StatisticsButton", QStringLiteral("统计分析"), QStringLiteral("statistics"), false},
      {&ToolButton16, "ToolButton16", QStringLiteral("退出系统"), QStringLiteral("exit"), false},
  };
  for (const auto& t : tools) {
    *t.button = MakeToolButton(ToolBar1, t.name, t.hint, SvgIcon(t.icon), QSize(32, 32));
    (*t.button)->setFixedSize(45, 38);
    // The separator follows the button just made: the flag on ToolButton3 puts one between
    // ToolButton3 and ToolButton5.
    if (t.separatorAfter) ToolBar1->addSeparator();
  }
  // No layout sizes the tool bar, so it is fitted to its contents once every button and separator
  // is in.
  ToolBar1->adjustSize();

  // Side panel with the caption panels.
  Panel1 = MakeNamed<BevelPanel>(client, "Panel1", QColor(0x0a, 0x24, 0x6a), QColor(0xa6, 0xca, 0xf0));
  Panel1->setGeometry(kSideLeft, kSideTop, kSideWidth, kSideHeight);
  Panel2 = MakeNamed<CaptionPanel>(Panel1, "Panel2", QStringLiteral("求职人员"), true);
  Panel3 = MakeNamed<CaptionPanel>(Panel1, "Panel3", QStringLiteral("用工单位"), true);
  Panel4 = MakeNamed<CaptionPanel>(Panel1, "Panel4", QStringLiteral("职介记录"), true);
  // The only caption panel without the press effect: its pressed look shows that the maintenance
  // bar is open, and is set by Panel5Click and HideMaintenanceBar.
  Panel5 = MakeNamed<CaptionPanel>(Panel1, "Panel5", QStringLiteral("系统维护"), false);
  Panel6 = MakeNamed<CaptionPanel>(Panel1, "Panel6", QStringLiteral("版权信息"), true);
  Panel8 = MakeNamed<CaptionPanel>(Panel1, "Panel8", QStringLiteral("换班登录"), true);
  Panel9 = MakeNamed<CaptionPanel>(Panel1, "Panel9", QStringLiteral("退出系统"), true);
  // Seven captions of 25 and six gaps of 3 take 193 of the 231 pixels, so the column starts at 38
  // / 2 = 19. Adding a caption means changing both counts.
  const int firstTop = (kSideHeight - (7 * 25 + 6 * 3)) / 2;
  int i = 0;
  // Each step is 25 + 3 = 28 pixels, and the left margin is (79 - 69) / 2 = 5. Panel2 lies at 19,
  // Panel3 at 47 and Panel9 at 187, ending at 212 with 19 pixels left below.
  for (CaptionPanel* c : {Panel2, Panel3, Panel4, Panel5, Panel6, Panel8, Panel9})
    c->setGeometry((kSideWidth - 69) / 2, firstTop + 28 * i++, 69, 25);
  Panel10 = MakeNamed<CaptionPanel>(client, "Panel10", QStringLiteral("背景图片"), true);
  Panel11 = MakeNamed<CaptionPanel>(client, "Panel11", QStringLiteral("系统介绍"), true);
  // These two are children of the client area, not of Panel1, so they need its coordinates: the
  // tops come to 52 + 231 + 6 = 289 and 317, just below the side panel.
  Panel10->setGeometry(kSideLeft + 1, kSideTop + kSideHeight + 6, 76, 25);
  Panel11->setGeometry(kSideLeft + 1, kSideTop + kSideHeight + 6 + 28, 76, 25);

  // Maintenance bar.
  Panel13 = MakeNamed<BevelPanel>(client, "Panel13", QColor(128, 128, 0), QColor(128, 128, 0));
  // The width follows from the five buttons: the last starts at 5 + 4 * 99 = 401 and is 96 wide,
  // ending at 497, which leaves the same margin of 5 as on the left.
  Panel13->setGeometry(kSideLeft + kSideWidth + 6, kSideTop, 502, 50);
  const struct {
    QPushButton** button;
    const char* name;
    QString caption, icon;
  } bar[] = {
      {&BitBtn1, "BitBtn1", QStringLiteral("操作人员"), QStringLiteral("operators")},
      {&BitBtn2, "BitBtn2", QStringLiteral("数据备份"), QStringLiteral("backup")},
      {&BitBtn3, "BitBtn3", QStringLiteral("数据恢复"), QStringLiteral("restore")},
      {&BitBtn4, "BitBtn4", QStringLiteral("数据压缩"), QStringLiteral("compact")},
      {&BitBtn5, "BitBtn5", QStringLiteral("数据清理"), QStringLiteral("cleanup")},
  };
  int pos = 0;
  for (const auto& b : bar) {
    *b.button = MakeButton(Panel13, b.name, b.caption, ButtonRole::Plain);
    (*b.button)->setIcon(SvgIcon(b.icon));
    (*b.button)->setIconSize(QSize(24, 24));
    (*b.button)->setGeometry(5 + pos++ * 99, 5, 96, 40);
  }
  // A child that is explicitly hidden stays hidden when its window is shown. Panel5Click tests
  // this state.
  Panel13->hide();

  AgencyHint = new AgencyHintBar(client);
  // This is the same corner as the maintenance bar's, (88, 52), hence the link to Panel13 in the
  // next call.
  AgencyHint->Place(kSideLeft + kSideWidth + 6, kSideTop);
  AgencyHint->StayBelow(Panel13);
  Connect(AgencyHint, &AgencyHintBar::fillRequested, this, &TmainForm::ToolButton13Click);

  RxGIFAnimator1 = MakeNamed<StripAnimator>(client, "RxGIFAnimator1", art::StripTile(kStripHeight));
  PinToEdges(client, CoolBar1, kCoolBarHeight, RxGIFAnimator1, kStripHeight);

  // The panels are addressed by index from here on: 1 holds the operator, 2 the agency and 3 the
  // connected desks. Reordering the widths means changing those calls too.
  StatusBar1 = MakeNamed<PanelStatusBar>(this, "StatusBar1", QList<int>{360, 160, 300, 140});
  StatusBar1->setPanelText(0, QStringLiteral(" Quovant软件工作室 · 专为职业介绍机构服务"));
  // Only the captions for now; ShowOperatorName and ShowAgencyName later set the text again with
  // the name added.
  StatusBar1->setPanelText(1, QStringLiteral(" 操作人员："));
  StatusBar1->setPanelText(2, QStringLiteral(" 本软件使用单位："));
  setStatusBar(StatusBar1);
  ShowConnectedDesks(StatusBar1, 3);

  // Commands.
  Connect(ToolButton1, &QToolButton::clicked, this, &TmainForm::ToolButton1Click);
  // Each control has a slot of its own even where commands coincide; the slots then meet in a
  // common call, as N7 and BitBtn1 do in OpenOperators.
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
  Connect(LogAction, &QAction::triggered, this, &TmainForm::LogActionClick);
  Connect(N12, &QAction::triggered, this, &TmainForm::N12Click);
  Connect(N14, &QAction::triggered, this, &TmainForm::N14Click);
  Connect(N15, &QAction::triggered, this, &TmainForm::N15Click);
  Connect(N6, &QAction::triggered, this, &TmainForm::N6Click);
}

// Centres the shared picture size in the window including its frame, shifted 40 pixels right to
// allow for the side panel's column. With a frame of 1024 × 700 and a picture of 800 × 500 the
// corner is (224 / 2 + 40, 180 / 2) = (152, 90). ShowPicture repeats this formula, so the two must
// change together or the picture jumps at the next resize.
void TmainForm::PlacePicture() {
  const QSize outer = frameGeometry().size();
  // Integer division truncates toward zero, also for a window narrower than the picture.
  Image1->move((outer.width() - pictureWidth) / 2 + 40,
               (outer.height() - (pictureHeight + 20)) / 2);
}

// Modes other than 2 and 3 keep the picture's own scale; the label still gets the full picture
// area, so a larger picture is cut off at its edges.
void TmainForm::ShowPicture(const QString& file, int mode) {
  const QSize outer = frameGeometry().size();
  ShowPictureAt(file,
                QRect((outer.width() - pictureWidth) / 2 + 40,
                      (outer.height() - (pictureHeight + 20)) / 2, pictureWidth, pictureHeight),
                mode == 2 || mode == 3);
}

void TmainForm::ShowPictureAt(const QString& file, const QRect& area, bool stretch) {
  if (!file.isEmpty() && QFileInfo(file).isFile()) {
    // A file that exists but cannot be read as an image gives a null pixmap, so the label shows
    // nothing and no error is raised here.
    Image1->setPixmap(QPixmap(file));
    Image1->setScaledContents(stretch);
    Image1->setGeometry(area);
  } else {
    // Only the content goes; the label keeps its last geometry and scaling until the next picture
    // is shown.
    Image1->clear();
  }
}

// Caption, status bar and hint are updated together so that they agree on the name. The caption
// built here replaces the fixed title set by the constructor.
void TmainForm::ShowAgencyName(const QString& name) {
  setWindowTitle(QStringLiteral("Quovant中介管理系统") + VersionCaption() +
                 QStringLiteral("     用户名称：") + name);
  StatusBar1->setPanelText(2, QStringLiteral(" 本软件使用单位：") + name);
  AgencyHint->ShowFor(name);
}

void TmainForm::ShowOperatorName(const QString& name) {
  StatusBar1->setPanelText(1, QStringLiteral(" 操作人员：") + name);
}

// The two lines belong together: Panel5 looks pressed exactly while the bar is open. Calling this
// with the bar already hidden changes nothing.
void TmainForm::HideMaintenanceBar() {
  Panel13->hide();
  Panel5->setPressed(false);
}

bool TmainForm::ExitSystem() {
  if (ShowMessage(kPromptCaption, QStringLiteral("您确定退出本系统吗？"), MsgIcon::Question,
                  MsgButtons::OkCancel) != MsgResult::Ok)
    return false;
  // This has to be set before the signal and before close(), because closeEvent would otherwise
  // call this method again and repeat the question. A cancelled question returns earlier, with
  // nothing changed.
  ending = true;
  // The logout entry is written before systemExit goes out, so it precedes whatever the signal's
  // receivers do to end the program.
  oplog::Record(*tessaryDMForm->mainADOC, {oplog::kLogout, QString(), QString(), QString()});
  emit systemExit();
  // A receiver of the signal may already have closed the window, so it is closed here only while
  // it still shows.
  if (isVisible()) close();
  return true;
}

void TmainForm::OpenShiftChange() {
  // The lines below rely on this call returning only after the shift change is over, since they
  // read its outcome.
  reloginForm->OpenShiftChange();
  // operatorName is the new operator after a change, the same one otherwise.
  ShowOperatorName(operatorName);
  // Ends the press that began on the panel; when the tool button opened the window, the panel is
  // at rest already.
  Panel8->setPressed(false);
}

void TmainForm::OpenBackgroundPicture() {
  BackSelectForm->OpenPicture();
}

void TmainForm::OpenOperators() {
  // The gate shows the refusal itself, so there is nothing to report here. Both ways in, BitBtn1
  // and N7, come through this method and share the check.
  if (!SuperUserGate(QStringLiteral("非超级用户不能进行此操作！"))) return;
  gzryForm->OpenList();
}

void TmainForm::resizeEvent(QResizeEvent* e) {
  // The picture is not in a layout, so each change of size has to place it again.
  QMainWindow::resizeEvent(e);
  PlacePicture();
}

void TmainForm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // The size of the window frame may be known only once the window is on screen, so the placement
  // is repeated here.
  PlacePicture();
  // The fallback below runs for the first show only; hiding and showing the window later leaves
  // its size alone.
  if (firstShow_) {
    firstShow_ = false;
    // Without a window manager nobody maximises the window: fill the screen ourselves.
    QTimer::singleShot(150, this, [this] {
      // The delay of 150 ms gives a window manager time to carry out the maximising. In that time
      // the window may have been hidden or restored by the user, and then it is left alone.
      // Passing `this` as context drops the call if the window has been destroyed.
      if (!isVisible() || !(windowState() & Qt::WindowMaximized) || !screen()) return;
      const QRect area = screen()->availableGeometry();
      // Both sides must fall short of the screen: a window still at 1024 × 700 on an area of 1920
      // × 1040 is enlarged, while one that already spans the full width or height is kept.
      if (frameGeometry().width() < area.width() && frameGeometry().height() < area.height())
        setGeometry(area);
    });
  }
}

void TmainForm::closeEvent(QCloseEvent* e) {
  // ExitSystem has already asked, so the close goes through at once.
  if (ending) {
    e->accept();
    return;
  }
  // Stays false unless ExitSystem returns true, so a cancelled or unfinished exit refuses this
  // close event.
  bool leaving = false;
  RunGuarded([&] { leaving = ExitSystem(); });
  if (leaving)
    e->accept();
  else
    e->ignore();
}

// Tool bar.
void TmainForm::ToolButton1Click() { qzdjForm->OpenNew(true); }
void TmainForm::ToolButton2Click() { ygdwdjForm->OpenNew(true); }
void TmainForm::ToolButton3Click() { ygdjForm->OpenNew(QString(), QString(), true); }
void TmainForm::ToolButton5Click() { zjdjForm->OpenStandalone(); }
// Receiving and refunding share one window, and the kind passed here selects between them. As with
// tjfxForm, a missing form makes the click do nothing.
void TmainForm::ToolButton6Click() { if (sfdjForm) sfdjForm->OpenStandalone(FeeKind::Receive); }
void TmainForm::ToolButton7Click() { if (sfdjForm) sfdjForm->OpenStandalone(FeeKind::Refund); }
void TmainForm::ToolButton9Click() { gzszForm->OpenList(); }
void TmainForm::ToolButton18Click() { qtszForm->OpenLists(); }

void TmainForm::ToolButton11Click() {
  // The name is read at the time of the click, so after a shift change this opens for the new
  // operator.
  changemmForm->OpenChange(operatorName);
}

void TmainForm::ToolButton12Click() { OpenBackgroundPicture(); }
void TmainForm::ToolButton13Click() {
  userinfoForm->OpenInfo();
}
void TmainForm::ToolButton15Click() { OpenShiftChange(); }
// The result can be ignored because ExitSystem closes the window itself.
void TmainForm::ToolButton16Click() { ExitSystem(); }
void TmainForm::StatisticsButtonClick() {
  if (tjfxForm) tjfxForm->OpenStatistics();
}
void TmainForm::StatisticsActionClick() { StatisticsButtonClick(); }

// Caption panels.
void TmainForm::Panel2Click() {
  // The bar goes first, so it is not left open behind the list.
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
  // isHidden reports the bar's own state, whether or not the window is on screen. A second click
  // leaves the bar open; in this class the list commands close it through HideMaintenanceBar.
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
// Unlike the list commands, these slots leave the maintenance bar open, so another command can
// follow.
void TmainForm::BitBtn2Click() { backupForm->OpenBackup(); }
void TmainForm::BitBtn3Click() { restoreForm->OpenRestore(); }
void TmainForm::BitBtn4Click() { sjysForm->OpenCompaction(); }

void TmainForm::BitBtn5Click() {
  // The check comes before the window opens. N11Click reaches the same window from the menu with a
  // check of its own, so a change to one is needed in the other.
  if (!SuperUserGate(QStringLiteral("非超级用户不能进行此项操作！"))) return;
  sjqlForm->OpenCleanup();
}

// Menu.
void TmainForm::N1Click() {
  // The menu's list commands repeat the caption panels' steps, including the hiding of the bar.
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
  if (!SuperUserGate(QStringLiteral("非超级用户不能进行此项操作！"))) return;
  sjqlForm->OpenCleanup();
}

void TmainForm::LogActionClick() {
  if (!SuperUserGate(QStringLiteral("非超级用户不能进行此项操作！"))) return;
  czrzForm->OpenLog();
}

void TmainForm::N12Click() { ShowModal(bqxxForm); }
void TmainForm::N14Click() { ShowModal(xtjsForm); }
void TmainForm::N15Click() { srfForm->OpenChoice(); }
// Menu, tool button, caption panel and the window's own close button all lead to ExitSystem, so
// each asks the same question.
void TmainForm::N6Click() { ExitSystem(); }
