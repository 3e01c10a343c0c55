// The bill entry window's commands that every bill kind shares, driven offscreen on the
// purchase and the sale member alike: the header's employee and region picks, the date
// pickers and value lists of header and line, the print chooser, the product card, a
// partner's own bill list, the partner of a paid bill, and the copy's stock question.
#include "bills/entry/PurchaseBillQueriesUnit.h"
#include "bills/entry/SelectSellEndproductDetailFormUnit.h"
#include "bills/entry/SelectStockEndproductDetailFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/SelectDateUnit.h"
#include "Fun/stock/StockWorld.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/text/Utf8.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/products/ShowEndProductFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/codetables/SelectEditFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include <functional>
#include <memory>

namespace {

using K = TFieldControlKind;

// Runs `action`, closing every modal dialog it opens; the number of dialogs closed.
int dialogsOpenedBy(const std::function<void()> &action)
{
    int shown = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&shown] {
        if (QDialog *d = testhelpers::activeModalDialog(); d && d->isVisible()) {
            ++shown;
            d->reject();
        }
    });
    timer.start();
    action();
    return shown;
}

// The two partner kinds of bills, as the fixture holds them: a receipt and a return each.
struct Kind
{
    bool sale;
    const char *receipt, *ret;
};
constexpr Kind kPurchase{false, "B1", "B2"};
constexpr Kind kSale{true, "S1", "S2"};
constexpr Kind kKinds[] = {kPurchase, kSale};

