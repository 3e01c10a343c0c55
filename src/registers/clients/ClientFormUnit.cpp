#include "registers/clients/ClientFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXTreeUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "registers/clients/ClientListUnit.h"
#include "registers/clients/ClientRecordsUnit.h"
#include "registers/clients/EditClientFormUnit.h"
#include "registers/clients/SetClientFieldFormUnit.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

static const TProgramWindowRegistrar registrar(QStringLiteral("ClientForm"),
                                               OwnedWindow<TClientForm>);

namespace {

const QString kDb = QStringLiteral("ZIVavuRiroRizi");
const QString kRoot = QStringLiteral("G001");
const QString kNotApproved = QStringLiteral("未审核");

} // namespace

TClientForm::TClientForm(QWidget *owner) : TQXDForm(owner)
{
    setObjectName(QStringLiteral("ClientForm"));
    setWindowTitle(u8("客户资料录入编辑窗口"));
    if (MainClientWidth > 0 && MainClientHeight > 0)
        setFixedSize(MainClientWidth - 10, MainClientHeight - 35);
    else
        resize(1000, 640);

    button_add->setText(u8("增加F5"));
    button_edit->setText(u8("编辑F6"));
    button_delete->setText(u8("删除F7"));
    button_save->setText(u8("批处理"));
    button_cancel->setText(u8("移动"));
    button_find->setText(u8("查找F10"));
    Button_Other->setText(u8("设 置"));
    button_check->setText(u8("审核"));
    button_check->show();
    button_print->setText(u8("打印F11"));
    // The batch operations and the printing are windows of their own, not here yet.
    button_save->setEnabled(false);
    button_print->setEnabled(false);

    QXTreeView = new TQXTreeView(Panel1);
    QXTreeView->setObjectName(QStringLiteral("QXTreeView"));
    QXTreeView->setFixedWidth(220);
    auto *right = new QWidget(Panel1);
    QX3DLabel1 = new TQX3DLabel(right);
    QX3DLabel1->setObjectName(QStringLiteral("QX3DLabel1"));
    QX3DLabel1->SetAlignment(Qt::AlignCenter);
    auto *gridArea = new QWidget(right);
    auto *stack = new QStackedLayout(gridArea);
    DBGrid1 = new TQXNDBGrid(gridArea);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    PanelShow = new QWidget(gridArea);
    PanelShow->setObjectName(QStringLiteral("PanelShow"));
    auto *showLayout = new QVBoxLayout(PanelShow);
    showLayout->addWidget(new QLabel(u8("正在处理数据......"), PanelShow), 0, Qt::AlignCenter);
    stack->addWidget(DBGrid1);
    stack->addWidget(PanelShow);
    stack->setCurrentWidget(DBGrid1);
    Panel6 = new QWidget(right);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel3 = new QWidget(Panel6);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *buttons = new QHBoxLayout(Panel3);
    buttons->setContentsMargins(0, 2, 0, 2);
    auto strip = [this, buttons](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, Panel3);
        b->setObjectName(QString::fromLatin1(name));
        b->setEnabled(false); // its window is not part of this program yet
        buttons->addWidget(b);
        return b;
    };
    const TClientListTitles titles = ClientListTitles();
    SpeedButton1 = strip("SpeedButton1", u8("收款资料"));
    SpeedButton2 = strip("SpeedButton2", u8("销售单据"));
    SpeedButton3 = strip("SpeedButton3", u8("电子文档"));
    SpeedButton5 = strip("SpeedButton5", titles.Contacts);
    SpeedButton7 = strip("SpeedButton7", titles.Affairs);
    SpeedButton8 = strip("SpeedButton8", u8("产品报价"));
    SpeedButton6 = strip("SpeedButton6", u8("礼品赠送"));
    auto *stripLayout = new QHBoxLayout(Panel6);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addStretch(1);
    stripLayout->addWidget(Panel3);
    stripLayout->addStretch(1);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(QX3DLabel1);
    rightLayout->addWidget(gridArea, 1);
    rightLayout->addWidget(Panel6);
    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(QXTreeView);
    panelLayout->addWidget(right, 1);

    LoadIntegralSettings();

    QyClientRegion = std::make_unique<TQXQuery>(this);
    QyClientRegion->SetName(QStringLiteral("QyClientRegion"));
    QyClientRegion->SQL().SetText(QStringLiteral("SELECT  *  FROM  QX_CLIENT_REGION_TABLE"));
    QyClientRegion->OpenData();
    QyClientKindName = std::make_unique<TQXQuery>(this);
    QyClientKindName->SetName(QStringLiteral("QyClientKindName"));
    QyClientKindName->SQL().SetText(QStringLiteral("SELECT  *  FROM  QX_CLIENT_KIND_TABLE"));
    QyClientKindName->OpenData();

    DBGrid1->FormName = QStringLiteral("ClientForm");
    DBGrid1->LayoutTable = QStringLiteral("SYS_CLIENT_DBGRID_TABLE");
    DBGrid1->DatabaseName = kDb;
    DBGrid1->UserID = CurrentUserId;
    DBGrid1->SetDataSource(DS.get());
    Query->DBNGride = DBGrid1;
    // The right mouse button brings the default columns back.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested,
            ui::handled(DBGrid1, [this] { DBGrid1->RestoreDefaultLayout(); }));

    AutoClientId = GetSettingFlag(u8("客户资料管理"));
    CheckData = ClientChecks();
    Query->SetCheckData(CheckData);

    ComposeName = u8("产品销售管理");
    ProgramName = u8("客户资料录入编辑");

    // The field configuration, seeded with the first-run rows when empty.
    QyFieldName = std::make_unique<TQXQuery>(this);
    QyFieldName->SetName(QStringLiteral("QyFieldName"));
    OpenFieldConfiguration(ClientFieldMember(), *QyFieldName);

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->Caption = u8("客户资料");
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->AllDataText = u8("全部数据");
    FindFormDialog->PopupWindow = [](QString &value, QString &id, QString &field, TSqlCondition &condition) {
        if (field == QLatin1String("CLIENT_PHONE"))
            AskClientPhoneCondition(value, condition, QString());
        else if (field.startsWith(QLatin1String("CLIENT_TEXT_FIELD")))
            PickRememberedValue(QStringLiteral("PickClientTextField") + field.right(1), value, id,
                                ClientFieldCaption(field));
    };
    FindText = u8("查找条件：");

    DefineClientListFields(Query, QyClientRegion.get(), QyClientKindName.get());
    UpStatus = std::make_unique<TUpdateSQL>();
    SetClientUpdateStatements(*UpdateSQL1, *UpStatus);
    DS->OnStateChange = [this](TDataSource *) { DSStateChange(); };
    DBGrid1->OnApplyCellAttr = [this](TQXNDBGrid *, TField *f, TCellAttr &canvas,
                                      const TGridDrawState &state) {
        DBGrid1ApplyCellAttr(f, canvas, state);
    };
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });

    ArrangeListFields();
    BuildFieldDescriptions();

    QXTreeView->RootID = kRoot;
    QXTreeView->RootName = u8("客户区域");
    QXTreeView->DataBaseName = kDb;
    QXTreeView->OnExpanding = [this](TQXTreeView *, TTreeNode *node, bool &) {
        SetCodeTreeLevels(QXTreeView, ClientRegionTreeTexts, node);
    };
    QXTreeView->OnChange = [this](TQXTreeView *, TTreeNode *node) { QXTreeViewChange(node); };
    QXTreeView->HookEvents();
    QXTreeView->SetLevel(1, QString(), QString(), QStringLiteral("A"), QString(), 0);
    RegionCode = kRoot;

    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    Button_Other->OnClick = [this](QObject *s) { Button_OtherClick(s); };
}

