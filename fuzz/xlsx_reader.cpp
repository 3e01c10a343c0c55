// libFuzzer target for the .xlsx reader. The first byte chooses what the rest is:
// even - the bytes of a whole package, read as they are;
// odd  - the texts of the workbook's parts, separated by "|||" (workbook, its relationships,
//        the worksheet, the shared strings, the styles), packed here into a package first, so
//        that the XML readers are reached without the fuzzer having to keep zip checksums right.
// With DUZAZOR_FUZZ_SEEDS=<folder> the target first writes seed inputs of both kinds there.
#include "FuzzSeeds.h"
#include "platform/office/SheetReader.h"
#include "platform/office/SheetWriter.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cstdint>
#include <zip.h>

namespace {

// The order is part of the input format: the n-th text of an odd input becomes the n-th name here.
// Reordering changes what saved inputs mean, and a new name also needs the 5 and 4 in the
// splitting loop raised.
const char *const kPartNames[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                  "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml",
                                  "xl/styles.xml"};
const QByteArray kSeparator = "|||";

// Its target must stay equal to the first entry of kPartNames. It is supplied here, so an odd
// input does not have to carry it.
const QByteArray kRootRelations =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
    "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
    "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";

// A stored (uncompressed) zip package of the given parts, built in memory.
QByteArray pack(const QList<QPair<QByteArray, QByteArray>> &parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // The archive takes over one reference and drops it when closed. This second one keeps the
    // buffer alive, so that the finished package can be read from it afterwards.
    zip_source_keep(buffer);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    QByteArray out;
    if (archive) {
        for (const auto &[name, content] : parts) {
            // The last argument 0 leaves the bytes with the caller: libzip reads them only in
            // zip_close, so the parts must live until then.
            zip_source_t *source =
                zip_source_buffer(archive, content.constData(), content.size(), 0);
            const zip_int64_t index = zip_file_add(archive, name.constData(), source, 0);
            // A successful add hands the source to the archive; after a failed one it is still
            // ours to free.
            if (index < 0)
                zip_source_free(source);
            else
                zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        if (zip_close(archive) == 0 && zip_source_open(buffer) == 0) {
            char chunk[65536];
            zip_int64_t n;
            while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0)
                out.append(chunk, qsizetype(n));
            zip_source_close(buffer);
        } else {
            zip_discard(archive);
        }
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

QByteArray partsInput(const QByteArray &package)
{
    // The odd first byte makes LLVMFuzzerTestOneInput take the rest as separated parts. If the
    // package does not open, this byte alone is returned.
    QByteArray out(1, '\1');
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(package.constData(), package.size(), 0, &error);
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive)
        return out;
    for (const char *name : kPartNames) {
        // Compares pointers, not texts: true for every name but the first. The separator is
        // written even for a part the package lacks, so the later parts keep their positions.
        if (name != kPartNames[0])
            out += kSeparator;
        if (zip_file_t *file = zip_fopen(archive, name, 0)) {
            char chunk[65536];
            zip_int64_t n;
            while ((n = zip_fread(file, chunk, sizeof chunk)) > 0)
                out.append(chunk, qsizetype(n));
            zip_fclose(file);
        }
    }
    // Nothing was changed, so there is nothing to write back; this also frees the source, which
    // the archive owns since it was opened.
    zip_discard(archive);
    return out;
}

void writeSeeds(const fuzzseeds::Save &save)
{
    QTemporaryDir dir;
    office::SheetWriter writer(QStringLiteral("客户资料"));
    writer.setText(1, 1, "客户编号");
    writer.setText(1, 3, "余额");
    writer.setText(1, 4, "日期");
    writer.setNumberFormat(2, 1, "@");
    writer.setText(2, 1, "13812345678");
    // Holds _x000D_, the form in which OOXML escapes a carriage return, as plain cell text.
    writer.setText(2, 2, "x_x000D_y");
    writer.setNumberFormat(2, 3, "#,##0.00;[Red]-#,##0.00");
    writer.setText(2, 3, "-12.5");
    writer.setText(2, 4, "2024-03-15");
    writer.setNumberFormat(3, 4, "[$-804]yyyy\"年\"m\"月\"d\"日\" h:mm");
    // Day 45366 is 2024-03-15, the date written as text in the row above, and .75 of a day is
    // 18:00.
    writer.setNumber(3, 4, 45366.75);
    writer.setColumnWidth(1, 20);
    const QString path = dir.filePath("seed.xlsx");
    QFile file(path);
    if (!writer.save(path) || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray package = file.readAll();
    // One package gives both seeds: the even byte 0 in front selects the reading as it is,
    // partsInput puts the odd one.
    save("package.seed", QByteArray(1, '\0') + package);
    save("parts.seed", partsInput(package));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzseeds::writeIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // Refers to the fuzzer's buffer without copying, which holds for the length of this call.
    const QByteArray rest =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    QByteArray package;
    if ((data[0] & 1) == 0) {
        package = rest;
    } else {
        QList<QPair<QByteArray, QByteArray>> parts = {{"_rels/.rels", kRootRelations}};
        qsizetype start = 0;
        // The fifth part takes all that is left, further separators included. With fewer
        // separators the remaining parts are absent from the package: "A|||B" gives a workbook A
        // and relationships B only, while "A|||" gives A and empty relationships.
        for (int index = 0; index < 5; ++index) {
            qsizetype end = index < 4 ? rest.indexOf(kSeparator, start) : -1;
            if (end < 0)
                end = rest.size();
            parts.append({kPartNames[index], rest.mid(start, end - start)});
            if (end >= rest.size())
                break;
            start = end + kSeparator.size();
        }
        package = pack(parts);
    }
    const office::SheetResult result = office::readXlsxSheet(package, QStringLiteral("fuzz.xlsx"));
    // Touch what a caller touches.
    qsizetype total = 0;
    // The result is walked whether or not the read succeeded, so a refused package must also leave
    // a sheet that can be walked.
    for (int r = 0; r < result.sheet.rowCount(); ++r)
        total += result.sheet.isBlankRow(r) ? 0 : result.sheet.cell(r, 0).size();
    // The volatile store keeps the compiler from dropping the walk as unused work.
    static volatile qsizetype sink;
    sink = total;
    return 0;
}
