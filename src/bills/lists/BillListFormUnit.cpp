/*
 * Runs a bill list window: a region tree and a find dialog choose the bills, a grid shows them,
 * and buttons open, move, approve, delete and print them. The constructor builds the controls,
 * seeds and loads the layouts and describes the columns; FormShow sets the buttons by the user's
 * rights and runs the first query. From then on tree, find and header layout changes go through
 * BuildBillQuery, which does nothing while the region is unchanged, so a caller that needs a fresh
 * result clears BuiltRegionId first. Commands that write share the list query and choose its
 * update object: full for most, move-only while a bill is moved.
 */
#include "bills/lists/BillListFormUnit.h"

#include "Fun/BillSaveUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXStockUnit.h"
#include "Fun/QXTreeUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "attachments/windows/AttachmentOpener.h"
#include "bills/entry/BillApprovalUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Controls.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"

#include <QLayout>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kDb = QStringLiteral("ZIVavuRiroRizi");
// The region taken as current before a tree node is chosen and again when the tree has none.
const QString kRoot = QStringLiteral("G001");

// A new record being entered counts as editing, just as a changed one does.
bool editing(const TDataSet *ds) { return ds->State() == dsEdit || ds->State() == dsInsert; }

} // namespace

// The order of the steps matters: layouts are seeded before they are read, the query gets its
// fields before they are arranged and described, and the find dialog exists before it receives the
// descriptions. No bills are read here; that waits for FormShow.
TBillListForm::TBillListForm(const TBillListMember &member, QWidget *owner)
    : TQXDForm(owner), Member(member)
{
    setObjectName(member.FormName);
    setWindowTitle(member.Caption);
    SizeToMainClient();

    // The casts give the list one element type; without them the buttons' different classes could
    // not share a braced list.
    for (QWidget *b : {static_cast<QWidget *>(button_First), static_cast<QWidget *>(button_Prior),
                       static_cast<QWidget *>(button_next), static_cast<QWidget *>(button_Last),
                       static_cast<QWidget *>(Button_Other)})
        b->show();
    Button_Other->setText(u8("移动"));
    // Approval and its withdrawal from the list, by the verify right.
    button_check->setText(u8("审核"));
    button_check->show();
    Button_Set = AddToolButton(QStringLiteral("Button_Set"), u8("设置"));
    // The close button stays last.
    button_close->parentWidget()->layout()->removeWidget(button_close);
    button_close->parentWidget()->layout()->addWidget(button_close);

    // Tree left; title line, grid and the bar of link buttons right.
    TListBodyStyle look;
    look.StripName = QStringLiteral("Panel3");
    look.SelectRows = true;
    const TListBody body = BuildListBody(Panel1, look);
    QXTreeView = body.Tree;
    QX3DLabel1 = body.Title;
    DBGrid1 = body.Grid;
    PanelShow = body.Busy;
    Panel6 = body.StripArea;
    Panel3 = body.Strip;
    const bool purchase = member.Family == TBillFamily::Purchase;
    SpeedButton3 = body.AddButton(QStringLiteral("SpeedButton3"), purchase ? u8("采购付款资料") : u8("销售收款资料"));
    SpeedButton2 = body.AddButton(QStringLiteral("SpeedButton2"), u8("单据产品明细资料"));
    SpeedButton4 = body.AddButton(QStringLiteral("SpeedButton4"), u8("相关电子文档资料"));
    SpeedButton1 = body.AddButton(QStringLiteral("SpeedButton1"), purchase ? u8("相关厂商资料") : u8("相关客户资料"));
    // Hidden from the start; FormShow gives it a place in the bar only when the member's payment
    // mode is 1.
    SpeedButton3->hide();
    // Bills without a partner have no partner card and no payments.
    SpeedButton1->setVisible(member.HasPartner());

    DBGrid1->SetDataSource(DS.get());
    SetUpListGrid(DBGrid1, Query, member.FormName, member.GridLayoutTable);
    ApplyBillListGridColours(member, *DBGrid1);
    DBGrid1->OnApplyCellAttr = [this](TQXNDBGrid *, TField *f, TCellAttr &canvas,
                                      const TGridDrawState &state) {
        DBGrid1ApplyCellAttr(f, canvas, state);
    };
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            ui::handled(DBGrid1, [this] { DBGrid1DblClick(); }));

    ComposeName = member.ComposeName;
    ProgramName = member.ProgramName;

    // Settings of the family.
    Settings = TBillListSettings::Load(member);
    if (member.Family == TBillFamily::Sale)
        LoadIntegralSettings();

    // The layouts, seeded on a first run; the line layout must hold the quantity.
    SeedBillListLayouts(member);
    // Comes after seeding, so freshly written default rows count. A missing quantity row only
    // brings a message; the window opens all the same.
    if (GetSqlValue(kDb,
                    FormatSql("SELECT FIELD_NAME FROM %s WHERE FIELD_NAME = ?",
                              {SqlName::table(member.DetailLayoutTable)}),
                    {member.LineQuantityField})
            .isEmpty())
        ShowPrompt(u8("产品数量字段必须选择: 1产品数量字段"));
    // These queries are only prepared with their text here. They are opened when a layout is
    // edited or a partner card is shown, while the columns themselves come from
    // LoadBillListLayouts.
    auto layout = [this](std::unique_ptr<TQXQuery> &q, const char *name, const QString &table) {
        q = std::make_unique<TQXQuery>(this);
        q->SetName(QString::fromLatin1(name));
        q->SQL().SetText(FormatSql("SELECT  *  FROM  %s  ORDER BY FIELD_ORDER", {SqlName::table(table)}));
    };
    layout(QyFieldName, "QyFieldName", member.MasterLayoutTable);
    layout(QyFieldNameDetail, "QyFieldNameDetail", member.DetailLayoutTable);
    if (!member.PartnerLayoutTable.isEmpty())
        layout(QyPartnerFieldName, "QyPartnerFieldName", member.PartnerLayoutTable);
    layout(QyEndProductFieldName, "QyEndProductFieldName", QStringLiteral("SYS_ENDPRODUCT_FIELD_TABLE"));

    // The list query: the family's configuration, then its fields in their design order.
    QyLines = std::make_unique<TQXQuery>(this);
    QyLines->SetName(QStringLiteral("QyLines"));
    QyLines->SetCachedUpdates(true);
    QyRegion = std::make_unique<TQXQuery>(this);
    QyRegion->SetName(QStringLiteral("QyRegion"));
    QyRegion->SQL().SetText(FormatSql("SELECT  *  FROM  %s", {SqlName::table(member.RegionTable)}));
    SetUpBillListQueries(member, Settings, Setup, *Query, *QyLines);
    Query->ActiveStatus = true;
    defineQueryFields();

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->Caption = member.FindCaption;
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->AllDataText = u8("全部数据");
    FindFormDialog->PopupWindow = [this](QString &value, QString &id, QString &field,
                                         TSqlCondition &condition) {
        FindFormDialogPopupWindow(value, id, field, condition);
    };

    // Must follow the seeding above, or a first run would read empty tables and the list would
    // have only its status and type columns.
    Layouts = LoadBillListLayouts(member);
    // A missing or blank caption in the line layout falls back to the built-in text, so the three
    // product captions are not empty.
    const auto productCaption = [this](const char *field, const char *fallback) {
        const QString c = DetailFieldCaption(Layouts, QString::fromLatin1(field));
        return c.isEmpty() ? u8(fallback) : c;
    };
    ProductIdCaption = productCaption("ENDPRODUCT_ID", "产品编号");
    ProductNameCaption = productCaption("ENDPRODUCT_NAME", "产品名称");
    ProductStandardCaption = productCaption("ENDPRODUCT_STANDARD", "产品规格");
    // Arranging goes by the rows in Layouts, and the descriptions take their list of valid names
    // from the query's fields, so both need the field definitions made above.
    ArrangeBillFields();
    BuildFieldDescriptions();

    QyRegion->OpenData();
    // The handler may be called while the tree is being filled; it runs no query as long as
    // Creating() holds.
    SetUpListTree(QXTreeView, member.RegionRootName, *member.RegionTree,
                  [this](TTreeNode *node) { QXTreeViewChange(node); });
    CurrentRegionId = kRoot;

    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    Button_Other->OnClick = [this](QObject *s) { Button_OtherClick(s); };
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };
    Button_Set->OnClick = [this](QObject *s) { Button_SetClick(s); };
    // The slot is copied into the lambda under a new name because a structured binding cannot be
    // captured directly in C++17.
    for (auto [button, slot] : {std::pair{SpeedButton2, &TBillListForm::SpeedButton2Click},
                                std::pair{SpeedButton1, &TBillListForm::SpeedButton1Click},
                                std::pair{SpeedButton3, &TBillListForm::SpeedButton3Click},
                                std::pair{SpeedButton4, &TBillListForm::SpeedButton4Click}})
        connect(button, &QPushButton::clicked, this,
                ui::handled(button, [this, s = slot] { (this->*s)(); }));
}

