/*
 * Lists the stock products beside a tree of product types and starts the work on them: editing in
 * a window of its own, moving to another type, batch jobs, attachments, client prices and
 * printing. Two conditions select the rows, one from the find dialog and one from the tree node,
 * and RefreshList joins them into one statement. The column, print and sort descriptions come from
 * the stored field configuration and have to be rebuilt before the list is read again when that
 * changes. NotListedYet holds back the query until FormShow has fields, tree and condition ready.
 */
#include "registers/products/EndProductFormUnit.h"
#include "registers/products/EditEndProductFormUnit.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/products/SelectClientEndproductPriceFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXThreadUnit.h"
#include "Fun/QXTreeUnit.h"
#include "attachments/windows/AttachmentOpener.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectEndproductTypeFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "registers/products/ProductDialogsUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/ProductListUnit.h"
#include "registers/products/ProductOperationsUnit.h"
#include "registers/products/SelectEndproductExcelIntoFormUnit.h"
#include "registers/products/SetEndProductFieldFormUnit.h"
#include "registers/products/SetEndProductNoteFormUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "report/template/FirstRunTemplates.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QPushButton>
#include <cmath>

// A static object, so the window is registered under its name during static initialisation,
// without a call from elsewhere in this code.
static const TProgramWindowRegistrar registrar(QStringLiteral("EndProductForm"),
                                               OwnedWindow<TEndProductForm>);

namespace {

const QString kDb = QStringLiteral("ZIVavuRiroRizi");
const QString kRoot = QStringLiteral("G001");
const QString kRootName = QStringLiteral("产品类别");
const QString kNoProduct = QStringLiteral("没有产品记录");
const QString kStockMissing = QStringLiteral("库存数量字段必须选择: 1库存数量字段");
const QString kStockCheckSql = QStringLiteral(
    "SELECT  FIELD_NAME  FROM  SYS_ENDPRODUCT_FIELD_TABLE WHERE FIELD_NAME = 'ENDPRODUCT_NUMBER'");
constexpr QRgb kBelowMinimum = qRgb(255, 255, 83);
constexpr QRgb kAboveMaximum = qRgb(255, 128, 128);

using TColumn = TProductColumn;
const auto &kColumns = ProductColumns();
const auto &kTailColumns = ProductTailColumns();

TPrintFields printable(const QString &field, const QString &caption)
{
    return {field, caption, QStringLiteral("D"), true, true};
}

// Reads the current row, so the data set must be open and not empty. The order record id, code,
// name, standard is repeated in BatchDelete, which fills the same structure from view rows.
TProductKey currentProduct(TDataSet *q)
{
    auto text = [q](const char *f) { return q->FieldByName(QString::fromLatin1(f))->AsString(); };
    return {text("ENDPRODUCT_RECORD_ID"), text("ENDPRODUCT_ID"), text("ENDPRODUCT_NAME"),
            text("ENDPRODUCT_STANDARD")};
}

} // namespace

