/*
 * Shows the bills of one partner in a modal window opened from the partner register, and passes
 * editing, approval, printing, attachments and payments to the shared bill routines. The
 * constructor prepares buttons, queries and layouts. Showing the window turns those into fields
 * and columns and then loads the rows. Query is shared by the grid, the entry window and the other
 * actions, so the update object it writes through is set again before an edit or a delete. The
 * partner is read from the register's current record whenever it is needed, so that record must
 * stay put while the window is up.
 */
#include "bills/lists/PartnerBillListFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "attachments/windows/AttachmentOpener.h"
#include "bills/entry/BillEntryFormUnit.h"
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
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "shell/forms/QXChildUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The installed handler holds `member` by reference, so the member must live as long as the
// register can call it. `make` is copied into the handler.
void InstallPartnerBillsOpener(const TBillListMember &member,
                               std::function<std::unique_ptr<TPartnerBillListForm>(QWidget *owner)> make)
{
    InstallPartnerStripOpener(member.PartnerStem, TPartnerStripKind::Bills,
                              [&member, make](TPartnerForm &partners, QPushButton *button) {
        if (!partners.Query->Active() || partners.Query->IsEmpty())
            return;
        const TRightData rights =
            partners.QXChild->GetWindowRights(member.ComposeName, member.ProgramName, CurrentUserId);
        if (!rights.Browse) {
            ShowPromptFor(nullptr, u8("您没有在程序\"") + member.ProgramName + u8("\"中的权限"));
            return;
        }
        // Declared before the window and so destroyed after it: the register's query gets its own
        // update object back only when the window is gone. It also runs when making or showing the
        // window throws, so the button cannot stay disabled.
        struct TBack
        {
            TPartnerForm &partners;
            QPushButton *button;
            ~TBack()
            {
                partners.Query->SetUpdateObject(partners.UpdateSQL1);
                button->setEnabled(true);
            }
        } back{partners, button};
        std::unique_ptr<TPartnerBillListForm> window = make(&partners);
        button->setEnabled(false);
        // The register owns the picker and makes it on the first opening; later openings reuse it,
        // and the window holds only a plain pointer.
        if (!partners.ProductPicker)
            partners.ProductPicker = std::make_unique<TSelectEndproductEditForm>(&partners);
        window->ProductPicker = partners.ProductPicker.get();
        window->QyPartnerFieldName = partners.QyFieldName.get();
        // What an approval changes reaches the partner's row through the register's own update
        // object of those columns alone.
        window->UpFixedPartner = partners.UpMoney.get();
        // Rights and partner are filled in before the window is shown, because FormShow needs the
        // partner for the title and the statement.
        window->Rights = rights;
        window->QyFixedPartner = partners.Query;
        ForceFocus(window.get());
        window->exec();
    });
}