TBillListForm::~TBillListForm()
{
    FormDestroy();
}

void TBillListForm::defineQueryFields()
{
    DefineBillListFields(Member, *Query, QyRegion.get(), Settings, Layouts);
    // Made once and kept, so later deletes all use the same helper.
    if (!m_deletes)
        m_deletes = std::make_unique<TBillListDeletes>(Member, *Query, this);
}

// Settles the buttons first and the data last. The find dialog is asked before the first query, so
// the whole list is not read just to be narrowed afterwards.
void TBillListForm::FormShow()
{
    TQXDForm::FormShow();
    // With payments by bill the payments button leads the bar: the four at top 1, 137 apart.
    if (Member.PaymentMode && Member.PaymentMode() == 1)
        PlaceStripButtons(Panel3, {{SpeedButton3, 120}, {SpeedButton2, 257}, {SpeedButton4, 394},
                                   {SpeedButton1, 531}},
                          1, 137);
    SpeedButton3->setEnabled(bool(BillPaymentsOpener(Member.Family)));
    // Shown to administrators only, and usable only if the family can edit at least one of its two
    // layouts.
    Button_Set->setVisible(IsAdministrator);
    Button_Set->setEnabled(bool(Member.EditHeaderLayout) || bool(Member.EditLineLayout));
    // The entry window's commands follow the add right; without an entry window they stay off.
    const bool entry = bool(Member.OpenEntryWindow);
    button_add->setEnabled(entry && Rights.Add);
    button_edit->setEnabled(entry && Rights.Edit);
    SpeedButton2->setEnabled(entry);
    // The list is edited through the entry window and the move; whenever its query is being
    // edited, its own 保存 and 取消 follow that state, so the window can always leave it.
    button_save->setEnabled(editing(Query));
    button_cancel->setEnabled(editing(Query));
    DS->ButtonNew = nullptr;
    DS->ButtonAdd = nullptr;
    DS->ButtonEdit = nullptr;
    // 移动 changes the bill: it follows the edit right.
    Button_Other->setEnabled(Rights.Edit);

    PrepareQuery(QyRegion.get());
    PrepareQuery(QyLines.get());
    QXTreeView->BuildRoot();
    // Choosing the root can call QXTreeViewChange, but the window still counts as being created,
    // so no query runs yet. The one at the end of this method then runs with the find condition
    // known.
    if (QXTreeView->Root()) {
        QXTreeView->setCurrentItem(QXTreeView->Root());
        CurrentNode = QXTreeView->Root();
    }
    QString text;
    // Cancelling the dialog does not skip the query: it runs with a condition that matches
    // nothing, so the grid shows its columns without rows. The sort clause is preset by bill
    // number, for alias A as " ORDER BY A.BILL_ID".
    if (FindFormDialog->AskCondition(FindCondition, text)) {
        QX3DLabel1->SetCaption(u8("查找条件：") + text);
    } else {
        ShowNothing = true;
        SortClause = QStringLiteral(" ORDER BY ") +
                     (Member.HeaderAlias.isEmpty() ? QString() : Member.HeaderAlias + QLatin1Char('.')) +
                     QStringLiteral("BILL_ID");
        QX3DLabel1->SetCaption(u8("查找条件：不显示资料"));
    }
    BuildBillQuery();
}

