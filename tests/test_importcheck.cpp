// The import's small routines on case tables: a row's verdict, titles that map by themselves,
// heights, spreadsheet dates and formats, and the CSV reader (encodings, separators, quotes,
// refusals).
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

#include "platform/os/clock.h"
#include "store/importcheck.h"
#include "store/importfile.h"

using importcheck::Kind;

namespace {

// Values for Targets(kind) from "column=value" pairs.
QStringList Row(Kind kind, const QStringList& pairs) {
  // Cells that no pair names stay empty, so a case lists just the columns it is about.
  const auto& targets = importcheck::Targets(kind);
  QStringList v;
  for (size_t i = 0; i < targets.size(); ++i) v << QString();
  for (const QString& p : pairs) {
    // The cut is at the first '=', so a value may contain further ones.
    const int eq = p.indexOf(QLatin1Char('='));
    bool found = false;
    for (size_t i = 0; i < targets.size(); ++i)
      if (targets[i].column == p.left(eq)) {
        v[int(i)] = p.mid(eq + 1);
        found = true;
      }
    // Stops the run at a misspelt column; otherwise the cell would stay empty and the case could
    // get its verdict for the wrong reason.
    if (!found) qFatal("no target %s", qPrintable(p));
  }
  return v;
}

// Every record of a CSV text, cells joined by "|", records by "/".
QString ReadCsv(const QByteArray& bytes, QString* error) {
  QString reason;
  // A text can be refused at two points: here, with no reader and a reason, or during reading,
  // through the reader's own error. Both end up in *error, so callers need not know which it was.
  auto reader = importfile::OpenCsv(bytes, &reason);
  if (!reader) {
    *error = reason;
    return QString();
  }
  QStringList records;
  importfile::Record r;
  while (reader->Next(r)) records << QString::number(r.line) + QLatin1Char(':') + r.cells.join(QLatin1Char('|'));
  *error = reader->error();
  return records.join(QLatin1Char('/'));
}

// The final X lets the "id stored" case try the same number in lower case.
const QString kId1 = QStringLiteral("11010519491231002X");  // valid
const QString kId2 = QStringLiteral("110105194912310038");  // valid
const QString kId3 = QStringLiteral("440524198001010013");  // valid

}  // namespace

// QtTest pairs slots by name: it runs a _data slot first, then the slot without the suffix once
// for each row. The names and types given to addColumn must match those in QFETCH.
class TestImportCheck : public QObject {
  Q_OBJECT
 private slots:
  // Birth dates are judged against today, so the clock stands at 2024-06-01; "born today" and
  // "born tomorrow" would otherwise change meaning with the day of the run.
  void initTestCase() { os::SetClockForTests(QDateTime(QDate(2024, 6, 1), QTime(9, 0))); }
  void cleanupTestCase() { os::SetClockForTests(QDateTime()); }

