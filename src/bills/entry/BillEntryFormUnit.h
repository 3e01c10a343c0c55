#pragma once
#include "bills/entry/BillApprovalUnit.h"
#include "bills/entry/BillEntryMemberUnit.h"
#include "bills/entry/BillLineArithmeticUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/popforms/QXAppPopBillFormUnit.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class TDataSet;
class TFieldLayout;
class TFieldWidgets;
class TQX3DLabel;
class TQXPanel;
class TQXDBComboEdit;
class TQXGridReceiver;
class TQXDBEdit;
class TQXLComboEdit;
class TSelectCodeTreeForm;
class TSelectEmployeeForm;
class TSelectEndproductEditForm;

// The printable line fields of a bill (key "D", detail list), one per line layout row, the
// real price after the price where the kind shows one.
TPrintFieldsArray BillLinePrintFields(const TBillEntryMember &member,
                                      const std::vector<TFieldConfigRow> &rows);
// The line fields that hold money (shown positive).
QStringList BillLineMoneyFields(const TBillEntryMember &member);

// The bill entry window of every bill kind: one bill (receipt or return) over its lines, on
// the bill list's own query. The header panel and the line panel are laid out from the
// kind's field layouts; the line boxes hold the current line shown positive and recompute it
// while it is typed (TBillLineArithmetic); saving checks partner and product, copies the
// boxes into the line with the sign of the bill type and lets the base write header and
// line, with the header's totals (and a sale's points) brought up to the stored lines in the
// same transaction. The kinds differ only by their TBillEntryMember.
//
// Opening: a bill list sets MasterQuery (its bill query, open, standing on the bill to show)
// and DetailQuery (its line query, both from SetUpBillQueries), Rights, the decimals, rules and
// default tax rate of the kind, the layout rows (QyFieldName, QyFieldNameDetail; none: the
// line layout's default rows), the pickers it owns and the update objects, then shows the
// window modally and frees it. Afterwards its query has every change posted or cancelled and
// stands on the bill last shown.
class TBillEntryForm : public TQXAppPopBillForm
{
    Q_OBJECT
public:
    TBillEntryForm(const TBillEntryMember &member, QWidget *owner = nullptr);
    ~TBillEntryForm() override;

    const TBillEntryMember &Member() const { return m_member; }

    // ---- set by the opener before showing ----------------------------------------------
    int MoneyDecimals = 2;
    QString MoneyRoundRule;
    int PriceDecimals = 2;
    QString PriceRoundRule;
    QString DefaultTaxRate;
    bool AutoNumbering = false;
    bool AskStockShortage = false; // the setting "启动出库大于库存提醒"
    // The tree node a new bill is filed under (the partner region; the in/out type).
    QString NewBillRegionId = QStringLiteral("G001");
    QString PrintDataSets;
    TPrintFieldsArray MasterPrintFields;
    TDataSet *QyFieldName = nullptr;       // header layout rows, FIELD_ORDER order
    TDataSet *QyFieldNameDetail = nullptr; // line layout rows
    TDataSetUpdateObject *UpStatus = nullptr;
    TDataSetUpdateObject *UpMaster = nullptr;
    TSelectEmployeeForm *EmployeePicker = nullptr;
    TSelectEndproductEditForm *ProductPicker = nullptr; // none: the window makes its own
    TSelectCodeTreeForm *RegionPicker = nullptr;        // the partner's region picker
    // Opened from one partner's bill list: new bills carry that partner, whose button hides.
    bool PartnerFixed = false;
    QString FixedPartnerRecordId, FixedPartnerId, FixedPartnerName;
    TDataSet *QyFixedPartner = nullptr;
    // Sale opened for one client: the client row shows its points anew after an approval.
    TQXQuery *QyFixedClient = nullptr;
    TDataSetUpdateObject *UpFixedClient = nullptr;
    // The partner picker: fills the header's partner columns from its choice; true on OK.
    // Empty: the partner button stays disabled.
    std::function<bool(TBillEntryForm &form, const QString &typedName)> PickPartner;

