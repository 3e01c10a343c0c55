/*
 * Runs the quote management window of either partner kind, with a tree of partner regions beside a
 * grid of quotes. What is listed comes from two filters, the find condition and the region of the
 * selected node, which ReloadQuotes joins into one statement. LoadedRegionCode remembers the
 * region last loaded, and clearing it forces a reload. The layout rows go through
 * quoteDescriptions, which makes the grid columns, find entries, print entries and sort choices,
 * and also supplies the first-run print template. The edit dialog works on the window's own query
 * and borrows its pickers.
 */
#include "subrecords/quotes/QuoteFormUnit.h"

#include "Fun/QXDialogLinks.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "attachments/windows/AttachmentOpener.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "fieldlayout/windows/ProviderLayoutFormsUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/PartnerMemberUnit.h"
#include "registers/partners/ShowPartnerFormUnit.h"
#include "registers/products/ShowEndProductFormUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "report/template/FirstRunTemplates.h"
#include "shell/main/ProgramWindowsUnit.h"
#include "subrecords/quotes/EditQuoteFormUnit.h"

#include <QPushButton>
#include <cmath>

namespace {

// The region tree starts here, and QXTreeViewChange falls back to it when no node is selected.
const QString kRoot = QStringLiteral("G001");
const QString kDate = QStringLiteral("ENDPRODUCT_QUOTE_DATE");
const QString kTypeName = QStringLiteral("ENDPRODUCT_TYPE_NAME");

// FooterKind is left at its default; quoteDescriptions sets it for the layout rows that need one.
TFieldsData entry(const QString &field, const QString &caption, int width, const char *type,
                  const char *find, const char *qualifier, bool visible)
{
    TFieldsData d;
    d.FieldName = field;
    d.DisplayName = caption;
    d.Width = width;
    d.FieldType = QString::fromLatin1(type);
    d.FindType = QString::fromLatin1(find);
    d.TableQualifier = QString::fromLatin1(qualifier);
    d.Visible = visible;
    return d;
}

TPrintFields printable(const QString &field, const QString &caption)
{
    return {field, caption, QStringLiteral("D"), true, true};
}

} // namespace

