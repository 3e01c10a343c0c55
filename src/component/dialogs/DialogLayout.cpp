/*
 * Builds dialog rows and columns from short item lists, with add() as the shared step that puts
 * widgets and nested layouts into a box. Rows are created without a parent, so the caller must
 * place them in a column or another layout, which then takes them over.
 */
#include "component/dialogs/DialogLayout.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace dialoglayout {

void add(QBoxLayout *box, std::initializer_list<Item> items)
{
    for (const Item &item : items) {
        // An item holding neither a widget nor a layout is skipped, so a null pointer leaves no
        // gap.
        if (item.widget)
            box->addWidget(item.widget, item.stretch);
        else if (item.layout)
            box->addLayout(item.layout, item.stretch);
    }
}

QVBoxLayout *column(QWidget *window, std::initializer_list<Item> items)
{
    // Passing the window installs the layout on it, so the window must not have one yet.
    auto *layout = new QVBoxLayout(window);
    add(layout, items);
    return layout;
}

QHBoxLayout *labelRow(QLabel *label, QWidget *control, std::initializer_list<Item> trailing)
{
    auto *row = new QHBoxLayout;
    if (label) {
        label->setBuddy(control);
        row->addWidget(label);
    }
    row->addWidget(control, 1);
    add(row, trailing);
    return row;
}

QHBoxLayout *labelRow(QWidget *parent, const QString &caption, QWidget *control,
                      std::initializer_list<Item> trailing)
{
    return labelRow(caption.isEmpty() ? nullptr : new QLabel(caption, parent), control, trailing);
}

QHBoxLayout *buttonRow(std::initializer_list<QAbstractButton *> buttons)
{
    auto *row = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes the buttons right.
    row->addStretch();
    for (QAbstractButton *button : buttons)
        row->addWidget(button);
    return row;
}

} // namespace dialoglayout
