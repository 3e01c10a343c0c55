/*
 * Lists the stock-take records of one product and lets the user add, edit, approve and print them.
 * The constructor builds one set of field descriptions and derives the grid, the print list and
 * the find dialog from it. FormShow needs the opener's members to be set, asks for a find
 * condition and opens the list through RefreshCheckList. While a row is edited or inserted, a
 * typed number goes through NumberEdited, which recalculates the linked numbers and writes them to
 * the record. Ordinary saves use UpdateSQL1; button_OkClick puts UpStatus in its place just for a
 * status change.
 */
#include "registers/products/SelectEditEndproductCheckFormUnit.h"
#include "platform/ui/Controls.h"
#include "registers/products/ProductListUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/SelectDateUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/ListGridUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "platform/ui/Application.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "Fun/QXFileUnit.h"
#include "component/grid/QXDBGridUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// New records get this text, the approval dialog offers it and RowColour compares with it, so the
// spelling must also match the second choice given for STATUS in the constructor.
const QString kNotApproved = QStringLiteral("未审核");

// The table's own columns, from which the update statements are made. CHECK_DATE_TIME and
// ENDPRODUCT_TYPE_NAME must stay out: they exist in Query only as a calculated and a lookup field.
const QStringList &CheckColumns()
{
    static const QStringList columns = {
        "ENDPRODUCT_CHECK_ID", "ENDPRODUCT_TYPE_ID", "ENDPRODUCT_ID", "ENDPRODUCT_NAME",
        "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT", "CHECK_DATE", "CHECK_TIME", "BEHOVE_NUMBER",
        "BEHOVE_NUMBER_NEW", "FACT_NUMBER", "FACT_NUMBER_NEW", "CHECK_PRICE", "CHECK_NUMBER",
        "CHECK_MONEY", "CHECK_NUMBER_NEW", "CHECK_EMPLOYEE_NAME", "NOTE", "STATUS", "VERIFY_NAME",
        "EDIT_NAME", "CREATE_NAME", "VERIFY_DATE", "EDIT_DATE", "CREATE_DATE"};
    return columns;
}

// Builds one field description. A hidden field gets width -2 whatever width is passed:
// CHECK_DATE_TIME, shown with 16, keeps 16, while the hidden CHECK_DATE ends with -2. An empty
// findType keeps the field out of the find dialog.
TFieldsData describe(const QString &name, const QString &caption, const char *type, bool shown,
                     const char *findType = "", const QString &footer = QString(), int width = 10)
{
    TFieldsData f;
    f.FieldName = name;
    f.DisplayName = caption;
    f.FieldType = QString::fromLatin1(type);
    f.Visible = shown;
    f.Width = shown ? width : -2;
    f.FindType = QString::fromLatin1(findType);
    f.FooterKind = footer;
    return f;
}
} // namespace

