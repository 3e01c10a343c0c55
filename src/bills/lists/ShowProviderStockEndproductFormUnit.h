#pragma once
#include "Fun/QXFunRecords.h"
#include "bills/lists/LineQueryColumnsUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class TDataSet;
class TQX3DLabel;
class TSelectPrintTableForm;
struct TCellAttr;
struct TGridDrawState;

// What the purchase and sale lists of the lines behind a figure differ in.
struct TFigureLineListMember
{
    QString ObjectName, Caption; // "ShowProviderStockEndproductForm", "产品采购明细显示窗口"
    QString Partner;             // "PROVIDER" / "CLIENT": the column prefix
    // The list's fields in their order (the partner's code and name, the bill's, the line's).
    void (*DefineFields)(TDataSet &query) = nullptr;
    // Shown figures taken from stored ones (as stored: returns negative).
    std::vector<std::pair<QString, QString>> Shown;
    QString ReceiptType; // "采购入库": the row colours of receipts
    const TLineQueryColumnMember &(*Columns)() = nullptr;
    QString GridLayoutTable;
    QString PrintKey, PrintTitle, ExportName;
    // F3 answers as the pickers' OK although its button is out of sight (the purchase lines).
    bool OkKeyWhileHidden = false;
};
const TFigureLineListMember &PurchaseFigureLineList();
const TFigureLineListMember &SaleFigureLineList();

// "产品采购明细显示窗口": the read-only purchase lines behind a ledger or summary figure, each
// with its bill's status, type, number, date and provider; a member of the lines behind a
// figure (TFigureLineListMember), the sale lines being the other. The opener sets BaseStatement
// (the member's statement and its own condition), the layouts' data sets, the lookup sources of
// the region and product type names, the title (QX3DLabel1) and the print right (Rights.Print),
// shows it modally and frees it.
class TShowProviderStockEndproductForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TShowProviderStockEndproductForm(QWidget *owner = nullptr);
    ~TShowProviderStockEndproductForm() override;

    const TFigureLineListMember &Member;
    TSqlCondition BaseStatement;
    TQXQuery *PartnerFieldQuery = nullptr;  // the partner layout, opened when closed
    TQXQuery *&ProviderFieldQuery = PartnerFieldQuery;
    TDataSet *MasterFieldQuery = nullptr;   // the bill header layout, open
    TDataSet *DetailFieldQuery = nullptr;   // the bill line layout, open
    TDataSet *PartnerRegionQuery = nullptr;
    TDataSet *&ProviderRegionQuery = PartnerRegionQuery;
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
    void DBGridDblClick(QObject *) override {}
    void DBGridApplyCellAttr(TCellAttr &canvas, const TGridDrawState &state);
    // The caption of a row of the header layout or of the partner layout, empty when none.
    QString MasterFieldCaption(const QString &fieldName) const;
    QString PartnerFieldCaption(const QString &fieldName) const;

protected:
    TShowProviderStockEndproductForm(const TFigureLineListMember &member, QWidget *owner);

private:
    TLineQueryLayouts layouts() const;
};

// "产品销售明细显示窗口": the sale lines behind a summary or ledger figure, returns negative.
class TShowClientSellEndproductForm : public TShowProviderStockEndproductForm
{
    Q_OBJECT
public:
    explicit TShowClientSellEndproductForm(QWidget *owner = nullptr)
        : TShowProviderStockEndproductForm(SaleFigureLineList(), owner)
    {
    }
    TQXQuery *&ClientFieldQuery = PartnerFieldQuery;
    TDataSet *&ClientRegionQuery = PartnerRegionQuery;
};

// The head of the openers' statements: the lines with their bill and provider, followed by
// " AND " and `condition` (the opener's, its values bound).
TSqlCondition PurchaseLinesStatement(const TSqlCondition &condition);

// Shows the lines chosen by `condition` modally under `title` over the stored header, line and
// provider layouts, the provider regions and the product types; `printRight` is the opener's.
void ShowPurchaseLines(const TSqlCondition &condition, const QString &title, bool printRight);

// The sale twins: the lines with their bill and client, and the opening of the sale lines
// behind a figure over the sale and client layouts, the client regions and the product types.
TSqlCondition SaleLinesStatement(const TSqlCondition &condition);
void ShowSaleLines(const TSqlCondition &condition, const QString &title, bool printRight);
