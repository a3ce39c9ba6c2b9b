// The seeker list, employer list and bulletin board reports, read back from their PDFs.
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "platform/os/clock.h"
#include "employers/ygdwreport.h"
#include "platform/db/dataset.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/widgets/choosers.h"
#include "printing/mypreview.h"
#include "seekers/qzry.h"
#include "seekers/qzryreport.h"
#include "settings/gglreport.h"
#include "settings/gglsz.h"
#include "store/tessaryDM.h"
#include "support/fixture.h"
#include "support/pdf.h"
#include "support/seekers.h"

namespace {

const QString kToday = os::Today().toString(QStringLiteral("yyyy-MM-dd"));

// An empty birth stores null for both the birth date and the graduation date, so one seeker covers
// both blank columns.
void AddSeeker(TestHome& h, const QString& name, const QString& status, double fee,
               const QString& birth, const QString& jobs) {
  h.exec(
      QStringLiteral(
          "insert into [求职登记] ([姓名],[状态],[性别],[交费],[身高],[身份证号],[出生日期],"
          "[专业],[学历],[毕业时间],[手机],[欲从事岗位],[求职区域意向],[登记时间]) "
          "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
      {name, status, QStringLiteral("男"), fee, 170.0, QStringLiteral("110101199001011234"),
       birth.isEmpty() ? QVariant() : QVariant(birth), QStringLiteral("机电"),
       QStringLiteral("大专"),
       birth.isEmpty() ? QVariant() : QVariant(QStringLiteral("2012-07-01")),
       QStringLiteral("13912345678"), jobs, QStringLiteral("城区"), QStringLiteral("2021-06-01")});
}

// Every employer gets the same registration date, so the newest-first order expected of the list
// cannot come from that date alone.
void AddEmployer(TestHome& h, const QString& name, const QString& address) {
  h.exec(
      QStringLiteral("insert into [单位登记] ([单位名称],[单位地址],[乘车路线],[联系人],[联系方式],"
                     "[执照注册号],[登记时间]) values (?,?,?,?,?,?,?)"),
      {name, address, QStringLiteral("3路"), QStringLiteral("王经理"), QStringLiteral("0551-1234"),
       QStringLiteral("ZC002"), QStringLiteral("2021-06-01")});
}

// Every preview shown while it lives is exported to a PDF and its page count kept.
struct PreviewCatcher {
  // The chooser responder holds a pointer to this object, so a catcher must stay where it was
  // built, and the destructor clears the responder before the members go.
  QTemporaryDir dir;
  QStringList files;
  QList<int> pageCounts;
  PreviewCatcher() {
    // The name is worked out when a file is asked for. It matches the one handle() computes
    // because files grows only after the export click.
    SetChooserResponder([this](const Choice&) {
      return dir.filePath(QStringLiteral("p%1.pdf").arg(files.size()));
    });
  }
  ~PreviewCatcher() { SetChooserResponder({}); }
  // Handles a preview window: export it through its button.
  bool handle(QDialog* w) {
    // False means the dialog is not a preview, which lets the calling script go on to drive its
    // own window.
    auto* preview = qobject_cast<TPravelPreview*>(w);
    if (!preview) return false;
    pageCounts.append(preview->QRPreview1->pageCount());
    const QString file = dir.filePath(QStringLiteral("p%1.pdf").arg(files.size()));
    preview->ToolButton13->click();
    files.append(file);
    return true;
  }
  // Without an index this reads the latest export, so at least one preview must have been caught.
  QStringList pages(int i = -1) const { return PdfPages(i < 0 ? files.last() : files.at(i)); }
};

// The lines of a page that carry text, trimmed, with runs of blanks as one space.
QStringList Lines(const QString& page) {
  // Blank lines vanish and an empty cell leaves no gap, so expected lines simply omit the columns
  // without a value.
  QStringList out;
  for (const QString& l : page.split(QLatin1Char('\n'))) {
    const QString s = l.simplified();
    if (!s.isEmpty()) out.append(s);
  }
  return out;
}

}  // namespace

// The windows are opened once for all tests, while init() runs before each one. Most tests follow
// one path: a script presses the buttons of the window under test, a PreviewCatcher exports the
// preview that results, and the PDF text is compared line by line.
class TestReports : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;