TClientForm::~TClientForm()
{
    FormDestroy();
}

void TClientForm::FormShow()
{
    TQXDForm::FormShow();
    button_print->setEnabled(false); // printing goes through a chooser set not built here yet
    // 移动 works while browsing, as the data source's "new" button.
    DS->ButtonCancel = nullptr;
    DS->ButtonNew = button_cancel;
    button_cancel->setEnabled(Query->State() == dsBrowse || !Query->Active());
    DS->ButtonCheck = button_check;
    DS->RightCheck = Rights.Verify;
    button_check->setEnabled(Rights.Verify);

    InsertData = ClientInsertData(AutoClientId);
    TInsertDataArray unused;
    SetAuditValues(unused, EditData);
    if (AutoClientId)
        CheckData[0].CheckAlways = true;
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
    QyClientRegion->SetEditData(EditData);

    Button_Other->setVisible(IsAdministrator);
    PrepareQuery(QyClientRegion.get());
    if (!QXChild->GetRights(u8("基本数据录入编辑"), u8("客户区域资料录入编辑"), CurrentUserId).Add)
        QXTreeView->setContextMenuPolicy(Qt::NoContextMenu);

    QXTreeView->BuildRoot();
    if (QXTreeView->Root()) {
        QXTreeView->setCurrentItem(QXTreeView->Root());
        m_selected = QXTreeView->Root();
    }
    ReloadList();
}