TPartnerBillListForm::TPartnerBillListForm(const TBillListMember &member, QWidget *owner)
    : TQXAppPopForm(owner), Member(member)
{
    const TBillListMember &m = Member;
    setObjectName(m.WindowName);
    setWindowTitle(m.Caption);
    setFixedSize(790, 450);
    button_save->hide();
    button_cancel->hide();
    button_Ok->setText(u8("审核"));
    button_File = AddButton(QStringLiteral("button_File"), u8("电子文档"), true,
                            [this](QObject *s) { button_FileClick(s); });
    Button_Pay = AddButton(QStringLiteral("Button_Pay"), m.PayButtonCaption, true,
                           [this](QObject *s) { Button_PayClick(s); });
    // Hidden until FormShow has asked the member's payment mode.
    Button_Pay->hide();
    // Two rows; save and cancel stand nowhere.
    ButtonPlaces.PanelHeight = 64;
    // Lefts are 76 apart, from 163 to 163 + 5 * 76 = 543. The lower row uses the same step: 315
    // and 391 without the payment button, 277, 353 and 429 with it, both centred on 353.
    const std::pair<TQXPanelButton *, int> upper[] = {{button_add, 163},   {button_edit, 239},
                                                      {button_delete, 315}, {button_find, 391},
                                                      {Button_Print, 467}, {button_File, 543}};
    for (const auto &[button, left] : upper)
        ButtonPlaces.Set(button, left, 6);
    ButtonPlaces.Set(button_Ok, 315, 33);
    ButtonPlaces.Set(button_close, 391, 33);
    ButtonPlaces.Set(Button_Pay, 277, 33);
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    Button_Print->OnClick = [this](QObject *s) { Button_PrintClick(s); };
    DS->ButtonCheck = button_Ok;

    QX3DLabel1 = new TQX3DLabel(Panel3);
    QX3DLabel1->setObjectName(QStringLiteral("QX3DLabel1"));
    QX3DLabel1->SetAlignment(Qt::AlignCenter);
    auto *title = new QVBoxLayout(Panel3);
    title->setContentsMargins(0, 0, 0, 0);
    title->addWidget(QX3DLabel1, 0, Qt::AlignCenter);

    DBGrid->FormName = m.FormName;
    DBGrid->LayoutTable = m.GridLayoutTable;
    DBGrid->DatabaseName = QStringLiteral("ZIVavuRiroRizi");
    DBGrid->UserID = CurrentUserId;
    DBGrid->HasFieldOrder = true;
    ApplyBillListGridColours(m, *DBGrid);
    Query->DBNGride = DBGrid;
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click restores the default grid layout at once; no menu opens.
    connect(DBGrid, &QWidget::customContextMenuRequested,
            ui::handled(DBGrid, [this] { DBGrid->RestoreDefaultLayout(); }));
    // Runs for each painted cell. The row can be out of range or the query closed while rows are
    // reloaded, and then the cell keeps its normal colours.
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas, const TGridDrawState &state) {
        if (!Query->Active() || state.Row < 0 || state.Row >= Query->ViewRowCount())
            return;
        // Reads the row being painted by its index, not the current record, so painting does not
        // depend on where the cursor stands.
        auto text = [this, &state](const QString &f) {
            return Query->RowText(state.Row, Query->FieldByName(f), false).trimmed();
        };
        ColourBillRow(Member, text(QStringLiteral("STATUS")), text(QStringLiteral("BILL_TYPE")),
                      StrToMoney(text(Member.Owe)), Layouts.Payments, state.Selected, canvas);
    };

    // Loaded first because the query setup and the field definitions below both take the settings.
    Settings = TBillListSettings::Load(m);
    if (m.Family == TBillFamily::Sale)
        LoadIntegralSettings();
    // The one seeding routine of the family's layouts.
    SeedBillListLayouts(m);
    // Only builds the query; nothing is opened here. The table name goes through SqlName because
    // an identifier cannot be bound as a parameter.
    auto layout = [this](std::unique_ptr<TQXQuery> &q, const char *name, const QString &table) {
        q = std::make_unique<TQXQuery>(this);
        q->SetName(QString::fromLatin1(name));
        q->SQL().SetText(FormatSql("SELECT  *  FROM  %s  ORDER BY FIELD_ORDER", {SqlName::table(table)}));
    };
    layout(QyFieldName, "QyFieldNameMaster", m.MasterLayoutTable);
    layout(QyFieldNameDetail, "QyFieldNameDetail", m.DetailLayoutTable);
    QyRegion = std::make_unique<TQXQuery>(this);
    QyRegion->SetName(QStringLiteral("QyRegion"));
    QyRegion->SQL().SetText(FormatSql("SELECT  *  FROM  %s", {SqlName::table(m.RegionTable)}));
    QyLines = std::make_unique<TQXQuery>(this);
    // Changes to bill lines stay in the data set until they are applied, instead of being written
    // row by row.
    QyLines->SetCachedUpdates(true);

    SetUpBillListQueries(m, Settings, Setup, *Query, *QyLines);
    // Only an unapproved bill is edited or deleted.
    Query->ActiveStatus = true;
    Query->SetStatusEditValue(u8("未审核"));
    // The layouts come after the seeding, which may add their rows, and before the field
    // definitions, which are built from them.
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

// Defaulted here and not in the header, because the unique_ptr members need the complete picker
// types, which the header only declares.
TPartnerBillListForm::~TPartnerBillListForm() = default;

// An empty result means no partner: no register query, a closed one or one without rows. Callers
// test for emptiness before they read other partner fields.
QString TPartnerBillListForm::PartnerRecordId() const
{
    return QyFixedPartner && QyFixedPartner->Active() && !QyFixedPartner->IsEmpty()
               ? QyFixedPartner->FieldByName(Member.PartnerRecordId())->AsString()
               : QString();
}

