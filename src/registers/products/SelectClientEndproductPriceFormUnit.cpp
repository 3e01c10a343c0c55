/*
 * Edits the sale prices one product has for the different client kinds, and lets the user step
 * through the products without leaving the window. The constructor builds the controls, fields,
 * statements and duplicate check; FormShow then settles the rights and audit values and loads the
 * first list. ProductDataSet belongs to the caller and must be set before the window is shown.
 * Each move button shifts that shared data set and calls LoadPrices, which rebuilds the banner and
 * reopens the price query for the product now current.
 */
#include "registers/products/SelectClientEndproductPriceFormUnit.h"
#include "Fun/QuerySetupUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SelectFormUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Controls.h"
#include "registers/products/ProductFieldsUnit.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The stored columns, used for the fields, the INSERT and the UPDATE alike. The endings of the
// names matter, since the constructor derives type and size from them.
const QString kColumns[] = {
    QStringLiteral("CLIENT_KIND_ID"), QStringLiteral("ENDPRODUCT_RECORD_ID"),
    QStringLiteral("CLIENT_ENDPRODUCT_PRICE"), QStringLiteral("NOTE"),
    QStringLiteral("CREATE_NAME"), QStringLiteral("CREATE_DATE"),
    QStringLiteral("EDIT_NAME"), QStringLiteral("EDIT_DATE")};

// Builds one field description. An empty caption falls back to the field name, which the two
// hidden id columns rely on.
TFieldsData description(const char *field, const QString &caption, const char *type,
                        const char *find, bool required, bool visible)
{
    TFieldsData d;
    d.FieldName = QString::fromLatin1(field);
    d.DisplayName = caption.isEmpty() ? d.FieldName : caption;
    d.FieldType = QString::fromLatin1(type);
    d.FindType = QString::fromLatin1(find);
    d.Required = required;
    d.Visible = visible;
    return d;
}

// A right-aligned label of fixed size, owned by `parent`. Its width of 60 sets where the edits
// start: a label at 4 ends at 64 and its edit begins at 68; one at 290 ends at 350 and its edit
// begins at 354.
QLabel *caption(QWidget *parent, const QString &text, int left, int top, const QColor &colour = {})
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(left, top, 60, 16);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (colour.isValid())
        label->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
    return label;
}

} // namespace