// The order of the steps matters. The number edits must exist before they are connected or
// disabled, and FieldsData must be complete before the print list, the query, the grid and the
// find list are filled from it. The opener's members are not set yet, so whatever depends on them
// waits for FormShow.
TSelectEditEndproductCheckForm::TSelectEditEndproductCheckForm(QWidget *owner) : TQXAppPopForm(owner)
{
    setObjectName(QStringLiteral("SelectEditEndproductCheckForm"));
    setWindowTitle(u8("库存产品盘点资料录入编辑窗口"));
    setFixedSize(857, 500);
    ComposeName = QStringLiteral("产品库房管理");
    ProgramName = QStringLiteral("库存产品盘点资料管理");
    button_find->setText(u8("查找"));
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    button_Ok->setText(u8("审核[F3]"));
    // Approval is the data source's check button: only while browsing, with the verify right.
    DS->Button_Check = button_Ok;

    auto *head = new QVBoxLayout(Panel3);
    head->setContentsMargins(4, 2, 4, 2);
    TitleLabel = new TQX3DLabel(Panel3);
    TitleLabel->SetAlignment(Qt::AlignCenter);
    TitleLabel->setFixedWidth(840);
    head->addWidget(TitleLabel, 0, Qt::AlignCenter);
    auto *panel = new QGridLayout;
    head->addLayout(panel);
    // Puts a caption and its edit into the grid, four pairs to a row. Slot 6 gives row 6 / 4 = 1,
    // caption column (6 % 4) * 2 = 4 and edit column 5. A maxLength of 0 sets no limit. The edit
    // comes back with its own type, so pickEdit can go on to set the glyph.
    auto place = [this, panel](auto *e, const char *field, const char *caption, int maxLength, int slot) {
        e->setObjectName(QString::fromLatin1(field));
        e->SetDataSource(DS.get());
        e->SetDataField(QString::fromLatin1(field));
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        panel->addWidget(new QLabel(u8(caption), Panel3), slot / 4, (slot % 4) * 2);
        panel->addWidget(e, slot / 4, (slot % 4) * 2 + 1);
        return e;
    };
    auto edit = [this, place](const char *field, const char *caption, int maxLength, int slot) {
        return place(new TQXDBEdit(Panel3), field, caption, maxLength, slot);
    };
    auto pickEdit = [this, place](const char *field, const char *caption, int slot) {
        auto *e = place(new TQXDBComboEdit(Panel3), field, caption, 0, slot);
        e->SetGlyphKind(gkEllipsis);
        return e;
    };
    CheckIdEdit = edit("ENDPRODUCT_CHECK_ID", "盘点编号", 0, 0);
    ui::setTag(CheckIdEdit, 2); // read-only in every state, by the data source
    // Tab skips the record number, but a click can still put the focus there.
    CheckIdEdit->setFocusPolicy(Qt::ClickFocus);
    DateEdit = pickEdit("CHECK_DATE", "盘点时间", 1);
    DateEdit->SetEditType(etDate);
    TimeEdit = edit("CHECK_TIME", "", 5, 2);
    EmployeeEdit = pickEdit("CHECK_EMPLOYEE_NAME", "盘点人员", 3);
    // The focus goes back to the date edit whether or not a date was picked.
    DateEdit->OnButtonClick = [this](QObject *) {
        PickCheckDate();
        DateEdit->setFocus();
    };
    DateEdit->OnSelect = [this](QObject *, bool &keepFocus) { DateEditSelect(keepFocus); };
    EmployeeEdit->OnButtonClick = [this](QObject *) { PickCheckEmployee(); };
    using E = TStockTakeEdit;
    // The map holds all eight edits even when the second quantity is not in use, because
    // NumberEdited reads every one of them for its calculation.
    NumberEdits[E::Behove] = edit("BEHOVE_NUMBER", "应有数量", 12, 4);
    NumberEdits[E::Fact] = edit("FACT_NUMBER", "实有数量", 12, 5);
    NumberEdits[E::Check] = edit("CHECK_NUMBER", "盈亏数量", 12, 6);
    NumberEdits[E::Price] = edit("CHECK_PRICE", "产品单价", 20, 7);
    NumberEdits[E::Money] = edit("CHECK_MONEY", "盈亏金额", 12, 8);
    NumberEdits[E::BehoveNew] = edit("BEHOVE_NUMBER_NEW", "应有个数", 12, 9);
    NumberEdits[E::FactNew] = edit("FACT_NUMBER_NEW", "实有个数", 12, 10);
    NumberEdits[E::CheckNew] = edit("CHECK_NUMBER_NEW", "盈亏个数", 12, 11);
    NoteEdit = edit("NOTE", "备注", 0, 12);
    // textEdited reports typing by the user and not text set with setText, so results shown in the
    // other edits that way do not start another calculation. The key is copied into the lambda
    // because the iterator is gone when the signal arrives.
    for (auto it = NumberEdits.cbegin(); it != NumberEdits.cend(); ++it) {
        const E which = it.key();
        connect(it.value(), &QLineEdit::textEdited, this, [this, which] { NumberEdited(which); });
    }

    // An empty caption means that the second quantity is not in use. Its three columns are then
    // left out, its edits are disabled and QueryAfterInsert copies no second stock.
    m_secondQuantity = !EndProductFieldCaption(QStringLiteral("ENDPRODUCT_NUMBER_NEW")).isEmpty();
    const QString second = EndProductFieldCaption(QStringLiteral("ENDPRODUCT_NUMBER_NEW"));
    const bool standard = !EndProductFieldCaption(QStringLiteral("ENDPRODUCT_STANDARD")).isEmpty();
    // A caption that is already set is kept. The defaults must be in place before the descriptions
    // below copy them.
    if (ProductIdCaption.isEmpty())
        ProductIdCaption = u8("产品编号");
    if (ProductNameCaption.isEmpty())
        ProductNameCaption = u8("产品名称");
    // STATUS and ENDPRODUCT_CHECK_ID must stay the first two entries, since the lines after the
    // list reach them by index. The grid shows the joined CHECK_DATE_TIME, while the hidden
    // CHECK_DATE carries the find type, so a search works on the stored date.
    FieldsData = {describe("STATUS", u8("状态"), "C", true, "B", u8("合计:")),
                  describe("ENDPRODUCT_CHECK_ID", u8("盘点编号"), "C", true, "T", "@Count", 14),
                  describe("CHECK_DATE_TIME", u8("盘点时间"), "C", true, "", QString(), 16),
                  describe("CHECK_DATE", u8("盘点时间"), "D", false, "D"),
                  describe("ENDPRODUCT_TYPE_NAME", u8("产品类别"), "C", false),
                  describe("ENDPRODUCT_ID", ProductIdCaption, "C", false),
                  describe("ENDPRODUCT_NAME", ProductNameCaption, "C", false)};
    FieldsData[0].Choices = u8("已审核;未审核");
    FieldsData[0].Required = FieldsData[1].Required = true;
    if (standard)
        FieldsData.push_back(describe("ENDPRODUCT_STANDARD", EndProductFieldCaption("ENDPRODUCT_STANDARD"), "C", false));
    FieldsData.push_back(describe("ENDPRODUCT_UNIT", EndProductFieldCaption("ENDPRODUCT_UNIT"), "C", true, "T"));
    // The first entry names the tuple type so that the plain braced entries can convert to it.
    // CHECK_PRICE has no sum in the footer, because unit prices of separate records do not add up
    // to anything. CHECK_MONEY must remain last for the step that follows.
    for (auto [f, c, footer] : {std::tuple{"BEHOVE_NUMBER", "应有数量", "@Sum"}, {"FACT_NUMBER", "实有数量", "@Sum"},
                                {"CHECK_NUMBER", "盈亏数量", "@Sum"}, {"CHECK_PRICE", "产品单价", ""},
                                {"CHECK_MONEY", "盈亏金额", "@Sum"}})
        FieldsData.push_back(describe(f, u8(c), "N", true, "T", QString::fromLatin1(footer)));
    // back() is CHECK_MONEY only because it was appended last; a column added in between would get
    // the ledger format instead.
    if (FinancialFormat) {
        TFieldsData &money = FieldsData.back();
        money.LedgerMoney = true;
        money.DigitCount = 11;
        money.Width = 21;
    }
    if (m_secondQuantity)
        for (auto [f, c] : {std::pair{"BEHOVE_NUMBER_NEW", "应有"}, {"FACT_NUMBER_NEW", "实有"},
                            {"CHECK_NUMBER_NEW", "盈亏"}})
            FieldsData.push_back(describe(f, u8(c) + second, "C", true, "", QString(), 20));
    else
        for (E e : {E::BehoveNew, E::FactNew, E::CheckNew})
            NumberEdits[e]->setEnabled(false);
    // Each entry gives field, caption, find type and data type. CHECK_EMPLOYEE_NAME is the one for
    // which the find dialog's popup handler opens the employee picker.
    for (auto [f, c, find, type] :
         {std::tuple{"CHECK_EMPLOYEE_NAME", "盘点人员", "DT", "C"}, {"NOTE", "备注", "T", "C"},
          {"CREATE_NAME", "建档人员", "T", "C"}, {"CREATE_DATE", "建档日期", "D", "D"},
          {"EDIT_NAME", "修改人员", "T", "C"}, {"EDIT_DATE", "修改日期", "D", "D"},
          {"VERIFY_NAME", "审核人员", "T", "C"}, {"VERIFY_DATE", "审核日期", "D", "D"}})
        FieldsData.push_back(describe(f, u8(c), type, true, find));
    // These two serve the lookup and the calculated date with time. They are hidden, have no find
    // type and are left out of the print fields by name.
    FieldsData.push_back(describe("ENDPRODUCT_TYPE_ID", u8("产品类别编号"), "C", false));
    FieldsData.push_back(describe("CHECK_TIME", u8("盘点时间"), "C", false));
    // CHECK_DATE is printed under a caption of its own, since CHECK_DATE_TIME already uses the one
    // both share in FieldsData. The key "D" is the same text that Button_PrintClick sets as
    // BindingKey.
    for (const TFieldsData &f : FieldsData)
        if (f.FieldName != QLatin1String("CHECK_TIME") && f.FieldName != QLatin1String("ENDPRODUCT_TYPE_ID"))
            PrintFields.push_back({f.FieldName, f.FieldName == QLatin1String("CHECK_DATE") ? u8("盘点日期") : f.DisplayName,
                                   QStringLiteral("D"), true, true});
    // The two lists run in parallel: the caption at one index belongs to the field at the same
    // index, so they must grow together.
    for (auto [c, f] : {std::pair{"盘点编号", "ENDPRODUCT_CHECK_ID"}, {"盘点日期", "CHECK_DATE"},
                        {"应有数量", "BEHOVE_NUMBER"}, {"实有数量", "FACT_NUMBER"},
                        {"盈亏数量", "CHECK_NUMBER"}, {"盈亏金额", "CHECK_MONEY"}}) {
        m_sortCaptions << u8(c);
        m_sortFields << QString::fromLatin1(f);
    }
    Query->AddField(QStringLiteral("CHECK_DATE_TIME"), ftString, 30, fkCalculated);
    // The type name is looked up by ENDPRODUCT_TYPE_ID. The data set it looks in belongs to the
    // opener and is attached in FormShow.
    TField *typeName = Query->AddField(QStringLiteral("ENDPRODUCT_TYPE_NAME"), ftString, 50, fkLookup);
    typeName->SetKeyFields(QStringLiteral("ENDPRODUCT_TYPE_ID"));
    typeName->SetLookupKeyFields(QStringLiteral("ENDPRODUCT_TYPE_ID"));
    typeName->SetLookupResultField(QStringLiteral("ENDPRODUCT_TYPE_NAME"));
    Query->OnCalcFields = [this](TDataSet *) { QueryCalcFields(); };
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
    SetUpListGrid(DBGrid, Query, QStringLiteral("SelectEditEndproductCheckForm"),
                  QStringLiteral("SYS_SELECT_ENDPRODUCT_CHECK_TABLE"));
    Button_Print->OnClick = [this](QObject *s) { Button_PrintClick(s); };
    DBGrid->OnApplyCellAttr = [this](TQXNDBGrid *, TField *, TCellAttr &canvas, const TGridDrawState &state) {
        PaintRowColour(canvas, state, RowColour(state.Row));
    };

    // The product must still exist, and a new number must be free.
    CheckData = ProductCountChecks();
    Query->SetCheckData(CheckData);

    Query->SetTableName(QStringLiteral("QX_ENDPRODUCT_CHECK_TABLE"));
    Query->SetStatusEditValue(kNotApproved);
    Query->ActiveStatus = true;
    SetCodeTableStatements(*UpdateSQL1, QStringLiteral("QX_ENDPRODUCT_CHECK_TABLE"), CheckColumns(),
                           QStringLiteral("ENDPRODUCT_CHECK_ID"));
    // UpdateSQL1 is an input of this call, so its statements must have been set first.
    UpStatus = std::make_unique<TUpdateSQL>();
    SetProductCountStatusStatements(*UpStatus, *UpdateSQL1);
    Query->AfterInsert = [this](TDataSet *) { QueryAfterInsert(); };

    FindFormDialog = std::make_unique<TFindFormDialog>(this);
    FindFormDialog->Caption = u8("库存产品盘点资料");
    FindFormDialog->AllDataText = u8("全部数据");
    // Only fields with a find type are offered: STATUS and CHECK_DATE go in, ENDPRODUCT_NAME does
    // not.
    for (const TFieldsData &f : FieldsData)
        if (!f.FindType.isEmpty())
            FindFields.push_back(f);
    FindFormDialog->SetFields(FindFields);
    // EmployeePicker is read when the popup is asked for, not now, because the opener sets it
    // after construction. Without a picker, or for another field, the value stays as it is.
    FindFormDialog->PopupWindow = [this](QString &value, QString &, QString &field, TSqlCondition &condition) {
        if (field != QLatin1String("CHECK_EMPLOYEE_NAME") || !EmployeePicker)
            return;
        // The dialog shows the picked name once a condition comes back; the field's find kind
        // compares CHECK_EMPLOYEE_NAME with that name.
        TSelectEmployeeForm::SelectEmployeeCondition(EmployeePicker, value, condition);
    };
}

