/*
 * Supplies the common ground for stock posting tests: a database with units, a fixed user and
 * working date, and a reset cost method. Tests add products, post movements directly or through
 * bills, and read cost and both stocks back from the product table. The movement builders fill one
 * group of texts each, and post() runs such a movement in its own transaction. Cost method, user,
 * date and the unit cache live outside the fixture, so SetUp puts them into a known state before
 * any product is added.
 */
#pragma once
#include "Fun/QXFileUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXStockUnit.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"

#include <QString>

// A fresh installed database with two units ("个" whole, "公斤" with 2 decimals) for the
// posting tests; helpers add products and read them back.
class StockTest : public SchemaDbTest
{
protected:
    testhelpers::MessageResponder boxes;

    void SetUp() override
    {
        // The cache outlives a single test while the unit rows are inserted anew, so decimals
        // remembered from earlier must go first.
        ClearUnitDecimalsCache();
        CostPriceMethod = 0;
        CurrentUserName = QStringLiteral("张三");
        CurrentWorkingDate = QStringLiteral("2024-03-05");
        // The decimals decide how a quantity is rounded: 2.4 counts as 2 in 个 and stays 2.4 in 公斤.
        db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) "
                "VALUES ('个', 0), ('公斤', 2)");
    }
    // A test that leaves the method at 3 would otherwise change the costs computed by whatever
    // runs next.
    void TearDown() override
    {
        ClearUnitDecimalsCache();
        CostPriceMethod = 0;
    }

    void addProduct(const QString &id, double cost, double number, double second = 0,
                    const QString &unit = QStringLiteral("公斤"),
                    const QString &standard = QString())
    {
        // The name is always 品 plus the id, the same text that move() puts into a movement; the
        // two must stay in step.
        db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, "
                "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_COST_PRICE, "
                "ENDPRODUCT_NUMBER, ENDPRODUCT_NUMBER_NEW) "
                "VALUES (:R, :ID, :NAME, :STD, :UNIT, :COST, :NUMBER, :SECOND)",
                {{"R", "P" + id}, {"ID", id}, {"NAME", "品" + id}, {"STD", standard},
                 {"UNIT", unit}, {"COST", cost}, {"NUMBER", number}, {"SECOND", second}});
    }
    QVariant column(const QString &id, const QString &name)
    {
        // A column name cannot be bound as a parameter, so it is joined into the statement; only
        // the id is bound.
        return db.value("SELECT " + name + " FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = :ID",
                        {{"ID", id}});
    }
    double cost(const QString &id) { return column(id, "ENDPRODUCT_COST_PRICE").toDouble(); }
    double stock(const QString &id) { return column(id, "ENDPRODUCT_NUMBER").toDouble(); }
    double second(const QString &id) { return column(id, "ENDPRODUCT_NUMBER_NEW").toDouble(); }

    // Fifteen significant digits drop binary noise: 0.1 + 0.2 gives "0.3".
    static QString text(double v) { return QString::number(v, 'g', 15); }

    // A movement of product `id` (as addProduct names it) with every group "0".
    static TStockMovement move(const QString &id, bool approve = true)
    {
        TStockMovement m;
        m.billRecordId = "B1";
        m.billDate = "2024-03-05";
        m.productId = id;
        m.productName = "品" + id;
        m.productUnit = "公斤";
        m.approve = approve;
        m.priceDecimals = 2;
        m.priceRule = "四舍五入";
        return m;
    }
    static TStockMovement purchase(const QString &id, double qty, double unitCost,
                                   bool approve = true)
    {
        TStockMovement m = move(id, approve);
        // The order is unit cost, quantity, amount, second quantity: 5 pieces at 4 give "4", "5",
        // "20", "0".
        m.purchaseIn = {text(unitCost), text(qty), text(qty * unitCost), "0"};
        return m;
    }
    static TStockMovement sale(const QString &id, double qty, double unitPrice = 9,
                               bool approve = true)
    {
        TStockMovement m = move(id, approve);
        m.saleOut = {text(unitPrice), text(qty), text(qty * unitPrice), "0"};
        // BillLineMovement clears this flag for sales as well, and sets it for purchases and
        // in/out bills.
        m.purchaseKind = false;
        return m;
    }

    // Posts one movement inside a transaction of the test, as a bill does.
    bool post(const TStockMovement &m)
    {
        db::Transaction t(db);
        const bool ok = PostStockMovement(m);
        // Only an accepted movement is committed; a refused one ends with its transaction
        // uncommitted.
        if (ok)
            t.commit();
        return ok;
    }
};
