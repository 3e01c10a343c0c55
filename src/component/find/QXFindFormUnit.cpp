/*
 * Runs the windows in which the user picks a field, a relation and a value, and turns that choice
 * into an SQL condition piece. Choosing a field makes FieldChange show the fitting value editor
 * and set FindKind, by which PickDateValue later decides between the calendar and the owner's
 * picker. BuildPiece gathers the editors and the Popup members, lets BuildFindPiece judge them and
 * reports a refusal. FormShow fills the lists, and the later lookups match on the captions in
 * them, not on indexes. The list window adds each piece to Conditions together with a line in
 * ListBox1, so both must change in step.
 */
#include "component/find/QXFindFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/SelectDateUnit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowFrame.h"

#include <QCalendarWidget>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

const QString kLike = QStringLiteral("相似");
const QString kEqual = QStringLiteral("等于");

// The date picker of the find windows: the calendar window with the find dialog's captions;
// the date as the window's title shows it.
bool StandardDatePicker(QWidget *owner, ui::TColor color, QString &date)
{
    TDateForm picker(owner);
    picker.setWindowTitle(QStringLiteral("日期选择窗口"));
    if (owner)
        picker.setFont(owner->font());
    QPalette pal = picker.Calendar->palette();
    pal.setColor(QPalette::Base, ui::toQColor(color));
    picker.Calendar->setPalette(pal);
    picker.button_ok->setText(QStringLiteral("确认[F3]"));
    picker.button_close->setText(QStringLiteral("关闭[F12]"));
    // Text that is no full yyyy-MM-dd date, such as an empty or half-typed one, is passed over and
    // the calendar opens on its own start date.
    const QDate start = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (start.isValid())
        picker.SetDate(start);
    picker.raise();
    // On cancel `date` is left as it came in, and the false tells PickDateValue to keep the
    // editor's text.
    if (picker.exec() != QDialog::Accepted)
        return false;
    date = picker.TitleLabel->text();
    return true;
}

// The comparison is exact and case-sensitive, so callers pass a kind already trimmed and
// upper-cased, as FieldChange stores it in FindKind.
bool isOneOf(const QString &kind, std::initializer_list<const char *> kinds)
{
    for (const char *k : kinds)
        if (kind == QLatin1String(k))
            return true;
    return false;
}

} // namespace

