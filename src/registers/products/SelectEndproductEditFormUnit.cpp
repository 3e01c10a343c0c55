/*
 * Shows the products as a list from which one is picked, and lets the user add, edit and delete
 * products in the same window. RefreshList joins ProductCondition, set by SetTypedFilter or the
 * find dialog, with the type chosen in the tree and reopens Query. Grid columns, edit boxes and
 * captions follow the configuration rows in QyFieldName. NotListedYet holds back listing while the
 * tree is being built, until FormShow makes the first list. The pickers for unit, date and text
 * values write to the row only while Editing is true.
 */
#include "registers/products/SelectEndproductEditFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXTreeUnit.h"
#include "Fun/SelectDateUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "registers/fields/FieldWidgetsUnit.h"
#include "registers/products/ProductFieldActionsUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/ProductListUnit.h"
#include "registers/products/ProductOperationsUnit.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/codetables/SelectEditFormUnit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString kDb = QStringLiteral("ZIVavuRiroRizi");
// The root node of the type tree, and the type taken when no node is selected.
const QString kRoot = QStringLiteral("G001");
const QString kUnit = QStringLiteral("ENDPRODUCT_UNIT");
const QString kStock = QStringLiteral("ENDPRODUCT_NUMBER");
constexpr QRgb kBelowMinimum = qRgb(255, 255, 83);
constexpr QRgb kAboveMaximum = qRgb(255, 128, 128);


} // namespace

