// The main window: tool bar, maintenance bar, caption panels, picture placement and leaving.
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSignalSpy>
#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>

#include "platform/os/clock.h"
#include "app/agencyhint.h"
#include "app/bqxx.h"
#include "app/gzry.h"
#include "app/login.h"
#include "app/main.h"
#include "app/relogin.h"
#include "app/startup.h"
#include "app/xtjs.h"
#include "settings/userinfo.h"
#include "stats/tjfx.h"
#include "store/backup.h"
#include "store/tessaryDM.h"
#include "support/app.h"
#include "support/fixture.h"
#include "support/seekers.h"

namespace {

// Flattens the tool bar into one string, so a single comparison covers order, grouping, hints and
// button geometry. Separators become "|", and actions whose widget is not a QToolButton are
// skipped. A button that is not 45 x 38 with a 32 x 32 icon size, or whose icon yields no pixmap,
// gets "(size)" after its hint, which makes the comparison fail and names the culprit.
QString ToolBarHints(QToolBar* bar) {
  QStringList out;
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) {
      out << QStringLiteral("|");
    } else if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a))) {
      const bool sized = b->size() == QSize(45, 38) && b->iconSize() == QSize(32, 32) &&
                         !b->icon().pixmap(32, 32).isNull();
      out << (sized ? b->toolTip() : b->toolTip() + QStringLiteral("(size)"));
    }
  }
  return out.join(QLatin1Char(' '));
}

// Resizes so that the outer (frame) size is width x height.
void SetOuterSize(QWidget* w, int width, int height) {
  // The main window is maximized after login, so that state is dropped first, and the events are
  // processed before the frame is measured. QWidget::resize takes the size without the frame: with
  // a frame adding 8 x 30, an outer 1000 x 700 needs resize(992, 670).
  w->setWindowState(Qt::WindowNoState);
  QCoreApplication::processEvents();
  const QSize frame = w->frameGeometry().size() - w->size();
  w->resize(width - frame.width(), height - frame.height());
  QCoreApplication::processEvents();
}

}  // namespace

// Qt Test runs the private slots as separate test cases. Each one builds its own Program, starts
// it and mostly logs in before touching the global forms such as mainForm. A failing QVERIFY or
// QCOMPARE returns from its function at once, so later steps can rely on the earlier checks.
class TestMainWindow : public QObject {
  Q_OBJECT

 private slots:
  void barsAndCaptionBeforeLogin() {
    Program p;
    QVERIFY(p.start());
    QCOMPARE(mainForm->windowTitle(), QStringLiteral("Quovant中介管理系统1.0版"));
    QCOMPARE(ToolBarHints(mainForm->ToolBar1),
             QStringLiteral("求职登记 单位登记 用工登记 | 职业介绍 收费 退费 | 工种设置 其它设置 | "
                            "更换密码 背景图片 用户信息 换班登录 统计分析 退出系统"));
    QStringList menu;
    // Object name and caption are joined, so swapping the captions of two entries fails even if
    // the visible order still looks right.
    for (QAction* a : mainForm->MainMenu1->actions()) menu << a->objectName() + a->text();
    QCOMPARE(
        menu.join(QLatin1Char(' ')),
        QStringLiteral(
            "N1求职人员 N2用工单位 N3职介记录 StatisticsAction统计分析 N4系统维护 N5版权注册 "
            "N15设置输入法 N6退出系统"));
    QStringList maintenance;
    for (QAction* a : mainForm->N4->menu()->actions()) maintenance << a->text();
    QCOMPARE(maintenance, QStringList({QStringLiteral("操作人员"), QStringLiteral("数据备份"),
                                       QStringLiteral("数据恢复"), QStringLiteral("数据压缩"),
                                       QStringLiteral("数据清理")}));
    QCOMPARE(mainForm->StatusBar1->panelWidth(0), 360);
    QCOMPARE(mainForm->StatusBar1->panelWidth(1), 160);
    QCOMPARE(mainForm->StatusBar1->panelWidth(2), 300);
    QVERIFY(!mainForm->StatusBar1->panelText(0).trimmed().isEmpty());
    QVERIFY(mainForm->Panel13->isHidden());

    p.loginAsSuperUser();
    QVERIFY(mainForm->isVisible());
    QVERIFY(mainForm->windowState() & Qt::WindowMaximized);
    QVERIFY(mainForm->RxGIFAnimator1->playing());
    QCOMPARE(mainForm->RxGIFAnimator1->height(), 31);
  }

