/*
 * Builds and runs a read-only list window of bill lines from a member description holding its
 * fields, statement, captions and handlers. The constructor creates the controls, layouts and
 * fields; FormShow then selects the tree root, asks for the first find and loads the rows. Tree
 * changes and later finds meet in OpenLineQuery, which joins FindCondition, the tree condition and
 * SortClause into one statement. A member with a Grouping supplies its own columns, link buttons
 * and conditions, so most methods branch on it. CurrentNodeId and BuiltNodeId decide together
 * whether a load is needed.
 */
#include "analysis/queries/LineQueryFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "attachments/windows/AttachmentOpener.h"
#include "bills/entry/BillPanelsUnit.h"
#include "bills/lists/BillListFormUnit.h"
#include "bills/lists/BillCaptionsUnit.h"
#include "bills/lists/BillListMemberUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "payments/core/PaymentFieldsUnit.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Controls.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/products/ShowEndProductFormUnit.h"
#include "report/chooser/ListPrintUnit.h"

#include <QPushButton>

#include <algorithm>

namespace {

// The node id in force before a tree node is chosen and again whenever the selection is lost.
const QString kRoot = QStringLiteral("G001");
// Matches no line: the list of a window whose first find was cancelled.
const QString kNothing = QStringLiteral("A.BILL_RECORD_ID ='BILL_RECORD_ID'");

// These names are used both to bind the calculated fields in the constructor and to place the
// columns in ArrangeFields, so the two must agree.
const QString kCostPrice = QStringLiteral("DETAIL_SELL_COST_PRICE");
const QString kCostMoney = QStringLiteral("SELL_COST_MONEY");
const QString kGainMoney = QStringLiteral("SELL_GAIN_MONEY");

// A find entry whose qualifier stands for a table lacking its name would put a column the
// statement does not have into the condition: such an entry describes its column only.
void OfferOnlyTableColumns(TFieldsDataArray &fields, const std::vector<std::pair<QString, QString>> &tables)
{
    // Without a table list nothing can be checked, so the entries keep their find types.
    if (tables.empty())
        return;
    // The column names are read once per table here, not again for each find entry.
    std::vector<std::pair<QString, QStringList>> columns;
    for (const auto &[alias, table] : tables)
        columns.push_back({alias, db::Database::instance().columnNames(table)});
    for (TFieldsData &f : fields) {
        // Entries without a field name or a find type take no part in a search and are left as
        // they are.
        if (f.FieldName.isEmpty() || f.FindType.isEmpty())
            continue;
        // A picked kind ("S") compares the column its choices name.
        const QString compared =
            f.FindType.contains(QLatin1Char('S')) && !f.Choices.isEmpty() ? f.Choices : f.FieldName;
        // Stays false when the entry's qualifier is not among the given aliases, so such an entry
        // also loses its find type.
        bool known = false;
        for (const auto &[alias, names] : columns)
            if (alias == f.TableQualifier)
                known = names.contains(compared, Qt::CaseInsensitive);
        if (!known)
            f.FindType.clear();
    }
}

} // namespace

