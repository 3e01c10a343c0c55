// libFuzzer target for the parent's side of the .xls reader. libfreexl reads each workbook in a
// child process of its own, and a hostile file may take that child over (the library over-reads
// on some damaged files), so what the parent must survive is any report coming back through the
// pipe: each input is such a report, read as the parent reads it. A report that is taken must
// hold a sheet a caller can walk. Seeds (DUZAZOR_FUZZ_SEEDS, see FuzzSeeds.h): the reports of the
// reader's test workbook, read for real, and of a failure and an empty sheet.
#include "FuzzSeeds.h"
#include "platform/office/SheetInternal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void writeSeeds(const fuzzseeds::Save &save)
{
    const QString fixture = QStringLiteral(DUZAZOR_SOURCE_DIR "/tests/data/import_sheet.xls");
    const office::SheetResult read = office::detail::readXlsFile(fixture);
    if (read.ok())
        save("import_sheet.report", office::detail::writeSheetReport(read));
    else
        std::fprintf(stderr, "seed import_sheet.report not written: %s\n", qPrintable(read.message));
    save("damaged.report", office::detail::writeSheetReport(office::detail::failure(
                               office::SheetError::Damaged, "x.xls", "FreeXL -7")));
    office::SheetResult empty;
    empty.sheet.name = QStringLiteral("Sheet1");
    save("empty.report", office::detail::writeSheetReport(empty));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzseeds::writeIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray report =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    office::SheetResult result;
    if (!office::detail::readSheetReport(report, &result))
        return 0;
    // Walked as the import does: every row within the title row's columns.
    qsizetype total = result.message.size();
    for (int r = 0; r < result.sheet.rowCount(); ++r) {
        if (result.sheet.rows[r].size() > result.sheet.columnCount())
            abort();
        for (int c = 0; c < result.sheet.columnCount(); ++c)
            total += result.sheet.cell(r, c).size();
        total += result.sheet.isBlankRow(r);
    }
    static volatile qsizetype sink;
    sink = total;
    return 0;
}