 private slots:
  void initTestCase() {
    home = OpenSeekerWindows();
  }
  void cleanupTestCase() {
    CloseSeekerWindows(home);
  }
  // Tests rely on starting without earlier records: emptySeekerList expects no seekers although
  // the test before it adds three.
  void init() { StartOnFreshHome(home); }

  // "打印" in the seeker list prints the list's category in the list's order: title, date,
  // the twelve headings, one line per seeker with its columns in their display form.
  void seekerListWithCategory() {
    AddSeeker(*home, QStringLiteral("张三"), QStringLiteral("成功"), 100,
              QStringLiteral("1990-01-01"), QStringLiteral("电工"));
    AddSeeker(*home, QStringLiteral("李四"), QStringLiteral("待介绍"), 0,
              QStringLiteral("1991-02-03"), QStringLiteral("焊工"));
    AddSeeker(*home, QStringLiteral("王五"), QStringLiteral("成功"), 20.5, QString(),
              QStringLiteral("司机"));
    PreviewCatcher catcher;
    Screens screens;
    // The catcher is asked first, since the same script receives both the list window and the
    // preview that its print button brings up.
    ModalScript script([&](QDialog* w) {
      if (catcher.handle(w)) return 0;
      if (w == qzryForm) {
        // This choice leaves out 李四, whose status is 待介绍, so two of the three seekers print.
        qzryForm->ComboBox1->setCurrentIndex(3);  // 成功
        qzryForm->BitBtn10->click();
      }
      return 0;
    });
    qzryForm->OpenList();
    QCOMPARE(catcher.files.size(), 1);
    QCOMPARE(catcher.pageCounts, QList<int>{1});
    const QStringList pages = catcher.pages();
    QCOMPARE(pages.size(), 1);
    const QStringList lines = Lines(pages.at(0));
    QCOMPARE(lines.value(0), QStringLiteral("求职人员列表"));
    QCOMPARE(lines.value(1), QStringLiteral("打印日期：") + QStringLiteral(" ") + kToday);
    QCOMPARE(lines.value(2),
             QStringLiteral("姓名 状态 性别 交费 身份证号 出生日期 专业 学历 毕业时间 手机 "
                            "欲从事岗位 求职区域意向"));
    // The seeker added last comes first. The fee 20.5 prints with two decimals, and both null
    // dates leave no text between the neighbouring columns.
    QCOMPARE(lines.value(3),
             QStringLiteral("王五 成功 男 20.50 110101199001011234 机电 大专 13912345678 "
                            "司机 城区"));
    QCOMPARE(lines.value(4),
             QStringLiteral("张三 成功 男 100.00 110101199001011234 1990-01-01 机电 大专 "
                            "2012-07-01 13912345678 电工 城区"));
    QCOMPARE(lines.value(5), QStringLiteral("1"));
    // Six lines are the title, the date, the headings, two seekers and the page number.
    QCOMPARE(lines.size(), 6);
  }

  // An empty list prints one page: title, date and headings, and the page number.
  void emptySeekerList() {
    PreviewCatcher catcher;
    ModalScript script([&](QDialog* w) {
      if (catcher.handle(w)) return 0;
      if (w == qzryForm) qzryForm->BitBtn10->click();
      return 0;
    });
    qzryForm->OpenList();
    QCOMPARE(catcher.pageCounts, QList<int>{1});
    const QStringList lines = Lines(catcher.pages().value(0));
    // The print button is pressed without choosing a category; the four lines are title, date,
    // headings and page number.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral("求职人员列表"));
    QVERIFY(lines.at(1).endsWith(kToday));
    QVERIFY(lines.at(2).startsWith(QStringLiteral("姓名 状态")));
    QCOMPARE(lines.at(3), QStringLiteral("1"));
  }

