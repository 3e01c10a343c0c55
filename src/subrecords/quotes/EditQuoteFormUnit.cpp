/*
 * Edits quotes directly in the opener's list: the boxes, buttons and pickers act on EditDataSet,
 * while TFieldEditForm does the general work and this class adds the quote's rules round it. The
 * partner is shown in the line at the top, which ShowPartnerLine rebuilds after a move, add,
 * delete, cancel or pick, and is written into the row by Button_PartnerClick. The product type is
 * held as an id and a name together. A save reaches the base class only when date, type and
 * partner are present. The queries and pickers are borrowed through the public fields, which must
 * be set before the dialog is shown.
 */
#include "subrecords/quotes/EditQuoteFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/partners/PartnerMemberUnit.h"
#include "registers/partners/SelectPartnerFormUnit.h"
#include "registers/products/ProductFieldActionsUnit.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace {

// The root of the product type tree; a row that carries it counts as having no type when it is
// saved.
const QString kRoot = QStringLiteral("G001");
const QString kUnit = QStringLiteral("ENDPRODUCT_UNIT");
const QString kDate = QStringLiteral("ENDPRODUCT_QUOTE_DATE");
const QString kTypeName = QStringLiteral("ENDPRODUCT_TYPE_NAME");
constexpr int kLineWidth = 800;

} // namespace

// Member is kept by reference, so the descriptor must outlive the dialog.
TEditQuoteForm::TEditQuoteForm(const TQuoteMember &member, QWidget *owner)
    : TFieldEditForm(member.DialogFields(), owner), Member(member)
{
    setObjectName(member.Partner().WithKind ? QStringLiteral("EditClientEndProductForm")
                                            : QStringLiteral("EditProviderEndProductForm"));
    setWindowTitle(member.EditCaption);
    QXChild->RestoreTop = 160;

    const TBanner banner = AddBanner(QStringLiteral("Label240"), kLineWidth);
    Panel4 = banner.Strip;
    Label240 = banner.Label;
    Panel1->setFixedHeight(member.EditPanelHeight);

    // One row of buttons, the partner button above it.
    ButtonPlaces.PanelHeight = 72;
    Button_add->setText(u8("增加[F5]"));
    struct Place { TQXPanelButton *button; int left; };
    // The ten buttons stand 76 apart: 23 + 9 * 76 = 707 for the last.
    for (const Place &p : {Place{Button_add, 23}, Place{button_edit, 99}, Place{button_delete, 175},
                           Place{button_save, 251}, Place{button_cancel, 327},
                           Place{button1_first, 403}, Place{button1_prior, 479},
                           Place{button1_next, 555}, Place{button1_last, 631},
                           Place{button_close, 707}})
        ButtonPlaces.Set(p.button, p.left, 35);
    Button_Partner = new QPushButton(member.PartnerButton, Panel2);
    Button_Partner->setObjectName(member.Partner().WithKind ? QStringLiteral("Button_Client")
                                                            : QStringLiteral("Button_Provider"));
    ButtonPlaces.Set(Button_Partner, 350, 8, 107, 27);
    // It starts disabled and is switched by DSStateChange from then on.
    Button_Partner->setEnabled(false);
    connect(Button_Partner, &QPushButton::clicked, this, ui::handled(this, [this] { Button_PartnerClick(); }));
    // No print and no approval here, so F11 and F3 do nothing.
    Button_Print->hide();
    button_Ok->hide();

    // A field that is not placed gives no box; the cast then yields null and the limit is skipped,
    // here and for the fields below.
    if (auto *price = qobject_cast<TQXDBEdit *>(FieldControl(QStringLiteral("ENDPRODUCT_QUOTE_PRICE"),
                                                              TFieldControlKind::Number)))
        price->SetMaxLength(20);
    for (const char *f : {"ENDPRODUCT_QUOTE_NUMBER", "ENDPRODUCT_NUMBER_NEW", "ENDPRODUCT_NUMBER_FIELD1",
                          "ENDPRODUCT_NUMBER_FIELD2"})
        if (auto *edit = qobject_cast<TQXDBEdit *>(FieldControl(QString::fromLatin1(f), TFieldControlKind::Number)))
            edit->SetMaxLength(12);
    if (auto *unit = qobject_cast<TQXDBComboEdit *>(FieldControl(kUnit, TFieldControlKind::Picker)))
        unit->OnSelect = [this](QObject *, bool &stay) { stay = PickUnit(false); };
    DS->OnStateChange = [this](TDataSource *) { DSStateChange(); };

    setFixedSize(807, member.EditHeight);
}

TEditQuoteForm::~TEditQuoteForm() = default;

