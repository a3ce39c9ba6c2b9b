/*
 * Writes small workbooks for import tests with minizip. WriteXlsx wraps the caller's row XML in
 * the parts from XlsxParts and hands them to WriteZip, which can also be called directly with
 * altered parts or with padding. The workbook holds two sheets arranged so that a reader has to
 * follow the relationships to find the first.
 */
#include "support/xlsxfile.h"

#include <QFile>
#include <zip.h>

bool WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts,
              qint64 padding) {
  zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const auto& [name, content] : parts) {
    zip_fileinfo info{};
    // Once a step fails, `ok` skips all later ones, but the loop still runs out so that the
    // archive gets closed below.
    ok = ok && zipOpenNewFileInZip64(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr,
                                     0, nullptr, Z_DEFLATED, 1, 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, content.constData(), unsigned(content.size())) == ZIP_OK;
    if (ok && padding > 0 && name.endsWith(QLatin1String("sheet1.xml"))) {
      // Written in blocks of 1 MiB, so padding is rounded up: 1.5 MiB gives two blocks. Blanks
      // compress well, which makes an entry that is huge when unpacked but small on disk.
      const QByteArray blanks(1 << 20, ' ');
      for (qint64 left = padding; ok && left > 0; left -= blanks.size())
        ok = zipWriteInFileInZip(zip, blanks.constData(), unsigned(blanks.size())) == ZIP_OK;
    }
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  // zipClose stands first so that it runs, and releases the archive, even after an earlier
  // failure.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

QList<QPair<QString, QByteArray>> XlsxParts(const QByteArray& rows, const QByteArray& shared) {
  const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  QList<QPair<QString, QByteArray>> parts;
  parts << qMakePair(QStringLiteral("[Content_Types].xml"),
                     QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                                "xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                "content-types\"/>"));
  // The first sheet is tied to rId7 and the second to rId8; only the relationships part says which
  // files these are.
  parts << qMakePair(
      QStringLiteral("xl/workbook.xml"),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + ns +
          " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<sheets><sheet name=\"名单\" sheetId=\"1\" r:id=\"rId7\"/>"
          "<sheet name=\"other\" sheetId=\"2\" r:id=\"rId8\"/></sheets></workbook>");
  // Listed in the reverse of the sheet order, with one relative and one absolute target. A reader
  // that goes by position or by the name sheet1.xml ends up in the wrong sheet.
  parts << qMakePair(
      QStringLiteral("xl/_rels/workbook.xml.rels"),
      QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                 "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId8\" Target=\"worksheets/sheet1.xml\"/>"
                 "<Relationship Id=\"rId7\" Target=\"/xl/worksheets/名单.xml\"/>"
                 "</Relationships>"));
  // A cell's s attribute is an index into cellXfs: 1 is the built-in date format 14, 2 the custom
  // yyyy-mm-dd and 3 the number format 0.00.
  parts << qMakePair(
      QStringLiteral("xl/styles.xml"),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet " + ns +
          "><numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/>"
          "<numFmt numFmtId=\"165\" formatCode=\"0.00\"/></numFmts>"
          "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
          "<xf numFmtId=\"165\"/></cellXfs></styleSheet>");
  // Without shared strings the part is left out altogether, as in a workbook with inline strings
  // only.
  if (!shared.isEmpty())
    parts << qMakePair(QStringLiteral("xl/sharedStrings.xml"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst " + ns + ">" + shared +
                           "</sst>");
  // `rows` goes in unescaped, so the caller passes complete row elements; this also allows
  // deliberately odd XML.
  const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + ns +
                           "><sheetData>" + rows + "</sheetData></worksheet>";
  parts << qMakePair(QStringLiteral("xl/worksheets/名单.xml"), sheet);
  // The second sheet, which the import must not read.
  parts << qMakePair(QStringLiteral("xl/worksheets/sheet1.xml"),
                     "<?xml version=\"1.0\"?><worksheet " + ns +
                         "><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>wrong "
                         "sheet</t></is></c></row></sheetData></worksheet>");
  return parts;
}

bool WriteXlsx(const QString& path, const QByteArray& rows, const QByteArray& shared) {
  return WriteZip(path, XlsxParts(rows, shared));
}
