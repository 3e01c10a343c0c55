// A 60,000-row .xls export through TDatasetToExcel (data set walk, field types, GBK, checked
// temporary file), against a bare loop writing the same BIFF records from prepared values.
// Same run, best of a few; prints the times and the ratio.
#include "BenchSize.h"
#include "platform/data/DataSet.h"
#include "platform/text/Gbk.h"
#include "platform/ui/MessageBox.h"
#include "report/xls/DatasetToExcel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int kRows = 60000; // 500 under --smoke
constexpr int kRuns = 3;

class QuietResponder : public ui::MessageResponder
{
public:
    // Answers at once with the escape answer for the buttons offered, so a message raised during
    // an export cannot leave the run waiting for a user.
    ui::MessageAnswer respond(const ui::MessageRequest &r) override { return ui::escapeAnswer(r.buttons); }
};

// Returns milliseconds. The smallest time is kept because other load on the machine can only add
// to a run; the first run replaces the 1e300 start.
double best(const std::function<void()> &run)
{
    double fastest = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

} // namespace

int main(int argc, char **argv)
{
    // QApplication picks its platform plugin while it is constructed, so the variable has to be
    // set before that; a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kRows = bench::sized(bench::takeSmoke(argc, argv), kRows, 500);
    QApplication app(argc, argv);
    QuietResponder quiet;
    ui::setMessageResponder(&quiet);
    QTemporaryDir dir;
    TMemoryDataSet ds;
    ds.AddField("CODE", ftString, 10);
    ds.AddField("NAME", ftString, 60);
    ds.AddField("QTY", ftInteger);
    ds.AddField("AMOUNT", ftFloat);
    ds.CreateDataSet();
    // Record 7 is C00007, 螺丝钉第7号, 7 and 87.5. The prepared rows further down repeat these
    // expressions, and the two must stay in step or the files differ.
    for (int i = 1; i <= kRows; ++i)
        ds.AppendRecord({QString("C%1").arg(i, 5, 10, QChar('0')), QString("螺丝钉第%1号").arg(i), i % 500,
                         i * 12.5});
    const TExcelFieldArray columns = {{"CODE", "", "编号"}, {"NAME", "", "品名"}, {"QTY", "", "数量"},
                                      {"AMOUNT", "", "金额"}};

    qint64 size = 0;
    const double writer = best([&] {
        TDatasetToExcel excel;
        excel.Dataset = &ds;
        // The bare loop matches this numbering with its column 0: the caption 序号, then r + 1.
        excel.ID = true;
        excel.SaveToFile(dir.filePath("writer.xls"), columns, {}, {});
        size = QFileInfo(dir.filePath("writer.xls")).size();
    });

    // The same records from values prepared beforehand, written in one go.
    struct Row { QByteArray code, name; qint64 qty; double amount; };
    std::vector<Row> rows;
    rows.reserve(kRows);
    // Texts are encoded outside the timed part, so the bare loop pays only for its captions'
    // encoding, the records and the file write.
    for (int i = 1; i <= kRows; ++i)
        rows.push_back({gbk::encode(QString("C%1").arg(i, 5, 10, QChar('0'))),
                        gbk::encode(QString("螺丝钉第%1号").arg(i)), i % 500, i * 12.5});
    qint64 bareSize = 0;
    const double bare = best([&] {
        QByteArray out;
        biff::Bof(out);
        quint16 c = 0;
        for (const char *caption : {"序号", "编号", "品名", "数量", "金额"})
            biff::Label(out, 0, c++, gbk::encode(QString::fromUtf8(caption)));
        for (int r = 0; r < kRows; ++r) {
            // Row 0 holds the captions, so record r goes to row r + 1. The index has 16 bits:
            // 60,000 fits, but a count above 65,535 would wrap onto earlier rows.
            const quint16 row = quint16(r + 1);
            biff::Rk(out, row, 0, r + 1);
            biff::Label(out, row, 1, rows[size_t(r)].code);
            biff::Label(out, row, 2, rows[size_t(r)].name);
            biff::Rk(out, row, 3, rows[size_t(r)].qty);
            biff::Number(out, row, 4, rows[size_t(r)].amount);
        }
        biff::Eof(out);
        QFile file(dir.filePath("bare.xls"));
        file.open(QIODevice::WriteOnly);
        file.write(out);
        bareSize = out.size();
    });

    std::printf("rows %d, file %lld bytes (bare loop %lld bytes)\n", kRows, size, bareSize);
    std::printf("TDatasetToExcel::SaveToFile        %10.1f ms\n", writer);
    std::printf("bare loop of the same BIFF records %10.1f ms\n", bare);
    std::printf("ratio writer / bare loop           %10.2f\n", writer / bare);
    // The registered pointer is to a local of main, so it is withdrawn before that object goes.
    ui::setMessageResponder(nullptr);
    // The writer wrote the very records of the bare loop.
    QFile writerFile(dir.filePath("writer.xls")), bareFile(dir.filePath("bare.xls"));
    // A missing export has size 0 and fails at once; the contents are read only when the sizes
    // agree.
    const bool equal = size > 0 && size == bareSize && writerFile.open(QIODevice::ReadOnly) &&
                       bareFile.open(QIODevice::ReadOnly) && writerFile.readAll() == bareFile.readAll();
    std::printf("the writer's file equals the bare loop's: %s\n", equal ? "yes" : "NO");
    return equal ? 0 : 1;
}
