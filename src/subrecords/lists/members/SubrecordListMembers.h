#pragma once
#include "fieldlayout/windows/ProviderLayoutFormsUnit.h"
#include "subrecords/lists/SubrecordListMemberUnit.h"

// The four sub-record lists of the partners.
const TSubrecordListMember &ClientDemandListMember(); // "SelectClientDemandForm"
const TSubrecordListMember &ClientTruckListMember();  // "SelectClientTruckForm"
const TSubrecordListMember &ProviderDemandListMember();
const TSubrecordListMember &ProviderTruckListMember();

// SYS_CLIENT_DEMAND_FIELD_TABLE and SYS_CLIENT_TRUCK_FIELD_TABLE with their first-use rows.
const TFieldMember &ClientDemandFieldMember();
const TFieldMember &ClientTruckFieldMember();

// "<title>资料字段设置窗口" of a client list, its slot dialog and the client title dialog.
class TSetClientListFieldForm : public TSetTitledFieldForm
{
    Q_OBJECT
public:
    // `affairs`: the affair list (else the contacts).
    TSetClientListFieldForm(bool affairs, QWidget *owner = nullptr);

protected:
    std::unique_ptr<TSelectFieldForm> CreateFieldDialog() override;
    std::unique_ptr<TSetListTitleForm> CreateTitleDialog() override;

private:
    bool m_affairs;
};
