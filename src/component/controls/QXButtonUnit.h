#pragma once
#include "platform/ui/Colors.h"

#include <QAbstractButton>
#include <QPixmap>

namespace qxbutton {
// The nine caption positions; the picture goes to the opposite side.
enum TAlignment {
    alTopLeft, alTopCenter, alTopRight,
    alMiddleLeft, alMiddleCenter, alMiddleRight,
    alBottomLeft, alBottomCenter, alBottomRight
};
} // namespace qxbutton

enum TButtonBevel { bbLowered, bbNone, bbRaised };
enum TButtonStyleFlag { bsAutoSize = 1, bsCenter = 2, bsStretch = 4, bsShowFocus = 8, bsShowKey = 16 };
using TButtonStyle = int;

// A push button drawn with a bevel, a picture and a caption at one of nine positions (the
// large buttons of the main window).
class TQXButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum TDrawState { Normal, Pressed, Disabled };

    explicit TQXButton(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); update(); }
    qxbutton::TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(qxbutton::TAlignment a) { m_alignment = a; update(); }
    TButtonBevel BevelStyle() const { return m_bevelStyle; }
    void SetBevelStyle(TButtonBevel b) { m_bevelStyle = b; update(); }
    int BevelSize() const { return m_bevelSize; }
    // At least 1.
    void SetBevelSize(int size) { m_bevelSize = size > 0 ? size : 1; update(); }
    ui::TColor Color() const { return m_color; }
    void SetColor(ui::TColor c) { m_color = c; update(); }
    QPixmap Picture() const { return m_picture; }
    void SetPicture(const QPixmap &picture);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int spacing);
    TButtonStyle Style() const { return m_style; }
    void SetStyle(TButtonStyle style);

    TDrawState DrawState() const { return m_state; }
    QSize sizeHint() const override { return QSize(75, 25); }

    // The face colour raised or lowered by 64 in each of red, green and blue.
    static QColor Lighter(ui::TColor c);
    static QColor Darker(ui::TColor c);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setState(TDrawState s);
    void drawCaption(QPainter &p, int offset, const QColor &color);
    qxbutton::TAlignment m_alignment = qxbutton::alMiddleCenter;
    TButtonBevel m_bevelStyle = bbRaised;
    int m_bevelSize = 2;
    ui::TColor m_color = ui::clBtnFace;
    QPixmap m_picture;
    int m_spacing = 2;
    TButtonStyle m_style = bsCenter | bsShowFocus | bsShowKey;
    TDrawState m_state = Normal;
};
