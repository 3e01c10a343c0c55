#pragma once
#include "Fun/QXFunRecords.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QStringList>
#include <vector>

class TUpdateSQL;

// What every window that lists and edits BOM_ENDPRODUCT_TABLE declares alike: its stored
// columns in the list's field order, its update statements and its three save checks.

struct TProductColumn
{
    const char *name;
    TFieldType type;
    int size;
};
// The product's own columns (code to the second number field), in the list's field order.
const std::vector<TProductColumn> &ProductColumns();
// The columns after the two stock money columns: audit, type code and record id.
const std::vector<TProductColumn> &ProductTailColumns();
QStringList ProductStoredColumns();

// The two stock values of a product list, the one way every list of products shows them:
// COST_MONEY_STOREROOM = stock x cost price and SELL_MONEY_STOREROOM = stock x sale price,
// each rounded by the decimals and rule of "库存产品金额" and empty when its price or the
// stock is empty.
class TProductStockValues
{
public:
    // Declares the two calculated fields on a list not yet open (after its product columns).
    static void AddFields(TDataSet &list);
    // Reads the decimals and rule.
    TProductStockValues();
    // Fills both values of the list's current row (its OnCalcFields).
    void Calculate(TDataSet &list);

private:
    int m_decimals = 1;
    QString m_rule;
    TDataSet::TFieldRef m_stock, m_costPrice, m_sellPrice, m_costMoney, m_sellMoney;
};

// Insert, update and delete of a product row keyed by its old ENDPRODUCT_RECORD_ID.
void SetProductStatements(TUpdateSQL &update);

// The checks of every save: the product (code, name, standard) unique, the unit known,
// the record id new (checked always).
TCheckDataArray ProductSaveChecks();

// Whether a product may be saved under `type`: a type of the type table, not the root. A type
// deleted while a register still showed its node counts as none.
bool ProductTypeChosen(const QString &type);

// The checks of an imported row: the save checks without the unit's, whose table an import
// does not ask of its rows. The product stays unique, as stock posting finds a product by its
// code, name and standard.
TCheckDataArray ProductImportChecks();

// The checks of a product count row: the product (code, name, standard) on file, the count
// number new (checked always).
TCheckDataArray ProductCountChecks();

// The status-only statement of QX_ENDPRODUCT_CHECK_TABLE (number, STATUS, VERIFY_NAME,
// VERIFY_DATE), inserting and deleting as `row` does.
void SetProductCountStatusStatements(TUpdateSQL &status, TUpdateSQL &row);