// The order of the steps matters. The query's fields are added before pointers to them are looked
// up, and the type list is read before any row needs a type name. The product query itself is not
// opened here; that waits for FormShow, when the condition is known.
TEndProductForm::TEndProductForm(QWidget *owner) : TQXDForm(owner)
{
    setObjectName(QStringLiteral("EndProductForm"));
    setWindowTitle(u8("库存产品资料录入编辑窗口"));
    SizeToMainClient();
    LockSecondKind = true;

    button_add->setText(u8("增加F5"));
    button_edit->setText(u8("编辑F6"));
    button_delete->setText(u8("删除F7"));
    button_save->setText(u8("批处理"));
    button_find->setText(u8("查找F10"));
    button_Prior->setText(u8("前一条 "));
    Button_Other->setText(u8("设 置"));
    button_check->setText(u8("移动"));
    button_check->show();
    // 移动 is the data source's new button as well as its check button: both rights, browsing only.
    DS->ButtonNew = button_check;
    button_print->setText(u8("打印F11"));
    button_cancel->hide();
    for (QWidget *b : {static_cast<QWidget *>(button_First), static_cast<QWidget *>(button_Prior),
                       static_cast<QWidget *>(button_next), static_cast<QWidget *>(button_Last),
                       static_cast<QWidget *>(Button_Other)})
        b->show();

    // The tree on the left, the condition bar, the grid and the strip of related windows.
    const TListBody body = BuildListBody(Panel1);
    QXTreeView = body.Tree;
    QX3DLabel1 = body.Title;
    DBGrid1 = body.Grid;
    DBGrid1->SetFooterColor(ui::clYellow);
    PanelShow = body.Busy;
    Panel6 = body.StripArea;
    ButtonPanel = body.Strip;
    // The lambda borrows the local body by reference, so it can be used only while the constructor
    // runs.
    auto strip = [&body](const char *name, const char *caption) {
        QPushButton *b = body.AddButton(QString::fromLatin1(name), u8(caption));
        b->setEnabled(false); // enabled by the data source where its window exists
        return b;
    };
    SpeedButton2 = strip("SpeedButton2", "产品说明");
    SpeedButton1 = strip("SpeedButton1", "产品图片资料");
    SpeedButton4 = strip("SpeedButton4", "产品电子文档资料");
    SpeedButton6 = strip("SpeedButton6", "客户销售价格编辑");
    SpeedButton3 = strip("SpeedButton3", "产品入出库明细资料");
    SpeedButton5 = strip("SpeedButton5", "产品盘点资料");

    GetMoneyDecimals(DecimalKey::StockAmount, MoneyDecimals, MoneyRule);
    GetMoneyDecimals(DecimalKey::StockPrice, PriceDecimals, PriceRule);

    SetUpListGrid(DBGrid1, Query, QStringLiteral("EndProductForm"),
                  QStringLiteral("SYS_ENDPRODUCT_NAME_TABLE"));
    DBGrid1->HasFieldOrder = true;
    DBGrid1->SetDataSource(DS.get());
    // "批处理" sits where the save button is but follows the add right (DSStateChange).
    DS->ButtonAdd = nullptr;
    DS->ButtonEdit = nullptr;
    DS->Release(button_save);

    // OpenEditWindow also passes the address of CheckData to the edit window, which puts its own
    // controls into the checks and takes them out again. The list must therefore stay a member
    // that outlives that window.
    CheckData = ProductSaveChecks();
    Query->SetCheckData(CheckData);

    ComposeName = QStringLiteral("产品库房管理");
    ProgramName = QStringLiteral("库存产品资料录入编辑");
    NotListedYet = true;
    TypeId = kRoot;
    TypeName = kRootName;

    // The configuration: seeded with the default rows when empty.
    QyFieldName = std::make_unique<TQXQuery>(this);
    QyFieldName->SetName(QStringLiteral("QyFieldName"));
    OpenFieldConfiguration(EndProductFieldMember(), *QyFieldName);

    FindFormDialog1 = new TFindFormDialog(this);
    FindFormDialog1->Caption = u8("库存产品资料");
    FindFormDialog1->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog1->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog1->Color = ui::fromQColor(DefaultEditColor);
    FindFormDialog1->AllDataText = u8("全部数据");
    // The picker is chosen by field name. For a text field the last character selects the
    // remembered list: ENDPRODUCT_TEXT_FIELD3 leads to PickProductTextField3. The pickers for
    // minimum and maximum also get the caption of the stock field they relate to. Any other field
    // leaves value and id as they came.
    FindFormDialog1->PopupWindow = [](QString &value, QString &id, QString &field, TSqlCondition &) {
        if (field.startsWith(QLatin1String("ENDPRODUCT_TEXT_FIELD")))
            PickRememberedValue(QStringLiteral("PickProductTextField") + field.right(1), value, id,
                                EndProductFieldCaption(field));
        else if (field == QLatin1String("ENDPRODUCT_MIN_NUMBER"))
            PickMinNumberValue(value, id, EndProductFieldCaption(field),
                               EndProductFieldCaption(QStringLiteral("ENDPRODUCT_NUMBER")));
        else if (field == QLatin1String("ENDPRODUCT_MAX_NUMBER"))
            PickMaxNumberValue(value, id, EndProductFieldCaption(field),
                               EndProductFieldCaption(QStringLiteral("ENDPRODUCT_NUMBER")));
    };

    QyEndProductType = std::make_unique<TQXQuery>(this);
    QyEndProductType->SetName(QStringLiteral("QyEndProductType"));
    QyEndProductType->SQL().SetText(QStringLiteral(
        "SELECT ENDPRODUCT_TYPE_ID,ENDPRODUCT_TYPE_NAME FROM  BOM_ENDPRODUCT_TYPE_TABLE"));
    QyEndProductType->OpenData();

    // The list's fields: the type name (looked up by code in the type list read above, kept
    // by code so no row searches the list), the stored columns, the two stock values.
    for (QyEndProductType->First(); !QyEndProductType->Eof(); QyEndProductType->Next())
        m_typeNames.insert(QyEndProductType->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->AsString(),
                           QyEndProductType->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_NAME"))->AsString());
    // Added ahead of the stored columns. OrderQueryFields numbers its moves from 1, which leaves
    // position 0 alone.
    m_typeName = Query->AddField(QStringLiteral("ENDPRODUCT_TYPE_NAME"), ftString, 50, fkCalculated);
    for (const TColumn &c : kColumns)
        Query->AddField(QString::fromLatin1(c.name), c.type, c.size);
    TProductStockValues::AddFields(*Query);
    for (const TColumn &c : kTailColumns)
        Query->AddField(QString::fromLatin1(c.name), c.type, c.size);
    Query->OnCalcFields = [this](TDataSet *) { QueryCalcFields(); };
    // Kept as pointers because painting and calculating run for many rows, and a lookup by name
    // each time would be repeated work. RowColour uses the first three, QueryCalcFields the last.
    m_stock = Query->FieldByName(QStringLiteral("ENDPRODUCT_NUMBER"));
    m_minimum = Query->FieldByName(QStringLiteral("ENDPRODUCT_MIN_NUMBER"));
    m_maximum = Query->FieldByName(QStringLiteral("ENDPRODUCT_MAX_NUMBER"));
    m_typeId = Query->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"));

    Query->SetTableName(QStringLiteral("BOM_ENDPRODUCT_TABLE"));
    SetProductStatements(*UpdateSQL1);
    // The unit is read before the insert because afterwards the new row is current. AfterInsert
    // writes it, so products entered one after another keep the unit of the row that was current.
    // On a closed or empty list the new row starts with an empty unit.
    Query->BeforeInsert = [this](TDataSet *) {
        LoadWorkingDate();
        NewRowUnit = Query->Active() && !Query->IsEmpty()
                         ? Query->FieldByName(QStringLiteral("ENDPRODUCT_UNIT"))->AsString()
                         : QString();
    };
    Query->AfterInsert = [this](TDataSet *) {
        Query->FieldByName(QStringLiteral("ENDPRODUCT_UNIT"))->SetAsString(NewRowUnit);
    };
    Query->BeforeEdit = [](TDataSet *) { LoadWorkingDate(); };
    // A blank stock number is stored as 0. An ENDPRODUCT_NUMBER of two spaces, for example, is
    // trimmed to an empty text and becomes 0 before the row is posted; a number that was entered
    // is not touched.
    Query->BeforePost = [this](TDataSet *) {
        for (const char *f : {"ENDPRODUCT_NUMBER", "ENDPRODUCT_NUMBER_NEW"})
            if (Query->FieldByName(QString::fromLatin1(f))->AsString().trimmed().isEmpty())
                Query->FieldByName(QString::fromLatin1(f))->SetAsFloat(0);
    };
    DS->OnStateChange = [this](TDataSource *) { DSStateChange(); };
    DBGrid1->OnApplyCellAttr = [this](TQXNDBGrid *, TField *f, TCellAttr &canvas,
                                      const TGridDrawState &state) {
        DBGrid1ApplyCellAttr(f, canvas, state);
    };

    CheckStockConfigured();
    AutoProductId = GetSettingFlag(QStringLiteral("产品编号"));

    SetUpListTree(QXTreeView, kRootName, ProductTypeTreeTexts,
                  [this](TTreeNode *node) { QXTreeViewChange(node); });

    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    connect(DBGrid1, &QAbstractItemView::doubleClicked,
            ui::handled(DBGrid1, [this] { DBGrid1DblClick(); }));
    connect(SpeedButton6, &QPushButton::clicked,
            ui::handled(SpeedButton6, [this] { SpeedButton6Click(); }));
    Button_Other->OnClick = [this](QObject *s) { Button_OtherClick(s); };
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };
    connect(SpeedButton2, &QPushButton::clicked, this,
            ui::handled(SpeedButton2, [this] { SpeedButton2Click(); }));
    // The init captures copy button and kind. Both are names bound to one pass of the loop and no
    // longer exist when a click arrives.
    for (auto [button, kind] : {std::pair{SpeedButton1, TAttachmentKind::Picture},
                                std::pair{SpeedButton4, TAttachmentKind::Document}})
        connect(button, &QPushButton::clicked, this,
                ui::handled(button, [this, b = button, k = kind] { OpenAttachments(b, k); }));
    connect(SpeedButton3, &QPushButton::clicked, this,
            ui::handled(SpeedButton3, [this] { SpeedButton3Click(); }));
    connect(SpeedButton5, &QPushButton::clicked, this,
            ui::handled(SpeedButton5, [this] { SpeedButton5Click(); }));
    QXThread = std::make_unique<TQXThread>(this);
}

