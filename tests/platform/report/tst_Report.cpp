// The band engine: pages, the counting pass, lines per page, filling and the print handlers.
#include "ReportFixture.h"

#include <gtest/gtest.h>

using namespace report;

TEST(Report, HundredRowsGiveThreePagesAndTheCountIsKnownFromTheFirstPage)
{
    ListReport r(100);
    QList<int> countsSeenAtPageStart;
    r.report.onStartPage = [&](Report &rep) {
        if (!rep.isPreparing())
            countsSeenAtPageStart.append(rep.pageCount());
    };

    EXPECT_EQ(r.report.prepare(), 3);
    const QList<ReportPage> &pages = r.report.pages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(countsSeenAtPageStart, (QList<int>{3, 3, 3}));

    // 39 detail lines fit between the 30 mm header and the 10 mm footer.
    EXPECT_EQ(countTexts(pages[0], "C0"), 39);
    EXPECT_EQ(countTexts(pages[1], "C0"), 39);
    EXPECT_EQ(countTexts(pages[2], "C0"), 22);
    for (int i = 0; i < 3; ++i) {
        const QStringList texts = pageTexts(pages[i]);
        EXPECT_TRUE(texts.contains("客户资料列表")) << i;
        EXPECT_TRUE(texts.contains(QString("第%1页").arg(i + 1))) << i;
        EXPECT_TRUE(texts.contains("共3页")) << i;
        EXPECT_EQ(texts.contains("合计："), i == 2) << i;
    }
    // The running line number goes on across pages; the amount goes through its mask.
    EXPECT_TRUE(pageTexts(pages[1]).contains("40"));
    EXPECT_TRUE(pageTexts(pages[2]).contains("150.00"));
}

TEST(Report, PageCountsAtTheEdges)
{
    // rows -> pages: the summary needs 8 mm below the last line, else it opens a page of its own.
    const struct { int rows; int pages; } cases[] = {
        {0, 1}, {1, 1}, {38, 1}, {39, 2}, {40, 2}, {77, 2}, {78, 3}, {100, 3},
    };
    for (const auto &c : cases) {
        ListReport r(c.rows);
        EXPECT_EQ(r.report.prepare(), c.pages) << c.rows;
        EXPECT_EQ(r.report.pages().size(), c.pages) << c.rows;
    }
}

TEST(Report, PrintPassAlwaysFollowsACountingPass)
{
    ListReport r(50);
    int runs = 0;
    r.report.beforePrint = [&](Report &) { ++runs; };
    r.report.generate();
    EXPECT_EQ(runs, 2); // counted first, then built
    EXPECT_EQ(r.report.pageCount(), 2);
    EXPECT_TRUE(pageTexts(r.report.pages()[0]).contains("共2页"));

    // The windows' way: prepare, write the count into a label, then preview.
    runs = 0;
    auto *label = r.footer->addLabel({}, {90, 2, 20, 6});
    const int count = r.report.prepare();
    label->setCaption(QString("共:%1页").arg(count));
    r.report.pages();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(pageTexts(r.report.pages()[1]).contains("共:2页"));
}

TEST(Report, DetailBandFilledToThirtyFourLinesPerPage)
{
    ListReport r(100);
    r.report.setFillPage(true);
    r.report.onStartPage = [](Report &rep) { rep.setLinesPerPage(34); };

    ASSERT_EQ(r.report.prepare(), 3);
    const QList<ReportPage> &pages = r.report.pages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(countTexts(pages[0], "C0"), 34);
    EXPECT_EQ(countTexts(pages[1], "C0"), 34);
    EXPECT_EQ(countTexts(pages[2], "C0"), 32);
    // Every page shows 34 ruled lines; the last two of the last page are empty.
    for (const ReportPage &page : pages)
        EXPECT_EQ(countRectangles(page), 34);
    EXPECT_TRUE(pageTexts(pages[2]).contains("合计："));
}

TEST(Report, FillingAnEmptyReportGivesOnePageOfRuledLines)
{
    ListReport r(0);
    r.report.setLinesPerPage(35);
    r.report.setFillPage(true);
    ASSERT_EQ(r.report.prepare(), 1);
    EXPECT_EQ(countRectangles(r.report.pages()[0]), 35);
    EXPECT_EQ(countTexts(r.report.pages()[0], "C0"), 0);
}

