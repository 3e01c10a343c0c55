// The number texts of bill cells: StrToMoney and RoundToText over a million typical texts,
// against Qt's own reading and fixed-point writing of the same numbers (which know neither the
// lenient rules nor the rounding rules), in the same run.
#include "BenchSize.h"
#include "Fun/QXFun.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <vector>
#include <ctime>

namespace {

int kTexts = 1000000; // 10,000 under --smoke

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The number of cell i: two decimals at most.
double cellValue(int i)
{
    return (i % 2 ? -1 : 1) * (i * 37 % 1000003) / 100.0;
}

QStringList cellTexts()
{
    QStringList texts;
    texts.reserve(kTexts);
    for (int i = 0; i < kTexts; ++i) {
        const double v = cellValue(i);
        // Every fifth text as typed with thousands separators and the currency sign.
        texts << (i % 5 == 0 ? QStringLiteral("￥") + QLocale(QLocale::English).toString(v, 'f', 2)
                             : QString::number(v, 'f', 3));
    }
    return texts;
}

template <class F>
double timed(F f)
{
    const double start = cpuMs();
    f();
    return cpuMs() - start;
}

} // namespace

int main(int argc, char **argv)
{
    kTexts = bench::sized(bench::takeSmoke(argc, argv), kTexts, 10000);
    const QStringList texts = cellTexts();
    double sink = 0;
    qsizetype chars = 0;
    std::vector<double> values(texts.size());

    const double parse = timed([&] {
        for (qsizetype i = 0; i < texts.size(); ++i)
            sink += values[size_t(i)] = StrToMoney(texts[i]);
    });
    const double parseQt = timed([&] {
        for (const QString &t : texts)
            sink += t.toDouble();
    });
    const double round = timed([&] {
        for (double v : values)
            chars += RoundToText(2, QStringLiteral("四舍五入"), v).size();
    });
    const double roundRule = timed([&] {
        for (double v : values)
            chars += RoundToText(2, QStringLiteral("五舍六入"), v).size();
    });
    const double writeQt = timed([&] {
        for (double v : values)
            chars += QString::number(v, 'f', 2).size();
    });
    const double format = timed([&] {
        for (double v : values)
            chars += FormatMoney(v, 10, true).size();
    });

    std::printf("%d texts, CPU ms (ns per text)\n", kTexts);
    auto line = [](const char *what, double ms) {
        std::printf("  %-34s %8.1f  (%.0f)\n", what, ms, ms * 1e6 / kTexts);
    };
    line("StrToMoney", parse);
    line("QString::toDouble", parseQt);
    line("RoundToText 2, 四舍五入", round);
    line("RoundToText 2, 五舍六入", roundRule);
    line("QString::number(v, 'f', 2)", writeQt);
    line("FormatMoney 10, with sign", format);
    std::printf("(checksum %.3f %lld)\n", sink, static_cast<long long>(chars));
    // Every text reads back as its number, and rounds to Qt's writing of it.
    int wrong = 0;
    for (int i = 0; i < kTexts; ++i) {
        const double v = cellValue(i);
        if (values[size_t(i)] != v ||
            RoundToText(2, QStringLiteral("四舍五入"), v) != QString::number(v, 'f', 2))
            ++wrong;
    }
    std::printf("texts read or rounded wrong: %d\n", wrong);
    return wrong == 0 ? 0 : 1;
}