class EntryWindowTest : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        InstallComponentDialogs();
        InitProgramVariables();
        CurrentUserId = QStringLiteral("U01");
        CurrentUserName = u8("张三");
        CurrentWorkingDate = QStringLiteral("2024-03-05");
        ProductIdCaption = u8("产品编号");
        ProviderNameCaption = u8("供货厂商");
        ClientNameCaption = u8("客户名称");
        db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) VALUES "
                "('U01', '张三', '否', '有效')");
        addProduct("A", 10, 5);
        db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_STANDARD = ''");
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                "PROVIDER_PHONE, PROVIDER_REGION_ID) VALUES ('V1', 'P01', '甲厂', '111', 'G001')");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, "
                "CLIENT_PHONE, CLIENT_REGION_ID, CLIENT_INTEGRAL) VALUES "
                "('V1', 'K01', '乙店', '222', 'G001', 100)");
        db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME, "
                "PRIOR_ID, ORDER_ID) VALUES ('001', '华东', 'G001', 1)");
        db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, "
                "PRIOR_ID, ORDER_ID) VALUES ('001', '华东', 'G001', 1)");
        for (const Kind &k : kKinds)
            for (const char *bill : {k.receipt, k.ret}) {
                const bool receipt = bill == k.receipt;
                const char *type = k.sale ? (receipt ? "销售出库" : "销售退货")
                                          : (receipt ? "采购入库" : "采购退货");
                db.exec(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, BILL_TYPE, BILL_ID, %2, "
                                       "%3, STATUS, BILL_DATE) VALUES (:R, :T, :R, 'V1', 'G001', "
                                       "'未审核', '2024-03-01')")
                            .arg(master(k), name(k, "PROVIDER_RECORD_ID"), name(k, "PROVIDER_REGION_ID")),
                        {{"R", bill}, {"T", u8(type)}});
            }
        for (const Kind &k : kKinds)
            openQueries(k, queries(k));
    }

    struct Queries
    {
        TBillQuerySetup setup;
        TQXQuery header, lines;
    };
    // The kind's header and line queries as its bill list sets them up, the header open.
    static void openQueries(const Kind &k, Queries &q)
    {
        (k.sale ? SetUpSaleBillQueries : SetUpPurchaseBillQueries)(q.setup, q.header, q.lines, false);
        q.header.SetCachedUpdates(true);
        q.lines.SetCachedUpdates(true);
        q.header.SQL().SetText(q.header.SQL().Text() + " ORDER BY A.BILL_RECORD_ID");
        q.header.OpenData();
    }
    Queries &queries(const Kind &k) { return k.sale ? sale : purchase; }
    TQXQuery &header(const Kind &k) { return queries(k).header; }
    TQXQuery &lines(const Kind &k) { return queries(k).lines; }
    static QString name(const Kind &k, const char *purchaseName)
    {
        return (k.sale ? SaleEntryMember() : PurchaseEntryMember()).Name(purchaseName);
    }
    static QString master(const Kind &k) { return name(k, "QX_STOCK_MASTER_TABLE"); }
    static QString detail(const Kind &k) { return name(k, "QX_STOCK_DETAIL_TABLE"); }

    // Layout rows of one of the kind's field tables (named as the purchase one): field,
    // caption, type, input mode, slot.
    void layoutRows(const Kind &k, const char *table,
                    std::initializer_list<std::tuple<const char *, const char *, const char *,
                                                     const char *, int>> rows)
    {
        for (const auto &[field, caption, type, find, order] : rows)
            db.exec(QStringLiteral("INSERT INTO %1 (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                                   "FIELD_FIND_TYPE, FIELD_ORDER) VALUES (:F, :C, :Y, :T, :O)")
                        .arg(name(k, table)),
                    {{"F", name(k, field)}, {"C", u8(caption)}, {"Y", type}, {"T", find}, {"O", order}});
        auto &q = name(k, table).contains("MASTER") ? headerRows : lineRows;
        q.CloseData();
        q.SQL().SetText(QStringLiteral("SELECT * FROM %1 ORDER BY FIELD_ORDER").arg(name(k, table)));
        q.OpenData();
    }
    // The header with the partner, employee, region, a text field with a value list and the
    // date; the lines with the product, the quantity, a text field and a date.
    void pickLayouts(const Kind &k)
    {
        layoutRows(k, "SYS_STOCK_MASTER_FIELD_TABLE",
                   {{"BILL_ID", "单据编号", "String", "T", 1},
                    {"BILL_DATE", "单据日期", "Date", "D", 2},
                    {"PROVIDER_NAME", "名称", "String", "DT", 3},
                    {"BILL_EMPLOYEE_NAME", "经办人员", "String", "DT", 5},
                    {"PROVIDER_REGION_NAME", "地区", "String", "DT", 6},
                    {"BILL_TEXT_FIELD1", "结算方式", "String", "DT", 7},
                    {"BILL_TEXT_NOTE", "备注", "String", "T", 21}});
        layoutRows(k, "SYS_STOCK_DETAIL_FIELD_TABLE",
                   {{"ENDPRODUCT_ID", "产品编号", "String", "DT", 2},
                    {"ENDPRODUCT_NAME", "产品名称", "String", "DT", 3},
                    {"ENDPRODUCT_UNIT", "单位", "String", "DT", 4},
                    {"NDETAIL_STOCK_NUMBER", "产品数量", "Float", "T", 5},
                    {"STOCK_TEXT_FIELD1", "产地", "String", "DT", 6},
                    {"STOCK_DATE_FIELD1", "生产日期", "Date", "D", 7}});
    }

    std::unique_ptr<TBillEntryForm> open(const Kind &k, const char *bill, bool layouts = false)
    {
        EXPECT_TRUE(header(k).Locate("BILL_RECORD_ID", bill));
        std::unique_ptr<TBillEntryForm> form;
        if (k.sale)
            form = std::make_unique<TSelectSellEndproductDetailForm>();
        else
            form = std::make_unique<TSelectStockEndproductDetailForm>();
        configure(*form, k, layouts);
        form->show();
        testhelpers::processEvents();
        form->ReloadLines();
        return form;
    }
    void configure(TBillEntryForm &form, const Kind &k, bool layouts)
    {
        form.MasterQuery = &header(k);
        form.DetailQuery = &lines(k);
        form.QyFieldName = layouts ? &headerRows : nullptr;
        form.QyFieldNameDetail = layouts ? &lineRows : nullptr;
        form.MoneyRoundRule = form.PriceRoundRule = u8("四舍五入");
        form.UpStatus = &queries(k).setup.statusOnly;
        form.UpMaster = &queries(k).setup.full;
        form.Rights = TRightData{true, true, true, true, true, true, true, true};
        form.AutoNumbering = true;
    }
    void storedLine(const Kind &k, const char *bill, double quantity)
    {
        db.exec(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
                               "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, %2, %3, %4, %5) "
                               "VALUES (:B, 1, 'A', '品A', '', '公斤', :Q, :M, 10, :M)")
                    .arg(detail(k), name(k, "DETAIL_STOCK_NUMBER"),
                         k.sale ? "DETAIL_STAX_SHOULD_MONEY" : "DETAIL_STTAX_SHOULD_MONEY",
                         name(k, "DETAIL_STOCK_PRICE"), name(k, "DETAIL_STOCK_MONEY")),
                {{"B", bill}, {"Q", quantity}, {"M", quantity * 10}});
    }
    QString stored(const Kind &k, const char *bill, const char *field)
    {
        return db.value(QStringLiteral("SELECT %1 FROM %2 WHERE BILL_RECORD_ID = :B")
                            .arg(name(k, field), master(k)),
                        {{"B", bill}})
            .toString();
    }
    static TQXDBComboEdit *headerEdit(TBillEntryForm &form, const QString &field, K kind)
    {
        return qobject_cast<TQXDBComboEdit *>(form.HeaderControl(field, kind));
    }
    static TQXDBComboEdit *lineEdit(TBillEntryForm &form, const QString &field, K kind)
    {
        return qobject_cast<TQXDBComboEdit *>(form.LineControl(field, kind));
    }
    static void pressButton(TQXDBComboEdit *edit)
    {
        ASSERT_TRUE(edit);
        ASSERT_TRUE(edit->isVisible());
        QTest::mouseClick(edit->Button(), Qt::LeftButton);
    }
    void grantCard(bool browse)
    {
        db.exec("DELETE FROM SYS_RIGHT_TABLE");
        db.exec("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, EDIT_RIGHT, "
                "DElETE_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, CURRENCY_RIGHT) VALUES "
                "('U01', 4, 1, '是', '是', '是', :B, '是', '是', '是')",
                {{"B", browse ? u8("是") : u8("否")}});
    }

    Queries purchase, sale;
    TQXQuery headerRows, lineRows;
};

