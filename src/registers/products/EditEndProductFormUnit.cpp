/*
 * Edits one product at a time directly on the register's data set, on top of a general field-edit
 * form. Most button handlers run the base handler and then bring the type banner and the focus up
 * to date, because the current row may have changed. A save is checked here for code, unit and
 * type before the base form gets it. The save checks belong to the register and outlive the
 * window, so the control pointers put into them on showing have to be taken out on closing.
 */
#include "registers/products/EditEndProductFormUnit.h"

#include "Fun/QXFun.h"
#include "registers/products/ProductListUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXTreeUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SelectEndproductTypeFormUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "registers/products/ProductFieldActionsUnit.h"
#include "registers/products/ProductFieldsUnit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kBannerWidth = 777;
const QString kUnit = QStringLiteral("ENDPRODUCT_UNIT");

} // namespace

// The field controls are created by the base form from the configuration, so a control can be
// absent or of another kind. That is why they are fetched through FieldControl and cast, and a
// failed cast just skips the setting.
TEditEndProductForm::TEditEndProductForm(QWidget *owner)
    : TFieldEditForm(EndProductFieldMember(), owner)
{
    setObjectName(QStringLiteral("EditEndProductForm"));
    setWindowTitle(u8("产品资料录入编辑窗口"));
    QXChild->RestoreTop = 160;

    const TBanner banner = AddBanner(QStringLiteral("Label240"), kBannerWidth);
    Panel4 = banner.Strip;
    QXPanel1 = banner.Panel;
    Label240 = banner.Label;
    Panel1->setFixedHeight(164);

    Panel2->setFixedHeight(72);
    // An installed layout would override the positions set below. Deleting it leaves the buttons
    // alone, since a Qt layout does not own its widgets.
    delete Panel2->layout();
    Button_add->setText(u8("增加[F5]"));
    struct Place { TQXPanelButton *button; int left; };
    // The buttons stand edge to edge, each 76 wide: 23 + 76 = 99 is the left of the second, and
    // the last ends at 707 + 76 = 783, within the window's width of 807.
    for (const Place &p : {Place{Button_add, 23}, Place{button_edit, 99}, Place{button_delete, 175},
                           Place{button_save, 251}, Place{button_cancel, 327},
                           Place{button1_first, 403}, Place{button1_prior, 479},
                           Place{button1_next, 555}, Place{button1_last, 631},
                           Place{button_close, 707}})
        p.button->setGeometry(p.left, 35, 76, 27);
    Button_Type = new QPushButton(u8("产品类别选择"), Panel2);
    Button_Type->setObjectName(QStringLiteral("Button_Type"));
    Button_Type->setGeometry(350, 8, 107, 27);
    // Stays off until DSStateChange finds the add button disabled.
    Button_Type->setEnabled(false);
    connect(Button_Type, &QPushButton::clicked, this, [this] { Button_TypeClick(); });
    // No print and no OK in this window, so F11 and F3 do nothing.
    Button_Print->hide();
    button_Ok->hide();

    // The number edits: the sale price and the stocks take 20 characters, the limits 15.
    for (const char *f : {"ENDPRODUCT_SELL_PRICE", "ENDPRODUCT_NUMBER", "ENDPRODUCT_NUMBER_NEW"})
        if (auto *edit = qobject_cast<TQXDBComboEdit *>(
                FieldControl(QString::fromLatin1(f), TFieldControlKind::Picker)))
            edit->SetMaxLength(20);
    for (const char *f : {"ENDPRODUCT_MIN_NUMBER", "ENDPRODUCT_MAX_NUMBER"})
        if (auto *edit = qobject_cast<TQXDBEdit *>(
                FieldControl(QString::fromLatin1(f), TFieldControlKind::Number)))
            edit->SetMaxLength(15);
    auto hint = [this](const char *field, const QString &text) {
        if (QWidget *w = FieldControl(QString::fromLatin1(field), TFieldControlKind::Picker))
            w->setToolTip(text);
    };
    hint("ENDPRODUCT_SELL_PRICE", u8("按按钮显示产品资料库中产品的价格"));
    hint("ENDPRODUCT_NUMBER", u8("按按钮显示产品初始库存数量"));
    if (auto *unit = qobject_cast<TQXDBComboEdit *>(FieldControl(kUnit, TFieldControlKind::Picker))) {
        QPalette palette = unit->palette();
        palette.setColor(QPalette::Text, Qt::red);
        unit->setPalette(palette);
        // The value of ChooseUnit goes back through stay and decides whether the focus remains in
        // the unit edit.
        unit->OnSelect = [this](QObject *, bool &stay) { stay = ChooseUnit(false); };
    }
    DS->OnStateChange = [this](TDataSource *) { DSStateChange(); };

    setFixedSize(807, 268);
}

