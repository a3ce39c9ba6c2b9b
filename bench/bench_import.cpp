// The import's figures: a workbook of 100 000 seekers read, checked and imported into a copy
// of the benchmark database, and the preview's first screen after choosing it.
#include <zip.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

#include "bench_common.h"
#include "maintenance/dataimport.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/widgets/msgbox.h"
#include "store/idcard.h"
#include "store/seekercheck.h"
#include "store/tessaryDM.h"

namespace {

// Writes an xlsx workbook of 100 000 made-up seekers by hand, then times the import window on it
// twice: up to the first painted screen, and through to the rows being stored. Each timing has its
// own indexed copy of the database and its own data module, so the import starts from a file the
// preview never touched. The workbook's parts depend on each other: cells hold indexes into the
// shared strings and the styles, so the string table is built after the sheet.
constexpr int kRows = 100000;

// The type "s" makes the value a position in the shared string table, counted from 0, and not the
// text itself.
QByteArray Cell(const QByteArray& ref, int shared) {
  return "<c r=\"" + ref + "\" t=\"s\"><v>" + QByteArray::number(shared) + "</v></c>";
}

// A workbook as a spreadsheet program saves it: texts as shared strings, heights as numbers,
// dates as serial numbers under a date format. ID numbers are valid and new.
bool WriteWorkbook(const QString& path) {
  const QStringList surnames = QString::fromUtf8("王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱").split(u' ');
  const QString given = QString::fromUtf8("伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚");
  const QStringList trades = QString::fromUtf8("普工 电工 焊工 厨师 服务员 保安 司机 文员").split(u' ');
  const QStringList education = QString::fromUtf8("初中 高中 中专 大专 本科").split(u' ');
  const QStringList titles = QString::fromUtf8(
      "姓名 性别 身份证号 出生日期 身高 学历 手机 欲从事岗位 家庭住址 登记时间").split(u' ');

  QStringList strings;
  QHash<QString, int> index;
  // Gives each distinct text one index in order of first use, so the ten titles take 0 to 9 and a
  // repeated text gets its first index again.
  auto shared = [&](const QString& s) {
    auto it = index.constFind(s);
    if (it != index.constEnd()) return *it;
    strings << s;
    index.insert(s, int(strings.size()) - 1);
    return int(strings.size()) - 1;
  };

  // Texts go into the XML unescaped, so the word lists above must stay free of characters such as
  // & and <.
  QByteArray sheet =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
  sheet += "<row r=\"1\">";
  for (int c = 0; c < titles.size(); ++c)
    sheet += Cell(QByteArray(1, char('A' + c)) + "1", shared(titles[c]));
  sheet += "</row>";
  // The day from which spreadsheet serial dates count for dates since March 1900: 1970-01-01
  // becomes 25569.
  const QDate epoch(1899, 12, 30);
  for (int i = 0; i < kRows; ++i) {
    const QByteArray r = QByteArray::number(i + 2);
    const QDate birth = QDate(1970, 1, 1).addDays(i % 12000);
    // The birth date repeats after 12000 rows and the three-digit number then goes up by one, so
    // no two rows share an ID. For i = 25000 the date is 1972-09-27 and the number 002. That makes
    // 17 digits, and the check character is the 18th.
    QString id = QStringLiteral("659001") + birth.toString(QStringLiteral("yyyyMMdd")) +
                 QStringLiteral("%1").arg(i / 12000, 3, 10, QLatin1Char('0'));
    id += idcard::CheckCharacter(id);
    const QString name = surnames[i % surnames.size()] + given[i % given.size()] +
                         given[(i / given.size()) % given.size()];
    sheet += "<row r=\"" + r + "\">";
    sheet += Cell("A" + r, shared(name));
    sheet += Cell("B" + r, shared(i % 2 ? QStringLiteral("男") : QStringLiteral("女")));
    // Written as text because a number cell keeps only about 15 digits exactly and the check
    // character may be X. Inline, it also spares the shared table 100 000 entries used once each.
    sheet += "<c r=\"C" + r + "\" t=\"inlineStr\"><is><t>" + id.toUtf8() + "</t></is></c>";
    // Style 1 is the second cellXfs entry of styles.xml below, number format 14, a date; without
    // it the cell would read as a plain number.
    sheet += "<c r=\"D" + r + "\" s=\"1\"><v>" + QByteArray::number(epoch.daysTo(birth)) + "</v></c>";
    sheet += "<c r=\"E" + r + "\"><v>" + QByteArray::number(150 + i % 40) + ".5</v></c>";
    sheet += Cell("F" + r, shared(education[i % education.size()]));
    sheet += "<c r=\"G" + r + "\" t=\"inlineStr\"><is><t>1" + QByteArray::number(3800000000LL + i) +
             "</t></is></c>";
    sheet += Cell("H" + r, shared(trades[i % trades.size()]));
    sheet += "<c r=\"I" + r + "\" t=\"inlineStr\"><is><t>" +
             QStringLiteral("河南省郑州市金水区花园路%1号").arg(i % 500).toUtf8() + "</t></is></c>";
    sheet += "<c r=\"J" + r + "\" s=\"1\"><v>" +
             QByteArray::number(epoch.daysTo(QDate(2023, 1, 1).addDays(i % 365))) + "</v></c>";
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";

  QByteArray sst = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
                   "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  for (const QString& s : strings) sst += "<si><t>" + s.toUtf8() + "</t></si>";
  sst += "</sst>";
  // The sheet is found through rId1: workbook.xml names it and the relationships part maps it to
  // worksheets/sheet1.xml, so the ID and the path must agree in all three places.
  const QList<QPair<QByteArray, QByteArray>> parts = {
      {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
      {"xl/workbook.xml",
       "<?xml version=\"1.0\"?><workbook "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
       "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<?xml version=\"1.0\"?><Relationships><Relationship Id=\"rId1\" "
       "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/styles.xml",
       "<?xml version=\"1.0\"?><styleSheet><cellXfs count=\"2\"><xf numFmtId=\"0\"/>"
       "<xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
      {"xl/sharedStrings.xml", sst},
      {"xl/worksheets/sheet1.xml", sheet},
  };
  zipFile z = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  if (!z) return false;
  bool ok = true;
  for (const auto& [name, content] : parts) {
    zip_fileinfo info{};
    ok = ok && zipOpenNewFileInZip64(z, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                     Z_DEFLATED, 6, 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(z, content.constData(), unsigned(content.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(z) == ZIP_OK;
  }
  // zipClose stands first so that it runs, and releases the handle, even after a part has failed;
  // its own failure counts as well.
  return zipClose(z, nullptr) == ZIP_OK && ok;
}

// A copy of the benchmark database with the delivered duplicate look-up indexes.
QString Copy(const BenchEnv& env, const QTemporaryDir& dir, const QString& name) {
  const QString file = dir.filePath(name);
  // QFile::copy doesn't overwrite a file, so an earlier copy of this name has to go first.
  QFile::remove(file);
  QFile::copy(env.dbFile, file);
  db::Connection c;
  c.open(file, env.key);
  c.exec(QStringLiteral("create index if not exists [求职登记_身份证号] on [求职登记] (%1)")
             .arg(seekercheck::kIdKey));
  c.exec(QStringLiteral("create index if not exists [求职登记_手机] on [求职登记] (%1)")
             .arg(seekercheck::kMobileKey));
  c.close();
  return file;
}

}  // namespace

void RunImportBenchmarks(const BenchEnv& env) {
  QTemporaryDir dir;
  const QString book = dir.filePath(QStringLiteral("seekers.xlsx"));
  if (!WriteWorkbook(book)) {
    std::fprintf(stderr, "import: cannot write the workbook\n");
    return;
  }
  std::fprintf(stderr, "import: workbook of %d seekers, %.1f MB\n", kRows,
               double(QFileInfo(book).size()) / 1048576.0);
  QString said;
  // Answers without a window, so a message can't hold up the run, and keeps the text for the
  // reports below. It writes to a local variable and so has to be removed before the function
  // returns.
  SetMessageResponder([&](const Message& m) {
    said = m.text;
    return MsgResult::Ok;
  });

  // import_preview_ms: choosing the file until its first screen is painted.
  tessaryDMForm = new TtessaryDMForm;
  tessaryDMForm->mainADOC->open(Copy(env, dir, QStringLiteral("preview.zrd")), env.key);
  importForm = new TimportForm;
  importForm->kind = importcheck::Kind::Seekers;
  importForm->show();
  QApplication::processEvents();
  const double previewMs = MedianMs(kRuns, [&] {
    importForm->LoadFile(book);
    importForm->StringGrid2->viewport()->repaint();
  });
  // The preview time counts for one screen of rows loaded without a message, so anything else is
  // reported.
  if (importForm->PreviewRows() != TimportForm::kFirstScreen || !said.isEmpty())
    std::fprintf(stderr, "import: preview showed %d rows (%s)\n", importForm->PreviewRows(),
                 qPrintable(said));
  importForm->hide();
  delete importForm;
  tessaryDMForm->CloseAll();
  delete tessaryDMForm;

  // import_xlsx_s: reading, checking and importing every row, the seeker list open (the
  // write guard reopens it with the new rows).
  tessaryDMForm = new TtessaryDMForm;
  tessaryDMForm->mainADOC->open(Copy(env, dir, QStringLiteral("import.zrd")), env.key);
  tessaryDMForm->ADODS_qzdj->open();
  importForm = new TimportForm;
  importForm->kind = importcheck::Kind::Seekers;
  QElapsedTimer t;
  t.start();
  // Processor time of the whole process, its threads added together, so it can exceed the elapsed
  // time.
  const std::clock_t cpu = std::clock();
  importForm->LoadFile(book);
  // Reads what LoadFile has left, so that the count of importable rows and the import itself cover
  // the whole workbook.
  importForm->FinishReading();
  std::fprintf(stderr, "import: read and checked in %.2f s\n", double(t.nsecsElapsed()) / 1e9);
  const int importable = importForm->Importable();
  QElapsedTimer t2;
  t2.start();
  importForm->BitBtn2->click();
  std::fprintf(stderr, "import: written in %.2f s\n", double(t2.nsecsElapsed()) / 1e9);
  // t has been running since before LoadFile, so this covers reading, checking and writing, while
  // t2 covers the writing alone.
  const double importS = double(t.nsecsElapsed()) / 1e9;
  std::fprintf(stderr, "import: %.2f s of processor time\n", double(std::clock() - cpu) / CLOCKS_PER_SEC);
  std::fprintf(stderr, "import: %d importable, %s; the list holds %d seekers\n", importable,
               qPrintable(said), tessaryDMForm->ADODS_qzdj->recordCount());
  delete importForm;
  importForm = nullptr;
  tessaryDMForm->CloseAll();
  delete tessaryDMForm;
  tessaryDMForm = nullptr;
  SetMessageResponder({});

  PrintFigure(QStringLiteral("import_xlsx_s"), importS, QStringLiteral("s"), 10);
  PrintFigure(QStringLiteral("import_preview_ms"), previewMs, QStringLiteral("ms"), 1000);
}