// Defined here and not in the header, because the unique_ptr members need the complete types to
// delete their objects.
TSelectEditEndproductCheckForm::~TSelectEditEndproductCheckForm() = default;

void TSelectEditEndproductCheckForm::FormShow()
{
    TQXAppPopForm::FormShow();
    // The add right stands for new, edit and delete here; approval takes the verify right.
    Rights.Edit = Rights.Delete = Rights.Add;
    // The data source learns of the changed rights through this call, so it must come after the
    // assignment.
    ApplyRights(DS.get());
    TitleLabel->SetCaption(TitleText);
    Query->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_NAME"))->SetLookupDataSet(TypeLookup);
    // Of the audit values for a new record only the CREATE_ ones are used, so a fresh record does
    // not carry the others. InsertData is emptied first, so its entries cannot pile up.
    TInsertDataArray audit;
    SetAuditValues(audit, EditData);
    InsertData.clear();
    for (const TInsertData &d : audit)
        if (d.FieldName.startsWith(QLatin1String("CREATE_")))
            InsertData.push_back(d);
    InsertData.push_back(GivenValue("STATUS", kNotApproved));
    InsertData.push_back(NumberedValue(QStringLiteral("ENDPRODUCT_CHECK_ID"), u8("盘点编号")));
    Query->SetInsertData(InsertData);
    Query->SetEditData(EditData);
    // The find dialog at once; cancelled, the list shows nothing.
    if (QString text; !FindFormDialog->AskCondition(FindCondition, text))
        FindCondition = TSqlCondition(QStringLiteral("ENDPRODUCT_CHECK_ID = 'ENDPRODUCT_CHECK_ID'"));
    RefreshCheckList();
}

