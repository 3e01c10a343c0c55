/*
 * Builds list reports with BuildListReport from small in-memory tables and checks the finished
 * pages item by item: which texts appear, where their boxes lie and how the frame lines join up.
 * Each test fills a ListDataSource and a TListReportLayout, hands both to a report::Report and
 * reads the result back from rep.pages(). The first two tests call prepare() themselves; the last
 * leaves that to PreviewListReport and then looks at the preview window as well. Positions are
 * compared with a tolerance of 0.01.
 */
#include "Fun/QXFileUnit.h"
#include "component/dialogs/ListReportUnit.h"
#include "component/dialogs/OwnPrintForm.h"
#include "platform/report/Report.h"
#include "support/WidgetHelpers.h"

#include <QDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using report::PageItem;

// Matches the whole text, not a part of it, and gives null when the page has no such item, so
// callers assert before they read the rectangle. Where a text occurs twice on a page, the earlier
// item wins.
const PageItem *findText(const report::ReportPage &page, const QString &text)
{
    for (const PageItem &item : page.items())
        if (item.kind == PageItem::Text && item.text == text)
            return &item;
    return nullptr;
}

// A partly filled page counts in full: 40 rows at 35 lines give 2 pages and 77 at 38 give 3 (38 +
// 38 + 1), while 35 rows at 35 lines must not add an empty second page.
TEST(ListReport, ColumnsByShareLinesPerPageAndPageCount)
{
    struct Case
    {
        int rows, lines;
        // Width of the sequence number column; with 0 the column is left out together with its
        // caption "序号".
        qreal number;
        TListReportFooter footer;
        bool companyLine;
        int pages;
    };
    const Case cases[] = {{40, 35, 0, TListReportFooter::PageOfCount, true, 2},
                          {35, 35, 15, TListReportFooter::PageOfCount, true, 1},
                          {77, 38, 0, TListReportFooter::CountPageDate, false, 3},
                          {1, 38, 12, TListReportFooter::CountPageDate, false, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        report::ListDataSource data({"CODE", "NAME", "NOTE"});
        for (int i = 1; i <= c.rows; ++i)
            data.appendRow({QString("C%1").arg(i), QString("N%1").arg(i), "x"});
        report::Report rep("List");
        TListReportLayout layout;
        layout.title = "客户列表";
        // The first two shares leave 0.25 of the width for the last column; its own 0.9 would run
        // far past the right margin if it were used.
        layout.columns = {{"编号", "CODE", 0.25}, {"名称", "NAME", 0.5}, {"备注", "NOTE", 0.9}};
        layout.linesPerPage = c.lines;
        layout.footer = c.footer;
        layout.companyLine = c.companyLine;
        layout.numberWidth = c.number;
        layout.margin = 15;
        BuildListReport(rep, &data, layout);

        ASSERT_EQ(rep.prepare(), c.pages);
        const QList<report::ReportPage> &pages = rep.pages();
        ASSERT_EQ(pages.size(), c.pages);
        const QString pageCount = QString::number(c.pages);
        for (const report::ReportPage &page : pages) {
            const QStringList texts = page.texts();
            for (const char *shown : {"客户列表", "编号", "名称", "备注"})
                EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown;
            EXPECT_EQ(texts.contains("序号"), c.number > 0);
            // The list is searched for whole entries, so "共" does not match "共:" and the two
            // footers can be told apart.
            EXPECT_TRUE(texts.contains(c.footer == TListReportFooter::CountPageDate ? "共:" : "共"));
            EXPECT_TRUE(texts.contains(pageCount));
            EXPECT_EQ(texts.contains("打印日期:"), c.footer == TListReportFooter::CountPageDate);
        }
        // A page holds the given number of lines; the last row ends the last page.
        EXPECT_TRUE(pages.front().texts().contains(QString("N%1").arg(qMin(c.rows, c.lines))));
        // With 40 rows N35 stands on the first page and N36 must not. The cases with 35 rows and 1
        // row have no such row, so there the check holds by itself.
        EXPECT_FALSE(pages.front().texts().contains(QString("N%1").arg(c.lines + 1)));
        EXPECT_TRUE(pages.back().texts().contains(QString("N%1").arg(c.rows)));

        // Columns start after the number column at their share of the rest; the last one runs
        // to the right margin whatever its share.
        const qreal width = rep.bandWidth();
        const qreal rest = width - c.number;
        const PageItem *code = findText(pages.front(), "C1");
        const PageItem *name = findText(pages.front(), "N1");
        const PageItem *note = findText(pages.front(), "x");
        ASSERT_TRUE(code && name && note);
        EXPECT_NEAR(code->rect.left(), 15 + c.number, 0.01);
        EXPECT_NEAR(name->rect.left(), 15 + c.number + rest * 0.25, 0.01);
        EXPECT_NEAR(note->rect.left(), 15 + c.number + rest * 0.75, 0.01);
        EXPECT_NEAR(note->rect.right(), 15 + width, 0.01);
        if (c.number > 0) {
            // The page count is "1" in both cases that get here, so this counts on the row's
            // number coming before the footer in items().
            const PageItem *first = findText(pages.front(), "1");
            ASSERT_NE(first, nullptr);
            EXPECT_NEAR(first->rect.left(), 15, 0.01);
        }
    }
}

// Thirty rows at 20 lines give one full page and one with ten rows and the totals, so both ways a
// frame can end are covered.
TEST(ListReport, FramedPagesAndABrokenTextInItsOwnBox)
{
    report::ListDataSource data({"CODE", "NAME", "AMOUNT"});
    const QString longName = QString::fromUtf8("乙方长名称的客户有限责任公司上海分公司"); // 38 bytes
    // Row 3 alone carries the long name; row 2 above it is the plain row it is measured against.
    for (int i = 1; i <= 30; ++i)
        data.appendRow({QString("C%1").arg(i), i == 3 ? longName : QString("N%1").arg(i), "2"});
    report::Report rep("Framed");
    TListReportLayout layout;
    layout.title = "客户列表";
    layout.subtitle = "查找条件：全部";
    // The two triples are offset from the row's top, height and point size: first for the one-line
    // box, then for the broken one. The offsets 2 and 0.5 are why the broken text starts 1.5 above
    // its neighbours below.
    TListReportColumn name{"名称", "NAME", 0.5, Qt::AlignLeft | Qt::AlignTop, false, 32, {2, 4, 9}, {0.5, 6, 8}};
    layout.columns = {{"编号", "CODE", 0.3}, name, {"金额", "AMOUNT", 0, Qt::AlignRight | Qt::AlignTop, true}};
    layout.linesPerPage = 20;
    layout.numberWidth = 10;
    layout.frame = true;
    layout.totalCaption = "合计：";
    BuildListReport(rep, &data, layout);
    ASSERT_EQ(rep.prepare(), 2);
    const QList<report::ReportPage> &pages = rep.pages();
    ASSERT_EQ(pages.size(), 2);

    // The row is as tall as the larger box with its margin (8 mm); the long name breaks into the
    // broken box in 8 points, a short one and the row's other texts sit in the one-line box.
    const PageItem *shortName = findText(pages.front(), "N2");
    const PageItem *code2 = findText(pages.front(), "C2");
    const PageItem *code3 = findText(pages.front(), "C3");
    const PageItem *broken = nullptr;
    // findText cannot be used here: the line breaks put into the long name make it differ from the
    // original, so its first four characters identify it.
    for (const PageItem &item : pages.front().items())
        if (item.kind == PageItem::Text && item.text.startsWith(longName.left(4)))
            broken = &item;
    ASSERT_TRUE(shortName && code2 && code3 && broken);
    EXPECT_TRUE(broken->text.contains('\n'));
    EXPECT_NEAR(code3->rect.top() - code2->rect.top(), 8, 0.01);
    EXPECT_NEAR(shortName->rect.top(), code2->rect.top(), 0.01);
    EXPECT_NEAR(shortName->rect.height(), 4, 0.01);
    EXPECT_EQ(shortName->font.pointSizeF(), 9);
    EXPECT_NEAR(code3->rect.height(), 4, 0.01);
    EXPECT_NEAR(broken->rect.top(), code3->rect.top() - 1.5, 0.01);
    EXPECT_NEAR(broken->rect.height(), 6, 0.01);
    EXPECT_EQ(broken->font.pointSizeF(), 8);

    // Each page is framed: both sides run unbroken from the rule above the captions to a rule
    // under the page's last line (the last row on the first page, the totals on the last).
    const qreal left = 10, right = 10 + rep.bandWidth();
    // The outer texts keep off the frame's sides.
    const PageItem *firstNumber = findText(pages.front(), "1");
    // Row 2 has the sequence number "2" as well; the amount is found because row 1's items come
    // first.
    const PageItem *firstAmount = findText(pages.front(), "2");
    ASSERT_TRUE(firstNumber && firstAmount);
    EXPECT_NEAR(firstNumber->rect.left(), left + 1, 0.01);
    EXPECT_NEAR(firstAmount->rect.right(), right - 1, 0.01);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const report::ReportPage &page = pages[p];
        const PageItem *caption = findText(page, "编号");
        const PageItem *last = findText(page, p == 0 ? "C20" : "合计：");
        ASSERT_TRUE(caption && last);
        for (qreal x : {left, right}) {
            // Start values that no line can match: if a side has no lines at all, top stays at 1e9
            // and the comparison with the caption fails.
            qreal top = 1e9, bottom = -1, covered = 0;
            for (const PageItem &item : page.items())
                if (item.kind == PageItem::Line && qAbs(item.rect.left() - x) < 0.01 &&
                    qAbs(item.rect.right() - x) < 0.01) {
                    top = qMin(top, item.rect.top());
                    bottom = qMax(bottom, item.rect.bottom());
                    covered += item.rect.height();
                }
            EXPECT_NEAR(top, caption->rect.top() - 1, 0.01) << x;
            // The pieces' heights must add up to the full span: a gap makes the sum too small, a
            // piece drawn twice makes it too large.
            EXPECT_NEAR(covered, bottom - top, 0.01) << x;
            EXPECT_GT(bottom, last->rect.bottom()) << x;
            EXPECT_LT(bottom, last->rect.bottom() + 3) << x;
            bool closed = false, topped = false;
            for (const PageItem &item : page.items())
                if (item.kind == PageItem::Line && qAbs(item.rect.left() - left) < 0.01 &&
                    qAbs(item.rect.right() - right) < 0.01) {
                    // A horizontal rule closes the frame only if it spans from side to side at
                    // exactly the height where the vertical lines end.
                    closed = closed || qAbs(item.rect.top() - bottom) < 0.01;
                    topped = topped || qAbs(item.rect.top() - top) < 0.01;
                }
            EXPECT_TRUE(closed && topped) << x;
        }
    }
    // The total covers both pages: 30 rows of 2. The last page's rows alone would give 20.
    EXPECT_TRUE(pages.back().texts().contains("60"));
    // save() does not create folders, so the path has to exist first. The picture is for looking
    // at; no check depends on it.
    QDir().mkpath(DUZAZOR_TEST_OUTPUT_DIR);
    rep.pageImage(0, 80).save(QString(DUZAZOR_TEST_OUTPUT_DIR) + "/list_report_framed.png");
}

