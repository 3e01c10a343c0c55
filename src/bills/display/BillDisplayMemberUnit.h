#pragma once
#include "bills/entry/BillEntryMemberUnit.h"
#include "report/runtime/ReportRunTime.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class TDataSet;
class TSelectSellEndproductDetailShowForm;

// What one read-only bill display differs in; the window (TSelectSellEndproductDetailShowForm)
// is one design over these tables. The entry member of the same bill kind gives the names it
// shares with the entry window: tables, bill types and titles, the line boxes' fields and
// twins, the print key.
struct TBillDisplayMember
{
    const TBillEntryMember &(*Entry)() = nullptr;
    QString ObjectName, Caption;
    // Its header and line panels: configurations of the entry panels that only show.
    TFieldMember (*HeaderPanel)() = nullptr;
    TFieldMember (*LinePanel)() = nullptr;
    // The header shown: the opener's current row (BillList), or, with OwnHeader, the header
    // row of HeaderTable with the BILL_RECORD_ID of the opener's current row (the opener
    // lists lines); BILL_TYPE and STATUS are always read from the opener's current row.
    bool OwnHeader = false;
    QString HeaderTable;
    // The header's calculated fields (own header only) and their values for the header row.
    void (*DefineHeaderFields)(TDataSet &header) = nullptr;
    std::function<void(TSelectSellEndproductDetailShowForm &form)> CalcHeaderFields;
    // The own header's statement, the opener's BILL_RECORD_ID bound as :BILL_RECORD_ID (empty:
    // the row of HeaderTable alone); with StateFromOwnHeader BILL_TYPE and STATUS come from it
    // (the opener lists payments).
    QString HeaderStatement;
    bool StateFromOwnHeader = false;
    // The bill's lines, their per-user grid layout (shared with the entry window).
    QString LineTable, GridFormName, GridLayoutTable;
    // The line's shown figures: fields added to the lines query, and their values for a
    // line (from the form's lines query and bill type).
    std::function<void(TDataSet &lines)> DefineLineFields;
    std::function<void(TSelectSellEndproductDetailShowForm &form)> CalcLineFields;
    // The boxes whose bound edit has an unbound twin on its slot, and how many of them (from
    // the first) swap with it by the lines' state; the rest stay hidden.
    std::vector<TLineBox> Twinned;
    int SwappedTwins = 0;
    // Line fields never tabbed to (the real price).
    QStringList UntabbedFields;
    // Money columns: the money decimals and rule round their footers; ledger digits when the
    // financial format is on.
    QStringList MoneyFields;
    // Without a third header field the note keeps to the width of the first two (sale).
    bool NoteKeepsTwoColumns = false;
    // Header edits whose text is blue (the partner and the bill's amounts).
    std::vector<std::pair<QString, TFieldControlKind>> HeaderBlueText;
    // Header edits that stay white in every state (the partner's details, the typed text
    // fields and the bill's amounts).
    std::vector<std::pair<QString, TFieldControlKind>> HeaderWhite;
    // Line edits drawn in a text colour of their own (the product red, the unit blue).
    struct TTextColour
    {
        QString Field;
        TFieldControlKind Kind;
        QColor Colour;
    };
    std::vector<TTextColour> LineTextColours;
    // The painted face under the header (none: flat in the button face colour).
    struct TFaceLook
    {
        QColor Face, High, Low, Shadow;
    };
    std::optional<TFaceLook> HeaderFace;
    // An empty bill type: the receipt's title; its footer black (else red like a return's).
    bool EmptyTypeFooterBlack = false;
    // The product captions (code, name, standard) published from the line layout.
    bool PublishesProductCaptions = false;
    // The panels as high as their note row's top plus NoteMargin (the note placed), or the
    // heights given without a note; 0: BillPanelHeight.
    int NoteMargin = 0, HeaderWithoutNote = 0, LinesWithoutNote = 0;
    // Print: the header's binding ("M,Form.Component") and the template table (empty: files
    // in the database folder); none offered without a binding. The chooser's title and the
    // entry the header's print fields start from (empty, 0: the entry member's); the print
    // button out of sight, reached by F11 alone.
    QString HeaderBinding, TemplateTable;
    QString PrintTitle;
    int PrintHeaderFrom = 0;
    bool PrintButtonOutOfSight = false;
    // The header print list, built from the header and line layouts.
    std::function<TPrintFieldsArray(TDataSet *headerRows, TDataSet *lineRows)> HeaderPrintFields;
    // Places in the button strip: the product card, and the left and top of the first paging
    // button.
    QRect ProductCardPlace{332, 8, 147, 27};
    bool ProductCardHandCursor = false;
    int PagingLeft = 215;
    int PagingTop = 35;

    bool Prints() const { return !HeaderBinding.isEmpty(); }
};

// The members (bills/display/members).
const TBillDisplayMember &SaleBillDisplayMember();
// The sale bill a receipt or a sale line names (its header read by that row's record id, with
// the client).
const TBillDisplayMember &SaleBillOfRowDisplayMember();
// The purchase bill of a provider's bill list's current row, and the purchase bill a payment
// or a purchase line names (its header read by that row's record id, with the provider).
const TBillDisplayMember &PurchaseListBillDisplayMember();
const TBillDisplayMember &PurchaseBillDisplayMember();
// The in/out bill of a bill list's current row ("产品入出库单据显示窗口").
const TBillDisplayMember &InOutBillDisplayMember();
// The in/out bill of a line list's current line: its header read by the line's record id.
const TBillDisplayMember &InOutLineBillDisplayMember();

// The header print list of the in/out displays: 状态 and 单据类别, then every header layout
// row, behind the bill date the type name (when the layout has none) and the in and out
// amounts whose line field the line layout captions, then the audit fields.
TPrintFieldsArray InOutHeaderPrintFields(TDataSet *headerRows, TDataSet *lineRows);
