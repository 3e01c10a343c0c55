/*
 * Sets up the data of the ledger tests and reads the results back, all through the `db` of the
 * base fixture. A test first registers products with the stock as it stands after every bill, then
 * adds bills, which leave that stock untouched, and then calls run. That call hands the fixture's
 * rounding to a TLedgerCostRun, and the month table it fills is read through figure, rowValue and
 * rows. The global cost method, user name and working date are set before each test, so results do
 * not depend on the test before.
 */
#pragma once
#include "analysis/ledger/CostRunUnit.h"
#include "analysis/ledger/LedgerMonthUnit.h"
#include "Fun/QXFileUnit.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"

#include <QString>

// An installed database with helpers that write products and bills as approval leaves them
// (the stock already moved), and read ledger rows back. `Base` is the database fixture (the
// plain one, or the windows' one with a user and rights).
template <class Base>
class LedgerWorld : public Base
{
protected:
    using Base::db;

    testhelpers::MessageResponder boxes;
    // The first pair is the decimals and rounding rule for money, the second pair the same for
    // prices. run copies nothing back, so a test that wants other rounding assigns this before
    // calling it.
    TLedgerRounding rounding{2, QStringLiteral("四舍五入"), 2, QStringLiteral("四舍五入")};

    void SetUp() override
    {
        CostPriceMethod = 0;
        CurrentUserName = QStringLiteral("张三");
        CurrentWorkingDate = QStringLiteral("2008-10-06");
    }
    // The cost method is a global that outlives the fixture, so a test that sets 2 or 3 must not
    // pass it on.
    void TearDown() override { CostPriceMethod = 0; }

    // `number` is today's stock, including bills dated after the month to be costed; `second` is
    // the stock in the second quantity.
    void addProduct(const QString &id, double cost, double number, const QString &standard = {},
                    const QString &unit = QStringLiteral("个"), double second = 0)
    {
        // The record ID joins code and standard, so code A can be registered both without a
        // standard (PA) and with 大 (PA大). The name is 品 plus the code, as in addBill, because
        // lines find their product by name too.
        db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_TYPE_ID, "
                "ENDPRODUCT_ID, ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, "
                "ENDPRODUCT_COST_PRICE, ENDPRODUCT_NUMBER, ENDPRODUCT_NUMBER_NEW) "
                "VALUES (:R, 'G001', :ID, :NAME, :STD, :UNIT, :COST, :NUMBER, :SECOND)",
                {{"R", "P" + id + standard}, {"ID", id}, {"NAME", "品" + id}, {"STD", standard},
                 {"UNIT", unit}, {"COST", cost}, {"NUMBER", number}, {"SECOND", second}});
    }

    // The values index `headers` in addBill, so both must keep the same order.
    enum Family { Purchase, Sale, InOut };
    // One bill with one line of product `id`; for in/out `qty` goes in and `outQty` out.
    void addBill(Family f, const QString &record, const QString &date, const QString &id,
                 double qty, double money, const QString &status = QStringLiteral("已审核"),
                 const QString &unit = QStringLiteral("个"), const QString &standard = {},
                 double outQty = 0, double outMoney = 0, const QString &type = "G001")
    {
        static const char *headers[] = {"QX_STOCK_MASTER_TABLE", "QX_SELL_MASTER_TABLE",
                                        "QX_ENDPRODUCT_MASTER_TABLE"};
        db.exec(QString("INSERT INTO %1 (BILL_RECORD_ID, BILL_ID, BILL_DATE, STATUS) "
                        "VALUES (:R, :R, :D, :S)").arg(headers[f]),
                {{"R", record}, {"D", date}, {"S", status}});
        db::Params p{{"R", record}, {"ID", id}, {"NAME", "品" + id}, {"STD", standard},
                     {"UNIT", unit}, {"Q", qty}, {"M", money}, {"T", type}};
        const QString common = "BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_TYPE_ID, ENDPRODUCT_ID, "
                               "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ";
        const QString values = "VALUES (:R, '1', :T, :ID, :NAME, :STD, :UNIT, ";
        // The money goes into the amount with tax, and the amount without tax is a fixed 999, so
        // reading the wrong column shows up in the figures.
        if (f == Purchase)
            db.exec("INSERT INTO QX_STOCK_DETAIL_TABLE (" + common
                        + "DETAIL_STOCK_NUMBER, DETAIL_STTAX_SHOULD_MONEY, DETAIL_STOCK_SHOULD_MONEY) "
                        + values + ":Q, :M, 999)", p);
        else if (f == Sale)
            db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (" + common
                        + "DETAIL_SELL_NUMBER, DETAIL_STAX_SHOULD_MONEY, DETAIL_SELL_SHOULD_MONEY) "
                        + values + ":Q, :M, 999)", p);
        else {
            // Appended here because the in/out statement alone has markers for the outgoing side.
            p.append({"OQ", outQty});
            p.append({"OM", outMoney});
            db.exec("INSERT INTO QX_ENDPRODUCT_DETAIL_TABLE (" + common
                        + "DETAIL_INTO_NUMBER, DETAIL_I_TAX_SHOULD_MONEY, DETAIL_OUT_NUMBER, "
                          "DETAIL_O_TAX_SHOULD_MONEY) " + values + ":Q, :M, :OQ, :OM)", p);
        }
    }

    // Prepares and runs the month; false when refused or failed.
    bool run(const QString &year, const QString &month)
    {
        // Run is not reached when Prepare refuses; an exception from Run passes through to the
        // test.
        TLedgerCostRun r(rounding);
        return r.Prepare(year, month) && r.Run();
    }

    QVariant rowValue(const QString &table, const QString &id, const QString &column,
                      const QString &standard = {})
    {
        // COALESCE lets a row whose standard is NULL be found under the empty standard.
        return db.value("SELECT " + column + " FROM " + table
                            + " WHERE ENDPRODUCT_ID = :ID AND COALESCE(ENDPRODUCT_STANDARD, '') = :STD",
                        {{"ID", id}, {"STD", standard}});
    }
    // A NULL value reads as 0. The table can be replaced by another one with the same key columns,
    // such as the product table.
    double figure(const QString &id, const QString &column, const QString &standard = {},
                  const QString &table = "QX_ENDPRODUCT_COST200809_TABLE")
    {
        return rowValue(table, id, column, standard).toDouble();
    }
    int rows(const QString &table = "QX_ENDPRODUCT_COST200809_TABLE")
    {
        return db.value("SELECT COUNT(*) FROM " + table).toInt();
    }
};

using LedgerTest = LedgerWorld<SchemaDbTest>;