// Bills and Tree are dereferenced without a check and must be set; a member without a Grouping
// needs Columns as well. The order of the steps matters: layouts are loaded before columns are
// built from them, and fields are added before pointers to them are collected.
TLineQueryForm::TLineQueryForm(const TLineQueryMember &member, QWidget *owner)
    : TQXDForm(owner), Member(member)
{
    const TBillListMember &bills = *member.Bills;
    setObjectName(member.FormName);
    setWindowTitle(member.Caption);
    SizeToMainClient();

    // Find, the moves, print and close: the list is never edited.
    for (QWidget *b : {static_cast<QWidget *>(button_First), static_cast<QWidget *>(button_Prior),
                       static_cast<QWidget *>(button_next), static_cast<QWidget *>(button_Last)})
        b->show();
    for (QWidget *b : {static_cast<QWidget *>(button_add), static_cast<QWidget *>(button_edit),
                       static_cast<QWidget *>(button_delete), static_cast<QWidget *>(button_save),
                       static_cast<QWidget *>(button_cancel), static_cast<QWidget *>(button_check),
                       static_cast<QWidget *>(Button_Other)})
        b->hide();

    TListBodyStyle look;
    look.StripName = QStringLiteral("Panel3");
    look.TitleHeight = member.TitleHeight;
    look.BusyPanel = false;
    look.SelectRows = true;
    // A fixed strip height leaves no room for margins: the buttons and the strip area both get
    // exactly that height further down.
    if (member.StripHeight > 0)
        look.StripMargins = {};
    const TListBody body = BuildListBody(Panel1, look);
    QXTreeView = body.Tree;
    QX3DLabel1 = body.Title;
    DBGrid1 = body.Grid;
    Panel6 = body.StripArea;
    Panel3 = body.Strip;
    const TLineQueryGrouping *grouping = member.Grouping;
    if (grouping) {
        // With a grouping only SpeedButton2 and SpeedButton1 may be found again among the links by
        // name. SpeedButton4 and SpeedButton5 stay null, so code using them belongs to the path
        // without a grouping.
        SpeedButton2 = SpeedButton4 = SpeedButton1 = SpeedButton5 = nullptr;
        for (const TLineQueryLink &link : grouping->Links) {
            QPushButton *b = body.AddButton(link.Name, link.Caption);
            b->setFixedWidth(137);
            m_links.push_back(b);
            // The handler keeps a reference to the link, so the grouping's Links must outlive the
            // window and must not be reallocated. A click on an empty or closed list does nothing,
            // and the button stays disabled while the link's own handler runs.
            connect(b, &QPushButton::clicked, this, ui::handled(b, [this, b, &link] {
                        if (!Query->Active() || Query->IsEmpty())
                            return;
                        const ui::TDisabledWhile held(b);
                        link.Click(*this);
                    }));
        }
        SpeedButton2 = LinkButton(QStringLiteral("SpeedButton2"));
        SpeedButton1 = LinkButton(QStringLiteral("SpeedButton1"));
    } else {
        SpeedButton2 = body.AddButton(QStringLiteral("SpeedButton2"), member.BillButtonCaption);
        SpeedButton4 = body.AddButton(QStringLiteral("SpeedButton4"), u8("相关电子文档资料"));
        SpeedButton1 = body.AddButton(QStringLiteral("SpeedButton1"), member.PartnerButtonCaption);
        SpeedButton5 = body.AddButton(QStringLiteral("SpeedButton5"), u8("产品库存资料"));
        for (QPushButton *b : {SpeedButton2, SpeedButton4, SpeedButton1, SpeedButton5})
            b->setFixedWidth(137);
        // A member without a partner caption still gets the button, only hidden, so the pointer
        // can be used without a null check on this path.
        SpeedButton1->setVisible(!member.PartnerButtonCaption.isEmpty());
    }
    if (member.StripHeight > 0) {
        // Runs after all strip buttons have been added, since it reaches only those that are
        // already direct children of the strip.
        for (QPushButton *b : Panel3->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
            b->setFixedHeight(member.StripHeight);
        Panel6->setFixedHeight(member.StripHeight);
    }
    QX3DLabel1->SetCaption(u8("查找条件："));
    if (member.TreeColor.isValid())
        QXTreeView->SetOwnColor(member.TreeColor);
    if (member.TreeHandCursor)
        QXTreeView->viewport()->setCursor(Qt::PointingHandCursor);

    DBGrid1->SetDataSource(DS.get());
    // The grid layout is kept under the form name unless the member gives a name of its own.
    SetUpListGrid(DBGrid1, Query, member.GridLayoutName.isEmpty() ? member.FormName : member.GridLayoutName,
                  member.GridLayoutTable);
    DBGrid1->SetColor(ui::fromQColor(QColor(203, 151, 255)));
    DBGrid1->SetFixedColor(ui::fromQColor(QColor(70, 194, 255)));
    DBGrid1->SetFooterColor(ui::fromQColor(QColor(Qt::yellow)));
    DBGrid1->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas, const TGridDrawState &state) {
        DBGrid1ApplyCellAttr(canvas, state);
    };

    ComposeName = member.ComposeName;
    ProgramName = member.ProgramName;
    GetMoneyDecimals(bills.MoneyDecimalsKey, MoneyDecimals, MoneyRule);

    // The layouts, seeded when empty; the partner's for its card. A seeding the engine refuses
    // goes to the application's handler and the window opens on the layouts as they are (a
    // refused table stays empty and is seeded at the next opening).
    try {
        if (grouping && grouping->Seed)
            grouping->Seed();
        else
            SeedBillListLayouts(bills, member.PartnerDefaults);
    } catch (const std::exception &e) {
        ui::Application::handleException(this, e);
    }
    // Read after the seeding, so that rows just written to an empty layout table are already
    // included.
    Layouts = LoadBillListLayouts(bills);
    QyPartnerFieldName = std::make_unique<TQXQuery>(this);
    QyPartnerFieldName->SetName(QStringLiteral("QyPartnerFieldName"));
    if (!bills.PartnerLayoutTable.isEmpty())
        QyPartnerFieldName->SQL().SetText(
            FormatSql("SELECT  *  FROM  %s ORDER BY FIELD_ORDER", {SqlName::table(bills.PartnerLayoutTable)}));
    QyRegion = std::make_unique<TQXQuery>(this);
    QyRegion->SetName(QStringLiteral("QyRegion"));
    QyRegion->SQL().SetText(FormatSql("SELECT  *  FROM  %s", {SqlName::table(bills.RegionTable)}));
    QyEndProductType = std::make_unique<TQXQuery>(this);
    QyEndProductType->SetName(QStringLiteral("QyEndProductType"));
    QyEndProductType->SQL().SetText(
        QStringLiteral("SELECT ENDPRODUCT_TYPE_ID,ENDPRODUCT_TYPE_NAME FROM  BOM_ENDPRODUCT_TYPE_TABLE"));

    // The lines: read only, through the member's fields.
    Query->SetCachedUpdates(false);
    Query->SetUpdateObject(nullptr);
    for (const TLineQueryField &f : member.Fields) {
        TField *field = Query->AddField(f.Name, f.Type, f.Size, f.Kind);
        // A lookup field is matched by the same column name on both sides. The key
        // ENDPRODUCT_TYPE_ID selects the product types; every other key falls to the region query,
        // so a lookup into a third table needs a further case here.
        if (f.Kind == fkLookup) {
            field->SetKeyFields(f.LookupKey);
            field->SetLookupKeyFields(f.LookupKey);
            field->SetLookupResultField(f.Name);
            field->SetLookupDataSet(f.LookupKey == QLatin1String("ENDPRODUCT_TYPE_ID") ? QyEndProductType.get()
                                                                                      : QyRegion.get());
        }
    }
    // Field pointers are resolved once and used for every calculated row. The fields must
    // therefore exist by now and must not be recreated while the window lives.
    for (const auto &[shown, stored] : member.ShownCopies)
        m_copies.push_back({Query->FieldByName(shown), Query->FieldByName(stored)});
    for (const auto &[shown, stored] : member.RoundedCopies)
        m_rounded.push_back({Query->FieldByName(shown), Query->FieldByName(stored)});
    // The order here is the order in which QueryCalcFields unpacks the values: number, price,
    // amount due, cost amount, gain. Changing one side alone would calculate with the wrong
    // fields.
    if (member.SaleCosts)
        m_costs = {Query->FieldByName(QStringLiteral("DETAIL_SELL_NUMBER")), Query->FieldByName(kCostPrice),
                   Query->FieldByName(QStringLiteral("NDETAIL_SELL_TAX_SHOULD_MONEY")),
                   Query->FieldByName(kCostMoney), Query->FieldByName(kGainMoney)};
    Query->OnCalcFields = [this](TDataSet *) { QueryCalcFields(); };
    // The product types must be open before the lines, because lookup fields read their names from
    // them.
    Query->BeforeOpen = [this](TDataSet *) {
        if (!QyEndProductType->Active())
            QyEndProductType->OpenData();
    };

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->Caption = member.FindCaption;
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->AllDataText = u8("全部数据");
    FindFormDialog->PopupWindow = [this](QString &value, QString &id, QString &field, TSqlCondition &condition) {
        FindFormDialogPopupWindow(value, id, field, condition);
    };

    // Members with ColumnsAtShow get their columns in FormShow instead. Both calls depend on the
    // layouts and fields prepared above, and ArrangeFields comes first in both places.
    if (!member.ColumnsAtShow) {
        ArrangeFields();
        BuildFixedColumns();
    }

    QyRegion->OpenData();
    SetUpListTree(QXTreeView, member.TreeRootName, *member.Tree, [this](TTreeNode *node) { QXTreeViewChange(node); });
    CurrentNodeId = kRoot;

    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };
    // The link buttons were connected when they were made. The fixed buttons below are partly null
    // under a grouping and could not be connected.
    if (grouping)
        return;
    for (auto [button, slot] : {std::pair{SpeedButton2, &TLineQueryForm::SpeedButton2Click},
                                std::pair{SpeedButton4, &TLineQueryForm::SpeedButton4Click},
                                std::pair{SpeedButton1, &TLineQueryForm::SpeedButton1Click},
                                std::pair{SpeedButton5, &TLineQueryForm::SpeedButton5Click}})
        connect(button, &QPushButton::clicked, this, ui::handled(button, [this, s = slot] { (this->*s)(); }));
}

