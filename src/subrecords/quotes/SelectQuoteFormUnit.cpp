/*
 * Shows the quotes of one partner in a grid with an edit panel, and lets the user add, edit, find,
 * sort, print and attach files to them. At program start an opener is installed for each of the
 * two partner registers; it checks the rights, fills in the partner's key, number, name and print
 * fields, and runs the window modally. The partner values have to be set before the show, because
 * FormShow builds the caption and loads the rows from them. The layout rows held in QyFieldName
 * drive the panel, the column order, the find entries, the print entries and the sort choices, so
 * these are rebuilt together when the layout changes. ReloadQuotes is the one place that fetches
 * the list, joining the partner condition, the last find and the chosen order.
 */
#include "subrecords/quotes/SelectQuoteFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/SelectDateUnit.h"
#include "attachments/windows/AttachmentOpener.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "fieldlayout/windows/ProviderLayoutFormsUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "registers/fields/FieldWidgetsUnit.h"
#include "registers/partners/PartnerFormUnit.h"
#include "registers/products/ProductFieldActionsUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/codetables/SelectEditFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kDate = QStringLiteral("ENDPRODUCT_QUOTE_DATE");
const QString kTypeName = QStringLiteral("ENDPRODUCT_TYPE_NAME");
const QString kUnit = QStringLiteral("ENDPRODUCT_UNIT");
// Begins with a blank because ReloadQuotes appends the sort clause directly to the where clause.
const QString kDefaultOrder = QStringLiteral(" ORDER BY ENDPRODUCT_QUOTE_DATE,ENDPRODUCT_NAME");
// The list's own print entries go into the register's from this entry on, 38 of them.
constexpr int kPrintFrom = 38;
constexpr int kPrintEntries = 38;

// Builds one column description for the grid, the query and the find dialog alike. Type letter "N"
// is what brings a footer sum: a price column of type "N" gets "@Sum", a date column of type "D"
// keeps the default footer.
TFieldsData description(const QString &field, const QString &caption, int width, const QString &type,
                        const QString &find)
{
    TFieldsData d;
    d.FieldName = field;
    d.DisplayName = caption;
    d.Width = width;
    d.FieldType = type;
    d.FindType = find;
    d.Visible = true;
    if (type == QLatin1String("N"))
        d.FooterKind = QStringLiteral("@Sum");
    return d;
}

// The "D" here is the same letter that Button_PrintClick gives as the print's BindingKey.
TPrintFields detailEntry(const QString &field, const QString &caption)
{
    return {field, caption, QStringLiteral("D"), false, true};
}

} // namespace