// Employee and region: in browse the buttons open nothing; while the header is edited the
// pick reaches the header, and cancelling the edit leaves the stored bill as it was.
TEST_F(EntryWindowTest, HeaderPicksWriteOnlyWhileTheHeaderIsEdited)
{
    db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID, ORDER_ID) VALUES "
            "('G001', '晴川商贸', 'G002', 1)");
    db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, "
            "COMPANY_ID) VALUES ('E1', '00001', '李四', 'G001')");
    TSelectEmployeeForm employees;
    TSelectProviderRegionForm providerRegions;
    TSelectClientRegionForm clientRegions;
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.sale ? "sale" : "purchase");
        pickLayouts(k);
        auto form = open(k, k.receipt, true);
        form->EmployeePicker = &employees;
        form->RegionPicker = k.sale ? static_cast<TSelectCodeTreeForm *>(&clientRegions) : &providerRegions;
        TQXDBComboEdit *employee = headerEdit(*form, "BILL_EMPLOYEE_NAME", K::Picker);
        TQXDBComboEdit *region = headerEdit(*form, name(k, "PROVIDER_REGION_NAME"), K::Picker);
        EXPECT_EQ(dialogsOpenedBy([&] { pressButton(employee); }), 0);
        EXPECT_EQ(dialogsOpenedBy([&] { pressButton(region); }), 0);

        form->button_edit->click();
        ASSERT_EQ(header(k).State(), dsEdit);
        testhelpers::whenModalShown([&employees](QDialog *d) {
            ASSERT_EQ(d, &employees);
            employees.QXTreeView->setCurrentItem(employees.QXTreeView->Root());
            employees.Button_OK->click();
        });
        pressButton(employee);
        EXPECT_EQ(header(k).FieldByName("BILL_EMPLOYEE_NAME")->AsString(), u8("李四"));
        testhelpers::whenModalShown([](QDialog *d) {
            auto *picker = dynamic_cast<TSelectCodeTreeForm *>(d);
            auto *tree = d->findChild<TQXTreeView *>();
            if (!picker || !tree) {
                ADD_FAILURE() << "no region picker";
                d->reject();
                return;
            }
            tree->Root()->setExpanded(true);
            if (tree->Root()->childCount() == 0) {
                ADD_FAILURE() << "no region below the root";
                d->reject();
                return;
            }
            tree->setCurrentItem(tree->Root()->child(0));
            picker->Button_ok->click();
        });
        pressButton(region);
        EXPECT_EQ(header(k).FieldByName(name(k, "PROVIDER_REGION_ID"))->AsString(), "001");
        EXPECT_EQ(header(k).FieldByName(name(k, "PROVIDER_REGION_NAME"))->AsString(), u8("华东"));
        form->button_cancel->click();
        EXPECT_EQ(stored(k, k.receipt, "PROVIDER_REGION_ID"), "G001");
        db.exec(QStringLiteral("DELETE FROM %1").arg(name(k, "SYS_STOCK_MASTER_FIELD_TABLE")));
        db.exec(QStringLiteral("DELETE FROM %1").arg(name(k, "SYS_STOCK_DETAIL_FIELD_TABLE")));
    }
}

// The date buttons and Enter in the date fields of header and line: the picker writes the
// chosen date only while its row is edited; Enter on a date moves on without it, and a
// cancelled picker keeps the focus.
TEST_F(EntryWindowTest, DatePickersWriteTheChosenDateOfHeaderAndLine)
{
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.sale ? "sale" : "purchase");
        pickLayouts(k);
        storedLine(k, k.receipt, 2);
        auto form = open(k, k.receipt, true);
        struct Case { bool line; QString field; };
        const Case cases[] = {{false, "BILL_DATE"}, {true, name(k, "STOCK_DATE_FIELD1")}};
        for (const Case &c : cases) {
            SCOPED_TRACE(c.field.toStdString());
            TDataSet &rows = c.line ? static_cast<TDataSet &>(lines(k)) : header(k);
            TQXDBComboEdit *edit = c.line ? lineEdit(*form, c.field, K::Date)
                                          : headerEdit(*form, c.field, K::Date);
            ASSERT_TRUE(edit);
            const QString before = rows.FieldByName(c.field)->AsString();
            EXPECT_EQ(dialogsOpenedBy([&] { pressButton(edit); }), 0);
            form->button_edit->click();
            ASSERT_EQ(rows.State(), dsEdit);
            testhelpers::whenModalShown([](QDialog *d) {
                auto *dates = dynamic_cast<TDateForm *>(d);
                ASSERT_TRUE(dates);
                dates->SetDate(QDate(2024, 3, 9));
                dates->button_ok->click();
            });
            pressButton(edit);
            EXPECT_EQ(rows.FieldByName(c.field)->AsString(), "2024-03-09");
            // Enter on a date: no picker; on an empty field the picker, cancelled: stay.
            bool stay = false;
            EXPECT_EQ(dialogsOpenedBy([&] { edit->OnSelect(edit, stay); }), 0);
            EXPECT_FALSE(stay);
            rows.FieldByName(c.field)->Clear();
            testhelpers::processEvents();
            testhelpers::whenModalShown([](QDialog *d) {
                auto *dates = dynamic_cast<TDateForm *>(d);
                ASSERT_TRUE(dates);
                // The working date is where the picker opens on an empty field.
                EXPECT_EQ(dates->Date(), QDate::fromString(CurrentWorkingDate, "yyyy-MM-dd"));
                dates->button_close->click();
            });
            edit->OnSelect(edit, stay);
            EXPECT_TRUE(stay);
            EXPECT_TRUE(rows.FieldByName(c.field)->AsString().isEmpty());
            form->button_cancel->click();
            EXPECT_EQ(rows.FieldByName(c.field)->AsString(), before);
        }
        form.reset();
        db.exec(QStringLiteral("DELETE FROM %1").arg(name(k, "SYS_STOCK_MASTER_FIELD_TABLE")));
        db.exec(QStringLiteral("DELETE FROM %1").arg(name(k, "SYS_STOCK_DETAIL_FIELD_TABLE")));
    }
}