void TPartnerBillListForm::FormShow()
{
    TQXAppPopForm::FormShow();
    // PaymentMode may be unset; the payment button shows only when it is set and returns 1.
    Button_Pay->setVisible(Member.PaymentMode && Member.PaymentMode() == 1);
    // isHidden tells whether the button itself was hidden. isVisible would also be false while the
    // window around it is not yet on screen.
    if (!Button_Pay->isHidden()) {
        // 审核 and 关闭 move right to make room for the payment button.
        ButtonPlaces.Set(button_Ok, 353, 33);
        ButtonPlaces.Set(button_close, 429, 33);
    }
    // Without a payments opener registered for the family the button stays visible but disabled.
    Button_Pay->setEnabled(bool(BillPaymentsOpener(Member.Family)));
    QX3DLabel1->setFixedWidth(775);
    PrepareQuery(QyRegion.get());
    PrepareQuery(QyLines.get());
    QyRegion->OpenData();
    // The title names the partner (the opener may have set its own).
    if (QX3DLabel1->Caption().isEmpty() && !PartnerRecordId().isEmpty())
        QX3DLabel1->SetCaption(PartnerTitle(Member, QyFixedPartner->FieldByName(Member.PartnerId())->AsString(),
                                            QyFixedPartner->FieldByName(Member.PartnerName())->AsString()));
    // The order matters: the fields are arranged first, their names are then recorded in that
    // order, and the columns are built from the record. The list is cleared first so that a second
    // showing does not append every name again.
    ArrangeBillListFields(Member, Layouts, *Query);
    Layouts.QueryFields.clear();
    for (int i = 0; i < Query->FieldCount(); ++i)
        Layouts.QueryFields << Query->Fields(i)->FieldName();
    Columns = BuildBillListColumns(Member, Layouts);
    // Query, grid and find dialog get the same descriptions, so a column means the same in all
    // three.
    Query->SetFieldsData(Columns.Fields);
    DBGrid->SetFieldsData(Columns.Fields);
    FindFormDialog->SetFields(Columns.Fields);
    BuildBillQuery();
}

void TPartnerBillListForm::BuildBillQuery()
{
    // The user is asked only while no order is set and at least two choices exist. With one
    // choice, or when the dialog leaves the clause empty, the member's default applies. The clause
    // is then kept, so a later find does not ask again.
    if (SortClause.isEmpty() && Columns.SortCaptions.size() >= 2)
        SelectSortOrder(Columns.SortCaptions, Columns.SortItems, QString(), SortClause,
                        u8("排序方式选择"), SortColumns(Columns.Fields));
    if (SortClause.isEmpty())
        SortClause = Member.DefaultSort;
    // The partner is always part of the condition and the find condition is added to it, so a find
    // cannot reach another partner's bills. With alias A and column C the text is "A.C = ?", the
    // id being bound.
    const TSqlCondition partner(Member.HeaderAlias + QLatin1Char('.') + Member.PartnerRecordId() +
                                    QStringLiteral(" = ?"),
                                {PartnerRecordId()});
    Query->CloseData();
    Query->SetStatement(BillListStatement(Member, partner.andWith(FindCondition), SortClause));
    Query->OpenData();
    DBGrid->setFocus();
}

void TPartnerBillListForm::button_findClick(QObject *)
{
    if (!FindFormDialog->Execute())
        return;
    // Both are taken before BuildBillQuery, which closes the query before it opens the new
    // statement; afterwards Active would no longer tell whether rows had been shown.
    const TSqlCondition former = FindCondition;
    const bool shown = Query->Active();
    // "All data" means an empty find condition, which leaves all bills of this partner.
    FindCondition = FindFormDialog->IsAllData() ? TSqlCondition() : FindFormDialog->GetCondition();
    try {
        BuildBillQuery();
    } catch (...) {
        // The failure has been told; where the member says so the former rows come back.
        if (Member.FailedFindKeepsRows && shown) {
            FindCondition = former;
            BuildBillQuery();
        }
        // The first failure goes on to the caller even when the former rows are back.
        throw;
    }
}

