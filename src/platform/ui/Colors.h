#pragma once
#include <QColor>
#include <QtGlobal>

namespace ui {

// A colour as the program stores and writes it: an integer 0x00BBGGRR (blue, green, red from
// the high byte down), or a system colour 0xFF0000nn that follows the desktop palette.
// Stored colours (the main window colour in the registry) keep this encoding.
using TColor = qint32;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// System colours, resolved through the application palette.
constexpr TColor clSystemColor = TColor(0xFF000000u);
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;

// No colour (a transparent brush); the colour a control's class gives by default.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr bool isSystemColor(TColor c) { return (quint32(c) & 0xFF000000u) == 0xFF000000u; }

// An RGB colour value from its red, green and blue parts.
constexpr TColor rgbColor(int red, int green, int blue)
{
    return TColor((quint32(blue & 0xFF) << 16) | (quint32(green & 0xFF) << 8) | quint32(red & 0xFF));
}

// The Qt colour of `c`: system colours from the application palette (an unknown system
// colour gives the window colour), clNone and clDefault an invalid QColor.
QColor toQColor(TColor c);
// The integer value of an RGB colour (system colours resolved first).
TColor fromQColor(const QColor &c);

} // namespace ui
