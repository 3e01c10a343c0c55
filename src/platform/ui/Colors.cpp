/*
 * Translates between the program's integer colours and QColor. System colours are looked up in the
 * application palette at the time of the call, so a result kept by the caller does not follow a
 * later palette change.
 */
#include "platform/ui/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace ui {

namespace {
QPalette palette()
{
    // Without a GUI application object there is no application palette to ask, so a default one is
    // used.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::palette()
        : QPalette();
}
} // namespace

QColor toQColor(TColor c)
{
    // Read as RGB, the low bytes of clNone would give white and those of clDefault black.
    if (c == clNone || c == clDefault)
        return QColor();
    if (isSystemColor(c)) {
        const QPalette p = palette();
        switch (c) {
        case clWindow: return p.color(QPalette::Active, QPalette::Base);
        case clWindowText: return p.color(QPalette::Active, QPalette::Text);
        case clHighlight: return p.color(QPalette::Active, QPalette::Highlight);
        case clHighlightText: return p.color(QPalette::Active, QPalette::HighlightedText);
        case clBtnFace: return p.color(QPalette::Active, QPalette::Button);
        case clBtnShadow: return p.color(QPalette::Active, QPalette::Dark);
        case clGrayText: return p.color(QPalette::Disabled, QPalette::Text);
        case clBtnText: return p.color(QPalette::Active, QPalette::ButtonText);
        case clBtnHighlight: return p.color(QPalette::Active, QPalette::Light);
        case clInfoText: return p.color(QPalette::Active, QPalette::ToolTipText);
        case clInfoBk: return p.color(QPalette::Active, QPalette::ToolTipBase);
        default: return p.color(QPalette::Active, QPalette::Base);
        }
    }
    // Red is the low byte: 0x800000 gives blue 128.
    const quint32 v = quint32(c);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Alpha is dropped, and an invalid colour comes back as black, so clNone does not survive a round
// trip.
TColor fromQColor(const QColor &c)
{
    return rgbColor(c.red(), c.green(), c.blue());
}

} // namespace ui
