// The two read-only purchase bill windows driven offscreen: the one that reads its own header
// opened by the opening every purchase bill button calls (ShowPurchaseBill) over a purchase
// line list, the list-fed one over a provider's bill list as that list will hand it over (the
// list window is not built yet: the test stands in for it). Panels from the purchase layouts,
// the figures of returns, stepping, colours, printing and the seeded layouts.
#include "bills/display/PurchaseBillShowFormsUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "bills/display/BillShowPanelsUnit.h"
#include "bills/entry/BillPanelsUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "platform/ui/Colors.h"
#include "report/template/ReportControl.h"
#include "report/template/TemplateStream.h"
#include "shell/forms/FormsTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <map>

namespace {

using K = TFieldControlKind;

struct Row
{
    const char *field;
    const char *find;
    QVariant order;
    const char *type = "String";
};

class PurchaseShowTest : public FormsTest
{
protected:
    PurchaseShowTest()
    {
        InstallComponentDialogs();
        FinancialFormat = false;
        DatabaseFolder = db.directory();
        db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME) "
                "VALUES ('001', '华东')");
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                "PROVIDER_PHONE, PROVIDER_REGION_ID) VALUES ('P1', 'V01', '甲厂', '555', '001')");
        // A receipt (unapproved, 10 paid of 20), a return of 5 at 10 for 45, an approved receipt.
        db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_TYPE, BILL_ID, BILL_DATE, "
                "PROVIDER_RECORD_ID, PROVIDER_REGION_ID, STATUS, BILL_STOCK_MONEY, BILL_STTAX_SHOULD_MONEY, "
                "BILL_STOCK_PAY_MONEY, BILL_TEXT_NOTE) VALUES "
                "('B1', '采购入库', 'G001', '2026-03-01', 'P1', '001', '未审核', 20, 20, 10, '头单'), "
                "('B2', '采购退货', 'G002', '2026-03-02', 'P1', '001', '已审核', -50, -45, 0, ''), "
                "('B3', '采购入库', 'G003', '2026-03-03', 'P1', '001', '已审核', 7, 7, NULL, '')");
        addLine("B1", 1, "A", 2, 10, 20, 20);
        addLine("B2", 1, "A", -5, 10, -50, -45);
        addLine("B2", 2, "B", 0, 10, 0, QVariant());
        addLine("B3", 1, "C", 1, 7, QVariant(), 0);
        lines.SQL().SetText("SELECT A.*, B.BILL_ID FROM QX_STOCK_DETAIL_TABLE A INNER JOIN "
                            "QX_STOCK_MASTER_TABLE B ON A.BILL_RECORD_ID = B.BILL_RECORD_ID "
                            "ORDER BY B.BILL_ID, A.DETAIL_RECORD_ID");
        lines.OpenData();
        bills.SQL().SetText("SELECT A.*, B.PROVIDER_ID, B.PROVIDER_NAME FROM QX_STOCK_MASTER_TABLE A, "
                            "QX_PROVIDER_TABLE B WHERE A.PROVIDER_RECORD_ID = B.PROVIDER_RECORD_ID "
                            "ORDER BY A.BILL_ID");
        bills.AddField("NBILL_STOCK_MONEY", ftFloat, 0, fkCalculated);
        bills.OnCalcFields = [this](TDataSet *) {
            const double money = bills.FieldByName("BILL_STOCK_MONEY")->AsFloat();
            bills.FieldByName("NBILL_STOCK_MONEY")->SetAsFloat(money < 0 ? -money : money);
        };
        bills.OpenData();
        const QString y = u8s("是");
        grant(2, 3, {y, y, y, y, y, y, y});
    }
    ~PurchaseShowTest() override { FinancialFormat = false; }

    void addLine(const char *bill, int n, const char *product, QVariant quantity, QVariant price,
                 QVariant money, QVariant should)
    {
        db.execValues("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, "
                      "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_UNIT, DETAIL_STOCK_NUMBER, "
                      "DETAIL_STOCK_PRICE, DETAIL_STOCK_MONEY, DETAIL_STOCK_SHOULD_MONEY) VALUES "
                      "(?, ?, ?, ?, '个', ?, ?, ?, ?)",
                      {bill, n, product, QStringLiteral("品") + product, quantity, price, money, should});
    }
    void writeRows(const QString &table, std::initializer_list<Row> rows)
    {
        db.exec("DELETE FROM " + table);
        for (const Row &r : rows)
            db.execValues("INSERT INTO " + table + " (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                          "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES (?, ?, ?, 10, ?, ?)",
                          {r.field, QString::fromLatin1(r.field).right(18), r.type, r.find, r.order});
    }
    void header(std::initializer_list<Row> rows) { writeRows("SYS_STOCK_MASTER_FIELD_TABLE", rows); }
    void lineLayout(std::initializer_list<Row> rows) { writeRows("SYS_STOCK_DETAIL_FIELD_TABLE", rows); }
    QString one(const QString &sql) { return db.value(sql).toString(); }
    // Every stored value of the bills and their lines.
    QString stored()
    {
        return one("SELECT group_concat(r, '|') FROM (SELECT BILL_RECORD_ID || BILL_TYPE || STATUS || "
                   "BILL_ID || BILL_STOCK_MONEY || IFNULL(BILL_STOCK_PAY_MONEY, '') || BILL_TEXT_NOTE AS r "
                   "FROM QX_STOCK_MASTER_TABLE UNION ALL SELECT BILL_RECORD_ID || DETAIL_RECORD_ID || "
                   "DETAIL_STOCK_NUMBER || IFNULL(DETAIL_STOCK_MONEY, '') FROM QX_STOCK_DETAIL_TABLE)");
    }

    // The window that reads its own header, opened the way every purchase bill button opens
    // it, over the purchase line list standing on `line` of `bill`; `look` runs while it is up.
    void showOwn(const char *bill, int line, const std::function<void(TShowStockEndproductDetailForm &)> &look)
    {
        ASSERT_TRUE(lines.Locate("BILL_RECORD_ID;DETAIL_RECORD_ID", QVariantList{bill, line}));
        bool seen = false;
        testhelpers::whenModalShownAs<TShowStockEndproductDetailForm>([&](TShowStockEndproductDetailForm *w) {
            testhelpers::DialogClosing closing{w};
            seen = true;
            look(*w);
        });
        ShowPurchaseBill(&lines, &button);
        EXPECT_TRUE(seen);
        EXPECT_TRUE(button.isEnabled());
    }
    // The list-fed window over the provider's bill list standing on `bill`.
    std::unique_ptr<TSelectStockEndproductDetailShowForm> openListFed(const char *bill, bool printRight = true)
    {
        EXPECT_TRUE(bills.Locate("BILL_RECORD_ID", bill));
        SeedBillListLayouts(PurchaseBillListMember());
        headerRows = OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_STOCK_MASTER_FIELD_TABLE ORDER BY FIELD_ORDER");
        lineRows = OpenSql("ZIVavuRiroRizi", "SELECT * FROM SYS_STOCK_DETAIL_FIELD_TABLE ORDER BY FIELD_ORDER");
        auto form = std::make_unique<TSelectStockEndproductDetailShowForm>();
        form->BillList = &bills;
        form->MoneyDecimals = 2;
        form->MoneyRoundRule = u8s("四舍五入");
        form->PriceDecimals = 2;
        form->PriceRoundRule = u8s("四舍五入");
        form->Rights.Print = printRight;
        form->HeaderFieldRows = headerRows.get();
        form->LineFieldRows = lineRows.get();
        form->MasterPrintFields = {{"BILL_ID", u8s("单据编号"), "M", true, false}};
        form->show();
        testhelpers::processEvents();
        return form;
    }

    testhelpers::MessageResponder boxes;
    TQXQuery lines, bills;
    QPushButton button;
    std::unique_ptr<TQuery> headerRows, lineRows;
};

