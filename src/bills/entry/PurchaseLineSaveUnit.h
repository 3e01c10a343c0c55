#pragma once
#include <QString>

class TDataSet;
class TBillLineArithmetic;
struct TBillEntryMember;

// What the line save of a bill entry window refuses and what it does to a line row just
// before the row is posted. The entry window calls them from its save and its line query's
// before-post event; the bill kinds differ by their member (names, messages, the bill type
// that takes goods out).

// The texts the save checks: the header's partner name and record id, the line's product
// code, name and unit editors; for an in/out bill the header's type and whether the header
// is being edited (the type is checked only then).
struct TPurchaseLineEntry
{
    QString providerName, providerRecordId, productId, productName, productUnit;
    QString intoTypeId;
    bool headerEditing = false;
};

// The first of the member's save checks that fails, as its message; empty when all pass
// (purchase and sale: partner, partner record, product code, name, unit; in/out: type,
// product code, name, unit).
QString BillLineSaveRefusal(const TBillEntryMember &member, const TPurchaseLineEntry &entry);
QString PurchaseLineSaveRefusal(const TPurchaseLineEntry &entry);

// Before a line row is posted. On a bill of the member's goods-out type with `askShortage`
// (the setting "启动出库大于库存提醒"), a quantity above the product's stock asks whether to
// save; No gives false and leaves the row untouched. Then the row's actual amount, tax and
// amount due are computed again from its money, discount and tax rate, each rounded as
// money (the member's money rounding, which `rounding` holds).
// The stock question of a line taking goods out: the product's stored stock (code, name and
// standard of the line) below the typed quantity asks whether to save; false on No.
bool AskStockShortage(TDataSet &line, const QString &typedQuantity);

bool PrepareBillLinePost(const TBillEntryMember &member, TDataSet &line, const QString &billType,
                         const QString &typedQuantity, const TBillLineArithmetic &rounding,
                         bool askShortage);
bool PreparePurchaseLinePost(TDataSet &line, const QString &billType,
                             const QString &typedQuantity, const TBillLineArithmetic &rounding,
                             bool askShortage);
