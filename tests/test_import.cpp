// The import window from both lists: a row per verdict in CSV and in xlsx, encodings, the
// mapping by titles and by hand, the round trip from the lists' export, one transaction, and
// the refusals of broken files.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QtTest>
#include <memory>


#include "employers/ygdw.h"
#include "maintenance/dataimport.h"
#include "platform/db/dataset.h"
#include "platform/os/clock.h"
#include "platform/widgets/choosers.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/export.h"
#include "platform/widgets/stringgrid.h"
#include "seekers/qzry.h"
#include "store/tessaryDM.h"
#include "support/employers.h"
#include "support/fixture.h"
#include "support/seekers.h"
#include "support/xlsxfile.h"

using importcheck::Kind;

namespace {

// The clock is fixed to this day, so rows without a registration date of their own have a known
// one to expect.
const QDate kToday(2024, 6, 1);

using Table = QList<QStringList>;

// Quotes a cell only if it holds a comma, a quote or a line feed, and doubles the quotes inside:
// a"b becomes "a""b". A line feed stays in the cell, so one record can cover several lines of the
// file.
QString CsvCell(const QString& s) {
  if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')))
    return s;
  QString q = s;
  q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

QString CsvText(const Table& t) {
  QString out;
  for (const QStringList& row : t) {
    QStringList cells;
    for (const QString& c : row) cells << CsvCell(c);
    out += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  }
  return out;
}

// Turns a column index from 0 into letters. There is no digit for zero, hence the c - 1 in both
// places: 0 gives A, 25 gives Z, and 26 becomes 27, which gives A, then 26 / 26 = 1, another A, so
// AA.
QString ColumnName(int c) {
  QString n;
  for (++c; c > 0; c = (c - 1) / 26) n.prepend(QChar('A' + (c - 1) % 26));
  return n;
}

// A sheet as a spreadsheet program writes it: texts alternately shared and inline, numbers
// as numbers, "yyyy-mm-dd" as serial numbers under a date style, empty cells left out.
QByteArray SheetRows(const Table& t, QByteArray* shared) {
  QByteArray rows;
  // Index of the next shared string. It has to grow together with the entries appended to
  // `shared`, since a cell refers to its text by position alone.
  int strings = 0;
  for (int r = 0; r < t.size(); ++r) {
    rows += "<row r=\"" + QByteArray::number(r + 1) + "\">";
    for (int c = 0; c < t[r].size(); ++c) {
      const QString& v = t[r][c];
      // Leaving the cell out forces the reader to place values by their reference and not by
      // counting cells.
      if (v.isEmpty()) continue;
      const QByteArray ref = (ColumnName(c) + QString::number(r + 1)).toUtf8();
      // Only real dates become serial numbers. A text such as 1990-02-30 fails here and is written
      // as text, so the import itself has to refuse it.
      const QDate d = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
      bool number = false;
      v.toDouble(&number);
      const QByteArray text = v.toHtmlEscaped().toUtf8();
      if (d.isValid()) {
        // Days are counted from 1899-12-30, so 1949-12-31 becomes 18263. Even and odd columns take
        // different styles, which makes the reader recognise both as dates.
        rows += "<c r=\"" + ref + "\" s=\"" + (c % 2 ? "1" : "2") + "\"><v>" +
                QByteArray::number(QDate(1899, 12, 30).daysTo(d)) + "</v></c>";
      } else if (number && r > 0 && v.size() < 15) {
        // Titles in row 0 stay text. So do values of 15 characters or more, such as ID numbers,
        // because a double cannot hold all their digits.
        rows += "<c r=\"" + ref + "\" s=\"3\"><v>" + v.toUtf8() + "</v></c>";
      } else if ((r + c) % 2) {
        rows += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + text +
                "</t></is></c>";
      } else {
        // A shared string in two runs, with a phonetic reading that is not part of it.
        const int half = int(v.size()) / 2;
        *shared += "<si><r><t xml:space=\"preserve\">" + v.left(half).toHtmlEscaped().toUtf8() +
                   "</t></r><r><t xml:space=\"preserve\">" + v.mid(half).toHtmlEscaped().toUtf8() +
                   "</t></r><rPh><t>ZZ</t></rPh></si>";
        // The index is used before it is raised, so the first shared text is number 0.
        rows += "<c r=\"" + ref + "\" t=\"s\"><v>" + QByteArray::number(strings++) + "</v></c>";
      }
    }
    rows += "</row>";
  }
  return rows;
}

// The ending of the name picks the form, so one table can serve both kinds of file. A failed check
// in here leaves only this function; the calling test is marked as failed but goes on.
void WriteTable(const QString& path, const Table& t) {
  if (path.endsWith(QLatin1String(".xlsx"))) {
    QByteArray shared;
    const QByteArray rows = SheetRows(t, &shared);
    QVERIFY(WriteXlsx(path, rows, shared));
  } else {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(CsvText(t).toUtf8());
  }
}

int Count(TestHome& h, const QString& table) {
  // A table name cannot be a bound parameter, so it is put into the statement in brackets.
  return h.scalar(QStringLiteral("select count(*) from [%1]").arg(table)).toInt();
}

int AddSeeker(TestHome& h, const QString& name, const QString& id) {
  h.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[交费],[身份证号],[欲从事岗位],[登记时间])"
                        " values (?,'待介绍',0,?,'电工','2020-01-01')"),
         {name, id});
  // The newest seeker has the highest number, so this is the one just inserted.
  return h.scalar(QStringLiteral("select max([编号]) from [求职登记]")).toInt();
}

