/*
 * Turns the edit dialog's payment panel into the configuration of a field settings window and runs
 * that window for an administrator. PaymentSettingsMember builds the configuration from the column
 * stem of a family; PaymentSettingsMemberOf keeps one built copy per family, and the window and
 * slot dialog constructors take theirs from there. EditPaymentLayout opens the caller's layout
 * query, lends it to the family's window and reports whether something changed. Clearing the
 * stored grid columns is a separate step, which the caller has to take after such a change.
 */
#include "payments/layouts/PaymentLayoutFormsUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "payments/core/PaymentLayoutUnit.h"
#include "platform/text/Utf8.h"

namespace {

using K = TFieldControlKind;
using TShow = TConfigFieldKind::TShow;
const QString kDirectInput = QString::fromUtf8("直接输入");
const QString kChoiceInput = QString::fromUtf8("选择输入");

// Fills the aggregate by position, so the values must follow the declaration order of
// TConfigFieldKind. The trailing ones start as 0 and empty; a kind that needs more, such as the
// note, sets it by name afterwards.
TConfigFieldKind kindOf(const QString &item, const QString &field, const char *type, int width,
                        int displayWidth, const char *findType, TShow show)
{
    TConfigFieldKind k{item, field, u8(type), width, displayWidth, u8(findType), 0, {}, {}};
    k.Show = show;
    return k;
}

// The range ends at 20 because slot 21 belongs to the note, which has its own fixed place.
TFieldPlacer placer(const char *name, QStringList modes, QStringList fields, K control)
{
    TFieldPlacer p{QString::fromLatin1(name), std::move(modes), std::move(fields), control, false};
    p.FirstSlot = 1;
    p.LastSlot = 20;
    return p;
}

// The slot number goes in twice, as the slot of the default and, as a double, as the last value of
// its row: slot 9 gives a row ending in 9.0.
TSlotDefault slotDefault(int slot, const QString &field, const char *caption, int width,
                         int displayWidth, bool whileEmpty, bool whileRows)
{
    return {slot,
            TFieldConfigRow{field, u8(caption), u8("String"), width, displayWidth, u8("T"), QString(),
                            double(slot)},
            whileEmpty, whileRows};
}

} // namespace

