#include "bills/lists/members/SelectClientSellFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QuerySetupUnit.h"
#include "attachments/core/AttachmentRows.h"
#include "attachments/windows/AttachmentOpener.h"
#include "bills/entry/SelectSellEndproductDetailFormUnit.h"
#include "bills/lists/BillListFormUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/partners/PartnerFormUnit.h"
#include "shell/forms/QXChildUnit.h"
#include "shell/popforms/BillPaidAmountUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The client register's link "产品销售资料" opens the sale bills of its current client: the
// link held while they are shown, the register's list writing through its own update object
// again afterwards.
const bool installed = [] {
    InstallPartnerStripOpener(QStringLiteral("CLIENT"), TPartnerStripKind::Bills,
                              [](TPartnerForm &clients, QPushButton *button) {
        if (!clients.Query->Active() || clients.Query->IsEmpty())
            return;
        const TRightData rights =
            clients.QXChild->GetRights(u8("产品销售管理"), u8("产品销售单据管理"), CurrentUserId);
        if (!rights.Browse) {
            ShowPromptFor(nullptr, u8("您没有在程序\"产品销售单据管理\"中的权限"));
            return;
        }
        struct TBack
        {
            TPartnerForm &clients;
            QPushButton *button;
            ~TBack()
            {
                clients.Query->SetUpdateObject(clients.UpdateSQL1);
                button->setEnabled(true);
            }
        } back{clients, button};
        button->setEnabled(false);
        // The approval's points reach the client's row alone: no other column, no editor.
        TUpdateSQL points;
        querysetup::SetModifyStatement(points, QStringLiteral("QX_CLIENT_TABLE"),
                                       {QStringLiteral("CLIENT_INTEGRAL")},
                                       querysetup::OldKeyCondition({QStringLiteral("CLIENT_RECORD_ID")}));
        TSelectClientSellForm window(&clients);
        window.Rights = rights;
        window.QyFixedClient = clients.Query;
        window.UpFixedClient = &points;
        ForceFocus(&window);
        window.exec();
    });
    return true;
}();

} // namespace

TSelectClientSellForm::TSelectClientSellForm(QWidget *owner)
    : TQXAppPopForm(owner), Member(ClientSaleBillListMember())
{
    const TBillListMember &m = Member;
    setObjectName(QStringLiteral("SelectClientSellForm"));
    setWindowTitle(m.Caption);
    setFixedSize(790, 450);
    button_save->hide();
    button_cancel->hide();
    button_Ok->setText(u8("审核"));
    button_File = AddButton(QStringLiteral("button_File"), u8("电子文档"), true,
                            [this](QObject *s) { button_FileClick(s); });
    Button_Pay = AddButton(QStringLiteral("Button_Pay"), u8("销售收款"), true,
                           [this](QObject *s) { Button_PayClick(s); });
    Button_Pay->hide();
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    Button_Print->OnClick = [this](QObject *s) { Button_PrintClick(s); };
    DS->ButtonCheck = button_Ok;

    QX3DLabel1 = new TQX3DLabel(Panel3);
    QX3DLabel1->setObjectName(QStringLiteral("QX3DLabel1"));
    QX3DLabel1->SetAlignment(Qt::AlignCenter);
    auto *title = new QVBoxLayout(Panel3);
    title->setContentsMargins(0, 0, 0, 0);
    title->addWidget(QX3DLabel1);

    DBGrid->FormName = m.FormName;
    DBGrid->LayoutTable = m.GridLayoutTable;
    DBGrid->DatabaseName = QStringLiteral("ZIVavuRiroRizi");
    DBGrid->UserID = CurrentUserId;
    DBGrid->HasFieldOrder = true;
    ApplyBillListGridColours(m, *DBGrid);
    Query->DBNGride = DBGrid;
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested,
            ui::handled(DBGrid, [this] { DBGrid->RestoreDefaultLayout(); }));
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas, const TGridDrawState &state) {
        if (!Query->Active() || state.Row < 0 || state.Row >= Query->ViewRowCount())
            return;
        auto text = [this, &state](const QString &f) {
            return Query->RowText(state.Row, Query->FieldByName(f), false).trimmed();
        };
        ColourBillRow(Member, text(QStringLiteral("STATUS")), text(QStringLiteral("BILL_TYPE")),
                      StrToMoney(text(Member.Owe)), Layouts.Payments, state.Selected, canvas);
    };

    Settings = TBillListSettings::Load(m);
    LoadIntegralSettings();
    // The one seeding routine of the sale layouts.
    SeedBillListLayouts(m);
    auto layout = [this](std::unique_ptr<TQXQuery> &q, const char *name, const QString &table) {
        q = std::make_unique<TQXQuery>(this);
        q->SetName(QString::fromLatin1(name));
        q->SQL().SetText(FormatSql("SELECT  *  FROM  %s  ORDER BY FIELD_ORDER", {SqlName::table(table)}));
    };
    layout(QyFieldName, "QyFieldNameMaster", m.MasterLayoutTable);
    layout(QyFieldNameDetail, "QyFieldNameDetail", m.DetailLayoutTable);
    QyRegion = std::make_unique<TQXQuery>(this);
    QyRegion->SetName(QStringLiteral("QyClientRegion"));
    QyRegion->SQL().SetText(QStringLiteral("SELECT  *  FROM  QX_CLIENT_REGION_TABLE"));
    QyLines = std::make_unique<TQXQuery>(this);
    QyLines->SetCachedUpdates(true);

    SetUpBillListQueries(m, Settings, Setup, *Query, *QyLines);
    Query->ActiveStatus = true;
    Layouts = LoadBillListLayouts(m);
    DefineBillListFields(m, *Query, QyRegion.get(), Settings, Layouts);
    // The same cascade for the list's delete and the entry window's whole-bill delete.
    m_deletes = std::make_unique<TBillListDeletes>(m, *Query, this);

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->Caption = m.FindCaption;
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog->AllDataText = u8("全部数据");
}

