#pragma once
#include <QString>

class TDataSet;
class TBillLineArithmetic;

// What the purchase line save refuses and what it does to a line row just before the row is
// posted. The entry window calls them from its save and its line query's before-post event.

// The texts the save checks: the header's provider name and record id, the line's product
// code, name and unit editors.
struct TPurchaseLineEntry
{
    QString providerName, providerRecordId, productId, productName, productUnit;
};

// The first of the five save checks that fails, as its message; empty when all pass.
QString PurchaseLineSaveRefusal(const TPurchaseLineEntry &entry);

// Before a line row is posted. On a purchase return ("采购退货") with `askShortage` (the
// setting "启动出库大于库存提醒"), a quantity above the product's stock asks whether to save;
// No gives false and leaves the row untouched. Then the row's actual amount, tax and
// amount due are computed again from its money, discount and tax rate, each rounded as
// money (2 decimals by the money rule).
bool PreparePurchaseLinePost(TDataSet &line, const QString &billType,
                             const QString &typedQuantity, const TBillLineArithmetic &rounding,
                             bool askShortage);
