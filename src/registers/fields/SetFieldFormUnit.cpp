/*
 * Shows a member's slots as buttons over a preview of the edit window and opens the one-field
 * dialog for the button pressed. The first show reads FieldData, which the opener must have set by
 * then, and turns its rows into captions and placed controls. m_preview decides where each control
 * stands and m_widgets draws it, so a change of the layout becomes visible with the next Apply.
 * Buttons and slots are numbered separately, and the member converts between them. After an
 * accepted dialog, the button and the preview are updated from the dialog's strings without
 * another load.
 */
#include "registers/fields/SetFieldFormUnit.h"

#include "Fun/QXFun.h"
#include "component/controls/QXEditUnit.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"
#include "registers/fields/FieldWidgetsUnit.h"
#include "registers/fields/SelectFieldFormUnit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace {

// Left edges of the button columns, indexed by the grid's column number, so a preview grid may
// have four columns at most.
const int kButtonLefts[4] = {0, 196, 398, 600};

} // namespace

// Keeps a reference to `member`, which must outlive the window. The layout is made in the
// initializer list because the widgets below are created from it.
TSetFieldForm::TSetFieldForm(const TFieldMember &member, QWidget *owner)
    : QDialog(owner), m_member(member),
      m_preview(std::make_unique<TFieldLayout>(member, true))
{
    // A fixed single border with system menu and minimise box.
    setWindowFlags(Qt::Dialog);
    ui::setWindowBorder(this, ui::TWindowBorder::Single);
    QFont f(u8("宋体"));
    f.setPixelSize(13);
    setFont(f);
    const int panel = member.SettingsPanelHeight;
    // The window is the slot panel plus 70 pixels for the close button: a SettingsPanelHeight of
    // 400 gives 470.
    setFixedSize(809, panel + 70);
    // Whoever opens it, the window stands in the middle of the screen.
    ui::placeCentredOnScreen(this);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 809, panel);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, panel, 809, 70);

    m_widgets = std::make_unique<TFieldWidgets>(Panel1, *m_preview, false);
    // The preview shows places and captions only: its button edits and their buttons are off.
    for (std::size_t i = 0; i < m_preview->Controls().size(); ++i)
        if (qobject_cast<TQXDBComboEdit *>(m_widgets->Widget(i)) ||
            member.PreviewDisabledFields.contains(m_preview->Controls()[i].FieldName))
            m_widgets->Widget(i)->setEnabled(false);
    if (member.PreviewPixels > 0) {
        QFont small = font();
        small.setPixelSize(member.PreviewPixels);
        for (std::size_t i = 0; i < m_preview->Controls().size(); ++i)
            m_widgets->Widget(i)->setFont(small);
    }
    m_widgets->Apply(*m_preview, nullptr, true);

    const TSlotGrid &grid = member.PreviewGrid;
    // One entry more than there are slots lets button n stand at index n; entry 0 stays null.
    SpeedButtons.assign(std::size_t(member.SlotCount) + 1, nullptr);
    for (int n = 1; n <= member.SlotCount; ++n) {
        auto *b = new QToolButton(Panel1);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(n));
        b->setText(kUndefinedCaption);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        // Slots up to the last grid slot take their place from the grid, later ones a row each
        // below it. With 5 rows and 20 as the last grid slot, slot 21 gets row 5 + 21 - 20 - 1 =
        // 5, directly under rows 0 to 4.
        if (n <= grid.LastGridSlot()) {
            const int c = grid.Column(n);
            b->setGeometry(kButtonLefts[c], grid.TopOf(n), c == 0 ? 65 : 70, 20);
        } else {
            // The wide rows below the grid (the note).
            b->setGeometry(0, grid.Top + grid.RowStep * (grid.Rows + n - grid.LastGridSlot() - 1),
                           65, 20);
        }
        // A locked button still shows its caption but cannot open the dialog.
        for (int locked : member.LockedButtons)
            if (locked == n)
                b->setEnabled(false);
        // `n` is captured by value, since the loop variable is gone by the time of a click.
        connect(b, &QToolButton::clicked, this, ui::handled(this, [this, n] { SpeedButtonClick(n); }));
        SpeedButtons[std::size_t(n)] = b;
    }
    HintLabel = new QLabel(member.SettingsHint, Panel1);
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    HintLabel->move(member.SettingsHintLeft, member.SettingsHintTop);
    if (member.SettingsHintPixels > 0) {
        QFont small = font();
        small.setPixelSize(member.SettingsHintPixels);
        HintLabel->setFont(small);
    }
    if (member.SettingsHintRed) {
        QPalette palette = HintLabel->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        HintLabel->setPalette(palette);
    }

    Button_Close = new QPushButton(u8("关闭"), Panel2);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setGeometry(367, 22, 75, 25);
    connect(Button_Close, &QPushButton::clicked, this,
            ui::handled(this, [this] { Button_CloseClick(); }));
}