void TBillListForm::ArrangeBillFields()
{
    Query->CloseData();
    ArrangeBillListFields(Member, Layouts, *Query);
}

// The names are refreshed on each call because loading the layouts leaves QueryFields empty, and
// an empty list lets every stored row through. Query, grid and find dialog receive the same
// descriptions, so they must be set together.
void TBillListForm::BuildFieldDescriptions()
{
    Layouts.QueryFields.clear();
    for (int i = 0; i < Query->FieldCount(); ++i)
        Layouts.QueryFields << Query->Fields(i)->FieldName();
    Columns = BuildBillListColumns(Member, Layouts);
    Query->SetFieldsData(Columns.Fields);
    DBGrid1->SetFieldsData(Columns.Fields);
    FindFormDialog->SetFields(Columns.Fields);
}

void TBillListForm::BuildBillQuery()
{
    // Read before the flag is cleared: the first call must go on even if the query is already open
    // for this region.
    const bool first = Creating();
    m_creating = false;
    // Choosing the same node again costs nothing. Clearing BuiltRegionId defeats this test, which
    // is how a new find condition takes effect within one region.
    if (!first && Query->Active() && BuiltRegionId == CurrentRegionId)
        return;
    // Reopening would lose the edit in progress. BuiltRegionId has not been changed yet, so the
    // next call for the new region is not taken as already done.
    if (editing(Query))
        return;
    const int level = CurrentNode ? TQXTreeView::Level(CurrentNode) : 0;
    // The root is level 0 and adds no condition, so it shows the bills of every region; deeper
    // nodes let the member build the condition from id and level.
    const TSqlCondition region =
        level > 0 ? Member.RegionCondition(CurrentRegionId, level, Member.HeaderAlias) : TSqlCondition();
    // Set before the query opens. If the opening fails and the query is left inactive, the
    // Active() test above still lets the next call through.
    BuiltRegionId = CurrentRegionId;
    const TSqlCondition find = ShowNothing ? TSqlCondition(QStringLiteral("1 = 0")) : FindCondition;
    const TSqlCondition where = find.andWith(region);

    AskListOrder(SortClause, Columns.SortCaptions, Columns.SortItems, SortColumns(Columns.Fields),
                 Member.DefaultSort);
    const TSqlCondition statement = BillListStatement(Member, where, SortClause);

    // Runs on success and on failure alike, so the DisableControls below is always matched; a grid
    // left disabled would stop following the query.
    auto done = [this] {
        Query->EnableControls();
        DBGrid1->setFocus();
    };
    Query->DisableControls();
    try {
        Query->CloseData();
        Query->SetStatement(statement);
        Query->OpenData();
        // Arranging hides every field but the first and shows again only the status and audit
        // ones. BILL_ID here and the partner's name below have to be made visible separately.
        if (Query->Active())
            for (const char *f : {"BILL_ID", "CREATE_NAME", "VERIFY_DATE", "VERIFY_NAME",
                                  "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"})
                Query->FieldByName(QString::fromLatin1(f))->SetVisible(true);
        if (Query->Active() && Member.HasPartner())
            Query->FieldByName(Member.PartnerName())->SetVisible(true);
    } catch (...) {
        done();
        throw;
    }
    done();
}