TEST(Report, LinesPerPageWithoutFillingLeavesTheLastPageShort)
{
    ListReport r(40);
    r.report.setLinesPerPage(38);
    ASSERT_EQ(r.report.prepare(), 2);
    EXPECT_EQ(countRectangles(r.report.pages()[0]), 38);
    EXPECT_EQ(countRectangles(r.report.pages()[1]), 2);
}

TEST(Report, LinesPerPageLargerThanThePageHoldsBreaksByRoom)
{
    ListReport r(100);
    r.report.setLinesPerPage(60);
    r.report.setFillPage(true);
    ASSERT_EQ(r.report.prepare(), 3);
    EXPECT_EQ(countTexts(r.report.pages()[0], "C0"), 39);
    // The last page is filled only as far as the room goes, leaving room for the summary.
    EXPECT_EQ(countRectangles(r.report.pages()[2]), 38);
    EXPECT_TRUE(pageTexts(r.report.pages()[2]).contains("合计："));
}

TEST(Report, BeforePrintHandlerHidesRowsAndTotalsCountOnlyPrintedRows)
{
    ListReport r(100);
    double total = 0;
    r.report.beforePrint = [&](Report &) { total = 0; };
    r.detail->beforePrint = [&](Band &, bool &print) {
        print = r.data.fieldText("STATUS") != "停用";
    };
    r.nameText->onPrint = [&](ReportText &, QString &) {
        total += r.data.fieldText("AMOUNT").toDouble();
    };
    r.totalLabel->onPrint = [&](ReportText &, QString &text) {
        text = QString::number(total, 'f', 2);
    };

    // 80 rows remain: 39 + 39 + 2 and the summary.
    ASSERT_EQ(r.report.prepare(), 3);
    const QList<ReportPage> &pages = r.report.pages();
    int shown = 0;
    QStringList all;
    for (const ReportPage &page : pages) {
        shown += countTexts(page, "C0");
        all += pageTexts(page);
    }
    EXPECT_EQ(shown, 80);
    EXPECT_FALSE(all.contains("C0005"));
    EXPECT_FALSE(all.contains("C0100"));
    EXPECT_TRUE(all.contains("C0099"));
    // Line numbers count printed lines: the 80th line is row 99.
    EXPECT_TRUE(pageTexts(pages[2]).contains("80"));
    EXPECT_FALSE(all.contains("81"));
    // Sum of 1.5 * i over the rows kept, counted once although the report ran twice.
    double expected = 0;
    for (int i = 1; i <= 100; ++i)
        expected += i % 5 == 0 ? 0 : i * 1.5;
    EXPECT_TRUE(pageTexts(pages[2]).contains(QString::number(expected, 'f', 2)));
}

TEST(Report, BandHandlerMayChangeItsItemsForTheRow)
{
    // A long name is printed on two lines in a smaller font, a short one in the normal font.
    ListReport r(2);
    r.data.clear();
    r.data.appendRow({"C0001", "短名", "1", "有效"});
    r.data.appendRow({"C0002", QString(20, QChar(0x9F99)), "2", "有效"});
    r.nameText->setWrapBytes(32);
    r.detail->beforePrint = [&](Band &, bool &) {
        const bool longName = r.data.fieldText("NAME").size() * 2 > 32;
        r.nameText->setTop(longName ? 0.3 : 1);
        r.nameText->setFontSize(longName ? 8 : 9);
    };
    const ReportPage &page = r.report.pages()[0];
    QList<const PageItem *> names;
    for (const PageItem &item : page.items()) {
        if (item.kind == PageItem::Text && item.text.startsWith(QChar(0x9F99)))
            names.append(&item);
        if (item.kind == PageItem::Text && item.text == "短名")
            names.prepend(&item);
    }
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0]->font.pointSizeF(), 9);
    EXPECT_EQ(names[1]->font.pointSizeF(), 8);
    EXPECT_EQ(names[1]->text, QString(16, QChar(0x9F99)) + '\n' + QString(4, QChar(0x9F99)));
    EXPECT_NEAR(names[1]->rect.top() - names[0]->rect.top(), 6 - 0.7, 1e-9);
}

