// Printing from the employer windows: the employer list's "打印" and the bulletin board that
// the opening dialog offers after a save.
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "platform/os/clock.h"
#include "employers/ygdj.h"
#include "employers/ygdw.h"
#include "platform/report/preview.h"
#include "platform/widgets/choosers.h"
#include "printing/mypreview.h"
#include "settings/gglsz.h"
#include "support/employers.h"
#include "support/fixture.h"
#include "support/pdf.h"
#include "support/seekers.h"

namespace {

// Exports every preview shown to its own PDF and keeps the pages' text.
struct Exports {
  QTemporaryDir dir;
  QList<QStringList> pages;
  // The responder works out the name when it is asked, from the pages kept so far: the first
  // export goes to p0.pdf, the second to p1.pdf.
  Exports() {
    SetChooserResponder(
        [this](const Choice&) { return dir.filePath(QStringLiteral("p%1.pdf").arg(pages.size())); });
  }
  // The responder captures this object, so it must be gone before the object is.
  ~Exports() { SetChooserResponder({}); }
  // Returns true when the dialog was a preview, which tells the caller to skip its own steps for
  // it.
  bool handle(QDialog* w) {
    auto* p = qobject_cast<TPravelPreview*>(w);
    if (!p) return false;
    // Must give the same name as the responder, so it is built before pages grows.
    const QString file = dir.filePath(QStringLiteral("p%1.pdf").arg(pages.size()));
    p->ToolButton13->click();
    pages.append(PdfPages(file));
    return true;
  }
};

// Drops blank lines and squeezes runs of white space to one blank, so the checks count text lines
// only and don't depend on column gaps.
QStringList Lines(const QString& page) {
  QStringList out;
  for (const QString& l : page.split(QLatin1Char('\n')))
    if (!l.simplified().isEmpty()) out.append(l.simplified());
  return out;
}

}  // namespace

// Both tests run a real print through the preview's export button and read the PDF's text back.
// The windows are opened once for the class, while each test starts on a fresh home.
class TestEmployerPrinting : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;

 private slots:
  void initTestCase() { home = OpenEmployerWindows(); }
  void cleanupTestCase() { CloseEmployerWindows(home); }
  void init() { StartOnFreshHome(home); }

  // "打印" in the employer list prints its employers, newest first, dated today.
  void employerListPrints() {
    AddEmployer(*home, QStringLiteral("甲厂"));
    AddEmployer(*home, QStringLiteral("乙厂"));
    Exports exports;
    ModalScript script([&](QDialog* w) {
      // The list's button opens the preview, which comes back into this callback before the click
      // returns.
      if (!exports.handle(w) && w == ygdwForm) ygdwForm->BitBtn7->click();
      return 0;
    });
    ygdwForm->OpenList();
    QCOMPARE(exports.pages.size(), 1);
    // With value() a missing page or line gives an empty string, so the checks below fail instead
    // of reading out of range.
    const QStringList lines = Lines(exports.pages.at(0).value(0));
    QCOMPARE(lines.value(0), QStringLiteral("用工单位列表"));
    QCOMPARE(lines.value(1),
             QStringLiteral("打印日期： ") + os::Today().toString(QStringLiteral("yyyy-MM-dd")));
    QVERIFY(lines.value(3).startsWith(QStringLiteral("乙厂 某路1号")));
    QVERIFY(lines.value(4).startsWith(QStringLiteral("甲厂 某路1号")));
  }

  // OK on "需要打印公告栏吗？" after saving an opening composes the notice from the opening:
  // the employer, its description and the job; the notice prints from there.
  void openingOffersTheNotice() {
    MessageRecorder messages;
    Exports exports;
    // Starts as "?" so that the later comparison with an empty text can pass only if the notice
    // dialog was really read.
    QString title, brief, job, requirements = QStringLiteral("?");
    ModalScript script([&](QDialog* w) {
      if (exports.handle(w)) return 0;
      if (w == ygdjForm) {
        const int i = ygdjForm->ComboBox1->findText(QStringLiteral("电工"));
        ygdjForm->ComboBox1->setCurrentIndex(i);
        ygdjForm->BitBtn1->click();
      } else if (w == gglszForm) {
        title = gglszForm->Edit1->text();
        brief = gglszForm->Memo3->toPlainText();
        job = gglszForm->Edit3->text();
        requirements = gglszForm->Memo1->toPlainText();
        gglszForm->Memo2->setPlainText(QStringLiteral("面议"));
        gglszForm->BitBtn1->click();
      }
      return 0;
    });
    // The line break in the description matters: it makes the printed notice carry 二十年 on a line
    // of its own.
    ygdjForm->OpenNew(QStringLiteral("甲厂"), QStringLiteral("做鞋\n二十年"), true);
    QCOMPARE(messages.last().text, QStringLiteral("需要打印公告栏吗？"));
    QCOMPARE(title, QStringLiteral("甲厂"));
    QCOMPARE(brief, QStringLiteral("做鞋\n二十年"));
    QCOMPARE(job, QStringLiteral("电工"));
    QCOMPARE(requirements, QString());
    QCOMPARE(exports.pages.size(), 1);
    const QStringList lines = Lines(exports.pages.at(0).value(0));
    QCOMPARE(lines.mid(0, 6), (QStringList{QStringLiteral("甲厂"), QStringLiteral("公司简介： 做鞋"),
                                           QStringLiteral("二十年"), QStringLiteral("招聘岗位： 电工"),
                                           QStringLiteral("岗位要求："), QStringLiteral("岗位待遇： 面议")}));
  }
};

QTEST_MAIN(TestEmployerPrinting)
#include "test_employer_printing.moc"
