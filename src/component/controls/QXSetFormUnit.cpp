#include "component/controls/QXSetFormUnit.h"

#include "component/find/FindFormDialogUnit.h"
#include "component/find/FindSimpleDialogUnit.h"
#include "component/grid/QXDBGridUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/ui/Controls.h"

#include <QWidget>

TQXSetForm::TQXSetForm(QWidget *ownerForm) : QObject(ownerForm), m_owner(ownerForm) {}

void TQXSetForm::ClearImeNames(const QString &)
{
    if (!m_owner)
        return;
    for (QObject *object : m_owner->findChildren<QObject *>()) {
        if (auto *dialog = qobject_cast<TFindDialogBase *>(object)) {
            dialog->ImeName.clear();
            continue;
        }
        auto *control = qobject_cast<QWidget *>(object);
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
