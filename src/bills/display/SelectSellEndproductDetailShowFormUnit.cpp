/*
 * Runs one read-only bill window whose differences come from a TBillDisplayMember. The constructor
 * builds the controls and queries, FormShow lays the panels out once and reads the bill, and a
 * paging step moves the opener's list and reads again through OpenBillLines. BillList belongs to
 * the opener and its current row chooses the bill; Query holds the lines, and QyNewMaster the
 * header when the member reads its own. The opener must set the list, layouts, rights and decimals
 * before showing the window, because FormShow uses them at once.
 */
#include "bills/display/SelectSellEndproductDetailShowFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXStockUnit.h"
#include "bills/entry/BillEntryMemberUnit.h"
#include "bills/entry/BillLineArithmeticUnit.h"
#include "bills/entry/BillPanelsUnit.h"
#include "bills/entry/BillPrintUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Colors.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "registers/fields/FieldWidgetsUnit.h"
#include "registers/products/ShowEndProductFormUnit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

using B = TLineBox;
using K = TFieldControlKind;

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

void paint(QWidget *w, const QColor &colour)
{
    // A plain child widget does not fill its background from its palette by itself, so without
    // this the colour set below would not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

// The statement of a closed query; the same text again is left as it is (setting it parses
// the parameters anew).
void setStatement(TQXQuery &query, const QString &sql)
{
    if (query.SQL().Text() != sql)
        query.SQL().SetText(sql);
}

} // namespace

TSelectSellEndproductDetailShowForm::TSelectSellEndproductDetailShowForm(QWidget *owner)
    : TSelectSellEndproductDetailShowForm(SaleBillDisplayMember(), owner)
{
}

