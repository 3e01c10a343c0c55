#pragma once
#include "Fun/QXFunRecords.h"
#include "bills/display/BillDisplayMemberUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "shell/forms/QXBaseFormUnit.h"
#include "shell/popforms/QXAppPopBillFormUnit.h"

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class TDataSet;
class TFieldLayout;
class TFieldWidgets;
class TQX3DLabel;
class TQXPanel;
class TQXQuery;

// The read-only bill display: the stored bills of an opener's list, one at a time. The header
// panel (laid out from the kind's header layout) shows the bill, the bill's lines fill the
// grid and the current line shows in the line panel under it (the line layout). Four buttons
// step through the opener's list, the product card opens on the current line, and a member
// that prints offers 打印. No command adds, changes, approves or deletes a bill: the window
// only moves the list's current row, and writes nothing but the user's line grid layout and
// the product layout's default rows when that layout is empty.
//
// A bill kind is a display member (TBillDisplayMember); this class as it stands is the sale
// member, "产品销售单据显示窗口", opened over a client's sale bills.
//
// Opening: the opener sets BillList (open, standing on the bill to show first; a line list
// for an own-header member), Rights, the money and price decimals and rules and the three
// layout data sets, shows the window modally and frees it. The list then stands on the last
// bill shown.
class TSelectSellEndproductDetailShowForm : public TQXAppPopBillForm
{
    Q_OBJECT
public:
    explicit TSelectSellEndproductDetailShowForm(QWidget *owner = nullptr);
    ~TSelectSellEndproductDetailShowForm() override;

    const TBillDisplayMember &Member;

    // ---- set by the opener before showing ----------------------------------------------
    TQXQuery *BillList = nullptr;
    int MoneyDecimals = 2;
    QString MoneyRoundRule;
    int PriceDecimals = 2;
    QString PriceRoundRule;
    TDataSet *HeaderFieldRows = nullptr; // the header layout in FIELD_ORDER order
    TDataSet *LineFieldRows = nullptr;   // the line layout in FIELD_ORDER order
    // SYS_ENDPRODUCT_FIELD_TABLE: shows the default rows when the product card wrote them.
    TDataSet *ProductFieldRows = nullptr;

    // ---- the window's own ----------------------------------------------------------------
    std::unique_ptr<TQXQuery> Query;       // the lines of the bill shown
    std::unique_ptr<TQXQuery> QyNewMaster; // the header shown (own-header members)
    QWidget *Panel5;                       // the header panel (Panel4: title strip, Panel3: line panel)
    TQXPanel *QXPanel1;                    // its face, holding the header's labels and edits
    TQX3DLabel *Label240;
    TQXPanelButton *SpeedButton5;
    TFieldsDataArray LineFieldsData;
    // The print lists: line fields ("D"), and the header's ("M") copied in behind them.
    TPrintFieldsArray PrintFieldsData, MasterPrintFields;

    QWidget *HeaderControl(const QString &field, TFieldControlKind kind) const;
    QWidget *LineControl(const QString &field, TFieldControlKind kind) const;
    QLabel *HeaderLabel(int slot) const;
    QLabel *LineLabel(int slot) const;
    const TFieldLayout &HeaderLayout() const { return *m_headerLayout; }
    const TFieldLayout &LineLayout() const { return *m_lineLayout; }
    // The unbound edit laid over a figure's bound edit (name as "QXEdit_DETAIL_SELL_MONEY").
    QLineEdit *EntryTwin(const QString &name) const;
    // A text of the opener's current row (empty on an empty list).
    QString billText(const QString &field) const;
    // The bill shown is of the receipt type ("销售出库", "入库单据").
    bool receiptBill() const;

    void FormShow() override;
    void button1_firstClick(QObject *sender) override;
    void button1_priorClick(QObject *sender) override;
    void button1_nextClick(QObject *sender) override;
    void button1_lastClick(QObject *sender) override;
    void Button_PrintClick(QObject *sender) override;
    void SpeedButton5Click();

    void SetBillTypeCaptions();
    void LayoutHeader();
    void LayoutLines();
    void OrderLineFields();
    void BuildLineColumns();
    // Reads the bill of the opener's current row: its header (own-header members) and lines.
    void OpenBillLines();
    void StoreSharedCaption(const QString &fieldName, const QString &caption);
    void QueryCalcFields();
    void DSDetailStateChange();

protected:
    TSelectSellEndproductDetailShowForm(const TBillDisplayMember &member, QWidget *owner);

private:
    void step(TNavStep step);
    void readBill();
    // The bill's colours: the footer text red on a return, black on a receipt.
    void colourForBill();
    QWidget *lineBound(const QString &field) const;
    // The height of a panel whose note row sets it.
    int noteHeight(const TFieldLayout &layout, const QString &noteField, int withoutNote) const;

    TFieldMember m_headerMember, m_lineMember;
    std::unique_ptr<TFieldLayout> m_headerLayout, m_lineLayout;
    std::unique_ptr<TFieldWidgets> m_headerWidgets, m_lineWidgets;
    std::vector<QLineEdit *> m_twins;
    bool m_laidOut = false;
    bool m_linesOpened = false;
};