TLineQueryForm::~TLineQueryForm()
{
    FormDestroy();
}

TLineQueryLayouts LineQueryLayoutsOf(const TBillListLayouts &layouts, bool moneyRight)
{
    TLineQueryLayouts l;
    l.Master = layouts.Master;
    l.Detail = layouts.Detail;
    l.Partner = layouts.Partner;
    l.LedgerMoney = layouts.LedgerMoney;
    l.DateDescending = layouts.DateDescending;
    l.MoneyRight = moneyRight;
    return l;
}

// A grouping builds its columns from the layouts and the summed rows and does not receive the
// money right; the plain path uses the money right and ignores the summed rows.
TBillListColumns LineQueryColumns(const TLineQueryMember &member, const TBillListLayouts &layouts, bool moneyRight,
                                  const std::vector<TFieldConfigRow> &summed)
{
    if (member.Grouping)
        return member.Grouping->BuildColumns(layouts, summed);
    return BuildLineQueryColumns(*member.Columns, LineQueryLayoutsOf(layouts, moneyRight));
}

// Gives the columns as they come from the default layout rows, not from stored ones, and with the
// money right passed as false. A grouping without a summed layout gets an empty row list.
TBillListColumns FreshLineQueryColumns(const TLineQueryMember &member)
{
    const TLineQueryGrouping *g = member.Grouping;
    return LineQueryColumns(member, DefaultBillListLayouts(*member.Bills), false,
                            g && g->SummedLayout ? g->SummedLayout().DefaultRows : std::vector<TFieldConfigRow>());
}