// HeaderPanel, LinePanel, Entry, DefineLineFields and CalcLineFields are called without a test, so
// a member must supply all five. DefineHeaderFields, CalcHeaderFields and HeaderPrintFields are
// optional and tested before use.
TSelectSellEndproductDetailShowForm::TSelectSellEndproductDetailShowForm(const TBillDisplayMember &member,
                                                                         QWidget *owner)
    : TQXAppPopBillForm(owner), Member(member), Query(std::make_unique<TQXQuery>()),
      m_headerMember(member.HeaderPanel()), m_lineMember(member.LinePanel())
{
    setObjectName(member.ObjectName);
    setWindowTitle(member.Caption);
    setFixedSize(818, 560);

    // Only the navigation, the product card, printing where the member prints, and closing
    // are offered: the command keys of the hidden buttons do nothing.
    for (QWidget *b : std::initializer_list<QWidget *>{Button_New, button_Ok, button_add, button_edit,
                                                       button_delete, button_save, button_cancel})
        b->hide();
    Button_Print->setVisible(member.Prints());
    button_Ok->setText(u8("审核[F3]"));
    button1_first->setText(u8("首单"));
    button1_prior->setText(u8("前单"));
    button1_next->setText(u8("下单"));
    button1_last->setText(u8("末单"));
    SpeedButton5 = AddButton(QStringLiteral("SpeedButton5"), u8("产品库存资料"), true,
                             [this](QObject *) { SpeedButton5Click(); });
    // The buttons are placed by hand below; a layout left in place would move them back at its
    // next pass.
    delete Panel2->layout();
    Panel2->setFixedHeight(70);
    SpeedButton5->setGeometry(member.ProductCardPlace);
    if (member.ProductCardHandCursor)
        SpeedButton5->setCursor(Qt::PointingHandCursor);
    // The strip's buttons stand edge to edge, 76 wide. From a left of 215 the paging buttons take
    // 215, 291, 367 and 443; a visible print button then takes 519 and closing 595, while without
    // it closing moves up to 519.
    int left = member.PagingLeft;
    std::vector<QWidget *> strip{button1_first, button1_prior, button1_next, button1_last};
    if (member.Prints() && !member.PrintButtonOutOfSight)
        strip.push_back(Button_Print);
    // Out of sight, the print button still answers its key.
    if (member.Prints() && member.PrintButtonOutOfSight)
        Button_Print->setGeometry(593, 8000, 76, 27);
    strip.push_back(button_close);
    for (QWidget *b : strip) {
        b->setGeometry(left, member.PagingTop, 76, 27);
        left += 76;
    }

    // Title strip, header panel, line grid, line panel.
    auto *clientLayout = static_cast<QVBoxLayout *>(ClientPanel->layout());
    // The three are taken out so that they can be added again in a new order around Panel5. Only
    // the grid gets a stretch, so it takes whatever height the fixed panels leave.
    for (QWidget *w : {Panel3, Panel4, static_cast<QWidget *>(DBGrid)})
        clientLayout->removeWidget(w);
    Panel5 = new QWidget(ClientPanel);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel4->setFixedHeight(33);
    // A starting height only: LayoutHeader replaces it at the first show, as LayoutLines does for
    // Panel3's 223.
    Panel5->setFixedHeight(168);
    QXPanel1 = new TQXPanel(Panel5);
    QXPanel1->setObjectName(QStringLiteral("QXPanel1"));
    if (member.HeaderFace) {
        QXPanel1->SetFaceColor(ui::fromQColor(member.HeaderFace->Face));
        QXPanel1->SetColor_High(ui::fromQColor(member.HeaderFace->High));
        QXPanel1->SetColor_Low(ui::fromQColor(member.HeaderFace->Low));
        QXPanel1->SetShadowColor(ui::fromQColor(member.HeaderFace->Shadow));
        QXPanel1->SetShadowWidth(0);
    } else {
        QXPanel1->SetFlat(ui::clBtnFace);
    }
    auto *face = new QVBoxLayout(Panel5);
    face->setContentsMargins(0, 0, 0, 0);
    face->addWidget(QXPanel1);
    Panel3->setFixedHeight(223);
    clientLayout->setSpacing(0);
    clientLayout->addWidget(Panel4);
    clientLayout->addWidget(Panel5);
    clientLayout->addWidget(DBGrid, 1);
    clientLayout->addWidget(Panel3);
    paint(Panel4, rgb(70, 194, 255));
    paint(Panel3, rgb(132, 215, 255));
    Label240 = new TQX3DLabel(Panel4);
    Label240->setObjectName(QStringLiteral("Label240"));
    Label240->SetCaption(u8("查找条件："));
    QFont titleFont = Label240->font();
    titleFont.setFamily(QStringLiteral("楷体_GB2312"));
    titleFont.setPixelSize(16);
    Label240->setFont(titleFont);
    Label240->SetDrawType(dtLightInsert);
    Label240->SetLightColor(ui::clWhite);
    Label240->SetDarkColor(ui::clBlack);
    Label240->SetTransparent(true);
    Label240->SetAlignment(Qt::AlignCenter);
    Label240->setGeometry(0, 4, 800, 26);

    // Without a third field the note keeps to the width of the first two; the widening over
    // empty slots comes after.
    if (member.NoteKeepsTwoColumns) {
        // Changes this window's own copy of the header panel, and has to come before the layout is
        // built from it.
        m_headerMember.WidenWhileSlotEmpty = 3;
        m_headerMember.WidenWhileSlotEmptyField = QStringLiteral("BILL_TEXT_NOTE");
    }
    m_headerLayout = std::make_unique<TFieldLayout>(m_headerMember);
    m_headerWidgets = std::make_unique<TFieldWidgets>(QXPanel1, *m_headerLayout, true, true);
    m_lineLayout = std::make_unique<TFieldLayout>(m_lineMember);
    m_lineWidgets = std::make_unique<TFieldWidgets>(Panel3, *m_lineLayout, true, true);
    // Applied without a data source, as the layout rows are not read before FormShow; LayoutHeader
    // and LayoutLines apply both panels again with DSMaster and DSDetail.
    m_headerWidgets->Apply(*m_headerLayout, nullptr, true);
    m_lineWidgets->Apply(*m_lineLayout, nullptr, true);
    const TBillEntryMember &entry = member.Entry();
    // Twins are added in the order of Member.Twinned, and later code relies on m_twins[i]
    // belonging to Twinned[i]. The same box number gives the twin's object name through BoxNames
    // and its bound field through BoxShown.
    for (B box : member.Twinned) {
        auto *twin = new TQXLComboEdit(Panel3);
        twin->setObjectName(entry.BoxNames[size_t(box)]);
        twin->SetEditType(etFloat);
        twin->SetButtonWidth(0);
        // Shows the figure only, on white.
        twin->SetReadOnly(true);
        twin->SetColor(ui::clWhite);
        twin->SetColorOnFocus(ui::clWhite);
        twin->hide();
        m_twins.push_back(twin);
    }

    // The shown figures of every line.
    member.DefineLineFields(*Query);
    Query->OnCalcFields = [this](TDataSet *) { QueryCalcFields(); };
    QXChild->AddDataSet(Query.get());
    if (member.OwnHeader) {
        // Exists only with OwnHeader. The other methods test this pointer to decide whether the
        // header is the window's own row or the opener's, so creating it in other cases would
        // change where the header comes from.
        QyNewMaster = std::make_unique<TQXQuery>();
        QyNewMaster->SetCachedUpdates(true);
        if (member.DefineHeaderFields)
            member.DefineHeaderFields(*QyNewMaster);
        if (member.CalcHeaderFields)
            QyNewMaster->OnCalcFields = [this](TDataSet *) { Member.CalcHeaderFields(*this); };
        QXChild->AddDataSet(QyNewMaster.get());
    }

    // The bill list is never edited here: no box starts an edit.
    DSMaster->SetAutoEdit(false);
    DSDetail->SetAutoEdit(false);
    DSDetail->OnStateChange = [this](TDataSource *) { DSDetailStateChange(); };

    // The lines query lays the grid out (captions, footers, the user's stored layout, kept
    // under the entry window's name so the columns look alike in both); the right mouse
    // button offers the default columns back.
    SetUpListGrid(DBGrid, Query.get(), member.GridFormName, member.GridLayoutTable);
    DBGrid->HasFieldOrder = true;
    DBGrid->SetFixedColor(ui::fromQColor(rgb(70, 194, 255)));
    DBGrid->SetColourSource(DSMaster.get());
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas,
                                     const TGridDrawState &state) {
        // Without a current row in the opener's list there is no status or type to colour by, and
        // the cell keeps the grid's look. The two rules below are independent: an unapproved
        // return gets red text on green.
        if (!BillList || !BillList->Active() || BillList->IsEmpty())
            return;
        // Lines of an unapproved bill on green.
        if (billText(QStringLiteral("STATUS")) == u8("未审核"))
            PaintRowColour(canvas, state, QColor(208, 255, 220));
        if (!receiptBill())
            canvas.FontColor = Qt::red;
    };
}