// Later steps depend on earlier ones: the configuration must be open before the fields are ordered
// and described, the query's fields must exist before they are moved, and the boxes must exist
// before they get their handlers. Rights may still change after this, so FormShow repeats the
// ordering and the descriptions.
TSelectEndproductEditForm::TSelectEndproductEditForm(QWidget *owner)
    : TQXAppPopForm(owner), m_layout(std::make_unique<TFieldLayout>(EndProductPanelFieldMember()))
{
    setObjectName(QStringLiteral("SelectEndproductEditForm"));
    setWindowTitle(u8("产品选择编辑窗口"));
    setFixedSize(960, 550);
    Button_Print->hide();
    Button_Print->setEnabled(false);

    // Left the type tree; right the condition bar, the edit panel and the grid.
    auto *clientLayout = static_cast<QVBoxLayout *>(ClientPanel->layout());
    // The edit panel and the grid leave the base layout before they join the nested one, as a
    // widget belongs in one layout at a time. Taking them out does not delete them.
    clientLayout->removeWidget(Panel3);
    clientLayout->removeWidget(DBGrid);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    Panel5 = new QWidget(ClientPanel);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFixedWidth(201);
    QXTreeView = new TQXTreeView(Panel5);
    QXTreeView->setObjectName(QStringLiteral("QXTreeView"));
    auto *treeLayout = new QVBoxLayout(Panel5);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(QXTreeView);
    row->addWidget(Panel5);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    Panel4 = new QWidget(ClientPanel);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(22);
    Panel4->setAutoFillBackground(true);
    QPalette bar = Panel4->palette();
    bar.setColor(QPalette::Window, QColor(0x46, 0xC2, 0xFF)); // $FFC246
    Panel4->setPalette(bar);
    QX3DLabel1 = new TQX3DLabel(Panel4);
    QX3DLabel1->setObjectName(QStringLiteral("QX3DLabel1"));
    QX3DLabel1->SetAutoSize(false);
    QX3DLabel1->SetAlignment(Qt::AlignCenter);
    QX3DLabel1->SetCaption(u8("查找条件："));
    // From the bar's left 5, as wide as the opener asks (else the bar less 10), whenever the
    // bar is sized.
    Panel4->installEventFilter(this);
    right->addWidget(Panel4);
    right->addWidget(Panel3);
    right->addWidget(DBGrid, 1);
    row->addLayout(right, 1);
    clientLayout->addLayout(row, 1);

    SetUpListGrid(DBGrid, Query, QStringLiteral("SelectEndproductEditForm"),
                  QStringLiteral("SYS_SELECT_ENDPRODUCT_NAME_TABLE"));

    CheckData = ProductSaveChecks();
    Query->SetCheckData(CheckData);
    ComposeName = QStringLiteral("产品库房管理");
    ProgramName = QStringLiteral("库存产品资料录入编辑");
    // Selecting a node fires QXTreeViewChange; this flag keeps it from opening the list before
    // RefreshList has run for the first time.
    NotListedYet = true;

    // The configuration, seeded with the default rows when empty (the register's routine).
    QyFieldName = std::make_unique<TQXQuery>(this);
    QyFieldName->SetName(QStringLiteral("QyFieldName"));
    OpenFieldConfiguration(EndProductFieldMember(), *QyFieldName);

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->Caption = u8("产品资料");
    FindFormDialog->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    FindFormDialog->ColorNotOnFocus = ui::fromQColor(DefaultEditColor);
    FindFormDialog->Color = ui::fromQColor(DefaultEditColor);
    // Only the free text fields have remembered values. The list is named after the last character
    // of the field: ENDPRODUCT_TEXT_FIELD3 uses PickProductTextField3. A suffix of two digits
    // would lose its first one.
    FindFormDialog->PopupWindow = [](QString &value, QString &id, QString &field, TSqlCondition &) {
        if (field.startsWith(QLatin1String("ENDPRODUCT_TEXT_FIELD")))
            PickRememberedValue(QStringLiteral("PickProductTextField") + field.right(1), value, id,
                                EndProductFieldCaption(field));
    };

    QyEndProductType = std::make_unique<TQXQuery>(this);
    QyEndProductType->SetName(QStringLiteral("QyEndProductType"));
    QyEndProductType->SQL().SetText(QStringLiteral(
        "SELECT ENDPRODUCT_TYPE_ID,ENDPRODUCT_TYPE_NAME FROM  BOM_ENDPRODUCT_TYPE_TABLE"));
    QyEndProductType->OpenData();
    // This field is added ahead of the others, and OrderQueryFields leaves index 0 in place. The
    // name comes from QyEndProductType, matched by type number.
    TField *typeName = Query->AddField(QStringLiteral("ENDPRODUCT_TYPE_NAME"), ftString, 50, fkLookup);
    typeName->SetKeyFields(QStringLiteral("ENDPRODUCT_TYPE_ID"));
    typeName->SetLookupDataSet(QyEndProductType.get());
    typeName->SetLookupKeyFields(QStringLiteral("ENDPRODUCT_TYPE_ID"));
    typeName->SetLookupResultField(QStringLiteral("ENDPRODUCT_TYPE_NAME"));
    for (const TProductColumn &c : ProductColumns())
        Query->AddField(QString::fromLatin1(c.name), c.type, c.size);
    // The stock values, computed as the product register computes them.
    TProductStockValues::AddFields(*Query);
    for (const TProductColumn &c : ProductTailColumns())
        Query->AddField(QString::fromLatin1(c.name), c.type, c.size);
    Query->OnCalcFields = [this](TDataSet *) { StockValues.Calculate(*Query); };
    Query->SetTableName(QStringLiteral("BOM_ENDPRODUCT_TABLE"));
    SetProductStatements(*UpdateSQL1);
    // The unit must be noted before the insert, because afterwards the current row is the new,
    // empty one. Adding while standing on a product counted in 件 therefore starts the new product
    // with 件; on an empty list the unit starts empty.
    Query->BeforeInsert = [this](TDataSet *) {
        LoadWorkingDate();
        NewRowUnit = Query->Active() && !Query->IsEmpty() ? Query->FieldByName(kUnit)->AsString()
                                                          : QString();
    };
    // The type comes from the selected tree node, which is why button_addClick insists on a node
    // below the root.
    Query->AfterInsert = [this](TDataSet *) {
        Query->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->SetAsString(TypeId);
        Query->FieldByName(kUnit)->SetAsString(NewRowUnit);
    };
    Query->BeforeEdit = [](TDataSet *) { LoadWorkingDate(); };
    // A stock box left blank is stored as 0, so both stock fields hold a number once the row is
    // posted.
    Query->BeforePost = [this](TDataSet *) {
        for (const char *f : {"ENDPRODUCT_NUMBER", "ENDPRODUCT_NUMBER_NEW"})
            if (Query->FieldByName(QString::fromLatin1(f))->AsString().trimmed().isEmpty())
                Query->FieldByName(QString::fromLatin1(f))->SetAsFloat(0);
    };
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas,
                                     const TGridDrawState &state) {
        PaintRowColour(canvas, state, RowColour(state.Row));
    };
    DS->OnDataChange = [this](TDataSource *, TField *) { DSDataChange(); };
    // OK and close work only while the list is browsed: a row being added or edited is saved
    // or cancelled before the picker can return it or go.
    DS->SpeedButton1 = button_Ok;
    DS->Button_Close = button_close;
    OrderQueryFields();
    ApplyFieldDescriptions();
    // When this setting is on, FormShow adds a numbered value for ENDPRODUCT_ID to the insert
    // values.
    AutoProductId = GetSettingFlag(QStringLiteral("产品编号"));

    QXTreeView->RootID = kRoot;
    QXTreeView->RootName = TypeName;
    QXTreeView->DataBaseName = kDb;
    QXTreeView->OnExpanding = [this](TQXTreeView *, TTreeNode *node, bool &) {
        SetCodeTreeLevels(QXTreeView, ProductTypeTreeTexts, node);
    };
    QXTreeView->OnChange = [this](TQXTreeView *, TTreeNode *node) { QXTreeViewChange(node); };
    QXTreeView->HookEvents();
    QXTreeView->SetLevel(1, QString(), QString(), QStringLiteral("A"), QString(), 0);
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };

    // The edit panel's boxes, out of view until the layout places them.
    m_widgets = std::make_unique<TFieldWidgets>(Panel3, *m_layout, true);
    const auto &controls = m_layout->Controls();
    // Connects each combo box by its kind. The button opens its chooser even when the box is
    // filled; Enter opens one only when the box is blank, so Enter moves on through completed
    // boxes. Among the pickers only the unit reacts to Enter. The field name is captured by value
    // because it is local to one pass of the loop.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto *edit = qobject_cast<TQXDBComboEdit *>(m_widgets->Widget(i));
        if (!edit)
            continue;
        const QString field = controls[i].FieldName;
        if (controls[i].Kind == TFieldControlKind::Date) {
            // The button has no use for stay; only the Enter handler below hands it back to the
            // edit.
            edit->OnButtonClick = [this, field](QObject *) { bool stay; DateButton(field, false, stay); };
            edit->OnSelect = [this, field](QObject *, bool &stay) { DateButton(field, true, stay); };
        } else if (controls[i].Kind == TFieldControlKind::Picker) {
            edit->OnButtonClick = [this, field](QObject *) { PanelButton(field); };
            if (field == kUnit)
                edit->OnSelect = [this](QObject *, bool &stay) { stay = ChooseUnit(false); };
        } else {
            edit->OnButtonClick = [this, field](QObject *) { ChooseTextFieldValue(field, true); };
            edit->OnSelect = [this, field](QObject *, bool &stay) {
                stay = ChooseTextFieldValue(field, false);
            };
        }
    }
    // A field may have no such box, in which case the cast gives null and the field is passed
    // over.
    for (const char *f : {"ENDPRODUCT_SELL_PRICE", "ENDPRODUCT_NUMBER", "ENDPRODUCT_NUMBER_NEW"})
        if (auto *edit = qobject_cast<TQXDBComboEdit *>(
                FieldControl(QString::fromLatin1(f), TFieldControlKind::Picker)))
            edit->SetMaxLength(20);
    if (QWidget *w = FieldControl(QStringLiteral("ENDPRODUCT_SELL_PRICE"), TFieldControlKind::Picker))
        w->setToolTip(u8("按按钮显示产品资料库中产品的价格"));
    if (QWidget *w = FieldControl(kStock, TFieldControlKind::Picker))
        w->setToolTip(u8("按按钮显示产品初始库存数量"));
    // No data source is given yet; LayoutFields binds the boxes to DS when the window is first
    // shown.
    m_widgets->Apply(*m_layout, nullptr);
    for (std::size_t i = 0; i < controls.size(); ++i)
        m_widgets->Widget(i)->setFocusPolicy(Qt::NoFocus);
    Panel3->setFixedHeight(25);
}

