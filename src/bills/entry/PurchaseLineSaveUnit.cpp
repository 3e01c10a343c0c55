#include "bills/entry/PurchaseLineSaveUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "bills/entry/BillLineArithmeticUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/TextFormat.h"
#include "platform/db/Alias.h"
#include "platform/text/Utf8.h"

QString PurchaseLineSaveRefusal(const TPurchaseLineEntry &e)
{
    if (e.providerName.isEmpty())
        return u8("必须有") + ProviderNameCaption + u8(",请从弹出的窗口里选择一个供货的厂商");
    if (e.providerRecordId.isEmpty())
        return u8("必须有") + ProviderNameCaption + u8(",请从弹出的窗口里选择供货的厂商");
    if (e.productId.isEmpty())
        return u8("必须有") + ProductIdCaption + u8(",请从弹出的窗口里选择采购的产品");
    if (e.productName.isEmpty())
        return u8("必须有") + ProductNameCaption + u8(",请从弹出的窗口里选择采购的产品");
    if (e.productUnit.isEmpty())
        return u8("必须从弹出的窗口里选择产品,不然没有产品单位");
    return QString();
}

bool PreparePurchaseLinePost(TDataSet &line, const QString &billType,
                             const QString &typedQuantity, const TBillLineArithmetic &rounding,
                             bool askShortage)
{
    auto text = [&](const char *name) {
        return line.FieldByName(QString::fromLatin1(name))->AsString();
    };
    if (askShortage && billType == u8("采购退货")) {
        QString stock = GetSqlValue(
            db::kDatabaseName,
            QStringLiteral("SELECT ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE WHERE "
                           "ENDPRODUCT_ID = ? AND ENDPRODUCT_NAME = ? AND ENDPRODUCT_STANDARD = ?"),
            {text("ENDPRODUCT_ID"), text("ENDPRODUCT_NAME"), text("ENDPRODUCT_STANDARD")});
        if (!stock.isEmpty()) // as the number field shows it: 5, not 5.0
            stock = textformat::FloatToStr(StrToMoney(stock));
        if (StrToMoney(stock) < StrToMoney(typedQuantity) &&
            !AskYesNo(u8("该产品库存数量:") + stock + QStringLiteral("\r\n") +
                      u8("本次出库数量:") + typedQuantity + QStringLiteral("\r\n") +
                      u8("出库数量大于库存数量,是否保存数据")))
            return false;
    }
    const auto amounts = rounding.StoredAmounts(StrToMoney(text("DETAIL_STOCK_MONEY")),
                                                StrToMoney(text("DETAIL_STKICKBACK_MONEY")),
                                                StrToMoney(text("DETAIL_STOCK_TAX_RATE")));
    line.FieldByName(QStringLiteral("DETAIL_STOCK_SHOULD_MONEY"))->SetAsString(amounts.should);
    line.FieldByName(QStringLiteral("DETAIL_STOCK_TAX_MONEY"))->SetAsString(amounts.tax);
    line.FieldByName(QStringLiteral("DETAIL_STTAX_SHOULD_MONEY"))->SetAsString(amounts.taxShould);
    return true;
}
