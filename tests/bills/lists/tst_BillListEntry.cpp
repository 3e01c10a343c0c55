// The entry windows as the program opens them: the management lists from the main window's
// menu, the sale bills of one client and the purchase bills of one provider from their
// registers. Through each opener: the real price at the price decimals and rule (and what a
// new quantity then charges), a line without a price, the in/out default tax rate, the
// whole-bill delete from inside the entry window, the approval's points on the client's row
// and the first-run layout rows.
#include "bills/lists/BillListEntrySupport.h"
#include "component/dialogs/CodeTreePick.h"

#include "bills/entry/BillTotalsUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "registers/fields/SelectFieldFormUnit.h"
#include "registers/fields/SetFieldFormUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "registers/partners/SelectPartnerFormUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/ui/Colors.h"

#include <QScreen>
#include <QWindow>

namespace {

using namespace billentrytests;
using K = TFieldControlKind;

// 新单 with the kind choice's first item.
void newBill(TBillEntryForm &w)
{
    whenModalShownAs<TSelectItemBase>([](TSelectItemBase *choice) {
        choice->RadioGroup->SetItemIndex(0);
        choice->Button_ok->click();
    });
    w.Button_New->click();
    testhelpers::processEvents();
}


class BillListEntryTest : public BillListEntryFixture
{
};

constexpr TOpener kPartnerOpeners[] = {TOpener::Purchase, TOpener::Sale, TOpener::OneClient,
                                       TOpener::OneProvider};

// The three management lists from the main window's menu select whole rows; while the entry
// window one of its openers started is open, the sale list holds 增加F5, 编辑F6 and
// 单据产品明细资料 alike, the purchase and in/out lists the one pressed; all three come back
// when the entry window closes.
TEST_F(BillListEntryTest, TheManagementListsSelectWholeRowsAndHoldTheirEntryOpenersWhileTheEntryWindowIsOpen)
{
    enum Opener { Add, Edit, Link };
    struct Case
    {
        TOpener list;
        Opener pressed;
        bool addHeld, editHeld, linkHeld;
    } cases[] = {
        {TOpener::Purchase, Link, false, false, true}, {TOpener::Purchase, Edit, false, true, false},
        {TOpener::Sale, Link, true, true, true},       {TOpener::Sale, Add, true, true, true},
        {TOpener::Sale, Edit, true, true, true},       {TOpener::InOut, Link, false, false, true},
        {TOpener::InOut, Add, true, false, false},
    };
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale, TOpener::InOut})
        bill(o, "B1", 2, 20, 10);
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1, opener %2").arg(name(c.list)).arg(int(c.pressed)).toStdString());
        TBillListForm *list = openList(managementCaption(c.list));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
        ASSERT_TRUE(list->Query->Locate("BILL_RECORD_ID", "B1"));
        QAbstractButton *const openers[] = {list->button_add, list->button_edit, list->SpeedButton2};
        for (QAbstractButton *b : openers)
            ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        bool held[3] = {};
        inEntry(openers[c.pressed], [&](TBillEntryForm &) {
            for (int i = 0; i < 3; ++i)
                held[i] = !openers[i]->isEnabled();
        });
        EXPECT_EQ(held[Add], c.addHeld);
        EXPECT_EQ(held[Edit], c.editHeld);
        EXPECT_EQ(held[Link], c.linkHeld);
        for (QAbstractButton *b : openers)
            EXPECT_TRUE(b->isEnabled()) << "after the close: " << b->objectName().toStdString();
        EXPECT_TRUE(closeList(list));
    }
}

// The line grid's footer of an entry window opened from each management list: black for a
// receipt (an in-bill), red for a return (an out-bill).
TEST_F(BillListEntryTest, TheEntryWindowsFooterIsBlackForAReceiptAndRedForAReturn)
{
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale, TOpener::InOut}) {
        const TBillEntryMember &m = member(o);
        bill(o, "R1", 2, 20, 10);
        bill(o, "R2", 1, 10, 10);
        db.execValues(QStringLiteral("UPDATE %1 SET BILL_TYPE = ? WHERE BILL_RECORD_ID = 'R2'").arg(m.MasterTable),
                      {m.ReturnType});
        for (const auto &[id, colour] : {std::pair{"R1", QColor(Qt::black)}, std::pair{"R2", QColor(Qt::red)}}) {
            SCOPED_TRACE(QString("%1, %2").arg(name(o), id).toStdString());
            QColor footer;
            throughOpener(o, id, [&](TBillEntryForm &w) { footer = ui::toQColor(w.DBGrid->FooterFontColor()); });
            // Not the palette's colour (an invalid one): the colour itself.
            EXPECT_TRUE(footer.isValid());
            EXPECT_EQ(footer.name(), colour.name());
        }
    }
}

// 移动 from a management list left open while the same unapproved bill got a line in the
// partner's own bill list: only the region and who changed the bill are written, so the
// bill's totals still add up its lines, and the list shows the bill as stored.
TEST_F(BillListEntryTest, AMoveFromAListLeftOpenKeepsTheTotalsOfALineAddedElsewhere)
{
    db.exec("INSERT INTO QX_PROVIDER_REGION_TABLE (PROVIDER_REGION_ID, PROVIDER_REGION_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('001', '华北', 'G001', 1)");
    db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID, ORDER_ID) "
            "VALUES ('001', '华北', 'G001', 1)");
    struct Case
    {
        TOpener list, elsewhere;
        const char *formKey;
        const TBillTotalsColumns &totals;
    };
    const Case cases[] = {
        {TOpener::Purchase, TOpener::OneProvider, "StockEndproductForm", TBillTotalsColumns::Purchase()},
        {TOpener::Sale, TOpener::OneClient, "SellEndproductForm", TBillTotalsColumns::Sale()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(name(c.elsewhere));
        const TBillEntryMember &m = member(c.list);
        bill(c.list, "B1", 2, 20, 10);
        // Each header total against the sum of its lines' column.
        auto disagreeing = [&] {
            QStringList out;
            for (const QString *pair : {c.totals.money, c.totals.kickback, c.totals.tax}) {
                const double header = db.value(QString("SELECT COALESCE(%1, 0) FROM %2 WHERE BILL_RECORD_ID = 'B1'")
                                                   .arg(pair[0], m.MasterTable)).toDouble();
                const double lines = db.value(QString("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE BILL_RECORD_ID = 'B1'")
                                                  .arg(pair[1], m.DetailTable)).toDouble();
                if (header != lines)
                    out << pair[0] + ":" + QString::number(header) + "/" + QString::number(lines);
            }
            return out;
        };
        for (const QString *pair : {c.totals.money, c.totals.kickback, c.totals.tax})
            db.exec(QString("UPDATE %1 SET %2 = (SELECT COALESCE(SUM(%3), 0) FROM %4 WHERE BILL_RECORD_ID = 'B1')")
                        .arg(m.MasterTable, pair[0], pair[1], m.DetailTable));
        ASSERT_EQ(disagreeing(), QStringList());

        // The management list, opened through its registered window, reads the bill.
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        auto *list = dynamic_cast<TBillListForm *>(ProgramWindowFactory(c.formKey)(TProgramWindowContext()));
        ASSERT_TRUE(list);
        showActive(list);
        testhelpers::processEvents();
        ASSERT_TRUE(list->Query->Locate("BILL_RECORD_ID", "B1"));
        const double shownBefore = list->Query->FieldByName(c.totals.money[0])->AsFloat();

        // Elsewhere a line of 1 at 5 is added to the bill.
        throughOpener(c.elsewhere, "B1", [&](TBillEntryForm &w) {
            w.button_add->click();
            w.DetailQuery->FieldByName("ENDPRODUCT_ID")->SetAsString("A");
            w.DetailQuery->FieldByName("ENDPRODUCT_NAME")->SetAsString(u8s("品A"));
            w.DetailQuery->FieldByName("ENDPRODUCT_STANDARD")->SetAsString("");
            w.DetailQuery->FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8s("个"));
            testhelpers::processEvents();
            type(w, B::Price, "5");
            type(w, B::Quantity, "1");
            boxes.answer(ui::MessageAnswer::Yes); // the product a second time
            w.button_save->click();
            EXPECT_EQ(w.DetailQuery->State(), dsBrowse) << boxes.texts().join('|').toStdString();
        });
        ASSERT_EQ(db.value(QString("SELECT COUNT(*) FROM %1 WHERE BILL_RECORD_ID = 'B1'").arg(m.DetailTable)).toInt(), 2);
        ASSERT_EQ(disagreeing(), QStringList());
        const double stored = db.value(QString("SELECT %1 FROM %2 WHERE BILL_RECORD_ID = 'B1'")
                                           .arg(c.totals.money[0], m.MasterTable)).toDouble();
        ASSERT_NE(stored, shownBefore);
        EXPECT_EQ(list->Query->FieldByName(c.totals.money[0])->AsFloat(), shownBefore); // the list is stale

        // 移动 in the stale list, to region 001 picked in its tree.
        boxes.clear();
        whenModalShown([](QDialog *d) { testhelpers::pickCodeTreeNode(d, QLatin1String("001")); });
        list->Button_Other->click();
        testhelpers::processEvents();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(db.value(QString("SELECT %1 FROM %2 WHERE BILL_RECORD_ID = 'B1'").arg(m.PartnerRegionId, m.MasterTable))
                      .toString(),
                  "001");
        EXPECT_EQ(disagreeing(), QStringList());
        EXPECT_EQ(db.value(QString("SELECT COUNT(*) FROM %1 WHERE BILL_RECORD_ID = 'B1'").arg(m.DetailTable)).toInt(), 2);
        EXPECT_EQ(list->Query->FieldByName(c.totals.money[0])->AsFloat(), stored);
        EXPECT_EQ(list->Query->State(), dsBrowse);
        EXPECT_EQ(list->Query->UpdateObject(), &list->Setup.full);
        closeList(list);
    }
}