TEndProductForm::~TEndProductForm()
{
    FormDestroy();
}

void TEndProductForm::SpeedButton2Click()
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(u8("没有产品记录,不能有产品说明资料"));
        return;
    }
    // The button stays disabled while its window is shown, also when showing fails.
    const ui::TDisabledWhile held(SpeedButton2);
    // The note window gets the record id and the rights before it is shown modally, and it is gone
    // when this method returns.
    TSetEndProductNoteForm note(this);
    note.ProductRecordId = Query->FieldByName(QStringLiteral("ENDPRODUCT_RECORD_ID"))->AsString();
    note.Rights = Rights;
    ForceFocus(&note);
    note.ShowModal();
}

// Serves both attachment buttons; kind selects the refusal text and the attachment member. On a
// closed or empty list the owner key and the headings stay empty and the call still goes out, so
// the decision to refuse is left to OpenAttachmentList, which has the text and the rows in its
// argument.
void TEndProductForm::OpenAttachments(QPushButton *button, TAttachmentKind kind)
{
    TAttachmentOpening o;
    o.Button = button;
    o.OwnerRows = Query;
    o.Refusal = kind == TAttachmentKind::Picture ? u8("没有产品记录,不能有产品图片资料")
                                                 : u8("没有产品记录,不能有产品电子文档资料");
    if (Query->Active() && !Query->IsEmpty()) {
        const TProductKey p = currentProduct(Query);
        o.OwnerKey = p.RecordId;
        o.HeadingText1 = p.Id;
        o.HeadingText2 = p.Name;
        o.HeadingText3 = p.Standard;
    }
    o.Rights = Rights;
    OpenAttachmentList(AttachmentMember(QStringLiteral("ENDPRODUCT"), kind), o);
}

// An empty result means the configuration has no row for the stock field. The user is told and the
// window goes on working. Called at creation and again after the configuration was changed.
void TEndProductForm::CheckStockConfigured()
{
    if (GetSqlValue(kDb, kStockCheckSql).isEmpty())
        ShowPrompt(kStockMissing);
}

// The steps build on each other. The descriptions depend on Rights.Currency and give the find
// dialog its fields, so they come before AskCondition. The root is selected before RefreshList,
// which takes the type from the selection. DSStateChange comes last, so the buttons match the
// rights and the state the query ended in.
void TEndProductForm::FormShow()
{
    TQXDForm::FormShow();
    // The strip buttons work while browsing.
    DS->SpeedButton1 = SpeedButton1;
    DS->SpeedButton2 = SpeedButton2;
    DS->SpeedButton3 = SpeedButton4;
    DS->SpeedButton4 = SpeedButton3;
    DS->SpeedButton5 = SpeedButton5;
    DS->ColorControls();

    InsertData = {{QStringLiteral("ENDPRODUCT_RECORD_ID"), u8("纪录编号"), {}, 12, QString(),
                   nullptr, QStringLiteral("T"), QString()}};
    TInsertDataArray audit;
    SetAuditValues(audit, EditData);
    for (const TInsertData &d : audit)
        InsertData.push_back(d);
    // With automatic numbering the product code becomes one more value supplied on insert. Without
    // it, no value for the code is added here.
    if (AutoProductId)
        InsertData.push_back(NumberedValue(QStringLiteral("ENDPRODUCT_ID"), ProductIdCaption));
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);

    OrderQueryFields();
    ApplyFieldDescriptions();
    QXTreeView->BuildRoot();
    // On the first showing NotListedYet is still true, so a change reported by this selection just
    // records the type. Otherwise the list would be read once before the user has given a
    // condition.
    if (QXTreeView->Root())
        QXTreeView->setCurrentItem(QXTreeView->Root());

    if (QString text; FindFormDialog1->AskCondition(ProductCondition, text)) {
        QX3DLabel1->SetCaption(u8("查找条件：") + (FindFormDialog1->IsAllData() ? u8("全部数据") : text));
    } else {
        // Without an answer from the dialog the condition compares the column with its own name as
        // a text, which no ordinary record id equals. The query then opens empty rather than
        // staying closed, and that matters because button_addClick needs an active query.
        ProductCondition = TSqlCondition(QStringLiteral("ENDPRODUCT_RECORD_ID ='ENDPRODUCT_RECORD_ID'"));
        SortClause = QStringLiteral(" ORDER BY ENDPRODUCT_NAME");
        QX3DLabel1->SetCaption(u8("查找条件：不显示资料"));
    }
    RefreshList();
    DSStateChange();
}

