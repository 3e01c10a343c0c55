/*
 * Joins Qt's font chooser, embedded as a plain child widget, and a colour list into one dialog
 * with a single OK and Cancel row. A caller presets it with SetFont and SetColor, runs it and
 * reads Font and Color. The colour is kept only as the data of the list's current entry.
 */
#include "platform/ui/FontDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace ui {

namespace {

struct TBasicColor
{
    // Written as 0xRRGGBB. QColor's constructor ignores the missing alpha byte and makes the
    // colour opaque.
    QRgb rgb;
    const char *name;
};

// The sixteen colours of the system's font dialog, in its order.
const TBasicColor kBasicColors[] = {
    {0x000000, "黑色"},   {0x800000, "褐红色"}, {0x008000, "绿色"},   {0x808000, "橄榄色"},
    {0x000080, "藏青色"}, {0x800080, "紫色"},   {0x008080, "蓝绿色"}, {0x808080, "灰色"},
    {0xC0C0C0, "银色"},   {0xFF0000, "红色"},   {0x00FF00, "酸橙色"}, {0xFFFF00, "黄色"},
    {0x0000FF, "蓝色"},   {0xFF00FF, "紫红色"}, {0x00FFFF, "水绿色"}, {0xFFFFFF, "白色"},
};

QIcon swatch(const QColor &color)
{
    QPixmap pixmap(24, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // A one-pixel outline covers one pixel more than the given width and height, so 23 by 11 just
    // fills the 24 by 12 pixmap. The border keeps white visible on a white list.
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

} // namespace

TFontDialog::TFontDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("字体"));
    Fonts = new QFontDialog(this);
    // A QFontDialog is a window of its own by default; as Qt::Widget it sits in the layout. A
    // native dialog could not be embedded this way, hence DontUseNativeDialog below, and NoButtons
    // leaves accepting to this dialog's own row.
    Fonts->setWindowFlags(Qt::Widget);
    Fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts);
    Colors = new QComboBox(this);
    for (const TBasicColor &c : kBasicColors)
        Colors->addItem(swatch(QColor(c.rgb)), QString::fromUtf8(c.name), QColor(c.rgb));
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *colorRow = new QHBoxLayout;
    auto *colorLabel = new QLabel(QStringLiteral("颜色(&C):"), this);
    colorLabel->setBuddy(Colors);
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(Colors);
    colorRow->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Fonts);
    layout->addLayout(colorRow);
    layout->addWidget(Buttons);
}

void TFontDialog::SetFont(const QFont &font)
{
    Fonts->setCurrentFont(font);
}

QFont TFontDialog::Font() const
{
    return Fonts->currentFont();
}

void TFontDialog::SetColor(const QColor &color)
{
    // The search compares the stored QColor values. A colour outside the sixteen is appended at
    // index 16 the first time, labelled like "#123456", and found there when it is set again.
    int index = Colors->findData(color);
    if (index < 0) {
        Colors->addItem(swatch(color), color.name(), color);
        index = Colors->count() - 1;
    }
    Colors->setCurrentIndex(index);
}

QColor TFontDialog::Color() const
{
    return Colors->currentData().value<QColor>();
}

} // namespace ui