// Fault mended: the entry window's lines showed the real price at 2 decimals and no rule
// whatever the price decimals; every opener now hands them.
TEST_F(BillListEntryTest, TheRealPriceFollowsThePriceDecimalsAndRuleThroughEveryOpener)
{
    struct Case
    {
        int decimals;
        const char *rule;
        double quantity, should, price;
        double real;
    } cases[] = {
        {0, "四舍五入", 3, 10, 4, 3},
        {0, "五舍六入", 2, 5, 3, 2},
        {2, "四舍五入", 2, 4.91, 3, 2.46},
        {2, "五舍六入", 2, 4.91, 3, 2.45},
        {3, "四舍五入", 2, 2.4688, 2, 1.234},
        {3, "三舍四入", 2, 2.4688, 2, 1.235},
        {4, "四舍五入", 10, 89.9993, 10, 8.9999},
        {4, "二舍三入", 10, 89.9993, 10, 9},
        {4, "一舍二入", 10, 12.3452, 2, 1.2346},
    };
    for (const TOpener o : kPartnerOpeners) {
        const TBillEntryMember &m = member(o);
        for (const Case &c : cases) {
            SCOPED_TRACE(QString("%1: %2 decimals %3").arg(name(o)).arg(c.decimals).arg(u8s(c.rule)).toStdString());
            decimals(purchase(o) ? DecimalKey::PurchasePrice : DecimalKey::SalePrice, c.decimals, c.rule);
            db.exec(QStringLiteral("DELETE FROM %1").arg(m.MasterTable));
            db.exec(QStringLiteral("DELETE FROM %1").arg(m.DetailTable));
            bill(o, "B1", c.quantity, c.should, c.price);
            double real = -1, rate = -1;
            throughOpener(o, "B1", [&](TBillEntryForm &w) {
                real = w.DetailQuery->FieldByName(m.BoxShown[size_t(B::RealPrice)])->AsFloat();
                rate = w.DetailQuery->FieldByName(m.BoxShown[size_t(B::KickbackRate)])->AsFloat();
            });
            EXPECT_NEAR(real, c.real, 1e-9);
            EXPECT_NEAR(rate, StrToMoney(RoundToText(2, QString(), c.real / c.price * 100)), 1e-9);
        }
    }
}

// The line at real price 8.9999 (4 price decimals) edited to quantity 200 is charged 1799.98,
// not 1800.00 from a real price reloaded as 9; a line without a price shows no real price
// and, priced and given a new quantity, charges its price.
TEST_F(BillListEntryTest, AnEditedLineKeepsItsRealPriceAndALineWithoutAPriceHasNone)
{
    for (const TOpener o : kPartnerOpeners) {
        SCOPED_TRACE(name(o));
        const TBillEntryMember &m = member(o);
        decimals(purchase(o) ? DecimalKey::PurchasePrice : DecimalKey::SalePrice, 4, "四舍五入");
        db.exec(QStringLiteral("DELETE FROM %1").arg(m.MasterTable));
        db.exec(QStringLiteral("DELETE FROM %1").arg(m.DetailTable));
        bill(o, "B1", 10000, 89999, 10);
        bill(o, "B2", 1, QVariant(), QVariant());
        QString should, realShown, rateShown, unpricedShould;
        bool realEmpty = false;
        throughOpener(o, "B1", [&](TBillEntryForm &w) {
            w.button_edit->click();
            type(w, B::Quantity, "200");
            should = w.Box(B::Should)->text();
            w.button_cancel->click();
            ASSERT_TRUE(w.MasterQuery->Locate("BILL_RECORD_ID", "B2"));
            w.ReloadLines();
            realEmpty = w.DetailQuery->FieldByName(m.BoxShown[size_t(B::RealPrice)])->IsNull();
            realShown = w.DetailQuery->FieldByName(m.BoxShown[size_t(B::RealPrice)])->AsString();
            rateShown = w.DetailQuery->FieldByName(m.BoxShown[size_t(B::KickbackRate)])->AsString();
            w.button_edit->click();
            type(w, B::Price, "10");
            type(w, B::Quantity, "2");
            unpricedShould = w.Box(B::Should)->text();
            w.button_cancel->click();
        });
        EXPECT_EQ(should, "1799.98");
        EXPECT_TRUE(realEmpty) << realShown.toStdString();
        EXPECT_EQ(rateShown, "");
        EXPECT_EQ(unpricedShould, "20.00");
    }
}


// Fault mended: the whole-bill delete from the entry window opened by one client's bills left
// out the receipt refusal and the document clean-up. From every opener it now refuses a bill
// with a payment or receipt, else takes lines, documents (rows and copies) and header in one
// step, and a failing document delete leaves everything.
TEST_F(BillListEntryTest, TheWholeBillDeleteFromTheEntryWindowRunsOneCascadeFromEveryOpener)
{
    struct Case
    {
        const char *name;
        bool paid, failingDocuments;
        int rowsLeft;
        const char *message;
    } cases[] = {
        {"with a payment", true, false, 3, nullptr},
        {"plain", false, false, 0, nullptr},
        {"failing document delete", false, true, 3, "该单据的电子文档记录删除过程发生错误"},
    };
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale, TOpener::OneClient, TOpener::InOut,
                            TOpener::OneProvider}) {
        const TBillEntryMember &m = member(o);
        const QString files = purchase(o)           ? "QX_STOCK_MASTER_FILE_TABLE"
                              : o == TOpener::InOut  ? "QX_INTO_OUT_MASTER_FILE_TABLE"
                                                     : "QX_SELL_MASTER_FILE_TABLE";
        const QString copy = QDir(DataFolder + "/DataFile").filePath("F1");
        for (const Case &c : cases) {
            if (c.paid && o == TOpener::InOut)
                continue; // in/out bills have no payments
            SCOPED_TRACE(QString("%1, %2").arg(name(o), c.name).toStdString());
            for (const QString &t : {m.MasterTable, m.DetailTable, QStringLiteral("QX_STOCK_MASTER_FILE_TABLE"),
                                     QStringLiteral("QX_SELL_MASTER_FILE_TABLE"),
                                     QStringLiteral("QX_INTO_OUT_MASTER_FILE_TABLE")})
                db.exec("DELETE FROM " + t);
            db.exec("DELETE FROM QX_STOCK_PAY_MONEY_TABLE");
            db.exec("DELETE FROM QX_SELL_PAY_MONEY_TABLE");
            bill(o, "B1", 1, 10, 10);
            db.exec(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME, "
                                   "FILE_ORDER) VALUES ('B1', 'F1', '合同.pdf', 1)").arg(files));
            QFile f(copy);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
            f.close();
            if (c.paid)
                db.exec(purchase(o)
                            ? "INSERT INTO QX_STOCK_PAY_MONEY_TABLE (STOCK_PAY_RECORD_ID, BILL_RECORD_ID) VALUES ('P1', 'B1')"
                            : "INSERT INTO QX_SELL_PAY_MONEY_TABLE (SELL_PAY_RECORD_ID, BILL_RECORD_ID) VALUES ('P1', 'B1')");
            if (c.failingDocuments)
                db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(files));
            boxes.clear();
            throughOpener(o, "B1", [&](TBillEntryForm &w) {
                whenModalShownAs<TSelectItemBase>([](TSelectItemBase *choice) {
                    choice->RadioGroup->SetItemIndex(1); // 删除该...
                    choice->Button_ok->click();
                });
                try {
                    w.button_delete->click();
                } catch (...) {
                }
                testhelpers::processEvents();
            });
            testhelpers::processEvents();
            const int rows = db.value(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1) + (SELECT COUNT(*) FROM %2) "
                                                     "+ (SELECT COUNT(*) FROM %3)")
                                          .arg(m.MasterTable, m.DetailTable, files))
                                 .toInt();
            EXPECT_EQ(rows, c.rowsLeft) << boxes.texts().join('|').toStdString();
            EXPECT_EQ(QFile::exists(copy), c.rowsLeft > 0);
            if (c.paid) {
                EXPECT_TRUE(boxes.texts().contains(purchase(o) ? u8s("有该单据的付款资料,不能删除该单据资料")
                                                                          : u8s("有该单据的收款资料,不能删除该单据资料")))
                    << boxes.texts().join('|').toStdString();
            }
            if (c.message) {
                EXPECT_TRUE(boxes.texts().contains(u8s(c.message))) << boxes.texts().join('|').toStdString();
            }
            db.exec("DROP TRIGGER IF EXISTS refuse");
        }
    }
}

