// The list windows of every layer opened offscreen on a small fixture: the grid's footer is
// there on the first list (also where the window holds its data set while the list opens), and
// a window's own grid colours are still the grid's after the program's look at show.
#include "analysis/ledger/LedgerWindows.h"

#include "analysis/ledger/counts/EndproductCheckFormUnit.h"
#include "analysis/queries/LineQueryFormUnit.h"
#include "bills/lists/members/StockEndproductFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "payments/core/PaymentFieldsUnit.h"
#include "payments/core/PaymentRulesUnit.h"
#include "payments/windows/PayMoneyFormUnit.h"
#include "payments/windows/ShowPayMoneyFormUnit.h"
#include "registers/employees/EmployeeFieldsUnit.h"
#include "registers/employees/EmployeeFormUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/clients/ClientFormUnit.h"
#include "shell/forms/QXChildUnit.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "registers/points/CardGiftQueryFormUnit.h"
#include "registers/products/EndProductFormUnit.h"
#include "registers/providers/ProviderFormUnit.h"
#include "analysis/queries/members/LineQueryFormsUnit.h"
#include "analysis/summaries/TypeSumFormUnit.h"

#include <QDir>
#include <QHeaderView>
#include <map>

namespace {

// The stored value of a held right, the same one SYS_RIGHT_TABLE takes in its right columns. Each
// grant call below passes seven of them, so a window opens with the full set.
const QString kYes = u8s("是");

// What a row expects of its window's grid: footer texts by field, and the colours the window
// gives the grid (invalid: none of its own).
struct ListGridCase
{
    // Picks the branch in open and becomes the test's printed name, so it must be unique in the
    // suite and hold only letters, digits and underscores, as googletest demands of parameter
    // names. For the line queries it is also the form key itself.
    const char *name;
    // Only the fields listed here are checked, and a row may name as few as one. The text is
    // compared as shown, so "10.5" does not match "10.50".
    std::vector<std::pair<const char *, const char *>> footers; // field, footer text
    // An empty {} gives an invalid QColor. For the body that means the colour of the window's
    // TQXChild is expected instead; for title and footer it means the check is left out.
    QColor body, title, footer;
};

// The window is owned here while the grid is only borrowed from it, so the grid pointer must not
// be used once this object is gone. A default-made value has both null, which the test body takes
// as a failed opening.
struct Opened
{
    std::unique_ptr<QWidget> window;
    TQXNDBGrid *grid = nullptr;
};

// Each row of the suite gets a fresh fixture object. Its open seeds the rows, grants the rights,
// arms the answers to the dialogs and only then creates and shows the window; the test body reads
// the grid from the returned pair. The helpers for products, bills and the monthly run are shared
// with the ledger tests through the base class.
class ListWindowGridTest : public LedgerWindowTest, public ::testing::WithParamInterface<ListGridCase>
{
protected:
    // The data folder is pointed at the fixture's own directory, with a DataFile folder in it,
    // before any window exists. What a window writes below DataFolder thus lands in the test's
    // directory.
    ListWindowGridTest()
    {
        DataFolder = fixture.path();
        QDir(fixture.path()).mkpath("DataFile");
    }
    // Takes back the constructor's assignment, so the path of a finished fixture does not stay in
    // DataFolder.
    ~ListWindowGridTest() override { DataFolder.clear(); }

    // Chooses 全部数据 (all data) in the find dialog, so no filter narrows the list and the footers
    // cover every seeded row the window's query admits. It captures nothing and can be handed over
    // directly or called from a nested answer.
    static void answerFind(QDialog *find) { testhelpers::clickButton(find, u8s("全部数据")); }

    // W and Base are deduced separately because a grid may be declared in a base class:
    // &TTypeSumForm::DBGrid1 has the base's type although w holds a derived form. Answers to
    // dialogs must be armed before the call, since a modal dialog holds the code that opened it
    // until it is closed.
    template <class W, class Base>
    Opened show(std::unique_ptr<W> w, TQXNDBGrid *Base::*grid)
    {
        Opened o;
        // Read while w still owns the window; after the move below w is null. The grid's address
        // is unaffected by the change of owner.
        o.grid = w.get()->*grid;
        showActive(w.get());
        // Lets queued events run before the caller looks at the grid, so that work posted during
        // show is not missed.
        testhelpers::processEvents();
        o.window = std::move(w);
        return o;
    }