void TClientForm::PublishFieldCaption(const QString &fieldName, const QString &caption)
{
    SetClientFieldCaption(fieldName, caption);
}

void TClientForm::ArrangeListFields()
{
    OrderClientListFields(Query, QyFieldName.get(), 2);
    for (int i = 1; i < Query->FieldCount(); ++i)
        Query->Fields(i)->SetVisible(false);
    for (const char *f : {"CLIENT_ID", "CLIENT_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"})
        Query->FieldByName(QString::fromLatin1(f))->SetVisible(true);
}

void TClientForm::BuildFieldDescriptions()
{
    BuildClientDescriptions(QyFieldName.get(), true, FieldsData, SortCaptions, SortFields);
    CaptionClientChecks(CheckData);
    Query->SetFieldsData(FieldsData);
    DBGrid1->SetFieldsData(FieldsData);
    FindFormDialog->SetFields(FieldsData);
}

void TClientForm::ReloadList()
{
    if (Query->Active() && LoadedCode == RegionCode)
        return;
    const TDataSetState state = Query->State();
    if (state == dsEdit || state == dsInsert)
        return;
    const int level = m_selected ? TQXTreeView::Level(m_selected) : 0;
    const TSqlCondition region =
        level >= 1 ? ClientRegionLevelCondition(RegionCode, level, QString()) : TSqlCondition();
    LoadedCode = RegionCode;
    const TSqlCondition where = FindCondition.andWith(region);
    if (SortClause.isEmpty() && !SortCaptions.isEmpty())
        SelectSortOrder(SortCaptions, SortFields, QString(), SortClause, u8("排序方式选择"),
                        SortColumns(FieldsData));
    if (SortClause.isEmpty())
        SortClause = QStringLiteral(" ORDER BY CLIENT_ID ");
    DBGrid1->setEnabled(false);
    try {
        Query->CloseData();
        Query->SetStatement(TSqlCondition(QStringLiteral("SELECT * FROM QX_CLIENT_TABLE ") +
                                              where.whereClause() + SortClause,
                                          where.values()));
        Query->OpenData();
    } catch (...) {
        DBGrid1->setEnabled(true);
        Creating = false;
        QX3DLabel1->SetCaption(FindText);
        throw;
    }
    for (const char *f : {"CLIENT_NAME", "CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"})
        Query->FieldByName(QString::fromLatin1(f))->SetVisible(true);
    DBGrid1->setEnabled(true);
    if (Query->Active())
        DBGrid1->ApplyColumns();
    Creating = false;
    QX3DLabel1->SetCaption(FindText);
}

void TClientForm::QXTreeViewChange(TTreeNode *node)
{
    m_selected = node;
    if (!node) {
        Query->CloseData();
        RegionCode = kRoot;
        RegionName.clear();
        return;
    }
    RegionCode = QXTreeView->GetNodeID(node);
    RegionName = QXTreeView->GetNodeName(node);
    if (!Creating)
        ReloadList();
}

void TClientForm::button_findClick(QObject *)
{
    if (!FindFormDialog->Execute())
        return;
    FindCondition = FindFormDialog->IsAllData() ? TSqlCondition() : FindFormDialog->GetCondition();
    QString text;
    FindFormDialog->GetConditionText(text);
    FindText = u8("查找条件：") + text;
    LoadedCode.clear();
    SortClause.clear();
    ReloadList();
}

bool TClientForm::Guard(Command command)
{
    static const char *const onlyRoot[] = {
        "必须先关闭这个窗口，然后打开“客户区域录入编辑”窗口输入客户区域资料",
        "必须先在“客户区域录入编辑”按钮下打开“客户区域录入编辑”窗口输入客户区域资料",
        "必须先在“基本数据录入编辑”菜单下打开“客户区域录入编辑”窗口输入客户区域资料"};
    if (GetSqlNumber(kDb, QStringLiteral("SELECT COUNT(*) FROM QX_CLIENT_REGION_TABLE")) <= 0) {
        ShowPrompt(u8(onlyRoot[int(command)]));
        return false;
    }
    if (!m_selected || (command == Command::Add && TQXTreeView::Level(m_selected) == 0)) {
        ShowPrompt(u8("必须选择一个客户区域节点"));
        return false;
    }
    if (command == Command::Edit && (!Query->Active() || Query->IsEmpty())) {
        ShowPrompt(u8("没有客户资料"));
        return false;
    }
    return true;
}