void TBillListForm::QXTreeViewChange(TTreeNode *node)
{
    CurrentNode = node;
    // Without a node the list is emptied by closing the query, and the region falls back to the
    // root so that later code has a usable id.
    if (!node) {
        Query->CloseData();
        CurrentRegionId = kRoot;
        CurrentRegionName.clear();
        return;
    }
    CurrentRegionId = QXTreeView->GetNodeID(node);
    CurrentRegionName = QXTreeView->GetNodeName(node);
    if (!Creating())
        BuildBillQuery();
}

void TBillListForm::button_findClick(QObject *)
{
    QString text;
    // Cancelling leaves the list, its title and its order as they are.
    if (!FindFormDialog->AskCondition(FindCondition, text))
        return;
    ShowNothing = false;
    QX3DLabel1->SetCaption(u8("查找条件：") + text);
    // The region has usually not changed after a find, so without this BuildBillQuery would return
    // at once and keep the old rows.
    BuiltRegionId.clear();
    SortClause.clear();
    BuildBillQuery();
}

// Chooses the helper window for the field being searched. Phone and employee fill in a whole
// condition, the others a value and its id. A field without a matching branch, or whose optional
// picker the member does not supply, leaves the arguments untouched.
void TBillListForm::FindFormDialogPopupWindow(QString &value, QString &id, QString &field,
                                              TSqlCondition &condition)
{
    const TBillListMember &m = Member;
    if (field == m.PartnerPhone() && m.AskPhone) {
        m.AskPhone(value, condition, QStringLiteral("B"));
    } else if (field.startsWith(QLatin1String("BILL_TEXT_FIELD")) && field.size() == 16 &&
               field.right(1) >= QLatin1String("1") && field.right(1) <= QLatin1String("4")) {
        // Reached for BILL_TEXT_FIELD1 to BILL_TEXT_FIELD4: the prefix has 15 characters and one
        // digit makes 16. BILL_TEXT_FIELD10 has 17 and is not taken here.
        QString caption;
        for (const TFieldConfigRow &r : Layouts.Master)
            if (r.FieldName == field)
                caption = r.DisplayName;
        // The digit also picks the remembered list: the third text field uses the member's
        // TextFieldPicker name followed by 3.
        PickRememberedValue(m.TextFieldPicker + field.right(1), value, id, caption);
    } else if (field == QLatin1String("BILL_EMPLOYEE_NAME")) {
        if (!EmployeePicker)
            EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
        TSelectEmployeeForm::SelectEmployeeCondition(EmployeePicker.get(), value, condition);
    } else if (field == m.PartnerName() && m.PickPartnerByName) {
        m.PickPartnerByName(value, id);
    } else if (field == m.PartnerKindField && m.PickPartnerKind) {
        m.PickPartnerKind(value, id);
    }
}