TSelectClientEndproductPriceForm::TSelectClientEndproductPriceForm(QWidget *owner)
    : TQXAppPopForm(owner)
{
    setObjectName(QStringLiteral("SelectClientEndproductPriceForm"));
    setWindowTitle(u8("客户产品优惠销售价格录入编辑窗口"));
    setFixedSize(700, 400);
    // These inherited buttons have no use here. Find and print are also taken from DS below, so it
    // keeps no pointer to them.
    for (TQXPanelButton *b : {button_find, Button_Print, button_Ok}) {
        b->hide();
        b->setEnabled(false);
    }
    DS->Button_Find = nullptr;
    DS->Button_Print = nullptr;

    // The cast is unchecked: it relies on the base form having given ClientPanel a QVBoxLayout,
    // which insertWidget needs to put the banner on top.
    auto *clientLayout = static_cast<QVBoxLayout *>(ClientPanel->layout());
    auto *banner = new QWidget(ClientPanel);
    banner->setObjectName(QStringLiteral("Panel4"));
    banner->setFixedHeight(37);
    QX3DLabel1 = new TQX3DLabel(banner);
    QX3DLabel1->setObjectName(QStringLiteral("QX3DLabel1"));
    QX3DLabel1->SetAutoSize(false);
    QX3DLabel1->SetAlignment(Qt::AlignCenter);
    // The window width of 700 less a margin of 5 on each side; the window's size is fixed, so the
    // label never has to be laid out again.
    QX3DLabel1->setGeometry(5, 8, 700 - 10, 20);
    clientLayout->insertWidget(0, banner);

    Panel3->setFixedHeight(61);
    caption(Panel3, u8("客户类别"), 4, 8, Qt::blue);
    QXDBComboEdit1 = new TQXDBComboEdit(Panel3);
    QXDBComboEdit1->setObjectName(QStringLiteral("QXDBComboEdit1"));
    QXDBComboEdit1->SetGlyphKind(gkEllipsis);
    // The box shows the looked-up name, while the row stores CLIENT_KIND_ID, which
    // ChooseClientKind writes.
    QXDBComboEdit1->SetDataField(QStringLiteral("CLIENT_KIND_NAME"));
    QXDBComboEdit1->SetDataSource(DS.get());
    QXDBComboEdit1->setGeometry(68, 6, 200, 20);
    ui::setTag(QXDBComboEdit1, 2); // never typed into: the kind comes from its list
    QPalette blue = QXDBComboEdit1->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    QXDBComboEdit1->setPalette(blue);
    QXDBComboEdit1->OnButtonClick = [this](QObject *) { ChooseClientKind(); };
    caption(Panel3, u8("销售价格"), 290, 8);
    QXDBEdit3 = new TQXDBEdit(Panel3);
    QXDBEdit3->setObjectName(QStringLiteral("QXDBEdit3"));
    QXDBEdit3->SetEditType(etFloat);
    QXDBEdit3->SetMaxLength(12);
    QXDBEdit3->SetDataField(QStringLiteral("CLIENT_ENDPRODUCT_PRICE"));
    QXDBEdit3->SetDataSource(DS.get());
    QXDBEdit3->setGeometry(354, 6, 150, 20);
    caption(Panel3, u8("备注"), 4, 34);
    QXDBEdit15 = new TQXDBEdit(Panel3);
    QXDBEdit15->setObjectName(QStringLiteral("QXDBEdit15"));
    QXDBEdit15->SetDataField(QStringLiteral("NOTE"));
    QXDBEdit15->SetDataSource(DS.get());
    QXDBEdit15->setGeometry(68, 32, 619, 20);

    for (const char *line : {"客户类别的优惠折扣的优先级低于产品类别的优惠折扣,产品类别的优惠折扣的优先级低于产品的客户优惠销售价格",
                             "就是如果有该客户的客户优惠销售价格就按客户优惠销售价格销售产品"}) {
        auto *note = new QLabel(u8(line), ClientPanel);
        note->setStyleSheet(QStringLiteral("color: red"));
        clientLayout->addWidget(note);
    }

    // These four move through the caller's products, not through the price rows in the grid.
    button1_first = AddButton(QStringLiteral("button1_first"), u8("首条"), true, [this](QObject *) { button1_firstClick(); });
    button1_prior = AddButton(QStringLiteral("button1_prior"), u8("前条"), true, [this](QObject *) { button1_priorClick(); });
    button1_next = AddButton(QStringLiteral("button1_next"), u8("下条"), true, [this](QObject *) { button1_nextClick(); });
    button1_last = AddButton(QStringLiteral("button1_last"), u8("末条"), true, [this](QObject *) { button1_lastClick(); });
    // The commands and the close in the upper row, the moves through the products under them.
    SetButtonRows(Panel2, {{button_add, button_edit, button_delete, button_save, button_cancel, button_close},
                           {button1_first, button1_prior, button1_next, button1_last}});
    DS->Button_First = button1_first;
    DS->Button_Prior = button1_prior;
    DS->Button_Next = button1_next;
    DS->Button_Last = button1_last;

    DBGrid->FormName = QStringLiteral("SelectClientEndproductPrice");
    DBGrid->LayoutTable = QStringLiteral("SYS_SELECT_ENDPRODUCT_CHECK_TABLE");
    DBGrid->DatabaseName = QStringLiteral("ZIVavuRiroRizi");
    DBGrid->UserID = CurrentUserId;
    Query->DBNGride = DBGrid;

    QyClientKind = std::make_unique<TQXQuery>(this);
    QyClientKind->SetName(QStringLiteral("QyClientKind"));
    QyClientKind->SQL().SetText(
        QStringLiteral("SELECT CLIENT_KIND_ID,CLIENT_KIND_NAME  FROM  QX_CLIENT_KIND_TABLE"));
    // Opened before the lookup field below is tied to it, so names can be found as soon as prices
    // load.
    QyClientKind->OpenData();

    // A lookup field: its value is found through CLIENT_KIND_ID and is not stored. It is therefore
    // absent from kColumns and from the statements built from it.
    TField *kindName = Query->AddField(QStringLiteral("CLIENT_KIND_NAME"), ftString, 20, fkLookup);
    kindName->SetKeyFields(QStringLiteral("CLIENT_KIND_ID"));
    kindName->SetLookupDataSet(QyClientKind.get());
    kindName->SetLookupKeyFields(QStringLiteral("CLIENT_KIND_ID"));
    kindName->SetLookupResultField(QStringLiteral("CLIENT_KIND_NAME"));
    // Type and size follow from the name: CREATE_DATE becomes a date, CLIENT_ENDPRODUCT_PRICE a
    // float, CLIENT_KIND_ID a string of 16, NOTE one of 80 and CREATE_NAME one of 20. A new column
    // whose name fits none of these rules becomes a string of 20.
    for (const QString &c : kColumns)
        Query->AddField(c, c.endsWith(QLatin1String("_DATE")) ? ftDate
                           : c == QLatin1String("CLIENT_ENDPRODUCT_PRICE") ? ftFloat
                                                                          : ftString,
                        c.endsWith(QLatin1String("_ID")) ? 16 : c == QLatin1String("NOTE") ? 80 : 20);
    Query->SetTableName(QStringLiteral("QX_CLIENT_ENDPRODUCT_PRICE_TABLE"));
    QStringList columns(std::begin(kColumns), std::end(kColumns));
    QStringList values;
    // Each parameter is the column name with a colon, such as :NOTE, built in the same order as
    // the column list so that INSERT pairs them correctly.
    for (const QString &c : columns)
        values << QLatin1Char(':') + c;
    // The client kind is part of the key and can be changed in the window, so update and delete
    // must find the row by its old values; the new ones would miss it.
    const QString byOld = QStringLiteral(" WHERE ") + querysetup::OldKeyCondition(
        {QStringLiteral("CLIENT_KIND_ID"), QStringLiteral("ENDPRODUCT_RECORD_ID")});
    UpdateSQL1->InsertSQL().SetLines({QStringLiteral("INSERT INTO QX_CLIENT_ENDPRODUCT_PRICE_TABLE (") +
                                      columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                      values.join(QStringLiteral(", ")) + QLatin1Char(')')});
    UpdateSQL1->ModifySQL().SetLines({QStringLiteral("UPDATE QX_CLIENT_ENDPRODUCT_PRICE_TABLE SET ") +
                                      querysetup::Assignments(columns) + byOld});
    UpdateSQL1->DeleteSQL().SetLines({QStringLiteral("DELETE FROM QX_CLIENT_ENDPRODUCT_PRICE_TABLE") + byOld});

    // Kind name and price are required. The two ids stay described but hidden, as the user works
    // with the kind's name and the product is filled in by AfterInsert.
    FieldsData = {
        description("CLIENT_KIND_NAME", u8("客户类别"), "C", "", true, true),
        description("CLIENT_ENDPRODUCT_PRICE", u8("销售价格"), "C", "N", true, true),
        description("NOTE", u8("备注"), "C", "T", false, true),
        description("CREATE_NAME", u8("建档人员"), "C", "T", false, true),
        description("CREATE_DATE", u8("建档日期"), "D", "D", false, true),
        description("EDIT_NAME", u8("修改人员"), "C", "T", false, true),
        description("EDIT_DATE", u8("修改日期"), "D", "D", false, true),
        description("ENDPRODUCT_RECORD_ID", QString(), "C", "", false, false),
        description("CLIENT_KIND_ID", QString(), "C", "", false, false),
    };
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);

    // A product may have one price per client kind, so the pair is what has to be unique: the same
    // kind under another product is no duplicate.
    TCheckData check = querysetup::MakeCheck(
        {{"CLIENT_KIND_ID", "C"}, {"ENDPRODUCT_RECORD_ID", "C"}},
        "SELECT CLIENT_KIND_ID FROM QX_CLIENT_ENDPRODUCT_PRICE_TABLE WHERE ", "CLIENT_KIND_ID", true,
        "已有该客户类别的销售价格,销售价格重复");
    // Set before `check` is copied into CheckData; a later assignment would not reach the copy
    // given to the query.
    check.Control = QXDBComboEdit1;
    CheckData = {check};
    Query->SetCheckData(CheckData);

    // Ties a new row to the product on display. The id column is hidden, so the user could not
    // supply it, and LoadPrices, which selects by that id, would not find a row saved without it.
    Query->AfterInsert = [this](TDataSet *) {
        if (ProductDataSet && ProductDataSet->Active() && !ProductDataSet->IsEmpty())
            Query->FieldByName(QStringLiteral("ENDPRODUCT_RECORD_ID"))
                ->SetAsString(ProductDataSet->FieldByName(QStringLiteral("ENDPRODUCT_RECORD_ID"))->AsString());
    };
    // Loaded before the row enters insert or edit state, so the working date is at hand by the
    // time its values are filled.
    Query->BeforeInsert = [](TDataSet *) { LoadWorkingDate(); };
    Query->BeforeEdit = [](TDataSet *) { LoadWorkingDate(); };
    // The right mouse button brings the default columns back.
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested,
            ui::handled(DBGrid, [this] { DBGrid->RestoreDefaultLayout(); }));
}

