/*
 * Edits one slot of a member's field layout: a caption, a field kind and an input mode, stored
 * together as one configuration row. The opener fills the public strings, the first show copies
 * them into the boxes, and OK either clears the slot or assigns it, depending on whether the
 * trimmed caption is empty. Both paths write to the table first and change the public strings
 * after that succeeded, so after Accepted they describe what was stored. Until then FieldName
 * holds the slot's former field, which the delete and the rewrite need. A refusal shows a prompt
 * and leaves the dialog open.
 */
#include "registers/fields/SelectFieldFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "component/controls/QXEditUnit.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"

#include <QCheckBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// These texts are both the items of the mode box and the values compared later, so a Mode string
// of a member must equal one of them to select anything in that non-editable box.
const QString kDirect = QString::fromUtf8("直接输入");
const QString kChoice = QString::fromUtf8("选择输入");

enum class TKindFamily { None, Fixed, Text, Date, Number };

// The slot binding is tested before the field type, so a date kind bound to a slot counts as
// Fixed, not Date. A null kind gives None, which leaves both boxes open in FormShow.
TKindFamily familyOf(const TConfigFieldKind *kind)
{
    if (!kind)
        return TKindFamily::None;
    if (kind->FixedSlot != 0)
        return TKindFamily::Fixed;
    if (kind->FieldType == QLatin1String("Date"))
        return TKindFamily::Date;
    if (kind->FieldType == QLatin1String("Float") || kind->FieldType == QLatin1String("Integer"))
        return TKindFamily::Number;
    return TKindFamily::Text;
}

} // namespace

