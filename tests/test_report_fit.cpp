// Every report with the longest values an operator types, read back from its PDF: no two
// words overlap, and a value that does not fit its box prints smaller, wrapped or cut with
// "…" — never over its neighbour.
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "settings/userinfo.h"
#include "employers/ygdwreport.h"
#include "fees/sftjreport.h"
#include "platform/db/dataset.h"
#include "platform/os/clock.h"
#include "platform/report/report.h"
#include "referrals/tjxreport.h"
#include "seekers/qzryreport.h"
#include "settings/gglreport.h"
#include "store/tessaryDM.h"
#include "support/fixture.h"
#include "support/pdf.h"
#include "support/seekers.h"

namespace {

// Neither employer name contains the other, so a report that should print both is not satisfied by
// one of them printing whole.
const QString kEmployer = QStringLiteral("北京市城东机械设备制造有限责任公司");
const QString kLongEmployer = QStringLiteral("北京市城东区国营第二机械设备制造与维修服务有限责任公司第三分公司");
const QString kPhone = QStringLiteral("010-12345678-8001");
const QString kLicence = QStringLiteral("91110101MA01A2B3C4");
const QString kName = QStringLiteral("欧阳司马上官慕容东方皇甫");
const QString kJobs = QStringLiteral("数控车床操作工、电焊工、钳工、叉车司机、仓库保管员");
const QString kAddress = QStringLiteral("北京市东城区东直门外大街东方银座写字楼二十八层二八零八室");

// The words of `page` that overlap another one (beyond a quarter point of antialiasing).
QStringList Overlaps(const QList<PdfWord>& words) {
  // Each pair is compared once, since j starts after i. Both boxes shrink by 0.25 on all sides, so
  // they must share more than half a point across and down: an edge at 100.4 beside one at 100
  // passes (100.15 against 100.25), while 100.6 is reported.
  QStringList out;
  for (qsizetype i = 0; i < words.size(); ++i)
    for (qsizetype j = i + 1; j < words.size(); ++j) {
      if (words[i].page != words[j].page) continue;
      const QRectF a = words[i].box.adjusted(0.25, 0.25, -0.25, -0.25);
      const QRectF b = words[j].box.adjusted(0.25, 0.25, -0.25, -0.25);
      if (a.intersects(b)) out << words[i].text + QStringLiteral(" × ") + words[j].text;
    }
  return out;
}

// Whether `value` prints whole (on one line or wrapped), or its start prints cut with "…".
bool PrintsWholeOrCut(const QList<PdfWord>& words, const QString& value) {
  // The words are joined without a separator, so a value wrapped over several lines is still found
  // when its pieces follow each other in the list.
  QString all;
  for (const PdfWord& w : words) all += w.text;
  if (all.contains(value)) return true;
  // A lone "…" is skipped: chopping it would leave an empty string, which any value contains, and
  // the check would pass for everything.
  for (const PdfWord& w : words)
    if (w.text.endsWith(QChar(0x2026)) && w.text.size() > 1) {
      // Only the last four characters before the "…" are looked up, because the word may begin
      // with other text such as a heading. "北京市城东区…" gives "市城东区", which kLongEmployer contains.
      const QString kept = w.text.chopped(1);
      if (value.contains(kept.right(std::min<qsizetype>(4, kept.size())))) return true;
    }
  return false;
}

}  // namespace