// Builds everything that does not depend on the partner, whose values the opener assigns after
// construction. Callbacks that need them, such as AfterInsert, read them through this window when
// they run. The panel's places come from ListPanelFields, while the configured rows are opened
// from Fields; LayoutFields brings the two together at the show.
TSelectQuoteForm::TSelectQuoteForm(const TQuoteMember &member, QWidget *owner)
    : TQXAppPopForm(owner), Member(member),
      m_layout(std::make_unique<TFieldLayout>(member.ListPanelFields()))
{
    setObjectName(member.ListFormKey);
    setWindowTitle(member.EditCaption);
    setFixedSize(813, 450);

    // The partner's line over the panel.
    auto *clientLayout = static_cast<QVBoxLayout *>(ClientPanel->layout());
    Panel4 = new QWidget(ClientPanel);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(32);
    auto *line = new TQXPanel(Panel4);
    line->setObjectName(QStringLiteral("QXPanel1"));
    line->SetFlat(ui::clBtnFace);
    line->setGeometry(4, 2, 805, 28);
    Label24 = new TQX3DLabel(line);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label24->SetAutoSize(false);
    Label24->SetAlignment(Qt::AlignCenter);
    Label24->SetCaption(u8("查找条件："));
    Label24->setGeometry(0, 4, 800, 20);
    clientLayout->insertWidget(0, Panel4);
    Panel3->setFixedWidth(805);
    // A starting height that holds until LayoutFields fits the panel to its visible captions.
    // WithKind serves as the test for the client list here and in the other places where the two
    // lists differ.
    Panel3->setFixedHeight(member.Partner().WithKind ? 153 : 137);

    PanelShow = MakeBusyPanel(DBGrid->parentWidget());
    PanelShow->hide();

    // One row of buttons, the two attachment buttons above it (placed at the show).
    ButtonPlaces.PanelHeight = 61;
    button_Ok->setText(u8("设置[F3]"));
    Button_Pay = new QPushButton(u8("产品图片资料"), Panel2);
    Button_Pay->setObjectName(QStringLiteral("Button_Pay"));
    ButtonPlaces.Set(Button_Pay, 263, 2, 121, 27);
    Button_File = new QPushButton(u8("产品电子文档"), Panel2);
    Button_File->setObjectName(QStringLiteral("Button_File"));
    ButtonPlaces.Set(Button_File, 384, 2, 121, 27);
    connect(Button_Pay, &QPushButton::clicked, this, ui::handled(this, [this] { AttachmentClick(true); }));
    connect(Button_File, &QPushButton::clicked, this, ui::handled(this, [this] { AttachmentClick(false); }));
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    Button_Print->OnClick = [this](QObject *s) { Button_PrintClick(s); };
    // The find button comes back in DSStateChange, once the query is open and no row is being
    // edited.
    button_find->setEnabled(false);
    Button_Print->setEnabled(false);
    button_Ok->setEnabled(false);
    if (!IsAdministrator)
        button_Ok->hide();

    SetUpListGrid(DBGrid, Query, member.ListFormKey, member.ShowLayoutTable);
    DBGrid->SetFixedColor(16761414);
    DBGrid->SetFooterColor(65535);

    QyEndProductType = std::make_unique<TQXQuery>(this);
    QyEndProductType->SetName(QStringLiteral("QyEndProductType"));
    QyEndProductType->SQL().SetText(
        QStringLiteral("SELECT ENDPRODUCT_TYPE_ID,ENDPRODUCT_TYPE_NAME FROM  BOM_ENDPRODUCT_TYPE_TABLE"));
    // Opened before the quote fields are defined, since the type's name is looked up from these
    // rows.
    QyEndProductType->OpenData();
    DefinePartnerQuoteFields(member, Query, QyEndProductType.get(), *UpdateSQL1);
    // Stamps the partner on a new row. The list is filtered by the same column, so without this a
    // saved quote would not belong to the partner shown.
    Query->AfterInsert = [this](TDataSet *) {
        Query->FieldByName(Member.PartnerKey())->SetAsString(PartnerKey);
    };
    // The partner checks are left out, as the window fixes the partner. That makes the unit check
    // the first entry, which FormShow relies on when it assigns the unit box to it.
    CheckData = QuoteChecks(member, false);
    Query->SetCheckData(CheckData);
    ComposeName = member.RightsGroup;
    ProgramName = member.RightsProgram;

    QyFieldName = std::make_unique<TQXQuery>(this);
    QyFieldName->SetName(QStringLiteral("QyFieldName"));
    // Stays open while the window lives: the panel, the columns and the descriptions are read from
    // it, and the settings window works on this same query.
    OpenFieldConfiguration(member.Fields(), *QyFieldName);

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->Caption = u8("产品报价资料");
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->AllDataText = u8("全部数据");
    // A picker is offered for the product type alone; for another field the callback leaves the
    // value and the condition as they were.
    FindFormDialog->PopupWindow = [this](QString &value, QString &, QString &field, TSqlCondition &condition) {
        if (field == kTypeName) {
            TCodeTreePickerLink link(*Types());
            PickProductTypeCondition(link, value, condition, QString());
        }
    };
    MakeLayoutWindow = [this](QWidget *owner) -> std::unique_ptr<TSetFieldForm> {
        if (Member.Partner().WithKind)
            return std::make_unique<TSetClientEndproductFieldForm>(owner);
        return std::make_unique<TSetProviderEndproductFieldForm>(owner);
    };

    // The panel's boxes, out of view until the layout places them.
    m_widgets = std::make_unique<TFieldWidgets>(Panel3, *m_layout, true);
    const auto &controls = m_layout->Controls();
    // Box i belongs to control i, so both lists must keep the same order. A widget that is no
    // combo box is skipped, having no picker. The button passes true and opens the picker whatever
    // the box holds; OnSelect passes false, which lets a filled box go by, and hands the answer
    // back in `stay`. The field name is captured by value because the variable ends with each turn
    // of the loop.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto *edit = qobject_cast<TQXDBComboEdit *>(m_widgets->Widget(i));
        if (!edit)
            continue;
        const QString field = controls[i].FieldName;
        if (controls[i].Kind == TFieldControlKind::Date) {
            edit->OnButtonClick = [this, field](QObject *) { PickDateField(field, true); };
            edit->OnSelect = [this, field](QObject *, bool &stay) { stay = PickDateField(field, false); };
        } else if (field == kTypeName) {
            edit->OnButtonClick = [this](QObject *) { PickProductType(); };
        } else if (field == kUnit) {
            edit->OnButtonClick = [this](QObject *) { PickUnit(true); };
            edit->OnSelect = [this](QObject *, bool &stay) { stay = PickUnit(false); };
        } else {
            edit->OnButtonClick = [this, field](QObject *) { PickTextField(field, true); };
            edit->OnSelect = [this, field](QObject *, bool &stay) { stay = PickTextField(field, false); };
        }
    }
    if (auto *price = qobject_cast<TQXDBEdit *>(FieldControl(QStringLiteral("ENDPRODUCT_QUOTE_PRICE"),
                                                              TFieldControlKind::Number)))
        price->SetMaxLength(20);
    // Made by hand and not by m_widgets, so it is bound to DS here; the boxes of the layout get
    // their data source in LayoutFields.
    QXDBComboEdit_ENDPRODUCT_NAME = new TQXDBComboEdit(Panel3);
    QXDBComboEdit_ENDPRODUCT_NAME->setObjectName(QStringLiteral("QXDBComboEdit_ENDPRODUCT_NAME"));
    QXDBComboEdit_ENDPRODUCT_NAME->SetGlyphKind(gkEllipsis);
    QXDBComboEdit_ENDPRODUCT_NAME->SetButtonWidth(19);
    QXDBComboEdit_ENDPRODUCT_NAME->setGeometry(63, 160, 135, 20);
    QXDBComboEdit_ENDPRODUCT_NAME->SetDataField(QStringLiteral("ENDPRODUCT_NAME"));
    QXDBComboEdit_ENDPRODUCT_NAME->SetDataSource(DS.get());
    QXDBComboEdit_ENDPRODUCT_NAME->OnButtonClick = [this](QObject *) { PickProduct(); };
    // Places the boxes without a data source. FormShow applies the layout a second time with DS,
    // after the configured rows have been read into it.
    m_widgets->Apply(*m_layout, nullptr);

    // The attachment buttons only while browsing; "设置[F3]" likewise.
    DS->SpeedButton1 = Button_Pay;
    DS->SpeedButton2 = Button_File;
    DS->OnStateChange = [this](TDataSource *) { DSStateChange(); };
    connect(DBGrid, &QWidget::customContextMenuRequested, this,
            ui::handled(this, [this] { DBGrid->RestoreDefaultLayout(); }));
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
}