// The value lists of a header and a line text field: the button offers the list whatever
// the text, Enter only in an empty field; the chosen value is written, a cancelled list from
// Enter keeps the focus.
TEST_F(EntryWindowTest, ValueListsFillTheTextFieldsOfHeaderAndLine)
{
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.sale ? "sale" : "purchase");
        pickLayouts(k);
        storedLine(k, k.receipt, 2);
        db.exec(QStringLiteral("INSERT INTO %1 (BILL_TEXT_FIELD1) VALUES ('现金')")
                    .arg(name(k, "QX_STOCK_BILL_TEXT_FIELD1_TABLE")));
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('江苏')")
                    .arg(name(k, "QX_STOCK_TEXT_FIELD1_TABLE"), name(k, "STOCK_TEXT_FIELD1")));
        auto form = open(k, k.receipt, true);
        struct Case { bool line; QString field; const char *value; };
        const Case cases[] = {{false, "BILL_TEXT_FIELD1", "现金"},
                              {true, name(k, "STOCK_TEXT_FIELD1"), "江苏"}};
        for (const Case &c : cases) {
            SCOPED_TRACE(c.field.toStdString());
            TDataSet &rows = c.line ? static_cast<TDataSet &>(lines(k)) : header(k);
            TQXDBComboEdit *edit = c.line ? lineEdit(*form, c.field, K::ValueList)
                                          : headerEdit(*form, c.field, K::ValueList);
            ASSERT_TRUE(edit);
            EXPECT_EQ(dialogsOpenedBy([&] { pressButton(edit); }), 0);
            form->button_edit->click();
            rows.FieldByName(c.field)->SetAsString(u8("旧值"));
            testhelpers::processEvents();
            QString listed;
            testhelpers::whenModalShown([&listed, &c](QDialog *d) {
                auto *list = dynamic_cast<TSelectEditForm *>(d);
                ASSERT_TRUE(list);
                ASSERT_TRUE(list->Query->Locate(c.field, u8(c.value)));
                listed = list->Query->FieldByName(c.field)->AsString();
                list->button_Ok->click();
            });
            pressButton(edit);
            EXPECT_EQ(listed, u8(c.value));
            EXPECT_EQ(rows.FieldByName(c.field)->AsString(), u8(c.value));
            bool stay = false;
            EXPECT_EQ(dialogsOpenedBy([&] { edit->OnSelect(edit, stay); }), 0);
            EXPECT_FALSE(stay);
            rows.FieldByName(c.field)->Clear();
            testhelpers::processEvents();
            EXPECT_EQ(dialogsOpenedBy([&] { edit->OnSelect(edit, stay); }), 1);
            EXPECT_TRUE(stay);
            form->button_save->click();
            EXPECT_EQ(rows.State(), dsBrowse);
        }
        form.reset();
        db.exec(QStringLiteral("DELETE FROM %1").arg(name(k, "SYS_STOCK_MASTER_FIELD_TABLE")));
        db.exec(QStringLiteral("DELETE FROM %1").arg(name(k, "SYS_STOCK_DETAIL_FIELD_TABLE")));
    }
}

// The print button hands the chooser the kind's report key and template text, the lines'
// print fields followed by the opener's header fields from the kind's entry on, and both
// data sets.
TEST_F(EntryWindowTest, PrintHandsTheChooserTheLinesAndTheHeaderFields)
{
    struct Case { Kind kind; const char *key, *title; int from; };
    const Case cases[] = {
        {kPurchase, "SelectStockEndproduct", "设置产品采购单报表(主从表报表模版)", 48},
        {kSale, "SelectSellEndproduct", "设置销售单报表(主从表报表模版)", 38}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        storedLine(c.kind, c.kind.receipt, 2);
        auto form = open(c.kind, c.kind.receipt);
        form->PrintDataSets = "M,BillList.Query";
        form->MasterPrintFields = {{"BILL_ID", u8("单据编号"), "M", true, false},
                                   {"BILL_DATE", u8("单据日期"), "M", true, false}};
        TSelectPrintTableForm *seen = nullptr;
        QString key, title, first, second;
        int kind = 0;
        TPrintFieldsArray fields;
        testhelpers::whenModalShown([&](QDialog *d) {
            seen = dynamic_cast<TSelectPrintTableForm *>(d);
            ASSERT_TRUE(seen);
            key = seen->ReportKey;
            title = seen->MasterDetailTitle;
            kind = seen->TemplateKind;
            fields = seen->MasterDetailFields;
            first = seen->FirstBinding;
            second = seen->SecondBinding;
            seen->Button_Close->click();
        });
        form->Button_Print->click();
        ASSERT_TRUE(seen);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(title, u8(c.title));
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(first, "M,BillList.Query");
        EXPECT_EQ(second, "D," + form->objectName() + ".Query");
        ASSERT_EQ(int(fields.size()), c.from + 2);
        EXPECT_EQ(fields[size_t(c.from)].FieldName, "BILL_ID");
        EXPECT_EQ(fields[size_t(c.from) + 1].FieldName, "BILL_DATE");
        // The line fields in layout order, the real price behind the unit price.
        const QString price = name(c.kind, "DETAIL_STOCK_PRICE");
        int at = -1;
        for (int i = 0; i < c.from; ++i)
            if (fields[size_t(i)].FieldName == price)
                at = i;
        ASSERT_GE(at, 0);
        EXPECT_EQ(fields[size_t(at) + 1].FieldName, name(c.kind, "DETAIL_REAL_STOCK_PRICE"));
        EXPECT_EQ(fields[size_t(at) + 1].DisplayName, u8("实售单价"));
        EXPECT_TRUE(form->DBGrid->isEnabled());
        EXPECT_EQ(boxes.count(), 0);
    }
}

