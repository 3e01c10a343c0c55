/*
 * Runs the list window for gifts given to clients, read through one query that joins each gift to
 * its client. The region tree sets RegionCode, the find dialog sets FindCondition, and ReloadList
 * turns both, with a sort order, into the statement shown in the grid. m_loadedCode and m_built
 * record what the open list was read for, so an unchanged request does not query again. The show
 * must build the tree and settle the find before m_shown lets ReloadList work. Edits go through
 * the record dialog on the same query, and status changes go to ChangeGiftStatus with separate
 * update statements.
 */
#include "registers/points/ClientGiftFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXTreeUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectClientRegionFormUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/QXDBGridUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/points/ClientPointsUnit.h"
#include "registers/points/GiftWindowsUnit.h"
#include "registers/points/SelectClientGiftShowEditFormUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "report/template/FirstRunTemplates.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QPushButton>

static const TProgramWindowRegistrar registrar(QStringLiteral("ClientGiftForm"),
                                               OwnedWindow<TClientGiftForm>);

namespace {

// Region code held before a node is chosen and again when the tree has no current node.
const QString kRoot = QStringLiteral("G001");
// Starts with a space because it is appended directly to the statement text, as are the orders in
// kSorts.
const QString kDefaultOrder = QStringLiteral(" ORDER BY A.GIFT_DATE,A.GIFT_ID");

struct TSortChoice
{
    const char *caption;
    const char *order;
};
// The position counts: ReloadList passes the captions in this order and takes the answer less one
// as the index, so answer 3 gives kSorts[2], by gift name. Date and number follow the main column
// so that equal values keep a steady order.
const TSortChoice kSorts[] = {
    {"按赠送日期排序", " ORDER BY A.GIFT_DATE,A.GIFT_ID"},
    {"按赠送编号排序", " ORDER BY A.GIFT_ID,A.GIFT_DATE,A.GIFT_NAME"},
    {"按礼品名称排序", " ORDER BY A.GIFT_NAME,A.GIFT_DATE,A.GIFT_ID"},
    {"按赠送数量排序", " ORDER BY A.GIFT_NUMBER,A.GIFT_DATE,A.GIFT_ID"},
    {"按礼品价值排序", " ORDER BY A.GIFT_MONEY,A.GIFT_DATE,A.GIFT_ID"},
    {"按消费积分排序", " ORDER BY A.GIFT_INTEGRAL,A.GIFT_DATE,A.GIFT_ID"}};

// The gift columns, then the client's, in the order of the descriptions.
QString ListHead(const TFieldsDataArray &fields)
{
    QStringList columns;
    for (const TFieldsData &f : fields) {
        // The region name is a lookup field filled from QyClientRegion, so it is not a column of
        // this select.
        if (f.FieldName == QLatin1String("CLIENT_REGION_NAME"))
            continue;
        // CLIENT_RECORD_ID has the client prefix but is taken from the gift table, whose update
        // key it belongs to. So CLIENT_NAME becomes B.CLIENT_NAME, while GIFT_ID and
        // CLIENT_RECORD_ID get A.
        const bool client = f.FieldName.startsWith(QLatin1String("CLIENT_")) &&
                            f.FieldName != QLatin1String("CLIENT_RECORD_ID");
        columns << (client ? QStringLiteral("B.") : QStringLiteral("A.")) + f.FieldName;
    }
    // Key of the region lookup field; without it in the row no region name could be found.
    columns << QStringLiteral("B.CLIENT_REGION_ID");
    // GiftFieldsData drops these fields when they have no caption. They are still selected here,
    // and the test keeps a described one from being listed twice.
    for (const char *f : {"CLIENT_RELATION_NAME", "CLIENT_PHONE", "CLIENT_ADD"})
        if (!columns.contains(QStringLiteral("B.") + QString::fromLatin1(f)))
            columns << QStringLiteral("B.") + QString::fromLatin1(f);
    // Ends in an open WHERE, so ReloadList can add further conditions with AND.
    return QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
           QStringLiteral(" FROM QX_CLIENT_GIFT_TABLE A,QX_CLIENT_TABLE B "
                          "WHERE A.CLIENT_RECORD_ID = B.CLIENT_RECORD_ID");
}

} // namespace


// The printable fields of the gift list: every described field but the client's record id.
static TPrintFieldsArray giftPrintFields(const TFieldsDataArray &fields)
{
    TPrintFieldsArray out;
    for (const TFieldsData &f : fields)
        if (f.FieldName != QLatin1String("CLIENT_RECORD_ID"))
            out.push_back({f.FieldName, f.DisplayName, QStringLiteral("D"), true, true});
    return out;
}