// ---- panels ------------------------------------------------------------------------------

TEST_F(PurchaseShowTest, PanelsFollowThePurchaseLayoutsInBothWindows)
{
    struct Case
    {
        const char *name;
        bool listFed;
        bool lineSide;
        std::vector<Row> rows; // empty: the seeded default rows
        const char *field;
        K kind;
        bool inView;
        int left, top, width;
        int panel;
        int captionSlot = 0; // a slot label expected to read the field's caption
    };
    const std::vector<Row> full{
        {"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"PROVIDER_NAME", "DT", 3}, {"PROVIDER_ID", "T", 4},
        {"BILL_EMPLOYEE_NAME", "DT", 5}, {"BILL_TEXT_FIELD1", "T", 6}, {"BILL_TEXT_FIELD2", "T", 7},
        {"BILL_TEXT_FIELD3", "T", 8}, {"BILL_TEXT_FIELD4", "T", 9}, {"BILL_DATE_FIELD1", "D", 10},
        {"BILL_DATE_FIELD2", "D", 11}, {"BILL_NUMBER_FIELD1", "T", 12}, {"BILL_NUMBER_FIELD2", "T", 13},
        {"NBILL_STOCK_MONEY", "T", 14}, {"NBILL_STOCK_KICKBACK_MONEY", "T", 15}, {"NBILL_STOCK_SHOULD_MONEY", "T", 16},
        {"NBILL_STOCK_TAX_MONEY", "T", 17}, {"NBILL_STOCK_TAX_SHOULD_MONEY", "T", 18},
        {"NBILL_STOCK_PAY_MONEY", "T", 19}, {"NBILL_STOCK_OWE_MONEY", "T", 20}, {"BILL_TEXT_NOTE", "T", 21}};
    const std::vector<Row> orders{{"BILL_ID", "T", 1}, {"BILL_NUMBER_FIELD1", "T", "5.0"},
                                  {"BILL_DATE_FIELD1", "D", ""}, {"BILL_DATE_FIELD2", "D", 22}};
    const Case cases[] = {
        {"default header: provider name over slot 4", false, false, {}, "PROVIDER_NAME", K::Picker, true, 465, 7, 336, 74},
        {"default header: note under row 2", false, false, {}, "BILL_TEXT_NOTE", K::Plain, true, 63, 47, 738, 74},
        {"all slots: the note stays", false, false, full, "BILL_TEXT_NOTE", K::Plain, true, 63, 107, 738, 134},
        {"5.0 is slot 5", false, false, orders, "BILL_NUMBER_FIELD1", K::Number, true, 63, 27, 135, 54},
        {"empty slot nowhere", false, false, orders, "BILL_DATE_FIELD1", K::Date, false, 0, 0, 0, 54},
        {"22 nowhere", false, false, orders, "BILL_DATE_FIELD2", K::Date, false, 0, 0, 0, 54},
        {"phone in column 4", false, false, {{"BILL_ID", "T", 1}, {"PROVIDER_PHONE", "T", 8}},
         "PROVIDER_PHONE", K::Plain, true, 668, 27, 135, 54},
        {"default lines: note under row 4", false, true, {}, "STOCK_NOTE", K::Plain, true, 63, 87, 738, 114},
        {"unit typed: not placed", false, true, {{"ENDPRODUCT_UNIT", "T", 5}}, "ENDPRODUCT_UNIT", K::Plain, false, 0, 0, 0, 22},
        // The list-fed window: the note right under the last used row, captioned in its first slot.
        {"list-fed: rows 2 to 5 empty", true, false, {{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"BILL_TEXT_NOTE", "T", 21}},
         "BILL_TEXT_NOTE", K::Plain, true, 63, 27, 336, 55, 5},
        // Slot 3 empty makes the note 336 wide first; placed in slot 5 it then widens over 6
        // to 8, and as the note row it moves under row 2.
        {"list-fed: the note in slot 5, slot 3 empty", true, false,
         {{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"BILL_TEXT_NOTE", "T", 5}},
         "BILL_TEXT_NOTE", K::Plain, true, 63, 47, 738, 75, 9},
        {"list-fed: no note", true, false, {{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"PROVIDER_NAME", "DT", 3}},
         "PROVIDER_NAME", K::Picker, true, 465, 7, 336, 109},
        {"list-fed: phone in column 4", true, false, {{"BILL_ID", "T", 1}, {"PROVIDER_PHONE", "T", 8}},
         "PROVIDER_PHONE", K::Plain, true, 666, 27, 135, 109},
        {"list-fed lines: row 4 empty under a used row 5", true, true,
         {{"DETAIL_RECORD_ID", "T", 1}, {"ENDPRODUCT_ID", "DT", 2}, {"ENDPRODUCT_NAME", "DT", 5},
          {"NDETAIL_STOCK_NUMBER", "T", 9}, {"NDETAIL_STOCK_MONEY", "T", 17}, {"STOCK_NOTE", "T", 21}},
         "STOCK_NOTE", K::Plain, true, 63, 107, 738, 135},
        {"list-fed lines: unit typed", true, true, {{"ENDPRODUCT_UNIT", "T", 5}, {"STOCK_NOTE", "T", 21}},
         "ENDPRODUCT_UNIT", K::Plain, true, 63, 27, 135, 75},
        {"list-fed lines: no note", true, true, {{"DETAIL_RECORD_ID", "T", 1}}, "DETAIL_RECORD_ID", K::Number, true, 63, 7, 135, 261},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = c.lineSide ? "SYS_STOCK_DETAIL_FIELD_TABLE" : "SYS_STOCK_MASTER_FIELD_TABLE";
        db.exec("DELETE FROM " + table);
        for (const Row &r : c.rows)
            db.execValues("INSERT INTO " + table + " (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                          "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES (?, ?, ?, 10, ?, ?)",
                          {r.field, QString::fromLatin1(r.field).right(18), r.type, r.find, r.order});
        auto check = [&](TSelectSellEndproductDetailShowForm &w) {
            QWidget *control = c.lineSide ? w.LineControl(c.field, c.kind) : w.HeaderControl(c.field, c.kind);
            ASSERT_TRUE(control);
            EXPECT_EQ(control->isVisible(), c.inView);
            if (c.inView) {
                EXPECT_EQ(control->geometry(), QRect(c.left, c.top, c.width, 20));
            }
            EXPECT_EQ((c.lineSide ? w.Panel3 : w.Panel5)->height(), c.panel);
            if (c.captionSlot) {
                QLabel *label = c.lineSide ? w.LineLabel(c.captionSlot) : w.HeaderLabel(c.captionSlot);
                EXPECT_TRUE(label->isVisible());
                EXPECT_EQ(label->text(), QString::fromLatin1(c.field).right(18));
                EXPECT_FALSE((c.lineSide ? w.LineLabel(21) : w.HeaderLabel(21))->isVisible());
            }
            // The provider's details: black, never tabbed to, in the window reading its own
            // header; blue tab stops in the list-fed one.
            if (QString(c.field) == "PROVIDER_PHONE") {
                EXPECT_EQ(control->focusPolicy(), c.listFed ? Qt::StrongFocus : Qt::NoFocus);
                EXPECT_EQ(w.HeaderLabel(8)->palette().color(QPalette::WindowText) == QColor(Qt::blue), c.listFed);
            }
        };
        if (c.listFed) {
            auto w = openListFed("B1");
            check(*w);
        } else {
            showOwn("B1", 1, [&](TShowStockEndproductDetailForm &w) { check(w); });
        }
    }
    // FIELD_ORDER is a whole-number column: a fraction reaches the layout only from other
    // rows, and places nothing there either.
    for (bool listFed : {false, true}) {
        const TFieldMember member = PurchaseBillShowHeaderMember(listFed);
        TFieldLayout layout(member);
        layout.LayoutFields({{"BILL_NUMBER_FIELD2", "N2", "Float", 0, 10, "T", QString(), 5.5}});
        EXPECT_FALSE(layout.Control("BILL_NUMBER_FIELD2", K::Number)->InView);
        EXPECT_TRUE(layout.SlotEmpty(5));
    }
}

// ---- figures -----------------------------------------------------------------------------

TEST_F(PurchaseShowTest, ReturnsShowPositiveWithTheRealPriceAndRate)
{
    auto form = openListFed("B2");
    TQXQuery &q = *form->Query;
    struct Case { int line; const char *number, *should, *real, *rate; };
    // -5 / -45 at 10: 5, 45, 9, 90. Quantity 0: no real price, the rate 0. An empty amount of a
    // return reads 0.
    const Case returns[] = {{1, "5", "45", "9", "90"}, {2, "0", "0", "", "0"}};
    for (const Case &c : returns) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(q.Locate("DETAIL_RECORD_ID", c.line));
        EXPECT_EQ(q.FieldByName("NDETAIL_STOCK_NUMBER")->AsString(), c.number);
        EXPECT_EQ(q.FieldByName("NDETAIL_STOCK_SHOULD_MONEY")->AsString(), c.should);
        EXPECT_EQ(q.FieldByName("DETAIL_REAL_STOCK_PRICE")->AsString(), c.real);
        EXPECT_EQ(q.FieldByName("DETAIL_STOCK_KICKBACK_RATE")->AsString(), c.rate);
        EXPECT_TRUE(q.FieldByName("NDETAIL_STOCK_TAX_MONEY")->AsString() == "0");
        // The tax rate shown positive is declared and never computed.
        ASSERT_TRUE(q.FindField("NDETAIL_STOCK_TAX_RATE"));
        EXPECT_TRUE(q.FieldByName("NDETAIL_STOCK_TAX_RATE")->IsNull());
    }
    // A receipt: an empty amount stays empty; should-amount 0 gives the price, no rate.
    form->button1_next->click();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("NDETAIL_STOCK_MONEY")->AsString(), "");
    EXPECT_EQ(q.FieldByName("DETAIL_REAL_STOCK_PRICE")->AsString(), "7");
    EXPECT_EQ(q.FieldByName("DETAIL_STOCK_KICKBACK_RATE")->AsString(), "");
    // The stored values are the stored ones still.
    EXPECT_EQ(one("SELECT DETAIL_STOCK_NUMBER FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = 'B2' "
                  "AND DETAIL_RECORD_ID = 1"), "-5");
}