// Reopens the list. FindCondition is always joined to ProductCondition, so no search can leave the
// product. The values travel beside the SQL text as parameters, and WHERE must come before the
// order clause.
void TSelectEditEndproductCheckForm::RefreshCheckList()
{
    // The order is asked once per window, and not for a single choice.
    AskListOrder(SortClause, m_sortCaptions.size() > 1 ? m_sortCaptions : QStringList(), m_sortFields,
                 SortColumns(FieldsData), QStringLiteral(" ORDER BY ENDPRODUCT_CHECK_ID,ENDPRODUCT_ID"));
    const TSqlCondition where = ProductCondition.andWith(FindCondition);
    Query->CloseData();
    Query->SetStatement(TSqlCondition(QStringLiteral("SELECT * FROM QX_ENDPRODUCT_CHECK_TABLE ") +
                                          where.whereClause() + SortClause,
                                      where.values()));
    Query->OpenData();
}

void TSelectEditEndproductCheckForm::button_findClick(QObject *)
{
    // Cancelling leaves the present list as it is.
    if (QString text; !FindFormDialog->AskCondition(FindCondition, text))
        return;
    RefreshCheckList();
}

// Starts a record with no difference: a stock of 40 gives book 40, counted 40 and difference 0, so
// the user need only correct the counted number. ProductQuery must be set and stand on the
// product, since the values come from its current row.
void TSelectEditEndproductCheckForm::QueryAfterInsert()
{
    auto copy = [this](const char *to, const char *from) {
        Query->FieldByName(QString::fromLatin1(to))
            ->SetAsString(ProductQuery->FieldByName(QString::fromLatin1(from))->AsString());
    };
    Query->FieldByName(QStringLiteral("CHECK_DATE"))->SetAsString(CurrentWorkingDate);
    for (const char *f : {"ENDPRODUCT_TYPE_ID", "ENDPRODUCT_ID", "ENDPRODUCT_NAME",
                          "ENDPRODUCT_STANDARD", "ENDPRODUCT_UNIT"})
        copy(f, f);
    copy("BEHOVE_NUMBER", "ENDPRODUCT_NUMBER");
    copy("FACT_NUMBER", "ENDPRODUCT_NUMBER");
    copy("CHECK_PRICE", "ENDPRODUCT_COST_PRICE");
    Query->FieldByName(QStringLiteral("CHECK_NUMBER"))->SetAsFloat(0);
    Query->FieldByName(QStringLiteral("CHECK_MONEY"))
        ->SetAsString(RoundToText(Rounding.MoneyDecimals, Rounding.MoneyRule, 0));
    if (m_secondQuantity) {
        copy("BEHOVE_NUMBER_NEW", "ENDPRODUCT_NUMBER_NEW");
        copy("FACT_NUMBER_NEW", "ENDPRODUCT_NUMBER_NEW");
    }
}

