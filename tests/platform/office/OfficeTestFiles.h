#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <ostream>

// Files for the spreadsheet tests, made by the tests themselves.
namespace officetest {

using Parts = QList<QPair<QString, QByteArray>>;

// A zip package with the given parts (name, content), as bytes.
QByteArray zipPackage(const Parts &parts);
// One part of a zip package; empty when it has none.
QByteArray zipPart(const QByteArray &package, const QString &name);

// The parts of a minimal .xlsx workbook around one worksheet's <sheetData> content, with
// optional shared strings (<si> elements) and cell formats (<numFmts> and <cellXfs> content).
Parts minimalWorkbook(const QByteArray &sheetData, const QByteArray &sharedItems = {},
                      const QByteArray &styles = {}, const QByteArray &workbookExtra = {});

QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace officetest

// Readable texts in the failure messages of GoogleTest.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