// The dialog keeps a reference to `member`, which must outlive it. The signals are connected last,
// so filling the boxes here does not run QXComboBox1Change.
TSelectFieldForm::TSelectFieldForm(const TFieldMember &member, QWidget *owner)
    : QDialog(owner), m_member(member)
{
    setObjectName(QStringLiteral("SelectFieldForm"));
    setWindowTitle(u8("字段选择窗口"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont f(u8("宋体"));
    f.setPixelSize(13);
    setFont(f);
    setFixedSize(369, 149);

    auto label = [this](const char *text, int left, const char *name) {
        auto *l = new QLabel(u8(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->move(left, 18);
        return l;
    };
    Label1 = label("字段名称", 34, "Label1");
    Label2 = label("字段选择", 135, "Label2");
    Label3 = label("输入方式选择", 236, "Label3");

    QXEdit1 = new TQXEdit(this);
    QXEdit1->setObjectName(QStringLiteral("QXEdit1"));
    QXEdit1->setGeometry(34, 32, 100, 20);
    QXEdit1->SetMaxLength(12);
    QXComboBox1 = new TQXComboBox(this);
    QXComboBox1->setObjectName(QStringLiteral("QXComboBox1"));
    QXComboBox1->setGeometry(135, 32, 100, 20);
    // A kind marked TypedOnly is not offered; FormShow shows a slot that holds one as having no
    // kind.
    for (const TConfigFieldKind &kind : member.Kinds)
        if (!kind.TypedOnly)
            QXComboBox1->addItem(kind.ItemText);
    if (member.KindBoxEmptyItem)
        QXComboBox1->addItem(QString());
    // Adding the first item to an empty combo box selects it; -1 takes that back, so no kind looks
    // chosen.
    QXComboBox1->setCurrentIndex(-1);
    // The kind list drops down as the administrator types, offering the kinds that begin with
    // the text typed; the typing goes on in the box.
    auto *dropDown = new QCompleter(QXComboBox1->model(), QXComboBox1);
    dropDown->setCompletionMode(QCompleter::PopupCompletion);
    QXComboBox1->setCompleter(dropDown);
    QXComboBox2 = new TQXComboBox(this);
    QXComboBox2->setObjectName(QStringLiteral("QXComboBox2"));
    QXComboBox2->SetEditable(false);
    QXComboBox2->setGeometry(236, 32, 100, 20);
    QXComboBox2->addItems({kDirect, kChoice});
    // The casts give the list one element type; two different pointer types could not be deduced
    // for it.
    for (qxcontrols::TFocusColors *box :
         {static_cast<qxcontrols::TFocusColors *>(QXEdit1),
          static_cast<qxcontrols::TFocusColors *>(QXComboBox1),
          static_cast<qxcontrols::TFocusColors *>(QXComboBox2)}) {
        box->SetColorOnFocus(ui::fromQColor(DefaultFocusColor));
        box->SetColor(ui::fromQColor(DefaultEditColor));
    }
    CheckBox1 = new QCheckBox(u8("是排序字段"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->move(34, 56);
    // A hidden box still counts: assignSlot stores its state, and the settings window ticks it
    // from the stored row, so the sort mark survives an edit.
    CheckBox1->setVisible(!member.SortBoxHidden);

    Button_ok = new QPushButton(u8("确定"), this);
    Button_ok->setObjectName(QStringLiteral("Button_ok"));
    Button_ok->setGeometry(107, 97 + 13, 75, 25);
    Button_Close = new QPushButton(u8("关闭"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setGeometry(187, 97 + 13, 75, 25);
    // QDialog makes its push buttons auto-default, which would let Enter in a box press OK.
    for (QPushButton *b : {Button_ok, Button_Close})
        b->setAutoDefault(false);

    connect(QXComboBox1, &QComboBox::currentTextChanged, this,
            ui::handled(this, [this] { QXComboBox1Change(); }));
    connect(Button_ok, &QPushButton::clicked, this, ui::handled(this, [this] { Button_okClick(); }));
    connect(Button_Close, &QPushButton::clicked, this,
            ui::handled(this, [this] { Button_CloseClick(); }));
}

bool TSelectFieldForm::GetFieldDefaults(const QString &fieldName, QString &fieldType,
                                        int &fieldWidth, int &displayWidth,
                                        QString &findType) const
{
    // The leading :: is needed, as the plain name would find this method and not the free
    // function.
    return ::GetFieldDefaults(m_member, fieldName, fieldType, fieldWidth, displayWidth, findType);
}

// The boxes are filled on the first show alone, so the public strings must be set before exec;
// showing the dialog again keeps what was typed.
void TSelectFieldForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Esc presses OK, not close.
void TSelectFieldForm::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject on Escape. Taken here first, Esc stores the slot, or clears it when the
    // caption is empty.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        try {
            // An exception must not travel through Qt's event delivery, so it is handed to the
            // application's handler here.
            Button_okClick();
        } catch (const std::exception &e) {
            ui::Application::handleException(this, e);
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

// The order matters: caption and mode are set from the public strings first, then the kind, and
// the kind's own show state last, because that may replace both caption and mode.
void TSelectFieldForm::FormShow()
{
    QXEdit1->setText(DisplayName);
    // "DT" and "D" show as picked input; any other find type, the empty one included, shows as
    // typed input.
    QXComboBox2->setCurrentText(FindType == QLatin1String("DT") || FindType == QLatin1String("D")
                                    ? kChoice
                                    : kDirect);
    const TConfigFieldKind *kind = FieldName.isEmpty() ? nullptr : m_member.KindOfField(FieldName);
    if (kind && kind->TypedOnly)
        kind = nullptr;
    const TKindFamily family = familyOf(kind);
    {
        // Showing the slot's kind is not a change of kind.
        const QSignalBlocker block(QXComboBox1);
        if (kind)
            QXComboBox1->setCurrentText(kind->ItemText);
        else {
            QXComboBox1->setCurrentIndex(-1);
            QXComboBox1->setEditText(QString());
        }
    }
    // A show state of the kind replaces the family rules below altogether.
    if (kind && kind->Show) {
        QXComboBox1->setEnabled(!kind->Show->KindLocked);
        ApplyKindShow(*kind->Show);
    } else {
        // Without a show state, a kind with a FixedSlot locks both boxes and sets typed input, a
        // date kind locks the mode box alone, and the others leave both open. Locking the kind box
        // also keeps the slot from being cleared, because clearSlot tests it.
        QXComboBox1->setEnabled(family != TKindFamily::Fixed);
        if (family == TKindFamily::Fixed)
            QXComboBox2->setCurrentText(kDirect);
        QXComboBox2->setEnabled(family != TKindFamily::Fixed && family != TKindFamily::Date);
    }
    QXEdit1->setFocus();
}

// The member's own show state of a kind: its input mode, its locked mode box, its caption.
void TSelectFieldForm::ApplyKindShow(const TConfigFieldKind::TShow &show)
{
    // An empty Mode or Caption leaves its box as it is, while the lock is set either way, so it
    // can also open a box that was locked before.
    if (!show.Mode.isEmpty())
        QXComboBox2->setCurrentText(show.Mode);
    QXComboBox2->setEnabled(!show.ModeLocked);
    if (!show.Caption.isEmpty())
        QXEdit1->setText(show.Caption);
}

// Runs for each change of the text, so also for half-typed kinds. A member with mode rules is
// decided by them alone: the general rules and the kind's show state further down are then not
// reached.
void TSelectFieldForm::QXComboBox1Change()
{
    const QString text = QXComboBox1->currentText();
    if (!m_member.ModeRules.empty()) {
        for (const TKindModeRule &rule : m_member.ModeRules) {
            // One matching text is enough. With Exact the whole text must be equal, otherwise
            // containing it will do. The first rule that hits ends the search, so the order of the
            // rules counts.
            bool hit = false;
            for (const QString &t : rule.Texts)
                hit = hit || (rule.Exact ? text == t : text.contains(t));
            if (!hit)
                continue;
            if (!rule.Mode.isEmpty())
                QXComboBox2->setCurrentText(rule.Mode);
            QXComboBox2->setEnabled(!rule.Locked);
            return;
        }
        // No rule fits: the box is opened again, or a lock set for an earlier text would stay.
        QXComboBox2->setEnabled(true);
        return;
    }
    const TConfigFieldKind *kind = m_member.KindOfField(m_member.FieldOfKind(text));
    // The kinds bound to one slot take typed input; a fixed row with a button of its own (the
    // partner address) is refused elsewhere by the one-slot-per-field rule.
    const bool fixed = kind && kind->FixedSlot != 0 && !kind->WrongSlotMessage.isEmpty();
    // The date test comes first. A text such as "日期字段1" contains "日期字段", so the mode becomes
    // picked input and is locked; "数据字段1" gives locked typed input.
    if (text.contains(u8("日期字段"))) {
        QXComboBox2->setCurrentText(kChoice);
        QXComboBox2->setEnabled(false);
    } else if (text.contains(u8("数据字段")) || fixed) {
        QXComboBox2->setCurrentText(kDirect);
        QXComboBox2->setEnabled(false);
    } else {
        QXComboBox2->setEnabled(true);
    }
    // Comes after the branches above so that the kind's own mode and lock win over them. A state
    // marked OpenOnly is applied by FormShow but not on a change of kind.
    if (kind && kind->Show && !kind->Show->OpenOnly)
        ApplyKindShow(*kind->Show);
}

// A locked box cannot take the focus, which then stays where it was.
void TSelectFieldForm::focusIfOpen(QWidget *w)
{
    if (w->isEnabled())
        w->setFocus();
}

// A caption of nothing but spaces is empty after trimming and clears the slot.
void TSelectFieldForm::Button_okClick()
{
    const QString caption = QXEdit1->text().trimmed();
    if (caption.isEmpty())
        clearSlot();
    else
        assignSlot(caption);
}

// A locked kind box is the sign of a key field here, whose slot must keep a caption.
void TSelectFieldForm::clearSlot()
{
    if (!QXComboBox1->isEnabled()) {
        ShowPrompt(u8("该字段是关键字段,必须输入字段名称"));
        QXEdit1->setFocus();
        return;
    }
    // FieldName must still name the former field at this point; it is emptied once the delete has
    // succeeded.
    if (!DeleteFieldRow(m_member, FieldName)) {
        ShowPrompt(u8("设置保存错误"));
        return;
    }
    // The settings window copies DisplayName to the slot's button, so the cleared slot reads as
    // undefined there.
    DisplayName = kUndefinedCaption;
    FieldName.clear();
    FieldType.clear();
    FindType.clear();
    FieldWidth.clear();
    DisplayWidth.clear();
    accept();
}

// Makes all checks before the single write, so a refusal leaves both the table and the public
// strings as they were.
void TSelectFieldForm::assignSlot(const QString &caption)
{
    const QString kindText = QXComboBox1->currentText().trimmed();
    if (kindText.isEmpty()) {
        ShowPrompt(u8("必须选择一个字段"));
        focusIfOpen(QXComboBox1);
        return;
    }
    const QString mode = QXComboBox2->currentText().trimmed();
    if (mode.isEmpty()) {
        ShowPrompt(u8("必须选择输入方式"));
        focusIfOpen(QXComboBox2);
        return;
    }
    // A kind with FixedSlot 5 and a message is refused while FieldOrder is "3" and passes when it
    // is "5". A kind without a message is not stopped here.
    for (const TConfigFieldKind &kind : m_member.Kinds)
        if (kind.FixedSlot != 0 && !kind.WrongSlotMessage.isEmpty() && kind.ItemText == kindText &&
            FieldOrder != QString::number(kind.FixedSlot)) {
            ShowPrompt(kind.WrongSlotMessage);
            focusIfOpen(QXComboBox1);
            return;
        }
    const QString newField = m_member.FieldOfKind(kindText);
    TFieldConfigRow row;
    // Besides checking the kind, this fills the type, widths and find type of `row`. It has to
    // succeed before the row is completed below.
    auto knownKind = [&] {
        if (GetFieldDefaults(newField, row.FieldType, row.FieldWidth, row.DisplayWidth, row.FindType))
            return true;
        ShowPrompt(u8("字段类别错误"));
        return false;
    };
    // The flag decides which check comes first, and so which prompt appears when both kind and
    // caption are wrong; knownKind runs once either way.
    if (m_member.KindCheckedBeforeCaption && !knownKind())
        return;
    if (CountCaptionUses(m_member, caption, newField, FieldName) > 0) {
        ShowPrompt(u8("字段名称重复"));
        QXEdit1->setFocus();
        return;
    }
    if (!m_member.KindCheckedBeforeCaption && !knownKind())
        return;
    // One slot per field; where the member says so, the fixed slots hold their own field
    // whatever its stored slot.
    const bool fixedSlot = m_member.FixedSlotsSkipSlotCheck &&
                           m_member.FixedKindOfSlot(int(StrToMoney(FieldOrder))) != nullptr &&
                           StrToMoney(FieldOrder) == int(StrToMoney(FieldOrder));
    // Stays empty when the new field has no row yet, in which case the check for a second slot
    // passes.
    std::optional<TFieldConfigRow> existing;
    try {
        existing = ReadFieldRow(m_member, newField);
    } catch (const EDatabaseError &) {
        // Rethrown, the error reaches the exception handler in place of the prompt below.
        if (m_member.ReadFailurePassesOn)
            throw;
        ShowPrompt(u8("数据库打开错误"));
        return;
    }
    // A field stored with Order 4 may be saved again from slot "4", but from slot "7" it is
    // refused, unless the slot is one exempted by fixedSlot.
    if (existing && existing->Order != StrToMoney(FieldOrder) && !fixedSlot) {
        ShowPrompt(u8("该字段已被定义为：") + existing->DisplayName + QStringLiteral("\r\n") +
                   u8("不能重复定义"));
        return;
    }

    row.FieldName = newField;
    row.DisplayName = caption;
    row.OrderType = CheckBox1->isChecked() ? u8("是") : u8("否");
    // Picked input changes the find type of String kinds alone; other types keep the default from
    // knownKind whatever the mode box says. FormShow reads the "DT" back as picked input.
    if (mode == kChoice && row.FieldType == QLatin1String("String"))
        row.FindType = QStringLiteral("DT");
    row.Order = StrToMoney(FieldOrder);
    // A refused delete of the former row says so; a refused write of the row reaches the
    // exception handler, the dialog left open.
    if (WriteSlotRow(m_member, FieldName, row) == TSlotWrite::DeleteFailed) {
        ShowPrompt(u8("设置保存错误"));
        return;
    }
    // The widths handed back are the defaults of the chosen kind, not those the opener passed in.
    DisplayName = caption;
    FieldName = newField;
    FieldType = row.FieldType;
    FindType = row.FindType;
    FieldWidth = QString::number(row.FieldWidth);
    DisplayWidth = QString::number(row.DisplayWidth);
    accept();
}

void TSelectFieldForm::Button_CloseClick()
{
    reject();
}