// Two tests choose among four colours: any status but 未审核 counts as approved, and any type but the
// member's ReceiptType as the other kind. An invalid colour in the member's table means that the
// cell keeps what it had.
void ColourBillRow(const TBillListMember &m, const QString &status, const QString &type,
                   double owed, bool payments, bool selected, TCellAttr &canvas)
{
    const bool receipt = type == m.ReceiptType;
    const bool unapproved = status == u8("未审核");
    const TBillRowColours &c = m.RowColours;
    // A selected row changes its font colour only and returns, so its background and the owed
    // colour below do not apply.
    if (selected) {
        const QColor &font = unapproved ? (receipt ? c.SelectedUnapprovedReceipt : c.SelectedUnapprovedOther)
                                        : (receipt ? c.SelectedApprovedReceipt : c.SelectedApprovedOther);
        if (font.isValid())
            canvas.FontColor = font;
        return;
    }
    const QColor &brush = unapproved ? (receipt ? c.UnapprovedReceipt : c.UnapprovedOther)
                                     : (receipt ? c.ApprovedReceipt : c.ApprovedOther);
    if (brush.isValid())
        canvas.Brush = brush;
    // The owed colour needs all of it: an approved bill, the member's switch, payments in use and
    // an amount other than 0. An overpaid bill at -5 is coloured as well as one owing 5; the other
    // unselected rows get the normal text colour.
    canvas.FontColor = !unapproved && m.OwedFontOnApproved && payments && owed != 0
                           ? QColor(168, 54, 0)
                           : ui::toQColor(ui::clWindowText);
}

