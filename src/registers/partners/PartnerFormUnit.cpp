/*
 * Runs the register window for one kind of partner, which the TPartnerMember given to the
 * constructor describes. The constructor builds the controls and the list, and FormShow adds the
 * rights and the insert and edit values and makes the first load. A tree selection sets
 * RegionCode, and ReloadList then queries the rows for that region joined with the last find
 * condition. LoadedCode remembers which region the rows belong to, so code that changes anything
 * else about the list has to clear it before calling ReloadList. Add, edit and double click pass
 * through Guard before the edit window opens.
 */
#include "registers/partners/PartnerFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXTreeUnit.h"
#include "Fun/QuerySetupUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/fields/SetFieldFormUnit.h"
#include "registers/partners/EditPartnerFormUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/partners/PartnerListUnit.h"
#include "registers/partners/PartnerRecordsUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QMenu>
#include <QPushButton>
#include <cmath>

namespace {

const QString kDb = QStringLiteral("ZIVavuRiroRizi");
// Region code the form starts with, and returns to when the tree has no selected node.
const QString kRoot = QStringLiteral("G001");
// The STATUS text that permits a move. PartnerListUnit.cpp stores the same text in new rows from a
// constant of its own, so both must change together or new rows could no longer be moved.
const QString kNotApproved = QStringLiteral("未审核");

} // namespace

// Partner is kept as a reference and is also captured by the list's callbacks, so the member has
// to outlive the form.
TPartnerForm::TPartnerForm(const TPartnerMember &partner, QWidget *owner)
    : TQXDForm(owner), Partner(partner)
{
    setWindowTitle(partner.RegisterCaption);
    SizeToMainClient();

    button_add->setText(u8("增加F5"));
    button_edit->setText(u8("编辑F6"));
    button_delete->setText(u8("删除F7"));
    // The second tool button: the client's batch operations (with the add button), the
    // provider's field settings (administrators); no save, so the data source leaves it alone.
    button_save->setText(partner.BatchButton ? u8("批处理") : u8("设 置"));
    DS->Release(button_save);
    button_cancel->setText(u8("移动"));
    button_find->setText(u8("查找F10"));
    Button_Other->setText(u8("设 置"));
    button_check->setText(u8("审核"));
    button_check->show();
    button_print->setText(u8("打印F11"));

    TListBodyStyle look;
    look.StripName = QStringLiteral("Panel3");
    const TListBody body = BuildListBody(Panel1, look);
    QXTreeView = body.Tree;
    QX3DLabel1 = body.Title;
    DBGrid1 = body.Grid;
    PanelShow = body.Busy;
    Panel6 = body.StripArea;
    Panel3 = body.Strip;
    LoadPartnerListTitles(partner);
    const TPartnerListTitles titles = PartnerListTitles(partner);
    for (const TPartnerStripButton &entry : partner.Strip) {
        // The entry's own caption wins; without one, a Contacts entry takes the contacts title and
        // an entry of another kind the affairs title.
        const QString caption = !entry.Caption.isEmpty()           ? entry.Caption
                                : entry.Kind == TPartnerStripKind::Contacts ? titles.Contacts
                                                                            : titles.Affairs;
        QPushButton *b = body.AddButton(entry.Name, caption);
        b->setFixedWidth(108);
        StripButtons.push_back(b);
    }

    if (partner.WithPoints)
        LoadIntegralSettings();

    DBGrid1->SetDataSource(DS.get());
    TPartnerListParts parts = SetUpPartnerList(partner, TPartnerWindow::Register, this, Query, DBGrid1,
                                               partner.FormKey, partner.RegisterLayoutTable,
                                               *UpdateSQL1);
    // The list's lookup fields hold plain pointers to the region and kind queries. Moving the
    // unique_ptrs keeps those addresses valid, but replacing either query later would leave the
    // lookups dangling. The kinds pointer is null for a partner without kinds, hence the test
    // before it is opened below.
    QyRegion = std::move(parts.Regions);
    QyClientKindName = std::move(parts.Kinds);
    QyFieldName = std::move(parts.FieldNames);
    UpStatus = std::move(parts.Status);
    if (!partner.MoneyColumns.isEmpty()) {
        UpMoney = std::make_unique<TUpdateSQL>();
        querysetup::SetModifyStatement(*UpMoney, partner.Table, partner.MoneyColumns,
                                       querysetup::OldKeyCondition({partner.Stem + QStringLiteral("_RECORD_ID")}));
    }
    FindFormDialog = parts.Find;
    SetUpRegionQuery();
    // Opened ahead of the list, whose region name column is looked up in this query.
    QyRegion->OpenData();
    if (QyClientKindName)
        QyClientKindName->OpenData();

    // Read once here; FormShow uses the flag for the insert values and for the number check.
    AutoNumbering = GetSettingFlag(partner.AutoNumberSetting);
    CheckData = PartnerChecks(partner);
    Query->SetCheckData(CheckData);
    ComposeName = partner.RightsGroup;
    ProgramName = partner.RightsProgram;
    FindText = u8("查找条件：");

    DS->OnStateChange = [this](TDataSource *) { DSStateChange(); };
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });

    // Both calls read the field configuration, so they have to follow SetUpPartnerList, which
    // opens it. FieldSettings repeats the same pair after a change.
    ArrangeListFields();
    BuildFieldDescriptions();

    // Creating is still true at this point, so a selection change only records the node and its
    // region; no rows are loaded until FormShow calls ReloadList.
    SetUpListTree(QXTreeView, partner.Say("客户区域"), *partner.RegionTreeTexts,
                  [this](TTreeNode *node) { QXTreeViewChange(node); });
    RegionCode = kRoot;

    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    Button_Other->OnClick = [this](QObject *s) { Button_OtherClick(s); };
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };

    // The region commands of the tree.
    PopupMenu = new QMenu(QXTreeView);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    auto item = [this](const char *name, const char *caption, void (TPartnerForm::*slot)()) {
        QAction *a = PopupMenu->addAction(Partner.Say(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, ui::handled(this, [this, slot] { (this->*slot)(); }));
    };
    item("MenuItem1", "增加客户区域", &TPartnerForm::MenuItem1Click);
    item("MenuItem20", "修改客户区域", &TPartnerForm::MenuItem20Click);
    item("MenuItem3", "删除客户区域", &TPartnerForm::MenuItem3Click);
    QXTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as a tree, Qt reports the position in viewport coordinates, so it is
    // mapped through the viewport; mapping through the tree itself would shift the menu by the
    // frame and header.
    connect(QXTreeView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu->popup(QXTreeView->viewport()->mapToGlobal(at)); });
}

