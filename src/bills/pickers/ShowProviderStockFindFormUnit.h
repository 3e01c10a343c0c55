#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "bills/lists/BillListColumnsUnit.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <memory>

class TDataSet;
class TFindFormDialog;
class TSelectPrintTableForm;
class TField;
struct TCellAttr;
struct TGridDrawState;

// The purchase bills that still have an amount to pay (payable and paid differ, a bill never
// paid included), of every provider or, with `providerRecordId`, of that provider: the
// statement a payment window hands the bill picker.
TSqlCondition UnpaidPurchaseBills(const QString &providerRecordId = QString());

// "产品采购单据显示窗口": the read-only list of purchase bill headers from which a payment
// window chooses the bill a payment settles. The opener sets BaseStatement (the bills it
// offers, ending inside its WHERE clause), ProviderFieldQuery and ProviderRegionQuery, shows it
// modally and, after OK, reads the chosen bill from Query's current row (BILL_RECORD_ID, the
// provider's fields, PROVIDER_REGION_NAME and the owed amount BILL_STOCK_OWE_MONEY).
//
//   TShowProviderStockFindForm picker;
//   picker.BaseStatement = UnpaidPurchaseBills(providerRecordId);
//   picker.ProviderFieldQuery = ...; picker.ProviderRegionQuery = ...;
//   ForceFocus(&picker);
//   if (picker.exec() == QDialog::Accepted) ... picker.Query->FieldByName("BILL_RECORD_ID") ...
class TShowProviderStockFindForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TShowProviderStockFindForm(QWidget *owner = nullptr);
    ~TShowProviderStockFindForm() override;

    // The bills offered: a statement of the program's, its values bound.
    TSqlCondition BaseStatement;
    TQXQuery *ProviderFieldQuery = nullptr;
    TDataSet *ProviderRegionQuery = nullptr;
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
    std::unique_ptr<TQXQuery> m_emptyRegions;
};