// `button` is the one that was clicked, or null for a double click, when no button is disabled or
// restored.
void TPartnerBillListForm::openEntry(TQXPanelButton *button)
{
    if (!Member.MakeEntryWindow)
        return;
    Query->SetUpdateObject(&Setup.full);
    // Each button comes back by its own right.
    struct TBack
    {
        TPartnerBillListForm *f;
        TQXPanelButton *button;
        ~TBack()
        {
            // The right decides, not a plain true, so a button the user may not use is not
            // switched on by closing the window.
            if (button)
                button->setEnabled(button == f->button_add ? f->Rights.Add : f->Rights.Edit);
            f->DblClickBusy = false;
        }
    } back{this, button};
    if (button)
        button->setEnabled(false);
    // The pickers are made on the first opening and kept by this form; the entry window gets plain
    // pointers to them.
    if (!EmployeePicker)
        EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
    if (!RegionPicker)
        RegionPicker = Member.MakeRegionPicker(this);
    std::unique_ptr<TBillEntryForm> window = Member.MakeEntryWindow(this);
    // The opening holds pointers to this form's queries, settings and setup. They stay valid
    // because ShowModal returns before the form can go.
    TBillEntryOpening o;
    o.Bills = Query;
    o.Lines = QyLines.get();
    o.Rights = Rights;
    o.Settings = &Settings;
    o.Setup = &Setup;
    o.HeaderLayout = QyFieldName.get();
    o.LineLayout = QyFieldNameDetail.get();
    o.PrintDataSets = QStringLiteral("M,") + Member.WindowName + QStringLiteral(".Query");
    o.MasterPrintFields = Columns.BillPrint;
    o.EmployeePicker = EmployeePicker.get();
    o.ProductPicker = ProductPicker;
    o.RegionPicker = RegionPicker.get();
    PrepareBillEntry(*window, o);
    // Fixed to the partner: new bills carry it and its region.
    if (!PartnerRecordId().isEmpty()) {
        auto text = [this](const QString &f) { return QyFixedPartner->FieldByName(f)->AsString(); };
        window->PartnerFixed = true;
        window->FixedPartnerRecordId = text(Member.PartnerRecordId());
        window->FixedPartnerId = text(Member.PartnerId());
        window->FixedPartnerName = text(Member.PartnerName());
        window->NewBillRegionId = text(Member.PartnerRegionId());
        window->QyFixedPartner = QyFixedPartner;
        // Only a member that refreshes the partner hands over the register's query and update
        // object for writing to the partner's row.
        if (Member.RefreshPartner) {
            window->QyFixedClient = QyFixedPartner;
            window->UpFixedClient = UpFixedPartner;
        }
    }
    TBillEntryForm *shown = window.get();
    ForceFocus(shown);
    // The zero timer fires once ShowModal runs its event loop, so the lines load after the window
    // has started to show. With `shown` as context the call is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, shown, [shown] { shown->ReloadLines(); });
    shown->ShowModal();
}

void TPartnerBillListForm::button_addClick(QObject *) { openEntry(button_add); }
void TPartnerBillListForm::button_editClick(QObject *) { openEntry(button_edit); }

void TPartnerBillListForm::DBGridDblClick(QObject *)
{
    if (DblClickBusy)
        return;
    // Set before the entry window opens and cleared when it closes, so further double clicks
    // meanwhile do nothing.
    DblClickBusy = true;
    openEntry(nullptr);
}

void TPartnerBillListForm::button_deleteClick(QObject *sender)
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    Query->SetUpdateObject(&Setup.full);
    // The base class does the actual delete; Run wraps it so that the cascade surrounds that one
    // step.
    m_deletes->Run([&] { TQXAppPopForm::button_deleteClick(sender); });
}

void TPartnerBillListForm::button_OkClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty() || !Rights.Verify)
        return;
    // The partner is refreshed only after an approval that succeeded, since && stops at the first
    // false operand.
    if (RunBillApproval(this, *Query, BillListApproval(Member, *Query, Setup, Settings)) &&
        QyFixedPartner && Member.RefreshPartner)
        Member.RefreshPartner(*QyFixedPartner, UpFixedPartner);
}

void TPartnerBillListForm::Button_PrintClick(QObject *)
{
    PrintBillList(this, Member, *Query, Columns, DBGrid, Rights);
}

void TPartnerBillListForm::button_FileClick(QObject *)
{
    TAttachmentOpening o;
    o.Button = button_File;
    o.OwnerRows = Query;
    o.Refusal = Member.NoBillDocuments;
    // Without a current bill the key and headings stay empty, but the opener is still called and
    // receives the member's refusal text.
    if (Query->Active() && !Query->IsEmpty()) {
        o.OwnerKey = Query->FieldByName(QStringLiteral("BILL_RECORD_ID"))->AsString();
        o.HeadingText1 = Query->FieldByName(QStringLiteral("BILL_ID"))->AsString();
        o.HeadingText2 = Query->FieldByName(QStringLiteral("BILL_DATE"))->AsString();
        o.HeadingText3 = Query->FieldByName(Member.PartnerName())->AsString();
    }
    o.Rights = Rights;
    OpenAttachmentList(AttachmentMember(Member.AttachmentStem, TAttachmentKind::Document), o);
}

void TPartnerBillListForm::Button_PayClick(QObject *)
{
    if (!EmployeePicker)
        EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
    TBillPaymentsOpening o;
    o.Owner = this;
    o.Bills = Query;
    // The register's partner layout is used only when the member asks for it and the opener
    // supplied one; otherwise the bill header layout serves.
    o.HeaderLayout = Member.PaymentsOverPartnerLayout && QyPartnerFieldName ? QyPartnerFieldName
                                                                            : QyFieldName.get();
    o.Regions = QyRegion.get();
    o.EmployeePicker = EmployeePicker.get();
    OpenBillPayments(Member, o, QXChild, Button_Pay, Setup);
}
