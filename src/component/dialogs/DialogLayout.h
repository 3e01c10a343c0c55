#pragma once
#include <QHBoxLayout>
#include <QString>
#include <QVBoxLayout>

#include <initializer_list>

class QAbstractButton;
class QLabel;

// The fixed parts of the program's dialogs, built the same way everywhere: a column of rows
// on the window, "caption + control" rows, and the closing row of buttons at the right.
namespace dialoglayout {

// One entry of a row or column: a widget or a nested layout, with its stretch factor.
struct Item
{
    Item(QWidget *w, int stretch = 0) : widget(w), stretch(stretch) {}
    Item(QLayout *l, int stretch = 0) : layout(l), stretch(stretch) {}
    QWidget *widget = nullptr;
    QLayout *layout = nullptr;
    int stretch = 0;
};

// Adds the items to `box` in order.
void add(QBoxLayout *box, std::initializer_list<Item> items);

// The window's own top-to-bottom layout holding `items`.
QVBoxLayout *column(QWidget *window, std::initializer_list<Item> items);

// "caption  control  trailing...": the control takes the spare width. An empty caption gives
// no label. The label belongs to `parent` and is the control's buddy.
QHBoxLayout *labelRow(QWidget *parent, const QString &caption, QWidget *control,
                      std::initializer_list<Item> trailing = {});
// The same with a label the window keeps (to show, hide or change it).
QHBoxLayout *labelRow(QLabel *label, QWidget *control, std::initializer_list<Item> trailing = {});

// The closing row: the buttons in order, pushed to the right edge.
QHBoxLayout *buttonRow(std::initializer_list<QAbstractButton *> buttons);

} // namespace dialoglayout