  // One row per verdict, each the first that applies; earlier rows of the same file are
  // rows 2 and 3 below (an importable one with kId2, a refused one with kId3).
  void seekerVerdict_data() {
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("verdict");
    const QString ok = "欲从事岗位=电工";
    // These are the digits of kId1 without the century 19 and the check character. kId1 is
    // registered in seekerVerdict, yet the row is importable, so the two forms count as different
    // ids.
    QTest::newRow("fine, old form") << QStringList{"姓名=张三", ok, "身份证号=110105491231002"}
                                    << "可导入";
    QTest::newRow("only the two required") << QStringList{"姓名=张三", ok} << "可导入";
    // Several refused rows carry a second, later fault to pin the order of the checks. Here the
    // sex is wrong too, but the missing name must be reported.
    QTest::newRow("no name") << QStringList{ok, "性别=狗"} << "缺少姓名";
    QTest::newRow("no jobs") << QStringList{"姓名=张三", "出生日期=x"} << "缺少欲从事岗位";
    QTest::newRow("bad birth") << QStringList{"姓名=张三", ok, "出生日期=2024-02-30", "身高=x"}
                               << "出生日期不是有效的日期";
    // Reading a two-digit day would find 2024-1-15 and leave a 5 over; the whole text has to be a
    // date.
    QTest::newRow("trailing text") << QStringList{"姓名=张三", ok, "毕业时间=2024-1-155"}
                                   << "毕业时间不是有效的日期";
    QTest::newRow("bad registered") << QStringList{"姓名=张三", ok, "登记时间=昨天"}
                                    << "登记时间不是有效的日期";
    QTest::newRow("slashes and time") << QStringList{"姓名=张三", ok, "登记时间=2024/5/6 10:00:00"}
                                      << "可导入";
    QTest::newRow("born tomorrow") << QStringList{"姓名=张三", ok, "出生日期=2024-06-02"}
                                   << "出生日期不能晚于今天";
    QTest::newRow("born today") << QStringList{"姓名=张三", ok, "出生日期=2024-06-01"} << "可导入";
    QTest::newRow("height text") << QStringList{"姓名=张三", ok, "身高=一米七", "性别=狗"}
                                 << "身高必须是数字";
    // As a number this would be 100 and within range, so it is the notation that is refused.
    QTest::newRow("height exponent") << QStringList{"姓名=张三", ok, "身高=1e2"} << "身高必须是数字";
    // Half a centimetre over the limit is already too much, and a height out of range gets the
    // same message as one that is no number.
    QTest::newRow("height 301") << QStringList{"姓名=张三", ok, "身高=300.5"} << "身高必须是数字";
    QTest::newRow("height negative") << QStringList{"姓名=张三", ok, "身高=-1"} << "身高必须是数字";
    QTest::newRow("height 300") << QStringList{"姓名=张三", ok, "身高=300"} << "可导入";
    QTest::newRow("sex") << QStringList{"姓名=张三", ok, "性别=男性", "身份证号=1"}
                         << "性别只能是“男”或“女”";
    // kId2 with its last digit changed from 8 to 9, so nothing but the check digit can be at
    // fault.
    QTest::newRow("id check digit") << QStringList{"姓名=张三", ok, "身份证号=110105194912310039"}
                                    << "身份证号有误：身份证号校验位不正确";
    QTest::newRow("id length") << QStringList{"姓名=张三", ok, "身份证号=123"}
                               << "身份证号有误：身份证号应为18位（或旧的15位）";
    QTest::newRow("id stored") << QStringList{"姓名=张三", ok, "身份证号=" + kId1.toLower()}
                               << "身份证号与已登记的“李四”（编号 7）相同";
    QTest::newRow("id earlier row") << QStringList{"姓名=张三", ok, "身份证号=" + kId2}
                                    << "身份证号与第 2 行相同";
    // kId3 stood on row 3, which was refused for lack of jobs; an id is remembered only from a row
    // that can be imported.
    QTest::newRow("refused row is no twin") << QStringList{"姓名=张三", ok, "身份证号=" + kId3}
                                            << "可导入";
  }
  void seekerVerdict() {
    QFETCH(QStringList, row);
    QFETCH(QString, verdict);
    importcheck::Known known;
    known.ids.insert(kId1, {7, QStringLiteral("李四")});
    importcheck::Checker checker(Kind::Seekers, &known);
    // These two calls must come before the one under test: they give the checker its memory of
    // rows 2 and 3. Their own verdicts are compared so that a wrong start shows up here.
    QCOMPARE(checker.Verdict(Row(Kind::Seekers, {"姓名=王五", "欲从事岗位=木工", "身份证号=" + kId2}), 2),
             QStringLiteral("可导入"));
    QCOMPARE(checker.Verdict(Row(Kind::Seekers, {"姓名=赵六", "身份证号=" + kId3}), 3),
             QStringLiteral("缺少欲从事岗位"));
    QCOMPARE(checker.Verdict(Row(Kind::Seekers, row), 9), verdict);
  }

