// The lists' "导出": a filtered seeker list to CSV and xlsx read back, the quoting of CSV,
// and a cancelled export.
#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "platform/widgets/choosers.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/export.h"
#include "seekers/qzry.h"
#include "store/tessaryDM.h"
#include "support/fixture.h"
#include "support/seekers.h"

namespace {

// Adds one seeker with fixed sex, height, post and registration date, so that rows differ only in
// name, status, fee and note. The id returned is the highest number in the table after the insert,
// which is the new row as long as numbers grow.
int AddSeeker(TestHome& h, const QString& name, const QString& status, double fee,
              const QString& note) {
  h.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[性别],[交费],[身高],[欲从事岗位],"
                        "[登记时间],[备注]) values (?,?,'男',?,170.5,'电工','2020-01-02',?)"),
         {name, status, fee, note});
  return h.scalar(QStringLiteral("select max([编号]) from [求职登记]")).toInt();
}

// RFC 4180 records of a CSV text.
QList<QStringList> ParseCsv(const QString& text) {
  QList<QStringList> rows;
  QStringList row;
  QString cell;
  bool quoted = false;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one: the pair is read as a single character and
      // the second is skipped. This test has to come before the one for a closing quote, or "a""b"
      // would end after the a.
      if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
        cell += c;
        ++i;
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == QLatin1Char(',')) {
      row << cell;
      // Line breaks count as record ends only here, outside quotes. A CR LF inside a quoted field
      // has already been added to the cell above.
      cell.clear();
    } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
      row << cell;
      rows << row;
      row.clear();
      cell.clear();
      ++i;
    } else {
      cell += c;
    }
  }
  // A record is added only at its CR LF, so text after the last one is dropped: "a,b\r\nc" gives
  // one row. A file whose last line lacks its line end therefore comes out one row short and fails
  // the row count.
  return rows;
}

// Permission bits alone, without the file type. A file that can't be read by stat gives 0, which
// can't be mistaken for the expected 0600.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Lets the external unzip print the first sheet to its standard output. If unzip can't be started
// the result is empty, and the check for the frozen pane fails first.
QString SheetXml(const QString& file) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file,
                                        QStringLiteral("xl/worksheets/sheet1.xml")});
  unzip.waitForFinished(60000);
  return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The cell `ref` of the sheet XML: its attributes and its content.
QString Cell(const QString& xml, const QString& ref) {
  // The lazy match stops at the first closing tag, and the dot also takes line breaks, which the
  // multi-line note needs.
  const QRegularExpression re(QStringLiteral("<c r=\"%1\"([^>]*)>(.*?)</c>").arg(ref),
                              QRegularExpression::DotMatchesEverythingOption);
  const auto m = re.match(xml);
  // A cell that is found always has the bar between attributes and content, so an empty result
  // means only that the cell is absent.
  return m.hasMatch() ? m.captured(1) + QLatin1Char('|') + m.captured(2) : QString();
}

// The order is that of the exported columns, and the tests address cells by it: index 0 is column
// A, 3 (交费) is D, 14 (登记时间) is O and 19 (备注) is T.
const QStringList kTitles = {
    "姓名", "状态",     "性别",     "交费",       "身份证号",     "出生日期", "身高",
    "专业", "学历",     "毕业时间", "固话",       "手机",         "QQ",       "电子邮箱",
    "登记时间", "欲从事岗位", "家庭住址", "待遇要求", "求职区域意向", "备注"};

}  // namespace