TQXFindFormBase::TQXFindFormBase(TFindStyle style, QWidget *parent) : QDialog(parent), m_style(style)
{
    setWindowTitle(QStringLiteral("查找窗口"));
    // A dialog border without title-bar buttons: a size the user cannot drag.
    setWindowFlags(Qt::Dialog);
    ui::setWindowBorder(this, ui::TWindowBorder::DialogBare);
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(9);
    setFont(f);
    DatePicker = StandardDatePicker;

    // The field and relation lists are list-only from the start.
    ComboBox1 = new TQXComboBox(this, false);
    ComboBox2 = new TQXComboBox(this, false);
    ComboBox3 = new TQXComboBox(this, true);
    TextEdit = new TQXEdit(this);
    DateEdit = new TQXComboEdit(this);
    DateEdit->SetGlyphKind(gkEllipsis);
    DateEdit->OnButtonClick = [this](QObject *) { PickDateValue(); };
    YearEdit = new TQXEdit(this);
    YearEdit->SetEditType(etInteger);
    YearEdit->SetMaxLength(4);
    MonthEdit = new TQXEdit(this);
    MonthEdit->SetEditType(etInteger);
    MonthEdit->SetMaxLength(2);
    Label1 = new QLabel(QStringLiteral("查找字段"), this);
    Label2 = new QLabel(QStringLiteral("查找关系"), this);
    Label3 = new QLabel(QStringLiteral("查找值"), this);
    Label5 = new QLabel(QStringLiteral("查找年份"), this);
    Label6 = new QLabel(QStringLiteral("查找月份"), this);
    SureButton = new QPushButton(QStringLiteral("确认[F3]"), this);
    CloseButton = new QPushButton(QStringLiteral("关闭[F12]"), this);
    AllDataButton = new QPushButton(QStringLiteral("全部数据"), this);
    // An auto-default button in a QDialog would be clicked by Enter, which these windows use to
    // walk through the editors.
    for (QPushButton *b : {SureButton, CloseButton, AllDataButton})
        b->setAutoDefault(false);

    Grid = new QGridLayout;
    Grid->addWidget(Label1, 0, 0);
    Grid->addWidget(ComboBox1, 0, 1);
    Grid->addWidget(Label2, 1, 0);
    Grid->addWidget(ComboBox2, 1, 1);
    Grid->addWidget(Label3, 2, 0);
    // The value editor shown takes the whole width of the row.
    auto *values = new QHBoxLayout;
    values->addWidget(TextEdit, 1);
    values->addWidget(ComboBox3, 1);
    values->addWidget(DateEdit, 1);
    values->addWidget(Label5);
    values->addWidget(YearEdit, 1);
    values->addWidget(Label6);
    values->addWidget(MonthEdit, 1);
    Grid->addLayout(values, 2, 1);
    ShowOnly({TextEdit, Label3});

    // An installed OnFieldChanged replaces the plain FieldChange call and has to call it itself.
    // Without one, the name of an S field is dropped here and nothing fills its choice list.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, ui::handled(this, [this](int) {
                if (OnFieldChanged) {
                    OnFieldChanged();
                } else {
                    QString name;
                    FieldChange(name);
                }
            }));
    connect(SureButton, &QPushButton::clicked, this, ui::handled(this, [this] { SureButtonClick(); }));
    connect(CloseButton, &QPushButton::clicked, this, ui::handled(this, [this] { CloseButtonClick(); }));
    connect(AllDataButton, &QPushButton::clicked, this, ui::handled(this, [this] { AllDataButtonClick(); }));
    // The buttons are watched as well as the editors, so that F3 and F12 work wherever the focus
    // stands.
    for (QWidget *w : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(ComboBox2),
                       static_cast<QWidget *>(ComboBox3), static_cast<QWidget *>(TextEdit),
                       static_cast<QWidget *>(DateEdit), static_cast<QWidget *>(YearEdit),
                       static_cast<QWidget *>(MonthEdit), static_cast<QWidget *>(SureButton),
                       static_cast<QWidget *>(CloseButton), static_cast<QWidget *>(AllDataButton)})
        w->installEventFilter(this);
}

const TFieldsDataArray &TQXFindFormBase::Fields() const
{
    // An empty array stands in until FieldsRef is set, so the loops over Fields() need no null
    // check.
    static const TFieldsDataArray none;
    return FieldsRef ? *FieldsRef : none;
}

QList<QWidget *> TQXFindFormBase::Editors() const
{
    return {ComboBox1, ComboBox2, ComboBox3, MonthEdit, YearEdit, TextEdit, DateEdit};
}

void TQXFindFormBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TQXFindFormBase::FormShow()
{
    if (NeedReset) {
        // Filling the lists is no change of the chosen field.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        ComboBox2->clear();
        MonthEdit->clear();
        YearEdit->clear();
        TextEdit->clear();
        DateEdit->clear();
        for (const TFieldsData &f : Fields()) {
            // Fields without a caption or kind are not offered, so an index in ComboBox1 is no
            // index into Fields(): with three fields of which the second has no DisplayName, row 1
            // is the third field. Lookups therefore go by caption.
            if (f.DisplayName.isEmpty() || f.FindType.trimmed().isEmpty())
                continue;
            // A Y field is listed under its Choices text, which is why the lookups compare the
            // chosen caption with Choices too.
            ComboBox1->addItem(f.FindType.trimmed().toUpper() == QLatin1String("Y") ? f.Choices
                                                                                      : f.DisplayName);
        }
        // Adding to an empty combo selects its first item; -1 takes that back so the user has to
        // choose, and BuildPiece refuses an empty field or relation.
        ComboBox1->setCurrentIndex(-1);
        for (const TFindConnectTypeName &r : Relations)
            ComboBox2->addItem(r.Caption);
        ComboBox2->setCurrentIndex(-1);
        NeedReset = false;
    }
    ComboBox1->setFocus();
}

// The List window takes every kind. The Single window turns down five, and FieldChange then skips
// such a field after its general reset.
bool TQXFindFormBase::Recognised(const QString &kind) const
{
    if (m_style == TFindStyle::List)
        return true;
    return !isOneOf(kind, {"LT", "LDT", "ESB", "LBS", "BT"});
}