// The product card of the current line: nothing without lines, refused without the
// register's browse right, else shown with the button held until it closes; an empty
// product configuration gets the register's rows first.
TEST_F(EntryWindowTest, TheProductCardNeedsALineAndTheRegistersBrowseRight)
{
    db.exec("DELETE FROM SYS_ENDPRODUCT_FIELD_TABLE");
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.sale ? "sale" : "purchase");
        grantCard(true);
        auto form = open(k, k.receipt);
        EXPECT_EQ(dialogsOpenedBy([&] { form->SpeedButton5->click(); }), 0);
        EXPECT_EQ(boxes.count(), 0);
        form.reset();

        storedLine(k, k.receipt, 2);
        grantCard(false);
        form = open(k, k.receipt);
        EXPECT_EQ(dialogsOpenedBy([&] { form->SpeedButton5->click(); }), 0);
        EXPECT_EQ(boxes.texts(), QStringList{u8("您没有在程序\"库存产品资料录入编辑\"中的权限")});
        boxes.clear();

        grantCard(true);
        QString shownName;
        bool held = false;
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *card = dynamic_cast<TShowEndProductForm *>(w); card && card->isVisible()) {
                    timer.stop();
                    held = !form->SpeedButton5->isEnabled();
                    shownName = card->QyMaster && card->QyMaster->Active()
                                    ? card->QyMaster->FieldByName("ENDPRODUCT_NAME")->AsString()
                                    : QString();
                    card->close();
                }
        });
        timer.start();
        form->SpeedButton5->click();
        EXPECT_EQ(shownName, u8("品A"));
        EXPECT_TRUE(held);
        EXPECT_TRUE(form->SpeedButton5->isEnabled());
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM SYS_ENDPRODUCT_FIELD_TABLE").toInt(), 7);
    }
}

// Opened from one partner's bill list: new bills carry the partner, its contact columns and
// its region, and the partner button is never offered, whatever the state.
TEST_F(EntryWindowTest, AFixedPartnersNewBillsCarryItAndNeverOfferItsButton)
{
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.sale ? "sale" : "purchase");
        TQXQuery partner;
        partner.SQL().SetText(QStringLiteral("SELECT * FROM %1 WHERE %2 = 'V1'")
                                  .arg(name(k, "QX_PROVIDER_TABLE"), name(k, "PROVIDER_RECORD_ID")));
        partner.OpenData();
        EXPECT_TRUE(header(k).Locate("BILL_RECORD_ID", k.receipt));
        std::unique_ptr<TBillEntryForm> form;
        if (k.sale)
            form = std::make_unique<TSelectSellEndproductDetailForm>();
        else
            form = std::make_unique<TSelectStockEndproductDetailForm>();
        configure(*form, k, false);
        form->PartnerFixed = true;
        form->FixedPartnerRecordId = "V1";
        form->FixedPartnerId = k.sale ? "K01" : "P01";
        form->FixedPartnerName = k.sale ? u8("乙店") : u8("甲厂");
        form->QyFixedPartner = &partner;
        form->NewBillRegionId = "001";
        form->show();
        testhelpers::processEvents();
        auto *button = headerEdit(*form, name(k, "PROVIDER_NAME"), K::Picker);
        ASSERT_TRUE(button);
        auto offered = [button] { return button->Button()->isVisible() && button->Button()->width() > 0; };
        EXPECT_FALSE(offered());
        testhelpers::whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8("确定")); });
        form->Button_New->click();
        ASSERT_EQ(header(k).State(), dsEdit);
        EXPECT_FALSE(offered());
        EXPECT_EQ(header(k).FieldByName(name(k, "PROVIDER_RECORD_ID"))->AsString(), "V1");
        EXPECT_EQ(header(k).FieldByName(name(k, "PROVIDER_NAME"))->AsString(), form->FixedPartnerName);
        EXPECT_EQ(header(k).FieldByName(name(k, "PROVIDER_ID"))->AsString(), form->FixedPartnerId);
        EXPECT_EQ(header(k).FieldByName(name(k, "PROVIDER_PHONE"))->AsString(), k.sale ? "222" : "111");
        EXPECT_EQ(header(k).FieldByName(name(k, "PROVIDER_REGION_ID"))->AsString(), "001");
        // Nor its key: Alt+Down in the partner's field opens no picker.
        EXPECT_EQ(dialogsOpenedBy([&] { QTest::keyClick(button, Qt::Key_Down, Qt::AltModifier); }), 0);
        form->button_cancel->click();
        EXPECT_FALSE(offered());
    }
}

// A bill with a payment or receipt keeps its partner: the button only says so.
TEST_F(EntryWindowTest, APaidBillKeepsItsPartner)
{
    struct Case { Kind kind; const char *table, *message; };
    const Case cases[] = {
        {kPurchase, "QX_STOCK_PAY_MONEY_TABLE", "有该单据的付款资料,不能修改供货厂商"},
        {kSale, "QX_SELL_PAY_MONEY_TABLE", "有该单据的付款资料,不能修改客户名称"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        db.exec(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID) VALUES (:B)").arg(c.table),
                {{"B", c.kind.receipt}});
        auto form = open(c.kind, c.kind.receipt);
        form->button_edit->click();
        ASSERT_EQ(header(c.kind).State(), dsEdit);
        boxes.clear();
        EXPECT_EQ(dialogsOpenedBy([&] { form->PartnerButtonClick(); }), 0);
        EXPECT_EQ(boxes.texts(), QStringList{u8(c.message)});
        form->button_cancel->click();
    }
}