  // The employer list: newest first, six headings, each value 2.1 mm inside its box.
  void employerList() {
    AddEmployer(*home, QStringLiteral("ZC002有限公司"), QStringLiteral("长江路12号"));
    AddEmployer(*home, QStringLiteral("新华书店"), QStringLiteral("人民路1号"));
    // Print is called directly here, not through a list window, so the test opens the dataset
    // itself.
    tessaryDMForm->ADODS_dwdjds->open();
    PreviewCatcher catcher;
    ModalScript script([&](QDialog* w) { return catcher.handle(w) ? 0 : 0; });
    ygdwreportForm->Print();
    QCOMPARE(ygdwreportForm->QRLabel3->text(), kToday);
    const QStringList lines = Lines(catcher.pages().value(0));
    QCOMPARE(lines,
             (QStringList{QStringLiteral("用工单位列表"), QStringLiteral("打印日期： ") + kToday,
                          QStringLiteral("单位名称 单位地址 乘车路线 联系人 联系方式 执照注册号"),
                          QStringLiteral("新华书店 人民路1号 3路 王经理 0551-1234 ZC002"),
                          QStringLiteral("ZC002有限公司 长江路12号 3路 王经理 0551-1234 ZC002"),
                          QStringLiteral("1")}));
    // PDF positions are in points, 72 to the inch, so a millimetre is about 2.83 of them.
    const double mm = 72.0 / 25.4;
    bool found = false;
    for (const PdfWord& w : PdfWords(catcher.files.last()))
      if (w.text == QStringLiteral("王经理")) {
        found = true;
        // The contact's box starts 123.1 mm from the paper's left edge and the text 2.1 mm further
        // in: 125.2 mm, or about 354.9 points. The tolerance of one point is roughly 0.35 mm.
        QVERIFY2(std::abs(w.box.left() - (12 + 111.1 + 2.1) * mm) < 1.0,
                 qPrintable(QString::number(w.box.left())));
      }
    // Guards against the loop finding no contact at all, in which case no position would have been
    // checked.
    QVERIFY(found);

    // No employer: still one page with title, headings and the page number.
    home->exec(QStringLiteral("delete from [单位登记]"));
    // The rows were deleted through a separate statement while the dataset was open, so it has to
    // read them again before the second print.
    tessaryDMForm->ADODS_dwdjds->requery();
    ygdwreportForm->Print();
    QCOMPARE(Lines(catcher.pages().value(0)).size(), 4);
    tessaryDMForm->ADODS_dwdjds->close();
  }