// Defined here, where TFieldWidgets is complete; the header just declares it, and the unique_ptr
// could not delete it from there.
TSetFieldForm::~TSetFieldForm() = default;

// The dialog has this window as its parent but belongs to the caller's unique_ptr. Deleted first,
// it leaves its parent's list of children, so it is not deleted twice.
std::unique_ptr<TSelectFieldForm> TSetFieldForm::CreateFieldDialog()
{
    return std::make_unique<TSelectFieldForm>(m_member, this);
}

void TSetFieldForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag is set before the load, so a load that fails is reported once and not tried again
    // on the next show.
    if (!m_shown) {
        m_shown = true;
        try {
            FormShow();
        } catch (const std::exception &e) {
            ui::Application::handleException(this, e);
        }
    }
}

void TSetFieldForm::FormShow()
{
    LoadSlots();
}

// Takes a double because a stored order need not be whole. With 3 as the first free slot and 20 as
// the last, 3 and 20 pass while 2, 21 and 4.5 fail, so a slot that passes converts to int without
// loss.
bool TSetFieldForm::gridSlot(double slot) const
{
    const TSlotGrid &grid = m_member.PreviewGrid;
    return slot == std::floor(slot) && slot >= grid.FirstFreeSlot && slot <= grid.LastGridSlot();
}

// Later steps rely on earlier ones: the start rows go in before the stored rows, and the free
// buttons are filled last, because that step looks for buttons nobody has captioned yet.
void TSetFieldForm::LoadSlots()
{
    const std::vector<TFieldConfigRow> rows = ReadFieldRows(FieldData);
    HasLayoutRows = !rows.empty();
    // Caption n belongs to button n + 1; captions beyond the last button are ignored.
    if (rows.empty())
        for (std::size_t n = 0; n < m_member.EmptyTableCaptions.size() && n + 1 < SpeedButtons.size(); ++n)
            SpeedButtons[n + 1]->setText(m_member.EmptyTableCaptions[n]);
    if (!rows.empty())
        for (const TFieldConfigRow &row : m_member.PreviewStartRows)
            FindPreviewControl(row.FieldName, row.FindType, row.Order, row.DisplayName);
    for (const TFieldConfigRow &row : rows) {
        // The button is found through the kind's fixed slot and not through the row's order, so
        // the caption of a fixed field gets to its own button even if the row holds another order.
        if (const TConfigFieldKind *kind = m_member.KindOfField(row.FieldName);
            m_member.FixedButtonsFromRows && kind && kind->FixedSlot != 0 && !kind->SlotRuleOnly &&
            m_member.ButtonOfSlot(kind->FixedSlot) > 0)
            SpeedButtons[std::size_t(m_member.ButtonOfSlot(kind->FixedSlot))]->setText(row.DisplayName);
        FindPreviewControl(row.FieldName, row.FindType, row.Order, row.DisplayName);
    }
    if (!m_member.FreeButtonsFromRows)
        return;
    // Fills buttons that still read undefined, so captions set above stay. If two rows name the
    // same slot, the earlier one gives the caption in this pass.
    for (const TFieldConfigRow &row : rows) {
        // An order outside the grid, or with a fraction, becomes -1 and is skipped.
        const int button = gridSlot(row.Order) ? m_member.ButtonOfSlot(int(row.Order)) : -1;
        if (button > 0 && button < int(SpeedButtons.size()) &&
            SpeedButtons[std::size_t(button)]->text() == kUndefinedCaption)
            SpeedButtons[std::size_t(button)]->setText(row.DisplayName);
    }
}

// Lets the layout place the field, redraws the preview and captions the button of the place taken.
// The redraw happens even if nothing was placed, so a slot emptied just before also disappears
// from view.
QWidget *TSetFieldForm::FindPreviewControl(const QString &fieldName, const QString &findType,
                                           double slot, const QString &caption)
{
    TPlacedControl *c = m_preview->PlaceField(fieldName, findType, slot, caption);
    m_widgets->Apply(*m_preview, nullptr, true);
    if (!c)
        return nullptr;
    // The button of the slot the control now stands in (a grid slot, or a fixed place).
    if (const int placed = m_preview->LastPlacedSlot();
        placed > 0 && placed < int(SpeedButtons.size()) && SpeedButtons[std::size_t(placed)])
        SpeedButtons[std::size_t(placed)]->setText(caption);
    // `c` points into the layout's controls, which run parallel to the widgets, so its distance
    // from the start is the widget's index: the third control gives 2.
    return m_widgets->Widget(std::size_t(c - m_preview->Controls().data()));
}

