#pragma once
#include "platform/ui/Colors.h"

#include <QObject>
#include <QPointer>

class QWidget;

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
