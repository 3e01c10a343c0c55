/*
 * Builds the small zip packages that the office tests read, and takes packages apart again.
 * minimalWorkbook makes a list of named parts, zipPackage turns such a list into the bytes of a
 * package, and zipPart fetches the content of one part. Problems in building a package or in
 * reading and writing files are reported through ADD_FAILURE, which lets the test go on, so a
 * caller may receive empty bytes after a failure.
 */
#include "OfficeTestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

namespace officetest {

// The archive is built in a temporary directory that disappears on return, so the result is read
// back into memory first.
QByteArray zipPackage(const Parts &parts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("package.zip");
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        ADD_FAILURE() << "zip_open " << error;
        return {};
    }
    // The contents must live until zip_close writes them.
    const Parts kept = parts;
    for (const auto &[name, content] : kept) {
        // The final 0 tells libzip not to free the buffer; it does not copy it either and only
        // keeps the pointer.
        zip_source_t *source = zip_source_buffer(archive, content.constData(), content.size(), 0);
        if (zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // The archive owns the source only after a successful add; otherwise it must be freed
            // here. The loop then goes on with the next part.
            zip_source_free(source);
            ADD_FAILURE() << "zip_file_add " << name.toStdString();
        }
    }
    // The file is written only now. A failed close leaves the archive open, so the error text is
    // taken first and the archive is then discarded.
    if (zip_close(archive) != 0) {
        ADD_FAILURE() << "zip_close " << zip_strerror(archive);
        zip_discard(archive);
        return {};
    }
    return readFile(path);
}

// An unreadable package, an absent part and an empty part all give empty bytes, and no failure is
// recorded, so a caller can also use it to see that a part is absent.
QByteArray zipPart(const QByteArray &package, const QString &name)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(package.constData(), package.size(), 0, &error);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        // Once opened, the archive owns the source. It is freed here only because the open did not
        // succeed.
        zip_source_free(source);
        return {};
    }
    QByteArray out;
    if (zip_file_t *file = zip_fopen(archive, name.toUtf8().constData(), 0)) {
        char buffer[4096];
        zip_int64_t n;
        // Zero means the end and a negative count an error; in both cases the bytes read so far
        // are returned.
        while ((n = zip_fread(file, buffer, sizeof buffer)) > 0)
            out.append(buffer, qsizetype(n));
        zip_fclose(file);
    }
    zip_discard(archive);
    return out;
}

// The arguments are pasted in as raw XML, so the caller must escape texts. Shared strings and
// styles get a part only when they are not empty, and workbookExtra goes before the sheets
// element.
Parts minimalWorkbook(const QByteArray &sheetData, const QByteArray &sharedItems,
                      const QByteArray &styles, const QByteArray &workbookExtra)
{
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    Parts parts;
    parts.append({QStringLiteral("[Content_Types].xml"),
                  QByteArray("<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/"
                  "package/2006/content-types\"/>")});
    parts.append({"_rels/.rels",
                  "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
                  "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + rel
                      + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    parts.append({"xl/workbook.xml",
                  "<?xml version=\"1.0\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\">"
                      + workbookExtra
                      + "<sheets><sheet name=\"数据\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"});
    QByteArray relations = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas."
                           "openxmlformats.org/package/2006/relationships\">"
                           "<Relationship Id=\"rId1\" Type=\"" + rel
                           + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    // The relationship and its part are added together, so no target points to nothing. The ids
    // are fixed: styles keep rId3 even without shared strings.
    if (!sharedItems.isEmpty()) {
        relations += "<Relationship Id=\"rId2\" Type=\"" + rel
                     + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        parts.append({"xl/sharedStrings.xml",
                      "<?xml version=\"1.0\"?><sst xmlns=\"" + main + "\">" + sharedItems + "</sst>"});
    }
    if (!styles.isEmpty()) {
        // A leading slash makes the target count from the package root, while the other targets
        // are relative to xl/. A reader has to resolve both kinds.
        relations += "<Relationship Id=\"rId3\" Type=\"" + rel + "/styles\" Target=\"/xl/styles.xml\"/>";
        parts.append({"xl/styles.xml",
                      "<?xml version=\"1.0\"?><styleSheet xmlns=\"" + main + "\">" + styles
                          + "</styleSheet>"});
    }
    // Can be added only here, when all the optional relationships have been collected.
    parts.append({"xl/_rels/workbook.xml.rels", relations + "</Relationships>"});
    parts.append({"xl/worksheets/sheet1.xml",
                  "<?xml version=\"1.0\"?><worksheet xmlns=\"" + main + "\"><sheetData>" + sheetData
                      + "</sheetData></worksheet>"});
    return parts;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too, not just a file that does not open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

} // namespace officetest