TLineQueryLayouts TLineQueryForm::lineLayouts() const
{
    return LineQueryLayoutsOf(Layouts, Rights.Currency);
}

// The order is fixed: the base form first, then buttons and columns, then the tree root, and the
// find last, because the find dialog needs its fields and the load needs CurrentNode.
void TLineQueryForm::FormShow()
{
    TQXDForm::FormShow();
    // The data source leaves the editing buttons alone: they do not exist here.
    for (auto *b : {&DS->ButtonAdd, &DS->ButtonEdit, &DS->ButtonDelete, &DS->ButtonSave, &DS->ButtonCancel,
                    &DS->ButtonCheck, &DS->ButtonNew})
        *b = nullptr;
    if (Member.Grouping) {
        // The buttons in m_links stand in the same order as the grouping's Links, so one index
        // serves both. A link without an Available function is enabled at each showing; otherwise
        // the function is asked again.
        for (std::size_t i = 0; i < m_links.size(); ++i) {
            const TLineQueryLink &link = Member.Grouping->Links[i];
            m_links[i]->setEnabled(!link.Available || link.Available());
        }
    } else {
        // Without a handler for opening the bill the button stays visible but disabled.
        SpeedButton2->setEnabled(bool(Member.OpenBill));
    }
    // The flag keeps a second showing of the same window from arranging and building the columns
    // again.
    if (Member.ColumnsAtShow && !m_columnsBuilt) {
        ArrangeFields();
        BuildFixedColumns();
    }

    PrepareQuery(QyRegion.get());
    QXTreeView->BuildRoot();
    // CurrentNode is also assigned directly, so the first load finds the root even if selecting it
    // raises no change. An empty tree leaves it null, which OpenLineQuery treats as level 0.
    if (QXTreeView->Root()) {
        QXTreeView->setCurrentItem(QXTreeView->Root());
        CurrentNode = QXTreeView->Root();
    }
    QString text;
    if (FindFormDialog->AskCondition(FindCondition, text)) {
        QX3DLabel1->SetCaption(u8("查找条件：") + text);
    } else {
        // A cancelled first find still opens the query, with a condition matching no line, so the
        // grid shows its columns. A fixed order is set along with it.
        const TLineQueryGrouping *g = Member.Grouping;
        FindCondition = TSqlCondition(g ? g->Nothing : kNothing);
        SortClause = g ? g->NothingSort : QStringLiteral(" ORDER BY B.BILL_ID");
        QX3DLabel1->SetCaption(u8("查找条件：不显示资料"));
    }
    OpenLineQuery();
}

