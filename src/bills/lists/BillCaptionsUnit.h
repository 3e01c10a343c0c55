#pragma once
#include <QString>

// Program-wide captions the bill lists publish from their layouts, for the other bill windows
// (documents, payments, views) of the run. The bill number and date captions live with the
// attachment headings (Fun/QXOwnerCaptionsUnit.h), the partner number and name with the
// pickers (Fun/QXPickUnit.h).
extern QString StockBillTextFieldCaption[4]; // BILL_TEXT_FIELD1 .. 4 of purchase bills
extern QString StockBillProviderNameCaption;
extern QString StockPaidCaption, StockUnpaidCaption;
extern QString ProviderRelationCaption, ProviderPhoneCaption, ProviderAddressCaption;
extern QString SellBillTextFieldCaption[4];
extern QString SellBillClientNameCaption;
extern QString SellReceivedCaption, SellUnreceivedCaption;
extern QString IntoOutBillTextFieldCaption[4]; // BILL_TEXT_FIELD1 .. 4 of in/out bills
extern QString IntoOutDetailTextFieldCaption[2]; // DETAIL_TEXT_FIELD1, 2 of in/out lines
