#pragma once
#include "Fun/QXFunRecords.h"
#include "registers/fields/FieldConfigUnit.h"
#include "shell/popforms/QXAppPopBillFormUnit.h"

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class TDataSet;
class TFieldLayout;
class TFieldWidgets;
class TQX3DLabel;
class TQXQuery;

// "产品销售单据显示窗口": the stored sale bills of a client's bill list, one at a time and
// read-only. The header is the list's current row (the panel laid out from the sale header
// layout), the bill's lines fill the grid, the current line shows in the line panel under it
// (the sale line layout). Four buttons step through the list, the product card opens on the
// current line. No command adds, changes, approves, prints or deletes a bill: the window
// only moves the list's current row, and writes nothing but the user's line grid layout and
// the product layout's default rows when that layout is empty.
//
// Opening: the client's bill list sets BillList (open, standing on the bill to show first),
// the money and price decimals and rules of sale bills and the three layout data sets, shows
// the window modally and frees it. The list then stands on the last bill shown.
class TSelectSellEndproductDetailShowForm : public TQXAppPopBillForm
{
    Q_OBJECT
public:
    explicit TSelectSellEndproductDetailShowForm(QWidget *owner = nullptr);
    ~TSelectSellEndproductDetailShowForm() override;

    // ---- set by the opener before showing ----------------------------------------------
    TQXQuery *BillList = nullptr;
    int MoneyDecimals = 2;
    QString MoneyRoundRule;
    int PriceDecimals = 2;
    QString PriceRoundRule;
    TDataSet *HeaderFieldRows = nullptr; // SYS_SELL_MASTER_FIELD_TABLE in FIELD_ORDER order
    TDataSet *LineFieldRows = nullptr;   // SYS_SELL_DETAIL_FIELD_TABLE in FIELD_ORDER order
    // SYS_ENDPRODUCT_FIELD_TABLE: shows the default rows when the product card wrote them.
    TDataSet *ProductFieldRows = nullptr;

    // ---- the window's own ----------------------------------------------------------------
    std::unique_ptr<TQXQuery> Query; // the lines of the bill shown
    QWidget *Panel5;                 // the header panel (Panel4: title strip, Panel3: line panel)
    TQX3DLabel *Label240;
    TQXPanelButton *SpeedButton5;
    TFieldsDataArray LineFieldsData;

    QWidget *HeaderControl(const QString &field, TFieldControlKind kind) const;
    QWidget *LineControl(const QString &field, TFieldControlKind kind) const;
    QLabel *HeaderLabel(int slot) const;
    QLabel *LineLabel(int slot) const;
    const TFieldLayout &HeaderLayout() const { return *m_headerLayout; }
    const TFieldLayout &LineLayout() const { return *m_lineLayout; }
    // The unbound edit laid over a figure's bound edit (name as "QXEdit_DETAIL_SELL_MONEY").
    QLineEdit *EntryTwin(const QString &name) const;

    void FormShow() override;
    void button1_firstClick(QObject *sender) override;
    void button1_priorClick(QObject *sender) override;
    void button1_nextClick(QObject *sender) override;
    void button1_lastClick(QObject *sender) override;
    void SpeedButton5Click();

    void SetBillTypeCaptions();
    void LayoutHeader();
    void LayoutLines();
    void OrderLineFields();
    void BuildLineColumns();
    void OpenBillLines();
    void StoreSharedCaption(const QString &fieldName, const QString &caption);
    void QueryCalcFields();
    void DSDetailStateChange();

private:
    QString billText(const QString &field) const;
    bool saleOut() const;
    // The bill's colours: the footer text red on a return, black on a sale.
    void colourForBill();

    TFieldMember m_headerMember, m_lineMember;
    std::unique_ptr<TFieldLayout> m_headerLayout, m_lineLayout;
    std::unique_ptr<TFieldWidgets> m_headerWidgets, m_lineWidgets;
    std::array<QLineEdit *, 9> m_twins{};
    bool m_laidOut = false;
};