TSelectQuoteForm::~TSelectQuoteForm()
{
    // The shared checks never keep a box of this window.
    for (TCheckData &c : CheckData)
        c.Control = nullptr;
}

// Covers a changed row and a new one. The pickers need this state, while reloading and deleting
// are refused in it.
bool TSelectQuoteForm::Editing() const
{
    return Query->State() == dsEdit || Query->State() == dsInsert;
}

// A picker supplied from outside takes precedence. Otherwise one is created at the first use and
// kept for the next, so callers must not delete what they get.
TSelectCodeTreeForm *TSelectQuoteForm::Types()
{
    if (TypePicker)
        return TypePicker;
    if (!m_ownTypes)
        m_ownTypes = std::make_unique<TSelectEndproductTypeForm>();
    return m_ownTypes.get();
}

// The field has to match by name and kind. The pickers and button_saveClick test the result after
// casting it, which allows for a field that has no such box in the layout.
QWidget *TSelectQuoteForm::FieldControl(const QString &fieldName, TFieldControlKind kind) const
{
    return m_widgets->Widget(*m_layout, fieldName, kind);
}

QLabel *TSelectQuoteForm::SlotLabel(int slot) const { return m_widgets->Label(slot); }

// The order at the end matters: the layout places the boxes, the columns are arranged, the
// descriptions supply the sort choices, and then ReloadQuotes can ask for the order and open the
// query. DSStateChange comes last because the find button depends on the query being open.
void TSelectQuoteForm::FormShow()
{
    TQXAppPopForm::FormShow();
    InsertData = QuoteInsertData(Member);
    // SetAuditValues fills values for inserting and for editing; the first set is dropped because
    // QuoteInsertData has already supplied the insert values.
    TInsertDataArray unused;
    SetAuditValues(unused, EditData);
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
    // The unit check (the first) focuses this window's unit box.
    if (!CheckData.empty())
        CheckData.front().Control = FieldControl(kUnit, TFieldControlKind::Picker);
    Query->SetCheckData(CheckData);

    const bool client = Member.Partner().WithKind;
    Label24->SetCaption((client ? ClientIdCaption : ProviderIdCaption) + QStringLiteral(":") + PartnerCode +
                        QStringLiteral("  ") + (client ? ClientNameCaption : ProviderNameCaption) +
                        QStringLiteral(":") + PartnerName);
    Label24->setGeometry(0, 4, 800, 20);

    // The buttons' places, with and without "设置[F3]".
    std::vector<TQXPanelButton *> row{button_add, button_edit, button_delete, button_save, button_cancel,
                                      button_find, Button_Print};
    // One left edge for each button in `row`, 76 apart, so the two lists must have equal length.
    // An administrator has nine buttons from 42 to 650; others have eight, from 80 to 612. The
    // close button is added after the optional one and thus stays at the right end.
    std::vector<int> lefts;
    if (IsAdministrator) {
        row.push_back(button_Ok);
        lefts = {42, 118, 194, 270, 346, 422, 498, 574, 650};
        button_Ok->show();
    } else {
        lefts = {80, 156, 232, 308, 384, 460, 536, 612};
        button_Ok->hide();
    }
    row.push_back(button_close);
    for (std::size_t i = 0; i < row.size(); ++i)
        ButtonPlaces.Set(row[i], lefts[i], 31);

    LayoutFields();
    ArrangeFields();
    RefreshFieldDescriptions();
    ReloadQuotes();
    DSStateChange();
}