// Fault mended: a delete refused inside the entry window (an approved bill, whole or a line)
// left its query's "no question" set, and the list's next delete took another bill at once.
// From every opener the list asks again, and No keeps the bill.
TEST_F(BillListEntryTest, ADeleteRefusedInTheEntryWindowLeavesTheListsNextDeleteAsking)
{
    auto listDelete = [](QAbstractButton *entry) -> QAbstractButton * {
        for (QObject *p = entry; p; p = p->parent()) {
            if (auto *list = dynamic_cast<TBillListForm *>(p))
                return list->button_delete;
            if (auto *list = dynamic_cast<TPartnerBillListForm *>(p))
                return list->button_delete;
        }
        return nullptr;
    };
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale, TOpener::OneClient, TOpener::InOut,
                            TOpener::OneProvider}) {
        SCOPED_TRACE(name(o));
        const TBillEntryMember &m = member(o);
        db.exec("DELETE FROM " + m.MasterTable);
        db.exec("DELETE FROM " + m.DetailTable);
        bill(o, "B1", 1, 10, 10);
        bill(o, "B2", 2, 20, 10);
        db.exec(QStringLiteral("UPDATE %1 SET STATUS = '已审核' WHERE BILL_RECORD_ID = 'B1'").arg(m.MasterTable));
        auto rowsOf = [&](const char *id) {
            return db.value(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1 WHERE BILL_RECORD_ID = '%3') + "
                                           "(SELECT COUNT(*) FROM %2 WHERE BILL_RECORD_ID = '%3')")
                                .arg(m.MasterTable, m.DetailTable, QString::fromLatin1(id)))
                .toInt();
        };
        inBillList(o, [&](TQXQuery &bills, QAbstractButton *entry, TQXNDBGrid *) {
            ASSERT_TRUE(bills.Locate("BILL_RECORD_ID", "B1"));
            inEntry(entry, [&](TBillEntryForm &w) {
                for (int choice : {0, 1}) { // 删除单个..., 删除该...
                    boxes.clear();
                    whenModalShownAs<TSelectItemBase>([choice](TSelectItemBase *d) {
                        d->RadioGroup->SetItemIndex(choice);
                        d->Button_ok->click();
                    });
                    try {
                        w.button_delete->click();
                    } catch (...) {
                    }
                    testhelpers::processEvents();
                    ASSERT_EQ(boxes.count(), 1) << choice;
                    EXPECT_TRUE(boxes.texts()[0].contains(u8s("不能删除"))) << boxes.texts()[0].toStdString();
                    EXPECT_FALSE((choice == 0 ? w.DetailQuery : w.MasterQuery)->NoDeleteConfirm) << choice;
                }
            });
            EXPECT_EQ(rowsOf("B1"), 2);
            QAbstractButton *del = listDelete(entry);
            ASSERT_TRUE(del);
            ASSERT_TRUE(bills.Locate("BILL_RECORD_ID", "B2"));
            boxes.clear();
            boxes.answer(ui::MessageAnswer::No);
            try {
                del->click();
            } catch (...) {
            }
            testhelpers::processEvents();
            EXPECT_EQ(boxes.texts(), QStringList{u8s("请确认是否删除 ?")});
            EXPECT_EQ(rowsOf("B2"), 2);
            EXPECT_TRUE(bills.Locate("BILL_RECORD_ID", "B2"));
        });
    }
}

// The approval from one client's bills, from the list and from the entry window alike, shows
// the client's new points in the register's row as a program-made edit of it (the approver and
// the date of the edit as its editor) and writes only the points through the client list's
// update object.
TEST_F(BillListEntryTest, ApprovalFromOneClientsBillsWritesOnlyTheClientsPoints)
{
    bill(TOpener::OneClient, "S1", 1, 100, 100);
    bill(TOpener::OneClient, "S2", 1, 100, 100);
    db.exec("UPDATE QX_SELL_MASTER_TABLE SET BILL_SELL_INTEGRAL = 3 WHERE BILL_RECORD_ID = 'S1'");
    db.exec("UPDATE QX_SELL_MASTER_TABLE SET BILL_SELL_INTEGRAL = 4 WHERE BILL_RECORD_ID = 'S2'");
    CurrentUserName = u8s("审核员");
    const QString others = "SELECT CLIENT_ID || '|' || CLIENT_NAME || '|' || CLIENT_PHONE || '|' || "
                           "EDIT_NAME || '|' || EDIT_DATE || '|' || CREATE_NAME FROM QX_CLIENT_TABLE";
    const QString before = db.value(others).toString();
    QString shownEditor, shownEditDate;
    double shownPoints = 0;
    inClientBills([&](TSelectClientSellForm &list) {
        ASSERT_TRUE(list.Query->Locate("BILL_RECORD_ID", "S1"));
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        list.button_Ok->click();
        testhelpers::processEvents();
        ASSERT_TRUE(list.Query->Locate("BILL_RECORD_ID", "S2"));
        inEntry(list.button_edit, [](TBillEntryForm &w) {
            whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
            w.button_Ok->click();
            testhelpers::processEvents();
        });
        shownEditor = list.QyFixedClient->FieldByName("EDIT_NAME")->AsString();
        shownEditDate = list.QyFixedClient->FieldByName("EDIT_DATE")->AsString();
        EXPECT_FALSE(list.QyFixedClient->UpdatesPending());
        shownPoints = list.QyFixedClient->FieldByName("CLIENT_INTEGRAL")->AsFloat();
    });
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_SELL_MASTER_TABLE WHERE STATUS = '已审核'").toInt(), 2)
        << boxes.texts().join('|').toStdString();
    EXPECT_EQ(db.value("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE").toDouble(), 17);
    EXPECT_EQ(db.value(others).toString(), before);
    EXPECT_EQ(shownEditor, u8s("审核员"));
    EXPECT_NE(shownEditDate, "2020-01-02"); // the edit's date, not the stored one
    EXPECT_EQ(shownPoints, 17);
}


// The sale management window seeds an empty client layout with its ten rows, the kind name
// 50 characters wide; the client register's own first run keeps 20.
TEST_F(BillListEntryTest, TheSaleListSeedsTheClientLayoutsTenRows)
{
    auto stored = [this] {
        QStringList out;
        auto st = db.prepare("SELECT FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_WIDTH, FIELD_DISPLAY_WIDTH, "
                             "FIELD_FIND_TYPE, FIELD_ORDER_TYPE, FIELD_ORDER FROM SYS_CLIENT_FIELD_TABLE "
                             "ORDER BY FIELD_ORDER");
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < 8; ++i)
                cells << st.text(i);
            out << cells.join('|');
        }
        return out;
    };
    db.exec("DELETE FROM SYS_CLIENT_FIELD_TABLE");
    TBillListForm *list = openList("产品销售单据管理");
    ASSERT_TRUE(list);
    EXPECT_EQ(stored(), QStringList({u8s("CLIENT_ID|客户编号|String|20|13|T|是|1"),
                                     u8s("CLIENT_NAME|客户名称|String|50|30|T|是|2"),
                                     u8s("CLIENT_REGION_NAME|客户区域|String|20|20|T||3"),
                                     u8s("CLIENT_RELATION_NAME|联系人员|String|20|20|T||4"),
                                     u8s("CLIENT_PHONE|联系电话|String|60|20|T||5"),
                                     u8s("CLIENT_TEXT_FIELD4|邮编|String|50|10|T||6"),
                                     u8s("CLIENT_KIND_NAME|客户类别|String|50|20|DT|是|7"),
                                     u8s("CLIENT_EMPLOYEE_NAME|主管员工|String|20|20|DT|是|8"),
                                     u8s("CLIENT_ADD|客户地址|String|120|60|DT|是|21"),
                                     u8s("CLIENT_TEXT_NOTE|客户备注|String|160|80|T||26")}));
    EXPECT_TRUE(closeList(list));
    // The client register's own first run keeps 20.
    db.exec("DELETE FROM SYS_CLIENT_FIELD_TABLE");
    SeedDefaultRows(ClientFieldMember());
    EXPECT_EQ(db.value("SELECT FIELD_WIDTH FROM SYS_CLIENT_FIELD_TABLE WHERE FIELD_NAME = 'CLIENT_KIND_NAME'").toInt(),
              20);
}