TPartnerForm::~TPartnerForm()
{
    // Called from the destructor body because the members are still alive here; the unique_ptr
    // members are destroyed only after it ends.
    FormDestroy();
}

void TPartnerForm::FormShow()
{
    TQXDForm::FormShow();
    // 移动 works while browsing, as the data source's "new" button.
    DS->ButtonCancel = nullptr;
    DS->ButtonNew = button_cancel;
    // The list is normally still closed at the first show, since ArrangeListFields closes it, so a
    // closed query counts as browsing here.
    button_cancel->setEnabled(Query->State() == dsBrowse || !Query->Active());
    DS->ButtonCheck = button_check;
    DS->RightCheck = Rights.Verify;
    button_check->setEnabled(Rights.Verify);

    InsertData = PartnerInsertData(Partner, AutoNumbering);
    // SetAuditValues fills an insert array and an edit array together. Only the edit half is
    // wanted, as PartnerInsertData has already taken the creation values.
    TInsertDataArray unused;
    SetAuditValues(unused, EditData);
    // Index 0 is the check on the partner's number; this relies on the order in which
    // PartnerChecks builds the array.
    if (AutoNumbering)
        CheckData[0].CheckAlways = true;
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
    QyRegion->SetEditData(EditData);

    if (Partner.BatchButton) {
        Button_Other->setVisible(IsAdministrator);
    } else {
        // The provider's field settings sit on the second tool button, for administrators.
        Button_Other->hide();
        button_save->setVisible(IsAdministrator);
        button_save->setEnabled(IsAdministrator);
    }
    ArrangeStrip();
    PrepareQuery(QyRegion.get());
    // The add right on the region program decides for the whole menu: without it, renaming and
    // deleting a region are out of reach here as well.
    if (!QXChild->GetRights(u8("基本数据录入编辑"), Partner.RegionRightsProgram, CurrentUserId).Add)
        QXTreeView->setContextMenuPolicy(Qt::NoContextMenu);

    QXTreeView->BuildRoot();
    if (QXTreeView->Root()) {
        // If this raises a selection change during the first show, Creating keeps it from loading,
        // so the ReloadList at the end makes the single load. m_selected is also set by hand, so
        // it is right even when no change is signalled.
        QXTreeView->setCurrentItem(QXTreeView->Root());
        m_selected = QXTreeView->Root();
    }
    ReloadList();
}