// Puts the query's fields into the order of the configuration. The query is closed first, and the
// fields from position 1 on are hidden, so a field that is not configured does not stay visible
// from an earlier layout. Both callers go on to ApplyFieldDescriptions, which sets the new
// descriptions.
void TEndProductForm::OrderQueryFields()
{
    Query->CloseData();
    for (int i = 1; i < Query->FieldCount(); ++i)
        Query->Fields(i)->SetVisible(false);
    int at = 1;
    for (const TFieldConfigRow &row : LoadFieldRows(EndProductFieldMember())) {
        // The cost price has no place of its own here and goes directly before the sale price.
        // With the rows ENDPRODUCT_ID and ENDPRODUCT_SELL_PRICE the code moves to 1, the cost
        // price to 2 and the sale price to 3.
        if (row.FieldName == QLatin1String("ENDPRODUCT_SELL_PRICE")) {
            Query->MoveField(Query->FieldByName(QStringLiteral("ENDPRODUCT_COST_PRICE")), at++);
        }
        if (TField *f = Query->FindField(row.FieldName))
            Query->MoveField(f, at++);
    }
}

// The four lists are emptied first because BuildFieldDescriptions appends; a second run after a
// changed configuration would otherwise double the columns. Query, grid and find dialog get the
// same descriptions, so they agree on fields and captions.
void TEndProductForm::ApplyFieldDescriptions()
{
    FieldsData.clear();
    PrintFields.clear();
    SortCaptions.clear();
    SortFields.clear();
    BuildFieldDescriptions(LoadFieldRows(EndProductFieldMember()));
    Query->SetFieldsData(FieldsData);
    DBGrid1->SetFieldsData(FieldsData);
    FindFormDialog1->SetFields(FieldsData);
}