    // Branches are tried from top to bottom and each returns its own window. Most compare the
    // whole name; the line queries go by the ending "QueryForm" and the in/out windows by the
    // beginning "InOut", so a new name must not fit one of those patterns by accident. As the
    // function returns a value, ASSERT macros cannot stand directly in it, only in its void
    // lambdas.
    Opened open(const std::string &name)
    {
        if (name == "EmployeeRegister") {
            // The register holds its data set while the list opens.
            SeedDefaultRows(EmployeeFieldMember());
            // The first two arguments are a program's COMPOSE_ID and PROGRAM_ID, as the branches
            // that look them up in SYS_PROGRAM_TABLE show; the list holds its rights.
            grant(5, 10, {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
            CurrentCompanyName = u8s("晴川商贸");
            // The name must equal CurrentCompanyName set above, and the id G001 is the one the
            // three employees carry as COMPANY_ID.
            db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID, ORDER_ID) "
                    "VALUES ('G001', '晴川商贸', 'G002', 1)");
            // Three employees give the expected "3" under EMPLOYEE_NAME, while the EMPLOYEE_ID
            // footer carries the label 合计: instead of a figure.
            db.exec("INSERT INTO QX_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, "
                    "COMPANY_ID, EMPLOYEE_ORDER_ID) VALUES ('E1', 'A01', '王一', 'G001', 1), "
                    "('E2', 'A02', '李二', 'G001', 2), ('E3', 'A03', '赵三', 'G001', 3)");
            // The choice dialog is recognised by its type. The first radio item is selected before
            // OK is clicked, so the answer does not depend on what the dialog preselects.
            testhelpers::whenModalShown([](QDialog *d) {
                auto *choice = qobject_cast<TSelectItemBase *>(d);
                ASSERT_NE(choice, nullptr);
                choice->RadioGroup->SetItemIndex(0);
                choice->Button_ok->click();
            });
            return show(std::make_unique<TEmployeeForm>(), &TEmployeeForm::DBGrid1);
        }
        if (name == "ProductRegister") {
            grant(4, 1, {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
            // The unit is given 0 decimals, yet the quantity footer is expected as 10.5: the total
            // is not rounded to the unit's decimals.
            db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES ('台', 0)");
            // Two rows give "2" under ENDPRODUCT_ID, and 4 + 6.5 gives "10.5" under
            // ENDPRODUCT_NUMBER.
            db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, "
                    "ENDPRODUCT_NAME, ENDPRODUCT_TYPE_ID, ENDPRODUCT_UNIT, ENDPRODUCT_NUMBER, "
                    "ENDPRODUCT_SELL_PRICE) VALUES ('R1', 'A', '品A', '001', '台', 4, 3), "
                    "('R2', 'B', '品B', '001', '台', 6.5, 3)");
            testhelpers::whenModalShown(answerFind);
            return show(std::make_unique<TEndProductForm>(), &TEndProductForm::DBGrid1);
        }
        if (name == "ClientRegister") {
            grant(1, 1, {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
            db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, "
                    "PRIOR_ID, ORDER_ID) VALUES ('001', '华北', 'G001', 1)");
            // One client is unreviewed and one reviewed, and the expected count of 2 needs both,
            // so the list must not leave out either status.
            db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, "
                    "CLIENT_REGION_ID, STATUS, CLIENT_INTEGRAL) VALUES "
                    "('R1', 'C01', '甲公司', '001', '未审核', 12.5), "
                    "('R2', 'C02', '乙公司', '001', '已审核', 30)");
            // This register's dialog is confirmed with 确定 just as it comes up, unlike the windows
            // whose find dialog is answered with 全部数据.
            testhelpers::whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
            return show(std::make_unique<TClientForm>(), &TClientForm::DBGrid1);
        }
        if (name == "ProviderRegister") {
            grant(2, 1, {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
            db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME, "
                    "PRIOR_ID, ORDER_ID) VALUES ('001', '华东', 'G001', 1)");
            // Three providers of mixed status in one region give the expected count "3" under
            // PROVIDER_ID.
            db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                    "PROVIDER_REGION_ID, STATUS) VALUES ('P1', 'V01', '甲厂', '001', '未审核'), "
                    "('P2', 'V02', '乙厂', '001', '已审核'), ('P3', 'V03', '丙厂', '001', '已审核')");
            testhelpers::whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
            return show(std::make_unique<TProviderForm>(), &TProviderForm::DBGrid1);
        }
        if (name == "GiftSummary") {
            grant(1, 5, {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
            grant(1, 12, {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
            db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, "
                    "PRIOR_ID, ORDER_ID) VALUES ('001', '华东', 'G001', 1)");
            db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_REGION_ID, CLIENT_ID, "
                    "CLIENT_NAME, CLIENT_INTEGRAL, STATUS) VALUES ('C1', '001', '001', '甲公司', "
                    "100, '已审核'), ('C2', '001', '002', '乙公司', 10, '未审核')");
            // The totals run over both clients and both gift statuses: numbers 2 + 1 + 3 = 6 and
            // points 30 + 5 + 30 = 65. Dropping the one 已赠送 row would give 3 and 35.
            db.exec("INSERT INTO QX_CLIENT_GIFT_TABLE (GIFT_ID, CLIENT_RECORD_ID, GIFT_DATE, "
                    "GIFT_NAME, GIFT_PRICE, GIFT_NUMBER, GIFT_MONEY, GIFT_INTEGRAL, STATUS) VALUES "
                    "('G1', 'C1', '2026-03-01', '茶叶', 5, 2, 10, 30, '未赠送'), "
                    "('G2', 'C2', '2026-03-01', '毛巾', 5, 1, 5, 5, '未赠送'), "
                    "('G3', 'C1', '2026-03-01', '茶叶', 5, 3, 15, 30, '已赠送')");
            // Two dialogs follow one another. The answer to the second is armed inside the first,
            // before the click that closes the find dialog, so it is already waiting when the
            // order dialog appears.
            testhelpers::whenModalShown([](QDialog *find) {
                testhelpers::whenModalShown([](QDialog *order) {
                    auto *c = qobject_cast<TSelectItemBase *>(order);
                    ASSERT_NE(c, nullptr);
                    c->RadioGroup->SetItemIndex(0);
                    c->Button_ok->click();
                });
                answerFind(find);
            });
            return show(std::make_unique<TCardGiftQueryForm>(), &TCardGiftQueryForm::DBGridGift);
        }
        // Both windows show the same two payments, one through the find dialog and the other
        // narrowed to a single bill, so they share the seeding and the expected total.
        if (name == "PaymentList" || name == "PaymentsOfABill") {
            const TPaymentNames &n = PaymentNames(TPaymentFamily::Purchase);
            grant(2, 4, {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
            db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME, "
                    "PRIOR_ID, ORDER_ID) VALUES ('001', '华北', 'G001', 1)");
            db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                    "PROVIDER_REGION_ID) VALUES ('P1', 'V01', '甲厂', '001')");
            // Table and column names come from the payment family's name record, while key, amount
            // and status are bound values. Both payments belong to bill B1, so either window adds
            // up 100.5 + 50.25 = 150.75.
            for (const auto &[key, amount] : {std::pair{"R1", 100.5}, std::pair{"R2", 50.25}})
                db.execValues(QStringLiteral("INSERT INTO %1 (%2, %3, BILL_RECORD_ID, %4, %5, %6, "
                                             "STATUS) VALUES ('P1', ?, 'B1', '001', '2026-05-04', ?, ?)")
                                  .arg(n.Table, n.PartnerKey, n.RecordKey, n.RegionColumn,
                                       n.Column("_DATE"), n.Column("_MONEY")),
                              {QString::fromLatin1(key), amount, u8s("未审核")});
            if (name == "PaymentList") {
                testhelpers::whenModalShown(answerFind);
                return show(std::make_unique<TPayMoneyForm>(TPaymentFamily::Purchase),
                            &TPayMoneyForm::DBGrid1);
            }
            // Kept in the fixture and not in a local, because the window receives only a raw
            // pointer to it and goes on living after open returns.
            paymentConfig = std::make_unique<TQXQuery>();
            OpenFieldConfiguration(PaymentConfigMember(n), *paymentConfig);
            auto w = std::make_unique<TShowProviderStockMoneyForm>();
            // Condition and configuration are set before show, since the list opens then. No
            // dialog answer is armed on this path: the bill key given here takes the place of the
            // find dialog.
            w->Condition = TSqlCondition("A.BILL_RECORD_ID = ?", {QStringLiteral("B1")});
            w->FieldConfig = paymentConfig.get();
            return show(std::move(w), &TShowProviderStockMoneyForm::DBGrid);
        }
        if (name == "StockTake") {
            db.exec("UPDATE QX_DECIMAL_TABLE SET DECIMAL_NUMBER = 2 WHERE FORM_NAME IN "
                    "('库存产品金额', '库存产品单价')");
            // The price 2.5 and the stock 100 are the figures the first check row below starts
            // from.
            addProduct("A", 2.5, 100);
            // Without a WHERE this sets the type on every product, which brings product A in line
            // with the type 001 of its check rows.
            db.exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_TYPE_ID = '001'");
            // The rows are consistent in themselves: 98 - 100 = -2, times 2.5 is -5; 99.5 - 98 =
            // 1.5, times 2.5 is 3.75. The footers follow as 98 + 99.5 = 197.5 and -5 + 3.75 =
            // -1.25, so a negative total is covered too.
            db.exec("INSERT INTO QX_ENDPRODUCT_CHECK_TABLE (ENDPRODUCT_CHECK_ID, ENDPRODUCT_ID, "
                    "ENDPRODUCT_NAME, ENDPRODUCT_TYPE_ID, BEHOVE_NUMBER, FACT_NUMBER, CHECK_NUMBER, "
                    "CHECK_PRICE, CHECK_MONEY, STATUS) VALUES "
                    "('K1', 'A', '品A', '001', 100, 98, -2, 2.5, -5, '未审核'), "
                    "('K2', 'A', '品A', '001', 98, 99.5, 1.5, 2.5, 3.75, '未审核')");
            // The sort dialog comes after the find dialog, so its answer is armed from within the
            // first one.
            whenModalShown([](QDialog *find) {
                whenModalShown([](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); });
                answerFind(find);
            });
            return show(std::make_unique<TEndproductCheckForm>(), &TEndproductCheckForm::DBGrid1);
        }
        if (name == "LedgerMonth") {
            // The stock footer is expected as 15, which is 10 + 5 from these two products. The
            // bought 4 and the sold 2 do not change it; they appear in their own columns.
            addProduct("A", 2, 10);
            addProduct("B", 1, 5);
            addBill(Purchase, "B1", "2008-09-05", "A", 4, 8);
            addBill(Sale, "S1", "2008-09-06", "B", 2, 3);
            // The month must have been run before the window is opened on it. EXPECT is used
            // because open returns a value; a failed run is recorded and the opening still goes
            // on.
            EXPECT_TRUE(run("2008", "09"));
            // openOnMonth delivers the window already opened, so show is not used here and the
            // pair is filled by hand, the grid again before the move.
            auto w = openOnMonth();
            Opened o;
            o.grid = w->DBGrid1;
            o.window = std::move(w);
            return o;
        }
        if (name == "PurchaseBills") {
            IsAdministrator = true;
            grant(2, 3, {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
            db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME, "
                    "PRIOR_ID, ORDER_ID) VALUES ('001', '华北', 'G001', 1)");
            db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME) "
                    "VALUES ('V1', 'P01', '甲厂')");
            // 120 + 30.5 gives the expected 150.5, with one unreviewed and one reviewed bill
            // counted alike.
            db.exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                    "PROVIDER_REGION_ID, PROVIDER_RECORD_ID, STATUS, BILL_DATE, "
                    "BILL_STTAX_SHOULD_MONEY) VALUES "
                    "('B1', 'B1', '采购入库', '001', 'V1', '未审核', '2024-03-05', 120), "
                    "('B2', 'B2', '采购入库', '001', 'V1', '已审核', '2024-03-06', 30.5)");
            testhelpers::whenModalShown(answerFind);
            return show(std::make_unique<TStockEndproductForm>(), &TStockEndproductForm::DBGrid1);
        }
        if (name == "SaleBills") {
            grant(1, 3, {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
            db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, "
                    "PRIOR_ID, ORDER_ID) VALUES ('001', '华北', 'G001', 1)");
            db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, "
                    "CLIENT_INTEGRAL) VALUES ('C1', 'K01', '甲公司', 0)");
            // The owed amount is not among the inserted columns; its footer has to come from due
            // less paid: (117 - 17) + (10.5 - 0) = 110.5. The due column itself adds up to 127.5.
            db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                    "CLIENT_REGION_ID, CLIENT_RECORD_ID, STATUS, BILL_DATE, BILL_SETAX_SHOULD_MONEY, "
                    "BILL_SELL_PAY_MONEY, BILL_SELL_MONEY) VALUES "
                    "('S1', 'S1', '销售出库', '001', 'C1', '未审核', '2024-03-05', 117, 17, 117), "
                    "('S2', 'S2', '销售出库', '001', 'C1', '未审核', '2024-03-06', 10.5, 0, 10.5)");
            testhelpers::whenModalShown(answerFind);
            return show(std::make_unique<TSellEndproductForm>(), &TSellEndproductForm::DBGrid1);
        }
        if (name == "PurchaseTypeSum" || name == "SaleRegionSum") {
            const bool sale = name == "SaleRegionSum";
            // The purchase and sale reports are separate programs, so the rights go to 1/11 for
            // the sale report and 2/9 for the purchase report.
            grant(sale ? 1 : 2, sale ? 11 : 9, {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
            const QString s = sale ? "SELL" : "STOCK";
            db.exec(QString("INSERT INTO QX_%1_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, STATUS, BILL_DATE) "
                            "VALUES ('B1', 'B1', '未审核', '2024-03-05')").arg(s));
            // Both lines belong to one bill and one product type and add up to 2 + 3 = 5 pieces
            // and 10.5 + 20 = 30.5 in money. The same statement serves both sides, with SELL or
            // STOCK put into the table and column names.
            db.exec(QString("INSERT INTO QX_%1_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_TYPE_ID, "
                            "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_UNIT, DETAIL_%1_NUMBER, DETAIL_%1_MONEY) "
                            "VALUES ('B1', 1, '001', 'A', '品A', '个', 2, 10.5), ('B1', 2, '001', 'B', '品B', '个', 3, 20)")
                        .arg(s));
            testhelpers::whenModalShown(answerFind);
            if (sale)
                return show(std::make_unique<TSellClientRegionSumForm>(), &TTypeSumForm::DBGrid1);
            return show(std::make_unique<TStockEndproductTypeSumForm>(), &TTypeSumForm::DBGrid1);
        }
        // Here the row's name is the very key passed to ProgramWindowFactory, so four windows
        // share one branch and a mistyped name finds no form.
        if (name.ends_with("QueryForm")) {
            // A line query through its registered form key: a line and a return line.
            const bool sale = name.starts_with("Sell");
            // The side and the word "Type" in the name select the program:
            // StockEndproductTypeQueryForm gets 2/5, StockProviderRegionQueryForm 2/6,
            // SellEndproductTypeQueryForm 1/6 and SellClientRegionQueryForm 1/7.
            grant(sale ? 1 : 2, name.find("Type") != std::string::npos ? (sale ? 6 : 5) : (sale ? 7 : 6),
                  {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
            const QString p = sale ? "CLIENT" : "PROVIDER";
            db.exec(QStringLiteral("INSERT INTO QX_%1_TABLE (%1_RECORD_ID, %1_ID, %1_NAME) VALUES ('V1', 'P01', "
                                   "'甲方')").arg(p));
            addBill(sale ? Sale : Purchase, "B1", "2024-03-05", "A", 4, 40);
            // The return line is negative, so the totals are 4 - 1 = 3 pieces and 40 - 10 = 30 in
            // money, while the BILL_TYPE footer still counts 2 lines.
            addBill(sale ? Sale : Purchase, "B2", "2024-03-06", "A", -1, -10);
            // Gives both bills the partner V1 seeded above, a region and a bill type. It has no
            // WHERE and so relies on these two being the only bills in the table.
            db.exec(QStringLiteral("UPDATE QX_%1_MASTER_TABLE SET %2_RECORD_ID = 'V1', %2_REGION_ID = '001', "
                                   "BILL_TYPE = '%3'")
                        .arg(sale ? "SELL" : "STOCK", p, sale ? u8s("销售出库") : u8s("采购入库")));
            testhelpers::whenModalShown([](QDialog *find) {
                testhelpers::whenModalShown([](QDialog *order) {
                    auto *c = qobject_cast<TSelectItemBase *>(order);
                    ASSERT_NE(c, nullptr);
                    c->RadioGroup->SetItemIndex(0);
                    c->Button_ok->click();
                });
                answerFind(find);
            });
            InstallProgramWindows();
            // The factory yields a callable that is run at once, and the unique_ptr takes over the
            // created form. The cast gives the common type whose DBGrid1 show needs.
            std::unique_ptr<TLineQueryForm> w(
                qobject_cast<TLineQueryForm *>(ProgramWindowFactory(QString::fromStdString(name))({})));
            return show(std::move(w), &TLineQueryForm::DBGrid1);
        }
        if (name == "IntoBillSum") {
            // Two in/out types' bills, in and out.
            InstallProgramWindows();
            // The ids are looked up by the program's name instead of being written as numbers, so
            // the grant follows whatever SYS_PROGRAM_TABLE holds.
            grant(db.value("SELECT COMPOSE_ID FROM SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = :P",
                           {{"P", u8s("产品入出库单据统计报表")}}).toInt(),
                  db.value("SELECT PROGRAM_ID FROM SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = :P",
                           {{"P", u8s("产品入出库单据统计报表")}}).toInt(),
                  {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
            // OR IGNORE keeps a type that already exists under the same key; a plain INSERT would
            // fail on it.
            db.exec("INSERT OR IGNORE INTO QX_INTO_TYPE_TABLE (INTO_TYPE_ID, INTO_TYPE_NAME, PRIOR_ID, ORDER_ID) VALUES "
                    "('001', '领料', 'G001', 1), ('002', '报废', 'G001', 2)");
            // Each bill fills just one money column and leaves the other NULL, which must not
            // spoil the sums: in 10.5 + 20 = 30.5, out 7. Type 002 has a bill in each direction.
            db.exec("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, STATUS, INTO_TYPE_ID, "
                    "BILL_INTO_MONEY, BILL_OUT_MONEY) VALUES ('M1', 'M1', '入库单据', '已审核', '001', 10.5, NULL), "
                    "('M2', 'M2', '出库单据', '未审核', '002', NULL, 7), ('M3', 'M3', '入库单据', '未审核', '002', 20, NULL)");
            whenModalShown([](QDialog *find) {
                testhelpers::whenModalShown([](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); });
                answerFind(find);
            });
            std::unique_ptr<TLineQueryForm> w(
                qobject_cast<TLineQueryForm *>(ProgramWindowFactory(QStringLiteral("IntOutBillSumForm"))({})));
            return show(std::move(w), &TLineQueryForm::DBGrid1);
        }
        // With start position 0, rfind matches at the beginning only. "IntoBillSum" therefore does
        // not land here.
        if (name.rfind("InOut", 0) == 0) {
            // One in- and one out-bill, their lines on two product types.
            for (int program : {2, 3, 5, 6})
                grant(3, program, {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
            db.exec("INSERT OR IGNORE INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, "
                    "PRIOR_ID, ORDER_ID) VALUES ('001', '五金', 'G001', 1), ('002', '电器', 'G001', 2)");
            db.exec("INSERT INTO QX_ENDPRODUCT_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, STATUS, BILL_DATE, "
                    "INTO_TYPE_ID) VALUES ('M1', 'M1', '入库单据', '未审核', '2024-03-05', '001'), "
                    "('M2', 'M2', '出库单据', '已审核', '2024-03-06', '001')");
            // Three lines give the BILL_TYPE count 3. The in-bill's lines add up to 2 + 3 = 5
            // pieces and 10.5 + 20 = 30.5, the out-bill's single line to 1.5 pieces and 7; the
            // side that does not apply stays NULL.
            db.exec("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_TYPE_ID, "
                    "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_UNIT, DETAIL_INTO_NUMBER, DETAIL_INTO_MONEY, "
                    "DETAIL_OUT_NUMBER, DETAIL_OUT_MONEY) VALUES ('M1', 1, '001', 'A', '品A', '个', 2, 10.5, NULL, NULL), "
                    "('M1', 2, '002', 'B', '品B', '个', 3, 20, NULL, NULL), ('M2', 1, '001', 'A', '品A', '个', NULL, NULL, 1.5, 7)");
            testhelpers::whenModalShown(answerFind);
            if (name == "InOutLineQuery")
                return show(std::make_unique<TIntoOutEndproductQueryForm>(), &TLineQueryForm::DBGrid1);
            if (name == "InOutTypeLineQuery")
                return show(std::make_unique<TIntoOutTypeQueryForm>(), &TLineQueryForm::DBGrid1);
            if (name == "InOutSum")
                return show(std::make_unique<TIntOutSumForm>(), &TTypeSumForm::DBGrid1);
            // The last of the four needs no test of its name, so any other name beginning with
            // InOut would also open this window.
            return show(std::make_unique<TIntOutTypeSumForm>(), &TTypeSumForm::DBGrid1);
        }
        if (name == "PaymentSum" || name == "ReceiptSum" || name == "PurchaseBillSum" || name == "SaleBillSum") {
            // Two partners' payments, receipts or bills; one of them negative (its row red).
            const bool sale = name == "ReceiptSum" || name == "SaleBillSum";
            // Two flags tell the four reports apart: sale picks the partner and table names, bills
            // picks bills over payments. SaleBillSum, for instance, seeds QX_SELL_MASTER_TABLE
            // with clients.
            const bool bills = name == "PurchaseBillSum" || name == "SaleBillSum";
            const QString p = sale ? "CLIENT" : "PROVIDER", s = sale ? "SELL" : "STOCK";
            InstallProgramWindows();
            for (const char *program : {"产品采购付款统计报表", "产品采购单据统计报表", "产品销售收款统计报表",
                                        "产品销售单据统计报表"})
                grant(db.value("SELECT COMPOSE_ID FROM SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = :P", {{"P", u8s(program)}})
                          .toInt(),
                      db.value("SELECT PROGRAM_ID FROM SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = :P", {{"P", u8s(program)}})
                          .toInt(),
                      {kYes, kYes, kYes, kYes, kYes, kYes, kYes});
            db.exec(QString("INSERT INTO QX_%1_TABLE (%1_RECORD_ID, %1_ID, %1_NAME) VALUES "
                            "('P1', 'V01', '甲厂'), ('P2', 'V02', '乙厂')").arg(p));
            // For bills, 117 - 23.4 = 93.6 is due and (117 - 50) + (-23.4 - 0) = 43.6 is owed. The
            // second bill's paid amount is NULL and must count as 0, or its -23.4 would be lost
            // from the owed total. For payments the sum is 100.5 - 20.25 = 80.25.
            if (bills)
                db.exec(QString("INSERT INTO QX_%1_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, STATUS, "
                                "%2_RECORD_ID, BILL_%1_MONEY, %3, BILL_%1_PAY_MONEY) VALUES "
                                "('B1', 'B1', '', '已审核', 'P1', 100, 117, 50), "
                                "('B2', 'B2', '', '已审核', 'P2', -20, -23.4, NULL)")
                            .arg(s, p, sale ? "BILL_SETAX_SHOULD_MONEY" : "BILL_STTAX_SHOULD_MONEY"));
            else
                db.exec(QString("INSERT INTO QX_%1_PAY_MONEY_TABLE (%1_PAY_RECORD_ID, %2_RECORD_ID, %1_PAY_MONEY, "
                                "STATUS) VALUES ('R1', 'P1', 100.5, '已审核'), ('R2', 'P2', -20.25, '未审核')")
                            .arg(s, p));
            whenModalShown([](QDialog *find) {
                testhelpers::whenModalShown([](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); });
                answerFind(find);
            });
            // Translates the row's name into the registered form key. at() throws for a name
            // without an entry, so a name added to the condition above needs one here as well.
            static const std::map<std::string, const char *> keys{{"PaymentSum", "StockPayMoneySumForm"},
                                                                  {"ReceiptSum", "SellPayMoneySumForm"},
                                                                  {"PurchaseBillSum", "StockProviderSumForm"},
                                                                  {"SaleBillSum", "SellClientSumForm"}};
            std::unique_ptr<TLineQueryForm> w(
                qobject_cast<TLineQueryForm *>(ProgramWindowFactory(QString::fromLatin1(keys.at(name)))({})));
            return show(std::move(w), &TLineQueryForm::DBGrid1);
        }
        // An unknown name is recorded as a failure, and the empty pair then stops the test at its
        // check for a null grid.
        ADD_FAILURE() << "no window " << name;
        return {};
    }

    // Holds the field configuration that the bill's payment window points to. It outlives the
    // window, which belongs to a local of the test body and is destroyed before the fixture.
    std::unique_ptr<TQXQuery> paymentConfig;
};

// ASSERT guards what later lines depend on, such as the grid, a row in the list and a found
// column; EXPECT is used for the values, so one run reports every wrong footer and colour.
TEST_P(ListWindowGridTest, TheFirstListHasItsFooterAndTheGridKeepsItsOwnColours)
{
    const ListGridCase &c = GetParam();
    Opened o = open(c.name);
    ASSERT_NE(o.grid, nullptr);
    ASSERT_TRUE(o.window->isVisible());
    ASSERT_GT(o.grid->model()->rowCount(), 0);
    for (const auto &[field, text] : c.footers) {
        SCOPED_TRACE(field);
        // Looked up by field name, so a row does not depend on the order of the columns. A
        // negative result means the grid has no such column and must not be used as an index
        // below.
        const int column = o.grid->VisualIndexOf(QString::fromLatin1(field));
        ASSERT_GE(column, 0);
        EXPECT_TRUE(o.grid->ColumnVisible(column));
        EXPECT_EQ(o.grid->FooterText(column), u8s(text));
    }
    EXPECT_FALSE(o.grid->ColumnsPending());
    // A grid its window gave no colour of its own takes the program's look.
    const auto *child = o.window->findChild<TQXChild *>();
    ASSERT_NE(child, nullptr);
    // The expected body colour is settled once, from the row or else from the window's TQXChild,
    // and then compared with both the grid's own property and its viewport's palette. A look
    // applied to only one of the two would show up.
    const QColor body = c.body.isValid() ? c.body : ui::toQColor(child->Color);
    EXPECT_EQ(o.grid->Color(), ui::fromQColor(body));
    EXPECT_EQ(o.grid->viewport()->palette().color(QPalette::Base), body);
    if (c.title.isValid()) {
        EXPECT_EQ(o.grid->horizontalHeader()->palette().color(QPalette::Button), c.title);
    }
    if (c.footer.isValid()) {
        EXPECT_EQ(o.grid->FooterColor(), ui::fromQColor(c.footer));
    }
    // The conversion to std::string makes this compare text; between two character pointers ==
    // would compare addresses.
    if (c.name == std::string("PurchaseBills"))
        testhelpers::grabToPng(o.window.get(), "list_window_grid_purchase_bills");
    // Pictures are taken of the summaries named neither Type nor Region: InOutSum, PaymentSum,
    // ReceiptSum, PurchaseBillSum, SaleBillSum and IntoBillSum. GiftSummary does not end in "Sum"
    // and is passed over.
    if (std::string(c.name).ends_with("Sum") && std::string(c.name).find("Type") == std::string::npos &&
        std::string(c.name).find("Region") == std::string::npos)
        testhelpers::grabToPng(o.window.get(), QStringLiteral("list_window_grid_") + c.name);
}

// A new row needs a matching branch in open, and its footers have to be worked out from the rows
// seeded there. The last argument names each test after its row, so one window can be selected
// with a test filter.
INSTANTIATE_TEST_SUITE_P(
    Windows, ListWindowGridTest,
    ::testing::Values(
        ListGridCase{"EmployeeRegister", {{"EMPLOYEE_ID", "合计:"}, {"EMPLOYEE_NAME", "3"}}, {}, {}, {}},
        ListGridCase{"ProductRegister", {{"ENDPRODUCT_ID", "2"}, {"ENDPRODUCT_NUMBER", "10.5"}},
                     {}, {}, QColor(Qt::yellow)},
        ListGridCase{"ClientRegister", {{"CLIENT_ID", "2"}}, {}, {}, {}},
        ListGridCase{"ProviderRegister", {{"PROVIDER_ID", "3"}}, {}, {}, {}},
        ListGridCase{"GiftSummary", {{"GIFT_NUMBER", "6"}, {"GIFT_INTEGRAL", "65"}}, {}, {}, {}},
        ListGridCase{"PaymentList", {{"STOCK_PAY_MONEY", "150.75"}}, {}, {}, {}},
        ListGridCase{"PaymentsOfABill", {{"STOCK_PAY_MONEY", "150.75"}}, {},
                     ui::toQColor(0xFFC246), ui::toQColor(0x93FFFF)},
        ListGridCase{"StockTake", {{"FACT_NUMBER", "197.5"}, {"CHECK_MONEY", "-1.25"}}, {}, {},
                     QColor(Qt::yellow)},
        ListGridCase{"LedgerMonth",
                     {{"INTO_STOCK_NUMBER", "4"}, {"OUT_SELL_NUMBER", "2"}, {"TODAY_ENDPRODUCT_NUMBER", "15"}},
                     {}, {}, {}},
        ListGridCase{"PurchaseBills", {{"BILL_STTAX_SHOULD_MONEY", "150.5"}},
                     QColor(203, 151, 255), QColor(70, 194, 255), QColor(Qt::yellow)},
        ListGridCase{"StockProviderRegionQueryForm", {{"BILL_TYPE", "2"}, {"NDETAIL_STOCK_TAX_SHOULD_MONEY", "30"}},
                     QColor(203, 151, 255), QColor(70, 194, 255), QColor(Qt::yellow)},
        ListGridCase{"StockEndproductTypeQueryForm", {{"NDETAIL_STOCK_NUMBER", "3"}}, QColor(203, 151, 255),
                     QColor(70, 194, 255), QColor(Qt::yellow)},
        ListGridCase{"SellEndproductTypeQueryForm", {{"BILL_TYPE", "2"}, {"NDETAIL_SELL_TAX_SHOULD_MONEY", "30"}},
                     QColor(203, 151, 255), QColor(70, 194, 255), QColor(Qt::yellow)},
        ListGridCase{"SellClientRegionQueryForm", {{"NDETAIL_SELL_NUMBER", "3"}}, QColor(203, 151, 255),
                     QColor(70, 194, 255), QColor(Qt::yellow)},
        ListGridCase{"SaleBills",
                     {{"BILL_SETAX_SHOULD_MONEY", "127.5"}, {"BILL_SELL_OWE_MONEY", "110.5"}}, {}, {}, {}},
        ListGridCase{"PurchaseTypeSum", {{"ENDPRODUCT_TYPE_NAME", "合计"}, {"NDETAIL_STOCK_NUMBER", "5"},
                                         {"NDETAIL_STOCK_MONEY", "30.5"}},
                     QColor(203, 151, 255), QColor(70, 194, 255), QColor(Qt::yellow)},
        ListGridCase{"SaleRegionSum", {{"NDETAIL_SELL_NUMBER", "5"}, {"NDETAIL_SELL_MONEY", "30.5"}},
                     QColor(203, 151, 255), QColor(70, 194, 255), QColor(Qt::yellow)},
        ListGridCase{"InOutLineQuery", {{"STATUS", "合计"}, {"BILL_TYPE", "3"}, {"DETAIL_INTO_NUMBER", "5"},
                                        {"DETAIL_OUT_MONEY", "7"}},
                     QColor(203, 151, 255), QColor(70, 194, 255), QColor(Qt::yellow)},
        ListGridCase{"InOutTypeLineQuery", {{"BILL_TYPE", "3"}, {"DETAIL_INTO_MONEY", "30.5"}},
                     QColor(203, 151, 255), QColor(70, 194, 255), QColor(Qt::yellow)},
        ListGridCase{"InOutSum", {{"ENDPRODUCT_TYPE_NAME", "合计"}, {"DETAIL_INTO_NUMBER", "5"},
                                  {"DETAIL_OUT_MONEY", "7"}},
                     QColor(203, 151, 255), QColor(70, 194, 255), QColor(Qt::yellow)},
        ListGridCase{"InOutTypeSum", {{"DETAIL_INTO_MONEY", "30.5"}, {"DETAIL_OUT_NUMBER", "1.5"}},
                     QColor(203, 151, 255), QColor(70, 194, 255), QColor(Qt::yellow)},
        ListGridCase{"PaymentSum", {{"PROVIDER_ID", "合计"}, {"PROVIDER_NAME", "2"}, {"STOCK_PAY_MONEY", "80.25"}},
                     QColor(203, 151, 255), QColor(70, 194, 255), QColor(Qt::yellow)},
        ListGridCase{"ReceiptSum", {{"CLIENT_NAME", "2"}, {"SELL_PAY_MONEY", "80.25"}},
                     QColor(203, 151, 255), QColor(70, 194, 255), QColor(Qt::yellow)},
        ListGridCase{"PurchaseBillSum",
                     {{"PROVIDER_NAME", "2"}, {"BILL_STTAX_SHOULD_MONEY", "93.6"}, {"BILL_STOCK_OWE_MONEY", "43.6"}},
                     QColor(203, 151, 255), QColor(70, 194, 255), QColor(Qt::yellow)},
        ListGridCase{"SaleBillSum",
                     {{"CLIENT_NAME", "2"}, {"BILL_SETAX_SHOULD_MONEY", "93.6"}, {"BILL_SELL_OWE_MONEY", "43.6"}},
                     QColor(203, 151, 255), QColor(70, 194, 255), QColor(Qt::yellow)},
        ListGridCase{"IntoBillSum", {{"INTO_TYPE_NAME", "合计:"}, {"BILL_INTO_MONEY", "30.5"}, {"BILL_OUT_MONEY", "7"}},
                     QColor(203, 151, 255), QColor(70, 194, 255), QColor(Qt::yellow)}),
    [](const ::testing::TestParamInfo<ListGridCase> &i) { return std::string(i.param.name); });

} // namespace