// Decides the column order and which columns start out visible. It leaves the list closed, because
// OrderPartnerListFields closes it before moving fields.
void TPartnerForm::ArrangeListFields()
{
    // The 2 keeps positions 0 and 1 as they are; configured fields are placed from position 2 on.
    OrderPartnerListFields(Query, QyFieldName.get(), 2);
    // Starts at 1 because DefinePartnerListFields has moved STATUS to position 0, and that column
    // stays as it is.
    for (int i = 1; i < Query->FieldCount(); ++i)
        Query->Fields(i)->SetVisible(false);
    for (const QString &f : {Partner.NumberColumn(), Partner.NameColumn(), QStringLiteral("CREATE_DATE"),
                             QStringLiteral("EDIT_NAME"), QStringLiteral("EDIT_DATE")})
        Query->FieldByName(f)->SetVisible(true);
}

// Derives the grid columns, find fields, sort choices, check messages and print fields from the
// configuration. The query, the grid and the find dialog are each handed the result, so a changed
// FieldsData has to be passed on to all three.
void TPartnerForm::BuildFieldDescriptions()
{
    BuildPartnerDescriptions(Partner, QyFieldName.get(), true, FieldsData, SortCaptions, SortFields);
    // Follows the descriptions because building them hands the configured captions to the member's
    // PublishCaption.
    CaptionPartnerChecks(Partner, CheckData);
    BuildPrintFields();
    Query->SetFieldsData(FieldsData);
    DBGrid1->SetFieldsData(FieldsData);
    FindFormDialog->SetFields(FieldsData);
}

void TPartnerForm::ReloadList()
{
    // With the list open and both codes \"G001\" nothing is queried again. A closed list or a
    // cleared LoadedCode gets past this test.
    if (Query->Active() && LoadedCode == RegionCode)
        return;
    const TDataSetState state = Query->State();
    // Reloading would close the query under a row being edited. LoadedCode is not touched yet, so
    // a later call still loads the region.
    if (state == dsEdit || state == dsInsert)
        return;
    // The root is level 0, and no selection counts as 0 too; both give an empty region condition,
    // so the rows of all regions are listed as far as the find condition allows.
    const int level = m_selected ? TQXTreeView::Level(m_selected) : 0;
    const TSqlCondition region =
        level >= 1 ? Partner.RegionCondition(RegionCode, level, QString()) : TSqlCondition();
    LoadedCode = RegionCode;
    const TSqlCondition where = FindCondition.andWith(region);
    // Without another choice the rows are ordered by the partner's number.
    AskListOrder(SortClause, SortCaptions, SortFields, SortColumns(FieldsData),
                 QStringLiteral(" ORDER BY %1 ").arg(Partner.NumberColumn()));
    DBGrid1->setEnabled(false);
    try {
        Query->CloseData();
        // The condition's values travel beside the statement text, not inside it, so the text and
        // values must come from the same TSqlCondition.
        Query->SetStatement(TSqlCondition(QStringLiteral("SELECT * FROM %1 ").arg(Partner.Table) +
                                              where.whereClause() + SortClause,
                                          where.values()));
        Query->OpenData();
    } catch (...) {
        // A failed load must not leave the grid disabled or Creating set, as Creating would stop
        // later tree selections from loading. The exception then goes on to the caller.
        DBGrid1->setEnabled(true);
        Creating = false;
        QX3DLabel1->SetCaption(FindText);
        throw;
    }
    for (const QString &f : {Partner.NameColumn(), QStringLiteral("CREATE_NAME"), QStringLiteral("CREATE_DATE"),
                             QStringLiteral("EDIT_NAME"), QStringLiteral("EDIT_DATE")})
        Query->FieldByName(f)->SetVisible(true);
    DBGrid1->setEnabled(true);
    if (Query->Active())
        DBGrid1->ApplyColumns();
    Creating = false;
    QX3DLabel1->SetCaption(FindText);
}