// A copy posts its lines through the line's stock question: a bill taking goods out above
// the stock asks for its line, No copies nothing, Yes the whole bill; a bill bringing goods
// in never asks.
TEST_F(EntryWindowTest, ACopyAsksTheStockQuestionOfTheBillsLines)
{
    struct Case { Kind kind; bool outgoing; };
    const Case cases[] = {{kPurchase, true}, {kPurchase, false}, {kSale, true}, {kSale, false}};
    for (const Case &c : cases) {
        const char *bill = c.kind.sale == c.outgoing ? c.kind.receipt : c.kind.ret;
        SCOPED_TRACE(bill);
        db.exec(QStringLiteral("DELETE FROM %1").arg(detail(c.kind)));
        // 8 units against a stock of 5, stored with the bill's sign.
        const bool negative = bill == c.kind.ret;
        storedLine(c.kind, bill, negative ? -8 : 8);
        auto form = open(c.kind, bill);
        form->AskStockShortage = true;
        const auto count = [&] {
            return db.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(master(c.kind))).toInt();
        };
        const int before = count();
        boxes.clear();
        if (c.outgoing) {
            boxes.answer(ui::MessageAnswer::No);
            form->Button_Copy->click();
            ASSERT_EQ(boxes.count(), 2);
            EXPECT_TRUE(boxes.texts()[0].startsWith(u8("该产品库存数量:5\r\n本次出库数量:8\r\n")));
            EXPECT_EQ(boxes.texts()[1], u8("数据复制过程发生错误"));
            EXPECT_EQ(count(), before);
            EXPECT_EQ(header(c.kind).FieldByName("BILL_RECORD_ID")->AsString(), bill);
            boxes.clear();
            boxes.answer(ui::MessageAnswer::Yes);
        }
        form->Button_Copy->click();
        EXPECT_EQ(boxes.texts().last(), u8("单据数据复制完成"));
        EXPECT_EQ(boxes.count(), c.outgoing ? 2 : 1);
        EXPECT_EQ(count(), before + 1);
        EXPECT_NE(header(c.kind).FieldByName("BILL_RECORD_ID")->AsString(), bill);
        EXPECT_EQ(lines(c.kind).RecordCount(), 1);
        EXPECT_EQ(lines(c.kind).FieldByName(name(c.kind, "DETAIL_STOCK_NUMBER"))->AsFloat(),
                  negative ? -8 : 8);
    }
}

// The line grid has its footer of sums, shown positive on a return and drawn red there;
// the purchase grid sums its price column, the sale grid does not.
TEST_F(EntryWindowTest, TheLineGridsFooterSumsTheLinesAndIsRedOnAReturn)
{
    struct Case { Kind kind; bool ret; const char *price; };
    const Case cases[] = {{kPurchase, false, "10"}, {kPurchase, true, "10"},
                          {kSale, false, ""}, {kSale, true, ""}};
    for (const Case &c : cases) {
        const char *bill = c.ret ? c.kind.ret : c.kind.receipt;
        SCOPED_TRACE(bill);
        storedLine(c.kind, bill, c.ret ? -3 : 3);
        auto form = open(c.kind, bill);
        TQXNDBGrid *grid = form->DBGrid;
        ASSERT_GT(grid->FooterHeight(), 0);
        const auto footer = [grid, &c](const char *field) {
            return grid->FooterText(grid->VisualIndexOf(name(c.kind, field)));
        };
        EXPECT_EQ(footer("NDETAIL_STOCK_NUMBER"), "3");
        EXPECT_EQ(footer("NDETAIL_STOCK_MONEY"), "30");
        EXPECT_EQ(footer("DETAIL_STOCK_PRICE"), c.price);
        // Red text in the quantity's footer cell on a return only.
        const QImage shot = grid->grab().toImage();
        const QRect v = grid->viewport()->geometry();
        QHeaderView *h = grid->horizontalHeader();
        const int logical = h->logicalIndex(grid->VisualIndexOf(name(c.kind, "NDETAIL_STOCK_NUMBER")));
        const int left = v.x() + h->sectionViewportPosition(logical);
        int red = 0;
        for (int x = left + 1; x < left + h->sectionSize(logical) - 1; ++x)
            for (int y = v.bottom() + 3; y < v.bottom() + grid->FooterHeight() - 1; ++y) {
                const QColor px = shot.pixelColor(x, y);
                red += px.red() > 150 && px.green() < 110 && px.blue() < 110;
            }
        if (c.ret)
            EXPECT_GT(red, 5);
        else
            EXPECT_EQ(red, 0);
        testhelpers::grabToPng(form.get(), QStringLiteral("entry_footer_%1").arg(bill));
        form.reset();
        db.exec(QStringLiteral("DELETE FROM %1").arg(detail(c.kind)));
    }
}