TSelectSellEndproductDetailShowForm::~TSelectSellEndproductDetailShowForm()
{
    // The lines query is the window's own and goes before the base's destructor runs the
    // framework's hook: the hook runs here, while it lives (the lines close, the user's line
    // columns are kept, the opener's data sets stay open); the base's call then does nothing.
    QXChild->FormDestroyHook();
    // The grid and the data sources let go of the lines before they go.
    DBGrid->SetDataSource(nullptr);
    DSDetail->SetDataSet(nullptr);
    DSMaster->SetDataSet(nullptr);
    // Clears the pointer from the lines to the window's own header, so that neither query is
    // destroyed while the other still points to it.
    if (QyNewMaster)
        Query->QyMaster = nullptr;
}

// Reads one field of the row that describes the bill. BILL_RECORD_ID comes from the opener's row
// even with StateFromOwnHeader, because it is the key readBill uses to find the header; taken from
// the own header after a step, it would name the bill still shown. A missing, closed or empty data
// set, or an unknown field, gives an empty string, which callers must tell apart from a return.
QString TSelectSellEndproductDetailShowForm::billText(const QString &field) const
{
    TQXQuery *row = Member.StateFromOwnHeader && QyNewMaster && field != QLatin1String("BILL_RECORD_ID")
                        ? QyNewMaster.get()
                        : BillList;
    if (!row || !row->Active() || row->IsEmpty())
        return QString();
    TField *f = row->FindField(field);
    return f ? f->AsString() : QString();
}

// Hands an empty type on to IsReceipt as it is; colourForBill and SetBillTypeCaptions each add
// their own rule for that case.
bool TSelectSellEndproductDetailShowForm::receiptBill() const
{
    return Member.Entry().IsReceipt(billText(QStringLiteral("BILL_TYPE")));
}