  // The statistics window opens from its tool button and its menu entry.
  void statisticsFromButtonAndMenu() {
    Program p;
    QVERIFY(p.start());
    p.loginAsSuperUser();
    QList<QDialog*> shown;
    // The handler runs for each dialog shown and notes its pointer. Comparing pointers proves that
    // both routes lead to the same tjfxForm object.
    ModalScript script([&](QDialog* w) {
      shown << w;
      return 0;
    });
    mainForm->StatisticsButton->click();
    mainForm->StatisticsAction->trigger();
    QCOMPARE(shown, QList<QDialog*>({tjfxForm, tjfxForm}));
    QCOMPARE(tjfxForm->objectName(), QStringLiteral("tjfxForm"));
  }

  void maintenanceBarOpensAndCloses() {
    Program p;
    QVERIFY(p.start());
    p.loginAsSuperUser();
    ClickWidget(mainForm->Panel5);
    // The second click must not toggle the bar shut: the checks below expect it open and the panel
    // pressed after two clicks.
    ClickWidget(mainForm->Panel5);
    QVERIFY(!mainForm->Panel13->isHidden());
    QVERIFY(mainForm->Panel5->pressed());

    // Commands other than the three lists leave the bar open.
    ModalScript script([](QDialog*) { return 0; });
    ClickWidget(mainForm->Panel11);
    mainForm->N7->trigger();
    QVERIFY(!mainForm->Panel13->isHidden());

    // Opening one of the lists hides the bar and releases Panel5 together; the same pair is then
    // checked for the route through Panel3.
    mainForm->N1->trigger();
    QVERIFY(mainForm->Panel13->isHidden());
    QVERIFY(!mainForm->Panel5->pressed());
    ClickWidget(mainForm->Panel5);
    ClickWidget(mainForm->Panel3);
    QVERIFY(mainForm->Panel13->isHidden());
    QVERIFY(!mainForm->Panel5->pressed());
  }

  // While 用户名称 is empty a bar at the top of the work area says so; "填写" opens the
  // company information, and the bar goes as soon as a name is stored. It stays clear of
  // the maintenance bar.
  void agencyHintUntilTheNameIsStored() {
    Program p;
    QVERIFY(p.start());
    p.loginAsSuperUser();
    AgencyHintBar* hint = mainForm->AgencyHint;
    QCOMPARE(hint->objectName(), QStringLiteral("AgencyHint"));
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->HintLabel->text(), QStringLiteral("尚未填写本单位信息，推荐信和报表都要用到。"));
    QCOMPARE(hint->FillButton->text(), QStringLiteral("填写"));
    // QRect::bottom() is the last row inside the rectangle, so a hint starting directly below the
    // tool bar has a top of bottom() + 1 and passes.
    QVERIFY(hint->geometry().top() >= mainForm->CoolBar1->geometry().bottom());
    // QRect::right() is likewise the last column inside, so this leaves three free columns: in a
    // parent 1000 wide the hint ends at column 996.
    QCOMPARE(hint->geometry().right(), hint->parentWidget()->width() - 4);
    ClickWidget(mainForm->Panel5);
    QVERIFY(mainForm->Panel13->isVisible());
    QVERIFY(!hint->geometry().intersects(mainForm->Panel13->geometry()));