void TQXFindFormBase::RemoveLike()
{
    if (ComboBox2->count() > 0 && ComboBox2->itemText(0) == kLike) {
        // Removing the current row makes the combo select a neighbour. Remembering that 相似 was
        // chosen lets the choice be emptied instead, so no other relation slips in unnoticed.
        const bool wasLike = ComboBox2->currentIndex() == 0;
        ComboBox2->removeItem(0);
        if (wasLike)
            ComboBox2->setCurrentIndex(-1);
    }
    // A caption 相似 standing further down the list stays there and is merely deselected.
    if (ComboBox2->currentText() == kLike)
        ComboBox2->setCurrentIndex(-1);
}

// Covers the eight widgets that share the value row: those not named are hidden. Hiding leaves
// their text alone, which is why FieldChange clears the editors itself.
void TQXFindFormBase::ShowOnly(const QList<QWidget *> &shown)
{
    for (QWidget *w : {static_cast<QWidget *>(TextEdit), static_cast<QWidget *>(ComboBox3),
                       static_cast<QWidget *>(DateEdit), static_cast<QWidget *>(YearEdit),
                       static_cast<QWidget *>(MonthEdit), static_cast<QWidget *>(Label3),
                       static_cast<QWidget *>(Label5), static_cast<QWidget *>(Label6)})
        w->setVisible(shown.contains(w));
}

// An invalid colour means back to normal: the window's own palette colours are put on the editor
// and the label again.
void TQXFindFormBase::SetValueFont(const QColor &color)
{
    QPalette editPal = DateEdit->palette();
    editPal.setColor(QPalette::Text, color.isValid() ? color : palette().color(QPalette::Text));
    DateEdit->setPalette(editPal);
    QPalette labelPal = Label3->palette();
    labelPal.setColor(QPalette::WindowText, color.isValid() ? color : palette().color(QPalette::WindowText));
    Label3->setPalette(labelPal);
}