    // ---- controls ------------------------------------------------------------------------
    TQX3DLabel *Label240;
    QWidget *Panel5;     // the header panel
    TQXPanel *QXPanel1;  // its face, holding the header's labels and edits
    TQXPanelButton *Button_Copy, *SpeedButton5;
    // The eleven line boxes (TLineBox order); the price and tax-rate boxes are the bound edits
    // of the line panel, the others plain boxes laid over their bound twins.
    std::array<QLineEdit *, LineBoxCount> Boxes{};
    QLineEdit *Box(TLineBox box) const { return Boxes[size_t(box)]; }
    QWidget *HeaderControl(const QString &field, TFieldControlKind kind) const;
    QWidget *LineControl(const QString &field, TFieldControlKind kind) const;
    QLabel *HeaderLabel(int slot) const;
    QLabel *LineLabel(int slot) const;
    const TFieldLayout &HeaderLayout() const { return *m_headerLayout; }
    const TFieldLayout &LineLayout() const { return *m_lineLayout; }
    TQXDBComboEdit *ProductEdit(const char *field) const;
    TQXDBEdit *UnitEdit() const;

    // ---- commands and handlers -----------------------------------------------------------
    void FormShow() override;
    void Button_NewClick(QObject *sender) override;
    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;
    void button_cancelClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_OkClick(QObject *sender) override;
    void Button_PrintClick(QObject *sender) override;
    void button1_firstClick(QObject *sender) override;
    void button1_priorClick(QObject *sender) override;
    void button1_nextClick(QObject *sender) override;
    void button1_lastClick(QObject *sender) override;
    void SpeedButton5Click();
    // A copy of the current bill under a new number (the bill lists' copy routine).
    void Button_CopyClick();
    // Opens the lines of the current header again, in line order.
    void ReloadLines();
    void SetBillTypeCaptions();
    void LayoutMasterFields();
    void LayoutDetailFields();
    void OrderLineFields();
    void BuildLineFieldsData();
    void SwapAmountEditors();
    // The product picks by code (equal), name or standard (containing); true when the
    // pick ran.
    bool PickProduct(const QString &field, bool fromButton);
    void CostPriceButtonClick();
    void ApplyMoneyRight();
    void PickBillEmployee();
    void PickPartnerRegion();
    void PartnerButtonClick();
    // The header takes the partner of a picker's current row (record id, id, name, contact,
    // phone, address, region id and name).
    void TakePartner(TDataSet &chosen);
    // The employee picker as the partner pickers take it; empty without one.
    std::function<bool(QString &name)> EmployeePickerFunction();
    // Date button and Enter of a header (line = false) or line date field.
    void DateButtonClick(bool line, const QString &field);
    void DateSelect(bool line, const QString &field, bool &stay);
    // Value list of a text field; true when the focus is to stay (list cancelled).
    bool ChooseTextField(bool line, const QString &field, bool always);

    TFieldsDataArray DetailFieldsData;
    TPrintFieldsArray PrintFieldsData;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool receipt() const;
    QString billType() const;
    // The line column of a box on the current bill.
    const QString &column(TLineBox box) const;
    // The boxes laid over a bound twin of the line panel.
    std::vector<TLineBox> plainBoxes() const;
    // A new line's tax rate column takes the default rate (by the member: always, or when
    // the rate is shown).
    void defaultTaxRate();
    bool lineEditing() const;
    bool headerEditing() const;
    void loadBoxes(bool adding);
    // A new line's boxes: the amounts cleared through the line's handlers.
    void resetNewLineBoxes();
    void showBoxes();
    void clearPlainBoxes();
    void stateChanged();
    void wireControls();
    QString headerText(const QString &field) const;
    bool placed(const QString &field, TFieldControlKind kind) const;
    void taxRateByType();
    // The client's price of a product: the kind's special price as stored, else a kind rate
    // of the list price by RoundPrice; empty: none.
    QString clientPrice(const QString &productRecordId);

    const TBillEntryMember &m_member;
    TFieldMember m_headerMember, m_lineMember;
    std::unique_ptr<TFieldLayout> m_headerLayout, m_lineLayout;
    std::unique_ptr<TFieldWidgets> m_headerWidgets, m_lineWidgets;
    std::unique_ptr<TSelectEndproductEditForm> m_ownPicker;
    TBillLineArithmetic m_line;
    bool m_laidOut = false;
    bool m_lineAppended = false; // the line query appended a line since the flag was reset
    bool m_typedSave = false; // the save of a line typed into the boxes is under way
    TQXGridReceiver *m_openerLineGrid = nullptr; // the line query's grid before the window's
    QString m_pointsClient; // the client the shown bill's points were worked out for
};
