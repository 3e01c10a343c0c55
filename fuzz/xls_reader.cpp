// libFuzzer target for the .xls reader: each input is written to a temporary file, since
// libfreexl reads only from files, and read with office::readFirstSheet. Seeds: the workbook
// of the reader's tests (DUZAZOR_FUZZ_SEEDS, see FuzzSeeds.h). libfreexl itself is not
// instrumented, so the fuzzer learns only from the project's code.
// The reader runs libfreexl in a child process; when the library faults there (it over-reads
// on some damaged files), AddressSanitizer reports it from the child and libFuzzer writes that
// input as a "crash-" file, while this process goes on: such reports are contained faults.
// A fault of the program itself ends the run. Run it with -artifact_prefix=<scratch folder>/.
#include "FuzzSeeds.h"
#include "platform/office/SheetReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>

namespace {

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzseeds::writeIfAsked([](const fuzzseeds::Save &save) {
        // The build gives this file's full path, so the test data is found beside it.
        QFile fixture(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(
            QStringLiteral("../tests/data/import_sheet.xls")));
        if (fixture.open(QIODevice::ReadOnly))
            save("import_sheet.xls", fixture.readAll());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = workDir().filePath(QStringLiteral("input.xls"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const office::SheetResult result = office::readFirstSheet(path);
    qsizetype total = result.sheet.columnCount();
    for (int r = 0; r < result.sheet.rowCount(); ++r)
        total += result.sheet.cell(r, 0).size();
    static volatile qsizetype sink;
    sink = total;
    return 0;
}