// Starts from the first configuration row, since other readers may have moved the query, and works
// out the layout before the boxes are applied and the panel's height is taken from it.
void TSelectQuoteForm::LayoutFields()
{
    QyFieldName->First();
    m_layout->LayoutFields(ReadFieldRows(QyFieldName.get()));
    m_widgets->Apply(*m_layout, DS.get());
    // As high as the lowest visible caption of slots 3 to 21, plus 25.
    int lowest = 0;
    for (int slot = 3; slot <= 21; ++slot)
        if (m_layout->Label(slot).Visible)
            lowest = std::max(lowest, m_layout->Label(slot).Top);
    // With captions at 32, 72 and 92, the lowest gives 92 + 25 = 117. If none of these slots shows
    // a caption, the panel shrinks to nothing.
    Panel3->setFixedHeight(lowest > 0 ? lowest + 25 : 0);
    DS->ColorControls();
}

void TSelectQuoteForm::ArrangeFields()
{
    ArrangeQuoteFields(Query, QyFieldName.get());
}

namespace {

// The list's columns, find entries and print entries (the first empty) from its layout rows,
// then the audit columns; the sort choices.
struct TPartnerQuoteDescriptions
{
    TFieldsDataArray Fields;
    TPrintFieldsArray Prints{TPrintFields{}};
    QStringList SortCaptions, SortFields;
};

// The empty entry at the front keeps print entries one place behind the columns: column 0 is print
// entry 1. Five rows thus give nine columns and ten print entries, counting the four audit
// columns. Widths are rounded to whole numbers, 12.6 becoming 13.
TPartnerQuoteDescriptions partnerQuoteDescriptions(const std::vector<TFieldConfigRow> &rows)
{
    TPartnerQuoteDescriptions d;
    for (const TFieldConfigRow &row : rows) {
        d.Fields.push_back(description(row.FieldName, row.DisplayName, int(std::lround(row.DisplayWidth)),
                                       FieldTypeLetter(row.FieldType), row.FindType));
        d.Prints.push_back(detailEntry(row.FieldName, row.DisplayName));
        if (OfferedForSorting(row)) {
            d.SortCaptions << row.DisplayName;
            d.SortFields << row.FieldName;
        }
    }
    // An empty layout gives no columns at all, not a list of audit columns alone. Audit columns
    // are not offered as sort choices.
    if (!rows.empty())
        for (auto [f, c, t, k] : {std::tuple{"CREATE_NAME", "建档人员", "C", "T"},
                                  std::tuple{"CREATE_DATE", "建档日期", "D", "D"},
                                  std::tuple{"EDIT_NAME", "修改人员", "C", "T"},
                                  std::tuple{"EDIT_DATE", "修改日期", "D", "D"}}) {
            d.Fields.push_back(description(QString::fromLatin1(f), u8(c), 0, QString::fromLatin1(t),
                                           QString::fromLatin1(k)));
            d.Prints.push_back(detailEntry(QString::fromLatin1(f), u8(c)));
        }
    return d;
}

// A fresh installation's partner quote list: the partner's number and name over the rows of
// the default layout, the columns its footer sums totalled.
TReportKeyRegistrar firstRunTemplate(const TQuoteMember &(*member)())
{
    // Takes the function and not its result, so the quote member is read when one of the two
    // lambdas runs and not while they are being built.
    return TReportKeyRegistrar([member] { return member().ListReportKey; }, [member] {
        const TQuoteMember &m = member();
        const TPartnerQuoteDescriptions d = partnerQuoteDescriptions(m.Fields().DefaultRows);
        TReportKeyFields key = QuoteKeyFields(d.Fields, d.Prints);
        key.Fields = FirstRunPartnerMasterFields(m.Partner()) + key.Fields;
        return key;
    });
}

const TReportKeyRegistrar printKeys[] = {firstRunTemplate(&ProviderQuotes), firstRunTemplate(&ClientQuotes)};

} // namespace