// Builds the grid, print and sort descriptions in one pass, so the three follow the same row
// order. It needs no window, which lets the print registrar below use it too. Without rows it
// returns a built-in set, leaves the sort lists empty and also stores captions for code, name,
// standard and note, which other code reads later. With rows, most give one column, while the
// price and stock rows bring further ones.
TProductListColumns ProductListColumns(const std::vector<TFieldConfigRow> &rows, bool currency)
{
    TProductListColumns out;
    TFieldsDataArray &FieldsData = out.Fields;
    TPrintFieldsArray &PrintFields = out.Print;
    QStringList &SortCaptions = out.SortCaptions, &SortFields = out.SortFields;
    const QString typeField = QStringLiteral("ENDPRODUCT_TYPE_NAME");
    auto audit = [&FieldsData] {
        for (const TFieldsData &d : ProductAuditColumns())
            FieldsData.push_back(d);
    };
    if (rows.empty()) {
        TFieldsData type = ProductListColumn(typeField, kRootName, 6, "C", "", "合计:");
        type.Required = true;
        FieldsData.push_back(type);
        ProductIdCaption = u8("产品编号");
        TFieldsData code = ProductListColumn(QStringLiteral("ENDPRODUCT_ID"), ProductIdCaption, 6, "C",
                                             "T", "@Count");
        code.Required = true;
        FieldsData.push_back(code);
        ProductNameCaption = u8("产品名称");
        FieldsData.push_back(
            ProductListColumn(QStringLiteral("ENDPRODUCT_NAME"), ProductNameCaption, 0, "C", "T"));
        SetEndProductFieldCaption(QStringLiteral("ENDPRODUCT_STANDARD"), u8("产品规格"));
        FieldsData.push_back(
            ProductListColumn(QStringLiteral("ENDPRODUCT_STANDARD"), u8("产品规格"), 20, "C", "T"));
        FieldsData.push_back(
            ProductListColumn(QStringLiteral("ENDPRODUCT_SELL_PRICE"), u8("销售价格"), 20, "N", "T"));
        FieldsData.push_back(ProductListColumn(QStringLiteral("ENDPRODUCT_NUMBER"),
                                               EndProductFieldCaption(QStringLiteral("ENDPRODUCT_NUMBER")),
                                               6, "N", "T"));
        SetEndProductFieldCaption(QStringLiteral("ENDPRODUCT_TEXT_NOTE"), u8("备注"));
        FieldsData.push_back(
            ProductListColumn(QStringLiteral("ENDPRODUCT_TEXT_NOTE"), u8("备注"), 120, "C", "T"));
        audit();
        // Index 11 is the first letter after "ENDPRODUCT_": 'R' in ENDPRODUCT_RECORD_ID, which
        // gets a caption, and 'T' in ENDPRODUCT_TYPE_ID, which gets an empty one. Both are hidden
        // but used by the code: the record id identifies a product and the type id leads to the
        // type name.
        for (const char *f : {"ENDPRODUCT_RECORD_ID", "ENDPRODUCT_TYPE_ID"}) {
            TFieldsData hidden = ProductListColumn(
                QString::fromLatin1(f), f[11] == 'R' ? u8("纪录编号") : QString(), 0, "C", "");
            hidden.Visible = false;
            hidden.Required = true;
            FieldsData.push_back(hidden);
        }
        for (const TFieldsData &d : FieldsData)
            if (d.Visible && d.FieldName.startsWith(QLatin1String("ENDPRODUCT")) &&
                d.FieldName != QLatin1String("ENDPRODUCT_RECORD_ID"))
                PrintFields.push_back(printable(d.FieldName, d.DisplayName));
        PrintFields.prepend(printable(typeField, kRootName));
        return out;
    }

    FieldsData.push_back(ProductListColumn(typeField, kRootName, 8, "", "", "合计"));
    PrintFields.push_back(printable(typeField, kRootName));
    for (const TFieldConfigRow &row : rows) {
        TFieldsData d = ConfiguredProductColumn(row, SortCaptions, SortFields);
        // The code column counts the rows in its footer, unless the code is configured as a
        // number.
        if (row.FieldName == QLatin1String("ENDPRODUCT_ID") && d.FieldType != QLatin1String("N"))
            d.FooterKind = QStringLiteral("@Count");
        if (row.FieldName == QLatin1String("ENDPRODUCT_UNIT"))
            d.FindType.clear();
        if (row.FieldName == QLatin1String("ENDPRODUCT_MIN_NUMBER") ||
            row.FieldName == QLatin1String("ENDPRODUCT_MAX_NUMBER")) {
            // Both %1 marks take the field name, so the minimum gives "(NOT(ENDPRODUCT_MIN_NUMBER
            // IS NULL)) AND ENDPRODUCT_MIN_NUMBER ". A product without a limit is thereby kept out
            // of such a search.
            d.FindType = QStringLiteral("ESB");
            d.Choices = QStringLiteral("(NOT(%1 IS NULL)) AND %1 ").arg(row.FieldName);
        }
        // One configured price row gives four columns with the currency right: cost price, sale
        // price, sale amount and cost amount. Without it there are two: sale price and sale
        // amount. The cost price stands first, as in OrderQueryFields.
        if (row.FieldName == QLatin1String("ENDPRODUCT_SELL_PRICE")) {
            if (currency) {
                // The copy is taken before the footer of d is cleared, so the cost price keeps the
                // configured footer and the sale price loses it.
                TFieldsData cost = d;
                cost.FieldName = QStringLiteral("ENDPRODUCT_COST_PRICE");
                cost.DisplayName = u8("成本价格");
                FieldsData.push_back(cost);
                PrintFields.push_back(printable(cost.FieldName, cost.DisplayName));
                d.FooterKind.clear();
            }
            FieldsData.push_back(d);
            PrintFields.push_back(printable(d.FieldName, d.DisplayName));
            auto money = [&FieldsData, &PrintFields](const char *field, const char *caption) {
                const TFieldsData m = ProductMoneyColumn(field, caption);
                FieldsData.push_back(m);
                PrintFields.push_back(printable(m.FieldName, m.DisplayName));
            };
            money("SELL_MONEY_STOREROOM", "售价金额");
            if (currency)
                money("COST_MONEY_STOREROOM", "成本金额");
            // The price and its companions are already in both lists; going on would add the sale
            // price a second time.
            continue;
        }
        FieldsData.push_back(d);
        PrintFields.push_back(printable(d.FieldName, d.DisplayName));
        if (row.FieldName == QLatin1String("ENDPRODUCT_NUMBER") ||
            row.FieldName == QLatin1String("ENDPRODUCT_NUMBER_NEW")) {
            // A stock column is followed by its initial stock. The two field names differ in more
            // than the suffix: ENDPRODUCT_NUMBER brings ENDPRODUCT_INIT_NUMBER, but
            // ENDPRODUCT_NUMBER_NEW brings ENDPRODUCT_INI_NUMBER_NEW.
            const bool second = row.FieldName.endsWith(QLatin1String("_NEW"));
            TFieldsData init = ProductListColumn(
                second ? QStringLiteral("ENDPRODUCT_INI_NUMBER_NEW") : QStringLiteral("ENDPRODUCT_INIT_NUMBER"),
                second ? EndProductInitCaptionNew() : EndProductInitCaption(), 10, "Float", "T");
            FieldsData.push_back(init);
            PrintFields.push_back(printable(init.FieldName, init.DisplayName));
        }
    }
    // The description is offered to the master part of a template only; the list does not read
    // it, so the export leaves it out.
    PrintFields.push_back({QStringLiteral("ENDPRODUCT_NOTE"), u8("产品说明"), QStringLiteral("D"), true, false});
    // Added to the print fields by hand, because audit() fills the list columns alone.
    for (auto [f, c] : {std::pair{"CREATE_NAME", "建档人员"}, std::pair{"CREATE_DATE", "建档日期"},
                        std::pair{"EDIT_NAME", "修改人员"}, std::pair{"EDIT_DATE", "修改日期"}})
        PrintFields.push_back(printable(QString::fromLatin1(f), u8(c)));
    audit();
    return out;
}

// Appends to the members and relies on the caller having emptied them. Rights.Currency decides
// here whether the cost columns reach the grid, the find dialog and the print fields.
void TEndProductForm::BuildFieldDescriptions(const std::vector<TFieldConfigRow> &rows)
{
    TProductListColumns columns = ProductListColumns(rows, Rights.Currency);
    FieldsData.insert(FieldsData.end(), columns.Fields.begin(), columns.Fields.end());
    PrintFields += columns.Print;
    SortCaptions += columns.SortCaptions;
    SortFields += columns.SortFields;
}

// The list prints under its key with the default layout and the columns every user sees (the
// cost columns need the currency right). No total line: the stock amounts are texts of the
// list's own rounding, which a report's sums do not count (it would print 0). The rows print
// the list's fields: the description is the master part's only.
static const TReportKeyRegistrar printKey(QStringLiteral("EndProductForm"), [] {
    TPrintFieldsArray fields = ProductListColumns(EndProductFieldMember().DefaultRows, false).Print;
    fields.removeIf([](const TPrintFields &f) { return !f.InDetail; });
    return TReportKeyFields{fields, {}};
});

// Records the selected node and its type, then reads the list unless the window is still opening.
// When no node is left, the list is closed and the type falls back to the root, so TypeId still
// holds a usable code for a new product.
void TEndProductForm::QXTreeViewChange(TTreeNode *node)
{
    m_selected = node;
    if (!node) {
        Query->CloseData();
        TypeId = kRoot;
        TypeName = kRootName;
        return;
    }
    TypeCondition = TSqlCondition();
    TypeId = QXTreeView->GetNodeID(node);
    TypeName = QXTreeView->GetNodeName(node);
    if (!NotListedYet)
        RefreshList();
}

