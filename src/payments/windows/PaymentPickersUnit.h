#pragma once
#include "Fun/SqlConditionUnit.h"
#include "payments/core/PaymentFamilyUnit.h"

#include <QHash>
#include <QString>

#include <functional>

class QWidget;
class TDataSet;
class TSelectCodeTreeForm;
class TSelectEmployeeForm;

// The windows of other registers that the payment windows open: the unpaid-bill picker of a
// member (the provider's purchase bills, the client's sale bills), the partner picker and the
// partner card. Each is a replaceable function per member (tests put stand-ins in); the
// provider and client pickers and cards and the purchase bill picker are set, the sale bill
// picker comes with the sale bill lists (until then paying by bill adds nothing on that side).

// The chosen bill's columns (BILL_RECORD_ID, the partner's record id, number, name, region and
// region name, the total with tax and the paid amount) as texts.
using TBillChoice = QHash<QString, QString>;

struct TBillPickRequest
{
    QWidget *Owner = nullptr;
    TDataSet *PartnerFields = nullptr; // the partner layout (captions of the partner columns)
    TDataSet *Regions = nullptr;       // the partner regions (lookup of the region name)
    TSqlCondition Statement;           // the base statement, values bound
    bool OnePartner = false;           // the bills of one partner: its columns hidden
};

// What the partner picker is given: beside the layouts, the opener's region and employee
// pickers, which the picker hands on to the partner's edit window (a partner added there asks
// for its region and its employee through them).
struct TPartnerPickRequest
{
    QWidget *Owner = nullptr;
    TDataSet *PartnerFields = nullptr; // the partner layout
    TDataSet *Regions = nullptr;       // the partner regions
    TSelectCodeTreeForm *RegionPicker = nullptr;
    TSelectEmployeeForm *EmployeePicker = nullptr;
};

using TUnpaidBillPicker = std::function<bool(const TPaymentNames &, const TBillPickRequest &, TBillChoice &)>;
using TPartnerPicker = std::function<bool(const TPaymentNames &, const TPartnerPickRequest &, TBillChoice &)>;
using TPartnerCard = std::function<void(const TPaymentNames &, QWidget *owner, const QString &partnerKey,
                                        TDataSet *partnerFields)>;

TUnpaidBillPicker &UnpaidBillPicker(TPaymentFamily family);
TPartnerPicker &PartnerPicker(TPaymentFamily family);
TPartnerCard &PartnerCard(TPaymentFamily family);