TSelectClientSellForm::~TSelectClientSellForm() = default;

QString TSelectClientSellForm::ClientRecordId() const
{
    return QyFixedClient && QyFixedClient->Active() && !QyFixedClient->IsEmpty()
               ? QyFixedClient->FieldByName(QStringLiteral("CLIENT_RECORD_ID"))->AsString()
               : QString();
}

void TSelectClientSellForm::FormShow()
{
    TQXAppPopForm::FormShow();
    Button_Pay->setVisible(SaleReceiptMode == 1);
    Button_Pay->setEnabled(bool(BillPaymentsOpener(TBillFamily::Sale)));
    PrepareQuery(QyRegion.get());
    PrepareQuery(QyLines.get());
    QyRegion->OpenData();
    // The title names the client (the opener may have set its own).
    if (QX3DLabel1->Caption().isEmpty() && !ClientRecordId().isEmpty()) {
        auto text = [this](const char *f) { return QyFixedClient->FieldByName(QString::fromLatin1(f))->AsString(); };
        const QString id = ClientIdCaption.isEmpty() ? u8("客户编号") : ClientIdCaption;
        const QString name = ClientNameCaption.isEmpty() ? u8("客户名称") : ClientNameCaption;
        QX3DLabel1->SetCaption(id + QLatin1Char(':') + text("CLIENT_ID") + QStringLiteral("  ") + name +
                               QLatin1Char(':') + text("CLIENT_NAME"));
    }
    ArrangeBillListFields(Member, Layouts, *Query);
    Layouts.QueryFields.clear();
    for (int i = 0; i < Query->FieldCount(); ++i)
        Layouts.QueryFields << Query->Fields(i)->FieldName();
    Columns = BuildBillListColumns(Member, Layouts);
    Query->SetFieldsData(Columns.Fields);
    DBGrid->SetFieldsData(Columns.Fields);
    FindFormDialog->SetFields(Columns.Fields);
    BuildBillQuery();
}

void TSelectClientSellForm::BuildBillQuery()
{
    if (SortClause.isEmpty() && Columns.SortCaptions.size() >= 2)
        SelectSortOrder(Columns.SortCaptions, Columns.SortItems, QString(), SortClause,
                        u8("排序方式选择"), SortColumns(Columns.Fields));
    if (SortClause.isEmpty())
        SortClause = Member.DefaultSort;
    const TSqlCondition client(QStringLiteral("A.CLIENT_RECORD_ID = ?"), {ClientRecordId()});
    Query->CloseData();
    Query->SetStatement(BillListStatement(Member, client.andWith(FindCondition), SortClause));
    Query->OpenData();
    DBGrid->setFocus();
}

void TSelectClientSellForm::button_findClick(QObject *)
{
    if (!FindFormDialog->Execute())
        return;
    FindCondition = FindFormDialog->IsAllData() ? TSqlCondition() : FindFormDialog->GetCondition();
    BuildBillQuery();
}

