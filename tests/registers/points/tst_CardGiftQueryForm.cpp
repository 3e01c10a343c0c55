// The gift statistics driven offscreen: both summaries on a small set of gifts, their orders,
// the region subtree, the gifts behind a line, and the two band reports with their totals
// written as PDF and page pictures.
#include "PointsTestSupport.h"

#include "registers/points/ClientPointsUnit.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/OwnPrintForm.h"
#include "component/dialogs/QXExcelUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/office/SheetReader.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPage.h"
#include "registers/points/CardGiftQueryFormUnit.h"
#include "registers/points/SelectClientGiftShowFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>

using testhelpers::whenModalShown;

namespace {

// The four gifts are chosen so that the two summaries differ. 茶叶 goes to both clients, which makes
// three lines by gift but two by client. C1 has 30 + 50 = 80 points and C2 has 5 + 30 = 35, so
// either summary totals 115.
class CardGiftQueryFormTest : public PointsWindowTest
{
protected:
    CardGiftQueryFormTest()
    {
        InstallComponentDialogs();
        const QString y = u8s("是");
        grant(1, 12, {y, y, y, y, y, y, y}); // 客户礼品赠送统计报表
        // A region code grows by three characters a level. C1 sits in 001 and C2 in its child
        // 001002, so choosing 001 covers both clients and 001002 only the second.
        db.exec(u8s("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, "
                    "ORDER_ID) VALUES ('001', '华东', 'G001', 1), ('001002', '上海', '001', 1)"));
        gift("G1", "C1", "茶叶", 30);
        gift("G2", "C2", "毛巾", 5);
        gift("G3", "C1", "雨伞", 50, "已赠送");
        gift("G4", "C2", "茶叶", 30);
    }
    // Answers the next order question with `choice` (1 to 5).
    static void chooseOrder(int choice)
    {
        // Queues the answer and returns, so it must come before the action that raises the
        // question. The choice counts from 1 and the radio group from 0, hence the subtraction.
        whenModalShown([choice](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), u8s("排序选择窗口"));
            auto *c = qobject_cast<TSelectItemBase *>(d);
            ASSERT_NE(c, nullptr);
            c->RadioGroup->SetItemIndex(choice - 1);
            c->Button_ok->click();
        });
    }
    // Showing the window asks for the find first and, with all data, then for the order. When the
    // find is cancelled, `order` is not used.
    std::unique_ptr<TCardGiftQueryForm> open(bool allData, int order)
    {
        auto form = std::make_unique<TCardGiftQueryForm>();
        whenModalShown([allData, order](QDialog *find) {
            if (!allData) {
                find->reject();
                return;
            }
            // Queued from inside the find's handler, because the helper answers the next modal
            // dialog: the order question comes up only after the button below is clicked.
            chooseOrder(order);
            testhelpers::clickButton(find, u8s("全部数据"));
        });
        showActive(form.get());
        return form;
    }
    // "key count number money points" of every line of a summary.
    static QStringList lines(TQXQuery *q, bool byClient)
    {
        // The walk moves the query's own cursor to the end, so a test that needs a certain current
        // line calls Locate afterwards.
        QStringList out;
        for (q->First(); !q->Eof(); q->Next())
            out << (byClient ? q->FieldByName("CLIENT_ID")->AsString() : q->FieldByName("GIFT_NAME")->AsString()) +
                       ' ' + q->FieldByName("GIFT_COUNT")->AsString() + ' ' + q->FieldByName("GIFT_NUMBER")->AsString() +
                       ' ' + q->FieldByName("GIFT_MONEY")->AsString() + ' ' +
                       q->FieldByName("GIFT_INTEGRAL")->AsString();
        return out;
    }
    static void select(TQXTreeView *tree, const QString &code)
    {
        // Goes down one level for each three characters: "001002" looks for 001 under the root and
        // then for 001002 under that node. A node is expanded before its children are searched, so
        // children added on expanding are found too.
        TTreeNode *node = tree->Root();
        for (int level = 1; node && level * 3 <= code.size(); ++level) {
            node->setExpanded(true);
            TTreeNode *next = nullptr;
            for (int i = 0; i < node->childCount(); ++i)
                if (tree->GetNodeID(node->child(i)) == code.left(level * 3))
                    next = node->child(i);
            // Without a matching child the node becomes null, which ends the loop and fails the
            // assertion below instead of selecting the wrong region.
            node = next;
        }
        ASSERT_NE(node, nullptr);
        tree->setCurrentItem(node);
    }
    static QString pageText(report::Report &rep)
    {
        // The separator keeps neighbouring items apart, so a searched text cannot be found by
        // accident across the border of two items.
        QStringList texts;
        for (const report::ReportPage &page : rep.pages())
            for (const report::PageItem &item : page.items())
                if (item.kind == report::PageItem::Text)
                    texts << item.text;
        return texts.join('|');
    }
};