void TPartnerForm::QXTreeViewChange(TTreeNode *node)
{
    m_selected = node;
    if (!node) {
        // LoadedCode keeps its old value, but the closed query makes the next ReloadList load even
        // for the same region.
        Query->CloseData();
        RegionCode = kRoot;
        RegionName.clear();
        return;
    }
    RegionCode = QXTreeView->GetNodeID(node);
    RegionName = QXTreeView->GetNodeName(node);
    // While the form is being set up the node is only recorded; ReloadList clears Creating once it
    // has run.
    if (!Creating)
        ReloadList();
}

void TPartnerForm::button_findClick(QObject *)
{
    QString text;
    // A cancelled dialog leaves the rows and the title as they are.
    if (!FindFormDialog->AskCondition(FindCondition, text))
        return;
    FindText = u8("查找条件：") + text;
    // The region is unchanged after a find, so ReloadList would return early without this. The
    // emptied SortClause makes AskListOrder start with no earlier order.
    LoadedCode.clear();
    SortClause.clear();
    ReloadList();
}

bool TPartnerForm::SelectedRegionStored() const
{
    if (!m_selected)
        return false;
    const QString column = Partner.Stem + QStringLiteral("_REGION_ID");
    // Asks the database, not the tree or QyRegion, since both may still show a region that has
    // been deleted elsewhere. An empty answer means that no row has this id.
    return !GetSqlValue(kDb, FormatSql("SELECT %s FROM %s WHERE %s = ?",
                                       {SqlName(column), SqlName(Partner.RegionTable), SqlName(column)}),
                        {QXTreeView->GetNodeID(m_selected)})
                .isEmpty();
}

// Tests run from the general to the particular, and the first failure shows its prompt and ends
// the command. Edit and double click are allowed on the root node, where the list covers all
// regions; Add needs a real region to put the partner in.
bool TPartnerForm::Guard(Command command)
{
    static const char *const onlyRoot[] = {
        "必须先关闭这个窗口，然后打开“客户区域录入编辑”窗口输入客户区域资料",
        "必须先在“客户区域录入编辑”按钮下打开“客户区域录入编辑”窗口输入客户区域资料",
        "必须先在“基本数据录入编辑”菜单下打开“客户区域录入编辑”窗口输入客户区域资料"};
    if (GetSqlNumber(kDb, QStringLiteral("SELECT COUNT(*) FROM ") + Partner.RegionTable) <= 0) {
        // The command's number picks the text: Add is 0, Edit 1 and DoubleClick 2. The order of
        // the enum and of onlyRoot must stay the same.
        ShowPrompt(Partner.Say(onlyRoot[int(command)]));
        return false;
    }
    if (!m_selected || (command == Command::Add && TQXTreeView::Level(m_selected) == 0)) {
        ShowPrompt(Partner.Say("必须选择一个客户区域节点"));
        return false;
    }
    if (command == Command::Add && !SelectedRegionStored()) {
        ShowPrompt(Partner.Say("必须选择一个客户区域节点"));
        return false;
    }
    // Double click needs no such test, because the view emits doubleClicked with a valid index,
    // which requires a row.
    if (command == Command::Edit && (!Query->Active() || Query->IsEmpty())) {
        ShowPrompt(Partner.Say("没有客户资料"));
        return false;
    }
    return true;
}

bool TPartnerForm::PickEmployee(QString &name)
{
    if (!EmployeePicker)
        EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
    return TSelectEmployeeForm::PickEmployeeName(EmployeePicker.get(), name);
}

TSelectCodeTreeForm *TPartnerForm::Picker()
{
    if (!RegionPicker)
        RegionPicker = Partner.MakeRegionPicker(this);
    return RegionPicker.get();
}