// Has to run before ReloadQuotes, which uses the sort choices and the column descriptions set
// here. The query, the grid and the find dialog receive the same array, so they agree on captions
// and types.
void TSelectQuoteForm::RefreshFieldDescriptions()
{
    QyFieldName->First();
    const std::vector<TFieldConfigRow> rows = ReadFieldRows(QyFieldName.get());
    TPartnerQuoteDescriptions d = partnerQuoteDescriptions(rows);
    FieldsData = std::move(d.Fields);
    PrintFields = std::move(d.Prints);
    SortCaptions = std::move(d.SortCaptions);
    SortFields = std::move(d.SortFields);
    // The layout's captions of the spare fields are the program's for the rest of the run.
    for (const TFieldConfigRow &row : rows)
        for (int n = 1; n <= 3; ++n)
            if (row.FieldName == QStringLiteral("ENDPRODUCT_TEXT_FIELD%1").arg(n))
                *Member.TextCaptions[n - 1] = row.DisplayName;
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
    FindFormDialog->SetFields(FieldsData);
}

void TSelectQuoteForm::ReloadQuotes()
{
    // The query is closed and reopened below, so a row still being edited must be left alone.
    if (Editing())
        return;
    // Asked at every reload while two or more fields are sortable; a cancel keeps the order
    // the list had (at first the date and name).
    const QString previous = SortClause.isEmpty() ? kDefaultOrder : SortClause;
    if (SortCaptions.size() >= 2) {
        // Cleared first so that an empty clause afterwards means the user cancelled, and the
        // previous order is put back. With fewer than two choices nothing is asked and the clause
        // stays as it was, or becomes the default the first time.
        SortClause.clear();
        AskListOrder(SortClause, SortCaptions, SortFields, SortColumns(FieldsData), previous);
    }
    if (SortClause.isEmpty())
        SortClause = previous;
    // The key goes along as a value for the "?" and not as part of the text. The partner condition
    // is added at each reload, so a find can narrow the partner's quotes but not reach beyond
    // them.
    const TSqlCondition partner(Member.PartnerKey() + QStringLiteral(" = ?"), {PartnerKey});
    const TSqlCondition where = partner.andWith(FindCondition);
    Query->CloseData();
    Query->SetStatement(TSqlCondition(QStringLiteral("SELECT * FROM ") + Member.Table + QStringLiteral(" ") + where.whereClause() +
                                          SortClause,
                                      where.values()));
    Query->OpenData();
}

// A cancelled dialog keeps the earlier find. A new find replaces it instead of narrowing it
// further, and choosing all data drops it, which leaves the partner condition alone.
void TSelectQuoteForm::button_findClick(QObject *)
{
    QString text;
    TSqlCondition condition;
    if (!FindFormDialog->AskCondition(condition, text))
        return;
    FindCondition = FindFormDialog->IsAllData() ? TSqlCondition() : condition;
    ReloadQuotes();
}