TSelectEndproductEditForm::~TSelectEndproductEditForm() = default;

// Also stops RefreshList, since reopening the query would throw away the row being edited.
bool TSelectEndproductEditForm::Editing() const
{
    return Query->State() == dsEdit || Query->State() == dsInsert;
}

// One field can have boxes of several kinds, so the kind is part of the search. The result can be
// null, and callers test for it.
QWidget *TSelectEndproductEditForm::FieldControl(const QString &fieldName, TFieldControlKind kind) const
{
    return m_widgets->Widget(*m_layout, fieldName, kind);
}

QLabel *TSelectEndproductEditForm::SlotLabel(int slot) const { return m_widgets->Label(slot); }

// Presets the condition from a text typed in the opener. With equal, the column must match the
// text; otherwise AB is searched as %AB%, with wildcard characters in the typed text escaped by
// the backslash that the ESCAPE clause names. The typed text goes in as a parameter, but fieldName
// becomes part of the SQL and so must be a column name, not user input. An empty text removes the
// condition.
void TSelectEndproductEditForm::SetTypedFilter(const QString &fieldName, bool equal, const QString &typed,
                                               int captionWidth)
{
    m_captionWidth = captionWidth;
    PlaceCaption();
    if (typed.isEmpty()) {
        ProductCondition = TSqlCondition();
        ShowConditionText(QString());
    } else {
        ProductCondition = equal ? TSqlCondition(fieldName + QStringLiteral(" = ?"), {typed})
                                 : TSqlCondition(fieldName + QStringLiteral(" LIKE ? ESCAPE '\\'"),
                                                 {QLatin1Char('%') + EscapeLikeText(typed) +
                                                  QLatin1Char('%')});
        ShowConditionText(EndProductFieldCaption(fieldName) + (equal ? u8(" 等于 ") : u8(" 相似 ")) + typed);
    }
    // Going back to the root drops a type chosen earlier, which would otherwise narrow the new
    // condition. Before FormShow has built the tree there is no root to select.
    if (QXTreeView->Root())
        QXTreeView->setCurrentItem(QXTreeView->Root());
}