// Gives null when there is no widget for the field in that kind, so the result has to be tested
// before use.
QWidget *TSelectSellEndproductDetailShowForm::HeaderControl(const QString &field, K kind) const
{
    return m_headerWidgets->Widget(*m_headerLayout, field, kind);
}

QWidget *TSelectSellEndproductDetailShowForm::LineControl(const QString &field, K kind) const
{
    return m_lineWidgets->Widget(*m_lineLayout, field, kind);
}

QLabel *TSelectSellEndproductDetailShowForm::HeaderLabel(int slot) const { return m_headerWidgets->Label(slot); }
QLabel *TSelectSellEndproductDetailShowForm::LineLabel(int slot) const { return m_lineWidgets->Label(slot); }

// Finds a line field's bound edit when its kind is not known. The first kind that has a widget
// wins, in the order number, picker, plain; null means there is none.
QWidget *TSelectSellEndproductDetailShowForm::lineBound(const QString &field) const
{
    for (K kind : {K::Number, K::Picker, K::Plain})
        if (QWidget *w = LineControl(field, kind))
            return w;
    return nullptr;
}

// Finds a twin by the object name the constructor took from the entry member's BoxNames, not by
// its field name; null when no twin bears it.
QLineEdit *TSelectSellEndproductDetailShowForm::EntryTwin(const QString &name) const
{
    for (QLineEdit *twin : m_twins)
        if (twin->objectName() == name)
            return twin;
    return nullptr;
}

// ---- show --------------------------------------------------------------------------------

void TSelectSellEndproductDetailShowForm::FormShow()
{
    // Both are set before the base FormShow runs, so that it already finds this window's data
    // sets. MasterQuery is also what Button_PrintClick prints as the header.
    MasterQuery = QyNewMaster ? QyNewMaster.get() : BillList;
    DetailQuery = Query.get();
    TQXAppPopBillForm::FormShow();
    if (QyNewMaster)
        PrepareQuery(QyNewMaster.get());
    PrepareQuery(Query.get());
    if (!m_laidOut) {
        m_laidOut = true;
        // With StateFromOwnHeader the header is not open yet, so the type reads as empty and the
        // receipt's title stands for a moment; readBill sets the captions again once the header is
        // there.
        SetBillTypeCaptions();
        LayoutHeader();
        LayoutLines();
        // Replaces the print fields the opener may have set; a member without this function keeps
        // the opener's list.
        if (Member.HeaderPrintFields)
            MasterPrintFields = Member.HeaderPrintFields(HeaderFieldRows, LineFieldRows);
    }
    // The line fields exist once the query has been open: then they take the layout's order.
    // That first open reads no rows; the bill is read once, below.
    if (!m_linesOpened) {
        setStatement(*Query, FormatSql("SELECT * FROM %s WHERE 1 = 0", {SqlName::table(Member.LineTable)}));
        m_linesOpened = true;
        Query->OpenData();
    }
    // The order counts: OrderLineFields closes Query, BuildLineColumns then describes the columns,
    // and OpenBillLines comes last because it opens the query with the bill's rows.
    OrderLineFields();
    BuildLineColumns();
    OpenBillLines();
}

void TSelectSellEndproductDetailShowForm::LayoutHeader()
{
    const std::vector<TFieldConfigRow> rows = ReadFieldRows(HeaderFieldRows);
    m_headerLayout->LayoutFields(rows);
    if (rows.empty())
        m_headerLayout->TidyLayout();
    m_headerWidgets->Apply(*m_headerLayout, DSMaster.get(), true);
    // The layout rows decide which fields have an edit, so a field of this table without one is
    // passed over.
    for (const auto &[field, kind] : Member.HeaderBlueText)
        if (QWidget *edit = m_headerWidgets->Widget(*m_headerLayout, field, kind)) {
            QPalette p = edit->palette();
            p.setColor(QPalette::Text, Qt::blue);
            edit->setPalette(p);
        }
    // White is set for the resting, the remembered and the focused colour alike, so entering or
    // leaving the box does not change it. Edits that do not carry TFocusColors are left alone.
    for (const auto &[field, kind] : Member.HeaderWhite)
        if (QWidget *edit = m_headerWidgets->Widget(*m_headerLayout, field, kind))
            if (auto *colours = dynamic_cast<qxcontrols::TFocusColors *>(edit)) {
                colours->SetColor(ui::clWhite);
                colours->SetColorBeforeFocus(ui::clWhite);
                colours->SetColorOnFocus(ui::clWhite);
                DSMaster->OwnColours.emplace_back(edit);
            }
    Panel5->setFixedHeight(Member.NoteMargin ? noteHeight(*m_headerLayout, QStringLiteral("BILL_TEXT_NOTE"),
                                                          Member.HeaderWithoutNote)
                                             : BillPanelHeight(*m_headerLayout, 25));
}

