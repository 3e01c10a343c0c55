/*
 * Defines the captions the bill windows share; each is an empty string until other code assigns
 * it, so readers must expect that.
 */
#include "bills/lists/BillCaptionsUnit.h"

QString StockBillTextFieldCaption[4];
QString StockBillProviderNameCaption;
QString StockPaidCaption, StockUnpaidCaption;
QString ProviderRelationCaption, ProviderPhoneCaption, ProviderAddressCaption;
QString SellBillTextFieldCaption[4];
QString SellBillClientNameCaption;
QString SellReceivedCaption, SellUnreceivedCaption;
QString IntoOutBillTextFieldCaption[4];
QString IntoOutDetailTextFieldCaption[2];