  void employerVerdict_data() {
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("verdict");
    const QStringList full{"单位名称=新华公司", "单位地址=东街1号", "联系人=王", "联系方式=123"};
    QTest::newRow("fine") << full << "可导入";
    QTest::newRow("no name") << QStringList{"单位地址=a", "联系人=b", "联系方式=c"} << "缺少单位名称";
    QTest::newRow("no address") << QStringList{"单位名称=a", "联系人=b"} << "缺少单位地址";
    QTest::newRow("no contact") << QStringList{"单位名称=a", "单位地址=b", "联系方式=c"} << "缺少联系人";
    QTest::newRow("no phone") << QStringList{"单位名称=a", "单位地址=b", "联系人=c"} << "缺少联系方式";
    // The parentheses make the date part of a copy of the list; without them it would be fed to
    // the verdict column.
    QTest::newRow("bad date") << (QStringList(full) << "登记时间=2024-13-01") << "登记时间不是有效的日期";
    QTest::newRow("stored") << QStringList{"单位名称=老厂", "单位地址=b", "联系人=c", "联系方式=d"}
                            << "单位名称已登记";
    // "abc" is registered, and names are compared exactly, whereas a lower-case x in an id still
    // matches.
    QTest::newRow("stored differs in case") << QStringList{"单位名称=ABC", "单位地址=b", "联系人=c", "联系方式=d"}
                                            << "可导入";
    QTest::newRow("earlier row") << QStringList{"单位名称=前一家", "单位地址=b", "联系人=c", "联系方式=d"}
                                 << "单位名称与第 4 行相同";
  }
  void employerVerdict() {
    QFETCH(QStringList, row);
    QFETCH(QString, verdict);
    importcheck::Known known;
    known.names.insert(QStringLiteral("老厂"), 3);
    known.names.insert(QStringLiteral("abc"), 4);
    importcheck::Checker checker(Kind::Employers, &known);
    QCOMPARE(checker.Verdict(Row(Kind::Employers, {"单位名称=前一家", "单位地址=a", "联系人=b", "联系方式=c"}), 4),
             QStringLiteral("可导入"));
    QCOMPARE(checker.Verdict(Row(Kind::Employers, row), 9), verdict);
  }

  // A checker starts again on Reset: the rows before are forgotten.
  void resetForgetsRows() {
    // With no registered records given, the rows already seen are all there is to compare against.
    importcheck::Checker checker(Kind::Employers, nullptr);
    const QStringList row = Row(Kind::Employers, {"单位名称=甲", "单位地址=a", "联系人=b", "联系方式=c"});
    QCOMPARE(checker.Verdict(row, 2), QStringLiteral("可导入"));
    QCOMPARE(checker.Verdict(row, 3), QStringLiteral("单位名称与第 2 行相同"));
    checker.Reset();
    // The same call was refused just above, so only the Reset can account for the new verdict.
    QCOMPARE(checker.Verdict(row, 3), QStringLiteral("可导入"));
  }

