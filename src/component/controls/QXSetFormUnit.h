#pragma once
#include "platform/ui/Colors.h"

#include <QObject>
#include <QPointer>

class QWidget;

class QObject;

// How one component of a window takes the window's input-method name (the control layer's
// ImeNameSetter for SetFormImeName): the two grids none; the edits and combo boxes with an
// EditType the name for etString, else none; the list boxes, the memo, the lookup controls and
// the find dialogs the name. Other components are left alone.
void SetImeNameByKind(QObject *component, const QString &imeName);

// The form-settings component every base form carries: on creation of the form it resets the
// input method of the form's data controls (they switch to CurrentImeName when entered).
class TQXSetForm : public QObject
{
    Q_OBJECT
public:
    explicit TQXSetForm(QWidget *ownerForm);

    int ScreenWidth = 0;
    QString DataBaseName;
    ui::TColor EditColor = ui::clWindow;
    ui::TColor ColorOnFocus = ui::clAqua;

    // Every data control of the owner but windowed controls with Tag 100 gets no input method.
    void ClearImeNames(const QString &unused = QString());
    void DoNothing() {}

private:
    QPointer<QWidget> m_owner;
};