// Defined here, where TQXQuery is a complete type, as destroying the owned kind query requires.
TSelectClientEndproductPriceForm::~TSelectClientEndproductPriceForm() = default;

void TSelectClientEndproductPriceForm::FormShow()
{
    // The add right alone opens adding, editing and deleting; nothing is printed here.
    Rights.Edit = Rights.Add;
    // The rights are rewritten before the base FormShow runs, so that it already works with the
    // narrowed set.
    Rights.Delete = Rights.Add;
    Rights.Print = false;
    TQXAppPopForm::FormShow();
    // Fills both arrays, so it has to come before they are handed to the query.
    SetAuditValues(InsertData, EditData);
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
    LoadPrices();
}

// Shows the product that is current in ProductDataSet; called on opening and after each move.
// Without an open product set it returns early and leaves banner and list as they are.
void TSelectClientEndproductPriceForm::LoadPrices()
{
    if (!ProductDataSet || !ProductDataSet->Active())
        return;
    auto value = [this](const char *f) {
        return ProductDataSet->FieldByName(QString::fromLatin1(f))->AsString();
    };
    QString banner = ProductIdCaption + QLatin1Char(':') + value("ENDPRODUCT_ID") + QLatin1Char(' ') +
                     ProductNameCaption + QLatin1Char(':') + value("ENDPRODUCT_NAME");
    const QString standard = EndProductFieldCaption(QStringLiteral("ENDPRODUCT_STANDARD"));
    // The standard appears only where it has a caption, as in the register's own titles.
    if (!standard.isEmpty())
        banner += QLatin1Char(' ') + standard + QLatin1Char(':') + value("ENDPRODUCT_STANDARD");
    QX3DLabel1->SetCaption(banner);
    // The old list is closed before its statement is replaced, and the new one opened last. The
    // product id is bound, and the prices come in ascending order.
    Query->CloseData();
    Query->SetStatement(TSqlCondition(
        QStringLiteral("SELECT * FROM QX_CLIENT_ENDPRODUCT_PRICE_TABLE WHERE ENDPRODUCT_RECORD_ID = ? "
                       "ORDER BY CLIENT_ENDPRODUCT_PRICE"),
        {value("ENDPRODUCT_RECORD_ID")}));
    Query->OpenData();
}