bool TClientForm::PickEmployee(QString &name)
{
    if (!EmployeePicker)
        EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
    EmployeePicker->AllowNoEmployee = false; // an employee, not a department
    ForceFocus(EmployeePicker.get());
    if (EmployeePicker->exec() != QDialog::Accepted)
        return false;
    name = EmployeePicker->Query_Select->FieldByName(QStringLiteral("EMPLOYEE_NAME"))->AsString();
    return true;
}

TSelectClientRegionForm *TClientForm::Picker()
{
    if (!RegionPicker)
        RegionPicker = std::make_unique<TSelectClientRegionForm>(this);
    return RegionPicker.get();
}

void TClientForm::OpenEditWindow(bool add)
{
    TEditClientForm window(this);
    window.EditDataSet = Query;
    window.Rights = Rights;
    window.RegionId = RegionCode;
    window.FieldDataSet = QyFieldName.get();
    window.CheckData = &CheckData;
    window.RegionPicker = Picker();
    window.EmployeePicker = [this](QString &name) { return PickEmployee(name); };
    window.StatusUpdate = UpStatus.get();
    window.RowUpdate = UpdateSQL1;
    window.OpenForAdd = add;
    ForceFocus(&window);
    window.ShowModal();
}

void TClientForm::button_addClick(QObject *)
{
    if (Guard(Command::Add))
        OpenEditWindow(true);
}

void TClientForm::button_editClick(QObject *)
{
    if (Guard(Command::Edit))
        OpenEditWindow(false);
}

void TClientForm::DBGrid1DblClick()
{
    if (Guard(Command::DoubleClick))
        OpenEditWindow(false);
}

void TClientForm::button_deleteClick(QObject *)
{
    DeleteCurrentClient(Query, ClientListTitles());
}

void TClientForm::button_cancelClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty() ||
        Query->FieldByName(QStringLiteral("CLIENT_REGION_ID"))->AsString().isEmpty()) {
        ShowPrompt(u8("没有客户记录"));
        return;
    }
    if (Query->FieldByName(QStringLiteral("STATUS"))->AsString() != kNotApproved) {
        ShowPrompt(u8("只有客户状态是“未审核”客户记录才能被移动"));
        return;
    }
    TSelectClientRegionForm *picker = Picker();
    ForceFocus(picker);
    if (picker->exec() != QDialog::Accepted)
        return;
    MoveCurrentClient(Query, picker->NodeID, picker->NodeName);
}

void TClientForm::button_checkClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    TSetStatusForm dialog(this);
    dialog.QXComboBox1->addItem(u8("未审核"));
    dialog.QXComboBox1->addItem(u8("已审核"));
    const QString current = Query->FieldByName(QStringLiteral("STATUS"))->AsString();
    dialog.CurrentStatus = current;
    ForceFocus(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.QXComboBox1->currentText() == current)
        return;
    Query->SetUpdateObject(UpStatus.get());
    try {
        Query->SetBillStatus(dialog.QXComboBox1->currentText());
    } catch (...) {
        Query->SetUpdateObject(UpdateSQL1);
        throw;
    }
    Query->SetUpdateObject(UpdateSQL1);
}

void TClientForm::Button_OtherClick(QObject *)
{
    if (!IsAdministrator) {
        ShowPrompt(u8("只有系统管理员才能设置"));
        return;
    }
    TSetClientFieldForm settings(this);
    settings.FieldData = QyFieldName.get();
    ForceFocus(&settings);
    settings.exec();
    if (!settings.Changed)
        return;
    // The columns follow the new configuration; every user's stored grid layout goes.
    static_cast<QStackedLayout *>(PanelShow->parentWidget()->layout())->setCurrentWidget(PanelShow);
    QyFieldName->CloseData();
    QyFieldName->OpenData();
    Query->CloseData();
    DBGrid1->ClearLayoutAllUsers();
    ArrangeListFields();
    BuildFieldDescriptions();
    LoadedCode.clear();
    try {
        ReloadList();
    } catch (...) {
        static_cast<QStackedLayout *>(PanelShow->parentWidget()->layout())->setCurrentWidget(DBGrid1);
        throw;
    }
    static_cast<QStackedLayout *>(PanelShow->parentWidget()->layout())->setCurrentWidget(DBGrid1);
}

void TClientForm::DBGrid1ApplyCellAttr(TField *, TCellAttr &canvas, const TGridDrawState &state)
{
    ColourClientRow(Query, canvas, state);
}

void TClientForm::DSStateChange()
{
}