// Until a client window has read the client layout, the client's number and name are
// captioned by the layout's default rows.
static const TReportKeyRegistrar printKey(QStringLiteral("ClientGiftForm"), [] {
    TPrintFieldsArray fields = giftPrintFields(GiftFieldsData(TGiftList::Management));
    // Fills captions that are still empty and leaves one already read from the client layout as it
    // is.
    for (TPrintFields &f : fields)
        for (const TFieldConfigRow &row : ClientFieldMember().DefaultRows)
            if (f.DisplayName.isEmpty() && row.FieldName == f.FieldName)
                f.DisplayName = row.DisplayName;
    return WithMoneyTotals(fields);
});

TClientGiftForm::TClientGiftForm(QWidget *owner) : TQXDForm(owner)
{
    setObjectName(QStringLiteral("ClientGiftForm"));
    setWindowTitle(u8("客户礼品赠送管理窗口"));
    SizeToMainClient();
    ComposeName = QStringLiteral("产品销售管理");
    // Its own program's rights; the menu opens it on the browse right of the sale receipts.
    ProgramName = QStringLiteral("客户礼品赠送管理");
    AutoNumbering = GetSettingFlag(QStringLiteral("客户礼品赠送管理"));
    button_check->setText(u8("审核"));
    button_check->show();
    for (QWidget *b : {static_cast<QWidget *>(button_First), static_cast<QWidget *>(button_Prior),
                       static_cast<QWidget *>(button_next), static_cast<QWidget *>(button_Last)})
        b->show();
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };

    QyClientRegion = std::make_unique<TQXQuery>(this);
    QyClientRegion->SetName(QStringLiteral("QyClientRegion"));
    QyClientRegion->SQL().SetText(QStringLiteral("SELECT  *  FROM  QX_CLIENT_REGION_TABLE"));
    QyClientRegion->OpenData();
    QyFieldName = std::make_unique<TQXQuery>(this);
    QyFieldName->SetName(QStringLiteral("QyFieldName"));
    QyFieldName->SQL().SetText(QStringLiteral("SELECT  *  FROM  SYS_CLIENT_FIELD_TABLE ORDER BY FIELD_ORDER"));
    QyFieldName->OpenData();
    // Must run before GiftFieldsData below, which takes the client captions from what is stored
    // here and leaves out some columns whose caption is empty.
    LoadGiftClientCaptions();

    // The tree on the left; the find text, the list and the client button on the right.
    TListBodyStyle look = TListBodyStyle::WholeRows(200);
    look.BusyPanel = false;
    const TListBody body = BuildListBody(Panel1, look);
    QXTreeView = body.Tree;
    QX3DLabel1 = body.Title;
    DBGrid1 = body.Grid;
    SetUpListGrid(DBGrid1, Query, QStringLiteral("ClientGiftForm"),
                  QStringLiteral("SYS_SHOW_CLIENT_GIFT_TABLE"));
    DBGrid1->SetDataSource(DS.get());
    connect(DBGrid1, &QAbstractItemView::doubleClicked,
            ui::handled(DBGrid1, [this] { button_editClick(DBGrid1); }));
    // Each cell asks for the colour of its row, so a changed status shows at the next repaint
    // without any stored colour to update.
    DBGrid1->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas, const TGridDrawState &state) {
        PaintRowColour(canvas, state, RowColour(state.Row));
    };
    SpeedButton1 = body.AddButton(QStringLiteral("SpeedButton1"), u8("相关客户资料"));
    connect(SpeedButton1, &QPushButton::clicked, ui::handled(SpeedButton1, [this] { SpeedButton1Click(); }));

    FieldsData = GiftFieldsData(TGiftList::Management);
    Query->SetFieldsData(FieldsData);
    DBGrid1->SetFieldsData(FieldsData);
    PrintFields = giftPrintFields(FieldsData);
    // The name is found by matching the row's CLIENT_REGION_ID in QyClientRegion, so that query
    // has to stay open as long as the list shows regions.
    TField *region = Query->AddField(QStringLiteral("CLIENT_REGION_NAME"), ftString, 50, fkLookup);
    region->SetKeyFields(QStringLiteral("CLIENT_REGION_ID"));
    region->SetLookupDataSet(QyClientRegion.get());
    region->SetLookupKeyFields(QStringLiteral("CLIENT_REGION_ID"));
    region->SetLookupResultField(QStringLiteral("CLIENT_REGION_NAME"));
    CheckData = {GiftNumberCheck()};
    CheckData[0].CheckAlways = true;
    // A second set of statements beside UpdateSQL1: it writes the status and verification columns,
    // where UpdateSQL1 writes the whole gift row.
    UpStatus = std::make_unique<TUpdateSQL>();
    SetUpGiftQuery(Query, CheckData, *UpdateSQL1, *UpStatus);

    FindFormDialog = std::make_unique<TFindFormDialog>(this);
    SetUpGiftFind(*FindFormDialog, u8("客户礼品赠送资料"), FieldsData);

    SetUpListTree(QXTreeView, u8("客户区域"), ClientRegionTreeTexts,
                  [this](TTreeNode *node) { QXTreeViewChange(node); });
    RegionCode = kRoot;
    OpenRecordDialog = [this](bool add) { ShowRecordDialog(add); };
}