TQuoteForm::TQuoteForm(const TQuoteMember &member, QWidget *owner)
    : TQXDForm(owner), Member(member)
{
    const TPartnerMember &partner = member.Partner();
    setObjectName(member.FormKey);
    setWindowTitle(member.Caption);
    SizeToMainClient(QSize(1011, 644));

    button_add->setText(u8("增加F5"));
    button_edit->setText(u8("编辑F6"));
    button_delete->setText(u8("删除F7"));
    button_save->setText(u8("保存F8"));
    button_cancel->setText(u8("取消F9"));
    button_find->setText(u8("查找F10"));
    Button_Other->setText(u8("设 置"));
    Button_Other->show();
    for (TQXToolButton *b : {button_First, button_Prior, button_next, button_Last})
        b->show();
    // Offered by the approve right; a quote has no approval state, so it changes nothing.
    button_check->setText(u8("审核"));
    button_check->show();
    button_print->setText(u8("打印F11"));

    TListBodyStyle look;
    look.SelectRows = true;
    look.StripName = QStringLiteral("Panel3");
    const TListBody body = BuildListBody(Panel1, look);
    QXTreeView = body.Tree;
    QX3DLabel1 = body.Title;
    DBGrid1 = body.Grid;
    PanelShow = body.Busy;
    Panel6 = body.StripArea;
    auto button = [&body](const char *name, const QString &caption) {
        QPushButton *b = body.AddButton(QString::fromLatin1(name), caption);
        b->setFixedSize(137, 22);
        return b;
    };
    SpeedButton1 = button("SpeedButton1", member.CardButton);
    SpeedButton2 = button("SpeedButton2", u8("相关产品图片资料"));
    SpeedButton4 = button("SpeedButton4", u8("相关电子文档资料"));
    SpeedButton5 = button("SpeedButton5", u8("产品库存资料"));
    connect(SpeedButton1, &QPushButton::clicked, this, ui::handled(this, [this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, ui::handled(this, [this] { SpeedButton2Click(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, ui::handled(this, [this] { SpeedButton4Click(); }));
    connect(SpeedButton5, &QPushButton::clicked, this, ui::handled(this, [this] { SpeedButton5Click(); }));

    // Both lookup queries are created here because DefineQuoteListFields below takes them, but
    // they are opened only at the end of the constructor.
    QyPartnerRegion = std::make_unique<TQXQuery>(this);
    QyPartnerRegion->SetName(partner.WithKind ? QStringLiteral("QyClientRegion")
                                              : QStringLiteral("QyProviderRegion"));
    QyPartnerRegion->SQL().SetText(QStringLiteral("SELECT  *  FROM  ") + partner.RegionTable);
    QyEndProductType = std::make_unique<TQXQuery>(this);
    QyEndProductType->SetName(QStringLiteral("QyEndProductType"));
    QyEndProductType->SQL().SetText(
        QStringLiteral("SELECT ENDPRODUCT_TYPE_ID,ENDPRODUCT_TYPE_NAME FROM  BOM_ENDPRODUCT_TYPE_TABLE"));

    DBGrid1->SetDataSource(DS.get());
    SetUpListGrid(DBGrid1, Query, member.FormKey, member.LayoutTable);
    DefineQuoteListFields(member, Query, QyPartnerRegion.get(), QyEndProductType.get(), *UpdateSQL1);
    // The checks are kept in a member because OpenEditDialog later passes their address to the
    // dialog, which ties one of them to its unit box.
    CheckData = QuoteChecks(member, true);
    Query->SetCheckData(CheckData);
    ComposeName = member.RightsGroup;
    ProgramName = member.RightsProgram;

    // The quote layout and the partner's are seeded with their first-use rows.
    QyFieldName = std::make_unique<TQXQuery>(this);
    QyFieldName->SetName(QStringLiteral("QyFieldName"));
    OpenFieldConfiguration(member.Fields(), *QyFieldName);
    QyPartnerFieldName = std::make_unique<TQXQuery>(this);
    QyPartnerFieldName->SetName(partner.WithKind ? QStringLiteral("QyClientFieldName")
                                                 : QStringLiteral("QyProviderFieldName"));
    // A local copy takes the other seed rows, so the partner's own configuration is not changed.
    // Without PartnerSeedRows the partner's default rows stay.
    TFieldMember partnerFields = partner.Fields();
    if (member.PartnerSeedRows)
        partnerFields.DefaultRows = member.PartnerSeedRows();
    OpenFieldConfiguration(partnerFields, *QyPartnerFieldName);

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->Caption = member.FindCaption;
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->AllDataText = u8("全部数据");
    FindFormDialog->PopupWindow = [this, &partner](QString &value, QString &id, QString &field,
                                                   TSqlCondition &condition) {
        if (field == kTypeName) {
            // Made at the first use and then kept; OpenEditDialog uses the same picker.
            if (!TypePicker)
                TypePicker = std::make_unique<TSelectEndproductTypeForm>();
            TCodeTreePickerLink link(*TypePicker);
            // A is the qualifier of the quote's own columns and B that of the partner's, as in the
            // entries quoteDescriptions makes.
            PickProductTypeCondition(link, value, condition, QStringLiteral("A"));
        } else if (field.startsWith(QLatin1String("ENDPRODUCT_TEXT_FIELD"))) {
            // The last digit chooses the picker and its caption: ENDPRODUCT_TEXT_FIELD2 gives n =
            // 2, the picker name ending in 2 and TextCaptions[1]. The range test keeps the index
            // within the three captions.
            const int n = field.right(1).toInt();
            if (n >= 1 && n <= 3)
                PickRememberedValue(Member.TextPicker + field.right(1), value, id, *Member.TextCaptions[n - 1]);
        } else if (field == partner.Column("_PHONE")) {
            partner.AskPhoneCondition(value, condition, QStringLiteral("B"));
        } else if (field == partner.NameColumn()) {
            if (partner.WithKind)
                PickClientByName(value, id);
            else
                PickProviderByName(value, id);
        }
    };

    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::handled(this, [this] { DBGrid1DblClick(); }));
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    Button_Other->OnClick = [this](QObject *s) { Button_OtherClick(s); };
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };
    MakeLayoutWindow = [this](QWidget *owner) -> std::unique_ptr<TSetFieldForm> {
        if (Member.Partner().WithKind)
            return std::make_unique<TSetClientEndproductFieldForm>(owner);
        return std::make_unique<TSetProviderEndproductFieldForm>(owner);
    };

    // The layout queries are already open at this point, as both calls read them.
    // RefreshFieldDescriptions also needs the find dialog, so it cannot run before that has been
    // created.
    ArrangeFields();
    RefreshFieldDescriptions();
    QyPartnerRegion->OpenData();
    QyEndProductType->OpenData();
    SetUpListTree(QXTreeView, partner.Say("客户区域"), *partner.RegionTreeTexts,
                  [this](TTreeNode *node) { QXTreeViewChange(node); });
    RegionCode = kRoot;
}

TQuoteForm::~TQuoteForm()
{
    // Called from the destructor's body, while the queries and other members of this class still
    // exist.
    FormDestroy();
}

void TQuoteForm::FormShow()
{
    TQXDForm::FormShow();
    // The values of a new quote are those of the day the window is shown.
    InsertData = QuoteInsertData(Member);
    // SetAuditValues fills values for inserting and for editing. Only the second set is wanted,
    // since QuoteInsertData has already supplied the first.
    TInsertDataArray unused;
    SetAuditValues(unused, EditData);
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
    // The field layout is the system administrator's.
    Button_Other->setEnabled(true);
    Button_Other->setVisible(IsAdministrator);

    QXTreeView->BuildRoot();
    if (QXTreeView->Root()) {
        QXTreeView->setCurrentItem(QXTreeView->Root());
        // Set directly as well, so that the following load has the root as its node whether or not
        // the tree reports a change.
        m_selected = QXTreeView->Root();
    }
    QString text;
    // Without an answer the key column is compared with its own name: arg replaces both markers,
    // so a key X gives A.X ='X'. The window then opens with its columns but no quotes.
    if (FindFormDialog->AskCondition(FindCondition, text)) {
        FindText = u8("查找条件：") + (FindFormDialog->IsAllData() ? u8("全部数据") : text);
    } else {
        // Nothing is shown until the next find.
        FindCondition = TSqlCondition(QStringLiteral("A.%1 ='%1'").arg(Member.Key));
        // The order is set here, whereas button_findClick empties it before its reload;
        // ReloadQuotes hands it to AskListOrder in either case.
        SortClause = QStringLiteral(" ORDER BY A.") + Member.Key;
        FindText = u8("查找条件：不显示资料");
    }
    QX3DLabel1->SetCaption(FindText);
    ReloadQuotes();
}

void TQuoteForm::ArrangeFields()
{
    ArrangeQuoteFields(Query, QyFieldName.get());
}

// The program's own captions are used only when the partner configuration has no rows at all. If
// it has rows but not this field, the result is empty.
QString TQuoteForm::PartnerFieldCaption(const QString &fieldName) const
{
    const std::vector<TFieldConfigRow> rows = ReadFieldRows(QyPartnerFieldName.get());
    if (rows.empty())
        return Member.Partner().FieldCaption ? Member.Partner().FieldCaption(fieldName) : QString();
    for (const TFieldConfigRow &row : rows)
        if (row.FieldName == fieldName)
            return row.DisplayName;
    return {};
}

namespace {

// What the list's layout rows make: the columns and find entries, the print entries and the
// sort choices.
struct TQuoteDescriptions
{
    TFieldsDataArray Fields;
    TPrintFieldsArray Prints;
    // The two lists run in parallel: the caption at one index belongs to the sort field at the
    // same index.
    QStringList SortCaptions, SortFields;
};

// The rows in their order, the partner's columns after the quote date (captioned by
// `partnerCaption`), then the audit columns.
TQuoteDescriptions quoteDescriptions(const TQuoteMember &member, const std::vector<TFieldConfigRow> &rows,
                                     const std::function<QString(const QString &)> &partnerCaption,
                                     bool datesDescending)
{
    const TPartnerMember &partner = member.Partner();
    TQuoteDescriptions d;
    for (const TFieldConfigRow &row : rows) {
        // The type and find type given here are placeholders that the next two statements replace.
        // The display width may be a fraction and is rounded, so 9.6 becomes 10.
        TFieldsData f = entry(row.FieldName, row.DisplayName, int(std::lround(row.DisplayWidth)), "C", "", "A",
                              true);
        f.FieldType = FieldTypeLetter(row.FieldType);
        // The unit is searched as T whatever its layout row says.
        f.FindType = row.FieldName == QLatin1String("ENDPRODUCT_UNIT") ? QStringLiteral("T") : row.FindType;
        // The date column carries the word for the total, the type name column the count and the
        // numeric columns their sums. The date and the type name are tested first, so neither is
        // summed.
        if (row.FieldName == kDate)
            f.FooterKind = u8("合计:");
        else if (row.FieldName == kTypeName)
            f.FooterKind = QStringLiteral("@Count");
        else if (f.FieldType == QLatin1String("N"))
            f.FooterKind = QStringLiteral("@Sum");
        d.Fields.push_back(f);
        d.Prints.push_back(printable(row.FieldName, row.DisplayName));
        // With datesDescending the quote date is offered as ENDPRODUCT_QUOTE_DATE DESC under its
        // plain caption; fields without _DATE in their name are offered as they are.
        if (OfferedForSorting(row)) {
            d.SortCaptions << row.DisplayName;
            d.SortFields << (row.FieldName.contains(QLatin1String("_DATE")) && datesDescending
                                 ? row.FieldName + QStringLiteral(" DESC")
                                 : row.FieldName);
        }
        // The partner's columns hang on the date row: a layout without that row gets none of them.
        if (row.FieldName != kDate)
            continue;
        // Number and name are shown, the other four start hidden, and all six become print
        // entries. The region name has neither a find type nor a table qualifier.
        const TFieldsData joined[] = {
            entry(partner.NumberColumn(), partnerCaption(partner.NumberColumn()), 20, "C", "T", "B", true),
            entry(partner.NameColumn(), partnerCaption(partner.NameColumn()), 30, "C", "T", "B", true),
            entry(partner.RegionName(), partner.Say("客户区域"), 20, "C", "", "", false),
            entry(partner.Column("_RELATION_NAME"), partnerCaption(partner.Column("_RELATION_NAME")), 20, "C",
                  "T", "B", false),
            entry(partner.Column("_PHONE"), partnerCaption(partner.Column("_PHONE")), 20, "C", "BS", "B", false),
            entry(partner.Column("_ADD"), partnerCaption(partner.Column("_ADD")), 20, "C", "T", "B", false),
        };
        for (const TFieldsData &j : joined) {
            d.Fields.push_back(j);
            d.Prints.push_back(printable(j.FieldName, j.DisplayName));
        }
    }
    // An empty layout yields an empty result, not the audit columns alone.
    if (!rows.empty())
        for (auto [f, c, t, k] : {std::tuple{"CREATE_NAME", "建档人员", "C", "T"},
                                  std::tuple{"CREATE_DATE", "建档日期", "D", "D"},
                                  std::tuple{"EDIT_NAME", "修改人员", "C", "T"},
                                  std::tuple{"EDIT_DATE", "修改日期", "D", "D"}}) {
            d.Fields.push_back(entry(QString::fromLatin1(f), u8(c), 0, t, k, "A", true));
            d.Prints.push_back(printable(QString::fromLatin1(f), u8(c)));
        }
    return d;
}

// A fresh installation's quote list prints the columns it shows over the default rows, the
// columns its footer sums totalled.
TReportKeyRegistrar firstRunTemplate(const TQuoteMember &(*member)())
{
    // The work is inside the lambdas, so the descriptor is reached through the function pointer
    // when the key or the fields are asked for.
    return TReportKeyRegistrar([member] { return member().ReportKey; }, [member] {
        const TQuoteMember &m = member();
        const TPartnerMember &partner = m.Partner();
        // The default rows are used for the captions too, so the template does not depend on any
        // stored layout. The false affects only the sort choices, which are not passed on.
        const TQuoteDescriptions d = quoteDescriptions(
            m, m.Fields().DefaultRows,
            [&partner](const QString &field) {
                for (const TFieldConfigRow &row : partner.Fields().DefaultRows)
                    if (row.FieldName == field)
                        return row.DisplayName;
                return QString();
            },
            false);
        return QuoteKeyFields(d.Fields, d.Prints);
    });
}

const TReportKeyRegistrar printKeys[] = {firstRunTemplate(&ProviderQuotes), firstRunTemplate(&ClientQuotes)};

} // namespace

void TQuoteForm::RefreshFieldDescriptions()
{
    const TPartnerMember &partner = Member.Partner();
    // Reopened so that captions changed in the partner's configuration since the last read are
    // picked up. The quote layout is only rewound here; Button_OtherClick reopens it itself before
    // it calls this.
    QyPartnerFieldName->CloseData();
    QyPartnerFieldName->OpenData();
    QyFieldName->First();
    const std::vector<TFieldConfigRow> rows = ReadFieldRows(QyFieldName.get());
    // Any value other than the exact yes of the ascending setting gives descending dates.
    const bool descending = GetSetting(u8("日期升序排序")) != u8("是");
    TQuoteDescriptions d = quoteDescriptions(
        Member, rows, [this](const QString &field) { return PartnerFieldCaption(field); }, descending);
    FieldsData = std::move(d.Fields);
    PrintFields = std::move(d.Prints);
    SortCaptions = std::move(d.SortCaptions);
    SortFields = std::move(d.SortFields);
    // The captions of this layout are the program's for the rest of the run.
    for (const TFieldConfigRow &row : rows) {
        // ENDPRODUCT_TEXT_FIELD2 writes to TextCaptions[1], the same string the find dialog shows
        // when it offers remembered values for that field.
        for (int n = 1; n <= 3; ++n)
            if (row.FieldName == QStringLiteral("ENDPRODUCT_TEXT_FIELD%1").arg(n))
                *Member.TextCaptions[n - 1] = row.DisplayName;
        // Like the partner's columns, its captions are published only when the layout contains the
        // date row.
        if (row.FieldName != kDate)
            continue;
        const QString number = PartnerFieldCaption(partner.NumberColumn());
        const QString name = PartnerFieldCaption(partner.NameColumn());
        // Publishing through the partner is optional, but the program-wide captions below are set
        // in any case; the edit dialog builds its partner line from them.
        if (partner.PublishCaption) {
            partner.PublishCaption(partner.NumberColumn(), number);
            partner.PublishCaption(partner.NameColumn(), name);
        }
        (partner.WithKind ? ClientIdCaption : ProviderIdCaption) = number;
        (partner.WithKind ? ClientNameCaption : ProviderNameCaption) = name;
    }
    // The query, the grid and the find dialog are given the same array, so a new layout has to
    // reach all three together.
    Query->SetFieldsData(FieldsData);
    DBGrid1->SetFieldsData(FieldsData);
    FindFormDialog->SetFields(FieldsData);
}

// Loads the list for the current find condition and region, or leaves it alone if that region is
// already loaded. The test does not look at the find condition, so a caller that has changed it
// must clear LoadedRegionCode first.
void TQuoteForm::ReloadQuotes()
{
    // Any call lets the tree's selection load the list again, even one that returns early below.
    SuppressTreeReload = false;
    if (Query->Active() && LoadedRegionCode == RegionCode)
        return;
    // A row being edited or added would be lost by a reload, so the list stays as it is.
    const TDataSetState state = Query->State();
    if (state == dsEdit || state == dsInsert)
        return;
    // Level 0 is the root, or no node at all, and adds no region condition, so the quotes of every
    // region are listed.
    const int level = m_selected ? TQXTreeView::Level(m_selected) : 0;
    const TPartnerMember &partner = Member.Partner();
    const TSqlCondition region =
        level >= 1 ? partner.RegionCondition(RegionCode, level, QStringLiteral("B")) : TSqlCondition();
    LoadedRegionCode = RegionCode;
    TSqlCondition where = FindCondition.andWith(region);
    AskListOrder(SortClause, SortCaptions, SortFields, SortColumns(FieldsData),
                 QStringLiteral(" ORDER BY ENDPRODUCT_QUOTE_DATE,ENDPRODUCT_NAME,ENDPRODUCT_STANDARD"));
    const QString base = QuoteListStatement(Member);
    // The conditions are joined on with AND, which requires QuoteListStatement to end inside a
    // WHERE clause already. The order clause comes last, and the condition's values travel beside
    // the text in their own order.
    const TSqlCondition statement(base + (where.isEmpty() ? QString() : QStringLiteral(" AND ") + where.sql()) +
                                      SortClause,
                                  where.values());
    try {
        ReloadListGrid(
            DBGrid1, Query, statement,
            [this, &partner] {
                // These six are made visible explicitly: the partner's number and name and the
                // four audit columns.
                for (const QString &f : {partner.NumberColumn(), partner.NameColumn(),
                                         QStringLiteral("CREATE_NAME"), QStringLiteral("CREATE_DATE"),
                                         QStringLiteral("EDIT_NAME"), QStringLiteral("EDIT_DATE")})
                    Query->FieldByName(f)->SetVisible(true);
            },
            [this] { QX3DLabel1->SetCaption(FindText); });
    } catch (...) {
        // The grid gets the focus after a failed load as well, and the error then goes on to the
        // caller.
        DBGrid1->setFocus();
        throw;
    }
    DBGrid1->setFocus();
}

void TQuoteForm::QXTreeViewChange(TTreeNode *node)
{
    // The node, the code and the name are stored before the reload, because ReloadQuotes takes the
    // level from m_selected and the region from RegionCode.
    m_selected = node;
    // With no node selected the list is closed rather than loaded for all regions.
    if (!node) {
        Query->CloseData();
        RegionCode = kRoot;
        RegionName.clear();
        return;
    }
    RegionCode = QXTreeView->GetNodeID(node);
    RegionName = QXTreeView->GetNodeName(node);
    if (!SuppressTreeReload)
        ReloadQuotes();
}

void TQuoteForm::button_findClick(QObject *)
{
    QString text;
    if (!FindFormDialog->AskCondition(FindCondition, text))
        return;
    FindText = u8("查找条件：") + (FindFormDialog->IsAllData() ? u8("全部数据") : text);
    QX3DLabel1->SetCaption(FindText);
    // The region has not changed, so without this ReloadQuotes would return early and the new
    // condition would not be applied.
    LoadedRegionCode.clear();
    SortClause.clear();
    ReloadQuotes();
}

// Opens the dialog on the current quote, or on a new one with `add`. The three pickers are made at
// the first opening and kept for later ones, so the dialog only borrows them and must not free
// them.
void TQuoteForm::OpenEditDialog(bool add)
{
    if (!RegionPicker)
        RegionPicker = Member.Partner().MakeRegionPicker(nullptr);
    if (!TypePicker)
        TypePicker = std::make_unique<TSelectEndproductTypeForm>();
    if (!EmployeePicker)
        EmployeePicker = std::make_unique<TSelectEmployeeForm>();
    // The dialog lives on the stack, so all its links have to be set before ShowOverList, and it
    // is gone when this method returns.
    TEditQuoteForm dialog(Member);
    dialog.FieldQuery = QyFieldName.get();
    dialog.PartnerRegionQuery = QyPartnerRegion.get();
    dialog.PartnerFieldQuery = QyPartnerFieldName.get();
    dialog.RegionPicker = RegionPicker.get();
    dialog.TypePicker = TypePicker.get();
    dialog.EmployeePicker = EmployeePicker.get();
    dialog.AddOnShow = add;
    // The list's own query is handed over, so moves and changes made in the dialog act on the rows
    // of the grid.
    dialog.ShowOverList(Query, Rights, QyFieldName.get(), &CheckData);
}

void TQuoteForm::button_addClick(QObject *)
{
    if (!Rights.Add || !Query->Active())
        return;
    OpenEditDialog(true);
}

void TQuoteForm::button_editClick(QObject *)
{
    if (!Rights.Edit)
        return;
    // An empty list is answered with a prompt here, while a missing right ends the click silently.
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(Member.EmptyEdit);
        return;
    }
    OpenEditDialog(false);
}

void TQuoteForm::DBGrid1DblClick()
{
    // The browse right is enough for a double click, unlike for the edit button; the dialog
    // receives the same Rights to act on.
    if (!Query->Active() || Query->IsEmpty() || !(Rights.Edit || Rights.Browse))
        return;
    OpenEditDialog(false);
}

void TQuoteForm::button_deleteClick(QObject *)
{
    if (!Rights.Delete || !Query->Active() || Query->IsEmpty())
        return;
    if (Query->State() == dsEdit || Query->State() == dsInsert)
        return;
    if (!AskYesNo(u8("请确认是否删除")))
        return;
    DeleteCurrentQuote(Member, Query);
}

void TQuoteForm::button_checkClick(QObject *)
{
    // Quotes carry no approval state.
}

void TQuoteForm::Button_OtherClick(QObject *)
{
    // Tested again although the button is visible only to the administrator, so the rule holds for
    // any other way of reaching this method.
    if (!IsAdministrator) {
        ShowPrompt(u8("只有系统管理员才能设置"));
        return;
    }
    // The flag is copied out because the settings window is destroyed at the end of the block.
    // That happens before the query it was given is closed and reopened below.
    bool changed = false;
    {
        const std::unique_ptr<TSetFieldForm> settings = MakeLayoutWindow(this);
        settings->FieldData = QyFieldName.get();
        ForceFocus(settings.get());
        settings->exec();
        changed = settings->Changed;
    }
    if (!changed)
        return;
    // Every user's grid of this window and of the partner's quote list is laid out anew.
    WhileListBusy(PanelShow, [this] {
        // The layout is read anew before ArrangeFields and RefreshFieldDescriptions, which both
        // work from its rows. The list is closed while its columns are being replaced.
        QyFieldName->CloseData();
        QyFieldName->OpenData();
        Query->CloseData();
        DBGrid1->ClearLayoutAllUsers();
        for (const QString &table : {Member.LayoutTable, Member.ShowLayoutTable}) {
            // A layout left behind is rebuilt from the new layout at its next use.
            (void)ExecSql(QStringLiteral("ZIVavuRiroRizi"), QStringLiteral("DELETE FROM ") + table);
        }
        ArrangeFields();
        RefreshFieldDescriptions();
        LoadedRegionCode.clear();
        ReloadQuotes();
    });
}

void TQuoteForm::button_printClick(QObject *)
{
    if (!Rights.Print || !Query->Active())
        return;
    // ReportKey is the key under which the first-run template was registered, and PrintFields
    // comes from the same quoteDescriptions, so the template and the list name the same columns.
    // An open but empty list is passed on too.
    PrintList({Member.ReportKey, Member.PrintKind, Member.FormKey, Member.ExportName, PrintFields, Rights,
               Query, DBGrid1, RunPrintChooser, {}, true});
}

void TQuoteForm::SpeedButton1Click()
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(Member.EmptyCard);
        return;
    }
    // The button is disabled while the card is open and enabled again on both ways out; the catch
    // block does it for an error before passing that on.
    SpeedButton1->setEnabled(false);
    try {
        // The partner's configuration may be closed at this point, and the card reads its fields
        // from it.
        if (!QyPartnerFieldName->Active())
            QyPartnerFieldName->OpenData();
        TShowPartnerForm card(Member.Partner(), this);
        // The card shows the partner whose key the current quote carries, not the quote itself.
        card.RecordId = Query->FieldByName(Member.PartnerKey())->AsString();
        card.FieldDataSet = QyPartnerFieldName.get();
        ForceFocus(&card);
        card.ShowModal();
    } catch (...) {
        SpeedButton1->setEnabled(true);
        throw;
    }
    SpeedButton1->setEnabled(true);
}