void TSelectSellEndproductDetailShowForm::LayoutLines()
{
    const std::vector<TFieldConfigRow> rows = ReadFieldRows(LineFieldRows);
    m_lineLayout->LayoutFields(rows);
    if (rows.empty())
        m_lineLayout->TidyLayout();
    m_lineWidgets->Apply(*m_lineLayout, DSDetail.get(), true);
    for (const TBillDisplayMember::TTextColour &c : Member.LineTextColours)
        if (QWidget *edit = LineControl(c.Field, c.Kind)) {
            QPalette p = edit->palette();
            p.setColor(QPalette::Text, c.Colour);
            edit->setPalette(p);
        }
    // Fields that are shown, never tabbed to (the real price).
    for (const QString &field : Member.UntabbedFields)
        if (QWidget *w = LineControl(field, K::Number))
            w->setFocusPolicy(Qt::NoFocus);
    // The twins lie on their bound edits' places, next to them in the tab order.
    const TBillEntryMember &entry = Member.Entry();
    // Runs after Apply, because the twin copies the place its bound edit has by then. A twin whose
    // field has no bound edit keeps its old geometry and tab position.
    for (std::size_t i = 0; i < m_twins.size(); ++i)
        if (QWidget *bound = lineBound(entry.BoxShown[size_t(Member.Twinned[i])])) {
            m_twins[i]->setGeometry(bound->geometry());
            QWidget::setTabOrder(bound, m_twins[i]);
        }
    Panel3->setFixedHeight(Member.NoteMargin
                               ? noteHeight(*m_lineLayout, entry.Name("STOCK_NOTE"), Member.LinesWithoutNote)
                               : BillPanelHeight(*m_lineLayout, 22));
    // Called by hand to settle which edit of each pair shows under the new layout, without waiting
    // for the lines to change state.
    DSDetailStateChange();
}

int TSelectSellEndproductDetailShowForm::noteHeight(const TFieldLayout &layout, const QString &noteField,
                                                    int withoutNote) const
{
    // Only a note that is fixed, bound and in view counts, so a panel whose layout leaves the note
    // out falls back to the given height. With the note's top at 120 and a NoteMargin of 30 the
    // panel is 150 high.
    for (const TPlacedControl &c : layout.Controls())
        if (c.Fixed && c.FieldName == noteField && c.Bound && c.InView)
            return c.Top + Member.NoteMargin;
    return withoutNote;
}

void TSelectSellEndproductDetailShowForm::OrderLineFields()
{
    // The fields are rearranged while the query is closed; OpenBillLines opens it again.
    Query->CloseData();
    // Starts at 1, so the first field keeps both its place and its visibility.
    for (int i = 1; i < Query->FieldCount(); ++i)
        Query->Fields(i)->SetVisible(false);
    // The position advances only for a field the query has. With layout rows X, Y and Z and no Y
    // in the query, X goes to 1 and Z to 2, without a gap.
    int at = 1;
    for (const TFieldConfigRow &row : ReadFieldRows(LineFieldRows))
        if (TField *f = Query->FindField(row.FieldName))
            Query->MoveField(f, at++);
    for (const char *f : {"CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"})
        if (TField *field = Query->FindField(QString::fromLatin1(f)))
            field->SetVisible(true);
}

