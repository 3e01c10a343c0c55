#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <memory>

class TDataSet;
class TFindFormDialog;
class TSelectPrintTableForm;
struct TCellAttr;
struct TGridDrawState;

// What one family's bill picker takes from the rest: the bill list it shows (with the
// partner's columns, or of one partner only), its own grid layout and texts, and whether it
// prints its list.
struct TBillPickerMember
{
    const TBillListMember &(*List)(bool onePartner);
    QString ObjectName, Caption, GridKey, GridTable, FindCaption, MoneyDecimalsKey;
    // Print: key and title of the chooser, export name and template table (empty: no print).
    QString PrintKey, PrintTitle, ExportName, PrintTemplateTable;
};

const TBillPickerMember &PurchaseBillPickerMember();
const TBillPickerMember &SaleBillPickerMember();

// The read-only list of bill headers from which a payment or receipt window chooses the bill
// it settles. The opener sets BaseStatement (the bills it offers, ending inside its WHERE
// clause), the partner layout and regions, shows it modally and, after OK, reads the chosen
// bill from Query's current row (BILL_RECORD_ID, the partner's fields, the region name and the
// owed amount).
class TBillPickerForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    TBillPickerForm(const TBillPickerMember &member, QWidget *owner = nullptr);
    ~TBillPickerForm() override;

    const TBillPickerMember &Member;
    // The bills offered: a statement of the program's, its values bound.
    TSqlCondition BaseStatement;
    TQXQuery *PartnerFieldQuery = nullptr;
    TDataSet *PartnerRegionQuery = nullptr;
    // The list holds one partner's bills: its number and name are neither shown nor searched.
    bool OnePartner = false;
    // Runs the report chooser (tests drive it; else it is shown modally).
    std::function<void(TSelectPrintTableForm &)> RunPrintChooser;

    TFindFormDialog *FindFormDialog;
    TSqlCondition FindCondition;
    TBillListLayouts Layouts;
    TBillListColumns Columns;
    int MoneyDecimals = 2;
    QString MoneyRoundRule;

    void FormShow() override;
    void ArrangeListFields();
    void BuildFieldDescriptions();
    void ReloadList();
    void button_findClick(QObject *sender);
    void button_OkClick(QObject *sender) override;
    void DBGridDblClick(QObject *sender) override;
    void Button_PrintClick(QObject *sender);
    void QueryCalcFields();
    void DBGridApplyCellAttr(TCellAttr &canvas, const TGridDrawState &state);

private:
    const TBillListMember &list() const { return Member.List(OnePartner); }
    std::unique_ptr<TQXQuery> m_ownRegions;
};
