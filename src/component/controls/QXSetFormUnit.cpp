/*
 * Assigns or clears the input-method name of a form's controls, choosing by the runtime class of
 * each object. SetImeNameByKind handles one component, while ClearImeNames walks all descendants
 * of the owner form. Find dialogs keep the name in their own ImeName field; for widgets it goes
 * through ui::setImeName.
 */
#include "component/controls/QXSetFormUnit.h"

#include "component/find/FindFormDialogUnit.h"
#include "component/find/FindSimpleDialogUnit.h"
#include "component/grid/QXDBGridUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/ui/Controls.h"

#include <QWidget>

void SetImeNameByKind(QObject *component, const QString &imeName)
{
    // Tested before the widget cast, because a dialog component takes the name in its field and
    // needs no further handling.
    if (auto *dialog = qobject_cast<TFindDialogBase *>(component)) {
        dialog->ImeName = imeName;
        return;
    }
    auto *control = qobject_cast<QWidget *>(component);
    if (!control)
        return;
    // An edit whose type is not etString gets an empty name, which replaces one set earlier.
    const auto byType = [&](TEditTypes type) { return type == etString ? imeName : QString(); };
    if (qobject_cast<TQXDBGrid *>(control) || qobject_cast<TQXNDBGrid *>(control))
        ui::setImeName(control, QString());
    else if (auto *edit = qobject_cast<TQXLineEditBase *>(control)) {
        // TQXEdit, TQXDBEdit and the glyph-button edits; the text-button edits have no
        // input method of their own.
        if (!qobject_cast<TQXLCustomComboEdit *>(control))
            ui::setImeName(control, byType(edit->EditType()));
    } else if (auto *combo = qobject_cast<TQXComboBox *>(control))
        ui::setImeName(control, byType(combo->EditType()));
    else if (qobject_cast<TQXListBox *>(control) || qobject_cast<TQXDBMemo *>(control)
             || qobject_cast<TQXDBLookupListBox *>(control)
             || qobject_cast<TQXDBLookupComboBox *>(control))
        ui::setImeName(control, imeName);
}

TQXSetForm::TQXSetForm(QWidget *ownerForm) : QObject(ownerForm), m_owner(ownerForm) {}

void TQXSetForm::ClearImeNames(const QString &)
{
    // The QPointer turns null when the owner form is destroyed.
    if (!m_owner)
        return;
    // findChildren searches recursively, so controls nested in panels are reached too.
    for (QObject *object : m_owner->findChildren<QObject *>()) {
        if (auto *dialog = qobject_cast<TFindDialogBase *>(object)) {
            dialog->ImeName.clear();
            continue;
        }
        auto *control = qobject_cast<QWidget *>(object);
        // Find dialogs were dealt with above, so tag 100 does not exempt them.
        if (!control || ui::tag(control) == 100)
            continue;
        // Line edits of every family (TQXEdit, TQXDBEdit, the button edits), combo boxes,
        // memos, lookup lists and the two grids.
        if (qobject_cast<TQXLineEditBase *>(control) || qobject_cast<TQXComboBox *>(control)
            || qobject_cast<TQXDBMemo *>(control) || qobject_cast<TQXDBLookupComboBox *>(control)
            || qobject_cast<TQXDBLookupListBox *>(control) || qobject_cast<TQXListBox *>(control)
            || qobject_cast<TQXDBGrid *>(control) || qobject_cast<TQXNDBGrid *>(control))
            ui::setImeName(control, QString());
    }
}