// With no width asked for, a bar 700 wide and 22 high gives a caption 690 wide and 20 high.
void TSelectEndproductEditForm::PlaceCaption()
{
    QX3DLabel1->setGeometry(5, 1, m_captionWidth > 0 ? m_captionWidth : Panel4->width() - 10,
                            Panel4->height() - 2);
}

// The resize is only observed; the event still goes on to the base class and the panel.
bool TSelectEndproductEditForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel4 && event->type() == QEvent::Resize)
        PlaceCaption();
    return TQXAppPopForm::eventFilter(watched, event);
}

void TSelectEndproductEditForm::ShowConditionText(const QString &text)
{
    // The prefix must stay equal to the text that FormShow compares with to tell whether a
    // condition is already shown.
    QX3DLabel1->SetCaption(u8("查找条件：") + text);
}

// Closes the query, hides every field but the first, then moves the configured ones to positions
// 1, 2, 3 in the order of their rows. The sale price row first brings in the cost price: rows for
// ENDPRODUCT_ID and ENDPRODUCT_SELL_PRICE put the number at 1, the cost at 2 and the sale price at
// 3. A configured name without a field in the query uses up no position.
void TSelectEndproductEditForm::OrderQueryFields()
{
    Query->CloseData();
    for (int i = 1; i < Query->FieldCount(); ++i)
        Query->Fields(i)->SetVisible(false);
    int at = 1;
    for (const TFieldConfigRow &row : ReadFieldRows(QyFieldName.get())) {
        if (row.FieldName == QLatin1String("ENDPRODUCT_SELL_PRICE"))
            Query->MoveField(Query->FieldByName(QStringLiteral("ENDPRODUCT_COST_PRICE")), at++);
        if (TField *f = Query->FindField(row.FieldName))
            Query->MoveField(f, at++);
    }
    for (const char *f : {"ENDPRODUCT_ID", "CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"})
        Query->FieldByName(QString::fromLatin1(f))->SetVisible(true);
}

// Runs in the constructor and again in FormShow, so the lists are emptied first; otherwise every
// column and sort choice would appear twice. The second run also picks up a currency right set in
// the meantime.
void TSelectEndproductEditForm::ApplyFieldDescriptions()
{
    FieldsData.clear();
    SortFields.clear();
    SortCaptions.clear();
    BuildFieldDescriptions(ReadFieldRows(QyFieldName.get()));
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
    FindFormDialog->SetFields(FieldsData);
}