// Works in two stages: first everything a former field may have changed is put back, then the
// chosen caption is looked up and the blocks matching its kind are applied in turn. The blocks are
// not exclusive. An ES field, for example, gets DateEdit shown, loses 相似 and turns red. A new kind
// must be entered in each list that applies to it, and in PickDateValue if it has a picker.
void TQXFindFormBase::FieldChange(QString &fieldName)
{
    fieldName.clear();
    // All value editors are emptied, hidden ones included, because BuildPiece passes on the text
    // of each one whatever is shown.
    ComboBox3->clear();
    ComboBox3->setEditText(QString());
    YearEdit->clear();
    MonthEdit->clear();
    DateEdit->clear();
    TextEdit->clear();
    TextEdit->SetEditType(etString);
    DateEdit->SetEditType(etString);
    // A number field's editor took the number limit on entry; a text value has none.
    TextEdit->SetMaxLength(0);
    DateEdit->SetMaxLength(0);
    ComboBox2->setEnabled(true);
    DateEdit->SetReadOnly(false);
    SetValueFont(QColor());
    // Puts back what RemoveLike took away for a former field. A relation already chosen stays
    // chosen, one row lower in the list.
    if (ComboBox2->count() == 0 || ComboBox2->itemText(0) != kLike)
        ComboBox2->insertItem(0, kLike);

    const QString chosen = ComboBox1->currentText();
    if (chosen.isEmpty())
        return;
    // Row 1 is the first relation behind 相似, so this relies on 相似 still being at row 0. The kinds
    // that use it (BS, LBS, BF, BT) do not go through RemoveLike.
    auto fixEqual = [this](bool enabled) {
        ComboBox2->setCurrentIndex(1);
        ComboBox2->setEnabled(enabled);
    };
    // The loop does not stop at a match: when two fields share a caption, both are applied and the
    // later one's settings prevail.
    for (const TFieldsData &f : Fields()) {
        if (f.DisplayName.isEmpty() || f.FindType.trimmed().isEmpty())
            continue;
        if (f.DisplayName != chosen && f.Choices != chosen)
            continue;
        const QString kind = f.FindType.trimmed().toUpper();
        if (!Recognised(kind))
            continue;
        const bool number = f.FieldType.toUpper() == QLatin1String("N");
        if (isOneOf(kind, {"T", "LS", "LT"})) {
            ShowOnly({TextEdit, Label3});
            // LT is treated as T from here on, while LS keeps a kind of its own.
            FindKind = kind == QLatin1String("LS") ? QStringLiteral("LS") : QStringLiteral("T");
            // A number is compared as a value, so its editor takes floats and 相似 is withdrawn.
            if (number) {
                TextEdit->SetEditType(etFloat);
                RemoveLike();
            }
        }
        if (isOneOf(kind, {"DT", "LDT"}) && number) {
            DateEdit->SetEditType(etFloat);
            RemoveLike();
        }
        if (isOneOf(kind, {"D", "DS", "DSF", "BS", "LBS", "ES", "ESB", "ELS", "DLS", "BT", "BF", "DT", "LDT"})) {
            ShowOnly({DateEdit, Label3});
            // A pick made for the former field must not be joined to this one, so its ID and
            // condition are dropped before PopupFieldName changes.
            PopupID.clear();
            PopupCondition = TSqlCondition();
            FindKind = kind;
            PopupFieldName = f.FieldName;
        }
        if (kind == QLatin1String("Y")) {
            ShowOnly({YearEdit, MonthEdit, Label5, Label6});
            FindKind = kind;
        }
        if (isOneOf(kind, {"B", "BLS", "S"}))
            ShowOnly({ComboBox3, Label3});
        if (isOneOf(kind, {"B", "BLS"})) {
            ComboBox3->clear();
            // Empty parts are skipped: "A;;B;" gives the two entries A and B.
            for (const QString &item : f.Choices.split(QLatin1Char(';')))
                if (!item.isEmpty())
                    ComboBox3->addItem(item);
            // The first item added to the empty combo is selected and shown in the edit line; this
            // empties the line so that no value is preset.
            ComboBox3->setEditText(QString());
            FindKind = kind;
            PopupFieldName = f.FieldName;
        }
        if (kind == QLatin1String("S")) {
            FindKind = kind;
            fieldName = f.FieldName;
        }
        if (isOneOf(kind, {"Y", "D", "B", "BLS", "ES", "ESB", "ELS", "DLS"}))
            RemoveLike();
        // For BS and LBS the value can't be typed and comes from the picker, with the relation
        // held at row 1. BF below differs in leaving the relation open to the user.
        if (isOneOf(kind, {"BS", "LBS"})) {
            fixEqual(false);
            DateEdit->SetReadOnly(true);
            SetValueFont(Qt::blue);
        }
        if (kind == QLatin1String("BF")) {
            fixEqual(true);
            DateEdit->SetReadOnly(true);
            SetValueFont(Qt::blue);
        }
        if (kind == QLatin1String("BT")) {
            fixEqual(false);
            DateEdit->SetReadOnly(false);
            SetValueFont(QColor());
        }
        if (isOneOf(kind, {"ES", "ELS"}))
            SetValueFont(Qt::red);
        if (kind == QLatin1String("ESB")) {
            DateEdit->SetReadOnly(true);
            SetValueFont(Qt::blue);
        }
    }
}

// Reached from the button in DateEdit and from Enter there. FindKind decides: D and DLS open the
// calendar, the picker kinds call the owner's PopupWindow, and other kinds do nothing.
void TQXFindFormBase::PickDateValue()
{
    if (isOneOf(FindKind, {"D", "DLS"})) {
        QString date = DateEdit->text();
        if (DatePicker && DatePicker(this, CalendarColor, date))
            DateEdit->setText(date);
        return;
    }
    // The List window has four more picker kinds (ESB, LDT, LBS, BT), the same ones Recognised
    // turns down for the Single window.
    const bool popupKind = m_style == TFindStyle::List
                               ? isOneOf(FindKind, {"ESB", "DS", "DSF", "BS", "ES", "ELS", "DT", "LDT", "LBS", "BT", "BF"})
                               : isOneOf(FindKind, {"BF", "DS", "DSF", "BS", "ES", "ELS", "DT"});
    if (!popupKind)
        return;
    // BuildPiece may have locked the relation for the earlier pick; a new pick opens it again,
    // even when no PopupWindow is installed.
    if (FindKind == QLatin1String("BF"))
        ComboBox2->setEnabled(true);
    if (!PopupWindow)
        return;
    // The old ID and condition are cleared before the call, so whatever is in them afterwards
    // comes from this pick. If both are still empty, nothing was picked and DateEdit keeps its
    // text.
    PopupValue = DateEdit->text();
    PopupID.clear();
    PopupCondition = TSqlCondition();
    PopupWindow(PopupValue, PopupID, PopupFieldName, PopupCondition);
    if (!PopupID.isEmpty() || !PopupCondition.isEmpty())
        DateEdit->setText(PopupValue);
}