// Shared by the picture and document buttons, which differ in kind, button and refusal text.
// Without a current quote the owner key and the headings stay unset and the opener is still
// called, with the refusal text to hand.
void TQuoteForm::OpenAttachments(int kind, QPushButton *button, const QString &refusal)
{
    TAttachmentOpening opening;
    opening.Button = button;
    opening.OwnerRows = Query;
    opening.Refusal = refusal;
    opening.Rights = Rights;
    if (Query->Active() && !Query->IsEmpty()) {
        opening.OwnerKey = Query->FieldByName(Member.Key)->AsString();
        opening.HeadingText1 = Query->FieldByName(Member.Partner().NameColumn())->AsString();
        opening.HeadingText2 = Query->FieldByName(QStringLiteral("ENDPRODUCT_NAME"))->AsString();
    }
    // The attachment list is chosen by the member's stem together with the kind, so provider and
    // client quotes can each have their own.
    OpenAttachmentList(AttachmentMember(Member.AttachmentStem, TAttachmentKind(kind)), opening);
}

void TQuoteForm::SpeedButton2Click()
{
    OpenAttachments(int(TAttachmentKind::Picture), SpeedButton2, Member.EmptyPictures);
}

void TQuoteForm::SpeedButton4Click()
{
    OpenAttachments(int(TAttachmentKind::Document), SpeedButton4, Member.EmptyDocuments);
}

void TQuoteForm::SpeedButton5Click()
{
    ShowProductCard(Query, SpeedButton5);
}

// The two window classes differ only in the descriptor they pass; everything else follows from
// Member.
TProviderEndproductForm::TProviderEndproductForm(QWidget *owner) : TQuoteForm(ProviderQuotes(), owner) {}

TClientEndproductForm::TClientEndproductForm(QWidget *owner) : TQuoteForm(ClientQuotes(), owner) {}

namespace {
// Registered when the program loads, so that the window can be created by its name.
const TProgramWindowRegistrar providerRegistrar(QStringLiteral("ProviderEndproductForm"),
                                                OwnedWindow<TProviderEndproductForm>);
const TProgramWindowRegistrar clientRegistrar(QStringLiteral("ClientEndproductForm"),
                                              OwnedWindow<TClientEndproductForm>);
} // namespace