  // Kind 0 is Seekers and 1 is Employers; an empty column means the title must stay unmapped.
  void matchTitle_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("column");
    QTest::newRow("column") << 0 << "身份证号" << "身份证号";
    // Blanks inside the caption and the full-width colon at its end are ignored.
    QTest::newRow("caption with blanks") << 0 << "姓    名：" << "姓名";
    QTest::newRow("caption QQ") << 0 << "QQ 号 码" << "QQ";
    QTest::newRow("caption region") << 0 << "求职区域" << "求职区域意向";
    QTest::newRow("ideographic blank") << 0 << "性\u3000别" << "性别";
    QTest::newRow("fee never") << 0 << "交费" << "";
    QTest::newRow("status never") << 0 << "状态" << "";
    QTest::newRow("number never") << 0 << "编号" << "";
    QTest::newRow("unknown") << 0 << "爱好" << "";
    QTest::newRow("employer contact") << 1 << "联 系 人：" << "联系人";
    QTest::newRow("employer date") << 1 << "登记时间" << "登记时间";
    QTest::newRow("seeker column on employers") << 1 << "姓名" << "";
  }
  void matchTitle() {
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, column);
    const Kind k = kind ? Kind::Employers : Kind::Seekers;
    const int at = importcheck::MatchTitle(k, title);
    // MatchTitle gives an index into Targets(k), or a negative number for no match, which must not
    // be used as an index. The null string then compares equal to the empty one in the table.
    QCOMPARE(at < 0 ? QString() : importcheck::Targets(k)[size_t(at)].column, column);
  }

  void serialDate_data() {
    QTest::addColumn<double>("serial");
    QTest::addColumn<QString>("date");
    QTest::newRow("1") << 1.0 << "1900-01-01";
    QTest::newRow("59") << 59.0 << "1900-02-28";
    // Spreadsheets count a 29 February 1900 that did not exist. Serial 59 is 28 February and 61 is
    // 1 March, so the offset shifts by one day after 60, and 60 itself has no date.
    QTest::newRow("60 never was") << 60.0 << "";
    QTest::newRow("61") << 61.0 << "1900-03-01";
    QTest::newRow("2000") << 36526.0 << "2000-01-01";
    // The fraction is the time of day, .75 being 18:00, and is dropped.
    QTest::newRow("with time") << 45292.75 << "2024-01-01";
    QTest::newRow("0") << 0.0 << "";
    QTest::newRow("negative") << -3.0 << "";
    QTest::newRow("after 9999") << 2958466.0 << "";
  }
  void serialDate() {
    QFETCH(double, serial);
    QFETCH(QString, date);
    // An invalid QDate prints as an empty string, which is what the refused serials expect.
    QCOMPARE(importfile::SerialDate(serial).toString(QStringLiteral("yyyy-MM-dd")), date);
  }

  void dateFormat_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("date");
    QTest::newRow("built-in 14") << 14 << "" << true;
    QTest::newRow("built-in 0.00") << 2 << "" << false;
    QTest::newRow("general") << 0 << "" << false;
    QTest::newRow("custom date") << 164 << "yyyy-mm-dd" << true;
    QTest::newRow("chinese date") << 176 << "yyyy\"年\"m\"月\"d\"日\"" << true;
    QTest::newRow("money") << 165 << "0.00" << false;
    // The d in [Red] is a colour name's letter; text in brackets, in quotes or after a backslash
    // must not count as a date part.
    QTest::newRow("colour only") << 166 << "[Red]0.00" << false;
    QTest::newRow("quoted letters") << 167 << "0\" days\"" << false;
    QTest::newRow("escaped d") << 168 << "0\\d" << false;
  }
  void dateFormat() {
    QFETCH(int, id);
    QFETCH(QString, code);
    QFETCH(bool, date);
    QCOMPARE(importfile::IsDateFormat(id, code), date);
  }

  // Records as read: blank records skipped, line numbers where each record starts.
  void csv_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("records");
    QTest::newRow("plain") << QByteArray("a,b\r\n1,2\r\n") << "1:a|b/2:1|2";
    QTest::newRow("lf, no last break") << QByteArray("a,b\n1,2") << "1:a|b/2:1|2";
    // If the mark stayed in the text, it would become part of the first title.
    QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF姓名,x\n张三,y") << "1:姓名|x/2:张三|y";
    // The title row has two tabs and one comma; the tab separates and the commas stay in their
    // cells.
    QTest::newRow("tabs") << QByteArray("a\tb\tc,d\n1\t2\t3,4") << "1:a|b|c,d/2:1|2|3,4";
    QTest::newRow("quotes") << QByteArray("\"a,b\",\"say \"\"hi\"\"\"\n\"x\ny\",z\nq,r")
                            << "1:a,b|say \"hi\"/2:x\ny|z/4:q|r";
    QTest::newRow("crlf in quotes") << QByteArray("\"x\r\ny\",z\r\n") << "1:x\r\ny|z";
    QTest::newRow("blank lines skipped") << QByteArray("a,b\n\n , \n1,2\n") << "1:a|b/4:1|2";
    QTest::newRow("empty cells") << QByteArray("a,,c\n,,3\n") << "1:a||c/2:||3";
    QTest::newRow("quote inside field kept") << QByteArray("a\"b,c\n") << "1:a\"b|c";
    // The apostrophe goes when = or - follows it, but stays in front of an ordinary letter.
    QTest::newRow("formula guard undone") << QByteArray("'=1+2,'-5,'x\n") << "1:=1+2|-5|'x";
  }
  void csv() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, records);
    QString error;
    QCOMPARE(ReadCsv(bytes, &error), records);
    QCOMPARE(error, QString());
  }

  // Encodings: GB18030 (what a Chinese spreadsheet saves), UTF-16 with its BOM.
  void csvEncodings() {
    // The character 𠀀 lies beyond U+FFFF, so it takes four bytes in GB18030 and a surrogate pair
    // in a QString.
    const QString text = QStringLiteral("姓名,欲从事岗位\r\n张三,电工\r\n𠀀,鑫\r\n");
    QStringEncoder gb("GB18030");
    // Whether Qt offers this encoding depends on how it was built; without it the comparison below
    // would mean nothing.
    QVERIFY(gb.isValid());
    const QByteArray gbBytes = gb(text);
    QString error;
    QCOMPARE(ReadCsv(gbBytes, &error), QStringLiteral("1:姓名|欲从事岗位/2:张三|电工/3:𠀀|鑫"));
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
    QCOMPARE(ReadCsv(utf16(QStringLiteral("a\tb\n张三\t电工")), &error),
             QStringLiteral("1:a|b/2:张三|电工"));
  }

  void csvRefusals_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // The length is given because the data holds zero bytes, at the first of which QByteArray
    // would otherwise end.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "不是文本文件";
    QTest::newRow("zip renamed") << QByteArray("PK\x03\x04\x14\0\0\0", 8) << "不是文本文件";
    QTest::newRow("unterminated quote") << QByteArray("a,b\n1,\"2\n3,4\n") << "第 2 行的引号没有结束";
    QTest::newRow("text after quote") << QByteArray("a,b\n\"1\"x,2\n") << "第 2 行：引号结束后还有字符";
    // 0x81 cannot start a UTF-8 character, and as a GB18030 lead byte it cannot be followed by
    // 0x20.
    QTest::newRow("neither utf-8 nor gb18030") << QByteArray("a,\x81\x20\n") << "文件编码无法识别（应为 UTF-8 或 GB18030）";
  }
  void csvRefusals() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString error;
    ReadCsv(bytes, &error);
    QCOMPARE(error, reason);
  }

  // More than the row limit after the title row is refused, the limit itself is not.
  void rowLimit() {
    QByteArray bytes("n\n");
    bytes.reserve(importfile::kMaxRows * 2 + 10);
    for (int i = 0; i < importfile::kMaxRows; ++i) bytes.append("x\n");
    QString reason;
    auto reader = importfile::OpenCsv(bytes, &reason);
    importfile::Record r;
    int n = 0;
    while (reader->Next(r)) ++n;
    QCOMPARE(reader->error(), QString());
    // The title row is returned as a record too, hence one more than the limit.
    QCOMPARE(n, importfile::kMaxRows + 1);
    bytes.append("x\n");
    reader = importfile::OpenCsv(bytes, &reason);
    // The refusal comes from the reader while it reads, so the loop has to run to its end before
    // the error is checked.
    while (reader->Next(r)) {
    }
    QCOMPARE(reader->error(), QStringLiteral("文件超过 1000000 行"));
  }

  void heights_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("int") << "170" << true;
    QTest::newRow("decimal") << "170.5" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("dot only") << "." << false;
    QTest::newRow("trailing dot") << "170." << false;
    QTest::newRow("exponent") << "1e2" << false;
    QTest::newRow("inf") << "inf" << false;
    QTest::newRow("plus") << "+170" << false;
    QTest::newRow("full-width") << "１７０" << false;
    QTest::newRow("over") << "300.01" << false;
  }
  void heights() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(importcheck::IsHeight(text), ok);
  }
};

// The tests need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestImportCheck)
#include "test_importcheck.moc"
