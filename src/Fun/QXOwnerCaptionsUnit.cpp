/*
 * Defines the caption and title strings that the program's windows share as plain globals, with
 * one function that puts them back to their starting values.
 */
#include "Fun/QXOwnerCaptionsUnit.h"

QString StockBillIdCaption, StockBillDateCaption;
QString SellBillIdCaption, SellBillDateCaption;
QString IntoOutBillIdCaption, IntoOutBillDateCaption;
QString StockPayDateCaption, SellPayDateCaption;
QString ProviderTruckIdCaption, ProviderTruckNameCaption;
QString ProviderDemandIdCaption, ProviderDemandNameCaption;
QString ClientTruckIdCaption, ClientTruckNameCaption;
QString ClientDemandIdCaption, ClientDemandNameCaption;
// These four defaults are written out again in ResetOwnerCaptions, so a changed text has to be
// changed in both places.
QString ProviderTruckTitle = QStringLiteral("厂商联系人员");
QString ProviderDemandTitle = QStringLiteral("厂商相关事物");
QString ClientTruckTitle = QStringLiteral("客户联系人员");
QString ClientDemandTitle = QStringLiteral("客户相关事物");

void ResetOwnerCaptions()
{
    // The list holds pointers so that clear() reaches the globals themselves. A new caption has to
    // be added here by hand, or it keeps its old text after a reset.
    for (QString *s : {&StockBillIdCaption, &StockBillDateCaption, &SellBillIdCaption,
                       &SellBillDateCaption, &IntoOutBillIdCaption, &IntoOutBillDateCaption,
                       &StockPayDateCaption, &SellPayDateCaption, &ProviderTruckIdCaption,
                       &ProviderTruckNameCaption, &ProviderDemandIdCaption,
                       &ProviderDemandNameCaption, &ClientTruckIdCaption, &ClientTruckNameCaption,
                       &ClientDemandIdCaption, &ClientDemandNameCaption})
        s->clear();
    ProviderTruckTitle = QStringLiteral("厂商联系人员");
    ProviderDemandTitle = QStringLiteral("厂商相关事物");
    ClientTruckTitle = QStringLiteral("客户联系人员");
    ClientDemandTitle = QStringLiteral("客户相关事物");
}