// Checks the date first, then the product type, and stops at the first one missing, so one message
// appears at a time. The messages use the captions of slots 1 and 2, which follow the layout. The
// inherited save is reached when both are filled.
void TSelectQuoteForm::button_saveClick(QObject *sender)
{
    // The box's text as the user sees it; the row's value where no box shows the field.
    auto empty = [this](const QString &field, TFieldControlKind kind) {
        auto *box = qobject_cast<QLineEdit *>(FieldControl(field, kind));
        return std::pair{box, box ? box->text().trimmed().isEmpty()
                                  : Query->FieldByName(field)->AsString().trimmed().isEmpty()};
    };
    if (auto [box, blank] = empty(kDate, TFieldControlKind::Date); blank) {
        ShowPrompt(u8("必须输入") + SlotLabel(1)->text());
        if (box)
            box->setFocus();
        return;
    }
    if (auto [box, blank] = empty(kTypeName, TFieldControlKind::Picker); blank) {
        ShowPrompt(u8("必须输入") + SlotLabel(2)->text());
        if (box)
            box->setFocus();
        return;
    }
    TQXAppPopForm::button_saveClick(sender);
}

// The question is put here because DeleteCurrentQuote expects it to have been answered. The two
// texts replace the member's own messages and must stay in order, documents before pictures.
void TSelectQuoteForm::button_deleteClick(QObject *)
{
    if (!Rights.Delete || !Query->Active() || Query->IsEmpty() || Editing())
        return;
    if (!AskYesNo(u8("请确认是否删除")))
        return;
    DeleteCurrentQuote(Member, Query, {u8("有该产品的电子文档记录删除过程发生错误"), u8("有该产品的图片资料删除过程发生错误")});
}

void TSelectQuoteForm::button_OkClick(QObject *)
{
    if (!IsAdministrator) {
        ShowPrompt(u8("只有系统管理员才能设置"));
        return;
    }
    // Copied out of the inner block, because the settings window is destroyed at its end, before
    // the configuration query it points to is closed and reopened.
    bool changed = false;
    {
        const std::unique_ptr<TSetFieldForm> settings = MakeLayoutWindow(nullptr);
        settings->FieldData = QyFieldName.get();
        ForceFocus(settings.get());
        settings->exec();
        changed = settings->Changed;
    }
    if (!changed)
        return;
    // The columns follow at once, every user's stored layout of this list goes; the panel
    // keeps its layout until the next opening.
    PanelShow->setGeometry(DBGrid->geometry());
    PanelShow->show();
    PanelShow->raise();
    // Hides the busy panel however the function is left, also when a database step throws.
    struct THide
    {
        QWidget *panel;
        ~THide() { panel->hide(); }
    } hide{PanelShow};
    // Reads the stored rows anew, so that the columns and descriptions built below reflect the
    // change. The quote query is closed before its fields are rearranged, and ReloadQuotes opens
    // it again.
    QyFieldName->CloseData();
    QyFieldName->OpenData();
    Query->CloseData();
    DBGrid->ClearLayoutAllUsers();
    (void)ExecSql(QStringLiteral("ZIVavuRiroRizi"), QStringLiteral("DELETE FROM ") + Member.ShowLayoutTable);
    ArrangeFields();
    RefreshFieldDescriptions();
    ReloadQuotes();
}

void TSelectQuoteForm::Button_PrintClick(QObject *)
{
    if (!Rights.Print || !Query->Active())
        return;
    // The register's entries 38 to 75 become this list's first 38.
    TPrintFieldsArray fields = PartnerPrintFields ? *PartnerPrintFields : TPrintFieldsArray();
    // Pads the array to 76 entries so that the places 38 to 75 exist, even when the register
    // supplied no print fields.
    while (fields.size() < kPrintFrom + kPrintEntries)
        fields.push_back({});
    // Writes the whole range, so entries of an earlier list do not linger: with 12 entries, 38 to
    // 49 are filled and 50 to 75 are blanked. Entries past the 38th are not carried over.
    for (int i = 0; i < kPrintEntries; ++i)
        fields[kPrintFrom + i] = i < PrintFields.size() ? PrintFields[i] : TPrintFields{};
    // The register's own array takes the merged entries, so it still holds them after this window
    // has closed.
    if (PartnerPrintFields)
        *PartnerPrintFields = fields;

    const bool client = Member.Partner().WithKind;
    TListPrint print{Member.ListReportKey, Member.ListPrintKind, Member.ListFormKey, Member.ListExportName,
                     fields, Rights, Query, DBGrid, RunPrintChooser};
    print.NumberRows = true;
    print.BindingKey = QStringLiteral("D");
    // For a register key of "ProviderForm" the binding is "ProviderForm.Query". The rows behind it
    // are the register's query, whose current row is the partner shown here.
    print.MasterBinding = Member.PartnerFormKey + QStringLiteral(".Query");
    print.Master = PartnerList;
    print.ExportTitles = {{PartnerCode, QString(), client ? ClientIdCaption : ProviderIdCaption},
                          {PartnerName, QString(), client ? ClientNameCaption : ProviderNameCaption}};
    PrintList(print);
}

