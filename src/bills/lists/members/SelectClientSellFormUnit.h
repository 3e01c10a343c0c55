#pragma once
#include "Fun/FileStagingUnit.h"
#include "bills/lists/BillListRulesUnit.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <memory>

class TDataSetUpdateObject;
class TFindFormDialog;
class TQX3DLabel;
class TQXPanelButton;
class TSelectCodeTreeForm;
class TSelectEmployeeForm;
class TSelectEndproductEditForm;

// "产品销售单据显示窗口": the sale bills of one client, opened by the client register on its
// current client. The sale member of the bill lists without a region tree: the same fields,
// columns (the client's number and name hidden, the title names the client), colours,
// delete cascade, approval with the client's points and print; the entry window opened here
// is fixed to the client.
class TSelectClientSellForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TSelectClientSellForm(QWidget *owner = nullptr);
    ~TSelectClientSellForm() override;

    const TBillListMember &Member;

    // Set by the opener: the client register's list standing on the client and its update
    // object (the points shown again after an approval), the layouts and pickers it owns.
    TQXQuery *QyFixedClient = nullptr;
    TDataSetUpdateObject *UpFixedClient = nullptr;
    TSelectEndproductEditForm *ProductPicker = nullptr;

    TQX3DLabel *QX3DLabel1;
    TQXPanelButton *button_File, *Button_Pay;
    TFindFormDialog *FindFormDialog;
    std::unique_ptr<TQXQuery> QyLines, QyRegion, QyFieldName, QyFieldNameDetail;
    TBillQuerySetup Setup;
    TBillListSettings Settings;
    TBillListLayouts Layouts;
    TBillListColumns Columns;
    TSqlCondition FindCondition;
    std::unique_ptr<TSelectEmployeeForm> EmployeePicker;
    std::unique_ptr<TSelectCodeTreeForm> RegionPicker;
    bool DblClickBusy = false;

    // The client's record id (bound into the list statement).
    QString ClientRecordId() const;

    void FormShow() override;
    void BuildBillQuery();
    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void DBGridDblClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_OkClick(QObject *sender) override;
    void button_findClick(QObject *sender);
    void Button_PrintClick(QObject *sender);
    void button_FileClick(QObject *sender);
    void Button_PayClick(QObject *sender);

private:
    void openEntry(TQXPanelButton *button);
    std::unique_ptr<TBillListDeletes> m_deletes;
};