// Fault mended: a new in/out line took the default rate of "产品入出库金额" only when the rate
// box was placed, which the default layout does not: tax and amount with tax stayed 0. A new
// bill's first line and a line added with 增行 now carry the rate, their tax and amount with
// tax, and the header totals follow them.
TEST_F(BillListEntryTest, InOutLinesOfTheDefaultLayoutTakeTheDefaultTaxRate)
{
    decimals(DecimalKey::InOutTax, 2, "四舍五入", "13");
    ASSERT_TRUE(SaveSetting(u8s("产品入出库单据"), u8s("是"))); // numbered by the program
    const TBillEntryMember &m = InOutEntryMember();
    const QString in = m.ReceiptType;
    TBillListForm *list = openList("产品入出库单据管理");
    ASSERT_TRUE(list);
    const QStringList states = enterInOutBill(*list);
    EXPECT_EQ(states, QStringList({"saved", "saved"})) << boxes.texts().join('|').toStdString();
    // Columns as numbers, "/" between them.
    auto figures = [&](const QStringList &columns, const QString &from) {
        QStringList shown;
        for (const QString &c : columns)
            shown << QStringLiteral("printf('%g', %1)").arg(c);
        return db.value(QStringLiteral("SELECT %1 FROM %2").arg(shown.join(" || '/' || "), from)).toString();
    };
    auto line = [&](int n) {
        QStringList columns;
        for (B b : {B::Money, B::TaxRate, B::Tax, B::TaxShould})
            columns << m.BoxColumn(b, in);
        return figures(columns, QStringLiteral("QX_ENDPRODUCT_DETAIL_TABLE WHERE DETAIL_RECORD_ID = %1").arg(n));
    };
    EXPECT_EQ(line(1), "20/13/2.6/22.6");
    EXPECT_EQ(line(2), "5/13/0.65/5.65");
    EXPECT_EQ(figures({"BILL_INTO_MONEY", "BILL_INTO_TAX_MONEY", "BILL_INT_TAX_SHOULD_MONEY"},
                      "QX_ENDPRODUCT_MASTER_TABLE"),
              "25/3.25/28.25");
    closeList(list);
}


// A pick through the modal windows on the way to the picker `P` (a find step answered with
// its 全部数据 or 确定), `action` run in the picker.
template <class P>
void pickThrough(std::function<void(P *)> action)
{
    testhelpers::whenModalShown([action](QDialog *d) {
        if (auto *picker = dynamic_cast<P *>(d)) {
            action(picker);
            return;
        }
        pickThrough<P>(action);
        if (!testhelpers::clickButton(d, u8s("全部数据")) && !testhelpers::clickButton(d, u8s("确定"))) {
            ADD_FAILURE() << "an unexpected window on the way to a pick: " << d->windowTitle().toStdString();
            d->reject();
        }
    });
}

// Fault mended: opened first on a fresh database, one client's sale bills seeded the sale
// header layout with the client name typed ("T"), a mode the header panel places no box in:
// from then on the management list's entry window had no 客户名称 box and no bill could get its
// client. Each bill layout table now starts with the same rows whichever window opens first,
// the partner's name chosen in its picker ("DT"). Per family and opening order on a fresh
// database: the layouts, and in the entry window of the management list and of the partner's
// own list the partner box in its slot (the picker's button where the partner is not fixed), a
// partner picked there and a bill saved.
TEST_F(BillListEntryTest, WhicheverBillListOpensFirstBothEntryWindowsHaveThePartnerBoxAndABillSaves)
{
    struct Family
    {
        TOpener management, own;
        const char *partnerCode, *partnerName, *caption;
    };
    const Family families[] = {{TOpener::Sale, TOpener::OneClient, "K01", "乙店", "客户名称"},
                               {TOpener::Purchase, TOpener::OneProvider, "P01", "甲厂", "厂商名称"}};
    for (const Family &f : families) {
        const TBillEntryMember &m = member(f.management);
        const QString header = purchase(f.management) ? "SYS_STOCK_MASTER_FIELD_TABLE" : "SYS_SELL_MASTER_FIELD_TABLE";
        const QString lines = purchase(f.management) ? "SYS_STOCK_DETAIL_FIELD_TABLE" : "SYS_SELL_DETAIL_FIELD_TABLE";
        auto layout = [&] {
            return QString("%1 header, %2 lines, %3 tax, partner %4")
                .arg(db.value("SELECT COUNT(*) FROM " + header).toInt())
                .arg(db.value("SELECT COUNT(*) FROM " + lines).toInt())
                .arg(db.value("SELECT COUNT(*) FROM " + lines + " WHERE FIELD_NAME LIKE '%TAX%'").toInt())
                .arg(GetSqlValue("ZIVavuRiroRizi", "SELECT FIELD_FIND_TYPE FROM " + header + " WHERE FIELD_NAME = ?",
                                 {m.PartnerName}));
        };
        for (const bool ownFirst : {true, false}) {
            SCOPED_TRACE(QString("%1, %2 first").arg(name(f.management), ownFirst ? name(f.own) : "the management list")
                             .toStdString());
            for (const QString &table : {header, lines, QString(m.MasterTable), QString(m.DetailTable)})
                db.exec("DELETE FROM " + table);
            QStringList entered;
            // 新单 in the entry window the list's 增加 opens: the partner box, the partner (picked
            // where it is not fixed), one line, 保存.
            auto enter = [&](TOpener o, QAbstractButton *add) {
                inEntry(add, [&](TBillEntryForm &w) {
                    newBill(w);
                    auto *box = qobject_cast<TQXDBComboEdit *>(w.HeaderControl(m.PartnerName, K::Picker));
                    ASSERT_TRUE(box);
                    EXPECT_TRUE(box->isVisible());
                    EXPECT_LT(box->geometry().bottom(), box->parentWidget()->height());
                    EXPECT_TRUE(w.HeaderLabel(3)->isVisible());
                    EXPECT_EQ(w.HeaderLabel(3)->text(), u8s(f.caption));
                    // A partner's own bills fix the partner: no picker button there.
                    const bool fixed = o == f.own;
                    EXPECT_EQ(box->ButtonWidth() > 0, !fixed);
                    if (box->ButtonWidth() > 0) {
                        const QString code = QString::fromLatin1(f.partnerCode);
                        pickThrough<TSelectPartnerForm>([code](TSelectPartnerForm *picker) {
                            EXPECT_TRUE(picker->Query->Locate(picker->Partner.NumberColumn(), code));
                            picker->button_Ok->click();
                        });
                        box->Button()->click();
                        testhelpers::processEvents();
                    }
                    EXPECT_EQ(box->text(), u8s(f.partnerName));
                    if (o == f.management && !purchase(o))
                        testhelpers::grabToPng(&w, QStringLiteral("sale_entry_partner_box_%1").arg(ownFirst));
                    w.MasterQuery->FieldByName("BILL_ID")->SetAsString(QStringLiteral("N%1").arg(entered.size()));
                    typeLine(w);
                    boxes.clear();
                    w.button_save->click();
                    testhelpers::processEvents();
                    EXPECT_EQ(w.DetailQuery->State(), dsBrowse) << boxes.texts().join('|').toStdString();
                    entered << w.MasterQuery->FieldByName(m.PartnerName)->AsString();
                });
            };
            auto throughOwn = [&] {
                if (f.own == TOpener::OneClient)
                    inClientBills([&](TSelectClientSellForm &list) { enter(f.own, list.button_add); });
                else
                    inProviderBills([&](TSelectProviderStockForm &list) { enter(f.own, list.button_add); });
            };
            auto throughManagement = [&] {
                TBillListForm *list = openList(managementCaption(f.management));
                ASSERT_TRUE(list);
                enter(f.management, list->button_add);
                closeList(list);
            };
            if (ownFirst) {
                throughOwn();
                throughManagement();
            } else {
                throughManagement();
                throughOwn();
            }
            EXPECT_EQ(layout(), "5 header, 14 lines, 3 tax, partner DT");
            EXPECT_EQ(entered, QStringList(2, u8s(f.partnerName)));
            EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi",
                                  QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(m.MasterTable, m.PartnerRecordId),
                                  {purchase(f.management) ? "V1" : "C1"}),
                      "2");
            EXPECT_EQ(db.value("SELECT COUNT(*) FROM " + m.DetailTable).toInt(), 2);
        }
    }
}

// One client's sale bills opened first on empty layouts seed the family's rows (the tax rows
// among them, as the management list does, so the first-run templates of both print), once,
// and show the columns in the layout's order behind the status and the bill type.
TEST_F(BillListEntryTest, OneClientsBillsOpenedFirstShowTheSaleLayoutsOneSeedInTheLayoutsOrder)
{
    db.exec("DELETE FROM SYS_SELL_MASTER_FIELD_TABLE");
    db.exec("DELETE FROM SYS_SELL_DETAIL_FIELD_TABLE");
    QStringList shown;
    inClientBills([&](TSelectClientSellForm &list) {
        for (int i = 0; i < list.Query->FieldCount(); ++i)
            if (list.Query->Fields(i)->Visible())
                shown << list.Query->Fields(i)->FieldName();
    });
    // Number, date, the money behind the date, then the layout's employee and note.
    EXPECT_EQ(shown.mid(0, 13).join(','),
              "STATUS,BILL_TYPE,BILL_ID,BILL_DATE,BILL_SELL_MONEY,BILL_SELL_KICKBACK_MONEY,"
              "BILL_SELL_SHOULD_MONEY,BILL_SELL_TAX_MONEY,BILL_SETAX_SHOULD_MONEY,BILL_SELL_PAY_MONEY,"
              "BILL_SELL_OWE_MONEY,BILL_EMPLOYEE_NAME,BILL_TEXT_NOTE");
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM SYS_SELL_DETAIL_FIELD_TABLE").toInt(), 14);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM SYS_SELL_MASTER_FIELD_TABLE").toInt(), 5);
    inClientBills([](TSelectClientSellForm &) {});
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM SYS_SELL_DETAIL_FIELD_TABLE").toInt(), 14);
}