// Picks the client kind for the row being entered or edited. In any other state the button does
// nothing, since there is no open row to write to.
void TSelectClientEndproductPriceForm::ChooseClientKind()
{
    if (Query->State() != dsInsert && Query->State() != dsEdit)
        return;
    TSelectForm pick(this);
    pick.DBGrid->SetColor(ui::fromQColor(DefaultEditColor));
    // CLIENT_KIND_ORDER is fetched only to sort the choice and is hidden again below, along with
    // the id; the user sees just the names.
    pick.Query_Select.SQL().SetText(QStringLiteral(
        "SELECT CLIENT_KIND_ID,CLIENT_KIND_NAME,CLIENT_KIND_ORDER FROM QX_CLIENT_KIND_TABLE ORDER BY CLIENT_KIND_ORDER"));
    pick.Query_Select.Open();
    // With no kinds at all the dialog is not shown, only a prompt, and the row stays as it was.
    if (pick.Query_Select.IsEmpty()) {
        ShowPrompt(u8("客户类别数据库中不能找到符合查找条件的客户类别"));
        return;
    }
    pick.Query_Select.FieldByName(QStringLiteral("CLIENT_KIND_NAME"))->SetDisplayLabel(u8("客户类别"));
    pick.Query_Select.FieldByName(QStringLiteral("CLIENT_KIND_ID"))->SetVisible(false);
    pick.Query_Select.FieldByName(QStringLiteral("CLIENT_KIND_ORDER"))->SetVisible(false);
    ForceFocus(&pick);
    if (pick.exec() != QDialog::Accepted)
        return;
    // Only the id is written; the name in the box follows through the lookup field. Cancelling the
    // dialog returns above and keeps the former kind.
    Query->FieldByName(QStringLiteral("CLIENT_KIND_ID"))
        ->SetAsString(pick.Query_Select.FieldByName(QStringLiteral("CLIENT_KIND_ID"))->AsString());
    // The price is the other required entry, so typing can go straight on.
    QXDBEdit3->setFocus();
}