void TEditQuoteForm::FormShow()
{
    TFieldEditForm::FormShow();
    CentreOnMainWindow(50);
    // The unit check (the second of the opener's checks) focuses this dialog's unit box while
    // it is open; it is taken back when the dialog closes.
    if (CheckData && CheckData->size() >= 2)
        HandCheckControl(FieldControl(kUnit, TFieldControlKind::Picker), 1);
    LayoutFields();
    // The add waits until the base class has prepared the form and the boxes are laid out, because
    // it writes into the row and moves the focus.
    if (AddOnShow)
        Button_addClick(this);
    ShowPartnerLine();
    if (Editing())
        if (QWidget *date = FieldControl(kDate, TFieldControlKind::Date))
            date->setFocus();
}

// The line reads number caption, colon, number, two blanks, name caption, colon, name. It is empty
// without an active data set, without a row, or when the row has no partner number, even if a name
// is present. The captions are the program-wide ones that the list window publishes from its
// layout.
void TEditQuoteForm::ShowPartnerLine()
{
    const TPartnerMember &p = Member.Partner();
    QString text;
    if (EditDataSet && EditDataSet->Active() && !EditDataSet->IsEmpty()) {
        const QString number = EditDataSet->FieldByName(p.NumberColumn())->AsString();
        if (!number.isEmpty())
            text = (p.WithKind ? ClientIdCaption : ProviderIdCaption) + QStringLiteral(":") + number +
                   QStringLiteral("  ") + (p.WithKind ? ClientNameCaption : ProviderNameCaption) +
                   QStringLiteral(":") + EditDataSet->FieldByName(p.NameColumn())->AsString();
    }
    Label240->SetCaption(text);
    Label240->setFixedWidth(kLineWidth);
}

void TEditQuoteForm::DSStateChange()
{
    // The add button's state stands for the editing state, so the partner can be chosen just while
    // no new row can be started.
    Button_Partner->setEnabled(!Button_add->isEnabled());
}

void TEditQuoteForm::Button_addClick(QObject *sender)
{
    if (!EditDataSet || !EditDataSet->Active())
        return;
    const TPartnerMember &p = Member.Partner();
    QString number, name;
    // Read before the base class starts the new row, because the current row is a different one
    // afterwards. From an empty list both texts stay empty.
    if (!EditDataSet->IsEmpty()) {
        number = EditDataSet->FieldByName(p.NumberColumn())->AsString();
        name = EditDataSet->FieldByName(p.NameColumn())->AsString();
    }
    TFieldEditForm::Button_addClick(sender);
    // The base class may not have started a row; without this test the partner would be written
    // into a row that is not being edited.
    if (!Editing())
        return;
    // The partner's number and name come over; its record id only from a pick.
    EditDataSet->FieldByName(p.NumberColumn())->SetAsString(number);
    EditDataSet->FieldByName(p.NameColumn())->SetAsString(name);
    ShowPartnerLine();
    if (QWidget *date = FieldControl(kDate, TFieldControlKind::Date))
        date->setFocus();
}

void TEditQuoteForm::button_editClick(QObject *sender)
{
    TFieldEditForm::button_editClick(sender);
    if (Editing())
        if (QWidget *date = FieldControl(kDate, TFieldControlKind::Date))
            date->setFocus();
}

void TEditQuoteForm::button_deleteClick(QObject *)
{
    if (!EditDataSet || !EditDataSet->Active() || EditDataSet->IsEmpty() || !Rights.Delete || Editing())
        return;
    // DeleteCurrentQuote needs the concrete query class. With another kind of data set the
    // question is not asked and nothing is deleted.
    auto *list = dynamic_cast<TQXQuery *>(EditDataSet);
    if (list && AskYesNo(u8("请确认是否删除")))
        DeleteCurrentQuote(Member, list);
    ShowPartnerLine();
}

void TEditQuoteForm::button_saveClick(QObject *sender)
{
    // The box's text, or the row's value where the box is not placed.
    auto text = [this](const QString &field, TFieldControlKind kind) {
        // A placed box decides alone: if it is blank, the field counts as missing even when the
        // row holds a value. The box is returned as well, so that the caller can put the focus
        // into it.
        auto *edit = qobject_cast<QLineEdit *>(FieldControl(field, kind));
        const QString shown = edit ? edit->text().trimmed() : QString();
        const QString value = EditDataSet ? EditDataSet->FieldByName(field)->AsString().trimmed() : QString();
        return std::pair{edit, edit ? shown : value};
    };
    // The prompt takes its wording from the label of slot 1, so it follows a renamed caption; the
    // date has to be in slot 1 and the type in slot 2 for this to name the right field.
    if (auto [date, value] = text(kDate, TFieldControlKind::Date); value.isEmpty()) {
        ShowPrompt(u8("必须输入") + SlotLabel(1)->text());
        if (date)
            date->setFocus();
        return;
    }
    if (auto [type, value] = text(kTypeName, TFieldControlKind::Picker); value.isEmpty()) {
        ShowPrompt(u8("必须输入") + SlotLabel(2)->text());
        if (type)
            type->setFocus();
        return;
    }
    // A type name alone does not pass: the row also needs an id, and one other than the root.
    if (EditDataSet) {
        const QString type = EditDataSet->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->AsString();
        if (type.isEmpty() || type == kRoot) {
            ShowPrompt(u8("必须选择产品类别"));
            return;
        }
        if (EditDataSet->FieldByName(Member.PartnerKey())->AsString().isEmpty()) {
            ShowPrompt(Member.NoPartner);
            return;
        }
    }
    TFieldEditForm::button_saveClick(sender);
}