// Fault mended: the bound price box of the purchase and sale entry windows was a button edit
// of the text kind: it took letters and, with an input method on, committed Chinese text, and
// the line was then worked out at a price of 0. It takes the number keys as every other number
// box of the line: letters, full-width digits and committed text are refused, and a typed
// price makes the line's money.
TEST_F(BillListEntryTest, ThePriceBoxTakesNumbersOnlyAndATypedPriceMakesTheLinesMoney)
{
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale}) {
        SCOPED_TRACE(name(o));
        const TBillEntryMember &m = member(o);
        TBillListForm *list = openList(managementCaption(o));
        ASSERT_TRUE(list);
        QStringList refused;
        double money = -1;
        inEntry(list->button_add, [&](TBillEntryForm &w) {
            newBill(w);
            const bool p = purchase(o);
            w.MasterQuery->FieldByName(m.PartnerRecordId)->SetAsString(p ? "V1" : "C1");
            w.MasterQuery->FieldByName(m.PartnerId)->SetAsString(p ? "P01" : "K01");
            w.MasterQuery->FieldByName(m.PartnerName)->SetAsString(p ? u8s("甲厂") : u8s("乙店"));
            w.DetailQuery->FieldByName("ENDPRODUCT_ID")->SetAsString("A");
            w.DetailQuery->FieldByName("ENDPRODUCT_NAME")->SetAsString(u8s("品A"));
            w.DetailQuery->FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8s("个"));
            testhelpers::processEvents();
            type(w, B::Quantity, "4");
            QLineEdit *price = w.Box(B::Price);
            ASSERT_TRUE(price);
            EXPECT_EQ(price->objectName(), "QXDBComboEdit_" + m.BoxShown[size_t(B::Price)]);
            EXPECT_TRUE(price->isVisible());
            EXPECT_FALSE(price->testAttribute(Qt::WA_InputMethodEnabled));
            // Typed or committed with the box holding the focus, as the keyboard and the input
            // method reach it; the text it shows before the focus leaves.
            QApplication::setActiveWindow(&w);
            auto typed = [price](const QString &text, bool committed) {
                price->setFocus(Qt::TabFocusReason);
                testhelpers::processEvents(1);
                EXPECT_TRUE(testhelpers::holdsFocus(price));
                price->selectAll();
                if (committed)
                    testhelpers::commitText(price, text);
                else
                    QTest::keyClicks(price, text);
                const QString shown = price->text();
                price->clearFocus();
                testhelpers::processEvents(1);
                return shown;
            };
            refused << typed("abc", false) << typed(u8s("１２"), true) << typed(u8s("单价"), true);
            EXPECT_EQ(typed("2.5", false), "2.5");
            money = w.DetailQuery->FieldByName(m.BoxColumn(B::Money, m.ReceiptType))->AsFloat();
            boxes.clear();
            w.button_save->click();
            testhelpers::processEvents();
            EXPECT_EQ(w.DetailQuery->State(), dsBrowse) << boxes.texts().join('|').toStdString();
        });
        EXPECT_EQ(refused, QStringList(3, QString()));
        EXPECT_DOUBLE_EQ(money, 10);
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT %1 FROM %2").arg(m.BoxColumn(B::Price, m.ReceiptType), m.DetailTable))
                             .toDouble(), 2.5);
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT %1 FROM %2").arg(m.BoxColumn(B::Money, m.ReceiptType), m.DetailTable))
                             .toDouble(), 10);
        closeList(list);
    }
}

// Fault mended: the product picker a line's code opens sized its condition label to the bar
// before the bar was laid out, so the condition wrapped after "查找条件：产品" and its second
// line was cut. The whole condition shows on one line, in both entry windows, centred over the
// entry window's title band less 10 from the picker bar's left 5.
TEST_F(BillListEntryTest, TheProductPickersConditionShowsWholeOnOneLine)
{
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale}) {
        SCOPED_TRACE(name(o));
        TBillListForm *list = openList(managementCaption(o));
        ASSERT_TRUE(list);
        QString caption;
        QSize room, needed;
        QRect place;
        int oneLine = 0, band = 0, window = 0;
        inEntry(list->button_add, [&](TBillEntryForm &w) {
            newBill(w);
            band = w.Label240->parentWidget()->width();
            window = w.width();
            TQXDBComboEdit *code = w.ProductEdit("ENDPRODUCT_ID");
            ASSERT_TRUE(code);
            code->setText("A");
            whenModalShownAs<TSelectEndproductEditForm>([&](TSelectEndproductEditForm *picker) {
                testhelpers::processEvents();
                TQX3DLabel *label = picker->QX3DLabel1;
                caption = label->Caption();
                room = label->size();
                place = label->geometry();
                oneLine = QFontMetrics(label->font())
                              .boundingRect(QRect(0, 0, 100000, 1000), Qt::AlignCenter, caption)
                              .height();
                // The text as the label draws it (word-wrapped within its width).
                needed = QFontMetrics(label->font())
                             .boundingRect(QRect(0, 0, label->width(), 1000),
                                           Qt::AlignCenter | Qt::TextWordWrap, caption)
                             .size();
                testhelpers::grabToPng(picker, QStringLiteral("product_picker_condition_%1").arg(int(o)));
                picker->reject();
            });
            code->Button()->click();
            testhelpers::processEvents();
            w.button_cancel->click();
        });
        EXPECT_TRUE(caption.startsWith(u8s("查找条件：")) && caption.endsWith(u8s(" 等于 A")))
            << caption.toStdString();
        // One line, within the label.
        EXPECT_EQ(needed.height(), oneLine);
        EXPECT_LE(needed.height(), room.height()) << needed.width() << "x" << needed.height();
        EXPECT_LE(needed.width(), room.width());
        EXPECT_EQ(band, window);
        EXPECT_EQ(place, QRect(5, 1, band - 10, 20));
        closeList(list);
    }
}

// The product picker a line's code opens returns a row or goes only while its list is browsed:
// while a product is being edited there, "确定[F3]" and "关闭[F12]" are disabled and F3 does
// nothing; a cancel enables both again.
TEST_F(BillListEntryTest, TheProductPickersOkAndCloseWaitWhileAProductIsEdited)
{
    TBillListForm *list = openList(managementCaption(TOpener::Purchase));
    ASSERT_TRUE(list);
    bool seen = false;
    inEntry(list->button_add, [&](TBillEntryForm &w) {
        newBill(w);
        TQXDBComboEdit *code = w.ProductEdit("ENDPRODUCT_ID");
        ASSERT_TRUE(code);
        code->setText("A");
        whenModalShownAs<TSelectEndproductEditForm>([&](TSelectEndproductEditForm *picker) {
            testhelpers::processEvents();
            seen = true;
            ASSERT_FALSE(picker->Query->IsEmpty());
            EXPECT_TRUE(picker->button_Ok->isEnabled());
            EXPECT_TRUE(picker->button_close->isEnabled());
            picker->button_edit->click();
            ASSERT_EQ(picker->Query->State(), dsEdit);
            EXPECT_FALSE(picker->button_Ok->isEnabled());
            EXPECT_FALSE(picker->button_close->isEnabled());
            QTest::keyClick(picker, Qt::Key_F3);
            testhelpers::processEvents();
            EXPECT_TRUE(picker->isVisible());
            EXPECT_EQ(picker->Query->State(), dsEdit);
            picker->button_cancel->click();
            EXPECT_EQ(picker->Query->State(), dsBrowse);
            EXPECT_TRUE(picker->button_Ok->isEnabled());
            EXPECT_TRUE(picker->button_close->isEnabled());
            picker->reject();
        });
        code->Button()->click();
        testhelpers::processEvents();
        w.button_cancel->click();
    });
    EXPECT_TRUE(seen);
    closeList(list);
}

// The colour of a line row as the entry window's line grid shows it on the screen (what was
// last painted there, not a fresh drawing), at the middle of its first column.
QColor shownRowColour(TQXNDBGrid &grid, int row)
{
    const QRect cell = grid.visualRect(grid.model()->index(row, 0));
    const QPoint at = grid.viewport()->mapTo(grid.window(), cell.center() + QPoint(cell.width() / 2 - 3, 0));
    const QImage shown = grid.window()->windowHandle()->screen()->grabWindow(grid.window()->winId()).toImage();
    return shown.pixelColor(at * shown.devicePixelRatio());
}