// Joins date and time with a blank; without a time the text ends in that blank. Only the
// calculated field is written.
void TSelectEditEndproductCheckForm::QueryCalcFields()
{
    Query->FieldByName(QStringLiteral("CHECK_DATE_TIME"))
        ->SetAsString(Query->FieldByName(QStringLiteral("CHECK_DATE"))->AsString() + QLatin1Char(' ') +
                      Query->FieldByName(QStringLiteral("CHECK_TIME"))->AsString());
}

// The pickers ask this before they write, as a field can be set only while the row is being edited
// or inserted.
bool TSelectEditEndproductCheckForm::Editing() const
{
    return Query->Active() && (Query->State() == dsEdit || Query->State() == dsInsert);
}

// Returns false both when no row is being edited and when the picker gives no date; DateEditSelect
// rules out the first case before it relies on the result.
bool TSelectEditEndproductCheckForm::PickCheckDate()
{
    if (!Editing())
        return false;
    const QString date = PickDate(DateEdit->text(), CurrentWorkingDate);
    if (date.isEmpty())
        return false;
    Query->FieldByName(QStringLiteral("CHECK_DATE"))->SetAsString(date);
    return true;
}

// A valid date, or a list that is only browsed, leaves keepFocus untouched. Otherwise the picker
// opens: a chosen date lets the focus move on, a cancelled one holds it in the edit.
void TSelectEditEndproductCheckForm::DateEditSelect(bool &keepFocus)
{
    if (!Editing() || CheckDateText(DateEdit->text(), u8("错误的日期格式")))
        return;
    keepFocus = !PickCheckDate();
}

