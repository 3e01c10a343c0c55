/*
 * Turns a TFieldLayout into real widgets. The constructor makes one widget per planned control, in
 * the same order, and if asked one label per slot; nothing is positioned or bound until Apply
 * copies the plan onto them. Widgets and plan are matched by index alone, so Apply and Widget need
 * the layout the constructor was given, or one with the same controls in the same order. Apply can
 * run again after the plan has changed, but a later call with readOnly false does not take back
 * the read-only state.
 */
#include "registers/fields/FieldWidgetsUnit.h"

#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "platform/ui/Controls.h"

#include <QLabel>

#include <algorithm>
#include <map>

namespace {

// One ReadOnly placer that lists the column is enough. The kind has to match too, so that a placer
// meant for the column's other control does not decide.
bool readOnlyPicker(const TPlacedControl &c, const TFieldLayout &layout)
{
    for (const TFieldPlacer &placer : layout.Member().Placers)
        if (placer.ReadOnly && placer.Control == c.Kind && placer.Fields.contains(c.FieldName))
            return true;
    return false;
}

// A number column in an edit with a button (a price, a stock): typed as numbers only.
bool numberKeys(const TPlacedControl &c, const TFieldLayout &layout)
{
    for (const TFieldPlacer &placer : layout.Member().Placers)
        if (placer.NumberKeys && placer.Control == c.Kind && placer.Fields.contains(c.FieldName))
            return true;
    return false;
}

// Creates the widget that fits the column's kind and names it. The object name is settled in three
// steps, each replacing the one before: a prefix plus the column name, then a name from a matching
// placer, then the fixed column's own name.
QWidget *makeControl(QWidget *area, const TPlacedControl &c, const TFieldLayout &layout,
                     bool plainBoxes)
{
    QWidget *w = nullptr;
    QString name;
    // A card shows dates, value lists and the employee in plain boxes under the same names;
    // a never-typed picker (the client kind) keeps its edit, without a handler.
    if (plainBoxes && c.Kind != TFieldControlKind::Plain && c.Kind != TFieldControlKind::Number &&
        !readOnlyPicker(c, layout)) {
        auto *edit = new TQXDBEdit(area);
        if (c.Kind == TFieldControlKind::Date)
            edit->SetEditType(etDate);
        name = QStringLiteral("QXDBComboEdit_") + c.FieldName;
        w = edit;
    } else switch (c.Kind) {
    case TFieldControlKind::ValueList:
    case TFieldControlKind::Picker:
    case TFieldControlKind::Date: {
        auto *edit = new TQXDBComboEdit(area);
        edit->SetGlyphKind(c.Kind == TFieldControlKind::Date ? gkDropDown : gkEllipsis);
        edit->SetButtonWidth(19);
        if (c.Kind == TFieldControlKind::Date)
            edit->SetEditType(etDate);
        else if (numberKeys(c, layout))
            edit->SetEditType(etFloat);
        name = QStringLiteral("QXDBComboEdit_") + c.FieldName;
        w = edit;
        break;
    }
    case TFieldControlKind::Plain:
    case TFieldControlKind::Number: {
        // A rate column is a number column with a percent button; the break below leaves the
        // switch before the plain edit is made.
        if (c.Kind == TFieldControlKind::Number && layout.Member().RateFields.contains(c.FieldName)) {
            auto *rate = new TQXLDBComboEdit(area);
            rate->SetEditType(etFloat);
            rate->SetMaxLength(12);
            rate->SetButtonWidth(10);
            rate->SetButtonCaption(QStringLiteral("%"));
            name = QStringLiteral("QXDBEdit_") + c.FieldName;
            w = rate;
            break;
        }
        auto *edit = new TQXDBEdit(area);
        if (c.Kind == TFieldControlKind::Number) {
            edit->SetEditType(etFloat);
            edit->SetMaxLength(12);
        }
        name = QStringLiteral("QXDBEdit_") + c.FieldName;
        w = edit;
        break;
    }
    }
    const TFieldMember &member = layout.Member();
    bool readOnly = false;
    for (const TFieldPlacer &placer : member.Placers) {
        const int at = placer.Fields.indexOf(c.FieldName);
        // A fixed column has one control for all kinds, so placers of any kind apply to it.
        if (at < 0 || (placer.Control != c.Kind && !c.Fixed))
            continue;
        readOnly = readOnly || placer.ReadOnly;
        // ObjectNames runs parallel to Fields; a shorter list or a blank entry leaves the name as
        // it was. With several matching placers the last name given wins.
        if (at < placer.ObjectNames.size() && !placer.ObjectNames[at].isEmpty())
            name = placer.ObjectNames[at];
    }
    // Read-only in every state of the data source.
    ui::setTag(w, member.TagBase + (readOnly ? 2 : 0));
    if (c.Fixed)
        for (const TFixedField &fixed : member.FixedFields)
            if (fixed.FieldName == c.FieldName && !fixed.ObjectName.isEmpty())
                name = fixed.ObjectName;
    w->setObjectName(name);
    return w;
}

// Runs `f` on the data-aware control `w` is.
template <class F>
void onDataControl(QWidget *w, F f)
{
    // A widget of another class falls through untouched, so a new control class in makeControl
    // needs a branch here to be bound or made read-only.
    if (auto *edit = qobject_cast<TQXDBEdit *>(w))
        f(*edit);
    else if (auto *combo = qobject_cast<TQXDBComboEdit *>(w))
        f(*combo);
    else if (auto *rate = qobject_cast<TQXLDBComboEdit *>(w))
        f(*rate);
}

void bind(QWidget *w, const QString &field, TDataSource *source)
{
    onDataControl(w, [&](auto &edit) {
        edit.SetDataField(field);
        edit.SetDataSource(source);
    });
}

void setReadOnly(QWidget *w)
{
    onDataControl(w, [](auto &edit) { edit.SetReadOnly(true); });
}

QWidget *area(QLabel *label) { return label->parentWidget(); }

} // namespace