void TSelectQuoteForm::AttachmentClick(bool pictures)
{
    TAttachmentOpening opening;
    opening.Button = pictures ? Button_Pay : Button_File;
    opening.OwnerRows = Query;
    opening.Refusal = pictures ? Member.ListEmptyPictures : Member.ListEmptyDocuments;
    opening.Rights = Rights;
    // Adding an attachment counts as changing the quote, so the right to edit decides it and not
    // the right to add quotes.
    opening.Rights.Add = Rights.Edit;
    // Without a current quote the owner key and headings stay unset; the refusal text is passed
    // along in both cases.
    if (Query->Active() && !Query->IsEmpty()) {
        opening.OwnerKey = Query->FieldByName(Member.Key)->AsString();
        opening.HeadingText1 = PartnerName;
        opening.HeadingText2 = Query->FieldByName(QStringLiteral("ENDPRODUCT_NAME"))->AsString();
    }
    OpenAttachmentList(AttachmentMember(Member.AttachmentStem,
                                        pictures ? TAttachmentKind::Picture : TAttachmentKind::Document),
                       opening);
}

void TSelectQuoteForm::DSStateChange()
{
    const bool browsing = !Editing();
    button_find->setEnabled(browsing && Query->Active());
    // isHidden reports an explicit hide, unlike isVisible, which is also false while the window
    // itself is not yet on screen. FormShow calls this before the window need be visible.
    if (!button_Ok->isHidden())
        button_Ok->setEnabled(browsing);
}

void TSelectQuoteForm::PickProductType()
{
    if (!Editing())
        return;
    TSelectCodeTreeForm *picker = Types();
    ForceFocus(picker);
    if (picker->exec() != QDialog::Accepted)
        return;
    // Both, so that the box bound to the name shows the pick at once.
    Query->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->SetAsString(picker->NodeID);
    // A calculated field is not written to, and a missing one is passed over.
    if (TField *name = Query->FindField(kTypeName); name && name->FieldKind() != fkCalculated)
        name->SetAsString(picker->NodeName);
}

// Uses the supplied picker or creates its own once and keeps it. A cancel or an empty product list
// leaves the quote as it was; a pick overwrites what the copied fields held.
void TSelectQuoteForm::PickProduct()
{
    if (!Editing())
        return;
    TSelectEndproductEditForm *picker = ProductPicker;
    if (!picker) {
        if (!m_ownProducts)
            m_ownProducts = std::make_unique<TSelectEndproductEditForm>();
        picker = m_ownProducts.get();
    }
    ForceFocus(picker);
    if (picker->exec() != QDialog::Accepted || !picker->Query->Active() || picker->Query->IsEmpty())
        return;
    for (const char *f : {"ENDPRODUCT_STANDARD", "ENDPRODUCT_NAME", "ENDPRODUCT_TYPE_ID", "ENDPRODUCT_TYPE_NAME",
                          "ENDPRODUCT_UNIT"}) {
        const QString field = QString::fromLatin1(f);
        TField *to = Query->FindField(field);
        TField *from = picker->Query->FindField(field);
        // The field must exist on both sides and be a plain data field of the quote; looked-up and
        // calculated ones are left to follow from their sources.
        if (to && from && to->FieldKind() == fkData)
            to->SetAsString(from->AsString());
    }
}

// True means the unit chooser was opened, whether or not a unit was chosen; false lets the caller
// go on. With `always` false, a box that already has text is left alone.
bool TSelectQuoteForm::PickUnit(bool always)
{
    if (!Editing())
        return false;
    auto *unit = qobject_cast<QLineEdit *>(FieldControl(kUnit, TFieldControlKind::Picker));
    if (!always && unit && !unit->text().trimmed().isEmpty())
        return false;
    ChooseProductUnit(this, Query);
    return true;
}