void TSelectClientSellForm::openEntry(TQXPanelButton *button)
{
    Query->SetUpdateObject(&Setup.full);
    struct TBack
    {
        TSelectClientSellForm *f;
        TQXPanelButton *button;
        ~TBack()
        {
            if (button)
                button->setEnabled(f->Rights.Add);
            f->DblClickBusy = false;
        }
    } back{this, button};
    if (button)
        button->setEnabled(false);
    if (!EmployeePicker)
        EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
    if (!RegionPicker)
        RegionPicker = Member.MakeRegionPicker(this);
    TSelectSellEndproductDetailForm window(this);
    TBillEntryOpening o;
    o.Bills = Query;
    o.Lines = QyLines.get();
    o.Rights = Rights;
    o.Settings = &Settings;
    o.Setup = &Setup;
    o.HeaderLayout = QyFieldName.get();
    o.LineLayout = QyFieldNameDetail.get();
    o.PrintDataSets = QStringLiteral("M,SelectClientSellForm.Query");
    o.MasterPrintFields = Columns.BillPrint;
    o.EmployeePicker = EmployeePicker.get();
    o.ProductPicker = ProductPicker;
    o.RegionPicker = RegionPicker.get();
    PrepareBillEntry(window, o);
    // Fixed to the client: new bills carry it and its region.
    if (QyFixedClient && QyFixedClient->Active() && !QyFixedClient->IsEmpty()) {
        auto text = [this](const char *f) { return QyFixedClient->FieldByName(QString::fromLatin1(f))->AsString(); };
        window.PartnerFixed = true;
        window.FixedPartnerRecordId = text("CLIENT_RECORD_ID");
        window.FixedPartnerId = text("CLIENT_ID");
        window.FixedPartnerName = text("CLIENT_NAME");
        window.NewBillRegionId = text("CLIENT_REGION_ID");
        window.QyFixedPartner = QyFixedClient;
        window.QyFixedClient = QyFixedClient;
        window.UpFixedClient = UpFixedClient;
    }
    ForceFocus(&window);
    QTimer::singleShot(0, &window, [&window] { window.ReloadLines(); });
    window.exec();
}

void TSelectClientSellForm::button_addClick(QObject *) { openEntry(button_add); }
void TSelectClientSellForm::button_editClick(QObject *) { openEntry(button_edit); }

void TSelectClientSellForm::DBGridDblClick(QObject *)
{
    if (DblClickBusy)
        return;
    DblClickBusy = true;
    openEntry(nullptr);
}

void TSelectClientSellForm::button_deleteClick(QObject *sender)
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    Query->SetUpdateObject(&Setup.full);
    m_deletes->Run([&] { TQXAppPopForm::button_deleteClick(sender); });
}

void TSelectClientSellForm::button_OkClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty() || !Rights.Verify)
        return;
    if (RunBillApproval(this, *Query, BillListApproval(Member, *Query, Setup, Settings)) && QyFixedClient)
        RefreshClientPoints(*QyFixedClient, UpFixedClient);
}

void TSelectClientSellForm::Button_PrintClick(QObject *)
{
    PrintBillList(this, Member, *Query, Columns, DBGrid, Rights);
}

void TSelectClientSellForm::button_FileClick(QObject *)
{
    TAttachmentOpening o;
    o.Button = button_File;
    o.OwnerRows = Query;
    o.Refusal = Member.NoBillDocuments;
    if (Query->Active() && !Query->IsEmpty()) {
        o.OwnerKey = Query->FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString();
        o.HeadingText1 = Query->FieldByName(QStringLiteral("BILL_ID"))->AsString();
        o.HeadingText2 = Query->FieldByName(QStringLiteral("BILL_DATE"))->AsString();
        o.HeadingText3 = Query->FieldByName(QStringLiteral("CLIENT_NAME"))->AsString();
    }
    o.Rights = Rights;
    OpenAttachmentList(AttachmentMember(Member.AttachmentStem, TAttachmentKind::Document), o);
}

void TSelectClientSellForm::Button_PayClick(QObject *)
{
    if (!EmployeePicker)
        EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
    TBillPaymentsOpening o;
    o.Owner = this;
    o.Bills = Query;
    o.HeaderLayout = QyFieldName.get();
    o.Regions = QyRegion.get();
    o.EmployeePicker = EmployeePicker.get();
    OpenBillPayments(Member, o, QXChild, Button_Pay, Setup);
}