void TSelectEditEndproductCheckForm::PickCheckEmployee()
{
    if (!Editing() || !EmployeePicker)
        return;
    // Set before every use, because the opener keeps the picker and may have left it with another
    // setting.
    EmployeePicker->AllowNoEmployee = false; // an employee, not a department
    ForceFocus(EmployeePicker);
    if (EmployeePicker->exec() == QDialog::Accepted)
        Query->FieldByName(QStringLiteral("CHECK_EMPLOYEE_NAME"))
            ->SetAsString(EmployeePicker->Query_Select->FieldByName(QStringLiteral("EMPLOYEE_NAME"))->AsString());
    // Reached after a cancelled choice as well as after an accepted one.
    NumberEdits[TStockTakeEdit::Behove]->setFocus();
}

void TSelectEditEndproductCheckForm::NumberEdited(TStockTakeEdit edit)
{
    if (!Query->Active() || (Query->State() != dsEdit && Query->State() != dsInsert))
        return;
    QHash<QString, QString> values;
    // The texts come from the edits and not from the record, because the change just typed has not
    // been written to the record yet.
    for (auto it = NumberEdits.cbegin(); it != NumberEdits.cend(); ++it)
        values[StockTakeFieldName(it.key())] = it.value()->text();
    const QHash<QString, QString> written = ApplyStockTakeChange(values, edit, edit, Rounding);
    // The typed text is written first, so if the calculation also returns a value for this field,
    // that value wins.
    Query->FieldByName(StockTakeFieldName(edit))->SetAsString(NumberEdits[edit]->text());
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        Query->FieldByName(it.key())->SetAsString(it.value());
}

