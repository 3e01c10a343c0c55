// The list grid over 100,000 rows: time to first paint against a plain QTableView over a
// QStandardItemModel of the same data, and time to recompute the footer sums after one edit
// against one full walk of the data set (the cursor from the first row to the last, reading
// the summed fields). The grid's first paint includes its one footer computation over every
// row, as the sums are shown from the first paint on. After an edit the grid moves the sums it
// keeps by the posted row; a full pass over every row (as after the rows are read again) is
// timed as well.
#include "BenchSize.h"
#include "Fun/QXFun.h"
#include "Fun/QXFunRecords.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

int kRows = 100000; // 2,000 under --smoke
constexpr int kRuns = 5;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Shows the view, paints it once into an image; milliseconds from creation to painted.
template <class Make> double firstPaint(Make make)
{
    QElapsedTimer t;
    t.start();
    QWidget *w = make();
    w->resize(1000, 700);
    w->show();
    QImage image(w->size(), QImage::Format_RGB32);
    w->render(&image);
    const double ms = t.nsecsElapsed() / 1e6;
    delete w;
    QApplication::processEvents();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kRows = bench::sized(bench::takeSmoke(argc, argv), kRows, 2000);
    QApplication app(argc, argv);

    TMemoryDataSet ds;
    ds.AddField("ENDPRODUCT_ID", ftString, 20);
    ds.AddField("ENDPRODUCT_NAME", ftString, 40);
    ds.AddField("BILL_DATE", ftDate);
    ds.AddField("NUMBER", ftFloat)->SetDisplayFormat("0.########");
    ds.AddField("PRICE", ftFloat)->SetDisplayFormat("0.########");
    ds.AddField("MONEY", ftFloat)->SetDisplayFormat("0.########");
    ds.AddField("NOTE", ftString, 60);
    ds.CreateDataSet();
    QStandardItemModel items(kRows, 7);
    const QDate day(2024, 1, 1);
    ds.DisableControls();
    for (int i = 0; i < kRows; ++i) {
        const QString code = QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("产品%1").arg(i % 977);
        const double qty = (i % 50) + 0.5;
        const double price = (i % 313) * 0.01 + 1;
        // Amounts are stored rounded to their decimals, as the program writes them.
        const double money = std::round(qty * price * 100) / 100;
        const QString note = QStringLiteral("备注 %1").arg(i % 31);
        ds.AppendRecord({code, name, day.addDays(i % 365), qty, price, money, note});
        const QStringList texts{code, name, day.addDays(i % 365).toString("yyyy-MM-dd"),
                                QString::number(qty), QString::number(price),
                                QString::number(money), note};
        for (int c = 0; c < 7; ++c)
            items.setItem(i, c, new QStandardItem(texts[c]));
    }
    ds.EnableControls();
    ds.First();
    TDataSource source(&ds);

    TFieldsDataArray fields(7);
    const char *names[] = {"ENDPRODUCT_ID", "ENDPRODUCT_NAME", "BILL_DATE", "NUMBER",
                           "PRICE", "MONEY", "NOTE"};
    for (int c = 0; c < 7; ++c) {
        fields[size_t(c)].FieldName = names[c];
        fields[size_t(c)].DisplayName = names[c];
        fields[size_t(c)].FieldType = c >= 3 && c <= 5 ? "N" : "C";
    }
    fields[0].FooterKind = "合计";
    fields[3].FooterKind = "@Sum";
    fields[3].Decimals = "2";
    fields[5].FooterKind = "@Sum";
    fields[5].Decimals = "2";
    fields[5].LedgerMoney = true;
    fields[5].DigitCount = 11;

    std::vector<double> gridPaint, plainPaint;
    for (int run = 0; run < kRuns; ++run) {
        gridPaint.push_back(firstPaint([&] {
            auto *g = new TQXNDBGrid;
            g->SetFieldsData(fields);
            g->SetShowEmptyRows(true);
            g->SetDataSource(&source);
            g->ApplyColumns();
            return g;
        }));
        plainPaint.push_back(firstPaint([&] {
            auto *v = new QTableView;
            v->setModel(&items);
            return v;
        }));
    }

    // Footers after one edit, against one walk of the data set.
    TQXNDBGrid grid;
    grid.SetFieldsData(fields);
    grid.SetDataSource(&source);
    grid.ApplyColumns();
    grid.RecalcFooterSums();
    std::vector<double> footer, fullPass, walk;
    double checksum = 0, qtySum = 0, moneySum = 0;
    for (int run = 0; run < kRuns; ++run) {
        ds.SetRecNo(1 + run * 7);
        ds.Edit();
        ds.FieldByName("MONEY")->SetAsFloat(12.34 + run);
        ds.Post();
        QElapsedTimer t;
        t.start();
        grid.RecalcFooterSums();
        footer.push_back(t.nsecsElapsed() / 1e6);

        ds.Refresh(); // the rows read again: the next footer computation reads every row
        t.restart();
        grid.RecalcFooterSums();
        fullPass.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        ds.DisableControls();
        TField *qty = ds.FieldByName("NUMBER");
        TField *money = ds.FieldByName("MONEY");
        qtySum = moneySum = 0;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            checksum += qty->AsFloat() + money->AsFloat();
            qtySum += qty->AsFloat();
            moneySum += money->AsFloat();
        }
        ds.EnableControls();
        walk.push_back(t.nsecsElapsed() / 1e6);
    }

    const double gp = median(gridPaint), pp = median(plainPaint);
    const double fr = median(footer), fp = median(fullPass), wk = median(walk);
    std::printf("rows: %d, median of %d runs\n", kRows, kRuns);
    std::printf("first paint: grid %.2f ms, QTableView over QStandardItemModel %.2f ms, "
                "ratio %.2f (target within 2; the grid's includes its footer sums)\n",
                gp, pp, gp / pp);
    std::printf("footer recompute after one edit: %.2f ms (sums %s / %s), one walk of the data "
                "set %.2f ms, ratio %.2f (target under 1)\n",
                fr, qPrintable(grid.FooterText(3)), qPrintable(grid.FooterText(5)), wk, fr / wk);
    std::printf("full footer pass over every row: %.2f ms, ratio to the walk %.2f\n", fp,
                fp / wk);
    std::printf("(checksum %.2f)\n", checksum);
    // The sums the footer shows after the edits are those of the walk.
    const bool sums = std::abs(StrToMoney(grid.FooterText(3)) - qtySum) < 0.005 &&
                      std::abs(StrToMoney(grid.FooterText(5)) - moneySum) < 0.005;
    std::printf("footer sums equal the walk's (%.2f / %.2f): %s\n", qtySum, moneySum,
                sums ? "yes" : "NO");
    return sums ? 0 : 1;
}