bool TSelectQuoteForm::PickTextField(const QString &fieldName, bool always)
{
    if (!Editing())
        return false;
    auto *box = qobject_cast<QLineEdit *>(FieldControl(fieldName, TFieldControlKind::ValueList));
    if (!always && box && !box->text().trimmed().isEmpty())
        return false;
    // The last character gives the number of the spare field: "ENDPRODUCT_TEXT_FIELD2" gives 2 and
    // so the second caption. A name without a final digit gives 0, and the caption stays empty.
    const int n = fieldName.right(1).toInt();
    TSelectEditForm editor(this);
    editor.Rights = Rights;
    // The editor is titled with the quote's own caption of the field.
    const QString caption = n >= 1 && n <= 3 ? *Member.TextCaptions[n - 1] : QString();
    if (!editor.SetEditTable(fieldName, caption, Member.Fields().ValueListTableOf(fieldName)))
        return false;
    ForceFocus(&editor);
    // A cancel answers true, so that OnSelect stays in the box; after a pick the value is in the
    // row and the answer is false.
    if (editor.exec() != QDialog::Accepted)
        return true;
    Query->FieldByName(fieldName)->SetAsString(editor.Query->FieldByName(fieldName)->AsString());
    return false;
}

bool TSelectQuoteForm::PickDateField(const QString &fieldName, bool always)
{
    if (!Editing())
        return false;
    auto *box = qobject_cast<QLineEdit *>(FieldControl(fieldName, TFieldControlKind::Date));
    const QString text = box ? box->text() : QString();
    if (!always) {
        // Enter: the quote date when it is no valid date (an invalid one is told), date field
        // 1 only when it is empty.
        if (fieldName == kDate ? CheckDateText(text, u8("错误的日期格式")) : !text.trimmed().isEmpty())
            return false;
    }
    const QString date = PickDate(text, CurrentWorkingDate);
    // An empty result means that no date was picked, and the row keeps its value. The answer is
    // then true for Enter, to stay in the box, and false for the button.
    if (date.isEmpty())
        return !always;
    Query->FieldByName(fieldName)->SetAsString(date);
    return false;
}

TSelectProviderEndProductForm::TSelectProviderEndProductForm(QWidget *owner)
    : TSelectQuoteForm(ProviderQuotes(), owner)
{
}

TSelectClientEndProductForm::TSelectClientEndProductForm(QWidget *owner)
    : TSelectQuoteForm(ClientQuotes(), owner)
{
}

namespace {

// The registers' quote buttons open the list of their current partner, with the register's
// print fields and list; the list looks its own rights up.
template <class W>
void installOpener(const TQuoteMember &member)
{
    // The lambda holds a reference to the quote member, which must therefore live as long as the
    // opener is installed. Rights are looked up under the quote's own group and program, so a user
    // may browse the register and still be refused here.
    InstallPartnerStripOpener(member.Partner().Stem, TPartnerStripKind::Quotes,
                              [&member](TPartnerForm &partners, QPushButton *button) {
        if (!partners.Query->Active() || partners.Query->IsEmpty())
            return;
        const TRightData rights =
            partners.QXChild->GetWindowRights(member.RightsGroup, member.RightsProgram, CurrentUserId);
        if (!rights.Browse) {
            // Owned by the application window.
            ShowPromptFor(nullptr, u8("您没有在程序\"") + member.RightsProgram + u8("\"中的权限"));
            return;
        }
        button->setEnabled(false);
        // Re-enables the button on each way out, exceptions included. It is declared before the
        // window, so the window is destroyed first and the button comes back after that.
        struct TOn
        {
            QPushButton *b;
            ~TOn() { b->setEnabled(true); }
        } on{button};
        W window;
        const TPartnerMember &p = partners.Partner;
        window.PartnerKey = partners.Query->FieldByName(p.RecordKey())->AsString();
        window.PartnerCode = partners.Query->FieldByName(p.NumberColumn())->AsString();
        window.PartnerName = partners.Query->FieldByName(p.NameColumn())->AsString();
        // These pointers lead into the register's window. They stay valid because exec returns
        // before this window goes out of scope, while the register is still there.
        window.PartnerPrintFields = &partners.PartnerPrintFields;
        window.PartnerList = partners.Query;
        window.Rights = rights;
        ForceFocus(&window);
        window.exec();
    });
}

// The variable exists for the effect of its initializer, which registers both openers during
// static initialization.
const bool installed = [] {
    installOpener<TSelectProviderEndProductForm>(ProviderQuotes());
    installOpener<TSelectClientEndProductForm>(ClientQuotes());
    return true;
}();

} // namespace