// Gives one column for each configuration row, except that the sale price widens into a group.
// With the currency right the group is cost price, sale price, sale amount and cost amount;
// without it, just sale price and sale amount. ConfiguredProductColumn is also handed the sort
// lists, which must therefore be empty at the start.
void TSelectEndproductEditForm::BuildFieldDescriptions(const std::vector<TFieldConfigRow> &rows)
{
    FieldsData.push_back(
        ProductListColumn(QStringLiteral("ENDPRODUCT_TYPE_NAME"), u8("产品类别"), 8, "", "", "合计"));
    const bool currency = Rights.Currency;
    for (const TFieldConfigRow &row : rows) {
        TFieldsData d = ConfiguredProductColumn(row, SortCaptions, SortFields);
        if (row.FieldName == QLatin1String("ENDPRODUCT_ID"))
            d.FooterKind = QStringLiteral("@Count");
        if (row.FieldName != QLatin1String("ENDPRODUCT_SELL_PRICE")) {
            FieldsData.push_back(d);
            continue;
        }
        if (currency) {
            // The cost column is copied before the footer is cleared, so the configured footer
            // moves to the cost price and the sale price beside it has none.
            TFieldsData cost = d;
            cost.FieldName = QStringLiteral("ENDPRODUCT_COST_PRICE");
            cost.DisplayName = u8("成本价格");
            FieldsData.push_back(cost);
            d.FooterKind.clear();
        }
        FieldsData.push_back(d);
        FieldsData.push_back(ProductMoneyColumn("SELL_MONEY_STOREROOM", "售价金额"));
        if (currency)
            FieldsData.push_back(ProductMoneyColumn("COST_MONEY_STOREROOM", "成本金额"));
    }
    for (const TFieldsData &d : ProductAuditColumns())
        FieldsData.push_back(d);
}

// Finishes what needs the opener's settings. The tree root is selected and the columns and boxes
// are laid out first, and the list is opened last, when its type, its condition and its columns
// are all settled.
void TSelectEndproductEditForm::FormShow()
{
    TQXAppPopForm::FormShow();
    // The assignment replaces the whole list, with the record number first; audit values and, if
    // wanted, the product number are appended.
    InsertData = {{QStringLiteral("ENDPRODUCT_RECORD_ID"), u8("纪录编号"), {}, 12, QStringLiteral("E"),
                   nullptr, QStringLiteral("T"), QString()}};
    TInsertDataArray audit;
    SetAuditValues(audit, EditData);
    for (const TInsertData &d : audit)
        InsertData.push_back(d);
    if (AutoProductId)
        InsertData.push_back(NumberedValue(QStringLiteral("ENDPRODUCT_ID"), ProductIdCaption));
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);

    if (QWidget *w = FieldControl(QStringLiteral("ENDPRODUCT_NUMBER_NEW"), TFieldControlKind::Picker))
        w->setToolTip(u8("按按钮显示产品") + EndProductInitCaptionNew());
    QXTreeView->BuildRoot();
    // This calls QXTreeViewChange, which sets TypeId and TypeName; NotListedYet keeps it from
    // listing here.
    if (QXTreeView->Root())
        QXTreeView->setCurrentItem(QXTreeView->Root());
    OrderQueryFields();
    ApplyFieldDescriptions();
    LayoutFields();
    DSDataChange();
    QString text;
    FindFormDialog->GetConditionText(text);
    // A bare prefix means that no condition has been shown yet. Text placed by SetTypedFilter
    // before the window opened is kept.
    if (QX3DLabel1->Caption() == u8("查找条件："))
        ShowConditionText(text);
    RefreshList();
}

void TSelectEndproductEditForm::showEvent(QShowEvent *event)
{
    // Read before it is set below, so the first showing counts as the first. A spontaneous event
    // comes from the window system, such as restoring a minimised window, and does not reload the
    // list.
    const bool again = m_shownOnce;
    TQXAppPopForm::showEvent(event);
    m_shownOnce = true;
    // The framework runs FormShow at the first showing only; every later one lists anew.
    if (again && !event->spontaneous())
        RefreshList();
}

// Records the chosen type, then lists it if the window is visible and has listed before. Without a
// node the list is closed and the type goes back to the root, so no product of the former type
// stays on show.
void TSelectEndproductEditForm::QXTreeViewChange(TTreeNode *node)
{
    if (!Panel5->isEnabled())
        return;
    m_selected = node;
    if (!node) {
        Query->CloseData();
        TypeId = kRoot;
        TypeName = u8("产品类别");
        return;
    }
    TypeId = QXTreeView->GetNodeID(node);
    TypeName = QXTreeView->GetNodeName(node);
    if (!NotListedYet && isVisible())
        RefreshList();
}