void TSelectSellEndproductDetailShowForm::BuildLineColumns()
{
    // FormShow calls this at each show, so both lists start empty; otherwise a second show would
    // add every column again.
    LineFieldsData.clear();
    PrintFieldsData.clear();
    const std::vector<TFieldConfigRow> rows = ReadFieldRows(LineFieldRows);
    const QStringList &money = Member.MoneyFields;
    for (const TFieldConfigRow &row : rows) {
        TFieldsData d;
        d.FieldName = row.FieldName;
        d.DisplayName = row.DisplayName;
        d.Width = row.DisplayWidth;
        d.FieldType = FieldTypeLetter(row.FieldType);
        d.FindType = row.FindType;
        d.TableQualifier = QStringLiteral("A");
        StoreSharedCaption(row.FieldName, row.DisplayName);
        if (Member.Prints()) {
            PrintFieldsData.push_back({row.FieldName, row.DisplayName, QStringLiteral("D"), false, true});
            // The real price follows the price in the print list, laid out or not.
            const QString &real = Member.Entry().BoxShown[size_t(TLineBox::RealPrice)];
            // An entry member whose real price name is empty adds nothing here.
            if (row.FieldName == Member.Entry().BoxShown[size_t(TLineBox::Price)] && !real.isEmpty())
                PrintFieldsData.push_back({real, u8("实售单价"), QStringLiteral("D"), false, true});
        }
        // The footer is settled in steps, the later ones winning: first by field type, then the
        // total's caption or the count for two fixed fields, and at last the sum for money columns
        // in the financial format.
        d.FooterKind = TypeFooterKind(d.FieldType);
        if (row.FieldName == QLatin1String("DETAIL_RECORD_ID"))
            d.FooterKind = u8("合计");
        else if (row.FieldName == QLatin1String("ENDPRODUCT_ID"))
            d.FooterKind = QStringLiteral("@Count");
        // The discount rate is calculated: nothing to find it by.
        const QString &rate = Member.Entry().BoxShown[size_t(TLineBox::KickbackRate)];
        if (!rate.isEmpty() && row.FieldName == rate)
            d.FindType.clear();
        // The decimals go in as text, so a MoneyDecimals of 2 becomes "2". In the financial format
        // the ledger width of 21 replaces the layout's DisplayWidth, which is why this follows the
        // assignment of Width above.
        if (money.contains(row.FieldName)) {
            d.Decimals = QString::number(MoneyDecimals);
            d.RoundRule = MoneyRoundRule;
            if (FinancialFormat) {
                d.FooterKind = QStringLiteral("@Sum");
                d.LedgerMoney = true;
                d.DigitCount = 11;
                d.Width = 21;
            }
        }
        LineFieldsData.push_back(d);
    }
    // The audit columns are added only behind laid-out columns; with no layout rows the list stays
    // empty. They go to the grid and the query but not into PrintFieldsData.
    if (!rows.empty()) {
        const std::pair<const char *, const char *> audit[] = {{"CREATE_NAME", "建档人员"},
                                                               {"CREATE_DATE", "建档日期"},
                                                               {"EDIT_NAME", "修改人员"},
                                                               {"EDIT_DATE", "修改日期"}};
        for (const auto &[field, caption] : audit) {
            TFieldsData d;
            d.FieldName = QString::fromLatin1(field);
            d.DisplayName = u8(caption);
            // The type is taken from the end of the name: CREATE_DATE gets "D" for both type and
            // search, CREATE_NAME gets "C" and is searched as "T".
            d.FieldType = d.FieldName.endsWith(QLatin1String("DATE")) ? QStringLiteral("D")
                                                                      : QStringLiteral("C");
            d.FindType = d.FieldType == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("T");
            d.TableQualifier = QStringLiteral("A");
            LineFieldsData.push_back(d);
        }
    }
    // Query and grid get the same list, so the columns' decimals, footers and order agree in both.
    Query->SetFieldsData(LineFieldsData);
    DBGrid->SetFieldsData(LineFieldsData);
}

void TSelectSellEndproductDetailShowForm::OpenBillLines()
{
    // A bill read again into open data sets (a step): their panels and the grid hear of it
    // once, at the end, as one change of rows, instead of being emptied and filled again.
    auto held = [](TQXQuery *q) -> TDataSet * { return q && q->Active() ? q : nullptr; };
    // A query that is absent or closed goes in as null. In FormShow the lines are such a case,
    // since OrderLineFields has just closed them; in a step they are open and held.
    WithControlsDisabled({held(QyNewMaster.get()), held(Query.get())}, [this] { readBill(); });
}