// The preview's verdicts, one per row.
QStringList Verdicts() {
  // In the preview, column 0 holds the line number in the file, column 1 the verdict, and the
  // mapped columns follow from 2 on.
  QStringList out;
  for (int r = 0; r < importForm->PreviewRows(); ++r) out << importForm->PreviewText(r, 1);
  return out;
}

}  // namespace

// Drives the real windows against a database that init renews before each test and each data row.
// The import form lives through the whole run, so a test that does not come from a list has to set
// `kind` itself before choosing a file. The file chooser is replaced by a responder that returns
// `answer` and records the request in `choices`.
class TestImport : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;
  // Shared by all tests, so files from an earlier one are still there; a test reusing a name has
  // to overwrite or remove the file.
  QTemporaryDir dir;
  QString answer;
  QList<Choice> choices;

  QString Path(const QString& name) { return dir.filePath(name); }

  // Chooses `file` through BitBtn1 of the import window.
  void Choose(const QString& file) {
    // Set before the click, because the responder is asked while the click is still being handled.
    answer = file;
    importForm->BitBtn1->click();
  }

 private slots:
  void initTestCase() {
    // Set before the windows are opened, so that they start with the fixed day.
    os::SetClockForTests(QDateTime(kToday, QTime(10, 0)));
    home = OpenEmployerWindows();
    importForm = new TimportForm;
    // Captures this object, so it must be taken out before the object goes away.
    SetChooserResponder([this](const Choice& c) {
      choices << c;
      return answer;
    });
  }
  void cleanupTestCase() {
    // Undoes initTestCase in reverse order: the responder first, then the import form, the windows
    // with their database and the clock.
    SetChooserResponder({});
    delete importForm;
    CloseEmployerWindows(home);
    os::SetClockForTests(QDateTime());
  }
  void init() {
    StartOnFreshHome(home);
    // Lets a test count its own chooser requests from zero.
    choices.clear();
  }

  // One row per seeker verdict, read from CSV and from xlsx, through the seeker list's
  // "导入": the preview, the count line, then the two importable rows written as the
  // registration dialog writes them (status, no fee though the file has one, the file's
  // registration date or today) and the list on its first row.
  void seekerVerdicts_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << "seekers.csv";
    QTest::newRow("xlsx") << "seekers.xlsx";
  }
  void seekerVerdicts() {
    QFETCH(QString, file);
    // Stored with a capital X; the 周九 row brings the same number with a small x and must still be
    // found.
    const int old = AddSeeker(*home, QStringLiteral("老王"), QStringLiteral("11010519491231002X"));
    // One row for each verdict, in the order of the list expected below. The first title has
    // blanks and a colon and must still map to 姓名; the last row has blanks around its values,
    // which must be trimmed.
    const Table table = {
        {"姓    名：", "性别", "身份证号", "出生日期", "身高", "欲从事岗位", "登记时间", "交费", "备注", "爱好"},
        {"张三", "男", "110105194912310038", "1949-12-31", "170.5", "电工", "2020-01-02", "500", "说, \"好\"\n再来", "x"},
        {"", "男", "", "", "", "电工", "", "", "", ""},
        {"李四", "", "", "", "", "", "", "", "", ""},
        {"王五", "", "", "1990-02-30", "", "木工", "", "", "", ""},
        {"赵六", "", "", "", "很高", "木工", "", "", "", ""},
        {"钱七", "男性", "", "", "", "木工", "", "", "", ""},
        {"孙八", "", "110105194912310039", "", "", "木工", "", "", "", ""},
        {"周九", "", "11010519491231002x", "", "", "木工", "", "", "", ""},
        {"吴十", "女", "110105194912310038", "", "", "木工", "", "", "", ""},
        {"  郑一 ", " 女 ", "", "", "", " 厨师 ", "", "", "", ""},
    };
    const QString path = Path(file);
    WriteTable(path, table);

    MessageRecorder messages;
    Screens screens;
    // Checks inside a handler prove nothing if the window never opens, so the flag is verified at
    // the end.
    bool seen = false;
    screens.on[qzryForm] = [&] {
      // The import window opens and its handler below runs inside this click, so the next line
      // already sees the finished import.
      qzryForm->ImportButton->click();
      QCOMPARE(tessaryDMForm->ADODS_qzdj->recNo(), 0);
    };
    screens.on[importForm] = [&] {
      // Nothing can be imported before a file has been read.
      QVERIFY(!importForm->BitBtn2->isEnabled());
      Choose(path);
      QCOMPARE(choices.size(), 1);
      QCOMPARE(choices[0].caption, QStringLiteral("选择导入文件"));
      QCOMPARE(choices[0].filter, QStringLiteral("Excel 或 CSV 文件 (*.xlsx *.csv)"));
      QCOMPARE(importForm->Edit1->text(), path);
      QCOMPARE(Verdicts(),
               QStringList({"可导入", "缺少姓名", "缺少欲从事岗位", "出生日期不是有效的日期",
                            "身高必须是数字", "性别只能是“男”或“女”",
                            "身份证号有误：身份证号校验位不正确",
                            QStringLiteral("身份证号与已登记的“老王”（编号 %1）相同").arg(old),
                            "身份证号与第 2 行相同", "可导入"}));
      const int lines0 = importForm->PreviewText(0, 0).toInt();
      QCOMPARE(lines0, 2);
      QCOMPARE(importForm->PreviewText(9, 0).toInt(), file.endsWith("csv") ? 12 : 11);
      // Mapped columns in file order: 交费 and 爱好 are not imported.
      QCOMPARE(importForm->StringGrid2->model()->columnCount(), 2 + 8);
      QCOMPARE(importForm->PreviewText(9, 2), QStringLiteral("郑一"));
      QCOMPARE(importForm->MappingChoice(7)->currentText(), QStringLiteral("（不导入）"));
      QCOMPARE(importForm->MappingChoice(0)->currentText(), QStringLiteral("姓名"));
      QCOMPARE(importForm->Label1->text(), QStringLiteral("共 10 行：可导入 2 行，有问题 8 行"));
      QVERIFY(importForm->BitBtn2->isEnabled());
      importForm->BitBtn2->click();
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
      QCOMPARE(messages.last().text, QStringLiteral("已导入 2 条记录，跳过 8 条。"));
      QCOMPARE(messages.last().icon, MsgIcon::Information);
      seen = true;
      // The list stands on its first row, the imported seekers in it.
      db::DataSet* list = tessaryDMForm->ADODS_qzdj;
      QVERIFY(list->active());
      // 老王 from the start of the test and the two imported ones.
      QCOMPARE(list->recordCount(), 3);
    };
    qzryForm->OpenList();
    QVERIFY(seen);
    const auto rows = home->rows(QStringLiteral(
        "select [姓名],[状态],[性别],[交费],[身份证号],[出生日期],[身高],[欲从事岗位],[登记时间],"
        "[备注],[照片],[专业],[毕业时间] from [求职登记] where [编号]>? order by [编号]"),
        {old});
    QCOMPARE(rows.size(), 2);
    // The fee stays 0 although the file has 500, and the registration date is that of the file.
    QCOMPARE(rows[0], (QVariantList{"张三", "待介绍", "男", 0.0, "110105194912310038",
                                    QDate(1949, 12, 31), 170.5, "电工", QDate(2020, 1, 2),
                                    "说, \"好\"\n再来", "", "", QVariant()}));
    // Without values of their own, dates are stored as null, the height as 0 and texts as empty;
    // the registration date becomes the fixed day.
    QCOMPARE(rows[1], (QVariantList{"郑一", "待介绍", "女", 0.0, "", QVariant(), 0.0, "厨师",
                                    kToday, "", "", "", QVariant()}));
  }

  // Employers through the employer list's "导入": every verdict, the list on its first row.
  void employerVerdicts() {
    AddEmployer(*home, QStringLiteral("老厂"));
    // The title 联 系 人 has blanks inside and must map all the same. 老厂 has blanks around it and
    // must still be recognised as the employer registered above.
    const Table table = {
        {"单位名称", "单位地址", "联 系 人", "联系方式", "主营项目简介", "登记时间"},
        {"新华公司", "东街1号", "王", "123", "第一行\n第二行", "2023-03-04"},
        {"", "东街2号", "王", "123", "", ""},
        {"甲", "", "王", "123", "", ""},
        {"乙", "路", "", "123", "", ""},
        {"丙", "路", "王", "", "", ""},
        {"丁", "路", "王", "1", "", "2023-02-30"},
        {" 老厂 ", "路", "王", "1", "", ""},
        {"新华公司", "路", "王", "1", "", ""},
        {"东方", "路", "王", "1", "", ""},
    };
    const QString path = Path(QStringLiteral("employers.xlsx"));
    WriteTable(path, table);
    MessageRecorder messages;
    Screens screens;
    bool seen = false;
    screens.on[ygdwForm] = [&] {
      ygdwForm->ImportButton->click();
      QCOMPARE(tessaryDMForm->ADODS_dwdjds->recNo(), 0);
      // The names come joined by blanks, and none holds a blank itself, so three parts stand for
      // 老厂 and the two imported employers.
      QCOMPARE(Column(ygdwForm->DBGrid1, QStringLiteral("单位名称")).split(' ').size(), 3);
    };
    screens.on[importForm] = [&] {
      Choose(path);
      QCOMPARE(Verdicts(), QStringList({"可导入", "缺少单位名称", "缺少单位地址", "缺少联系人",
                                        "缺少联系方式", "登记时间不是有效的日期", "单位名称已登记",
                                        "单位名称与第 2 行相同", "可导入"}));
      importForm->BitBtn2->click();
      QCOMPARE(messages.last().text, QStringLiteral("已导入 2 条记录，跳过 7 条。"));
      seen = true;
    };
    ygdwForm->OpenList();
    QVERIFY(seen);
    // Leaves out 老厂, which was there before the import.
    const auto rows = home->rows(QStringLiteral(
        "select [单位名称],[单位地址],[联系人],[主营项目简介],[登记时间],[乘车路线] from [单位登记]"
        " where [单位名称]<>'老厂' order by [编号]"));
    QCOMPARE(rows, (QList<QVariantList>{{"新华公司", "东街1号", "王", "第一行\n第二行", QDate(2023, 3, 4), ""},
                                        {"东方", "路", "王", "", kToday, ""}}));
  }

  // CSV as a Chinese spreadsheet program saves it (GB18030, tabs), with a BOM, and plain.
  void encodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Separated by tabs although the file is named .csv, so the separator has to be found from the
    // content. 𠀀 lies outside the basic plane: four bytes in GB18030 and in UTF-8, two units in a
    // QString, so a decoder that splits it would show.
    const QString text = QStringLiteral("姓名\t欲从事岗位\t备注\r\n张三\t电工\t𠀀鑫\r\n");
    QStringEncoder gb("GB18030");
    QTest::newRow("gb18030") << QByteArray(gb(text));
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("utf-8") << text.toUtf8();
  }
  void encodings() {
    QFETCH(QByteArray, bytes);
    const QString path = Path(QStringLiteral("enc.csv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    // The form is used directly here, without a list that would set the kind.
    importForm->kind = Kind::Seekers;
    Choose(path);
    QCOMPARE(importForm->PreviewRows(), 1);
    QCOMPARE(importForm->PreviewText(0, 1), QStringLiteral("可导入"));
    QCOMPARE(importForm->PreviewText(0, 2), QStringLiteral("张三"));
    QCOMPARE(importForm->PreviewText(0, 4), QStringLiteral("𠀀鑫"));
  }

  // Titles that match nothing map by hand; a field taken by a second column leaves the first.
  void mappingByHand() {
    const QString path = Path(QStringLiteral("hand.csv"));
    WriteTable(path, {{"名字", "工种", "别名"}, {"张三", "电工", "小张"}});
    importForm->kind = Kind::Seekers;
    Choose(path);
    // No title is known, so the first required field is reported as missing.
    QCOMPARE(Verdicts(), QStringList{"缺少姓名"});
    QVERIFY(!importForm->BitBtn2->isEnabled());
    QCOMPARE(importForm->StringGrid1->rowCount(), 3);
    // A new choice judges the rows again at once: with the name mapped, the missing job is the
    // next complaint.
    importForm->MappingChoice(0)->setCurrentIndex(importForm->MappingChoice(0)->findText("姓名"));
    QCOMPARE(Verdicts(), QStringList{"缺少欲从事岗位"});
    importForm->MappingChoice(1)->setCurrentIndex(importForm->MappingChoice(1)->findText("欲从事岗位"));
    QCOMPARE(Verdicts(), QStringList{"可导入"});
    QCOMPARE(importForm->Label1->text(), QStringLiteral("共 1 行：可导入 1 行，有问题 0 行"));
    QVERIFY(importForm->BitBtn2->isEnabled());
    // A field can come from one column only, so the third column takes the name away from the
    // first.
    importForm->MappingChoice(2)->setCurrentIndex(importForm->MappingChoice(2)->findText("姓名"));
    QCOMPARE(importForm->MappingChoice(0)->currentText(), QStringLiteral("（不导入）"));
    // Preview columns keep the order of the file. The job from the second column is now in 2 and
    // the name from the third in 3.
    QCOMPARE(importForm->PreviewText(0, 3), QStringLiteral("小张"));
    QCOMPARE(importForm->StringGrid2->model()->headerData(3, Qt::Horizontal).toString(),
             QStringLiteral("姓名"));
    // Entry 0 means not imported, so a required field is missing again and the button has to go
    // off.
    importForm->MappingChoice(1)->setCurrentIndex(0);
    QCOMPARE(Verdicts(), QStringList{"缺少欲从事岗位"});
    QVERIFY(!importForm->BitBtn2->isEnabled());
  }

  // The seeker list exported to CSV and xlsx imports back into an empty database with the
  // same values in every exported column but 编号, 状态 and 交费.
  void roundTrip_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << "round.csv";
    QTest::newRow("xlsx") << "round.xlsx";
  }
  void roundTrip() {
    QFETCH(QString, file);
    // Used for the insert and for both selects, so the values line up by position. It leaves out
    // 编号, 状态 and 交费, which an import sets anew.
    const QString columns = QStringLiteral(
        "[姓名],[性别],[身份证号],[出生日期],[身高],[专业],[学历],[毕业时间],[固话],[手机],[QQ],"
        "[电子邮箱],[登记时间],[欲从事岗位],[家庭住址],[待遇要求],[求职区域意向],[备注]");
    // Holds values that break easily on the way: a 17-digit number that a double would round, a
    // comma, quotes and a line break inside cells.
    home->exec(QStringLiteral("insert into [求职登记] ([状态],[交费],%1) values ('成功',150,"
                              "'张三','男','11010519491231002X','1949-12-31',170.5,'电气','大专',"
                              "'1970-07-01','010-1234','13800138000','12345678901234567',"
                              "'a@b.cn','2020-01-02','电工,焊工','东街 \"1\" 号','3000',"
                              "'城区','第一行\n第二行')").arg(columns));
    // The other extreme: null dates, empty texts, a height of 0, and a remark that looks like a
    // formula but has to come back as text.
    home->exec(QStringLiteral("insert into [求职登记] ([状态],[交费],%1) values ('待介绍',0,"
                              "'李四','','',NULL,0,'','',NULL,'','','','','2021-11-30','木工',"
                              "'','','','=1+2')").arg(columns));
    const QString path = Path(file);
    // Makes sure that the file read below is the one exported now.
    QFile::remove(path);
    {
      Screens screens;
      screens.on[qzryForm] = [&] {
        QString error;
        QVERIFY2(ExportGrid(qzryForm->DBGrid1, path, &error), qPrintable(error));
      };
      qzryForm->OpenList();
    }
    // Read before the database is replaced, since nothing of the old one can be queried
    // afterwards.
    const auto before = home->rows(QStringLiteral("select %1 from [求职登记] order by [编号]").arg(columns));
    StartOnFreshHome(home);
    QCOMPARE(Count(*home, QStringLiteral("求职登记")), 0);
    MessageRecorder messages;
    importForm->kind = Kind::Seekers;
    Choose(path);
    QCOMPARE(Verdicts(), QStringList({"可导入", "可导入"}));
    importForm->BitBtn2->click();
    QCOMPARE(messages.last().text, QStringLiteral("已导入 2 条记录，跳过 0 条。"));
    // The list shows the newest first; the file holds them in that order.
    auto after = home->rows(QStringLiteral("select %1 from [求职登记] order by [编号] desc").arg(columns));
    QCOMPARE(after, before);
    // The first seeker had the status 成功 and a fee of 150; neither may come back through the file.
    QCOMPARE(home->rows(QStringLiteral("select [状态],[交费] from [求职登记]")),
             (QList<QVariantList>{{"待介绍", 0.0}, {"待介绍", 0.0}}));
  }

  // The employer list exported imports back the same: every exported column but 编号.
  void roundTripEmployers_data() { roundTrip_data(); }
  void roundTripEmployers() {
    QFETCH(QString, file);
    // 主营项目简介 is not in this list and is therefore not compared; the inserts below give it an empty
    // text.
    const QString columns = QStringLiteral(
        "[登记时间],[单位名称],[单位地址],[乘车路线],[联系人],[联系方式],[执照注册号],[备注]");
    home->exec(QStringLiteral("insert into [单位登记] (%1,[主营项目简介]) values ('2019-05-06',"
                              "'宏达, \"机械\"','东街 1 号','2路','王','0371-1234','91410100',"
                              "'第一行\n第二行','')").arg(columns));
    home->exec(QStringLiteral("insert into [单位登记] (%1,[主营项目简介]) values ('2020-01-31',"
                              "'新华','西街','','李','139','','','')").arg(columns));
    // The prefix keeps these files apart from those of the seeker round trip, which uses the same
    // data rows.
    const QString path = Path(QStringLiteral("employers-") + file);
    QFile::remove(path);
    {
      Screens screens;
      screens.on[ygdwForm] = [&] {
        QString error;
        QVERIFY2(ExportGrid(ygdwForm->DBGrid1, path, &error), qPrintable(error));
      };
      ygdwForm->OpenList();
    }
    // Sorting by name makes the comparison independent of the order in the file and of the new
    // numbers.
    const auto before = home->rows(QStringLiteral("select %1 from [单位登记] order by [单位名称]").arg(columns));
    StartOnFreshHome(home);
    MessageRecorder messages;
    importForm->kind = Kind::Employers;
    Choose(path);
    QCOMPARE(Verdicts(), QStringList({"可导入", "可导入"}));
    importForm->BitBtn2->click();
    QCOMPARE(home->rows(QStringLiteral("select %1 from [单位登记] order by [单位名称]").arg(columns)),
             before);
  }

  // A statement refused in the middle of the import (the third row breaks a unique index
  // the test adds) writes nothing, says why, and the list is open again.
  void oneTransaction() {
    // The preview does not object to equal names, so with this index the failure comes from the
    // engine in the middle of writing.
    home->exec(QStringLiteral("create unique index [求职登记_唯一姓名] on [求职登记] ([姓名])"));
    const QString path = Path(QStringLiteral("tx.csv"));
    WriteTable(path, {{"姓名", "欲从事岗位"}, {"甲", "电工"}, {"乙", "电工"}, {"甲", "电工"}, {"丁", "电工"}});
    MessageRecorder messages;
    Screens screens;
    screens.on[qzryForm] = [&] { qzryForm->ImportButton->click(); };
    screens.on[importForm] = [&] {
      Choose(path);
      // All four rows pass the preview, the second 甲 included.
      QCOMPARE(importForm->Importable(), 4);
      importForm->BitBtn2->click();
      QCOMPARE(messages.count(), 1);
      QVERIFY2(messages.last().text.startsWith(QStringLiteral("导入失败，没有导入任何记录：")),
               qPrintable(messages.last().text));
      QVERIFY(messages.last().text.contains(QStringLiteral("姓名")));  // the engine's reason
      QVERIFY(tessaryDMForm->ADODS_qzdj->active());
      QVERIFY(importForm->BitBtn2->isEnabled());  // the preview stays for another try
      // The window stays open after the failure, so the test has to close it to get back to the
      // list.
      importForm->BitBtn3->click();
    };
    qzryForm->OpenList();
    // 甲 and 乙 were accepted before the third row failed; neither may remain.
    QCOMPARE(Count(*home, QStringLiteral("求职登记")), 0);
  }

  // Broken files are refused with the reason; the preview that was there is gone and the
  // database unchanged.
  void refusals_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("png as xlsx") << "png.xlsx" << "不是有效的 xlsx 文件";
    QTest::newRow("png as csv") << "png.csv" << "不是文本文件";
    QTest::newRow("truncated zip") << "cut.xlsx" << "不是有效的 xlsx 文件";
    QTest::newRow("malformed xml") << "badxml.xlsx" << "工作表的 XML 格式错误";
    QTest::newRow("sheet cut short") << "short.xlsx" << "工作表的 XML 格式错误";
    // The cell asks for string 1 while the table holds only number 0.
    QTest::newRow("bad shared string") << "badshared.xlsx" << "共享字符串编号无效（第 2 行）";
    QTest::newRow("unterminated quote") << "quote.csv" << "第 3 行的引号没有结束";
    // The padding is 1100 * 2^20 = 1,153,433,600 bytes, just over the limit of 2^30 =
    // 1,073,741,824, while the file itself stays small.
    QTest::newRow("zip bomb") << "bomb.xlsx" << "解压后超过 1 GB";
    QTest::newRow("empty") << "empty.csv" << "文件中没有数据";
  }
  void refusals() {
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const QString path = Path(file);
    QFile::remove(path);
    // The length is given because the data holds zero bytes, at which a plain string would end.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20);
    const QByteArray goodRows =
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>姓名</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>张三</t></is></c></row>";
    auto write = [&](const QByteArray& bytes) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    };
    if (file.startsWith("png")) {
      write(png);
    } else if (file == "cut.xlsx") {
      QVERIFY(WriteXlsx(path, goodRows));
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadOnly));
      const QByteArray all = f.readAll();
      f.close();
      // The directory of a zip archive is at its end, so half of the file has none.
      write(all.left(all.size() / 2));
    } else if (file == "badxml.xlsx") {
      QVERIFY(WriteXlsx(path, goodRows + "<row r=\"3\"><c r=\"A3\"><v>1</c></row>"));
    } else if (file == "short.xlsx") {
      // The sheet is shortened before packing, so the archive itself is in order and only the XML
      // ends too early.
      auto parts = XlsxParts(goodRows, {});
      for (auto& p : parts)
        if (p.first.endsWith(QStringLiteral("名单.xml"))) p.second.chop(30);
      QVERIFY(WriteZip(path, parts));
    } else if (file == "badshared.xlsx") {
      QVERIFY(WriteXlsx(path, "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                              "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c></row>",
                        "<si><t>姓名</t></si>"));
    } else if (file == "quote.csv") {
      write("姓名,欲从事岗位\n张三,电工\n李四,\"木工\n王五,厨师\n");
    } else if (file == "bomb.xlsx") {
      // 1.1 GB of blanks deflate to about a megabyte.
      QVERIFY(WriteZip(path, XlsxParts(goodRows, {}), 1100LL << 20));
    } else if (file == "empty.csv") {
      // Line breaks, a separator and blanks only: such lines must not count as data.
      write("\r\n , \r\n");
    }

    // A good file is read first, so that the empty preview at the end proves that the refusal
    // cleared it.
    const QString good = Path(QStringLiteral("good.csv"));
    WriteTable(good, {{"姓名", "欲从事岗位"}, {"张三", "电工"}});
    importForm->kind = Kind::Seekers;
    Choose(good);
    QCOMPARE(importForm->PreviewRows(), 1);
    // Created after the good file, so the count covers the refused one alone.
    MessageRecorder messages;
    Choose(path);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
    // Only the beginning is compared, so details may follow the reason.
    QVERIFY2(messages.last().text.startsWith(QStringLiteral("无法读取文件：") + reason),
             qPrintable(messages.last().text));
    QCOMPARE(importForm->PreviewRows(), 0);
    QCOMPARE(importForm->StringGrid1->rowCount(), 0);
    QCOMPARE(importForm->Edit1->text(), QString());
    QVERIFY(!importForm->BitBtn2->isEnabled());
    QCOMPARE(Count(*home, QStringLiteral("求职登记")), 0);
  }

  // A file longer than the first screen shows that screen at once and reads the rest while
  // the operator looks; "导入" waits for it. Twins across the two parts are still found.
  void restReadLater_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << "long.csv";
    QTest::newRow("xlsx") << "long.xlsx";  // its sheet is read in several pieces
  }
  void restReadLater() {
    QFETCH(QString, file);
    Table table = {{"姓名", "欲从事岗位", "身份证号"}};
    // 300 rows more than the first screen, so a second part has to be read.
    const int n = TimportForm::kFirstScreen + 300;
    for (int i = 0; i < n; ++i) table << QStringList{QStringLiteral("人%1").arg(i), "电工", ""};
    table[1][2] = QStringLiteral("110105194912310038");
    table[n][2] = QStringLiteral("110105194912310038");
    const QString path = Path(file);
    WriteTable(path, table);
    importForm->kind = Kind::Seekers;
    Choose(path);
    QCOMPARE(importForm->PreviewRows(), TimportForm::kFirstScreen);
    // No events have been handled since the click, so the rest is still to come.
    QVERIFY(importForm->reading());
    QVERIFY(!importForm->BitBtn2->isEnabled());
    // Runs the event loop until the rest has been read.
    QTRY_VERIFY(!importForm->reading());
    QCOMPARE(importForm->PreviewRows(), n);
    QCOMPARE(importForm->Verdict(n - 1), QStringLiteral("身份证号与第 2 行相同"));
    // Of the n rows only the later twin is refused; the first one remains importable.
    QCOMPARE(importForm->Label1->text(),
             QStringLiteral("共 %1 行：可导入 %2 行，有问题 1 行").arg(n).arg(n - 1));
    QVERIFY(importForm->BitBtn2->isEnabled());
  }
};

QTEST_MAIN(TestImport)
#include "test_import.moc"