void TBillListForm::DBGrid1ApplyCellAttr(TField *, TCellAttr &canvas, const TGridDrawState &state)
{
    // Painting can ask for a row while the query is closed or beyond its last row, when there is
    // no text to read.
    if (!Query->Active() || state.Row < 0 || state.Row >= Query->ViewRowCount())
        return;
    // Reads by row number, since the row being painted is often not the query's current record.
    auto text = [this, &state](const QString &f) {
        return Query->RowText(state.Row, Query->FieldByName(f), false).trimmed();
    };
    ColourBillRow(Member, text(QStringLiteral("STATUS")), text(QStringLiteral("BILL_TYPE")),
                  Member.HasPartner() ? StrToMoney(text(Member.Owe)) : 0, Layouts.Payments,
                  state.Selected, canvas);
}



void TBillListForm::button_deleteClick(QObject *sender)
{
    if (!Query->Active() || Query->IsEmpty() || !Rights.Delete)
        return;
    Query->SetUpdateObject(&Setup.full);
    // The ordinary delete of the base form is handed over as a callback, so m_deletes decides when
    // it runs and can do its own work around it.
    m_deletes->Run([&] { TQXDForm::button_deleteClick(sender); });
}

void TBillListForm::button_cancelClick(QObject *sender)
{
    // A line the entry window left being entered, and a new bill still only in the cache,
    // go with the header's edit.
    if (QyLines->Active() && editing(QyLines.get()))
        QyLines->CancelData();
    // A true result means that a bill existing only in the cache has been dropped, which leaves
    // nothing for the base form's cancel to do.
    if (!TBillSave::DropCachedHeader(*Query))
        TQXDForm::button_cancelClick(sender);
}

void TBillListForm::button_printClick(QObject *)
{
    PrintBillList(this, Member, *Query, Columns, DBGrid1, Rights);
}

// Shared by add, edit, the line button and the double click; each passes its own button, the
// double click none. The early return comes before the restoring object exists, so a family
// without an entry window does not get its buttons switched on.
void TBillListForm::OpenEntryWindow(QWidget *button)
{
    if (!Member.OpenEntryWindow)
        return;
    Query->SetUpdateObject(&Setup.full);
    // Its destructor runs when the entry window call returns and also when it throws, so the
    // opening buttons cannot stay disabled. Add and edit go back to what the rights allow, not
    // simply to on.
    struct TRestore
    {
        TBillListForm *f;
        QWidget *button;
        ~TRestore()
        {
            f->button_add->setEnabled(f->Rights.Add);
            f->button_edit->setEnabled(f->Rights.Edit);
            f->SpeedButton2->setEnabled(true);
            f->DoubleClickOpen = false;
        }
    } restore{this, button};
    // Either all three openers are held while the window opens or only the one pressed. For a
    // double click there is no button to hold, and DoubleClickOpen does that job.
    if (Member.EntryHoldsEveryOpener) {
        for (QWidget *opener : {static_cast<QWidget *>(button_add), static_cast<QWidget *>(button_edit),
                                static_cast<QWidget *>(SpeedButton2)})
            opener->setEnabled(false);
    } else if (button) {
        button->setEnabled(false);
    }
    // The pickers are made on first use and kept for later openings. They must be there before the
    // call below, which hands this form to the entry window.
    if (!ProductPicker)
        ProductPicker = std::make_unique<TSelectEndproductEditForm>(this);
    if (!EmployeePicker)
        EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
    if (!RegionPicker)
        RegionPicker = Member.MakeRegionPicker(this);
    Member.OpenEntryWindow(*this);
}

void TBillListForm::button_addClick(QObject *) { OpenEntryWindow(button_add); }
void TBillListForm::button_editClick(QObject *) { OpenEntryWindow(button_edit); }
void TBillListForm::SpeedButton2Click() { OpenEntryWindow(SpeedButton2); }

