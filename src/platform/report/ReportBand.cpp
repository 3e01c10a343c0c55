/*
 * Creates the items of a band and finds them by name. Each creator hands a new item to add() and
 * then sets its geometry in millimetres.
 */
#include "platform/report/ReportBand.h"

namespace report {

// The returned pointer does not own the label: the band holds it through a unique_ptr, so the
// pointer stays valid as more items are added.
Label *Band::addLabel(const QString &caption, const QRectF &mm, const QString &name)
{
    Label *label = add(std::make_unique<Label>(caption, name));
    label->setGeometry(mm);
    return label;
}

DataText *Band::addDataText(const QString &fieldName, const QRectF &mm, const QString &name)
{
    DataText *text = add(std::make_unique<DataText>(fieldName, name));
    text->setGeometry(mm);
    return text;
}

SystemData *Band::addSystemData(SystemData::Kind kind, const QRectF &mm, const QString &name)
{
    SystemData *data = add(std::make_unique<SystemData>(kind, name));
    data->setGeometry(mm);
    return data;
}

Shape *Band::addShape(Shape::Kind kind, const QRectF &mm, const QString &name)
{
    Shape *shape = add(std::make_unique<Shape>(kind, name));
    shape->setGeometry(mm);
    return shape;
}

// Names need not be unique: the item added first wins, and null means no match.
ReportItem *Band::item(const QString &name) const
{
    for (const auto &item : m_items) {
        if (item->name() == name)
            return item.get();
    }
    return nullptr;
}

} // namespace report