// Starts from the dialog's member and overwrites what differs, so whatever is not assigned here
// stays as PaymentFieldMember gives it. The lists are cleared or assigned whole, never appended
// to, so no entry of the dialog's is left among them.
TFieldMember PaymentSettingsMember(const TPaymentNames &names)
{
    TFieldMember m = PaymentFieldMember(names, TPaymentPanel::Dialog);
    const QString s = names.Stem;
    // Joins the stem and a tail: with stem X, "_TEXT_FIELD" and the number 3 make X_TEXT_FIELD3.
    // It holds the local stem by reference, so it must not be stored in the member that is
    // returned.
    auto col = [&s](const char *tail) { return s + QString::fromLatin1(tail); };
    QStringList texts, dates, numbers;
    for (int i = 1; i <= 4; ++i)
        texts << col("_TEXT_FIELD") + QString::number(i);
    for (int i = 1; i <= 2; ++i)
        dates << col("_DATE_FIELD") + QString::number(i);
    for (int i = 1; i <= 3; ++i)
        numbers << col("_NUMBER_FIELD") + QString::number(i);

    m.Kinds.clear();
    for (int i = 0; i < texts.size(); ++i)
        m.Kinds.push_back(kindOf(QString::number(i + 1) + u8("字符字段"), texts[i], "String", 50, 20,
                                 "T", TShow{QString(), false, false}));
    for (int i = 0; i < dates.size(); ++i)
        m.Kinds.push_back(kindOf(QString::number(i + 1) + u8("日期字段"), dates[i], "Date", 0, 10, "D",
                                 TShow{QString(), false, true}));
    for (int i = 0; i < numbers.size(); ++i)
        m.Kinds.push_back(kindOf(QString::number(i + 1) + u8("数据字段"), numbers[i], "Float", 0, 10,
                                 "T", TShow{QString(), false, false}));
    m.Kinds.push_back(kindOf(u8("付款编号字段"), col("_ID"), "String", 20, 16, "T", TShow{kDirectInput, false, true}));
    m.Kinds.push_back(kindOf(u8("付款日期字段"), col("_DATE"), "Date", 0, 10, "D", TShow{QString(), false, true}));
    m.Kinds.push_back(kindOf(u8("付款金额字段"), col("_MONEY"), "Float", 0, 10, "T", TShow{QString(), false, false}));
    // The person always comes from the employee picker.
    m.Kinds.push_back(kindOf(u8("人员字段"), col("_EMPLOYEE_NAME"), "String", 20, 20, "DT",
                             TShow{kChoiceInput, false, true}));
    TConfigFieldKind note = kindOf(u8("备注字段"), col("_TEXT_NOTE"), "String", 160, 80, "T",
                                   TShow{kDirectInput, true, true});
    // Slot 21 is named three times, in this kind, in the fixed field and in the slot defaults; the
    // three have to change together.
    note.FixedSlot = 21;
    note.WrongSlotMessage = u8("最后一个字段才能是\"备注字段\"");
    note.DefaultCaption = u8("备注");
    m.Kinds.push_back(note);
    // No kind is called just 日期字段 or 数据字段 (the items are 1日期字段, 付款日期字段, 1数据字段 and so on), and
    // those two rules carry false. 付款编号字段, 备注字段 and 人员字段 are full item texts, and their rules
    // carry true.
    m.ModeRules = {
        {{u8("日期字段")}, false, kChoiceInput},
        {{u8("数据字段")}, false, kDirectInput},
        {{u8("付款编号字段"), u8("备注字段")}, true, kDirectInput},
        {{u8("人员字段"), u8("部门字段")}, true, kChoiceInput},
    };

    // The preview: every field in slots 1 to 20; the note row is placed from the note's own
    // row whatever its input mode.
    TFieldPlacer notePlacer = placer("LoadLayout",
                                     {QStringLiteral("T"), QStringLiteral("DT"), QStringLiteral("D"),
                                      QStringLiteral("BS"), QStringLiteral("ES"), QString()},
                                     {col("_TEXT_NOTE")}, K::Plain);
    notePlacer.AtFixedPlace = true;
    notePlacer.Width = 740;
    m.Placers = {
        placer("PlaceDateControl", {QStringLiteral("D")}, QStringList(dates) << col("_DATE"), K::Date),
        placer("PlaceListControl", {QStringLiteral("DT")}, texts, K::ValueList),
        placer("PlaceListControl", {QStringLiteral("DT")}, {col("_EMPLOYEE_NAME")}, K::Picker),
        placer("PlaceTextControl", {QStringLiteral("T")}, QStringList(texts) << col("_ID"), K::Plain),
        notePlacer,
        placer("PlaceNumberControl", {QStringLiteral("T")}, QStringList(numbers) << col("_MONEY"), K::Number),
    };
    // The tab order of 21 puts the note after slots 1 to 20, and its width of 740 is that of the
    // note placer.
    TFixedField fixed;
    fixed.FieldName = col("_TEXT_NOTE");
    fixed.Slot = 21;
    fixed.TabOrder = 21;
    fixed.Left = 63;
    fixed.Top = 110;
    fixed.Width = 740;
    m.FixedFields = {fixed};
    m.Grid.Top = 10;
    // Four column positions; the first, 63, is also the left edge of the note, so the two line up.
    m.Grid.Lefts = {63, 264, 466, 668};
    m.Grid.FirstFreeSlot = 1;
    // Copied once the grid is complete: a setting added to Grid below this line would not reach
    // the preview, which differs in WidenRows alone.
    m.PreviewGrid = m.Grid;
    m.PreviewGrid.WidenRows = 0;
    m.PreviewFixedFields.clear();
    m.MoveWideRows = false;
    m.StartCaptions.clear();
    m.SettingsPanelHeight = 163;
    m.SettingsHint = u8("备注字段、字符字段4 可以输入160英文字符,其他字符字段可以输入50个英文字符");
    m.SettingsHintLeft = 188;
    m.SettingsHintTop = 138;
    m.SettingsHintRed = true;
    m.SettingsHintPixels = 12;
    m.PreviewPixels = 12;
    // The preview's plain edits take the focus, the first number field by a click only.
    m.PreviewEditsTakeFocus = true;
    m.PreviewNoTabFields = {col("_NUMBER_FIELD1")};
    m.SlotDefaults = {
        slotDefault(2, QStringLiteral("MONEY_DATE"), "帐款日期", 17, 17, false, true),
        slotDefault(6, QStringLiteral("TRANSACT_DATE_TIME"), "结束时间", 17, 17, true, false),
        slotDefault(9, QStringLiteral("MONEY_TEXT_FIELD2"), "处理结果", 50, 40, true, false),
        slotDefault(21, col("_TEXT_NOTE"), "备注", 160, 80, false, false),
    };
    return m;
}

