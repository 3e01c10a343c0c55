#pragma once
#include <QString>

// Program-wide texts the owner windows publish for the attachment windows' headings and
// captions: the display names of key fields as last laid out from their field configuration
// (empty until a window has loaded one), and the titles of the four sub-record lists.
extern QString StockBillIdCaption, StockBillDateCaption;
extern QString SellBillIdCaption, SellBillDateCaption;
extern QString IntoOutBillIdCaption, IntoOutBillDateCaption;
extern QString StockPayDateCaption, SellPayDateCaption;
extern QString ProviderTruckIdCaption, ProviderTruckNameCaption;
extern QString ProviderDemandIdCaption, ProviderDemandNameCaption;
extern QString ClientTruckIdCaption, ClientTruckNameCaption;
extern QString ClientDemandIdCaption, ClientDemandNameCaption;

// Titles of the contact and affair lists ("厂商联系人员", "厂商相关事物", "客户联系人员",
// "客户相关事物" until the owner windows read the settings).
extern QString ProviderTruckTitle, ProviderDemandTitle;
extern QString ClientTruckTitle, ClientDemandTitle;

// Every text above back to its value at start.
void ResetOwnerCaptions();