void TLineQueryForm::ArrangeFields()
{
    // The query is closed before its fields are moved; OpenLineQuery opens it again.
    Query->CloseData();
    if (Member.Grouping) {
        // A grouping without its own arrangement keeps the fields in the order they were added.
        if (Member.Grouping->ArrangeFields)
            Member.Grouping->ArrangeFields(*this);
        return;
    }
    (Member.Arrange ? Member.Arrange : &ArrangeLineQueryFields)(lineLayouts(), *Query);
    if (!Member.SaleCosts)
        return;
    // The cost price, cost amount and profit right behind the amount with tax.
    TField *after = Query->FindField(QStringLiteral("NDETAIL_SELL_TAX_SHOULD_MONEY"));
    // Without the amount with tax there is no anchor, and the three fields stay where they are.
    if (!after)
        return;
    for (const QString &name : {kCostPrice, kCostMoney, kGainMoney}) {
        TField *f = Query->FindField(name);
        if (!f)
            continue;
        // The target counts the gap left by the moved field. With the anchor at 5, a field from 2
        // goes to 5, because the anchor slides to 4; a field from 9 goes to 6, because the anchor
        // does not move.
        const int to = f->Index() < after->Index() ? after->Index() : after->Index() + 1;
        Query->MoveField(f, to);
        // Each placed field becomes the anchor for the next, which yields price, cost, gain in
        // that order. A missing field is skipped and the anchor stays.
        after = f;
    }
}

void TLineQueryForm::BuildFixedColumns()
{
    m_columnsBuilt = true;
    const TLineQueryGrouping *grouping = Member.Grouping;
    // Summed rows are loaded only for a grouping that has a summed layout; otherwise the list is
    // empty.
    Columns = LineQueryColumns(Member, Layouts, Rights.Currency,
                               grouping && grouping->SummedLayout ? LoadFieldRows(grouping->SummedLayout())
                                                                  : std::vector<TFieldConfigRow>());
    if (grouping) {
        Query->SetFieldsData(Columns.Fields);
        DBGrid1->SetFieldsData(Columns.Fields);
        // The find works on a copy, so clearing find types there leaves the entries of the query
        // and the grid untouched.
        FindFields = Columns.Fields;
        OfferOnlyTableColumns(FindFields, Member.Grouping->FindTables);
        FindFormDialog->SetFields(FindFields);
        return;
    }
    Query->SetFieldsData(Columns.Fields);
    DBGrid1->SetFieldsData(Columns.Fields);
    // The find searches stored columns: a shown copy by the column it copies, and a line
    // layout row naming no column of the line table is not offered, so no stored name that
    // is not a column reaches the statement.
    FindFields = Columns.Fields;
    const QStringList columns = db::Database::instance().columnNames(Member.Bills->DetailTable);
    for (TFieldsData &d : FindFields) {
        // Only entries qualified with A belong to the line table whose columns were read above;
        // the others are offered unchanged.
        if (d.TableQualifier != QLatin1String("A"))
            continue;
        // The renaming must come before the column check: a shown copy is a calculated name, which
        // the table would not have, and the entry would lose its find type.
        for (const auto &[shown, stored] : Member.ShownCopies)
            if (d.FieldName == shown)
                d.FieldName = stored;
        if (!columns.contains(d.FieldName, Qt::CaseInsensitive))
            d.FindType.clear();
    }
    FindFormDialog->SetFields(FindFields);
}