// Fault mended: after 审核 the lines of the bill kept the unapproved bill's green until the
// grid was clicked. The line grid follows the header's row: an approval and its withdrawal,
// of a bill opened from the list and of one entered and saved there, repaint the lines at
// once, in both entry windows (a green line is drawn greener than red).
TEST_F(BillListEntryTest, TheLinesTakeTheirColourAtOnceWhenTheBillIsApprovedOrWithdrawn)
{
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale}) {
        SCOPED_TRACE(name(o));
        bill(o, "B1", 1, 10, 10);
        db.execValues(QStringLiteral("INSERT INTO %1 (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                                     "ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT) VALUES ('B1', 2, 'A', ?, '', ?)")
                          .arg(member(o).DetailTable),
                      {u8s("品A"), u8s("个")});
        QStringList colours;
        throughOpener(o, "B1", [&](TBillEntryForm &w) {
            QApplication::setActiveWindow(&w);
            testhelpers::processEvents();
            ASSERT_EQ(w.DBGrid->model()->rowCount(), 2);
            // A row other than the current one (drawn selected).
            auto shown = [&] {
                const QColor c = shownRowColour(*w.DBGrid, w.DetailQuery->CurrentRow() == 0 ? 1 : 0);
                colours << (c.green() - c.red() > 30 ? "green" : "not green");
            };
            shown();
            for (const char *status : {"已审核", "未审核"}) {
                whenModalShownAs<TSetStatusForm>([status](TSetStatusForm *d) {
                    d->QXComboBox1->setCurrentText(u8s(status));
                    d->Button_ok->click();
                });
                w.button_Ok->click();
                testhelpers::processEvents();
                EXPECT_EQ(w.MasterQuery->FieldByName("STATUS")->AsString(), u8s(status));
                shown();
            }
            testhelpers::grabToPng(&w, QStringLiteral("bill_entry_lines_after_withdrawal_%1").arg(int(o)));
            // A new bill entered, saved and approved in the same window.
            newBill(w);
            const bool p = purchase(o);
            w.MasterQuery->FieldByName(member(o).PartnerRecordId)->SetAsString(p ? "V1" : "C1");
            w.MasterQuery->FieldByName(member(o).PartnerId)->SetAsString(p ? "P01" : "K01");
            w.MasterQuery->FieldByName(member(o).PartnerName)->SetAsString(p ? u8s("甲厂") : u8s("乙店"));
            w.MasterQuery->FieldByName("BILL_ID")->SetAsString("N2");
            boxes.clear();
            for (int line = 0; line < 2; ++line) {
                if (line > 0) {
                    w.button_add->click();
                    testhelpers::processEvents();
                    boxes.answer(ui::MessageAnswer::Yes); // the product a second time
                }
                typeLine(w);
                w.button_save->click();
                testhelpers::processEvents();
            }
            ASSERT_EQ(w.DBGrid->model()->rowCount(), 2) << boxes.texts().join('|').toStdString();
            shown();
            whenModalShownAs<TSetStatusForm>([](TSetStatusForm *d) {
                d->QXComboBox1->setCurrentText(u8s("已审核"));
                d->Button_ok->click();
            });
            w.button_Ok->click();
            testhelpers::processEvents();
            shown();
        });
        EXPECT_EQ(colours, (QStringList{"green", "not green", "green", "green", "not green"}));
        db.exec(QStringLiteral("DELETE FROM %1").arg(member(o).DetailTable));
        db.exec(QStringLiteral("DELETE FROM %1").arg(member(o).MasterTable));
    }
}

// A header row stored in an input mode the panel places no box in (the client name typed, as
// an earlier first run wrote it): the header layout window opened by the list's 设置 shows the
// field on its slot's button, not "未定义", and the slot's dialog opens on that row.
TEST_F(BillListEntryTest, TheLayoutWindowShowsAStoredRowTheEntryPanelCannotPlaceOnItsSlot)
{
    db.exec("DELETE FROM SYS_SELL_MASTER_FIELD_TABLE");
    db.exec("INSERT INTO SYS_SELL_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_WIDTH, "
            "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES "
            "('BILL_ID', '单据编号', 'String', 20, 10, 'T', 1), ('BILL_DATE', '单据日期', 'Date', 0, 10, 'D', 2), "
            "('CLIENT_NAME', '客户名称', 'String', 20, 20, 'T', 3), "
            "('BILL_EMPLOYEE_NAME', '经办人员', 'String', 20, 10, 'DT', 5), "
            "('BILL_TEXT_NOTE', '备注', 'String', 160, 80, 'T', 21)");
    IsAdministrator = true;
    TBillListForm *list = openList("产品销售单据管理");
    ASSERT_TRUE(list);
    QStringList buttons;
    QString handed;
    whenModalShownAs<TSelectItemBase>([](TSelectItemBase *choice) {
        choice->RadioGroup->SetItemIndex(0); // 设置销售单表头字段
        choice->Button_ok->click();
    });
    whenModalShownAs<TSetFieldForm>([&](TSetFieldForm *form) {
        testhelpers::processEvents();
        for (int slot : {3, 4, 5})
            buttons << form->SpeedButtons[std::size_t(slot)]->text();
        EXPECT_FALSE(form->PreviewControl("CLIENT_NAME", K::Picker)->isVisible());
        testhelpers::grabToPng(form, "set_sell_master_field_form_typed_client");
        testhelpers::whenModalShown([&](QDialog *d) {
            if (auto *dialog = qobject_cast<TSelectFieldForm *>(d))
                handed = dialog->FieldName + '|' + dialog->FindType;
            d->reject();
        });
        form->SpeedButtons[3]->click();
        testhelpers::processEvents();
        form->reject();
    });
    list->Button_Set->click();
    testhelpers::processEvents();
    IsAdministrator = false;
    EXPECT_EQ(buttons, (QStringList{u8s("客户名称"), u8s("未定义"), u8s("经办人员")}));
    EXPECT_EQ(handed, "CLIENT_NAME|T");
    closeList(list);
}


// Fault mended: every line save rewrote the bill's points from its amount, so points typed
// into the header were lost on the next save. A save that changes no money keeps them; one
// that changes money gives the points of the new amount, and with points off they stay.
TEST_F(BillListEntryTest, TypedBillPointsStayOverASaveWithoutMoneyAndFollowAChangeOfIt)
{
    db.exec("INSERT INTO QX_SET_INTEGRAL_TABLE (BUY_MONEY_INTEGRAL, BUY_MIN_INTEGRAL, USE_DECIMAL_INTEGRAL) "
            "VALUES (10, 0, '否')");
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "points on" : "points off");
        ASSERT_TRUE(SaveSetting(u8s("积分设置"), enabled ? u8s("是") : u8s("否")));
        db.exec("DELETE FROM QX_SELL_MASTER_TABLE");
        db.exec("DELETE FROM QX_SELL_DETAIL_TABLE");
        bill(TOpener::Sale, "S1", 1, 10, 10);
        db.exec("UPDATE QX_SELL_MASTER_TABLE SET BILL_SELL_MONEY = 10, BILL_SELL_SHOULD_MONEY = 10, "
                "BILL_SETAX_SHOULD_MONEY = 10, BILL_SELL_INTEGRAL = 1");
        auto points = [&] { return db.value("SELECT BILL_SELL_INTEGRAL FROM QX_SELL_MASTER_TABLE").toDouble(); };
        double afterNote = 0, afterMoney = 0;
        throughOpener(TOpener::Sale, "S1", [&](TBillEntryForm &w) {
            w.button_edit->click();
            w.MasterQuery->FieldByName("BILL_SELL_INTEGRAL")->SetAsFloat(77);
            w.DetailQuery->FieldByName("SELL_NOTE")->SetAsString(u8s("改备注"));
            w.button_save->click();
            afterNote = points();
            w.button_edit->click();
            type(w, B::Quantity, "3");
            w.button_save->click();
            afterMoney = points();
        });
        EXPECT_EQ(afterNote, 77) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(afterMoney, enabled ? 3 : 77);
        EXPECT_EQ(db.value("SELECT BILL_SETAX_SHOULD_MONEY FROM QX_SELL_MASTER_TABLE").toDouble(), 30);
    }
    PointsEnabled = false;
}

// ---- a bill left in its entry window ---------------------------------------------------------

enum class TClose { CloseBox, CloseButton, Escape };
const char *closeName(TClose c)
{
    return c == TClose::CloseBox ? "close box" : c == TClose::CloseButton ? "关闭" : "Esc";
}

void closeBy(TBillEntryForm &w, TClose way)
{
    switch (way) {
    case TClose::CloseBox:
        w.close();
        break;
    case TClose::CloseButton:
        w.button_close->click();
        break;
    case TClose::Escape:
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : static_cast<QWidget *>(&w), Qt::Key_Escape);
        break;
    }
    testhelpers::processEvents();
}

// The enabled state of every button of a window (not of the pickers it keeps), by name.
QMap<QString, bool> buttonStates(QWidget &window)
{
    QMap<QString, bool> states;
    for (QAbstractButton *b : window.findChildren<QAbstractButton *>())
        if (!b->objectName().isEmpty() && b->window() == &window)
            states.insert(b->objectName(), b->isEnabled());
    return states;
}

bool editing(const TDataSet *ds) { return ds->State() == dsEdit || ds->State() == dsInsert; }

