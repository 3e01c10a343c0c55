/*
 * Guards a bill line on its way to the database: first a refusal text for an incomplete entry,
 * then a last step on the row just before it is posted. Both take the bill kind's member, whose
 * family decides between the partner rules and the in/out rules; the purchase versions only supply
 * the purchase member. In the last step the stock question comes before any field is written, so a
 * declined post leaves the row as it was.
 */
#include "bills/entry/PurchaseLineSaveUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "bills/entry/BillEntryMemberUnit.h"
#include "bills/entry/BillLineArithmeticUnit.h"
#include "bills/entry/members/InOutBillUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/TextFormat.h"
#include "platform/db/Alias.h"
#include "platform/text/Utf8.h"

QString BillLineSaveRefusal(const TBillEntryMember &m, const TPurchaseLineEntry &e)
{
    // In/out bills must leave here: their member has empty partner texts, and an empty result
    // reads as a pass.
    if (m.Family == TBillFamily::InOut)
        return InOutLineSaveRefusal({e.headerEditing, e.intoTypeId, e.productId, e.productName,
                                     e.productUnit});
    // The caption is read through the pointer at each call, so the message uses the caption in
    // force now; a null pointer gives an empty one.
    const QString partner = m.PartnerCaption ? *m.PartnerCaption : QString();
    if (e.providerName.isEmpty())
        return m.PartnerMissing.arg(partner);
    if (e.providerRecordId.isEmpty())
        return m.PartnerUnrecorded.arg(partner);
    if (e.productId.isEmpty())
        return m.ProductIdMissing.arg(ProductIdCaption);
    if (e.productName.isEmpty())
        return m.ProductNameMissing.arg(ProductNameCaption);
    if (e.productUnit.isEmpty())
        return u8("必须从弹出的窗口里选择产品,不然没有产品单位");
    return QString();
}

QString PurchaseLineSaveRefusal(const TPurchaseLineEntry &e)
{
    return BillLineSaveRefusal(PurchaseEntryMember(), e);
}

bool AskStockShortage(TDataSet &line, const QString &typedQuantity)
{
    auto text = [&](const QString &name) { return line.FieldByName(name)->AsString(); };
    QString stock = GetSqlValue(
        db::kDatabaseName,
        QStringLiteral("SELECT ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE WHERE "
                       "ENDPRODUCT_ID = ? AND ENDPRODUCT_NAME = ? AND ENDPRODUCT_STANDARD = ?"),
        {text(QStringLiteral("ENDPRODUCT_ID")), text(QStringLiteral("ENDPRODUCT_NAME")),
         text(QStringLiteral("ENDPRODUCT_STANDARD"))});
    if (!stock.isEmpty()) // as the number field shows it: 5, not 5.0
        stock = textformat::FloatToStr(StrToMoney(stock));
    // The comparison is inclusive: a stock of 5 with 5 typed passes without a question, 5 with 6
    // asks. The answer is then the result.
    return StrToMoney(stock) >= StrToMoney(typedQuantity) ||
           AskYesNo(u8("该产品库存数量:") + stock + QStringLiteral("\r\n") + u8("本次出库数量:") +
                    typedQuantity + QStringLiteral("\r\n") + u8("出库数量大于库存数量,是否保存数据"));
}

bool PrepareBillLinePost(const TBillEntryMember &m, TDataSet &line, const QString &billType,
                         const QString &typedQuantity, const TBillLineArithmetic &rounding,
                         bool askShortage)
{
    auto text = [&](const QString &name) { return line.FieldByName(name)->AsString(); };
    // The goods-out type is the return for purchases but the receipt type for sales. The two cheap
    // tests stand first, so the stock is queried only when the question can arise.
    if (askShortage && billType == m.StockOutType && !AskStockShortage(line, typedQuantity))
        return false;
    if (m.Family == TBillFamily::InOut)
        return true; // its amounts are the typed ones (no discount to apply)
    const auto &c = m.BoxColumns;
    // The inputs come from the row, not from the entry boxes, so they must already be written
    // there. BoxColumns alone is enough, as only the in/out member fills a second set.
    const auto amounts = rounding.StoredAmounts(StrToMoney(text(c[size_t(TLineBox::Money)])),
                                                StrToMoney(text(c[size_t(TLineBox::Kickback)])),
                                                StrToMoney(text(c[size_t(TLineBox::TaxRate)])));
    line.FieldByName(c[size_t(TLineBox::Should)])->SetAsString(amounts.should);
    line.FieldByName(c[size_t(TLineBox::Tax)])->SetAsString(amounts.tax);
    line.FieldByName(c[size_t(TLineBox::TaxShould)])->SetAsString(amounts.taxShould);
    return true;
}

bool PreparePurchaseLinePost(TDataSet &line, const QString &billType,
                             const QString &typedQuantity, const TBillLineArithmetic &rounding,
                             bool askShortage)
{
    return PrepareBillLinePost(PurchaseEntryMember(), line, billType, typedQuantity, rounding,
                               askShortage);
}