void TSelectEndproductEditForm::RefreshList()
{
    NotListedYet = false;
    // Closing the query now would lose the unsaved row, so the list stays as it is until the row
    // is saved or cancelled.
    if (Editing())
        return;
    // The root is level 0 and stands for all products, so it adds no condition. A node at level 2
    // passes its number and 2 to ProductTypeLevelCondition.
    const int level = m_selected ? TQXTreeView::Level(m_selected) : 0;
    const TSqlCondition type = level >= 1 ? ProductTypeLevelCondition(TypeId, level, QString())
                                          : TSqlCondition();
    const TSqlCondition where = ProductCondition.andWith(type);
    // A single sort choice is not asked for here.
    AskListOrder(SortClause, SortCaptions.size() > 1 ? SortCaptions : QStringList(), SortFields,
                 SortColumns(FieldsData),
                 QStringLiteral(" ORDER BY ENDPRODUCT_ID,ENDPRODUCT_NAME,ENDPRODUCT_STANDARD"));
    Query->CloseData();
    Query->SetStatement(TSqlCondition(QStringLiteral("SELECT * FROM BOM_ENDPRODUCT_TABLE ") +
                                          where.whereClause() + SortClause,
                                      where.values()));
    Query->OpenData();
}

void TSelectEndproductEditForm::button_findClick(QObject *)
{
    QString text;
    if (!FindFormDialog->AskCondition(ProductCondition, text))
        return;
    ShowConditionText(text);
    // RefreshList then hands AskListOrder an empty clause instead of the order used for the former
    // condition. The type selected in the tree still applies.
    SortClause.clear();
    RefreshList();
}

void TSelectEndproductEditForm::button_OkClick(QObject *sender)
{
    // Without a current row there is nothing for the opener to read, so the window stays open.
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(u8("必须选择一个产品"));
        return;
    }
    TQXAppPopForm::button_OkClick(sender);
}

void TSelectEndproductEditForm::DBGridDblClick(QObject *sender)
{
    // Goes through the same check as the OK button, so a double click on an empty list does not
    // close the window either.
    button_OkClick(sender);
}

// A new product needs a type, so there must be types below the root and one of them must be
// selected. The two prompts tell these cases apart.
void TSelectEndproductEditForm::button_addClick(QObject *sender)
{
    TTreeNode *root = QXTreeView->Root();
    if (!root || root->childCount() == 0) {
        ShowPrompt(u8("必须先在“基本数据录入编辑”菜单下打开“产品类别录入编辑”窗口输入产品类别资料"));
        return;
    }
    TTreeNode *node = QXTreeView->Selected();
    if (!node || node == root) {
        ShowPrompt(u8("必须选择一个产品类别节点"));
        return;
    }
    TQXAppPopForm::button_addClick(sender);
    // The base call may end without a new row; writing the stock would then hit an existing
    // product.
    if (Query->State() != dsInsert)
        return;
    Query->FieldByName(kStock)->SetAsFloat(0);
    if (QWidget *code = FieldControl(QStringLiteral("ENDPRODUCT_ID"), TFieldControlKind::Plain))
        code->setFocus();
}

void TSelectEndproductEditForm::button_editClick(QObject *sender)
{
    TQXAppPopForm::button_editClick(sender);
    if (Editing())
        if (QWidget *code = FieldControl(QStringLiteral("ENDPRODUCT_ID"), TFieldControlKind::Plain))
            code->setFocus();
}

// Checks number, unit and type in this order and returns at the first gap, before the base saves,
// so the row stays in edit and the user can complete it. A box that does not exist is not checked.
void TSelectEndproductEditForm::button_saveClick(QObject *sender)
{
    auto *code = qobject_cast<QLineEdit *>(FieldControl(QStringLiteral("ENDPRODUCT_ID"), TFieldControlKind::Plain));
    if (code && code->text().trimmed().isEmpty()) {
        ShowPrompt(u8("必须输入") + SlotLabel(1)->text());
        code->setFocus();
        return;
    }
    auto *unit = qobject_cast<QLineEdit *>(FieldControl(kUnit, TFieldControlKind::Picker));
    if (unit && unit->text().trimmed().isEmpty()) {
        const QString caption = EndProductFieldCaption(kUnit);
        // An empty caption means that the unit is not among the configured fields, so the prompt
        // speaks of the field itself and no focus is set.
        if (caption.isEmpty()) {
            ShowPrompt(u8("必须输入产品单位字段"));
        } else {
            ShowPrompt(u8("必须输入") + caption);
            unit->setFocus();
        }
        return;
    }
    if (Editing()) {
        const QString type = Query->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->AsString();
        if (!ProductTypeChosen(type)) {
            ShowPrompt(u8("必须选择产品类别"));
            return;
        }
    }
    TQXAppPopForm::button_saveClick(sender);
}