// Reads the list for the present find condition, type and order. It returns early while a row is
// being edited, because closing the query would lose the input, and also when the open list
// already shows this type. A caller that changed something other than the type clears ListedTypeId
// first.
void TEndProductForm::RefreshList()
{
    NotListedYet = false;
    const TDataSetState state = Query->State();
    if (state == dsEdit || state == dsInsert)
        return;
    if (Query->Active() && ListedTypeId == TypeId)
        return;
    // Level 0, which also stands for no selection, adds no type condition, so products of all
    // types are listed. From level 1 on the code and the level together form the condition.
    const int level = m_selected ? TQXTreeView::Level(m_selected) : 0;
    TypeCondition = level >= 1 ? ProductTypeLevelCondition(TypeId, level, QString()) : TSqlCondition();
    ListedTypeId = TypeId;
    // Both conditions are joined into one object, and the text and the bound values are taken from
    // it together, so placeholders and values keep the same order.
    TSqlCondition where = ProductCondition.andWith(TypeCondition);
    AskListOrder(SortClause, SortCaptions, SortFields, SortColumns(FieldsData),
                 QStringLiteral(" ORDER BY ENDPRODUCT_ID,ENDPRODUCT_NAME,ENDPRODUCT_STANDARD"));
    Query->CloseData();
    Query->SetStatement(TSqlCondition(QStringLiteral("SELECT * FROM BOM_ENDPRODUCT_TABLE ") +
                                          where.whereClause() + SortClause,
                                      where.values()));
    Query->OpenData();
}

void TEndProductForm::button_findClick(QObject *)
{
    QString text;
    if (!FindFormDialog1->AskCondition(ProductCondition, text))
        return;
    QX3DLabel1->SetCaption(u8("查找条件：") + (FindFormDialog1->IsAllData() ? u8("全部数据") : text));
    // The type is unchanged but the condition is new, so ListedTypeId is cleared to get past the
    // early return of RefreshList. The order is emptied too, and AskListOrder starts without the
    // previous one.
    ListedTypeId.clear();
    SortClause.clear();
    RefreshList();
}

// Compares the stock with the limits of a view row, without moving the current row. With a minimum
// of 10 and a maximum of 100, a stock of 5 gets the first colour, 120 the second, and 10, 50 or
// 100 none. A limit counts only if it is filled in and its field has a caption. The maximum is
// tested last, so it wins if contradictory limits are both broken.
QColor TEndProductForm::RowColour(int row)
{
    if (!Query->Active() || row < 0 || row >= Query->ViewRowCount())
        return {};
    auto text = [this, row](TField *f) { return Query->RowText(row, f, false).trimmed(); };
    const double stock = StrToMoney(text(m_stock));
    QColor colour;
    const QString minimum = text(m_minimum);
    if (!minimum.isEmpty() && !EndProductFieldCaption(QStringLiteral("ENDPRODUCT_MIN_NUMBER")).isEmpty() &&
        stock < StrToMoney(minimum))
        colour = QColor(kBelowMinimum);
    const QString maximum = text(m_maximum);
    if (!maximum.isEmpty() && !EndProductFieldCaption(QStringLiteral("ENDPRODUCT_MAX_NUMBER")).isEmpty() &&
        stock > StrToMoney(maximum))
        colour = QColor(kAboveMaximum);
    return colour;
}

void TEndProductForm::DBGrid1ApplyCellAttr(TField *, TCellAttr &canvas, const TGridDrawState &state)
{
    PaintRowColour(canvas, state, RowColour(state.Row));
}

// A code that is not in the map writes no name. The stock amounts are calculated for the row in
// either case.
void TEndProductForm::QueryCalcFields()
{
    const auto name = m_typeNames.constFind(m_typeId->AsString());
    if (name != m_typeNames.cend())
        m_typeName->SetAsString(*name);
    StockValues.Calculate(*Query);
}

// Runs on changes of the query's state and once at the end of FormShow. It governs the buttons
// whose meaning here differs from the one the data source knows, so a new button of that sort
// needs its rule here.
void TEndProductForm::DSStateChange()
{
    // "设 置" and "批处理" go as "增加F5" would: the add right, and no row being edited.
    const TDataSetState state = Query->State();
    const bool canAdd = Rights.Add && state != dsEdit && state != dsInsert;
    Button_Other->setEnabled(canAdd);
    button_save->setEnabled(canAdd);
    // The client prices (the data source has no slot left for it) work while browsing.
    SpeedButton6->setEnabled(state != dsEdit && state != dsInsert);
    // Adding and editing go through the product edit window, each by its own right.
    button_add->setEnabled(canAdd);
    button_edit->setEnabled(Rights.Edit && state != dsEdit && state != dsInsert);
}

// The picker is made on first use and then kept; OpenEditWindow lends the same one to the edit
// window. On cancel the result is false and both output texts stay as they were.
bool TEndProductForm::PickType(QString &typeId, QString &typeName)
{
    if (!TypePicker)
        TypePicker = std::make_unique<TSelectEndproductTypeForm>(this);
    ForceFocus(TypePicker.get());
    if (TypePicker->exec() != QDialog::Accepted)
        return false;
    typeId = TypePicker->NodeID;
    typeName = TypePicker->NodeName;
    return true;
}