void TLineQueryForm::OpenLineQuery()
{
    m_creating = false;
    // Choosing the node that is already loaded costs no new query. A caller that changed only the
    // condition must clear BuiltNodeId first, as button_findClick does, or the old rows stay.
    if (Query->Active() && CurrentNodeId == BuiltNodeId)
        return;
    // The root and a missing node both give level 0, which adds no tree condition and so lists all
    // product types or regions.
    const int level = CurrentNode ? TQXTreeView::Level(CurrentNode) : 0;
    const TSqlCondition tree =
        level > 0 ? Member.TreeCondition(CurrentNodeId, level, Member.TreeAlias) : TSqlCondition();
    BuiltNodeId = CurrentNodeId;
    const TSqlCondition where = FindCondition.andWith(tree);
    // A new find clears SortClause before coming here, whereas a cancelled first find has already
    // put a fixed order into it.
    AskListOrder(SortClause, Columns.SortCaptions, Columns.SortItems, SortColumns(Columns.Fields),
                 Member.DefaultSort);
    const QString groupBy = Member.Grouping ? Member.Grouping->GroupBy : QString();
    // The conditions are appended with AND, so the member's statement must already end inside a
    // WHERE clause. Grouping and order follow as plain text, and only the condition's values are
    // bound; a placeholder in any other part would shift them.
    m_statement = TSqlCondition(Member.Statement + (where.isEmpty() ? QString() : QStringLiteral(" AND ") + where.sql()) +
                                    groupBy + SortClause,
                                where.values());
    ReloadListGrid(DBGrid1, Query, m_statement,
                   [this] {
                       if (!Query->Active())
                           return;
                       // Fields the member names as always shown are made visible again after the
                       // grid's own settings; a name the query lacks is skipped.
                       for (const QString &f : Member.AlwaysShown)
                           if (TField *field = Query->FindField(f))
                               field->SetVisible(true);
                   },
                   {});
}

// Narrows the present find to the key of the current row, so the query must be open on a row. The
// column name goes into the text and must come from code, while its value is bound: BILL_RECORD_ID
// gives "A.BILL_RECORD_ID = ?". The tree condition is not included.
TSqlCondition TLineQueryForm::CurrentRowCondition(const QString &keyColumn) const
{
    const TSqlCondition row(QStringLiteral("A.%1 = ?").arg(keyColumn),
                            {Query->FieldByName(keyColumn)->AsString()});
    return row.andWith(FindCondition);
}

QPushButton *TLineQueryForm::LinkButton(const QString &name) const
{
    for (QPushButton *b : m_links)
        if (b->objectName() == name)
            return b;
    // A grouping need not have a button of this name, so callers must expect null.
    return nullptr;
}

void TLineQueryForm::QXTreeViewChange(TTreeNode *node)
{
    CurrentNode = node;
    // Losing the selection empties the list. BuiltNodeId may keep its value, because a closed
    // query is loaded again whatever the node.
    if (!node) {
        Query->CloseData();
        CurrentNodeId = kRoot;
        CurrentNodeName.clear();
        return;
    }
    CurrentNodeId = QXTreeView->GetNodeID(node);
    CurrentNodeName = QXTreeView->GetNodeName(node);
    // While the window is still being set up, a change only records the node; the first load comes
    // from FormShow after the find has been answered.
    if (!Creating())
        OpenLineQuery();
}

void TLineQueryForm::button_findClick(QObject *)
{
    QString text;
    // A cancelled find keeps the present rows, caption and order.
    if (!FindFormDialog->AskCondition(FindCondition, text))
        return;
    QX3DLabel1->SetCaption(u8("查找条件：") + text);
    // Clearing the built node forces a reload although the tree node is the same, and clearing the
    // order lets it be settled anew for the new result.
    BuiltNodeId.clear();
    SortClause.clear();
    OpenLineQuery();
}