// Looks the caption up in Relations, not in the combo's rows, since 相似 may have been added or
// removed there. A 相似 put in by FieldChange and not present in Relations gives an empty operator.
QString TQXFindFormBase::RelationOperator() const
{
    const QString caption = ComboBox2->currentText();
    QString op;
    for (const TFindConnectTypeName &r : Relations) {
        if (r.Caption != caption)
            continue;
        op = r.Operator;
        if (m_style == TFindStyle::List)
            break;
    }
    return op.trimmed();
}

QWidget *TQXFindFormBase::EditorFor(TFindEditor editor) const
{
    switch (editor) {
    case TFindEditor::Field: return ComboBox1;
    case TFindEditor::Relation: return ComboBox2;
    case TFindEditor::Text: return TextEdit;
    case TFindEditor::Choice: return ComboBox3;
    case TFindEditor::Date: return DateEdit;
    case TFindEditor::Year: return YearEdit;
    case TFindEditor::Month: return MonthEdit;
    // With no editor to name, BuildPiece shows the message and leaves the focus where it is.
    default: return nullptr;
    }
}

// Checks field and relation first, then collects all editor values once and offers them to
// BuildFindPiece for each field with the chosen caption. `piece` and `display` are set when a
// field succeeds, the last success prevailing, so callers use them after true and not otherwise.
// If no field yields a piece, the result is false without a prompt.
bool TQXFindFormBase::BuildPiece(TSqlCondition &piece, QString &display)
{
    auto refuse = [this](const QString &message, TFindEditor editor) {
        ShowPrompt(message);
        if (QWidget *w = EditorFor(editor))
            w->setFocus();
        return false;
    };
    // Taken before the loop, whose changes to ComboBox2 come too late to affect the operator
    // already stored in `values`.
    const QString chosen = ComboBox1->currentText();
    if (chosen.trimmed().isEmpty())
        return refuse(findmsg::NoField, TFindEditor::Field);
    if (ComboBox2->currentText().trimmed().isEmpty())
        return refuse(findmsg::NoRelation, TFindEditor::Relation);
    TFindValues values;
    values.Operator = RelationOperator();
    values.Text = TextEdit->text();
    values.Choice = ComboBox3->currentText();
    values.Date = DateEdit->text();
    values.Year = YearEdit->text();
    values.Month = MonthEdit->text();
    values.PopupValue = PopupValue;
    values.PopupID = PopupID;
    values.PopupCondition = PopupCondition;
    // Columns holds the FieldName of every field in order, including those without a caption that
    // the user can't choose.
    for (const TFieldsData &f : Fields())
        values.Columns << f.FieldName;
    const TFindStyle style = m_style;
    bool built = false;
    for (const TFieldsData &f : Fields()) {
        if (f.DisplayName.isEmpty() || f.FindType.trimmed().isEmpty())
            continue;
        const bool yearKind = f.FindType.trimmed().toUpper() == QLatin1String("Y");
        // Choices counts as a caption for a Y field alone; for B or BLS it is the list of values.
        if (f.DisplayName != chosen && !(yearKind && f.Choices == chosen))
            continue;
        const TFindPiece p = BuildFindPiece(f, values, style);
        if (!p.Ok) {
            // A failure without a message isn't shown to the user: the search goes on with the
            // next field of the same caption.
            if (p.Message.isEmpty())
                continue;
            return refuse(p.Message, p.Focus);
        }
        // 1 fixes the relation at row 1, 0 releases it, and other values leave it as it is.
        // DownButtonClick reads the enabled state afterwards to word its line.
        if (p.RelationLock == 1) {
            ComboBox2->setEnabled(false);
            ComboBox2->setCurrentIndex(1);
        } else if (p.RelationLock == 0) {
            ComboBox2->setEnabled(true);
        }
        // The cut template replaces the picked condition, so a further BuildPiece on the same pick
        // starts from it.
        if (p.TemplateCut)
            PopupCondition = p.Template;
        piece = p.Piece;
        display = p.Display;
        built = true;
    }
    return built;
}