// Both members are built at the first call, whichever family is asked for, and live until the
// program ends, so a reference handed to a window's base class outlasts the window.
const TFieldMember &PaymentSettingsMemberOf(TPaymentFamily family)
{
    static const TFieldMember purchase = PaymentSettingsMember(PaymentNames(TPaymentFamily::Purchase));
    static const TFieldMember sale = PaymentSettingsMember(PaymentNames(TPaymentFamily::Sale));
    return family == TPaymentFamily::Purchase ? purchase : sale;
}

// The base is constructed before m_family is set, so its member is looked up from the parameter
// and not from the field.
TSetPaymentFieldForm::TSetPaymentFieldForm(TPaymentFamily family, const QString &caption, QWidget *owner)
    : TSetFieldForm(PaymentSettingsMemberOf(family), owner), m_family(family)
{
    setWindowTitle(caption);
}

// Called on a finished window, since it reads m_family; a call from the base constructor would not
// reach this override. A family other than Purchase gets the sale dialog.
std::unique_ptr<TSelectFieldForm> TSetPaymentFieldForm::CreateFieldDialog()
{
    if (m_family == TPaymentFamily::Purchase)
        return std::make_unique<TSelectStockPayMoneyFieldForm>(this);
    return std::make_unique<TSelectSellPayMoneyFieldForm>(this);
}

TSelectStockPayMoneyFieldForm::TSelectStockPayMoneyFieldForm(QWidget *owner)
    : TSelectPaymentFieldForm(PaymentSettingsMemberOf(TPaymentFamily::Purchase), owner)
{
    // The slot dialogs of both families share their base classes, so the object name is set here,
    // in the class that knows its family.
    setObjectName(QStringLiteral("SelectStockPayMoneyFieldForm"));
}

TSetStockPayMoneyFieldForm::TSetStockPayMoneyFieldForm(QWidget *owner)
    : TSetPaymentFieldForm(TPaymentFamily::Purchase, u8("采购付款资料字段设置窗口"), owner)
{
    setObjectName(QStringLiteral("SetStockPayMoneyFieldForm"));
}

TSelectSellPayMoneyFieldForm::TSelectSellPayMoneyFieldForm(QWidget *owner)
    : TSelectPaymentFieldForm(PaymentSettingsMemberOf(TPaymentFamily::Sale), owner)
{
    setObjectName(QStringLiteral("SelectSellPayMoneyFieldForm"));
}

TSetSellPayMoneyFieldForm::TSetSellPayMoneyFieldForm(QWidget *owner)
    : TSetPaymentFieldForm(TPaymentFamily::Sale, u8("产品销售收款资料字段设置窗口"), owner)
{
    setObjectName(QStringLiteral("SetSellPayMoneyFieldForm"));
}

// The right is checked before the query is touched, so for anyone else the layout stays as it was
// and the result is false, the same as for no change.
bool EditPaymentLayout(TPaymentFamily family, TQXQuery &layout)
{
    if (!IsAdministrator) {
        ShowPrompt(u8("只有系统管理员才能设置"));
        return false;
    }
    std::unique_ptr<TSetPaymentFieldForm> window;
    if (family == TPaymentFamily::Purchase)
        window = std::make_unique<TSetStockPayMoneyFieldForm>();
    else
        window = std::make_unique<TSetSellPayMoneyFieldForm>();
    // Opened before the window gets it, so that its rows are there when the window is shown.
    layout.OpenData();
    window->FieldData = &layout;
    ForceFocus(window.get());
    // Blocks until the window closes. The window only borrows the query, and Changed is read while
    // the window still exists.
    window->exec();
    return window->Changed;
}

// Issues one unconditional delete per table. The second is sent whatever the first returns, so a
// failure on one table does not keep the other from being cleared.
void ClearPaymentGridLayouts(TPaymentFamily family)
{
    const bool purchase = family == TPaymentFamily::Purchase;
    // Whether they ran is not looked at: the grid's own reset just before has told of a failing
    // layout table, and rows left behind hold only column widths and order, never a payment.
    (void)ExecSql(QStringLiteral("ZIVavuRiroRizi"), purchase ? QStringLiteral("DELETE FROM SYS_STOCK_PAY_MONEY_TABLE")
                                                             : QStringLiteral("DELETE FROM SYS_SELL_PAY_MONEY_TABLE"));
    (void)ExecSql(QStringLiteral("ZIVavuRiroRizi"), purchase ? QStringLiteral("DELETE FROM SYS_SELECT_STOCK_MONEY_TABLE")
                                                             : QStringLiteral("DELETE FROM SYS_SELECT_SELL_MONEY_TABLE"));
}