void TLineQueryForm::FindFormDialogPopupWindow(QString &value, QString &id, QString &field, TSqlCondition &condition)
{
    TLineQueryPick pick{};
    bool found = false;
    for (const auto &[name, p] : Member.Pickers)
        if (name == field) {
            pick = p;
            found = true;
        }
    // A field without a picker leaves value, id and condition as they came in.
    if (!found)
        return;
    // The null argument only carries the picker's type into the lambda and is never dereferenced.
    auto tree = [this]<class Picker>(Picker *) -> TCodeTreePickerLink {
        if (!TreePicker)
            TreePicker = std::make_unique<Picker>(this);
        return TCodeTreePickerLink(*TreePicker);
    };
    switch (pick) {
    case TLineQueryPick::ProductType: {
        TCodeTreePickerLink link = tree(static_cast<TSelectEndproductTypeForm *>(nullptr));
        // The qualifier must match the alias in the member's statement: product types are compared
        // on the lines as A, regions and into types on the bills as B.
        PickProductTypeCondition(link, value, condition, QStringLiteral("A"));
        break;
    }
    case TLineQueryPick::ProviderRegion: {
        TCodeTreePickerLink link = tree(static_cast<TSelectProviderRegionForm *>(nullptr));
        PickProviderRegionCondition(link, value, condition, QStringLiteral("B"));
        break;
    }
    case TLineQueryPick::ClientRegion: {
        TCodeTreePickerLink link = tree(static_cast<TSelectClientRegionForm *>(nullptr));
        PickClientRegionCondition(link, value, condition, QStringLiteral("B"));
        break;
    }
    case TLineQueryPick::Employee:
        if (!EmployeePicker)
            EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
        TSelectEmployeeForm::SelectEmployeeCondition(EmployeePicker.get(), value, condition);
        break;
    case TLineQueryPick::LineText: {
        // The number is the last character of the field name, and anything but a digit gives 0.
        // For the InOut family 2 selects the second caption and every other number the first.
        const int n = field.right(1).toInt();
        const TBillFamily family = Member.Bills->Family;
        QString caption = family == TBillFamily::InOut
                                    ? IntoOutDetailTextFieldCaption[n == 2 ? 1 : 0]
                                    : BillLineTextCaption(family == TBillFamily::Purchase ? 0 : 1, n);
        // A caption function of the member overrides the family's caption chosen above.
        if (Member.TextPickerCaption)
            caption = Member.TextPickerCaption(n);
        PickRememberedValue(Member.TextPicker + field.right(1), value, id, caption);
        break;
    }
    case TLineQueryPick::BillText: {
        // The clamp keeps the caption index within 0 to 3: a name ending in 3 uses
        // PickBillTextField3 and caption index 2, and one without a final digit counts as 1.
        const int n = std::clamp(field.right(1).toInt(), 1, 4);
        PickRememberedValue(QStringLiteral("PickBillTextField") + QString::number(n), value, id,
                            IntoOutBillTextFieldCaption[n - 1]);
        break;
    }
    case TLineQueryPick::IntoType: {
        TCodeTreePickerLink link = tree(static_cast<TSelectIntoTypeForm *>(nullptr));
        PickIntoTypeCondition(link, value, condition, QStringLiteral("B"));
        break;
    }
    case TLineQueryPick::ClientKind: PickClientKind(value, id); break;
    case TLineQueryPick::ClientByName: PickClientByName(value, id); break;
    case TLineQueryPick::ProviderByName: PickProviderByName(value, id); break;
    case TLineQueryPick::EmployeeName:
        if (!EmployeePicker)
            EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
        SelectEmployeeForFind(EmployeePicker.get(), value, id);
        break;
    }
}

void TLineQueryForm::QueryCalcFields()
{
    // The stored value as it is (a return stays negative; an empty one stays empty).
    for (const auto &[shown, stored] : m_copies) {
        if (stored->IsNull())
            shown->Clear();
        else
            shown->SetValue(stored->Value());
    }
    // Unlike the plain copies, an empty stored value is shown here as a rounded zero.
    for (const auto &[shown, stored] : m_rounded)
        shown->SetAsString(RoundToText(MoneyDecimals, MoneyRule, stored->AsFloat()));
    // Without the currency right the cost amount and the gain are not calculated for the row.
    if (!Member.SaleCosts || !Rights.Currency)
        return;
    // The cost at the price stored on the line, and the amount with tax less that cost.
    const auto &[number, price, due, costMoney, gain] = m_costs;
    // An empty value counts 0, as its text would.
    const QString cost = RoundToText(MoneyDecimals, MoneyRule, number->AsFloat() * price->AsFloat());
    costMoney->SetAsString(cost);
    // The gain is taken from the rounded cost, so the shown figures add up. With two decimals
    // rounded to nearest, 3 at 3.333 costs 10.00, and an amount of 12.00 leaves 2.00, not 2.001.
    gain->SetAsString(RoundToText(MoneyDecimals, MoneyRule, due->AsFloat() - StrToMoney(cost)));
}