class BillLeftInEntryTest : public BillListEntryFixture
{
protected:
    // Through `button` of `list` (whose query is `bills`): 新单, `work` in the entry window,
    // then the window closed by `way`. True when it closed; a window left open is cancelled
    // and closed (Esc does not close a bill window: the bill is still there to cancel).
    bool leaveNewBill(QWidget &list, QAbstractButton *button, TClose way,
                      const std::function<void(TBillEntryForm &)> &work = {})
    {
        bool closed = false, ran = false;
        whenModalShownAs<TBillEntryForm>([&](TBillEntryForm *w) {
            testhelpers::processEvents();
            ran = true;
            newBill(*w);
            EXPECT_TRUE(editing(w->MasterQuery));
            if (work)
                work(*w);
            closeBy(*w, way);
            closed = !w->isVisible();
            if (way == TClose::Escape) {
                EXPECT_TRUE(editing(w->MasterQuery));
            }
            if (!closed) {
                w->button_cancel->click();
                w->done(QDialog::Rejected);
            }
        });
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        button->click();
        testhelpers::processEvents();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(list.isVisible());
        return closed;
    }

    int bills(TOpener o) { return db.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(member(o).MasterTable)).toInt(); }
    int lines(TOpener o) { return db.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(member(o).DetailTable)).toInt(); }

};

// Fault mended: a new bill left before its first line was saved kept the list's header in
// edit: every close of the list refused, its 保存F8 and 取消F9 off, the only way out to open
// the bill again and delete it. Closed by its close box, 关闭 or Esc, through every button
// of every opener, the entry window now drops the new bill: the list browses on the bill it
// stood on with every button as before, closes with its 关闭, and nothing is stored. Esc
// closes no bill window, nor does 关闭, which is off while the first line is being entered;
// the bill stays until its 取消.
TEST_F(BillLeftInEntryTest, ANewBillLeftWithoutALineGoesWithItsEntryWindowFromEveryOpener)
{
    const TClose ways[] = {TClose::CloseBox, TClose::CloseButton, TClose::Escape};
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale, TOpener::InOut}) {
        bill(o, "B1", 1, 10, 10);
        const char *caption = managementCaption(o);
        TBillListForm *list = openList(caption);
        ASSERT_TRUE(list);
        ASSERT_TRUE(list->Query->Locate("BILL_RECORD_ID", "B1"));
        const QMap<QString, bool> before = buttonStates(*list);
        for (QAbstractButton *button : {static_cast<QAbstractButton *>(list->button_add),
                                        static_cast<QAbstractButton *>(list->button_edit),
                                        static_cast<QAbstractButton *>(list->SpeedButton2)})
            for (const TClose way : ways) {
                SCOPED_TRACE(QString("%1, %2, %3").arg(name(o), button->text(), closeName(way)).toStdString());
                boxes.clear();
                EXPECT_EQ(leaveNewBill(*list, button, way), way == TClose::CloseBox);
                EXPECT_EQ(list->Query->State(), dsBrowse);
                EXPECT_EQ(list->Query->FieldByName("BILL_RECORD_ID")->AsString(), "B1");
                EXPECT_FALSE(list->Query->UpdatesPending());
                EXPECT_EQ(buttonStates(*list), before);
                EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
                EXPECT_EQ(bills(o), 1);
            }
        const QPointer<TBillListForm> closing = list;
        list->button_close->click();
        testhelpers::processEvents();
        EXPECT_FALSE(closing && closing->isVisible()) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(lines(o), 1);
    }
    // The bills of one client and of one provider, through 新增 and 编辑.
    for (const TOpener o : {TOpener::OneClient, TOpener::OneProvider}) {
        bill(o, "B2", 1, 10, 10);
        auto work = [&](TPartnerBillListForm &list) {
            ASSERT_TRUE(list.Query->Locate("BILL_RECORD_ID", "B2"));
            const QMap<QString, bool> before = buttonStates(list);
            for (QAbstractButton *button : {static_cast<QAbstractButton *>(list.button_add),
                                            static_cast<QAbstractButton *>(list.button_edit)})
                for (const TClose way : ways) {
                    SCOPED_TRACE(QString("%1, %2, %3").arg(name(o), button->text(), closeName(way)).toStdString());
                    EXPECT_EQ(leaveNewBill(list, button, way), way == TClose::CloseBox);
                    EXPECT_EQ(list.Query->State(), dsBrowse);
                    EXPECT_EQ(list.Query->FieldByName("BILL_RECORD_ID")->AsString(), "B2");
                    EXPECT_EQ(buttonStates(list), before);
                    EXPECT_EQ(bills(o), 2);
                }
            list.button_close->click();
            testhelpers::processEvents();
            EXPECT_FALSE(list.isVisible()) << boxes.texts().join('|').toStdString();
        };
        if (o == TOpener::OneClient)
            inClientBills(work);
        else
            inProviderBills([&](TSelectProviderStockForm &list) { work(list); });
    }
}

// A line typed and not saved keeps the entry window open at its close, with the message of
// a close refused while editing; from there 取消 lets it close with nothing stored and 保存
// with the bill and its line stored. Whichever the answer, the list browses and closes.
TEST_F(BillLeftInEntryTest, ATypedLineRefusesTheCloseAndEachWayOutLeavesTheListBrowsing)
{
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale, TOpener::InOut, TOpener::OneClient,
                            TOpener::OneProvider})
        for (const bool save : {false, true}) {
            SCOPED_TRACE(QString("%1, %2").arg(name(o), save ? "保存" : "取消").toStdString());
            db.exec(QStringLiteral("DELETE FROM %1").arg(member(o).MasterTable));
            db.exec(QStringLiteral("DELETE FROM %1").arg(member(o).DetailTable));
            boxes.clear();
            QStringList refusals;
            bool closedAtLast = false;
            auto typed = [&](TBillEntryForm &w) {
                if (o == TOpener::Purchase || o == TOpener::Sale) {
                    const bool p = purchase(o);
                    w.MasterQuery->FieldByName(member(o).PartnerRecordId)->SetAsString(p ? "V1" : "C1");
                    w.MasterQuery->FieldByName(member(o).PartnerId)->SetAsString(p ? "P01" : "K01");
                    w.MasterQuery->FieldByName(member(o).PartnerName)->SetAsString(p ? u8s("甲厂") : u8s("乙店"));
                }
                typeLine(w);
                closeBy(w, TClose::CloseBox);
                refusals = boxes.texts();
                EXPECT_TRUE(w.isVisible());
                EXPECT_TRUE(editing(w.DetailQuery));
                boxes.clear();
                (save ? w.button_save : w.button_cancel)->click();
                testhelpers::processEvents();
                EXPECT_FALSE(editing(w.DetailQuery)) << boxes.texts().join('|').toStdString();
                closeBy(w, TClose::CloseButton);
                closedAtLast = !w.isVisible();
            };
            auto check = [&](QWidget &list, TQXQuery &bills, QAbstractButton *close) {
                EXPECT_EQ(refusals, QStringList{u8s("必须先保存或取消新增的数据或修改后的数据")});
                EXPECT_TRUE(closedAtLast);
                EXPECT_EQ(bills.State(), dsBrowse);
                EXPECT_FALSE(bills.UpdatesPending());
                EXPECT_EQ(this->bills(o), save ? 1 : 0);
                EXPECT_EQ(lines(o), save ? 1 : 0);
                const QPointer<QWidget> closing = &list;
                close->click();
                testhelpers::processEvents();
                EXPECT_FALSE(closing && closing->isVisible()) << boxes.texts().join('|').toStdString();
            };
            if (o == TOpener::OneClient || o == TOpener::OneProvider) {
                auto work = [&](TPartnerBillListForm &list) {
                    leaveNewBill(list, list.button_add, TClose::CloseButton, typed);
                    check(list, *list.Query, list.button_close);
                };
                if (o == TOpener::OneClient)
                    inClientBills(work);
                else
                    inProviderBills([&](TSelectProviderStockForm &list) { work(list); });
                continue;
            }
            TBillListForm *list = openList(managementCaption(o));
            ASSERT_TRUE(list);
            if (o == TOpener::InOut)
                billlisttests::selectTreeNode(*list->QXTreeView, "001");
            leaveNewBill(*list, list->button_add, TClose::CloseButton, typed);
            check(*list, *list->Query, list->button_close);
        }
}

// The list's own 保存F8 and 取消F9 follow its query whenever it is edited: on while the entry
// window holds a new bill, off again when it has gone.
TEST_F(BillLeftInEntryTest, TheListsSaveAndCancelFollowItsQuery)
{
    TBillListForm *list = openList("产品采购单据管理");
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->button_save->isEnabled());
    EXPECT_FALSE(list->button_cancel->isEnabled());
    bool onWhileEdited = false;
    leaveNewBill(*list, list->button_add, TClose::CloseBox, [&](TBillEntryForm &) {
        onWhileEdited = list->button_save->isEnabled() && list->button_cancel->isEnabled();
    });
    EXPECT_TRUE(onWhileEdited);
    EXPECT_FALSE(list->button_save->isEnabled());
    EXPECT_FALSE(list->button_cancel->isEnabled());
    testhelpers::grabToPng(list, QStringLiteral("stock_endproduct_form_after_left_bill"));
    closeList(list);
}