// Paging moves the opener's list and shows each bill's own lines and title; past either end
// the message, and the same bill's lines again.
TEST_F(EntryWindowTest, PagingShowsEachBillsLinesAndStopsAtTheEnds)
{
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.sale ? "sale" : "purchase");
        storedLine(k, k.receipt, 2);
        storedLine(k, k.ret, -7);
        auto form = open(k, k.receipt);
        const QString returnTitle = k.sale ? u8("销售退货单") : u8("采购退货单");
        struct Step { QPushButton *button; const char *bill; double quantity; const char *message; };
        const Step steps[] = {{form->button1_next, k.ret, -7, nullptr},
                              {form->button1_next, k.ret, -7, "已到最后一个纪录"},
                              {form->button1_first, k.receipt, 2, nullptr},
                              {form->button1_prior, k.receipt, 2, "已到第一个纪录"},
                              {form->button1_last, k.ret, -7, nullptr}};
        for (const Step &step : steps) {
            SCOPED_TRACE(step.button->text().toStdString());
            boxes.clear();
            step.button->click();
            EXPECT_EQ(header(k).FieldByName("BILL_RECORD_ID")->AsString(), step.bill);
            ASSERT_EQ(lines(k).RecordCount(), 1);
            EXPECT_EQ(lines(k).FieldByName("BILL_RECORD_ID")->AsString(), step.bill);
            EXPECT_EQ(lines(k).FieldByName(name(k, "DETAIL_STOCK_NUMBER"))->AsFloat(), step.quantity);
            EXPECT_EQ(form->Label240->Caption() == returnTitle, QString(step.bill) == k.ret);
            EXPECT_EQ(boxes.texts(), step.message ? QStringList{u8(step.message)} : QStringList{});
        }
    }
}

// The new-bill command ends on the bill number whatever the numbering; the edit command on
// the product code.
TEST_F(EntryWindowTest, NewBillEndsOnTheNumberAndEditOnTheProductCode)
{
    for (const Kind &k : kKinds)
        for (const bool automatic : {false, true}) {
            SCOPED_TRACE(std::string(k.sale ? "sale" : "purchase") + (automatic ? " automatic" : ""));
            pickLayouts(k);
            storedLine(k, k.receipt, 2);
            auto form = open(k, k.receipt, true);
            form->AutoNumbering = automatic;
            QApplication::setActiveWindow(form.get());
            form->activateWindow();
            testhelpers::processEvents();
            testhelpers::whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8("确定")); });
            form->Button_New->click();
            ASSERT_EQ(header(k).State(), dsEdit);
            testhelpers::processEvents();
            EXPECT_TRUE(testhelpers::holdsFocus(form->HeaderControl("BILL_ID", K::Plain)))
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
            form->button_cancel->click();
            ASSERT_TRUE(header(k).Locate("BILL_RECORD_ID", k.receipt));
            form->ReloadLines();
            form->button_edit->click();
            ASSERT_EQ(lines(k).State(), dsEdit);
            testhelpers::processEvents();
            EXPECT_TRUE(testhelpers::holdsFocus(form->ProductEdit("ENDPRODUCT_ID")));
            form->button_cancel->click();
            form.reset();
            db.exec(QStringLiteral("DELETE FROM %1").arg(detail(k)));
            db.exec(QStringLiteral("DELETE FROM %1").arg(name(k, "SYS_STOCK_MASTER_FIELD_TABLE")));
            db.exec(QStringLiteral("DELETE FROM %1").arg(name(k, "SYS_STOCK_DETAIL_FIELD_TABLE")));
        }
}

// The line grid keeps the columns the user set when the window goes: a widened column, a
// moved one and one narrowed out of sight come back in the next window, opened by a bill
// list of its own (new queries, so nothing is carried over in their fields); the opener's
// queries stay open. After the default layout is restored, nothing the user does is kept
// and the next window shows the designed columns.
// The button bar: every caption ("产品库存资料", "打印[F11]" among them) fits inside its
// button, no button overlaps another or leaves the bar, and the bar keeps its height while
// the grid above still has room for lines.
TEST_F(EntryWindowTest, EveryButtonOfTheBarShowsItsWholeCaption)
{
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.receipt);
        auto form = open(k, k.receipt);
        QWidget *bar = form->Panel2;
        EXPECT_EQ(testhelpers::buttonPanelFaults(bar), QStringList());
        EXPECT_EQ(bar->height(), 97);
        EXPECT_EQ(bar->geometry().bottom(), form->height() - 1);
        for (QPushButton *b : {static_cast<QPushButton *>(form->SpeedButton5),
                               static_cast<QPushButton *>(form->Button_Print),
                               static_cast<QPushButton *>(form->Button_Copy),
                               static_cast<QPushButton *>(form->button_close)})
            EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
        EXPECT_GT(form->DBGrid->height(), 60);
        testhelpers::grabToPng(form.get(), QStringLiteral("entry_buttons_%1").arg(k.receipt));
    }
}

