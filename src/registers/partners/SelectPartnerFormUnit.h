#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "registers/partners/PartnerMemberUnit.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <QStringList>
#include <functional>
#include <memory>

class TDataSet;
class TFindFormDialog;
class TField;
struct TCellAttr;
struct TGridDrawState;

// The window through which a bill, payment, receipt, quote or gift window chooses one
// partner. It finds first (a cancelled find lists nothing), adds and edits through the
// partner's edit window, deletes and approves as the register does. After OK the opener reads
// the chosen partner from Query's current row.
class TSelectPartnerForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    TSelectPartnerForm(const TPartnerMember &partner, QWidget *owner = nullptr);
    ~TSelectPartnerForm() override;

    const TPartnerMember &Partner;
    TQXPanelButton *button_check; // 审核
    std::unique_ptr<TUpdateSQL> UpStatus;
    std::unique_ptr<TQXQuery> QyRegion;
    std::unique_ptr<TQXQuery> QyClientKindName; // clients
    std::unique_ptr<TQXQuery> OwnFieldName;
    // The configuration handed to the edit window; the opener may set its own open query.
    TDataSet *QyFieldName;
    TFindFormDialog *FindFormDialog;
    // The opener's pickers, handed on to the edit window.
    TSelectCodeTreeForm *RegionPicker = nullptr;
    std::function<bool(QString &name)> EmployeePicker;

    bool AutoNumbering = false;
    TSqlCondition FindCondition;
    QStringList SortCaptions, SortFields;
    TFieldsDataArray FieldsData;
    TCheckDataArray CheckData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;

    void FormShow() override;
    // Runs the find dialog and loads the list (a cancelled find lists nothing).
    void FindPartners();
    void RefreshList();
    void button_findClick(QObject *sender);
    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_cancelClick(QObject *sender) override; // 审核 and 取消[F9]
    void button_OkClick(QObject *sender) override;
    void DBGridDblClick(QObject *sender) override;

private:
    void OpenEditWindow(bool add);
    void PrepareValues();
    bool m_prepared = false;
};

// "客户选择编辑窗口": finds as it shows.
class TSelectClientForm : public TSelectPartnerForm
{
    Q_OBJECT
public:
    explicit TSelectClientForm(QWidget *owner = nullptr);
    void FormShow() override;
    void FindClients() { FindPartners(); }
    void RefreshClientList() { RefreshList(); }
};

// "厂商选择编辑窗口": its opener calls FindProviders after creating it and before showing it.
//
//   TSelectProviderForm picker(this);
//   picker.RegionPicker = regionPicker;     // a TSelectProviderRegionForm the opener keeps
//   picker.EmployeePicker = pickEmployee;   // bool(QString &name)
//   picker.FindProviders();
//   ForceFocus(&picker);
//   if (picker.exec() == QDialog::Accepted)  // then read PROVIDER_RECORD_ID, PROVIDER_ID,
//       ... picker.Query->FieldByName(...)  // PROVIDER_NAME, PROVIDER_RELATION_NAME, PROVIDER_PHONE,
//                                           // PROVIDER_ADD, PROVIDER_REGION_ID, PROVIDER_REGION_NAME
// The card: TShowProviderForm card; card.ProviderRecordId = id; card.FieldDataSet = layout;
// ForceFocus(&card); card.ShowModal();
class TSelectProviderForm : public TSelectPartnerForm
{
    Q_OBJECT
public:
    explicit TSelectProviderForm(QWidget *owner = nullptr);
    void FindProviders() { FindPartners(); }
    void RefreshProviderList() { RefreshList(); }
};