// A partner picked for a cancelled edit, or a cancelled new row's, is no longer the row's.
void TEditQuoteForm::button_cancelClick(QObject *sender)
{
    TFieldEditForm::button_cancelClick(sender);
    ShowPartnerLine();
}

void TEditQuoteForm::button1_firstClick(QObject *sender)
{
    // The move comes first, so that the line is read from the row arrived at; the other three
    // moves work the same way.
    TFieldEditForm::button1_firstClick(sender);
    ShowPartnerLine();
}

void TEditQuoteForm::button1_priorClick(QObject *sender)
{
    TFieldEditForm::button1_priorClick(sender);
    ShowPartnerLine();
}

void TEditQuoteForm::button1_nextClick(QObject *sender)
{
    TFieldEditForm::button1_nextClick(sender);
    ShowPartnerLine();
}

void TEditQuoteForm::button1_lastClick(QObject *sender)
{
    TFieldEditForm::button1_lastClick(sender);
    ShowPartnerLine();
}

void TEditQuoteForm::Button_PartnerClick()
{
    if (!Editing())
        return;
    const TPartnerMember &p = Member.Partner();
    Button_Partner->setEnabled(false);
    // The destructor enables the button again on every way out, whether by a cancelled picker, a
    // completed pick or an exception.
    struct Enable {
        QPushButton *b;
        ~Enable() { b->setEnabled(true); }
    } enable{Button_Partner};
    // The query is the opener's and is also the picker's field configuration, so it is opened here
    // only if it is closed.
    if (auto *fields = dynamic_cast<TQXQuery *>(PartnerFieldQuery); fields && !fields->Active())
        fields->OpenData();
    std::unique_ptr<TSelectPartnerForm> picker;
    if (p.WithKind)
        picker = std::make_unique<TSelectClientForm>(this);
    else
        picker = std::make_unique<TSelectProviderForm>(this);
    if (PartnerFieldQuery)
        picker->QyFieldName = PartnerFieldQuery;
    picker->RegionPicker = RegionPicker;
    TSelectEmployeeForm *employees = EmployeePicker;
    picker->EmployeePicker = [employees](QString &name) {
        return TSelectEmployeeForm::PickEmployeeName(employees, name);
    };
    // The provider picker searches at once, while the client picker is shown without a search
    // started from here.
    if (!p.WithKind)
        picker->FindPartners();
    ForceFocus(picker.get());
    if (picker->exec() != QDialog::Accepted)
        return;
    // The same column name is read from the picked partner and written to the quote. A column the
    // quote does not have is skipped, as is one that is not a stored data field and so has nothing
    // to write to.
    for (const char *tail : {"_RECORD_ID", "_ID", "_NAME", "_RELATION_NAME", "_PHONE", "_ADD", "_REGION_ID",
                             "_REGION_NAME"}) {
        const QString column = p.Column(tail);
        TField *to = EditDataSet->FindField(column);
        if (to && to->FieldKind() == fkData)
            to->SetAsString(picker->Query->FieldByName(column)->AsString());
    }
    ShowPartnerLine();
}

void TEditQuoteForm::PickFieldValue(const QString &fieldName)
{
    if (fieldName == kUnit)
        PickUnit(true);
    else if (fieldName == kTypeName)
        PickProductType();
}

// With `always` false a filled box returns false and leaves the key to its usual course, while an
// empty one opens the list and returns true. A unit field without a box also opens the list. The
// result tells only that the list was opened, not that a unit was chosen.
bool TEditQuoteForm::PickUnit(bool always)
{
    if (!Editing())
        return false;
    auto *unit = qobject_cast<QLineEdit *>(FieldControl(kUnit, TFieldControlKind::Picker));
    if (!always && unit && !unit->text().trimmed().isEmpty())
        return false;
    ChooseProductUnit(this, EditDataSet);
    return true;
}

void TEditQuoteForm::PickProductType()
{
    if (!Editing() || !TypePicker)
        return;
    ForceFocus(TypePicker);
    if (TypePicker->exec() != QDialog::Accepted)
        return;
    // Both, so that the box bound to the name shows the pick at once.
    EditDataSet->FieldByName(QStringLiteral("ENDPRODUCT_TYPE_ID"))->SetAsString(TypePicker->NodeID);
    // A calculated name is not written; the id above is enough for it.
    if (TField *name = EditDataSet->FindField(kTypeName); name && name->FieldKind() != fkCalculated)
        name->SetAsString(TypePicker->NodeName);
}