void TSelectSellEndproductDetailShowForm::readBill()
{
    // Taken before anything is closed, and from the opener's row, so it names the bill the list
    // now stands on.
    const QString id = billText(QStringLiteral("BILL_RECORD_ID"));
    if (QyNewMaster) {
        QyNewMaster->CloseData();
        // A member's own statement goes before the plain read of HeaderTable, and has to contain
        // the parameter :BILL_RECORD_ID that is bound below. From the second bill on the text is
        // the same and only the bound value changes.
        setStatement(*QyNewMaster, !Member.HeaderStatement.isEmpty()
                                       ? Member.HeaderStatement
                                       : FormatSql("SELECT * FROM %s WHERE BILL_RECORD_ID = :BILL_RECORD_ID",
                                                   {SqlName::table(Member.HeaderTable)}));
        QyNewMaster->ParamByName(QStringLiteral("BILL_RECORD_ID")).SetAsString(id);
        QyNewMaster->OpenData();
    }
    // A header read here names the lines: a row without its bill shows none.
    QString lineBill = id;
    // The member's statement may find a header with another id than the opener's row: if row 31
    // leads to header 12, the lines of 12 are read.
    if (QyNewMaster && Member.StateFromOwnHeader)
        lineBill = QyNewMaster->Active() && !QyNewMaster->IsEmpty()
                       ? QyNewMaster->FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString()
                       : QString();
    Query->CloseData();
    setStatement(*Query, FormatSql("SELECT * FROM %s WHERE BILL_RECORD_ID = :BILL_RECORD_ID "
                                   "ORDER BY DETAIL_RECORD_ID",
                                   {SqlName::table(Member.LineTable)}));
    Query->ParamByName(QStringLiteral("BILL_RECORD_ID")).SetAsString(lineBill);
    m_linesOpened = true;
    Query->OpenData();
    // Comes after both reads, because the bill type may lie in the header just opened.
    colourForBill();
    // The title and words of a header read here follow it.
    if (Member.StateFromOwnHeader)
        SetBillTypeCaptions();
}

void TSelectSellEndproductDetailShowForm::colourForBill()
{
    // An empty type gives a black footer only where the member asks for it, while
    // SetBillTypeCaptions titles it as a receipt for every member.
    const bool black = receiptBill() ||
                       (Member.EmptyTypeFooterBlack && billText(QStringLiteral("BILL_TYPE")).isEmpty());
    DBGrid->SetFooterFontColor(black ? ui::clBlack : ui::clRed);
    // The cell colours depend on the bill's type and status, so the visible cells are painted anew
    // for the bill just read.
    DBGrid->viewport()->update();
}

void TSelectSellEndproductDetailShowForm::SetBillTypeCaptions()
{
    const TBillEntryMember &entry = Member.Entry();
    const QString type = billText(QStringLiteral("BILL_TYPE"));
    // An empty type counts as a receipt here, so a window without a current bill still has a title
    // and words.
    const bool receipt = type.isEmpty() || entry.IsReceipt(type);
    Label240->SetCaption(receipt ? entry.ReceiptTitle : entry.ReturnTitle);
    BillWord = receipt ? entry.ReceiptBillWord : entry.ReturnBillWord;
    LineWord = receipt ? entry.ReceiptLineWord : entry.ReturnLineWord;
    Label240->setGeometry(0, 4, 800, 26);
}

void TSelectSellEndproductDetailShowForm::StoreSharedCaption(const QString &fieldName,
                                                             const QString &caption)
{
    const TBillEntryMember &entry = Member.Entry();
    if (Member.PublishesProductCaptions) {
        if (fieldName == QLatin1String("ENDPRODUCT_ID"))
            ProductIdCaption = caption;
        else if (fieldName == QLatin1String("ENDPRODUCT_NAME"))
            ProductNameCaption = caption;
        else if (fieldName == QLatin1String("ENDPRODUCT_STANDARD"))
            ProductStandardCaption = caption;
    }
    // The names tested are the entry's stem with 1 and 2 added: a stem that resolves to ABC
    // matches ABC1 and ABC2, not ABC3. The caption is kept under the entry's CaptionKind and that
    // number.
    for (int n = 1; n <= 2; ++n)
        if (fieldName == entry.Name(entry.LineTextStem.toLatin1().constData()) + QString::number(n))
            BillLineTextCaption(entry.CaptionKind, n) = caption;
}