// A product with stock is kept; otherwise it goes with its description and attachments in one
// transaction, the attachment copies after the commit (the register's delete routine).
void TSelectEndproductEditForm::button_deleteClick(QObject *)
{
    // Asks only after the stock test has passed. That test applies when the stock field is in use:
    // a box showing 12 ends here with a prompt, 0 goes on to the question.
    if (!Query->Active() || Query->IsEmpty())
        return;
    const QString stockCaption = EndProductFieldCaption(kStock);
    if (!stockCaption.isEmpty()) {
        auto *stock = qobject_cast<QLineEdit *>(FieldControl(kStock, TFieldControlKind::Picker));
        if (stock && StrToMoney(stock->text()) != 0) {
            ShowPrompt(stockCaption + u8("不等于零的不可以删除"));
            return;
        }
    }
    if (!AskYesNo(u8("请确认是否删除")))
        return;
    auto text = [this](const char *f) { return Query->FieldByName(QString::fromLatin1(f))->AsString(); };
    // The key texts are read while the row is still current, since they are gone once it has been
    // deleted.
    const TProductKey product{text("ENDPRODUCT_RECORD_ID"), text("ENDPRODUCT_ID"),
                              text("ENDPRODUCT_NAME"), text("ENDPRODUCT_STANDARD")};
    // The row leaves the list only after DeleteProducts reports success, so a failed delete leaves
    // the product on show.
    if (!DeleteProducts({product}, false).Ok)
        return;
    Query->Delete();
    Query->CommitUpdates();
}

// Yellow marks a stock below the minimum, red one above the maximum. With limits 10 and 50, a
// stock of 8 is yellow, 60 is red, and 10 or 50 exactly gets no colour. The maximum is tested
// last, so it wins if both apply. A limit that is empty or whose field is not in use is ignored.
QColor TSelectEndproductEditForm::RowColour(int row)
{
    if (!Query->Active() || row < 0 || row >= Query->ViewRowCount())
        return {};
    auto text = [this, row](const char *f) {
        return Query->RowText(row, Query->FieldByName(QString::fromLatin1(f)), false).trimmed();
    };
    const double stock = StrToMoney(text("ENDPRODUCT_NUMBER"));
    QColor colour;
    const QString minimum = text("ENDPRODUCT_MIN_NUMBER");
    if (!minimum.isEmpty() && !EndProductFieldCaption(QStringLiteral("ENDPRODUCT_MIN_NUMBER")).isEmpty() &&
        stock < StrToMoney(minimum))
        colour = QColor(kBelowMinimum);
    const QString maximum = text("ENDPRODUCT_MAX_NUMBER");
    if (!maximum.isEmpty() && !EndProductFieldCaption(QStringLiteral("ENDPRODUCT_MAX_NUMBER")).isEmpty() &&
        StrToMoney(maximum) < stock)
        colour = QColor(kAboveMaximum);
    return colour;
}

// Places the boxes from the configuration and binds them to the data source; TidyLayout must come
// last because the panel height depends on the final places.
void TSelectEndproductEditForm::LayoutFields()
{
    m_layout->LayoutFields(ReadFieldRows(QyFieldName.get()));
    m_widgets->Apply(*m_layout, DS.get());
    TidyLayout();
}

QWidget *TSelectEndproductEditForm::PlaceField(const QString &fieldName, const QString &findType,
                                               double slot, const QString &caption)
{
    TPlacedControl *c = m_layout->PlaceField(fieldName, findType, slot, caption);
    m_widgets->Apply(*m_layout, DS.get());
    // The distance from the start of Controls is the index of the matching widget, so m_widgets
    // must keep the same order as the layout. A field that was not placed gives null.
    return c ? m_widgets->Widget(std::size_t(c - m_layout->Controls().data())) : nullptr;
}

// The panel is as high as its lowest visible caption (of slots 3 to 25) plus 25.
void TSelectEndproductEditForm::TidyLayout()
{
    m_layout->TidyLayout();
    m_widgets->Apply(*m_layout, DS.get());
    // A lowest caption at 55 makes the panel 80 high. If none of these slots is visible, it falls
    // back to the 25 set in the constructor.
    int lowest = 0;
    for (int slot = 3; slot <= 25; ++slot)
        if (m_layout->Label(slot).Visible)
            lowest = std::max(lowest, m_layout->Label(slot).Top);
    Panel3->setFixedHeight(lowest + 25);
    // The captions of the two stock boxes are navy here.
    for (const TPlacedControl &c : m_layout->Controls())
        if (c.Kind == TFieldControlKind::Picker && c.InView && c.TabOrder >= 1 && c.TabOrder <= 25 &&
            (c.FieldName == kStock || c.FieldName == QLatin1String("ENDPRODUCT_NUMBER_NEW")))
            if (QLabel *label = SlotLabel(c.TabOrder)) {
                // The palette is a copy, so it has to be set back for the colour to take effect.
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
                label->setPalette(palette);
            }
}