TClientGiftForm::~TClientGiftForm()
{
    // Called in the destructor body, while the queries and dialogs held by this class still exist.
    FormDestroy();
}

void TClientGiftForm::FormShow()
{
    TQXDForm::FormShow();
    DS->RightCheck = Rights.Verify;
    DS->ButtonCheck = button_check;
    button_check->setEnabled(Rights.Verify);
    SetGiftInsertData(Query, AutoNumbering, InsertData, EditData);

    // The region rows are prepared before the tree is built, and the tree before the find is
    // asked, so the first read has both a region and a condition.
    PrepareQuery(QyClientRegion.get());
    QXTreeView->BuildRoot();
    if (QXTreeView->Root()) {
        // Selecting the root can already call QXTreeViewChange. m_shown is still false then, so
        // ReloadList returns and the list is not read before the find is answered.
        QXTreeView->setCurrentItem(QXTreeView->Root());
        m_selected = QXTreeView->Root();
    }
    AskFind(true);
    m_shown = true;
    ReloadList();
}

// Sets the condition, its caption and the sort order as one unit. An accepted find clears the
// order, which makes ReloadList ask for a new one; a cancelled first find supplies a condition and
// an order of its own.
bool TClientGiftForm::AskFind(bool onShow)
{
    QString text;
    if (FindFormDialog->AskCondition(FindCondition, text)) {
        FindText = u8("查找条件：") + text;
        SortClause.clear();
    } else if (onShow) {
        // Nothing is shown until a find asks for it.
        FindText = u8("查找条件：不显示资料");
        // Compares the id with the literal text CLIENT_RECORD_ID, which gives an empty list. The
        // query still opens, and button_addClick needs it active.
        FindCondition = TSqlCondition(QStringLiteral("A.CLIENT_RECORD_ID ='CLIENT_RECORD_ID'"));
        // An order is set here so that ReloadList does not ask how to sort an empty list.
        SortClause = kDefaultOrder;
    } else {
        return false;
    }
    // The region may be unchanged, so this flag is what makes ReloadList read again.
    m_built = false;
    return true;
}

void TClientGiftForm::ReloadList()
{
    if (!m_shown)
        return;
    const TDataSetState state = Query->State();
    // Rereading would close the query under a row being entered. RegionCode may already have moved
    // on, but m_loadedCode keeps the old code, so the next call after the edit reads the new
    // region.
    if (state == dsEdit || state == dsInsert)
        return;
    if (!(Query->Active() && m_loadedCode == RegionCode && m_built)) {
        if (m_regionFor != RegionCode) {
            // Level 0, which also stands for no selected node, gives an empty condition and so the
            // gifts of all regions. Deeper nodes restrict the client's region through alias B. The
            // condition is kept until RegionCode changes.
            const int level = m_selected ? TQXTreeView::Level(m_selected) : 0;
            m_regionCondition = level >= 1 ? ClientRegionLevelCondition(RegionCode, level, QStringLiteral("B"))
                                           : TSqlCondition();
            m_regionFor = RegionCode;
        }
        // A cancelled choice leaves the order empty (asked again at the next build) and the
        // list takes the default order.
        if (SortClause.isEmpty()) {
            const int choice = SelectChoice(u8(kSorts[0].caption), u8(kSorts[1].caption), u8(kSorts[2].caption),
                                            u8(kSorts[3].caption), u8(kSorts[4].caption), u8(kSorts[5].caption),
                                            u8("排序方式选择"));
            if (choice >= 1 && choice <= 6)
                SortClause = QString::fromLatin1(kSorts[choice - 1].order);
        }
        const TSqlCondition where = FindCondition.andWith(m_regionCondition);
        Query->CloseData();
        // The head and the order hold no parameters, so the values of the combined condition are
        // all the statement needs. When find and region are both empty, the AND is left out and
        // the order follows the join directly.
        Query->SetStatement(TSqlCondition(ListHead(FieldsData) +
                                              (where.isEmpty() ? QString() : QStringLiteral(" AND ") + where.sql()) +
                                              (SortClause.isEmpty() ? kDefaultOrder : SortClause),
                                          where.values()));
        Query->OpenData();
        m_loadedCode = RegionCode;
        m_built = true;
    }
    QX3DLabel1->SetCaption(FindText);
}

