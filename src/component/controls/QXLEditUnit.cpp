/*
 * Puts a caption label into the button area of an edit and manages its text, font, colour and
 * width. The label is a child of the area and reaches the base class through AreaWidget; width and
 * placement go through the base's SetAreaWidth and PlaceArea.
 */
#include "component/controls/QXLEditUnit.h"

#include <QKeyEvent>
#include <QLabel>

using namespace qxcontrols;

// This family filters etTime too: digits, ":", backspace and Enter.
TQXLCustomComboEdit::TQXLCustomComboEdit(QWidget *parent)
    : TQXButtonEditBase(parent, true), m_label(new QLabel(ButtonArea())), m_buttonColor(Color())
{
    // The caption takes the size of the edit's font, given in points or in pixels.
    QFont f = m_label->font();
    // pixelSize() is -1 for a font set in points, so the unit in use has to be found before the
    // size is copied.
    if (const QFont own = font(); own.pixelSize() > 0)
        f.setPixelSize(own.pixelSize());
    else if (own.pointSizeF() > 0)
        f.setPointSizeF(own.pointSizeF());
    m_label->setFont(f);
    m_label->move(0, 2);
    m_label->setAutoFillBackground(true);
    SetButtonColor(Color());
    SetAreaWidth(21);
}

QWidget *TQXLCustomComboEdit::AreaWidget() const
{
    return m_label;
}

QString TQXLCustomComboEdit::ButtonCaption() const
{
    return m_label->text();
}

void TQXLCustomComboEdit::SetButtonCaption(const QString &caption)
{
    m_label->setText(caption);
    m_label->move(m_label->x(), 2);
    PlaceArea();
}

QFont TQXLCustomComboEdit::ButtonFont() const
{
    return m_label->font();
}

void TQXLCustomComboEdit::SetButtonFont(const QFont &font)
{
    m_label->setFont(font);
}

void TQXLCustomComboEdit::SetButtonColor(ui::TColor color)
{
    m_buttonColor = color;
    QPalette p = m_label->palette();
    p.setColor(QPalette::Window, ui::toQColor(color));
    m_label->setPalette(p);
}

void TQXLCustomComboEdit::SetButtonWidth(int width)
{
    if (width == ButtonWidth())
        return;
    // On a visible edit 100 pixels wide, 99 is taken and 100 is ignored; a hidden edit takes the
    // width unchecked.
    if (width < this->width() || !isVisible())
        SetAreaWidth(width);
}

void TQXLCustomComboEdit::keyPressEvent(QKeyEvent *event)
{
    // The hook sees the key before KeyPressCommon gets the character filter.
    KeyDownExtra(event);
    KeyPressCommon(event, [this](QChar key) { return KeyPressExtra(key); });
}