// Moves the caller's own data set, so the window behind stands on the same product afterwards.
// Unlike the step buttons, the jumps to either end give no prompt.
void TSelectClientEndproductPriceForm::button1_firstClick()
{
    if (!ProductDataSet || ProductDataSet->IsEmpty())
        return;
    ProductDataSet->First();
    LoadPrices();
}

void TSelectClientEndproductPriceForm::button1_priorClick()
{
    if (!ProductDataSet || ProductDataSet->IsEmpty())
        return;
    ProductDataSet->Prior();
    // Reaching the start only adds a prompt; the prices are still loaded, so the list matches the
    // record the set rests on.
    if (ProductDataSet->Bof())
        ShowPrompt(u8("已到第一个纪录"));
    LoadPrices();
}

void TSelectClientEndproductPriceForm::button1_nextClick()
{
    if (!ProductDataSet || ProductDataSet->IsEmpty())
        return;
    ProductDataSet->Next();
    // The counterpart for the other end, tested with Eof; here too the reload follows the prompt.
    if (ProductDataSet->Eof())
        ShowPrompt(u8("已到最后一个纪录"));
    LoadPrices();
}

void TSelectClientEndproductPriceForm::button1_lastClick()
{
    if (!ProductDataSet || ProductDataSet->IsEmpty())
        return;
    // The reload has to come after the move, because LoadPrices reads whichever product is current
    // at that moment.
    ProductDataSet->Last();
    LoadPrices();
}
