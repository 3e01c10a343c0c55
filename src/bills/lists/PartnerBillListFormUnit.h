#pragma once
#include "bills/lists/BillListRulesUnit.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <functional>
#include <memory>

class TDataSetUpdateObject;
class TFindFormDialog;
class TQX3DLabel;
class TQXPanelButton;
class TSelectCodeTreeForm;
class TSelectEmployeeForm;
class TSelectEndproductEditForm;

// The bills of one partner (a member with OnePartner: the sale bills of one client, the
// purchase bills of one provider), opened by the partner register on its current partner.
// The member's list without a region tree: the same fields, columns (the partner's number
// and name hidden, the title names the partner), colours, delete cascade, approval and print;
// the entry window opened here is fixed to the partner, and payments open on the current
// bill.
class TPartnerBillListForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    TPartnerBillListForm(const TBillListMember &member, QWidget *owner);
    ~TPartnerBillListForm() override;

    const TBillListMember &Member;

    // Set by the opener: the partner register's list standing on the partner, the register's
    // update object through which an approval shows the partner's changed columns (its
    // `UpMoney`), the product picker it keeps between openings (none: the entry window makes
    // one).
    TQXQuery *QyFixedPartner = nullptr;
    TDataSetUpdateObject *UpFixedPartner = nullptr;
    TSelectEndproductEditForm *ProductPicker = nullptr;
    // The register's partner field layout (the payments window's partner captions).
    TQXQuery *QyPartnerFieldName = nullptr;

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

    // The partner's record id (bound into the list statement).
    QString PartnerRecordId() const;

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

// The partner register's strip button of the member's bills (TPartnerStripKind::Bills, the
// member's partner stem) opens `make`'s window on the register's current partner: the
// browse right of the member's program, the button held while the window is up, the
// register's list writing through its own update object again afterwards.
void InstallPartnerBillsOpener(const TBillListMember &member,
                               std::function<std::unique_ptr<TPartnerBillListForm>(QWidget *owner)> make);