// Repeats the release done in FormClose, so the register's checks keep no pointer to the unit edit
// if the window is destroyed without that call.
TEditEndProductForm::~TEditEndProductForm()
{
    SetCheckFocus(nullptr, nullptr);
}

// A closed or empty data set, or a product without a type, clears the caption, so the path of the
// previous row does not stay on the banner.
void TEditEndProductForm::ShowBanner()
{
    QString text;
    if (EditDataSet && EditDataSet->Active() && !EditDataSet->IsEmpty()) {
        const QString code = EditDataSet->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->AsString();
        if (!code.isEmpty())
            text = GetProductTypePathName(code);
    }
    Label240->SetCaption(text);
}

// Checks 0 (duplicate product) and 1 (unknown unit) focus the window's edits while it is open;
// empty controls give them back, so that the register's later posts never reach this window.
void TEditEndProductForm::SetCheckFocus(QWidget *duplicate, QWidget *unit)
{
    // The unit check is addressed by index 1, so a list with fewer than two checks is left
    // untouched.
    if (!CheckData || CheckData->size() < 2)
        return;
    if (duplicate)
        HandCheckControl(duplicate);
    // On release the pointer is cleared only if it still names this window's own edit; a control
    // set by someone else stays.
    QWidget *ownUnit = FieldControl(kUnit, TFieldControlKind::Picker);
    if (unit)
        (*CheckData)[1].Control = unit;
    else if ((*CheckData)[1].Control == ownUnit)
        (*CheckData)[1].Control = nullptr;
}

// The stock buttons work in every state; the sale price's (the cost price) only with the
// currency right.
void TEditEndProductForm::ApplyButtonRule()
{
    for (const char *f : {"ENDPRODUCT_NUMBER", "ENDPRODUCT_NUMBER_NEW", "ENDPRODUCT_SELL_PRICE"})
        if (auto *edit = qobject_cast<TQXDBComboEdit *>(
                FieldControl(QString::fromLatin1(f), TFieldControlKind::Picker))) {
            const bool on = QLatin1String(f) != QLatin1String("ENDPRODUCT_SELL_PRICE") || Rights.Currency;
            edit->SetButtonVisible(on);
            edit->SetButtonEnabled(on);
        }
}

// The add button serves as the sign that a row is being edited: while it is disabled, the type
// button is enabled. Button_TypeClick tests Editing() again for itself.
void TEditEndProductForm::DSStateChange()
{
    Button_Type->setEnabled(!Button_add->isEnabled());
    ApplyButtonRule();
}

// The order counts: the checks get their controls and the fields are laid out before an add or
// edit starts, since both of these put the focus into the code edit. The banner comes after them,
// when the current row is settled.
void TEditEndProductForm::FormShow()
{
    TFieldEditForm::FormShow();
    CentreOnMainWindow();
    SetCheckFocus(CodeEdit(), FieldControl(kUnit, TFieldControlKind::Picker));
    if (QWidget *w = FieldControl(QStringLiteral("ENDPRODUCT_NUMBER_NEW"), TFieldControlKind::Picker))
        w->setToolTip(u8("按按钮显示产品") + EndProductInitCaptionNew());
    DSStateChange(); // the type button and the button edits as the rights left them
    LayoutFields();
    if (AddOnShow)
        Button_addClick(this);
    if (EditOnShow)
        button_editClick(this);
    ShowBanner();
    if (Editing())
        CodeEdit()->setFocus();
}

void TEditEndProductForm::Button_addClick(QObject *sender)
{
    if (!EditDataSet || !EditDataSet->Active())
        return;
    // A new product takes the type of the product that was current, else the tree's.
    if (!EditDataSet->IsEmpty()) {
        // Read before the base handler inserts, because afterwards the new row is current and the
        // old type can no longer be reached. If the current product has no type, TypeId keeps its
        // earlier value, at first G001.
        const QString type = EditDataSet->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->AsString();
        if (!type.isEmpty())
            TypeId = type;
    }
    TFieldEditForm::Button_addClick(sender);
    // The base handler may end without starting an insert; writing the type then would hit a row
    // that is not being edited.
    if (!Editing())
        return;
    EditDataSet->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->SetAsString(TypeId);
    ShowBanner();
    HandCheckControl(CodeEdit());
    CodeEdit()->setFocus();
}

void TEditEndProductForm::button_editClick(QObject *sender)
{
    TFieldEditForm::button_editClick(sender);
    if (Editing())
        CodeEdit()->setFocus();
}

// After the base handler another row may be current, or none, so the banner is read again and the
// focus goes to the product name if that control exists.
void TEditEndProductForm::button_deleteClick(QObject *sender)
{
    TFieldEditForm::button_deleteClick(sender);
    ShowBanner();
    QWidget *name = FieldControl(QStringLiteral("ENDPRODUCT_NAME"), TFieldControlKind::Plain);
    HandCheckControl(name);
    if (name)
        name->setFocus();
}