// Moves the current product, so the caller must have placed the query on it. BatchMove calls it
// once per row.
void TEndProductForm::MoveCurrent(const QString &typeId, const QString &)
{
    // The product row and the copies of its type code change together or not at all; the
    // list's row then takes the new code without being written again.
    if (!MoveProductToType(currentProduct(Query), typeId))
        Abort();
    // Internal covers just this edit and is reset on both ways out; left on, it would still be set
    // for the user's own edits. CommitUpdates drops the pending change, since MoveProductToType
    // has already stored the new code.
    Query->Internal = true;
    try {
        Query->Edit();
        Query->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->SetAsString(typeId);
        Query->Post();
        Query->CommitUpdates();
    } catch (...) {
        Query->Internal = false;
        // A row left in edit state would make RefreshList return without reading, so the edit is
        // cancelled before the exception goes on.
        if (Query->State() == dsEdit)
            Query->Cancel();
        throw;
    }
    Query->Internal = false;
}

// The move needs a selected tree node, a current product with a name, and then a type chosen in
// the picker. A product without a name is treated as no product.
void TEndProductForm::button_checkClick(QObject *sender)
{
    TQXDForm::button_checkClick(sender);
    if (!QXTreeView->Selected()) {
        ShowPrompt(u8("必须选择一个产品类别(节点)"));
        return;
    }
    if (!Query->Active() || Query->IsEmpty() ||
        Query->FieldByName(QStringLiteral("ENDPRODUCT_NAME"))->AsString().isEmpty()) {
        ShowPrompt(kNoProduct);
        return;
    }
    QString typeId, typeName;
    if (!PickType(typeId, typeName))
        return;
    MoveCurrent(typeId, typeName);
}

// On this window the save button opens the batch jobs and does not call the base handler. Anything
// but a yes to the backup question ends it. The choices 1, 2 and 3 follow the order of the texts;
// another result, such as a closed dialog, does nothing.
void TEndProductForm::button_saveClick(QObject *)
{
    if (!AskYesNo(u8("请在批处理前做个数据备份，以便批处理过程中发生错误时用数据备份恢复数据，是否已经备份过数据")))
        return;
    switch (SelectQueryChoiceOfThree(u8("批量移动"), u8("批量删除"), u8("批量导入"), u8("操作选择"))) {
    case 1: BatchMove(); break;
    case 2: BatchDelete(); break;
    case 3: BatchImport(); break;
    default: break;
    }
}

// Gives all listed products the type picked once at the start. Rows are moved one by one, so if
// one throws, those before it stay moved and the reopening below is skipped.
void TEndProductForm::BatchMove()
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(kNoProduct);
        return;
    }
    QString typeId, typeName;
    if (!PickType(typeId, typeName))
        return;
    QXThread->Caption = u8("正在移动.....");
    QXThread->Kind = crCopy;
    QXThread->SetProgressBar1(true);
    // Taken once before the loop. A moved row stays in the list until the query is reopened, so
    // the number of rows does not shrink while First and Next walk through them.
    const int count = Query->RecordCount();
    QXThread->SetMax1(count);
    QXThread->SetPosition1(0);
    QXThread->Start();
    Query->DisableControls();
    // Shared by the normal end and the exception path. Without it a failure would leave the
    // controls disabled and the progress display running.
    auto cleanUp = [this] {
        if (Query->State() == dsEdit)
            Query->Cancel();
        Query->EnableControls();
        QXThread->Stop();
    };
    try {
        Query->First();
        for (int i = 1; i <= count; ++i) {
            QXThread->SetPosition1(i);
            MoveCurrent(typeId, typeName);
            Query->Next();
        }
        // Runs the same statement again, so products that no longer fit the listed type drop out.
        Query->CloseData();
        Query->OpenData();
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}

// Works in two stages: DeleteProducts removes the records and reports which ones went, then
// exactly those rows leave the list. A product that was not deleted stays visible. The question
// put to the user says that products with stock movements are kept.
void TEndProductForm::BatchDelete()
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(kNoProduct);
        return;
    }
    if (!AskYesNo(u8("产品资料删除时，产品的电子文件记录也同时被删除，是否开始删除(有入出库记录的产品不删除)")))
        return;
    // The keys are copied from all view rows before anything is deleted, so the job does not
    // depend on the position of the current row or on rows going away.
    std::vector<TProductKey> products;
    for (int row = 0; row < Query->ViewRowCount(); ++row) {
        auto text = [this, row](const char *f) {
            return Query->RowText(row, Query->FieldByName(QString::fromLatin1(f)), false);
        };
        products.push_back({text("ENDPRODUCT_RECORD_ID"), text("ENDPRODUCT_ID"),
                            text("ENDPRODUCT_NAME"), text("ENDPRODUCT_STANDARD")});
    }
    QXThread->Caption = u8("正在删除.....");
    QXThread->Kind = crDelete;
    QXThread->SetProgressBar1(true);
    QXThread->SetMax1(int(products.size()));
    QXThread->SetPosition1(0);
    QXThread->Start();
    Query->DisableControls();
    TProductDeleteResult result;
    try {
        // The callback moves the progress bar to the number reported by DeleteProducts; the
        // maximum was set to the number of collected products.
        result = DeleteProducts(products, true, [this](int n) { QXThread->SetPosition1(n); });
        // The rows written away leave the list without being written again.
        for (const QString &id : result.Deleted)
            if (Query->Locate(QStringLiteral("ENDPRODUCT_RECORD_ID"), id))
                Query->Delete();
        Query->CommitUpdates();
    } catch (...) {
        Query->EnableControls();
        QXThread->Stop();
        throw;
    }
    Query->EnableControls();
    QXThread->Stop();
}

// Tests the conditions from the general to the particular: the currency right, a tree with at
// least one type below the root, and a selected type other than the root that still exists. The
// root cannot take products, as it stands for all types. The import window then receives this
// list's query and the selected type.
void TEndProductForm::BatchImport()
{
    if (!Rights.Currency) {
        ShowPrompt(u8("有 成本 权限才能导入产品资料"));
        return;
    }
    TTreeNode *root = QXTreeView->Root();
    if (!root || root->childCount() == 0) {
        ShowPrompt(u8("必须先关闭这个窗口，然后打开“产品类别录入编辑”窗口输入产品类别资料"));
        return;
    }
    // A type deleted in its own window while this tree still shows it takes no imports.
    if (!QXTreeView->Selected() || QXTreeView->Selected() == root || !ProductTypeChosen(TypeId)) {
        ShowPrompt(u8("必须选择一个产品类别节点"));
        return;
    }
    // While importing, the list checks the product (code, name, standard) unique and the record
    // id new, not the unit; a refused row is listed with the reason, without a message per row.
    TSelectEndproductExcelIntoForm import(this);
    import.TargetQuery = Query;
    import.TargetId = TypeId;
    import.TargetName = TypeName;
    ForceFocus(&import);
    import.exec();
}