TEST_F(EntryWindowTest, TheLineGridKeepsTheUsersColumnsAfterTheWindowGoes)
{
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.receipt);
        const TBillEntryMember &member = k.sale ? SaleEntryMember() : PurchaseEntryMember();
        const QString table = member.GridLayoutTable;
        const auto storedRows = [&] {
            return db.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE USE_ID = 'U01' AND "
                                           "FORM_NAME = :F AND DBGRID_NAME = 'DBGrid'").arg(table),
                            {{"F", member.GridFormName}})
                .toInt();
        };
        // A column the user sees: among the grid's columns, not hidden, of some width.
        const auto shown = [](TQXNDBGrid &grid, const QString &field) {
            const int i = grid.VisualIndexOf(field);
            return i >= 0 && grid.ColumnVisible(i) && grid.ColumnWidth(i) > 0;
        };
        const QString nameField = QStringLiteral("ENDPRODUCT_NAME");
        const QString unitField = QStringLiteral("ENDPRODUCT_UNIT");
        const QString quantityField = name(k, "NDETAIL_STOCK_NUMBER");
        storedLine(k, k.receipt, 3);

        // A window on queries of their own, as a second bill list opens it.
        const auto openFresh = [&](Queries &q) {
            openQueries(k, q);
            EXPECT_TRUE(q.header.Locate("BILL_RECORD_ID", k.receipt));
            std::unique_ptr<TBillEntryForm> form;
            if (k.sale)
                form = std::make_unique<TSelectSellEndproductDetailForm>();
            else
                form = std::make_unique<TSelectStockEndproductDetailForm>();
            configure(*form, k, false);
            form->MasterQuery = &q.header;
            form->DetailQuery = &q.lines;
            form->UpStatus = &q.setup.statusOnly;
            form->UpMaster = &q.setup.full;
            form->show();
            testhelpers::processEvents();
            form->ReloadLines();
            return form;
        };

        // The designed columns, as a user with no stored layout sees them.
        QStringList designedOrder;
        int designedNameWidth = 0;
        {
            Queries q;
            auto form = openFresh(q);
            TQXNDBGrid *grid = form->DBGrid;
            for (int i = 0; i < grid->ColumnCount(); ++i)
                designedOrder << grid->ColumnField(i)->FieldName();
            designedNameWidth = grid->ColumnWidth(grid->VisualIndexOf(nameField));
            EXPECT_TRUE(shown(*grid, unitField));
            form->button_close->click();
        }
        ASSERT_TRUE(designedOrder.contains(nameField));
        ASSERT_GT(designedOrder.indexOf(quantityField), 0);
        ASSERT_GT(designedNameWidth, 20);

        // The user's changes, in a window that then closes and is freed.
        const int widened = designedNameWidth + 90;
        {
            auto form = open(k, k.receipt);
            TQXNDBGrid *grid = form->DBGrid;
            grid->SetColumnWidth(grid->VisualIndexOf(nameField), widened);
            grid->SetColumnWidth(grid->VisualIndexOf(unitField), 6);
            grid->MoveColumn(grid->VisualIndexOf(quantityField), 0);
            ASSERT_EQ(grid->VisualIndexOf(quantityField), 0);
            form->button_close->click();
            EXPECT_FALSE(form->isVisible());
        }
        EXPECT_TRUE(header(k).Active());
        EXPECT_TRUE(lines(k).Active());
        EXPECT_EQ(header(k).FieldByName("BILL_RECORD_ID")->AsString(), k.receipt);
        EXPECT_GE(storedRows(), 3);

        {
            Queries q;
            auto form = openFresh(q);
            TQXNDBGrid *grid = form->DBGrid;
            EXPECT_EQ(grid->VisualIndexOf(quantityField), 0);
            // Widths come back through the query's character widths: within a character.
            EXPECT_NEAR(grid->ColumnWidth(grid->VisualIndexOf(nameField)), widened, 7);
            EXPECT_FALSE(shown(*grid, unitField));

            // The default layout back: what the user does afterwards is not kept.
            boxes.answer(ui::MessageAnswer::Yes);
            QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(5, 5));
            EXPECT_EQ(boxes.texts(), (QStringList{u8("是否恢复默认显示设置 ?"),
                                                  u8("请关闭窗口后再重新打开")}));
            boxes.clear();
            EXPECT_EQ(storedRows(), 0);
            grid->SetColumnWidth(grid->VisualIndexOf(nameField), widened + 60);
            form->button_close->click();
        }
        EXPECT_EQ(storedRows(), 0);
        EXPECT_TRUE(header(k).Active());
        EXPECT_TRUE(lines(k).Active());

        {
            Queries q;
            auto form = openFresh(q);
            TQXNDBGrid *grid = form->DBGrid;
            QStringList order;
            for (int i = 0; i < grid->ColumnCount(); ++i)
                order << grid->ColumnField(i)->FieldName();
            EXPECT_EQ(order, designedOrder);
            EXPECT_EQ(grid->ColumnWidth(grid->VisualIndexOf(nameField)), designedNameWidth);
            EXPECT_TRUE(shown(*grid, unitField));
            form->button_close->click();
        }
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    }
}

} // namespace

// The header's labels and edits lie on the painted face that fills the header panel; the
// face is flat and in the colour of the bill area around it, so the window looks as before.
TEST_F(EntryWindowTest, TheHeaderLiesOnAPaintedFaceThatFillsItsPanel)
{
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.receipt);
        pickLayouts(k);
        auto form = open(k, k.receipt, true);
        auto *face = form->findChild<TQXPanel *>(QStringLiteral("QXPanel1"));
        ASSERT_TRUE(face);
        EXPECT_EQ(face->parentWidget(), form->Panel5);
        EXPECT_EQ(face->geometry(), form->Panel5->rect());
        EXPECT_GT(face->height(), 60);
        EXPECT_EQ(form->HeaderLabel(2)->parentWidget(), face);
        QWidget *date = form->HeaderControl(name(k, "BILL_DATE"), K::Date);
        ASSERT_TRUE(date);
        EXPECT_EQ(date->parentWidget(), face);
        EXPECT_EQ(face->BorderLine(), blNone);
        EXPECT_EQ(face->ShadowWidth(), 0);
        const QImage shot = face->grab().toImage();
        EXPECT_EQ(shot.pixelColor(face->width() - 2, 1), form->Panel3->palette().color(QPalette::Window));
        testhelpers::grabToPng(form.get(), QStringLiteral("entry_header_face_%1").arg(k.receipt));
    }
}