// Tests code, unit and type in that order and stops at the first one missing, so the user gets one
// prompt at a time. A control that is absent or not a line edit skips its test.
void TEditEndProductForm::button_saveClick(QObject *sender)
{
    // The texts of the edits count, so a value still being typed is seen.
    auto *code = qobject_cast<QLineEdit *>(CodeEdit());
    if (code && code->text().trimmed().isEmpty()) {
        ShowPrompt(u8("必须输入") + SlotLabel(1)->text());
        code->setFocus();
        return;
    }
    auto *unit = qobject_cast<QLineEdit *>(FieldControl(kUnit, TFieldControlKind::Picker));
    if (unit && unit->text().trimmed().isEmpty()) {
        const QString caption = EndProductFieldCaption(kUnit);
        // An empty caption gets a fixed message and no change of focus; otherwise the prompt names
        // the field and the cursor goes there.
        if (caption.isEmpty()) {
            ShowPrompt(u8("必须输入产品单位字段"));
        } else {
            ShowPrompt(u8("必须输入") + caption);
            unit->setFocus();
        }
        return;
    }
    if (EditDataSet) {
        const QString type = EditDataSet->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->AsString();
        // The type has no edit of its own to type in, so it is checked on the data set's field
        // rather than on a control's text.
        if (!ProductTypeChosen(type)) {
            ShowPrompt(u8("必须选择产品类别"));
            return;
        }
    }
    TFieldEditForm::button_saveClick(sender);
}

// A cancelled type choice or add leaves the banner to the row now current.
void TEditEndProductForm::button_cancelClick(QObject *sender)
{
    TFieldEditForm::button_cancelClick(sender);
    ShowBanner();
}

void TEditEndProductForm::button1_firstClick(QObject *sender)
{
    TFieldEditForm::button1_firstClick(sender);
    ShowBanner();
}

void TEditEndProductForm::button1_priorClick(QObject *sender)
{
    TFieldEditForm::button1_priorClick(sender);
    ShowBanner();
}

void TEditEndProductForm::button1_nextClick(QObject *sender)
{
    TFieldEditForm::button1_nextClick(sender);
    ShowBanner();
}

void TEditEndProductForm::button1_lastClick(QObject *sender)
{
    TFieldEditForm::button1_lastClick(sender);
    ShowBanner();
}

// Writes the picked type into the row being edited and remembers it in TypeId, which serves a
// later add when the current product has no type. A cancelled picker changes nothing.
void TEditEndProductForm::Button_TypeClick()
{
    if (!Editing() || !TypePicker)
        return;
    ForceFocus(TypePicker);
    if (TypePicker->exec() != QDialog::Accepted)
        return;
    EditDataSet->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->SetAsString(TypePicker->NodeID);
    // A looked-up or computed type name follows the code by itself.
    if (TField *name = EditDataSet->FindField(QStringLiteral("ENDPRODUCT_TYPE_NAME"));
        name && name->FieldKind() == fkData)
        name->SetAsString(TypePicker->NodeName);
    TypeId = TypePicker->NodeID;
    ShowBanner();
}

// With always false, a filled unit returns false and the focus may move on, while an empty one
// opens the list and returns true. With always true the list opens over a filled unit as well.
// Outside editing the answer is false and no list appears.
bool TEditEndProductForm::ChooseUnit(bool always)
{
    if (!Editing())
        return false;
    auto *unit = qobject_cast<QLineEdit *>(FieldControl(kUnit, TFieldControlKind::Picker));
    if (!always && unit && !unit->text().trimmed().isEmpty())
        return false;
    ChooseProductUnit(this, EditDataSet);
    return true;
}

// The two stock fields share one dialog; its boolean after the data set is false for
// ENDPRODUCT_NUMBER and true for ENDPRODUCT_NUMBER_NEW. Editing() goes along, as these buttons
// also work while browsing. Other field names do nothing.
void TEditEndProductForm::PickFieldValue(const QString &fieldName)
{
    if (fieldName == kUnit)
        ChooseUnit(true);
    else if (fieldName == QLatin1String("ENDPRODUCT_SELL_PRICE")) {
        // The cost price only with the money right, whatever way the price box asks.
        if (Rights.Currency)
            ShowProductCostPrice(this, EditDataSet, Editing());
    }
    else if (fieldName == QLatin1String("ENDPRODUCT_NUMBER"))
        ShowProductInitNumber(this, EditDataSet, false, Editing(), Rights.Currency);
    else if (fieldName == QLatin1String("ENDPRODUCT_NUMBER_NEW"))
        ShowProductInitNumber(this, EditDataSet, true, Editing(), Rights.Currency);
}

void TEditEndProductForm::FormClose()
{
    TFieldEditForm::FormClose();
    SetCheckFocus(nullptr, nullptr);
}
