#include "shell/popforms/QXPanelButtonUnit.h"

#include "platform/ui/Application.h"

#include <QLayout>

TQXPanelButton::TQXPanelButton(const QString &name, const QString &caption, QWidget *panel)
    : QPushButton(caption, panel)
{
    setObjectName(name);
    setAutoDefault(false);
    if (panel && panel->layout())
        panel->layout()->addWidget(this);
    connect(this, &QPushButton::clicked, ui::handled(this, [this] {
                if (OnClick)
                    OnClick(this);
            }));
}

bool RunPanelKey(const TPanelKeys &keys, int key, QWidget *form)
{
    for (const auto &entry : keys) {
        if (entry.first != key)
            continue;
        // A named variable: clang takes no structured binding into a lambda.
        TQXPanelButton *button = entry.second;
        if (!button || !button->OnClick || !button->isEnabled() ||
            !(button->isVisibleTo(form) || button->KeyWhileHidden))
            return false;
        ui::handled(form, [&] { button->OnClick(form); })();
        return true;
    }
    return false;
}