// Offers both states, whichever the record has now. Without the verify right, on an empty list or
// when the same state is chosen, nothing is written.
void TSelectEditEndproductCheckForm::button_OkClick(QObject *)
{
    if (!Rights.Verify || !Query->Active() || Query->IsEmpty())
        return;
    TSetStatusForm dialog(this);
    dialog.QXComboBox1->addItem(kNotApproved);
    dialog.QXComboBox1->addItem(u8("已审核"));
    const QString current = Query->FieldByName(QStringLiteral("STATUS"))->AsString();
    dialog.CurrentStatus = current;
    ForceFocus(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.QXComboBox1->currentText() == current)
        return;
    // Only the state, the approver and the date are written.
    Query->SetUpdateObject(UpStatus.get());
    // UpdateSQL1 must be back in place on both ways out. If an exception left UpStatus attached,
    // the next ordinary save would run the status statements and lose the other columns.
    try {
        Query->SetBillStatus(dialog.QXComboBox1->currentText());
    } catch (...) {
        Query->SetUpdateObject(UpdateSQL1);
        throw;
    }
    Query->SetUpdateObject(UpdateSQL1);
}

// Reads the row's status without moving the current record, as the grid asks while painting. An
// invalid QColor stands for no special colour and also answers a closed query or a row outside the
// view.
QColor TSelectEditEndproductCheckForm::RowColour(int row) const
{
    if (!Query->Active() || row < 0 || row >= Query->ViewRowCount())
        return {};
    const QString status = Query->RowText(row, Query->FieldByName(QStringLiteral("STATUS")), false).trimmed();
    return status == kNotApproved ? QColor(255, 210, 255) : QColor();
}

void TSelectEditEndproductCheckForm::Button_PrintClick(QObject *)
{
    if (!Query->Active() || !Rights.Print)
        return;
    // The values are matched by position, so their order must follow the members of TListPrint.
    TListPrint print{QStringLiteral("SelectEditEndproductCheck"), u8("设置产品库存盘点报表(报表模版)"),
                     QStringLiteral("SelectEditEndproductCheckForm"), u8("产品库存盘点报表"), PrintFields,
                     Rights, Query, DBGrid};
    print.TotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("_NUMBE")};
    print.NumberRows = true;
    print.BindingKey = QStringLiteral("D");
    print.Owner = this;
    PrintList(print);
}