// Ends in accept() just as 确认 does; AllData is what tells the two apart. SureButtonClick sets it
// back to false.
void TQXFindFormBase::AllDataButtonClick()
{
    AllDataChosen();
    AllData = true;
    accept();
}

bool TQXFindFormBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        ListBoxEntered(watched);
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const int k = key->key();
    if (k == Qt::Key_F3) {
        // The key runs 确认's handler whenever the button is shown, also while it is disabled
        // for want of conditions: the handler then says there is no expression.
        if (SureButton->isVisible())
            SureButtonClick();
        return true;
    }
    if (k == Qt::Key_F12) {
        reject();
        return true;
    }
    // Editing shortcuts such as Ctrl+Right stay with the control. The keypad modifier is not in
    // the mask, so the keypad's Enter still moves on.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QDialog::eventFilter(watched, event);
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    auto *w = qobject_cast<QWidget *>(watched);
    // DateEdit leaves the focus walk: Enter opens its picker, and the arrow keys keep moving its
    // cursor.
    if (watched == DateEdit) {
        if (enter && DateEdit->isVisible()) {
            PickDateValue();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // In the Single window Enter, Right and Left move the focus in all these editors. In the List
    // window Right and Left do so in ComboBox3 alone: pressed in TextEdit, Right moves the text
    // cursor there but goes to the next control in the Single window.
    const bool single = m_style == TFindStyle::Single;
    const bool editor = watched == ComboBox1 || watched == ComboBox2 || watched == TextEdit
                        || watched == YearEdit || watched == MonthEdit;
    ui::FocusMove move = ui::FocusMove::None;
    if (editor || (single && watched == ComboBox3)) {
        if (enter || (single && k == Qt::Key_Right))
            move = ui::FocusMove::Next;
        else if (single && k == Qt::Key_Left)
            move = ui::FocusMove::Previous;
    } else if (watched == ComboBox3) {
        if (enter || k == Qt::Key_Right)
            move = ui::FocusMove::Next;
        else if (k == Qt::Key_Left)
            move = ui::FocusMove::Previous;
    }
    if (move != ui::FocusMove::None && w) {
        ui::moveFocus(w, move);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- The list window ----------------------------------------------------------------------

TQXFindForm::TQXFindForm(QWidget *parent) : TQXFindFormBase(TFindStyle::List, parent)
{
    Label4 = new QLabel(QStringLiteral("查找逻辑"), this);
    AndButton = new QRadioButton(QStringLiteral("并且"), this);
    OrButton = new QRadioButton(QStringLiteral("或者"), this);
    DownButton = new QPushButton(QStringLiteral("增加"), this);
    ClearButton = new QPushButton(QStringLiteral("清除"), this);
    DownButton->setAutoDefault(false);
    ClearButton->setAutoDefault(false);
    ClearButton->setEnabled(false);
    SureButton->setEnabled(false);
    ListBox1 = new TQXListBox(this);

    auto *logic = new QHBoxLayout;
    logic->addWidget(AndButton);
    logic->addWidget(OrButton);
    logic->addStretch();
    Grid->addWidget(Label4, 3, 0);
    Grid->addLayout(logic, 3, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {DownButton, ClearButton, SureButton, CloseButton, AllDataButton})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(Grid);
    layout->addLayout(buttons);
    layout->addWidget(ListBox1, 1);
    ui::holdWindowSize(this, QSize(520, 360));

    connect(DownButton, &QPushButton::clicked, this, ui::handled(this, [this] { DownButtonClick(); }));
    connect(ClearButton, &QPushButton::clicked, this, ui::handled(this, [this] { ClearButtonClick(); }));
    // One handler serves click, double click and selection change, so 清除 follows the selection by
    // mouse and keyboard alike.
    auto selection = ui::handled(this, [this] { ClearButton->setEnabled(SelectItem()); });
    connect(ListBox1, &QListWidget::itemClicked, this, selection);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, selection);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, selection);
    for (QWidget *w : {static_cast<QWidget *>(AndButton), static_cast<QWidget *>(OrButton),
                       static_cast<QWidget *>(DownButton), static_cast<QWidget *>(ClearButton),
                       static_cast<QWidget *>(ListBox1)})
        w->installEventFilter(this);
}

void TQXFindForm::ListBoxEntered(QObject *watched)
{
    if (watched == ListBox1)
        ClearButton->setEnabled(SelectItem());
}

bool TQXFindForm::SelectItem() const
{
    return !ListBox1->selectedItems().isEmpty();
}

void TQXFindForm::DownButtonClick()
{
    TSqlCondition piece;
    QString w;
    if (!BuildPiece(piece, w))
        return;
    const QString field = ComboBox1->currentText();
    const QString relation = ComboBox2->currentText();
    // Read after BuildPiece, which can lock or release the relation while building.
    const bool fixed = !ComboBox2->isEnabled();
    const QString tail = fixed ? field + QStringLiteral(" 等于 ") + w : field + QLatin1Char(' ') + relation
                                                                            + QLatin1Char(' ') + w;
    // The first piece takes no joining word, whichever radio button is set. Later ones carry it in
    // front: "x = 1" is stored as " and x = 1", and its line begins with " 并且 ".
    if (ListBox1->count() == 0) {
        Conditions << piece;
        ListBox1->addItem(QLatin1Char(' ') + tail);
    } else if (AndButton->isChecked()) {
        Conditions << TSqlCondition(QStringLiteral(" and ") + piece.sql(), piece.values());
        ListBox1->addItem((fixed ? QStringLiteral(" 并且  ") : QStringLiteral(" 并且 ")) + tail);
    } else if (OrButton->isChecked()) {
        Conditions << TSqlCondition(QStringLiteral(" or ") + piece.sql(), piece.values());
        ListBox1->addItem((fixed ? QStringLiteral(" 或着  ") : QStringLiteral(" 或着 ")) + tail);
    } else {
        // Nothing has been added yet at this point, so refusing leaves Conditions and ListBox1 in
        // step.
        ShowPrompt(findmsg::NoLogic);
        AndButton->setFocus();
        return;
    }
    SureButton->setEnabled(ListBox1->count() > 0);
}

void TQXFindForm::SureButtonClick()
{
    AllData = false;
    // Needed despite the disabled button, since F3 calls this handler directly.
    if (Conditions.isEmpty()) {
        ShowPrompt(findmsg::NoConditions);
        ComboBox1->setFocus();
        return;
    }
    // After the first line was removed, the next piece moves up with its joining word. mid(4)
    // turns " or x" into "x" and " and x" into " x", whose leading space does no harm in SQL.
    const QString first = Conditions[0].sql();
    if (first.startsWith(QLatin1String(" or ")) || first.startsWith(QLatin1String(" and ")))
        Conditions[0] = TSqlCondition(first.mid(4), Conditions[0].values());
    accept();
}

void TQXFindForm::ClearButtonClick()
{
    const QList<QListWidgetItem *> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = ListBox1->row(selected.first());
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete ListBox1->takeItem(row);
    // Removing the same row from Conditions keeps piece and line on one index.
    if (row < Conditions.size())
        Conditions.removeAt(row);
    ListBox1->clearSelection();
    ClearButton->setEnabled(false);
    if (ListBox1->count() == 0) {
        SureButton->setEnabled(false);
        return;
    }
    QListWidgetItem *firstLine = ListBox1->item(0);
    const QString text = firstLine->text();
    // Just the visible line is trimmed here; the piece keeps its joining word until
    // SureButtonClick. The prefixes must be spelled exactly as DownButtonClick writes them.
    if (text.startsWith(QStringLiteral(" 并且 ")) || text.startsWith(QStringLiteral(" 或着 "))) {
        // Three characters go, then the remaining blanks: " 并且  F 等于 5" becomes " F 等于 5", the
        // form of a first line.
        QString rest = text.mid(3);
        while (rest.startsWith(QLatin1Char(' ')))
            rest.remove(0, 1);
        firstLine->setText(QLatin1Char(' ') + rest);
    }
}

void TQXFindForm::AllDataChosen()
{
    // Both are emptied together, as pieces and lines share their indexes.
    Conditions.clear();
    ListBox1->clear();
}