void TBillListForm::DBGrid1DblClick()
{
    // The second test is needed here too: OpenEntryWindow would return before creating the object
    // that resets DoubleClickOpen, and every later double click would be ignored.
    if (DoubleClickOpen || !Member.OpenEntryWindow)
        return;
    DoubleClickOpen = true;
    OpenEntryWindow(nullptr);
}

void TBillListForm::button_checkClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty() || !Rights.Verify)
        return;
    RunBillApproval(this, *Query, BillListApproval(Member, *Query, Setup, Settings));
}

void TBillListForm::SpeedButton1Click()
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(Member.NoPartnerCard);
        return;
    }
    // The layout query exists only for a member with a partner layout table, so the pointer is
    // tested along with the callback.
    if (!Member.OpenPartnerCard || !QyPartnerFieldName)
        return;
    // Keeps the button disabled until this method is left, by whichever way, so a second click
    // cannot open another card meanwhile.
    const ui::TDisabledWhile held(SpeedButton1);
    if (!QyPartnerFieldName->Active())
        QyPartnerFieldName->OpenData();
    Member.OpenPartnerCard(this, Query->FieldByName(Member.PartnerRecordId())->AsString(),
                           QyPartnerFieldName.get());
}

void TBillListForm::SpeedButton3Click()
{
    if (!EmployeePicker)
        EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
    TBillPaymentsOpening o;
    o.Owner = this;
    o.Bills = Query;
    // A member may ask for the partner layout, but without a partner layout table that query is
    // null and the header layout is used instead.
    o.HeaderLayout = Member.PaymentsOverPartnerLayout && QyPartnerFieldName ? QyPartnerFieldName.get()
                                                                            : QyFieldName.get();
    o.Regions = QyRegion.get();
    o.EmployeePicker = EmployeePicker.get();
    OpenBillPayments(Member, o, QXChild, SpeedButton3, Setup);
}

// Moves the current bill to another tree node. The checks run from cheap to costly: right, bill
// present, stored status, then the picker; only a really different node leads to a write.
void TBillListForm::Button_OtherClick(QObject *)
{
    const TBillListMember &m = Member;
    if (!Rights.Edit)
        return;
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(m.NoBillToMove);
        return;
    }
    // Judged by the stored status: another window may have approved the bill since the list
    // read it; the list then shows it as stored.
    QString status = Query->FieldByName(QStringLiteral("STATUS"))->AsString();
    if (QString stored; Query->StoredStatusChanged(stored)) {
        Query->RereadRow();
        status = stored;
    }
    if (status != u8("未审核")) {
        ShowPrompt(m.OnlyUnapprovedMove);
        return;
    }
    if (!MovePicker)
        MovePicker = m.MakeMovePicker(this);
    ForceFocus(MovePicker.get());
    if (MovePicker->exec() != QDialog::Accepted)
        return;
    // The same node again would only stamp the edit columns, so nothing is written.
    if (MovePicker->NodeID == Query->FieldByName(m.TreeId())->AsString())
        return;
    // Only the tree column and the edit columns are written, so whatever another window saved
    // in the bill since the list read it stays; the list then shows the bill as stored.
    Query->SetUpdateObject(&Setup.moveOnly);
    // Set around the whole edit and reset on both ways out; left on, it would let later edits of
    // this query pass unchecked.
    Query->Internal = true;
    try {
        Query->ModifyData();
        Query->FieldByName(m.TreeId())->SetAsString(MovePicker->NodeID);
        // The silent flag skips the checks; a member that has them run on a move runs them here.
        if (m.MoveChecked && !Query->CheckBeforePost())
            Abort();
        Query->PostData();
    } catch (...) {
        Query->Internal = false;
        // The failure may come before the edit began or after it ended, so it is cancelled only if
        // one is still open.
        if (editing(Query))
            Query->CancelData();
        // Add, edit, delete and approval write more columns than a move, so the move-only
        // statements must not stay behind, whether the move worked or not.
        Query->SetUpdateObject(&Setup.full);
        return;
    }
    Query->Internal = false;
    Query->SetUpdateObject(&Setup.full);
    Query->RereadRow();
}