// The window that reads its own header, as its design has it: the header on a light yellow
// face with the provider's name in blue, labels of rows 4 and 5 and of the note ending a
// pixel further left, the rate boxes 21 high; only the line text fields' captions are
// published.
TEST_F(PurchaseShowTest, OwnHeaderWindowLooksAsDesigned)
{
    header({{"BILL_ID", "T", 1}, {"BILL_DATE", "D", 2}, {"PROVIDER_NAME", "DT", 3},
            {"BILL_NUMBER_FIELD1", "T", 13}, {"NBILL_STOCK_MONEY", "T", 15}, {"NBILL_STOCK_PAY_MONEY", "T", 16},
            {"BILL_DATE_FIELD1", "D", 17}, {"NBILL_STOCK_OWE_MONEY", "T", 19}, {"PROVIDER_PHONE", "T", 20},
            {"BILL_TEXT_NOTE", "T", 21}});
    lineLayout({{"DETAIL_RECORD_ID", "T", 1, "Float"}, {"ENDPRODUCT_ID", "DT", 2}, {"ENDPRODUCT_NAME", "DT", 3},
                {"STOCK_TEXT_FIELD1", "T", 5}, {"DETAIL_STOCK_KICKBACK_RATE", "T", 13, "Float"},
                {"DETAIL_STOCK_TAX_RATE", "T", 16, "Float"}, {"NDETAIL_STOCK_NUMBER", "T", 17, "Float"},
                {"STOCK_NOTE", "T", 21}});
    const QString productCaption = ProductIdCaption, textCaption = BillLineTextCaption(0, 1);
    ProductIdCaption = u8s("旧编号");
    BillLineTextCaption(0, 1) = u8s("旧字段");
    using W = TShowStockEndproductDetailForm;
    auto right = [](QLabel *l) { return QString::number(l->x() + l->width()); };
    auto textColour = [](QWidget *w) { return w->palette().color(QPalette::Text).name(); };
    auto box = [](QWidget *w) {
        const QRect r = w->geometry();
        return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
    };
    struct Look
    {
        const char *what;
        std::function<QString(W &)> got;
        QString expected;
    };
    const Look looks[] = {
        {"face", [](W &w) { return ui::toQColor(w.QXPanel1->FaceColor()).name(); }, "#ffffe1"},
        {"face highlight", [](W &w) { return ui::toQColor(w.QXPanel1->Color_High()).name(); }, "#ff80ff"},
        {"face low", [](W &w) { return ui::toQColor(w.QXPanel1->Color_Low()).name(); }, "#ffc1ff"},
        {"face shadow", [](W &w) { return ui::toQColor(w.QXPanel1->ShadowColor()).name(); }, "#400040"},
        {"face shadow width", [](W &w) { return QString::number(w.QXPanel1->ShadowWidth()); }, "0"},
        {"provider name blue", [&](W &w) { return textColour(w.HeaderControl("PROVIDER_NAME", K::Picker)); }, "#0000ff"},
        {"provider phone black", [&](W &w) { return textColour(w.HeaderControl("PROVIDER_PHONE", K::Plain)); }, "#000000"},
        {"paid amount black", [&](W &w) { return textColour(w.HeaderControl("NBILL_STOCK_PAY_MONEY", K::Number)); }, "#000000"},
        {"header label 3", [&](W &w) { return right(w.HeaderLabel(3)); }, "463"},
        {"header label 13", [&](W &w) { return right(w.HeaderLabel(13)); }, "60"},
        {"header label 15", [&](W &w) { return right(w.HeaderLabel(15)); }, "462"},
        {"header label 16", [&](W &w) { return right(w.HeaderLabel(16)); }, "663"},
        {"header label 17", [&](W &w) { return right(w.HeaderLabel(17)); }, "60"},
        {"header label 19", [&](W &w) { return right(w.HeaderLabel(19)); }, "462"},
        {"header label 20", [&](W &w) { return right(w.HeaderLabel(20)); }, "663"},
        // Rows 2 and 3 empty: the note moves under the first row, its label's right edge kept.
        {"header note label", [&](W &w) { return right(w.HeaderLabel(21)) + '/' + QString::number(w.HeaderLabel(21)->y()); }, "60/29"},
        {"header note", [&](W &w) { return box(w.HeaderControl("BILL_TEXT_NOTE", K::Plain)); }, "63,27 738x20"},
        {"line label 1", [&](W &w) { return right(w.LineLabel(1)); }, "61"},
        {"line label 13", [&](W &w) { return right(w.LineLabel(13)); }, "60"},
        {"line label 16", [&](W &w) { return right(w.LineLabel(16)); }, "663"},
        {"line label 17", [&](W &w) { return right(w.LineLabel(17)); }, "60"},
        {"line note label", [&](W &w) { return right(w.LineLabel(21)); }, "60"},
        {"discount rate box", [&](W &w) { return box(w.LineControl("DETAIL_STOCK_KICKBACK_RATE", K::Number)); }, "63,67 135x21"},
        {"tax rate box", [&](W &w) { return box(w.LineControl("DETAIL_STOCK_TAX_RATE", K::Number)); }, "666,67 135x21"},
        {"quantity box", [&](W &w) { return box(w.LineControl("NDETAIL_STOCK_NUMBER", K::Number)); }, "63,87 135x20"},
        {"product code caption", [](W &) { return ProductIdCaption; }, u8s("旧编号")},
        {"line text caption", [](W &) { return BillLineTextCaption(0, 1); }, "STOCK_TEXT_FIELD1"},
    };
    showOwn("B1", 1, [&](W &w) {
        for (const Look &l : looks)
            EXPECT_EQ(l.got(w), l.expected) << l.what;
        testhelpers::grabToPng(&w, QStringLiteral("purchase_bill_show_look"));
    });
    ProductIdCaption = productCaption;
    BillLineTextCaption(0, 1) = textCaption;
}