// The row leaves the list only after DeleteProducts reports success; otherwise the list would hide
// a product that is still stored. CommitUpdates clears the pending deletion, so it is not written
// a second time.
void TEndProductForm::button_deleteClick(QObject *)
{
    if (!Query->Active() || !Rights.Delete || Query->IsEmpty())
        return;
    if (!AskYesNo(u8("请确认是否删除")))
        return;
    const TProductKey product = currentProduct(Query);
    const TProductDeleteResult result = DeleteProducts({product}, false);
    if (!result.Ok)
        return;
    Query->Delete();
    Query->CommitUpdates();
}

void TEndProductForm::Button_OtherClick(QObject *)
{
    // Starts at 2, so a user who is not an administrator goes straight to the stock reminders
    // without being asked. The field layout, choice 1, can be reached by an administrator alone.
    int choice = 2;
    if (IsAdministrator)
        choice = SelectOneOfTwo(u8("设置产品资料字段"), u8("设置产品库存提醒"), u8("操作选择"));
    if (choice == 2) {
        TSetEndproductMaxMinNumberForm reminders(this);
        ForceFocus(&reminders);
        reminders.exec();
        return;
    }
    if (choice != 1)
        return;
    TSetEndProductFieldForm layout(this);
    layout.FieldData = QyFieldName.get();
    ForceFocus(&layout);
    layout.exec();
    if (!layout.Changed)
        return;
    // The order matters: the configuration is read again first, the product query is closed before
    // its fields are rearranged, and the stored grid layouts are removed because they describe the
    // old columns. After that the fields, descriptions and rows are built anew.
    WhileListBusy(PanelShow, [this] {
        QyFieldName->CloseData();
        QyFieldName->OpenData();
        Query->CloseData();
        DBGrid1->ClearLayoutAllUsers();
        // Empties the stored layouts of four lists that show products, not just this one. A failed
        // deletion gives a prompt and the loop goes on with the next table.
        for (const char *table : {"SYS_ENDPRODUCT_NAME_TABLE", "SYS_CLIENT_ENDPRODUCT_TABLE",
                                  "SYS_SHOW_CLIENT_ENDPRODUCT_TABLE", "SYS_SELECT_ENDPRODUCT_NAME_TABLE"})
            if (!ExecSqlFmt(kDb, "DELETE FROM %s", {SqlName(QString::fromLatin1(table))}))
                ShowPrompt(u8("数据库操作过程发生错误"));
        CheckStockConfigured();
        OrderQueryFields();
        ApplyFieldDescriptions();
        // The type has not changed, so the remembered one is cleared to make sure that the list is
        // read again.
        ListedTypeId.clear();
        RefreshList();
    });
}

// Needs an open query and the print right; an empty list is let through. PrintFields was built
// with the user's own currency right, so the cost columns are offered to those who may see them.
// The first key equals the one registered by printKey above.
void TEndProductForm::button_printClick(QObject *)
{
    if (!Query->Active() || !Rights.Print)
        return;
    TListPrint print{QStringLiteral("EndProductForm"), u8("设置产品资料报表(报表模版)"),
                     QStringLiteral("EndProductForm"), u8("产品资料报表"), PrintFields, Rights, Query};
    print.NumberRows = true;
    print.BindingKey = QStringLiteral("D");
    print.Owner = this;
    PrintList(print);
}

// The product edit window over this window's query, its configuration, checks and type picker.
void TEndProductForm::OpenEditWindow(bool add)
{
    if (!TypePicker)
        TypePicker = std::make_unique<TSelectEndproductTypeForm>(this);
    // The window is a local object and is destroyed before the method returns, while query,
    // configuration, checks and picker are lent to it and stay here. EditOnShow is not set, so
    // with add false its FormShow starts neither an insert nor an edit.
    TEditEndProductForm form;
    form.TypeId = TypeId;
    form.TypePicker = TypePicker.get();
    form.AddOnShow = add;
    form.ShowOverList(Query, Rights, QyFieldName.get(), &CheckData);
}

// Unlike editing, adding works on an empty list; the query just has to be open, which the
// condition without matches in FormShow provides for.
void TEndProductForm::button_addClick(QObject *)
{
    if (!Query->Active() || !Rights.Add)
        return;
    OpenEditWindow(true);
}

void TEndProductForm::button_editClick(QObject *)
{
    if (!Query->Active())
        return;
    if (Query->IsEmpty()) {
        ShowPrompt(u8("没有产品资料"));
        return;
    }
    OpenEditWindow(false);
}

// On an empty list a double click does nothing, whereas the edit button answers with a prompt.
void TEndProductForm::DBGrid1DblClick()
{
    if (Query->Active() && !Query->IsEmpty())
        OpenEditWindow(false);
}

void TEndProductForm::SpeedButton6Click()
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(u8("没有产品记录,不能有客户销售价格"));
        return;
    }
    // Disables the button until the method ends, by whatever way it is left, so a second price
    // window cannot be started from it.
    const ui::TDisabledWhile held(SpeedButton6);
    TSelectClientEndproductPriceForm form;
    form.ProductDataSet = Query;
    // The price window's add right is taken from the edit right of this window: whoever may edit
    // products may add client prices.
    form.Rights.Add = Rights.Edit;
    ForceFocus(&form);
    form.exec();
}
