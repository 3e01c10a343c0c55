// libFuzzer target for the report template reader. An accepted stream is laid out and written
// again; the written stream must read back and write the same bytes. With
// DUZAZOR_FUZZ_SEEDS=<folder> it first writes seed templates there (empty, merged cells with a
// picture and diagonals, an older version without formats and pictures).
#include "FuzzSeeds.h"
#include "report/template/TemplateStream.h"

#include <QBuffer>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray sample(bool picture)
{
    TReportTemplate tpl;
    for (int l = 0; l < 3; ++l) {
        TReportLine *line = tpl.AppendLine();
        for (int c = 0; c < 3; ++c) {
            TReportCell *cell = line->AppendCell();
            cell->SetWidth(60 + 10 * c);
            cell->Text = QStringLiteral("格%1%2").arg(l).arg(c);
            cell->DisplayFormat = c == 2 ? QStringLiteral("#,##0.00") : QString();
            cell->Diagonal = c == 1 ? 0x101 : 0;
        }
    }
    tpl.Line(0)->Cell(0)->AddSlave(tpl.Line(1)->Cell(0));
    tpl.Line(0)->Cell(0)->AddSlave(tpl.Line(2)->Cell(0));
    if (picture) {
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        tpl.Line(1)->Cell(2)->SetPicture(image);
    }
    tpl.Layout(true);
    return templatestream::Write(tpl);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_template_reader";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    fuzzseeds::writeIfAsked([](const fuzzseeds::Save &save) {
        save("empty.tpl", templatestream::Write(TReportTemplate()));
        save("merged_picture.tpl", sample(true));
        QByteArray plain = sample(false);
        save("merged.tpl", plain);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TReportTemplate tpl;
    if (templatestream::Read(bytes, 0, tpl) != templatestream::ReadError::None)
        return 0;
    tpl.Layout(true);
    const QByteArray written = templatestream::Write(tpl);
    TReportTemplate again;
    if (templatestream::Read(written, 0, again) != templatestream::ReadError::None)
        std::abort(); // the writer wrote what the reader refuses
    again.Layout(true);
    if (templatestream::Write(again) != written)
        std::abort();
    return 0;
}