// The database is filled once with the long values, then each data row prints one report, writes
// it to its own PDF in dir and checks the words read back. The row name selects the branch and the
// file name, so a new row needs both a branch and values which that report prints.
class TestReportFit : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;
  QTemporaryDir dir;

 private slots:
  void initTestCase() {
    home = OpenSeekerWindows();
    const QString day = QStringLiteral("2026-03-04");
    // The address goes into [求职区域意向], which is why the "seekers" row expects kAddress among its
    // values.
    home->exec(QStringLiteral(
                   "insert into [求职登记] ([姓名],[状态],[性别],[交费],[身高],[身份证号],"
                   "[出生日期],[专业],[学历],[毕业时间],[手机],[欲从事岗位],[求职区域意向],"
                   "[登记时间]) values (?,'待介绍','男',123456.78,188.5,?,'1990-01-01',?,"
                   "'硕士研究生',?,?,?,?,?)"),
               {kName, QStringLiteral("11010519491231002X"),
                QStringLiteral("机械设计制造及其自动化"), day, kPhone, kJobs, kAddress, day});
    for (const QString& employer : {kEmployer, kLongEmployer})
      home->exec(QStringLiteral("insert into [单位登记] ([单位名称],[单位地址],[乘车路线],[联系人],"
                                "[联系方式],[执照注册号],[登记时间]) values (?,?,?,?,?,?,?)"),
                 {employer, kAddress, QStringLiteral("乘地铁二号线到东直门站换乘四一八路公交车"),
                  QStringLiteral("诸葛慕容经理"), kPhone, kLicence, day});
    // The date must lie within the time1 to time2 range set for the "fees" row, or the report has
    // no line to check.
    home->exec(QStringLiteral("insert into [收费登记] ([求职人员],[收退],[金额],[发生时间],[说明]) "
                              "values (?,'收',123456.78,?,?)"),
               {kName, day, QStringLiteral("介绍成功后补交的服务费，含资料费与体检代办费用")});
    home->exec(QStringLiteral("update [用户信息] set [用户名称]=?,[联系电话]=?"),
               {kLongEmployer, kPhone});
  }
  void cleanupTestCase() {
    CloseSeekerWindows(home);
  }

  void longValuesFitTheirBoxes_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("seekers") << "seekers" << QStringList{kName, kJobs, kAddress, kPhone};
    QTest::newRow("employers") << "employers"
                               << QStringList{kEmployer, kLongEmployer, kLicence, kPhone};
    QTest::newRow("fees") << "fees" << QStringList{kName, QStringLiteral("123456.78")};
    // The letter is addressed to kEmployer; the longer name is used there as the agency's.
    QTest::newRow("letter") << "letter" << QStringList{kEmployer, kPhone, kName, kJobs};
    QTest::newRow("notice") << "notice" << QStringList{kLongEmployer, kJobs};
  }
  void longValuesFitTheirBoxes() {
    QFETCH(QString, report);
    QFETCH(QStringList, values);
    ModalScript closeAtOnce([](QDialog*) { return 0; });
    // Borrowed from the form that owns the report. The list branches open their dataset before
    // Print.
    report::Report* r = nullptr;
    if (report == QLatin1String("seekers")) {
      tessaryDMForm->ADODS_qzdj->open();
      qzryreportForm->Print();
      r = qzryreportForm->QuickRep1;
    } else if (report == QLatin1String("employers")) {
      tessaryDMForm->ADODS_dwdjds->open();
      ygdwreportForm->Print();
      r = ygdwreportForm->QuickRep1;
    } else if (report == QLatin1String("fees")) {
      db::DataSet* fees = tessaryDMForm->ADOQ_sfdjxx;
      fees->setParam(QStringLiteral("time1"), QDate(2026, 1, 1));
      fees->setParam(QStringLiteral("time2"), QDate(2026, 12, 31));
      fees->open();
      sftjreportForm->Print();
      r = sftjreportForm->QuickRep1;
    } else if (report == QLatin1String("letter")) {
      agencyName = kLongEmployer;
      tjxreportForm->Fill({QDate(2026, 3, 4), kName, kPhone, kEmployer, kJobs,
                           QStringLiteral("诸葛慕容经理"), kPhone});
      r = tjxreportForm->QuickRep1;
      // This branch fills the letter without printing it, so it lays out the pages itself. That
      // has to follow Fill, because a layout keeps the texts it was made from.
      r->prepare();
    } else {
      // Repeating the values makes the memo texts several lines long: the 28-character address six
      // times is 168 characters.
      gglreportForm->ShowNotice(kLongEmployer, kAddress.repeated(6), kJobs, kJobs.repeated(4),
                                kAddress.repeated(3));
      r = gglreportForm->QuickRep1;
    }
    const QString file = dir.filePath(report + QStringLiteral(".pdf"));
    QVERIFY(r->writePdf(file));
    tessaryDMForm->CloseAll();
    const QList<PdfWord> words = PdfWords(file);
    // Without any words the overlap check below would pass on an empty page.
    QVERIFY(!words.isEmpty());
    const QStringList overlaps = Overlaps(words);
    QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QStringLiteral(" | "))));
    for (const QString& v : values) QVERIFY2(PrintsWholeOrCut(words, v), qPrintable(v));
  }
};

QTEST_MAIN(TestReportFit)
#include "test_report_fit.moc"
