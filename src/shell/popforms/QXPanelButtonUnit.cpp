#include "shell/popforms/QXPanelButtonUnit.h"

#include "platform/ui/Application.h"

#include <QGridLayout>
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

void TButtonPlaces::Set(QWidget *button, int left, int top, int width, int height)
{
    for (TButtonPlace &place : Places)
        if (place.Button == button) {
            place = {button, left, top, width, height};
            return;
        }
    Places.push_back({button, left, top, width, height});
}

const TButtonPlace *TButtonPlaces::Find(const QWidget *button) const
{
    for (const TButtonPlace &place : Places)
        if (place.Button == button)
            return &place;
    return nullptr;
}

void TButtonPlaces::ApplyTo(QWidget *panel) const
{
    if (!panel || Places.empty())
        return;
    // The row layout would move the buttons again; the buttons stay children of the panel.
    delete panel->layout();
    if (PanelHeight > 0)
        panel->setFixedHeight(PanelHeight);
    for (QPushButton *button : panel->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
        if (const TButtonPlace *place = Find(button))
            button->setGeometry(place->Left, place->Top, place->Width, place->Height);
        else
            button->hide();
    }
}

void SetButtonRows(QWidget *panel, std::initializer_list<std::initializer_list<QWidget *>> rows)
{
    delete panel->layout();
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    int row = 0;
    for (const auto &line : rows) {
        int column = 0;
        for (QWidget *button : line)
            grid->addWidget(button, row, column++);
        ++row;
    }
}