// The discount rate and the tax rate are rate boxes: their number behind a "%" text button.
TEST_F(PurchaseShowTest, TheRateBoxesShowTheirPercentSign)
{
    db.exec("UPDATE QX_STOCK_DETAIL_TABLE SET DETAIL_STOCK_TAX_RATE = 13 WHERE BILL_RECORD_ID = 'B2'");
    lineLayout({{"ENDPRODUCT_NAME", "DT", 3}, {"DETAIL_STOCK_KICKBACK_RATE", "T", 6, "Float"},
                {"DETAIL_STOCK_TAX_RATE", "T", 7, "Float"}});
    showOwn("B2", 1, [](TShowStockEndproductDetailForm &w) {
        for (const auto &[field, shown] : {std::pair{"DETAIL_STOCK_KICKBACK_RATE", "90"},
                                           std::pair{"DETAIL_STOCK_TAX_RATE", "13"}}) {
            SCOPED_TRACE(field);
            auto *box = qobject_cast<TQXLDBComboEdit *>(w.LineControl(field, K::Number));
            ASSERT_TRUE(box);
            EXPECT_EQ(box->objectName(), QString("QXDBEdit_") + field);
            EXPECT_TRUE(box->isVisible());
            EXPECT_EQ(box->ButtonCaption(), "%");
            EXPECT_EQ(box->text(), shown);
        }
        testhelpers::grabToPng(&w, "purchase_bill_show_rates");
    });
}