TEST_F(CardGiftQueryFormTest, BothSummariesTheirOrdersAndTheRegionSubtree)
{
    // 茶叶 adds up 30 + 30 = 60 points and so comes before 雨伞 with 50 and 毛巾 with 5.
    auto form = open(true, 5); // "按消费积分排序": most points first
    EXPECT_EQ(form->ConditionLabel->text(), u8s("查找条件："));
    EXPECT_EQ(lines(form->Query, false),
              (QStringList{u8s("茶叶 2 4 20 60"), u8s("雨伞 1 2 10 50"), u8s("毛巾 1 2 10 5")}));
    chooseOrder(1); // the client order is asked the first time
    form->RadioClient->click();
    EXPECT_EQ(form->Grids->currentWidget(), static_cast<QWidget *>(form->DBGridClient));
    // Client 001 has G1 and G3 with 30 + 50 points, client 002 has G2 and G4 with 5 + 30.
    EXPECT_EQ(lines(form->QyClient.get(), true), (QStringList{"001 2 4 20 80", "002 2 4 20 35"}));
    // A footer is addressed by the place of its column on screen. The points column shows the sum
    // 80 + 35, the name column the number of lines.
    EXPECT_EQ(form->DBGridClient->FooterText(form->DBGridClient->VisualIndexOf("GIFT_INTEGRAL")), "115");
    EXPECT_EQ(form->DBGridClient->FooterText(form->DBGridClient->VisualIndexOf("CLIENT_NAME")), "2");
    select(form->QXTreeView, QStringLiteral("001002"));
    EXPECT_EQ(lines(form->QyClient.get(), true), QStringList{"002 2 4 20 35"});
    // No answer is queued here: the order chosen at opening still holds, and the region stays at
    // 001002, which leaves only the gifts of C2, 30 points before 5.
    form->RadioGift->click(); // the other summary for the same node, no question
    EXPECT_EQ(lines(form->Query, false), (QStringList{u8s("茶叶 1 2 10 30"), u8s("毛巾 1 2 10 5")}));
    form->QXTreeView->setCurrentItem(form->QXTreeView->Root());
    EXPECT_EQ(lines(form->Query, false).size(), 3);
    // Any message box raised along the way is counted, and its text is printed when the check
    // fails.
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

TEST_F(CardGiftQueryFormTest, ACancelledFindShowsNothingUntilARegionIsChosen)
{
    // The cancelled find still leaves an open query, only without lines, so the region chosen
    // later has something to fill.
    auto form = open(false, 0);
    EXPECT_EQ(form->ConditionLabel->text(), u8s("查找条件：不显示资料"));
    EXPECT_TRUE(form->Query->Active());
    EXPECT_TRUE(form->Query->IsEmpty());
    form->button_print->click(); // nothing to print: nothing happens
    // The report object is created on demand, so a null pointer shows that the click stopped
    // before building anything.
    EXPECT_FALSE(form->RepSumGiftName);
    // The subtree of 001 includes 001002, so 毛巾, given only to C2 in the child region, is among
    // the three lines.
    select(form->QXTreeView, QStringLiteral("001"));
    EXPECT_EQ(lines(form->Query, false).size(), 3);
}

TEST_F(CardGiftQueryFormTest, TheGiftsBehindALineOfEitherSummary)
{
    auto form = open(true, 1);
    // The detail button works on the current line of the summary shown, so the line is located
    // first.
    ASSERT_TRUE(form->Query->Locate("GIFT_NAME", u8s("茶叶")));
    QStringList shown;
    QString title;
    // Shared by both summaries. It records title and lines by reference, clears the earlier lines,
    // and rejects the dialog so that the click that opened it returns.
    auto look = [&](QDialog *d) {
        auto *list = static_cast<TSelectClientGiftShowForm *>(d);
        title = list->TitleLabel->Caption();
        shown.clear();
        // The record number counts from 1 and the row colour is asked by an index from 0, hence
        // RecNo() - 1.
        for (list->Query->First(); !list->Query->Eof(); list->Query->Next())
            shown << list->Query->FieldByName("GIFT_ID")->AsString() + ':' +
                         list->Query->FieldByName("CLIENT_NAME")->AsString() + ':' +
                         (list->RowColour(list->Query->RecNo() - 1).isValid() ? "green" : "plain");
        d->reject();
    };
    whenModalShown(look);
    form->Button_Detail->click();
    EXPECT_EQ(title, u8s("礼品名称:茶叶"));
    // G1 and G4 are both 未赠送 and appear coloured. G3, already handed over, shows the plain case
    // for the client list further down.
    EXPECT_EQ(shown, (QStringList{u8s("G1:甲公司:green"), u8s("G4:乙公司:green")}));
    // The descriptions of the three gift lists: the editor before the creator but in the gift
    // window.
    const std::pair<TGiftList, QStringList> orders[] = {
        {TGiftList::Details, {"EDIT_NAME", "EDIT_DATE", "CREATE_NAME", "CREATE_DATE"}},
        {TGiftList::OneClient, {"EDIT_NAME", "EDIT_DATE", "CREATE_NAME", "CREATE_DATE"}},
        {TGiftList::Management, {"CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"}}};
    for (const auto &[list, order] : orders) {
        QStringList stamps;
        // Only the creator and editor stamps are collected, so the comparison is about their
        // relative order and other fields may move freely.
        for (const TFieldsData &f : GiftFieldsData(list))
            if (f.FieldName.startsWith(QLatin1String("EDIT_")) || f.FieldName.startsWith(QLatin1String("CREATE_")))
                stamps << f.FieldName;
        EXPECT_EQ(stamps, order) << int(list);
    }
    // The find offers the unit price as a text with a value button.
    const TFieldsDataArray find = GiftStatisticsFindFields();
    const auto price = std::find_if(find.begin(), find.end(),
                                    [](const TFieldsData &f) { return f.FieldName == "GIFT_PRICE"; });
    // The iterator is read in the next check, so a missing field has to end the test here.
    ASSERT_NE(price, find.end());
    EXPECT_EQ(price->FieldType + '|' + price->FindType, "C|DT");

    chooseOrder(1);
    form->RadioClient->click();
    // The client summary has its own query and its own current line, so the line is located again
    // in QyClient.
    ASSERT_TRUE(form->QyClient->Locate("CLIENT_ID", "001"));
    whenModalShown(look);
    form->Button_Detail->click();
    EXPECT_EQ(title, u8s("客户编号:001  客户名称:甲公司"));
    // The same client has one gift of each status, so one list shows both a coloured and a plain
    // row.
    EXPECT_EQ(shown, (QStringList{u8s("G1:甲公司:green"), u8s("G3:甲公司:plain")}));
}

TEST_F(CardGiftQueryFormTest, BandReportsOfBothSummariesWithTheirTotals)
{
    CurrentCompanyName = u8s("测试贸易公司");
    auto form = open(true, 1);
    // The directory is made first because the PDF and picture files are written straight into it.
    QDir().mkpath(DUZAZOR_TEST_OUTPUT_DIR);
    report::Report &gifts = form->BuildReport(TCardGiftQueryForm::TSummary::ByGift);
    EXPECT_EQ(gifts.prepare(), 1);
    const QString giftText = pageText(gifts);
    // The total 115 is 30 + 5 + 50 + 30, the points of all four gifts.
    for (const char *expected : {"测试贸易公司", "礼品赠送数据统计报表", "礼品名称", "会员积分", "茶叶",
                                 "合计：", "115"})
        EXPECT_TRUE(giftText.contains(u8s(expected))) << expected;
    EXPECT_FALSE(giftText.contains(u8s("查找条件"))); // all data: no condition line
    EXPECT_TRUE(gifts.exportPdf(QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath("gift_sum_by_name.pdf")));
    gifts.pageImage(0, 80).save(QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath("gift_sum_by_name.png"));

    chooseOrder(5);
    form->RadioClient->click();
    // A name longer than 32 bytes breaks onto a second line.
    db.exec(u8s("UPDATE QX_CLIENT_TABLE SET CLIENT_NAME = '乙方长名称的客户有限责任公司上海分公司' WHERE CLIENT_ID = '002'"));
    // The update went to the table directly, so the query is closed and opened again to read the
    // long name before the report is built.
    form->QyClient->CloseData();
    form->QyClient->OpenData();
    report::Report &clients = form->BuildReport(TCardGiftQueryForm::TSummary::ByClient);
    const QString clientText = pageText(clients);
    for (const char *expected : {"客户礼品赠送数据统计报表", "会员编号", "会员名称", "001", "合计：", "115"})
        EXPECT_TRUE(clientText.contains(u8s(expected))) << expected;
    // The break falls at 32 bytes, counting two bytes for a Chinese character: the 16 characters
    // up to 上海 fill the first line and the remaining three go to the second.
    EXPECT_TRUE(clientText.contains(u8s("乙方长名称的客户有限责任公司上海\n分公司")));
    // The broken name prints in the taller box in 8 points, a one-line name in its box in 9.
    const report::PageItem *longName = nullptr, *shortName = nullptr;
    // The long name is matched by its beginning, as its text now holds a line break. The short one
    // must match in full.
    for (const report::PageItem &item : clients.pages().front().items()) {
        if (item.text.startsWith(u8s("乙方长")))
            longName = &item;
        if (item.text == u8s("甲公司"))
            shortName = &item;
    }
    // Both pointers are read below, so a name missing from the first page ends the test here.
    ASSERT_TRUE(longName && shortName);
    EXPECT_EQ(longName->font.pointSizeF(), 8);
    // The expected heights are pixels converted to the report's unit, 22 for the two-line box and
    // 14 for the one-line box. The small tolerance absorbs rounding.
    EXPECT_NEAR(longName->rect.height(), report::fromPixels(22), 0.01);
    EXPECT_EQ(shortName->font.pointSizeF(), 9);
    EXPECT_NEAR(shortName->rect.height(), report::fromPixels(14), 0.01);
    EXPECT_TRUE(clients.exportPdf(QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath("gift_sum_by_client.pdf")));
    clients.pageImage(0, 80).save(QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath("gift_sum_by_client.png"));
}

TEST_F(CardGiftQueryFormTest, PrintPreviewsEachSummaryWithItsStoredMarginsAndTotalsSheet)
{
    CurrentCompanyName = u8s("测试贸易公司");
    // Margins are stored for the client report alone. Its left margin must therefore be 15, while
    // the gift report, without a row of its own, keeps 10.
    db.execValues(QStringLiteral("INSERT INTO SYS_PRINT_TABLE (PRINT_NAME, TOP_MARGIN, BUTTOM_MARGIN, "
                                 "LEFT_MARGIN, RIGHT_MARGIN) VALUES (?, ?, ?, ?, ?)"),
                  {QStringLiteral("RepSumClient"), 12, 12, 15, 8});
    QStringList opened;
    // The opener is replaced so that the export only records the path of the file it wrote. It
    // holds a reference to the local list and is therefore reset at the end of the test.
    TQXExcel::SetOpener([&opened](const QString &file) {
        opened << file;
        return true;
    });
    auto form = open(true, 1);
    struct Case
    {
        bool byClient;
        const char *title;
        std::vector<const char *> shown;
        qreal left;
        int totalsColumn; // the sheet column holding "合计："
    };
    const Case cases[] = {
        {false, "礼品赠送数据统计报表", {"礼品名称", "茶叶", "毛巾", "雨伞", "合计：", "4", "8", "40", "115"}, 10, 1},
        {true, "客户礼品赠送数据统计报表", {"会员编号", "会员名称", "001", "甲公司", "乙公司", "合计：", "115"}, 15, 2},
    };
    // The gift summary comes first because the window opens on it. The second pass switches to the
    // clients, which asks for their order once.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        if (c.byClient) {
            chooseOrder(1);
            form->RadioClient->click();
        }
        form->button_print->click();
        // A QPointer turns null if closing the preview deletes it, so the last check of the pass
        // holds whether the preview is deleted or merely hidden.
        QPointer<TPrevForm> preview = PrevForm.data();
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->isVisible());
        report::Report *rep = (c.byClient ? form->RepSumClient : form->RepSumGiftName).get();
        // The preview has to show the very report object the window owns, so the checks on `rep`
        // below speak for what is on screen.
        ASSERT_EQ(preview->Report, rep);
        EXPECT_EQ(rep->leftMargin(), c.left); // the stored margins of the report's name
        // Just one page is expected, so the texts of the front page are the texts of the whole
        // report.
        ASSERT_EQ(rep->pages().size(), 1);
        const QStringList texts = rep->pages().front().texts();
        EXPECT_TRUE(texts.contains(u8s(c.title)));
        EXPECT_TRUE(texts.contains(u8s("测试贸易公司")));
        for (const char *shown : c.shown)
            EXPECT_TRUE(texts.contains(u8s(shown))) << shown;
        // The export writes the summary's lines and the totals row under their columns.
        ASSERT_TRUE(preview->Button_Excel->isVisibleTo(preview));
        EXPECT_EQ(preview->QXExcel->ReportName, u8s(c.title));
        preview->Button_Excel->click();
        // Exactly one file per pass. The list is cleared after reading, or the second pass would
        // count two.
        ASSERT_EQ(opened.size(), 1);
        const office::SheetResult read = office::readFirstSheet(opened[0]);
        ASSERT_TRUE(read.ok()) << read.message.toStdString();
        QFile::remove(opened[0]);
        opened.clear();
        EXPECT_EQ(read.sheet.headers.value(0), u8s("序号"));
        // The client sheet is the shorter one: two summary lines and the totals row make three.
        ASSERT_GE(read.sheet.rowCount(), 3);
        const QStringList last = read.sheet.rows.back();
        // The totals follow the label in the order count, number, money, points. For the gift
        // sheet the label is in column 1, so the count 4 is in column 2 and the points 115 in
        // column 5.
        EXPECT_EQ(last.value(c.totalsColumn), u8s("合计：")) << last.join('|').toStdString();
        EXPECT_EQ(last.value(c.totalsColumn + 1), "4");
        EXPECT_EQ(last.value(c.totalsColumn + 4), "115");
        preview->CloseSB->click();
        // Closed within the pass, so the next print starts without a visible preview.
        EXPECT_FALSE(preview && preview->isVisible());
    }
    TQXExcel::SetOpener({});
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

} // namespace