class TestExport : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;
  // One directory serves all tests, so each test uses file names of its own.
  QTemporaryDir out;
  QList<Choice> choices;
  QString answer;

  // Exports the seeker list (category `category`) through its button to `file`.
  void ExportSeekers(int category, const QString& file, const std::function<void()>& during = {}) {
    // The chooser responder hands this path back when the button asks for a file, so it must be
    // set before the click.
    answer = file;
    Screens screens;
    // Registered before OpenList, since the handler does its work while the list is open. It holds
    // references to this call's arguments, which live until OpenList returns.
    screens.on[qzryForm] = [&] {
      qzryForm->ComboBox1->setCurrentIndex(category);
      if (during) during();
      qzryForm->ExportButton->click();
    };
    qzryForm->OpenList();
  }

 private slots:
  void initTestCase() {
    home = OpenSeekerWindows();
    SetChooserResponder([this](const Choice& c) {
      choices << c;
      return answer;
    });
  }
  void cleanupTestCase() {
    // The responder refers to this object, so it is taken out before the windows are closed.
    SetChooserResponder({});
    CloseSeekerWindows(home);
  }
  void init() {
    StartOnFreshHome(home);
    // Lets a test count the file requests of its own exports alone.
    choices.clear();
  }

  // 待介绍交费人员: 王五 and 张三 in the list's order (newest first), 李四 and 赵六 left out;
  // the visible columns with their titles; a quote, a comma and a line break survive.
  void filteredListReadBack() {
    const QString note = QStringLiteral("说 \"好\", 明天\n再来");
    const QString formula = QStringLiteral("=HYPERLINK(\"http://x\",\"y\")");
    // All five rows share one registration date. This one is inserted first and so comes last in
    // the list: row 3 of the CSV, row 4 of the sheet.
    AddSeeker(*home, formula, QStringLiteral("待介绍"), 10, QStringLiteral("-5"));
    AddSeeker(*home, QStringLiteral("张三"), QStringLiteral("待介绍"), 150, note);
    AddSeeker(*home, QStringLiteral("李四"), QStringLiteral("待介绍"), 0, QString());
    AddSeeker(*home, QStringLiteral("王五"), QStringLiteral("待介绍"), 80.5,
              QStringLiteral("第一行\r\n第二行"));
    AddSeeker(*home, QStringLiteral("赵六"), QStringLiteral("成功"), 100, QString());

    const QString csv = out.filePath(QStringLiteral("seekers.csv"));
    ExportSeekers(1, csv);
    QCOMPARE(choices.size(), 1);
    QCOMPARE(choices[0].filter, QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)"));
    QVERIFY(choices[0].save);
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> rows = ParseCsv(QString::fromUtf8(bytes.mid(3)));
    // The title row and three seekers; 李四 is out because of the zero fee, 赵六 because of the
    // status.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], kTitles);
    QCOMPARE(rows[1].value(0), QStringLiteral("王五"));
    QCOMPARE(rows[1].value(3), QStringLiteral("80.50"));
    QCOMPARE(rows[1].value(19), QStringLiteral("第一行\r\n第二行"));
    QCOMPARE(rows[2].value(0), QStringLiteral("张三"));
    QCOMPARE(rows[2].value(6), QStringLiteral("170.50"));
    QCOMPARE(rows[2].value(14), QStringLiteral("2020-01-02"));
    QCOMPARE(rows[2].value(19), note);
    // Texts that a spreadsheet would run are written as texts; numbers stay numbers.
    QCOMPARE(rows[3].value(0), u'\'' + formula);
    QCOMPARE(rows[3].value(3), QStringLiteral("10.00"));
    QCOMPARE(rows[3].value(19), QStringLiteral("'-5"));
    QCOMPARE(ModeOf(csv), mode_t(0600));

    // The same list as a workbook: numbers as numbers, dates as dates, titles bold, frozen.
    const QString xlsx = out.filePath(QStringLiteral("seekers"));  // the suffix is added
    ExportSeekers(1, xlsx);
    const QString xml = SheetXml(xlsx + QStringLiteral(".xlsx"));
    QCOMPARE(ModeOf(xlsx + QStringLiteral(".xlsx")), mode_t(0600));
    QVERIFY2(xml.contains(QStringLiteral("<pane ySplit=\"1\"")), qPrintable(xml.left(400)));
    QVERIFY(Cell(xml, "A1").contains(QStringLiteral("<t>姓名</t>")));
    QVERIFY(Cell(xml, "T1").contains(QStringLiteral("<t>备注</t>")));
    // U is the column after the twentieth, T, and row 5 below follows the titles and three
    // seekers; both must be absent.
    QVERIFY(Cell(xml, "U1").isEmpty());
    QVERIFY(Cell(xml, "A2").contains(QStringLiteral("<t>王五</t>")));
    QVERIFY(Cell(xml, "A3").contains(QStringLiteral("<t>张三</t>")));
    QVERIFY(Cell(xml, "A4").contains(QStringLiteral("<t>=HYPERLINK(")));
    QVERIFY(!Cell(xml, "A4").contains(QStringLiteral("<f>")));
    QVERIFY(Cell(xml, "A5").isEmpty());
    // The workbook keeps the bare value 80.5 where the CSV has the formatted 80.50. The next check
    // wants no type attribute, which is how a cell is marked as a number.
    QCOMPARE(Cell(xml, "D2").section(QLatin1Char('|'), 1), QStringLiteral("<v>80.5</v>"));
    QVERIFY(!Cell(xml, "D2").contains(QStringLiteral("t=\"")));
    // Spreadsheet dates are day counts: 2020-01-01 is 43831, so 2020-01-02 is 43832.
    QCOMPARE(Cell(xml, "O3").section(QLatin1Char('|'), 1), QStringLiteral("<v>43832</v>"));
    // Quotes in XML element text may be escaped or left as they are; both forms are accepted.
    QVERIFY2(Cell(xml, "T3").contains(QStringLiteral("说 &quot;好&quot;, 明天\n再来")) ||
                 Cell(xml, "T3").contains(QStringLiteral("说 \"好\", 明天\n再来")),
             qPrintable(Cell(xml, "T3")));
  }

  // One special character per field, so that none hides another.
  void csvField_data() {
    QTest::addColumn<QString>("text");
    // Tells text from numbers: the same leading minus gets an apostrophe in "-5" as text and none
    // in "-30.00" as a number.
    QTest::addColumn<bool>("textCell");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "张三" << true << "张三";
    QTest::newRow("empty") << "" << true << "";
    QTest::newRow("quote") << "a\"b" << true << "\"a\"\"b\"";
    QTest::newRow("comma") << "a,b" << true << "\"a,b\"";
    QTest::newRow("line feed") << "a\nb" << true << "\"a\nb\"";
    QTest::newRow("carriage return inside") << "a\rb" << true << "\"a\rb\"";
    QTest::newRow("leading =") << "=1+1" << true << "'=1+1";
    QTest::newRow("leading +") << "+86 138" << true << "'+86 138";
    QTest::newRow("leading -") << "-5" << true << "'-5";
    QTest::newRow("leading @") << "@SUM(A1)" << true << "'@SUM(A1)";
    QTest::newRow("leading tab") << "\tx" << true << "'\tx";
    // The apostrophe goes inside the quotes, which the carriage return makes necessary; the tab
    // above gets the apostrophe but no quotes.
    QTest::newRow("leading carriage return") << "\rx" << true << "\"'\rx\"";
    QTest::newRow("= later") << "a=b" << true << "a=b";
    QTest::newRow("formula with comma and quotes")
        << "=HYPERLINK(\"u\",\"y\")" << true << "\"'=HYPERLINK(\"\"u\"\",\"\"y\"\")\"";
    QTest::newRow("negative number") << "-30.00" << false << "-30.00";
  }
  void csvField() {
    QFETCH(QString, text);
    QFETCH(bool, textCell);
    QFETCH(QString, field);
    QCOMPARE(CsvField(text, textCell), field);
  }

  // Above 10 000 rows a progress window shows; cancelling it leaves no file of either kind.
  void cancelledExportLeavesNothing() {
    // Makes 10001 seekers, one more than the limit for the progress window.
    home->exec(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i+1 from n where i<10001) "
        "insert into [求职登记] ([姓名],[状态],[性别],[交费],[身高],[欲从事岗位],[登记时间]) "
        "select '人'||i,'待介绍','男',0,0,'电工','2020-01-02' from n"));
    for (const QString& name : {QStringLiteral("big.csv"), QStringLiteral("big.xlsx")}) {
      const QString file = out.filePath(name);
      bool shown = false;
      // Looks for the progress window and, until it exists, queues itself again for the next turn
      // of the event loop. It is a named std::function so that it can refer to itself.
      std::function<void()> cancel = [&] {
        if (auto* p = qzryForm->findChild<QProgressDialog*>(QStringLiteral("ExportProgress"))) {
          shown = true;
          p->cancel();
        } else {
          QTimer::singleShot(0, qzryForm, cancel);
        }
      };
      // Queued just before the click, so that it first runs when events are handled during the
      // export.
      ExportSeekers(0, file, [&] { QTimer::singleShot(0, qzryForm, cancel); });
      // Without this, an export that never started would also pass the checks for missing files.
      QVERIFY(shown);
      QVERIFY(!QFile::exists(file));
      // The pattern also catches leftovers under a longer name that begins the same way.
      QCOMPARE(QDir(out.path()).entryList({QStringLiteral("big*")}, QDir::Files), QStringList());
    }
    // Not cancelled: every row.
    const QString file = out.filePath(QStringLiteral("all.csv"));
    ExportSeekers(0, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // 10001 seekers and the title row. Counting line ends is enough here because no field of these
    // rows contains one.
    QCOMPARE(f.readAll().count("\r\n"), 10002);
  }
};

QTEST_MAIN(TestExport)
#include "test_export.moc"