// ---- the window reading its own header ---------------------------------------------------

TEST_F(PurchaseShowTest, OwnHeaderWindowShowsTheBillOfTheLineAndStepsTheLineList)
{
    const QString before = stored();
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_STOCK_MASTER_FIELD_TABLE"), "0");
    showOwn("B1", 1, [&](TShowStockEndproductDetailForm &w) {
        // Empty layouts get their default rows once, before anything is laid out.
        EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_STOCK_MASTER_FIELD_TABLE"), "5");
        EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_STOCK_DETAIL_FIELD_TABLE"), "14");
        // The provider's layout is not this window's to fill: its captions are the built-in ones.
        EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_PROVIDER_FIELD_TABLE"), "0");
        EXPECT_EQ(w.windowTitle(), u8s("产品采购单据显示窗口"));
        EXPECT_EQ(w.size(), QSize(818, 560));
        // The header read for the line's bill, with its provider and its unpaid amount.
        EXPECT_EQ(testhelpers::lineEditText(w.HeaderControl("BILL_ID", K::Plain)), "G001");
        EXPECT_EQ(testhelpers::lineEditText(w.HeaderControl("PROVIDER_NAME", K::Picker)), u8s("甲厂"));
        EXPECT_EQ(w.QyNewMaster->FieldByName("BILL_STOCK_OWE_MONEY")->AsString(), "10");
        EXPECT_EQ(w.QyNewMaster->FieldByName("PROVIDER_REGION_NAME")->AsString(), u8s("华东"));
        EXPECT_EQ(w.Label240->Caption(), u8s("采购入库单"));
        EXPECT_EQ(w.BillWord, u8s("产品采购单"));
        // Unapproved: every cell light green, the selected one in light green letters.
        TField *field = w.Query->FieldByName("ENDPRODUCT_ID");
        auto paint = [&](bool selected) {
            TCellAttr canvas;
            canvas.Brush = Qt::white;
            canvas.FontColor = Qt::black;
            w.DBGrid->ApplyCellAttr(field, canvas, TGridDrawState{0, selected, false});
            return canvas.Brush.name() + '/' + canvas.FontColor.name();
        };
        EXPECT_EQ(paint(false), "#d0ffdc/" + ui::toQColor(ui::clWindowText).name());
        EXPECT_EQ(paint(true), "#ffffff/#d0ffdc");
        // 前单 on the first row: the prompt, the same bill again.
        boxes.clear();
        w.button1_prior->click();
        EXPECT_EQ(boxes.texts(), QStringList{u8s("已到第一个纪录")});
        EXPECT_EQ(testhelpers::lineEditText(w.HeaderControl("BILL_ID", K::Plain)), "G001");
        // A step to the return: title, words, red letters and footer, the figures positive.
        w.button1_next->click();
        EXPECT_EQ(lines.FieldByName("BILL_RECORD_ID")->AsString(), "B2");
        EXPECT_EQ(w.Label240->Caption(), u8s("采购退货单"));
        EXPECT_EQ(w.BillWord, u8s("产品采购退货单"));
        EXPECT_EQ(w.LineWord, u8s("产品采购退货明细"));
        EXPECT_EQ(paint(false), "#ffffff/#ff0000");
        EXPECT_EQ(ui::toQColor(w.DBGrid->FooterFontColor()).name(), "#ff0000");
        EXPECT_EQ(w.QyNewMaster->FieldByName("NBILL_STOCK_TAX_SHOULD_MONEY")->AsString(), "45");
        EXPECT_EQ(w.DBGrid->FooterText(w.DBGrid->VisualIndexOf("NDETAIL_STOCK_SHOULD_MONEY")), "45");
        EXPECT_EQ(w.Query->RecordCount(), 2);
        testhelpers::grabToPng(&w, QStringLiteral("purchase_bill_show_return"));
        // The second line of the same bill shows the same bill; the last row another.
        w.button1_next->click();
        EXPECT_EQ(w.Query->RecordCount(), 2);
        w.button1_last->click();
        EXPECT_EQ(testhelpers::lineEditText(w.HeaderControl("BILL_ID", K::Plain)), "G003");
        EXPECT_EQ(ui::toQColor(w.DBGrid->FooterFontColor()).name(), "#000000");
        w.button1_prior->click();
    });
    // The list stands on the last row shown; nothing was written; the layouts stay seeded once.
    EXPECT_EQ(lines.FieldByName("BILL_RECORD_ID")->AsString(), "B2");
    EXPECT_EQ(lines.FieldByName("DETAIL_RECORD_ID")->AsString(), "2");
    EXPECT_EQ(stored(), before);
    showOwn("B3", 1, [&](TShowStockEndproductDetailForm &) {});
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_STOCK_MASTER_FIELD_TABLE"), "5");
}