    int opened = 0;
    Screens screens;
    // The first visit stores three blanks and the second a real name, so one handler covers both
    // the rejected and the accepted case. It captures the counter by reference, which is why the
    // counter is declared before it.
    screens.on[userinfoForm] = [&] {
      ++opened;
      userinfoForm->Edit1->setText(opened == 1 ? QStringLiteral("   ") : QStringLiteral("新华职介所"));
      userinfoForm->BitBtn1->click();
    };
    hint->FillButton->click();
    QCOMPARE(opened, 1);
    QVERIFY(hint->isVisible());  // blanks are no name
    hint->FillButton->click();
    QCOMPARE(opened, 2);
    QVERIFY(!hint->isVisible());
    QVERIFY(mainForm->windowTitle().endsWith(QStringLiteral("用户名称：新华职介所")));
  }

  void captionPanelStaysPressedWhileItsWindowIsOpen() {
    Program p;
    QVERIFY(p.start());
    p.loginAsSuperUser();
    SetOuterSize(mainForm, 1000, 700);
    CaptionPanel* panel = mainForm->Panel11;
    // Stays false unless the handler sees xtjsForm, so the check after the release also proves
    // that the window opened.
    bool pressedInside = false;
    QColor inside;
    ModalScript script([&](QDialog* w) {
      if (w == xtjsForm) {
        pressedInside = panel->pressed();
        inside = panel->grab().toImage().pixelColor(3, panel->height() / 2);
      }
      return 0;
    });
    // Press and release are sent separately so that the pressed state can be checked in between,
    // before the window opens.
    QTest::mousePress(panel, Qt::LeftButton);
    QVERIFY(panel->pressed());
    QTest::mouseRelease(panel, Qt::LeftButton);
    QVERIFY(pressedInside);
    QCOMPARE(inside, QColor(255, 255, 0));
    QVERIFY(!panel->pressed());
    QVERIFY(panel->grab().toImage().pixelColor(3, panel->height() / 2) != QColor(255, 255, 0));

    // The shift-change window returns its panel to rest however it closes.
    mainForm->Panel8->setPressed(true);
    mainForm->ToolButton15->click();
    // The panel was pressed by hand and the window opened from the tool button, so only the code
    // that runs around that window can have released the panel.
    QVERIFY(!mainForm->Panel8->pressed());
  }

  void pictureFollowsTheWindow_data() {
    QTest::addColumn<int>("mode");
    // Width and height are QVariant so that a row can store null, which an int column could not
    // express.
    QTest::addColumn<QVariant>("width");
    QTest::addColumn<QVariant>("height");
    QTest::addColumn<bool>("fileThere");
    // An invalid QSize marks a row where no picture may appear; the test then stops before the
    // placement checks.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("stretched");
    QTest::addColumn<QPoint>("narrow");  // position in a 101 x 301 window
    QTest::newRow("crop") << 1 << QVariant(200) << QVariant(100) << true << QSize(200, 100) << false
                          << QPoint(-9, 90);
    QTest::newRow("stretch, no size stored")
        << 2 << QVariant() << QVariant() << true << QSize(450, 300) << true << QPoint(-134, -9);
    QTest::newRow("file gone") << 3 << QVariant(200) << QVariant(100) << false << QSize() << false
                               << QPoint();
  }

  void pictureFollowsTheWindow() {
    QFETCH(int, mode);
    QFETCH(QVariant, width);
    QFETCH(QVariant, height);
    QFETCH(bool, fileThere);
    QFETCH(QSize, size);
    QFETCH(bool, stretched);
    QFETCH(QPoint, narrow);
    Program p;
    QTemporaryDir pictures;
    const QString file = pictures.filePath(QStringLiteral("背景.png"));
    if (fileThere) {
      QImage img(300, 260, QImage::Format_RGB32);
      img.fill(Qt::darkCyan);
      // Marked corners show where the picture starts and whether it fills the area.
      QPainter paint(&img);
      paint.fillRect(0, 0, 10, 10, Qt::red);
      paint.fillRect(290, 250, 10, 10, Qt::blue);
      paint.end();
      QVERIFY(img.save(file));
    }
    // Written before the start, so the settings are already stored when the main window is set up.
    // The path is stored even when the file was never created.
    p.home.exec(
        QStringLiteral("update [用户信息] set [图片路径]=?,[图片宽度]=?,[图片高度]=?,[显示方式]=?"),
        {file, width, height, mode});
    QVERIFY(p.start());
    p.loginAsSuperUser();
    QVERIFY(mainForm->isVisible());
    QLabel* image = mainForm->Image1;
    if (!size.isValid()) {
      QVERIFY(image->pixmap().isNull());
      return;
    }
    QVERIFY(!image->pixmap().isNull());
    QCOMPARE(image->size(), size);
    QCOMPARE(image->hasScaledContents(), stretched);
    const int pw = size.width(), ph = size.height();
    QCOMPARE(pictureWidth, pw);
    QCOMPARE(pictureHeight, ph);
    // Unscaled from the area's top-left and cut at its edges, or stretched over it.
    const QImage shown = image->grab().toImage();
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
    // The last pixel tells the modes apart. Cropped to 200 x 100, pixel (199, 99) is still plain
    // background, as the blue corner starts at (290, 250). Stretched to 450 x 300, the whole
    // picture fits and the blue corner ends at (449, 299).
    QCOMPARE(shown.pixelColor(pw - 1, ph - 1), stretched ? QColor(Qt::blue) : QColor(Qt::darkCyan));

    SetOuterSize(mainForm, 1000, 700);
    QCOMPARE(mainForm->frameGeometry().size(), QSize(1000, 700));
    // The picture is centred on the outer size, shifted 40 right and 10 up. For 200 x 100 this
    // gives (440, 290).
    QCOMPARE(image->pos(), QPoint((1000 - pw) / 2 + 40, (700 - (ph + 20)) / 2));
    // A window narrower than the picture less 80 puts the picture's left edge outside;
    // halving truncates toward zero.
    SetOuterSize(mainForm, 101, 301);
    QCOMPARE(mainForm->frameGeometry().size(), QSize(101, 301));
    // For 200 x 100, x is (101 - 200) / 2 + 40 = -49 + 40 = -9 and y is (301 - 120) / 2 = 90. For
    // 450 x 300, x is -174 + 40 = -134 and y is -19 / 2 = -9; rounding down would give -135 and
    // -10.
    QCOMPARE(image->pos(), narrow);
    QCOMPARE(image->size(), size);
  }

  void leavingAsksAndBacksUp() {
    Program p;
    QTemporaryDir backups;
    // Set before the start and pointed at a temporary directory, so the backup made on leaving
    // lands where the test can look for it.
    ScopedEnv backupDir("QUOVANT_BACKUP_DIR", backups.path().toUtf8());
    QVERIFY(p.start());
    p.loginAsSuperUser();
    const QString copy = backups.filePath(DatedBackupName(os::Today()));
    MessageRecorder messages;

    // The answer is queued before the click because the question is asked and answered while the
    // click is still being handled.
    messages.answerNext(MsgResult::Cancel);
    mainForm->ToolButton16->click();
    messages.answerNext(MsgResult::Cancel);
    mainForm->close();
    QCOMPARE(messages.count(), 2);
    const Message ask = messages.last();
    QCOMPARE(ask.caption, QStringLiteral("提示信息"));
    QCOMPARE(ask.text, QStringLiteral("您确定退出本系统吗？"));
    QCOMPARE(ask.icon, MsgIcon::Question);
    QCOMPARE(ask.buttons, MsgButtons::OkCancel);
    // A cancelled exit must have no side effects: no backup, the database still open, the window
    // still shown and the login form not ended.
    QVERIFY(!QFile::exists(copy));
    QVERIFY(tessaryDMForm->mainADOC->isOpen());
    QVERIFY(mainForm->isVisible());
    QVERIFY(!LoginForm->ended);

    // Attached only after the two cancelled attempts, so the count of one belongs to the confirmed
    // exit.
    QSignalSpy ending(LoginForm, &TLoginForm::programEnding);
    ClickWidget(mainForm->Panel9);
    QCOMPARE(messages.count(), 3);
    QVERIFY(QFile::exists(copy));
    // Only the sizes are compared, not the contents.
    QCOMPARE(QFileInfo(copy).size(), QFileInfo(p.home.dbFile()).size());
    QVERIFY(!tessaryDMForm->mainADOC->isOpen());
    QCOMPARE(ending.count(), 1);
    QVERIFY(LoginForm->ended);
    QVERIFY(!mainForm->isVisible());
  }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