void TBillListForm::SpeedButton4Click()
{
    const TBillListMember &m = Member;
    TAttachmentOpening o;
    o.Button = SpeedButton4;
    o.OwnerRows = Query;
    o.Refusal = m.NoBillDocuments;
    // Without a bill the key and headings stay empty and the opening call is still made, with the
    // member's refusal text at hand.
    if (Query->Active() && !Query->IsEmpty()) {
        o.OwnerKey = Query->FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString();
        o.HeadingText1 = Query->FieldByName(QStringLiteral("BILL_ID"))->AsString();
        o.HeadingText2 = Query->FieldByName(QStringLiteral("BILL_DATE"))->AsString();
        if (m.HasPartner())
            o.HeadingText3 = Query->FieldByName(m.PartnerName())->AsString();
    }
    o.Rights = Rights;
    OpenAttachmentList(AttachmentMember(m.AttachmentStem, TAttachmentKind::Document), o);
}

void TBillListForm::Button_SetClick(QObject *)
{
    const TBillListMember &m = Member;
    if (!IsAdministrator) {
        ShowPrompt(u8("只有系统管理员才能设置"));
        return;
    }
    const int choice = SelectOneOfTwo(m.SettingsHeaderChoice, m.SettingsLineChoice, u8("操作选择"));
    // Choice 1 is the header layout and 2 the line layout; any other result, or a missing editor,
    // changes nothing. The layout query is opened first because the editor works on its rows, and
    // only an accepted edit leads to a rebuild.
    if (choice == 1 && m.EditHeaderLayout) {
        QyFieldName->OpenData();
        if (!m.EditHeaderLayout(this, *QyFieldName))
            return;
        HeaderLayoutChanged();
    } else if (choice == 2 && m.EditLineLayout) {
        QyFieldNameDetail->OpenData();
        if (!m.EditLineLayout(this, *QyFieldNameDetail))
            return;
        LineLayoutChanged();
    }
}

// Rebuilds the list from the changed layout. The bill query is closed before its fields are moved,
// and the layouts are read again before arranging and describing, since both go by those rows.
void TBillListForm::HeaderLayoutChanged()
{
    WhileListBusy(PanelShow, [this] {
        QyFieldName->CloseData();
        Query->CloseData();
        // Every user's stored columns of this list go: the list shows the new columns at once.
        DBGrid1->ClearLayoutAllUsers();
        // Stored grid columns belong to the old layout and are removed for the whole table. A
        // failure is reported, and the rebuild goes on.
        if (!ExecSql(kDb, FormatSql("DELETE FROM %s", {SqlName::table(Member.GridLayoutTable)})))
            ShowPrompt(u8("数据库操作过程发生错误"));
        Layouts = LoadBillListLayouts(Member);
        ArrangeBillFields();
        BuildFieldDescriptions();
        BuiltRegionId.clear();
        BuildBillQuery();
    });
}

// Closes and reopens the line layout query so that it holds the rows just saved. A missing
// quantity row is reported but not prevented, as when the window is built.
void TBillListForm::LineLayoutChanged()
{
    QyFieldNameDetail->CloseData();
    if (GetSqlValue(kDb,
                    FormatSql("SELECT FIELD_NAME FROM %s WHERE FIELD_NAME = ?",
                              {SqlName::table(Member.DetailLayoutTable)}),
                    {Member.LineQuantityField})
            .isEmpty())
        ShowPrompt(u8("产品数量字段必须选择: 1产品数量字段"));
    QyFieldNameDetail->OpenData();
    // Clears the stored columns of the line grid for all users, so none of them is laid over the
    // changed line layout.
    if (!ExecSql(kDb, FormatSql("DELETE FROM %s", {SqlName::table(Member.LineGridLayoutTable)})))
        ShowPrompt(u8("数据库操作过程发生错误"));
}