// A step reads the header and the lines again: the panels and the grid hear of it once, as
// one change, not as a close and an open (a header edit is never emptied on the way, the grid
// is reset once and keeps its columns as laid out).
TEST_F(PurchaseShowTest, AStepTellsThePanelsAndTheGridOnce)
{
    showOwn("B1", 1, [&](TShowStockEndproductDetailForm &w) {
        auto *billId = qobject_cast<QLineEdit *>(w.HeaderControl("BILL_ID", K::Plain));
        ASSERT_NE(billId, nullptr);
        // Counted only while this look runs: the window's closing empties the edit later.
        QStringList shown;
        QObject counting;
        QObject::connect(billId, &QLineEdit::textChanged, &counting, [&](const QString &t) { shown << t; });
        int resets = 0;
        QObject::connect(w.DBGrid->model(), &QAbstractItemModel::modelReset, &counting, [&] { ++resets; });
        const int money = w.DBGrid->VisualIndexOf("NDETAIL_STOCK_SHOULD_MONEY");
        const QString caption = w.Query->FieldByName("NDETAIL_STOCK_SHOULD_MONEY")->DisplayLabel();
        const int width = w.DBGrid->ColumnWidth(money);
        ASSERT_GE(money, 0);
        struct Step
        {
            QPushButton *button;
            QStringList texts; // the bill number's texts on the way
            int resets;
        };
        // To the return, to its second line (the same bill), and back to the first bill.
        for (const Step &step : {Step{w.button1_next, {"G002"}, 1}, Step{w.button1_next, {}, 1},
                                 Step{w.button1_first, {"G001"}, 1}}) {
            shown.clear();
            resets = 0;
            step.button->click();
            EXPECT_EQ(shown, step.texts);
            EXPECT_EQ(resets, step.resets);
            EXPECT_EQ(w.DBGrid->VisualIndexOf("NDETAIL_STOCK_SHOULD_MONEY"), money);
            EXPECT_EQ(w.Query->FieldByName("NDETAIL_STOCK_SHOULD_MONEY")->DisplayLabel(), caption);
            EXPECT_EQ(w.DBGrid->ColumnWidth(money), width);
        }
        EXPECT_EQ(w.DBGrid->FooterText(money), "20");
    });
}