// The stock buttons work in every state, the price button only with the currency right.
void TSelectEndproductEditForm::DSDataChange()
{
    // FormShow calls this too, so the buttons are right once the boxes are laid out, without
    // waiting for the next change of data.
    for (const char *f : {"ENDPRODUCT_NUMBER", "ENDPRODUCT_NUMBER_NEW", "ENDPRODUCT_SELL_PRICE"})
        if (auto *edit = qobject_cast<TQXDBComboEdit *>(
                FieldControl(QString::fromLatin1(f), TFieldControlKind::Picker))) {
            const bool on = QLatin1String(f) != QLatin1String("ENDPRODUCT_SELL_PRICE") || Rights.Currency;
            edit->SetButtonVisible(on);
            edit->SetButtonEnabled(on);
        }
}

void TSelectEndproductEditForm::PanelButton(const QString &fieldName)
{
    if (fieldName == kUnit)
        ChooseUnit(true);
    else if (fieldName == QLatin1String("ENDPRODUCT_SELL_PRICE")) {
        // The cost price only with the money right, whatever way the price box asks.
        if (Rights.Currency)
            ShowProductCostPrice(this, Query, Editing());
    }
    else if (fieldName == kStock)
        ShowProductInitNumber(this, Query, false, Editing(), Rights.Currency);
    else if (fieldName == QLatin1String("ENDPRODUCT_NUMBER_NEW"))
        ShowProductInitNumber(this, Query, true, Editing(), Rights.Currency);
}

// Returns true whenever the chooser was opened, which keeps the focus in the box after Enter even
// if a unit was chosen. With always false, a filled box opens nothing and Enter moves on.
bool TSelectEndproductEditForm::ChooseUnit(bool always)
{
    if (!Editing())
        return false;
    auto *unit = qobject_cast<QLineEdit *>(FieldControl(kUnit, TFieldControlKind::Picker));
    if (!always && unit && !unit->text().trimmed().isEmpty())
        return false;
    ChooseProductUnit(this, Query);
    return true;
}

// Returns whether the focus should stay. Unlike ChooseUnit it is true only when the chooser was
// cancelled; after a choice, with a filled box on Enter or with no table for the field, the focus
// moves on.
bool TSelectEndproductEditForm::ChooseTextFieldValue(const QString &fieldName, bool always)
{
    if (!Editing())
        return false;
    auto *box = qobject_cast<QLineEdit *>(FieldControl(fieldName, TFieldControlKind::ValueList));
    if (!always && box && !box->text().trimmed().isEmpty())
        return false;
    TSelectEditForm editor(this);
    // The value list is edited under the same rights as the products.
    editor.Rights = Rights;
    if (!editor.SetEditTable(fieldName, EndProductFieldCaption(fieldName),
                             EndProductPanelFieldMember().ValueListTableOf(fieldName)))
        return false;
    ForceFocus(&editor);
    if (editor.exec() != QDialog::Accepted)
        return true;
    // The chooser's table has a column with the field's own name, so one name serves for reading
    // and writing.
    Query->FieldByName(fieldName)->SetAsString(editor.Query->FieldByName(fieldName)->AsString());
    return false;
}

void TSelectEndproductEditForm::DateButton(const QString &fieldName, bool fromEnter, bool &stay)
{
    // Set first, so every early return lets the focus move on.
    stay = false;
    auto *box = qobject_cast<QLineEdit *>(FieldControl(fieldName, TFieldControlKind::Date));
    // Enter in a filled box does nothing more; the button opens the picker even then.
    if (!Editing() || !box || (fromEnter && !box->text().trimmed().isEmpty()))
        return;
    const QString date = PickDate(box->text(), CurrentWorkingDate);
    if (date.isEmpty()) {
        // A cancelled picker holds the focus only if Enter opened it.
        stay = fromEnter;
        return;
    }
    Query->FieldByName(fieldName)->SetAsString(date);
}
