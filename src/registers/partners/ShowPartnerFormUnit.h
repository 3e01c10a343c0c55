#pragma once
#include "registers/fields/FieldEditFormUnit.h"
#include "registers/partners/PartnerMemberUnit.h"

#include <memory>

class QLabel;
class TQX3DLabel;
class TQXDBEdit;
class TQXQuery;

// The card of one partner, shown read-only and laid out from the partner's field
// configuration like its edit window, with its region path and approval state (and, for a
// client, its points and kind). The opener sets the record id and FieldDataSet, shows it
// modally and frees it; the card reads the row itself and writes nothing.
class TShowPartnerForm : public TFieldEditForm
{
    Q_OBJECT
public:
    TShowPartnerForm(const TPartnerMember &partner, QWidget *owner = nullptr);
    ~TShowPartnerForm() override;

    const TPartnerMember &Partner;
    // The partner to show.
    QString RecordId;
    std::unique_ptr<TQXQuery> QyMaster;
    std::unique_ptr<TQXQuery> QyClientKindName; // clients
    TQX3DLabel *Label24;
    QLabel *Label27 = nullptr; // "客户积分" (clients)
    TQXDBEdit *QXDBEdit_CLIENT_OWE_MONEY = nullptr;
    QLabel *Panel3;  // the status strip

    void FormShow() override;
};

// "客户资料显示窗口": opened with ClientRecordId.
class TShowClientForm : public TShowPartnerForm
{
    Q_OBJECT
public:
    explicit TShowClientForm(QWidget *owner = nullptr);
    QString &ClientRecordId = RecordId;
};

// "厂商资料显示窗口": opened with ProviderRecordId.
class TShowProviderForm : public TShowPartnerForm
{
    Q_OBJECT
public:
    explicit TShowProviderForm(QWidget *owner = nullptr);
    QString &ProviderRecordId = RecordId;
};
