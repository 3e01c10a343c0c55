#pragma once
#include "Fun/QXFunRecords.h"
#include "bills/lists/LineQueryColumnsUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <QStringList>
#include <functional>

class TDataSet;
class TQX3DLabel;
class TSelectPrintTableForm;
struct TCellAttr;
struct TGridDrawState;

// "产品采购明细显示窗口": the read-only purchase lines behind a ledger or summary figure, each
// with its bill's status, type, number, date and provider. The opener sets BaseStatement
// (PurchaseLinesStatement and its own condition), the layouts' data sets, the lookup sources of
// the region and product type names, the title (QX3DLabel1) and the print right (Rights.Print),
// shows it modally and frees it.
class TShowProviderStockEndproductForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TShowProviderStockEndproductForm(QWidget *owner = nullptr);
    ~TShowProviderStockEndproductForm() override;

    TSqlCondition BaseStatement;
    TQXQuery *ProviderFieldQuery = nullptr; // SYS_PROVIDER_FIELD_TABLE, opened when closed
    TDataSet *MasterFieldQuery = nullptr;   // SYS_STOCK_MASTER_FIELD_TABLE, open
    TDataSet *DetailFieldQuery = nullptr;   // SYS_STOCK_DETAIL_FIELD_TABLE, open
    TDataSet *ProviderRegionQuery = nullptr;
    TDataSet *ProductTypeQuery = nullptr;
    std::function<void(TSelectPrintTableForm &)> RunPrintChooser;

    TQX3DLabel *QX3DLabel1;
    TFieldsDataArray FieldsData;
    TPrintFieldsArray PrintFields;
    QStringList SortCaptions, SortFields;

    void FormShow() override;
    void ArrangeListFields();
    void BuildFieldDescriptions();
    void ReloadList();
    void QueryCalcFields();
    void Button_PrintClick(QObject *sender);
    void button_OkClick(QObject *sender) override;
    void DBGridDblClick(QObject *sender) override {}
    void DBGridApplyCellAttr(TCellAttr &canvas, const TGridDrawState &state);
    // The caption of a row of the header layout or of the provider layout, empty when none.
    QString MasterFieldCaption(const QString &fieldName) const;
    QString ProviderFieldCaption(const QString &fieldName) const;

private:
    TLineQueryLayouts layouts() const;
};

// The head of the openers' statements: the lines with their bill and provider, followed by
// " AND " and `condition` (the opener's, its values bound).
TSqlCondition PurchaseLinesStatement(const TSqlCondition &condition);

// Shows the lines chosen by `condition` modally under `title` over the stored header, line and
// provider layouts, the provider regions and the product types; `printRight` is the opener's.
void ShowPurchaseLines(const TSqlCondition &condition, const QString &title, bool printRight);