TEST_F(PurchaseShowTest, OwnHeaderWindowKeysPrintOnlyWithTheRightAndNothingElse)
{
    const QString before = stored();
    const QString y = u8s("是"), n = u8s("否");
    for (bool right : {false, true}) {
        SCOPED_TRACE(right);
        grant(2, 3, {y, y, y, y, right ? y : n, y, y});
        showOwn("B2", 1, [&](TShowStockEndproductDetailForm &w) {
            EXPECT_TRUE(w.Button_Print->isVisible());
            EXPECT_EQ(w.Button_Print->isEnabled(), right);
            for (QWidget *b : std::initializer_list<QWidget *>{w.Button_New, w.button_add, w.button_edit,
                                                               w.button_delete, w.button_save, w.button_cancel,
                                                               w.button_Ok})
                EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
            w.DBGrid->setFocus();
            int chooserShown = 0;
            for (int key : {Qt::Key_F3, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F11}) {
                if (key == Qt::Key_F11 && right)
                    testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
                        ++chooserShown;
                        EXPECT_EQ(chooser->ReportKey, "SelectStockEndproduct");
                        EXPECT_EQ(chooser->TemplateKind, 2);
                        EXPECT_EQ(chooser->MasterDetailTitle, u8s("设置采购单报表(主从表报表模版)"));
                        EXPECT_EQ(chooser->FirstBinding, "M,ShowStockEndproductDetailForm.QyNMaster");
                        EXPECT_EQ(chooser->TemplateFolder, DatabaseFolder);
                        EXPECT_TRUE(chooser->TemplateTable.isEmpty());
                        // The lines first, the real price after the price; the header from entry 49.
                        const TPrintFieldsArray &f = chooser->MasterDetailFields;
                        ASSERT_GT(f.size(), 50);
                        EXPECT_EQ(f[6].FieldName, "DETAIL_STOCK_PRICE");
                        EXPECT_EQ(f[7].FieldName, "DETAIL_REAL_STOCK_PRICE");
                        EXPECT_EQ(f[48].FieldName, "STATUS");
                        EXPECT_EQ(f[48].DataSetKey, "M");
                        chooser->reject();
                    });
                pressKey(&w, key);
                testhelpers::processEvents();
            }
            EXPECT_EQ(chooserShown, right ? 1 : 0);
            EXPECT_EQ(boxes.count(), 0);
            EXPECT_TRUE(w.isVisible());
        });
    }
    EXPECT_EQ(stored(), before);
}

// Every line description carries the line table's qualifier; the calculated discount rate
// is no find field, whatever its row says; the audit entries find names by text and dates as
// dates.
TEST_F(PurchaseShowTest, LineDescriptionsAreQualifiedAndTheDiscountRateFindsNothing)
{
    lineLayout({{"DETAIL_RECORD_ID", "T", 1, "Integer"}, {"ENDPRODUCT_ID", "DT", 2},
                {"NDETAIL_STOCK_MONEY", "T", 8, "Float"}, {"DETAIL_STOCK_KICKBACK_RATE", "T", 9, "Float"}});
    showOwn("B1", 1, [&](TShowStockEndproductDetailForm &w) {
        std::map<QString, QString> finds;
        for (const TFieldsData &d : w.LineFieldsData) {
            EXPECT_EQ(d.TableQualifier, "A") << d.FieldName.toStdString();
            finds[d.FieldName] = d.FindType;
        }
        EXPECT_EQ(finds, (std::map<QString, QString>{{"DETAIL_RECORD_ID", "T"}, {"ENDPRODUCT_ID", "DT"},
                                                      {"NDETAIL_STOCK_MONEY", "T"}, {"DETAIL_STOCK_KICKBACK_RATE", ""},
                                                      {"CREATE_NAME", "T"}, {"CREATE_DATE", "D"},
                                                      {"EDIT_NAME", "T"}, {"EDIT_DATE", "D"}}));
    });
}

TEST_F(PurchaseShowTest, ABillWithoutItsRowShowsNothingAndAnEmptyListOpensNothing)
{
    // A line whose bill is gone: an empty header, no lines, the receipt's title.
    db.exec("DELETE FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = 'B3'");
    showOwn("B3", 1, [&](TShowStockEndproductDetailForm &w) {
        EXPECT_EQ(testhelpers::lineEditText(w.HeaderControl("BILL_ID", K::Plain)), "");
        EXPECT_EQ(w.Query->RecordCount(), 0);
        EXPECT_EQ(w.Label240->Caption(), u8s("采购入库单"));
        w.SpeedButton5->click();
        EXPECT_EQ(boxes.count(), 0);
    });
    TQXQuery none;
    none.SQL().SetText("SELECT * FROM QX_STOCK_DETAIL_TABLE WHERE 1 = 0");
    none.OpenData();
    ShowPurchaseBill(&none, &button);
    EXPECT_EQ(testhelpers::activeModalDialog(), nullptr);
}