  // The notice: headings always, memo line breaks kept, blanks and breaks trimmed only at
  // both ends, the date of composing; a second notice replaces every text of the first.
  void bulletinBoard() {
    PreviewCatcher catcher;
    int composed = 0;
    // The "?" differs from the empty text expected later, so that comparison also proves the
    // script really read the memo.
    QString firstTitle, firstRequirements = QStringLiteral("?");
    ModalScript script([&](QDialog* w) {
      if (catcher.handle(w)) return 0;
      if (w == gglszForm) {
        ++composed;
        // Only the first notice gets memo texts. The script leaves the second one as it finds it,
        // so its bare headings show that ComposeNotice cleared the old texts.
        if (composed == 1) {
          firstTitle = gglszForm->Edit1->text();
          firstRequirements = gglszForm->Memo1->toPlainText();
          gglszForm->Memo1->setPlainText(QStringLiteral("\n  身体健康\n  能吃苦耐劳  \n\n"));
          gglszForm->Memo2->setPlainText(QStringLiteral("月薪3000元"));
        }
        gglszForm->BitBtn1->click();
      }
      return 0;
    });
    gglszForm->ComposeNotice(QStringLiteral("ZC002有限公司"), QStringLiteral("本公司12月成立。"),
                             QStringLiteral("电工"));
    QCOMPARE(firstTitle, QStringLiteral("ZC002有限公司"));
    QCOMPARE(firstRequirements, QString());
    QCOMPARE(catcher.pageCounts, QList<int>{1});
    // The leading break and blanks and the trailing ones are gone, but the two blanks that indent
    // the second line remain. This is checked on the label because Lines() would strip that
    // indent.
    QCOMPARE(gglreportForm->QRLabel9->text(), QStringLiteral("身体健康\n  能吃苦耐劳"));
    const QString date = os::Today().toString(QStringLiteral("yyyy年MM月dd日"));
    QCOMPARE(
        Lines(catcher.pages().value(0)),
        (QStringList{QStringLiteral("ZC002有限公司"), QStringLiteral("公司简介： 本公司12月成立。"),
                     QStringLiteral("招聘岗位： 电工"), QStringLiteral("岗位要求： 身体健康"),
                     QStringLiteral("能吃苦耐劳"), QStringLiteral("岗位待遇： 月薪3000元"), date}));

    gglszForm->ComposeNotice(QStringLiteral("新华书店"), QString(), QString());
    QCOMPARE(Lines(catcher.pages(1).value(0)),
             (QStringList{QStringLiteral("新华书店"), QStringLiteral("公司简介："),
                          QStringLiteral("招聘岗位："), QStringLiteral("岗位要求："),
                          QStringLiteral("岗位待遇："), date}));

    // "取消" prints nothing.
    ModalScript cancel([&](QDialog* w) {
      if (w == gglszForm) gglszForm->BitBtn2->click();
      return catcher.handle(w) ? 0 : 0;
    });
    gglszForm->ComposeNotice(QStringLiteral("X"), QString(), QString());
    // Still the two notices printed before; the cancelled one added no file.
    QCOMPARE(catcher.files.size(), 2);
  }

  // A long description wraps within the page and stops above the next heading.
  void longNoticeStaysInItsPlace() {
    PreviewCatcher catcher;
    // Twelve copies of a 23-character phrase make 276 characters, enough to need several lines.
    const QString brief =
        QStringLiteral("本公司是一家专业从事机电设备安装与维修的企业，").repeated(12);
    ModalScript script([&](QDialog* w) {
      if (catcher.handle(w)) return 0;
      if (w == gglszForm) gglszForm->BitBtn1->click();
      return 0;
    });
    gglszForm->ComposeNotice(QStringLiteral("标题"), brief, QStringLiteral("电工"));
    const double mm = 72.0 / 25.4;
    double jobTop = 0;
    double lowestBrief = 0, rightmost = 0;
    for (const PdfWord& w : PdfWords(catcher.files.last())) {
      if (w.text.startsWith(QStringLiteral("招聘岗位"))) jobTop = w.box.top();
      // The heading 公司简介 also contains 公司, so only words starting beyond 60 mm from the paper's
      // left edge are measured as description.
      if (w.text.contains(QStringLiteral("公司")) && w.box.left() > (20 + 40) * mm) {
        lowestBrief = std::max(lowestBrief, w.box.bottom());
        rightmost = std::max(rightmost, w.box.right());
      }
    }
    // Zero would mean that the heading was not found, leaving no limit to compare the description
    // with.
    QVERIFY(jobTop > 0);
    QVERIFY2(lowestBrief <= jobTop + 0.5,
             qPrintable(QStringLiteral("%1 %2").arg(lowestBrief).arg(jobTop)));
    // The page is 297 mm wide with 20 mm kept free at the right, so text may reach 277 mm, about
    // 785 points, plus half a point of tolerance.
    QVERIFY(rightmost <= (297 - 20) * mm + 0.5);
  }
};

QTEST_MAIN(TestReports)
#include "test_reports.moc"