TEST(Report, SkippedHeaderFooterAndSummaryTakeNoRoom)
{
    ListReport r(60);
    r.header->beforePrint = [](Band &band, bool &print) {
        print = band.report()->pageNumber() == 1;
    };
    r.summary->beforePrint = [](Band &, bool &print) { print = false; };
    ASSERT_EQ(r.report.prepare(), 2);
    const QList<ReportPage> &pages = r.report.pages();
    EXPECT_FALSE(pageTexts(pages[1]).contains("客户资料列表"));
    // Without the 30 mm header the second page holds 44 lines: all 21 left fit.
    EXPECT_EQ(countTexts(pages[1], "C0"), 21);
    EXPECT_FALSE(pageTexts(pages[1]).contains("合计："));
    // The first detail line of page 2 starts at the top margin.
    for (const PageItem &item : pages[1].items()) {
        if (item.kind == PageItem::Text && item.text == "C0040") {
            EXPECT_NEAR(item.rect.top(), 10 + 1, 1e-9);
        }
    }
}

TEST(Report, FirstHeaderAndLastFooterCanBeLeftOut)
{
    ListReport r(60);
    r.report.setHeaderOnFirstPage(false);
    r.report.setFooterOnLastPage(false);
    ASSERT_EQ(r.report.prepare(), 2);
    const QList<ReportPage> &pages = r.report.pages();
    EXPECT_FALSE(pageTexts(pages[0]).contains("客户资料列表"));
    EXPECT_TRUE(pageTexts(pages[1]).contains("客户资料列表"));
    EXPECT_TRUE(pageTexts(pages[0]).contains("共2页"));
    EXPECT_FALSE(pageTexts(pages[1]).contains("共2页"));
}

TEST(Report, ItemsArePlacedFromTheMarginsInMillimetres)
{
    ListReport r(1);
    r.report.setMargins(15, 12, 18, 9);
    const ReportPage &page = r.report.pages()[0];
    bool sawCode = false, sawPage = false;
    for (const PageItem &item : page.items()) {
        if (item.kind != PageItem::Text)
            continue;
        if (item.text == "C0001") {
            sawCode = true;
            EXPECT_NEAR(item.rect.left(), 18 + 16, 1e-9);
            EXPECT_NEAR(item.rect.top(), 15 + 30 + 1, 1e-9);
        }
        if (item.text == "第1页") {
            sawPage = true;
            EXPECT_NEAR(item.rect.top(), 297 - 12 - 10 + 2, 1e-9);
        }
    }
    EXPECT_TRUE(sawCode);
    EXPECT_TRUE(sawPage);
    EXPECT_NEAR(r.report.bandWidth(), 210 - 18 - 9, 1e-9);
}

TEST(Report, LandscapeTurnsThePaper)
{
    ListReport r(100);
    r.report.setOrientation(QPageLayout::Landscape);
    EXPECT_EQ(r.report.paperSize(), QSizeF(297, 210));
    // 210 - 20 - 30 - 10 = 150 mm for lines: 25 per page, and the summary opens a fifth.
    EXPECT_EQ(r.report.prepare(), 5);
    EXPECT_EQ(r.report.pages()[0].paperSize(), QSizeF(297, 210));
}

TEST(Report, WithoutDataSourceOrDetailOnlyTheFixedBandsPrint)
{
    ListReport r(5);
    r.report.setDataSource(nullptr);
    ASSERT_EQ(r.report.prepare(), 1);
    EXPECT_EQ(countTexts(r.report.pages()[0], "C0"), 0);
    EXPECT_TRUE(pageTexts(r.report.pages()[0]).contains("合计："));
}

TEST(Report, BandTallerThanThePageGetsAPageOfItsOwn)
{
    ListReport r(3);
    r.detail->setHeight(300);
    EXPECT_EQ(r.report.prepare(), 4); // three lines, then the summary
}

TEST(ListDataSource, FieldsByNameAnyCase)
{
    ListDataSource source({"CODE", "NAME"});
    source.appendRow({"A", "甲", "dropped"});
    source.appendRow({"B"});
    ASSERT_EQ(source.rowCount(), 2);
    source.moveToRow(0);
    EXPECT_EQ(source.fieldText("name"), "甲");
    source.moveToRow(1);
    EXPECT_EQ(source.fieldText("NAME"), "");
    EXPECT_EQ(source.fieldText("MISSING"), "");
    source.moveToRow(5);
    EXPECT_EQ(source.fieldText("CODE"), "");
}