// With payments and receipts by bill (the installed setting), the purchase and sale lists'
// four link buttons stand at top 1, lefts 120, 257, 394 and 531 of their bar, 137 wide, the
// bar centred under the grid.
TEST_F(BillListEntryTest, ThePaymentsModePlacesTheFourLinkButtons)
{
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale}) {
        SCOPED_TRACE(name(o));
        TBillListForm *list = openList(managementCaption(o));
        ASSERT_TRUE(list);
        testhelpers::processEvents();
        const std::pair<QPushButton *, int> lefts[] = {
            {list->SpeedButton3, 120}, {list->SpeedButton2, 257}, {list->SpeedButton4, 394},
            {list->SpeedButton1, 531}};
        for (const auto &[button, left] : lefts) {
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_TRUE(button->isVisibleTo(list));
            EXPECT_EQ(button->parentWidget(), list->Panel3);
            EXPECT_EQ(button->pos(), QPoint(left, 1));
            EXPECT_EQ(button->width(), 137);
        }
        EXPECT_EQ(list->Panel3->parentWidget(), list->Panel6);
        EXPECT_LE(std::abs(list->Panel3->x() - (list->Panel6->width() - list->Panel3->width()) / 2), 1)
            << list->Panel3->x() << " " << list->Panel3->width() << " " << list->Panel6->width();
        testhelpers::grabToPng(list, QStringLiteral("bill_list_link_bar_%1").arg(int(o)));
        closeList(list);
    }
}

} // namespace

// A sale line's product pick whose client-price lookup the database refuses (the price table
// of client kinds gone) ends there with the engine's message: the line stays being typed, its
// boxes show what the pick gave it, as when the lookup finds no client price, and a save
// writes those figures, not the boxes' figures from before the pick.
TEST_F(BillListEntryTest, ARefusedClientPriceLookupLeavesThePickedFiguresInTheBoxes)
{
    db.exec("INSERT INTO QX_CLIENT_KIND_TABLE (CLIENT_KIND_ID) VALUES ('K9')");
    db.exec("UPDATE QX_CLIENT_TABLE SET CLIENT_KIND_ID = 'K9' WHERE CLIENT_RECORD_ID = 'C1'");
    bill(TOpener::Sale, "S1", 1, 10, 10);
    db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_TYPE_ID, ENDPRODUCT_SELL_PRICE, "
            "ENDPRODUCT_NUMBER) VALUES ('PB', 'B', '品B', '', '个', '001', 10, 100)");
    struct Shown
    {
        QStringList messages, boxes;
        TDataSetState state = dsInactive;
    };
    auto pickAndSave = [&](bool refused) {
        if (refused)
            db.exec("ALTER TABLE QX_CLIENT_ENDPRODUCT_PRICE_TABLE RENAME TO GONE_PRICE_TABLE");
        Shown shown;
        throughOpener(TOpener::Sale, "S1", [&](TBillEntryForm &w) {
            w.button_add->click();
            testhelpers::processEvents();
            type(w, B::Quantity, "2");
            TQXDBComboEdit *code = w.ProductEdit("ENDPRODUCT_ID");
            ASSERT_TRUE(code);
            code->setText("B");
            whenModalShownAs<TSelectEndproductEditForm>([](TSelectEndproductEditForm *picker) {
                testhelpers::processEvents();
                picker->button_Ok->click();
            });
            boxes.clear();
            code->Button()->click();
            testhelpers::processEvents();
            shown.messages = boxes.texts();
            shown.state = w.DetailQuery->State();
            for (B b : {B::Quantity, B::Price, B::Money, B::Kickback, B::Should, B::RealPrice,
                        B::KickbackRate})
                shown.boxes << w.Box(b)->text();
            w.button_save->click();
            testhelpers::processEvents();
        });
        if (refused)
            db.exec("ALTER TABLE GONE_PRICE_TABLE RENAME TO QX_CLIENT_ENDPRODUCT_PRICE_TABLE");
        return shown;
    };
    const Shown found = pickAndSave(false);
    EXPECT_EQ(found.messages, QStringList());
    EXPECT_EQ(found.state, dsInsert);
    EXPECT_EQ(found.boxes, QStringList({"2", "10", "20.00", "", "20.00", "10", ""}));
    const QString line2 = "SELECT printf('%g/%g/%g', DETAIL_SELL_NUMBER, DETAIL_SELL_MONEY, "
                          "DETAIL_SELL_SHOULD_MONEY) FROM QX_SELL_DETAIL_TABLE WHERE "
                          "BILL_RECORD_ID = 'S1' AND DETAIL_RECORD_ID = 2";
    EXPECT_EQ(db.value(line2).toString(), "2/20/20");
    db.exec("DELETE FROM QX_SELL_DETAIL_TABLE WHERE DETAIL_RECORD_ID = 2");

    const Shown refused = pickAndSave(true);
    ASSERT_EQ(refused.messages.size(), 1);
    EXPECT_TRUE(refused.messages.front().contains("QX_CLIENT_ENDPRODUCT_PRICE_TABLE"))
        << refused.messages.front().toStdString();
    EXPECT_EQ(refused.state, dsInsert);
    EXPECT_EQ(refused.boxes, found.boxes);
    EXPECT_EQ(db.value(line2).toString(), "2/20/20");
}

// A management list whose statement the database cannot read through (a stored row it fails
// on) tells "数据库操作过程发生错误" once and stays usable: the list closed, its controls
// enabled again, the grid focused; a later find lists the bills again.
TEST_F(BillListEntryTest, AListThatCannotBeOpenedStaysUsableWithItsGridFocused)
{
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale, TOpener::InOut}) {
        SCOPED_TRACE(name(o));
        const TBillEntryMember &m = member(o);
        bill(o, "B1", 1, 10, 10);
        bill(o, "B2", 1, 10, 10);
        TBillListForm *list = openList(managementCaption(o));
        ASSERT_TRUE(list);
        if (o == TOpener::InOut)
            billlisttests::selectTreeNode(*list->QXTreeView, "001");
        ASSERT_EQ(billlisttests::listedIds(*list->Query), QStringList({"B1", "B2"}));
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN UNREADABLE TEXT GENERATED ALWAYS AS "
                               "(CASE WHEN BILL_RECORD_ID = 'B2' THEN json('x') END) VIRTUAL")
                    .arg(m.MasterTable));
        auto findAll = [&] {
            whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
            list->button_find->click();
            testhelpers::processEvents();
        };
        boxes.clear();
        findAll();
        EXPECT_EQ(boxes.texts(), QStringList{u8s("数据库操作过程发生错误")});
        EXPECT_FALSE(list->Query->Active());
        EXPECT_FALSE(list->Query->ControlsDisabled());
        EXPECT_EQ(QApplication::focusWidget(), list->DBGrid1);
        db.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN UNREADABLE").arg(m.MasterTable));
        boxes.clear();
        findAll();
        EXPECT_EQ(boxes.texts(), QStringList());
        EXPECT_EQ(billlisttests::listedIds(*list->Query), QStringList({"B1", "B2"}));
        closeList(list);
        for (const QString &t : {m.MasterTable, m.DetailTable})
            db.exec("DELETE FROM " + t);
    }
}

// The entry window's product picker belongs to the list, which the entry window blocks while
// it is up: after the pick the keys go back to the entry window, to the line's quantity box.
TEST_F(BillListEntryTest, AfterTheProductPickerClosesTheKeysGoBackToTheEntryWindow)
{
    for (const TOpener o : {TOpener::Purchase, TOpener::Sale}) {
        SCOPED_TRACE(name(o));
        TBillListForm *list = openList(managementCaption(o));
        ASSERT_TRUE(list);
        bool picked = false;
        inEntry(list->button_add, [&](TBillEntryForm &w) {
            newBill(w);
            TQXDBComboEdit *code = w.ProductEdit("ENDPRODUCT_ID");
            ASSERT_TRUE(code);
            code->setFocus();
            whenModalShownAs<TSelectEndproductEditForm>([&](TSelectEndproductEditForm *picker) {
                testhelpers::processEvents();
                EXPECT_EQ(picker->parentWidget() ? picker->parentWidget()->window() : nullptr, list);
                ASSERT_FALSE(picker->Query->IsEmpty());
                picker->button_Ok->click();
                picked = true;
            });
            QTest::mouseClick(code->Button(), Qt::LeftButton);
            testhelpers::processEvents();
            // The activation comes back as a window-system event, later on a loaded machine.
            (void)QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, 5000);
            EXPECT_EQ(QApplication::activeWindow(), &w);
            // The picker hands the line on to its quantity.
            const QString quantity = o == TOpener::Purchase ? QStringLiteral("QXEdit_DETAIL_STOCK_NUMBER")
                                                            : QStringLiteral("QXEdit_DETAIL_SELL_NUMBER");
            QWidget *focus = QApplication::focusWidget();
            EXPECT_TRUE(focus && focus->objectName() == quantity && focus->window() == &w)
                << (focus ? focus->objectName().toStdString() : "none");
            w.button_cancel->click();
        });
        EXPECT_TRUE(picked);
        closeList(list);
    }
}