void TLineQueryForm::DBGrid1ApplyCellAttr(TCellAttr &canvas, const TGridDrawState &state)
{
    // Cells can be painted for rows outside the loaded view; reading their text would use an
    // invalid row.
    if (!Query->Active() || state.Row < 0 || state.Row >= Query->ViewRowCount())
        return;
    if (Member.Grouping) {
        const QString &red = Member.Grouping->RedBelowZero;
        // A value of exactly zero keeps the normal colour, and a grouping that names no field
        // colours nothing.
        if (!red.isEmpty() && StrToMoney(Query->RowText(state.Row, Query->FieldByName(red), false)) < 0)
            canvas.FontColor = QColor(Qt::red); // 0x0000FF
        return;
    }
    // Reads the row being painted, which is usually not the query's current row, so the field's
    // own value would colour every line alike. Trimming drops padding from the status and type
    // codes.
    auto text = [this, &state](const char *f) {
        return Query->RowText(state.Row, Query->FieldByName(QString::fromLatin1(f)), false).trimmed();
    };
    ColourBillRow(*Member.Bills, text("STATUS"), text("BILL_TYPE"), 0, false, state.Selected, canvas);
}

void TLineQueryForm::button_printClick(QObject *)
{
    if (!Rights.Print || !Query->Active())
        return;
    // A grouping may allow printing an empty list; without one, an empty list goes on to the print
    // dialog.
    if (Member.Grouping && !Member.Grouping->PrintsEmpty && Query->IsEmpty())
        return;
    TListPrint print{Member.ReportKey, Member.PrintTitle, Member.FormName, Member.ExportName,
                     Columns.ListPrint, Rights, Query, DBGrid1, RunPrintChooser};
    print.NumberRows = true;
    print.TotalMarks = Member.Grouping ? Member.Grouping->TotalMarks : Member.TotalMarks;
    print.Owner = this;
    PrintList(print);
}

void TLineQueryForm::SpeedButton2Click()
{
    if (!Member.OpenBill || !Query->Active() || Query->IsEmpty())
        return;
    Member.OpenBill(*this, SpeedButton2);
}

// The attachment list is called even without a current line: the owner key then stays empty, and
// the member's refusal text is passed along.
void TLineQueryForm::SpeedButton4Click()
{
    const TBillListMember &bills = *Member.Bills;
    TAttachmentOpening o;
    o.Button = SpeedButton4;
    o.OwnerRows = Query;
    o.Refusal = Member.NoDocuments;
    if (Query->Active() && !Query->IsEmpty()) {
        o.OwnerKey = Query->FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString();
        o.HeadingText1 = Query->FieldByName(QStringLiteral("BILL_ID"))->AsString();
        o.HeadingText2 = Query->FieldByName(QStringLiteral("BILL_DATE"))->AsString();
        // Bills without a partner have no partner name field to read, so the third heading stays
        // empty.
        if (!bills.PartnerStem.isEmpty())
            o.HeadingText3 = Query->FieldByName(bills.PartnerName())->AsString();
    }
    // Browsed and opened only: no right of the list is handed on.
    o.BrowseOnly = true;
    OpenAttachmentList(AttachmentMember(bills.AttachmentStem, TAttachmentKind::Document), o);
}

void TLineQueryForm::SpeedButton1Click()
{
    const TBillListMember &bills = *Member.Bills;
    // The prompt comes before the check for a card, so an empty list is answered even where the
    // member has no partner card.
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(bills.NoPartnerCard);
        return;
    }
    if (!bills.OpenPartnerCard)
        return;
    // The button is disabled until the method is left, by return or by exception, so a second
    // click cannot open the card twice.
    const ui::TDisabledWhile held(SpeedButton1);
    // The partner's layout is read at the first card and stays open for later ones.
    if (!QyPartnerFieldName->Active())
        QyPartnerFieldName->OpenData();
    bills.OpenPartnerCard(this, Query->FieldByName(bills.PartnerRecordId())->AsString(), QyPartnerFieldName.get());
}

void TLineQueryForm::SpeedButton5Click()
{
    ShowProductCard(Query, SpeedButton5);
}