// ---- figures -----------------------------------------------------------------------------

void TSelectSellEndproductDetailShowForm::QueryCalcFields()
{
    Member.CalcLineFields(*this);
}

void TSelectSellEndproductDetailShowForm::DSDetailStateChange()
{
    const TDataSet *lines = DSDetail->DataSet();
    // Without a data set nothing is being typed, so the bound edits show.
    const bool typing = lines && (lines->State() == dsEdit || lines->State() == dsInsert);
    const TBillEntryMember &entry = Member.Entry();
    // Walks only the first SwappedTwins pairs: with five twins and a value of 2, pairs 0 and 1
    // swap and the other three twins stay hidden as the constructor left them. Within a pair at
    // most one edit shows, and neither does when the layout keeps the field out of view.
    for (std::size_t i = 0; i < m_twins.size() && int(i) < Member.SwappedTwins; ++i) {
        const QString &field = entry.BoxShown[size_t(Member.Twinned[i])];
        QWidget *bound = lineBound(field);
        bool inView = false;
        for (const TPlacedControl &c : m_lineLayout->Controls())
            inView = inView || (c.FieldName == field && c.InView);
        if (bound)
            bound->setVisible(inView && !typing);
        m_twins[i]->setVisible(inView && typing);
    }
}

// ---- commands ------------------------------------------------------------------------------

// The opener's list moves (its grid follows), then the bill of its current row is read.
void TSelectSellEndproductDetailShowForm::step(TNavStep to)
{
    // The list has to move first, since everything after it reads the list's current row. The
    // outcome is not looked at, so a step that cannot go further reads the same bill again.
    NavigateStep(BillList, to, false);
    // With StateFromOwnHeader this still sees the former bill's header; readBill corrects the
    // title and words after reading the new one.
    SetBillTypeCaptions();
    OpenBillLines();
}

void TSelectSellEndproductDetailShowForm::button1_firstClick(QObject *) { step(TNavStep::First); }
void TSelectSellEndproductDetailShowForm::button1_priorClick(QObject *) { step(TNavStep::Prior); }
void TSelectSellEndproductDetailShowForm::button1_nextClick(QObject *) { step(TNavStep::Next); }
void TSelectSellEndproductDetailShowForm::button1_lastClick(QObject *) { step(TNavStep::Last); }

void TSelectSellEndproductDetailShowForm::Button_PrintClick(QObject *)
{
    // Tested here as well as through the button's visibility, because a visible button says
    // nothing about the user's print right.
    if (!Member.Prints() || !Rights.Print)
        return;
    TBillPrint print;
    print.Owner = this;
    print.ReportKey = Member.Entry().PrintKey;
    print.MasterDetailTitle = Member.PrintTitle.isEmpty() ? Member.Entry().PrintNewText : Member.PrintTitle;
    print.LineFields = PrintFieldsData;
    print.HeaderFields = MasterPrintFields;
    // Zero means not set: a member with 4 starts at entry 4, while one with 0 takes the entry
    // member's MasterPrintFrom.
    print.HeaderFrom = Member.PrintHeaderFrom > 0 ? Member.PrintHeaderFrom : Member.Entry().MasterPrintFrom;
    print.HeaderBinding = Member.HeaderBinding;
    // The opener's list or the window's own header, as FormShow chose; its current row is the bill
    // whose lines Query holds.
    print.Header = MasterQuery;
    print.WindowName = objectName();
    print.Lines = Query.get();
    print.TemplateTable = Member.TemplateTable;
    print.Rights = Rights;
    PrintBill(print);
}

void TSelectSellEndproductDetailShowForm::SpeedButton5Click()
{
    // Refused without the product register's browse right; the opener's product layout, when
    // closed, is opened and, when empty, given its default rows first.
    ShowProductCard(Query.get(), SpeedButton5, false, ProductFieldRows);
}