void TClientGiftForm::QXTreeViewChange(TTreeNode *node)
{
    m_selected = node;
    // Without a node the list is closed rather than read for the root. The next selected node
    // reads again because the query is no longer active.
    if (!node) {
        Query->CloseData();
        RegionCode = kRoot;
        return;
    }
    RegionCode = QXTreeView->GetNodeID(node);
    ReloadList();
}

void TClientGiftForm::button_findClick(QObject *)
{
    if (AskFind(false))
        ReloadList();
}

void TClientGiftForm::ShowRecordDialog(bool add)
{
    // The pickers are created at first use and owned by the window, so later dialogs reuse them.
    // The dialog gets plain pointers and lives in this call, so the window's objects outlast it.
    if (!RegionPicker)
        RegionPicker = std::make_unique<TSelectClientRegionForm>(this);
    if (!EmployeePicker)
        EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
    // The dialog's edits are written with the whole-row statements, not with those of UpStatus.
    Query->SetUpdateObject(UpdateSQL1);
    TSelectClientGiftShowEditForm dialog(this);
    dialog.EditDataSet = Query;
    dialog.Rights = Rights;
    dialog.RowUpdate = UpdateSQL1;
    dialog.StatusUpdate = UpStatus.get();
    dialog.AutoNumbering = AutoNumbering;
    dialog.FieldDataSet = QyFieldName.get();
    dialog.RegionDataSet = QyClientRegion.get();
    dialog.RegionPicker = RegionPicker.get();
    dialog.EmployeePicker = [this](QString &name) {
        return TSelectEmployeeForm::PickEmployeeName(EmployeePicker.get(), name);
    };
    button_edit->setEnabled(false);
    // The destructor enables the edit button again however this method ends, also by an exception.
    // It goes by the edit right, not by the button's earlier state.
    struct Enable
    {
        TClientGiftForm *w;
        ~Enable() { w->button_edit->setEnabled(w->Rights.Edit); }
    } enable{this};
    // For add too the dialog opens on the current gift; its own 增加[F5] appends.
    Q_UNUSED(add);
    ForceFocus(&dialog);
    dialog.ShowModal();
}

void TClientGiftForm::button_addClick(QObject *)
{
    // An empty list is accepted here, unlike for edit and check, which need a current gift.
    if (!Query->Active() || !Rights.Add)
        return;
    OpenRecordDialog(true);
}

void TClientGiftForm::button_editClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty() || !Rights.Edit)
        return;
    OpenRecordDialog(false);
}

void TClientGiftForm::button_checkClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty() || !Rights.Verify)
        return;
    // No answer means no change; otherwise ChangeGiftStatus writes the status and the client's
    // points together.
    if (const std::optional<QString> status = AskGiftStatus(this, Query))
        ChangeGiftStatus(Query, UpdateSQL1, UpStatus.get(), *status);
}

void TClientGiftForm::button_printClick(QObject *)
{
    if (!Query->Active() || !Rights.Print)
        return;
    PrintList({QStringLiteral("ClientGiftForm"), u8("设置客户礼品赠送资料报表(报表模版)"),
               QStringLiteral("ClientGiftForm"), u8("客户礼品赠送资料报表"), PrintFields, Rights, Query});
}

void TClientGiftForm::SpeedButton1Click()
{
    ShowGiftClient(this, Query, QyFieldName.get(), SpeedButton1, u8("没有客户礼品记录"));
}

QColor TClientGiftForm::RowColour(int row) const
{
    // An invalid colour means the row has none of its own; it is also the answer for a closed
    // query or a row outside the view.
    if (!Query->Active() || row < 0 || row >= Query->ViewRowCount())
        return {};
    // Trimmed so that a status padded with blanks still equals kGiftNotGiven.
    const QString status = Query->RowText(row, Query->FieldByName(QStringLiteral("STATUS")), false).trimmed();
    return status == kGiftNotGiven ? QColor(255, 210, 255) : QColor();
}