QWidget *TSetFieldForm::PreviewControl(const QString &fieldName, TFieldControlKind kind) const
{
    return m_widgets->Widget(*m_preview, fieldName, kind);
}

// Fills the dialog from the first source that has something: the stored row, the member's default
// for the slot, then the kind fixed to the slot. If none has, the dialog opens with empty strings.
void TSetFieldForm::SpeedButtonClick(int button)
{
    // The dialog and the table work with the slot number; `button` is still needed below to find
    // the button again.
    const int slot = m_member.SlotOfButton(button);
    std::unique_ptr<TSelectFieldForm> dialog = CreateFieldDialog();
    std::optional<TFieldConfigRow> row;
    if (HasLayoutRows || m_member.SlotsReadWhateverShown)
        row = ReadSlotRow(m_member, slot);
    if (row) {
        dialog->FieldName = row->FieldName;
        dialog->DisplayName = row->DisplayName;
        dialog->FieldType = row->FieldType;
        dialog->FindType = row->FindType;
        dialog->FieldWidth = QString::number(row->FieldWidth);
        dialog->DisplayWidth = QString::number(row->DisplayWidth);
        // Just a stored row can tick the sort box; a default or a fixed kind leaves it unticked.
        dialog->CheckBox1->setChecked(row->OrderType == u8("是"));
    } else if (const TSlotDefault *given = slotDefault(slot)) {
        dialog->FieldName = given->Row.FieldName;
        dialog->DisplayName = given->Row.DisplayName;
        dialog->FieldType = given->Row.FieldType;
        dialog->FindType = given->Row.FindType;
        dialog->FieldWidth = QString::number(given->Row.FieldWidth);
        dialog->DisplayWidth = QString::number(given->Row.DisplayWidth);
    } else if (const TConfigFieldKind *fixed = m_member.FixedKindOfSlot(slot)) {
        dialog->FieldName = fixed->FieldName;
        dialog->DisplayName = fixed->DefaultCaption;
        dialog->FieldType = fixed->FieldType;
        dialog->FieldWidth = QString::number(fixed->FieldWidth);
        dialog->DisplayWidth = QString::number(fixed->DisplayWidth);
        // An empty default becomes "T", and a find type for the empty table goes over both. With
        // no default and "DT" for the empty table, the dialog shows picked input while the table
        // is empty and typed input once it had rows at loading.
        dialog->FindType = fixed->DefaultFindType.isEmpty() ? QStringLiteral("T") : fixed->DefaultFindType;
        if (!fixed->EmptyTableFindType.isEmpty() && !HasLayoutRows)
            dialog->FindType = fixed->EmptyTableFindType;
    }
    // Must be set before exec: the dialog compares this number with fixed slots and stored orders
    // and writes it into the row.
    dialog->FieldOrder = QString::number(slot);
    if (m_member.FocusSlotDialogFrom > 0 && slot >= m_member.FocusSlotDialogFrom &&
        slot <= m_member.FocusSlotDialogTo)
        ForceFocus(dialog.get());
    if (dialog->exec() == QDialog::Accepted) {
        // For a cleared slot DisplayName is the undefined caption, so the same line also resets
        // the button.
        SpeedButtons[std::size_t(button)]->setText(dialog->DisplayName);
        // A slot outside the grid gets its new caption, but its preview control is left alone.
        if (gridSlot(slot)) {
            // The preview follows at once: what stood in the slot goes, whatever comes (a
            // cleared slot shows its "未定义" button alone).
            m_preview->ClearSlot(slot);
            FindPreviewControl(dialog->FieldName, dialog->FindType, slot, dialog->DisplayName);
        }
    }
    dialog.reset();
    Changed = true;
}

// The first entry for the slot decides, since each path inside the match returns; a second entry
// for the same slot would not be reached.
const TSlotDefault *TSetFieldForm::slotDefault(int slot) const
{
    for (const TSlotDefault &given : m_member.SlotDefaults)
        if (given.Slot == slot) {
            // An entry with neither flag holds whether or not the table has rows.
            if (!given.WhileTableEmpty && !given.WhileTableHasRows)
                return &given;
            // An entry for the empty table has WhileTableHasRows false: with no rows the two are
            // equal and it goes on, with rows they differ and there is no default.
            if (HasLayoutRows != given.WhileTableHasRows)
                return nullptr;
            // A suggestion never names a field that another slot took meanwhile: the dialog
            // would take it for the slot's own field and remove that slot's row.
            if (given.WhileTableEmpty)
                if (const auto taken = ReadFieldRow(m_member, given.Row.FieldName); taken && taken->Order != slot)
                    return nullptr;
            return &given;
        }
    return nullptr;
}

// Closing ends in a rejected result even after slots were saved, so the opener has to look at
// Changed and not at the result.
void TSetFieldForm::Button_CloseClick()
{
    reject();
}