TEST(ListReport, PreviewOffersTheExportAndShowsThePresentCompany)
{
    report::ListDataSource data({"NAME"});
    data.appendRow({"华东"});
    report::Report rep("List");
    TListReportLayout layout;
    layout.title = "区域列表";
    layout.columns = {{"区域名称", "NAME", 1}};
    layout.companyLine = true;
    CurrentCompanyName = "旧公司";
    BuildListReport(rep, &data, layout);
    // Changed after the report is built and before it is previewed: a name fixed by
    // BuildListReport would still show the old company on the page.
    CurrentCompanyName = "新公司";

    for (bool exported : {true, false}) {
        SCOPED_TRACE(exported);
        // Owns the preview, which is therefore destroyed at the end of each pass; the same report
        // is then previewed a second time.
        QWidget owner;
        TExcelFieldArray columns;
        if (exported)
            columns = {{"NAME", {}, "区域"}};
        TPrevForm *preview = PreviewListReport(&owner, rep, {nullptr, "区域列表", columns, exported});
        testhelpers::processEvents();
        EXPECT_EQ(PrevForm.data(), preview);
        EXPECT_EQ(preview->parent(), &owner);
        EXPECT_TRUE(preview->isVisible());
        EXPECT_EQ(preview->Report, &rep);
        // isVisibleTo asks about the button's own state within the window, whether or not the
        // window itself is on screen.
        EXPECT_EQ(preview->Button_Excel->isVisibleTo(preview), exported);
        EXPECT_FALSE(preview->Button_Set->isVisibleTo(preview)); // no stored margins asked for
        EXPECT_EQ(preview->ExcelNumbered, exported);
        EXPECT_EQ(preview->ExcelFields.size(), columns.size());
        EXPECT_EQ(preview->QXExcel->ReportName, "区域列表");
        const QStringList texts = rep.pages().front().texts();
        EXPECT_TRUE(texts.contains("新公司"));
        EXPECT_FALSE(texts.contains("旧公司"));
    }
    CurrentCompanyName.clear();
}

} // namespace