TFieldWidgets::TFieldWidgets(QWidget *area, const TFieldLayout &layout, bool withLabels,
                             bool plainBoxes)
{
    for (const TPlacedControl &c : layout.Controls())
        m_widgets.push_back(makeControl(area, c, layout, plainBoxes));
    // Entry 0 stays null so that slot numbers index directly. Without labels every entry stays
    // null, which Apply skips.
    m_labels.assign(std::size_t(layout.Member().SlotCount) + 1, nullptr);
    if (!withLabels)
        return;
    for (int slot = 1; slot <= layout.Member().SlotCount; ++slot) {
        auto *label = new QLabel(area);
        // With a LabelNumberBase of 10, slot 3 becomes Label13.
        label->setObjectName(QStringLiteral("Label%1").arg(layout.Member().LabelNumberBase + slot));
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        m_labels[std::size_t(slot)] = label;
    }
}

QWidget *TFieldWidgets::Widget(const TFieldLayout &layout, const QString &fieldName,
                               TFieldControlKind kind) const
{
    const auto &controls = layout.Controls();
    // Same match as TFieldLayout::Control: a fixed column answers to any kind. The index found in
    // the plan is also the widget's.
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].FieldName == fieldName && (controls[i].Fixed || controls[i].Kind == kind))
            return m_widgets[i];
    return nullptr;
}

QLabel *TFieldWidgets::Label(int slot) const
{
    if (slot < 1 || slot >= int(m_labels.size()))
        return nullptr;
    return m_labels[std::size_t(slot)];
}

void TFieldWidgets::Apply(const TFieldLayout &layout, TDataSource *source, bool readOnly)
{
    const auto &controls = layout.Controls();
    const int height = layout.Grid().Height;
    // Multimaps sort by key and keep equal keys in order of insertion. Controls with the same tab
    // order therefore follow each other in plan order, fixed columns before the others.
    std::multimap<int, QWidget *> tabs, raised;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TPlacedControl &c = controls[i];
        QWidget *w = m_widgets[i];
        const bool rate = c.Kind == TFieldControlKind::Number && layout.Member().RateHeight > 0 &&
                          layout.Member().RateFields.contains(c.FieldName);
        // The control's own height comes first, then the member's RateHeight for a rate column,
        // then the grid's height.
        w->setGeometry(c.Left, c.Top, c.Width,
                       c.Height > 0 ? c.Height : rate ? layout.Member().RateHeight : height);
        // With a null source nothing is bound, and outside the preview case below no control
        // becomes a tab stop either.
        if (c.Bound && source)
            bind(w, c.FieldName, source);
        if (readOnly)
            setReadOnly(w);
        // A control out of view is hidden as well, so that no key or click reaches it.
        w->setVisible(c.InView);
        bool tabStop = c.Bound && c.InView && source && !c.NoTab;
        // A settings preview's plain edit that its member lets take the focus.
        const bool previewFocus = layout.Preview() && layout.Member().PreviewEditsTakeFocus &&
                                  c.InView && qobject_cast<TQXDBEdit *>(w);
        // Replaces the rule above, so an edit can be a tab stop in the preview without a data
        // source. A column in PreviewNoTabFields still takes the focus by a click.
        if (previewFocus)
            tabStop = !layout.Member().PreviewNoTabFields.contains(c.FieldName);
        w->setFocusPolicy(tabStop ? Qt::StrongFocus : previewFocus ? Qt::ClickFocus : Qt::NoFocus);
        if (tabStop)
            tabs.emplace(c.TabOrder, w);
        if (c.InView)
            raised.emplace(c.Raised, w);
    }
    // Raised in ascending order, so that where two controls overlap the one placed last ends on
    // top. Controls that were never placed have 0 and lie lowest.
    for (const auto &[order, w] : raised)
        w->raise();
    QWidget *previous = nullptr;
    // Links each tab stop to the one before it, which chains them all in ascending tab order.
    for (const auto &[order, w] : tabs) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }

    for (int slot = 1; slot < int(m_labels.size()); ++slot) {
        QLabel *label = m_labels[std::size_t(slot)];
        if (!label)
            continue;
        const TSlotLabel &plan = layout.Label(slot);
        label->setText(plan.Caption);
        QPalette palette = label->palette();
        // The normal colour is read from the parent, since the label's own palette may still hold
        // the blue or red of an earlier Apply. Blue wins if both are set.
        palette.setColor(QPalette::WindowText,
                         plan.Blue  ? QColor(Qt::blue)
                         : plan.Red ? QColor(Qt::red)
                                    : area(label)->palette().color(QPalette::WindowText));
        label->setPalette(palette);
        const QFontMetrics metrics(label->font());
        // The label is made as wide as its text and hung from its right edge: a Right of 98 and a
        // caption 40 pixels wide give a left of 58. A new caption therefore needs a new geometry
        // as well.
        const int width = metrics.horizontalAdvance(plan.Caption);
        label->setGeometry(plan.Right - width, plan.Top, width, metrics.height());
        label->setVisible(plan.Visible);
    }
}