// ---- the list-fed window -----------------------------------------------------------------

TEST_F(PurchaseShowTest, ListFedWindowStepsTheBillListAndPrintsOnF11Only)
{
    const QString before = stored();
    auto form = openListFed("B2", false);
    EXPECT_EQ(form->Label240->Caption(), u8s("采购退货单"));
    EXPECT_EQ(testhelpers::lineEditText(form->HeaderControl("BILL_ID", K::Plain)), "G002");
    EXPECT_EQ(ui::toQColor(form->DBGrid->FooterFontColor()).name(), "#ff0000");
    // The button strip; the print button is out of sight, and without the right its key does
    // nothing.
    struct Place
    {
        QWidget *button;
        QRect at;
    };
    for (const Place &p : {Place{form->SpeedButton5, {337, 8, 137, 27}}, Place{form->button1_first, {215, 35, 76, 27}},
                           Place{form->button1_prior, {291, 35, 76, 27}}, Place{form->button1_next, {367, 35, 76, 27}},
                           Place{form->button1_last, {443, 35, 76, 27}}, Place{form->button_close, {519, 35, 76, 27}}})
        EXPECT_EQ(p.button->geometry(), p.at) << p.button->objectName().toStdString();
    EXPECT_EQ(form->SpeedButton5->text(), u8s("产品库存资料"));
    EXPECT_GE(form->Button_Print->y(), 8000);
    form->DBGrid->setFocus();
    pressKey(form.get(), Qt::Key_F11);
    EXPECT_EQ(testhelpers::activeModalDialog(), nullptr);
    // Stepping: the title and words follow every bill shown.
    form->button1_next->click();
    EXPECT_EQ(form->Label240->Caption(), u8s("采购入库单"));
    EXPECT_EQ(form->LineWord, u8s("产品采购明细"));
    boxes.clear();
    form->button1_next->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("已到最后一个纪录")});
    form->button1_first->click();
    EXPECT_EQ(testhelpers::lineEditText(form->HeaderControl("BILL_ID", K::Plain)), "G001");
    form.reset();
    EXPECT_EQ(bills.FieldByName("BILL_RECORD_ID")->AsString(), "B1");
    EXPECT_EQ(stored(), before);

    form = openListFed("B2", true);
    int shown = 0;
    testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
        ++shown;
        EXPECT_EQ(chooser->MasterDetailTitle, u8s("设置产品采购单报表(主从表报表模版)"));
        EXPECT_EQ(chooser->FirstBinding, "M,ShowProviderStockForm.Query");
        EXPECT_EQ(chooser->TemplateTable, "SYS_PRINT_STOCK_ENDPRODUCT_TABLE");
        EXPECT_TRUE(chooser->TemplateFolder.isEmpty());
        // The list's header print fields from entry 39 on.
        ASSERT_GT(chooser->MasterDetailFields.size(), 38);
        EXPECT_EQ(chooser->MasterDetailFields[38].FieldName, "BILL_ID");
        chooser->reject();
    });
    form->DBGrid->setFocus();
    pressKey(form.get(), Qt::Key_F11);
    testhelpers::processEvents();
    EXPECT_EQ(shown, 1);
    testhelpers::grabToPng(form.get(), QStringLiteral("purchase_list_bill_show_return"));
}

// Each display finds only the templates saved in its own storage.
TEST_F(PurchaseShowTest, ATemplateSavedFromOneDisplayIsMissingFromTheOther)
{
    auto templateWith = [](const QString &title) {
        TReportTemplate tpl;
        TReportCell *cell = tpl.AppendLine()->AppendCell();
        cell->SetWidth(160);
        cell->Text = title;
        tpl.Layout(true);
        return templatestream::Write(tpl);
    };
    // One template as the list-fed window keeps it (a row), one as the other does (a file).
    db.exec("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_NAME, PRINT_TYPE) VALUES "
            "('SelectStockEndproduct', 'BX261227100001', '表里的', 'MD'), "
            "('SelectStockEndproduct', 'BX261227100002', '文件里的', 'MD')");
    db.exec("INSERT INTO SYS_PRINT_STOCK_ENDPRODUCT_TABLE (PRINT_ID, PRINT_TABLE) VALUES (:I, :B)",
            {{"I", "BX261227100001"}, {"B", templateWith(u8s("表模板"))}});
    {
        QFile file(QDir(DatabaseFolder).filePath("BX261227100002"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(templateWith(u8s("文件模板")));
    }
    auto loads = [](TSelectPrintTableForm *chooser) {
        QStringList got;
        for (const char *name : {"表里的", "文件里的"}) {
            EXPECT_TRUE(chooser->LocateTemplate(u8s(name)));
            got << (chooser->LoadTemplate() ? chooser->ReportRunTime1->Template().Line(0)->Cell(0)->Text
                                            : QStringLiteral("-"));
        }
        chooser->reject();
        return got.join('/');
    };
    QString fromOwn, fromList;
    showOwn("B1", 1, [&](TShowStockEndproductDetailForm &w) {
        testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *c) { fromOwn = loads(c); });
        w.Button_Print->click();
    });
    auto form = openListFed("B1");
    testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *c) { fromList = loads(c); });
    form->Button_PrintClick(nullptr);
    EXPECT_EQ(fromOwn + '|' + fromList, u8s("-/文件模板|表模板/-"));
}

} // namespace