// The edit window lives only for this call and borrows the form's pickers, update statements and
// checks. Nothing may keep a pointer to it after ShowOverList returns.
void TPartnerForm::OpenEditWindow(bool add)
{
    const std::unique_ptr<TEditPartnerForm> edit = Partner.MakeEditWindow(this);
    TEditPartnerForm &window = *edit;
    window.RegionId = RegionCode;
    window.RegionPicker = Picker();
    window.EmployeePicker = [this](QString &name) { return PickEmployee(name); };
    window.StatusUpdate = UpStatus.get();
    window.RowUpdate = UpdateSQL1;
    window.OpenForAdd = add;
    window.ShowOverList(Query, Rights, QyFieldName.get(), &CheckData);
}

void TPartnerForm::button_addClick(QObject *)
{
    if (Guard(Command::Add))
        OpenEditWindow(true);
}

void TPartnerForm::button_editClick(QObject *)
{
    if (Guard(Command::Edit))
        OpenEditWindow(false);
}

void TPartnerForm::DBGrid1DblClick()
{
    if (Guard(Command::DoubleClick))
        OpenEditWindow(false);
}

void TPartnerForm::button_deleteClick(QObject *)
{
    DeleteCurrentPartner(Partner, TPartnerWindow::Register, Query);
}

void TPartnerForm::button_cancelClick(QObject *)
{
    // A row whose region key is empty is treated like a missing row.
    if (!Query->Active() || Query->IsEmpty() ||
        Query->FieldByName(Partner.RegionKey())->AsString().isEmpty()) {
        ShowPrompt(Partner.Say("没有客户记录"));
        return;
    }
    // Once a partner's status differs from this text, its region can no longer be changed from
    // here.
    if (Query->FieldByName(QStringLiteral("STATUS"))->AsString() != kNotApproved) {
        ShowPrompt(Partner.Say("只有客户状态是“未审核”客户记录才能被移动"));
        return;
    }
    TSelectCodeTreeForm *picker = Picker();
    ForceFocus(picker);
    if (picker->exec() != QDialog::Accepted)
        return;
    MoveCurrentPartner(Partner, Query, picker->NodeID, picker->NodeName);
}

void TPartnerForm::button_checkClick(QObject *)
{
    ApproveCurrentPartner(Query, UpStatus.get(), UpdateSQL1, this);
}

void TPartnerForm::Button_OtherClick(QObject *)
{
    FieldSettings();
}

// Serves partners without BatchButton, for whom this button opens the field settings. The
// visibility test ignores a call that arrives while the button is hidden, as it is for users who
// are not administrators.
void TPartnerForm::button_saveClick(QObject *)
{
    if (!Partner.BatchButton && button_save->isVisible())
        FieldSettings();
}

void TPartnerForm::FieldSettings()
{
    if (!IsAdministrator) {
        ShowPrompt(u8("只有系统管理员才能设置"));
        return;
    }
    bool changed = false;
    {
        // The inner scope destroys the settings window before the configuration query it points to
        // is closed and reopened, so Changed is copied out first.
        const std::unique_ptr<TSetFieldForm> settings = Partner.MakeFieldSettings(this);
        settings->FieldData = QyFieldName.get();
        ForceFocus(settings.get());
        settings->exec();
        changed = settings->Changed;
    }
    if (!changed)
        return;
    // The columns follow the new configuration; every user's stored grid layout goes.
    WhileListBusy(PanelShow, [this] {
        // Reopened first, because the field order and the descriptions below are read from this
        // query.
        QyFieldName->CloseData();
        QyFieldName->OpenData();
        Query->CloseData();
        DBGrid1->ClearLayoutAllUsers();
        ArrangeListFields();
        BuildFieldDescriptions();
        // The region is the same as before; clearing the code makes certain that ReloadList runs
        // the query.
        LoadedCode.clear();
        ReloadList();
    });
}

void TPartnerForm::DBGrid1ApplyCellAttr(TField *, TCellAttr &canvas, const TGridDrawState &state)
{
    ColourPartnerRow(Query, canvas, state);
}

void TPartnerForm::DSStateChange()
{
    // The batch operations go with the add button.
    if (Partner.BatchButton)
        button_save->setEnabled(button_add->isEnabled());
}
