#pragma once
#include "platform/ui/Colors.h"

#include <QWidget>

enum TBorderLine { blNone, blRaised, blLowered };
enum TTextStyle { txNone, txLowered, txRaised };

// A flat coloured panel with border lines, a drop shadow to the right and below and an
// embossed caption: the title bands of the record and bill windows. Child controls are laid
// out on the face.
class TQXPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TQXPanel(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    // Left, right or centre.
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment a);
    TBorderLine BorderLine() const { return m_borderLine; }
    void SetBorderLine(TBorderLine b);
    ui::TColor Color() const { return m_color; }
    void SetColor(ui::TColor c);
    ui::TColor Color_High() const { return m_colorHigh; }
    void SetColor_High(ui::TColor c);
    ui::TColor Color_Low() const { return m_colorLow; }
    void SetColor_Low(ui::TColor c);
    ui::TColor FaceColor() const { return m_faceColor; }
    void SetFaceColor(ui::TColor c);
    ui::TColor ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(ui::TColor c);
    int ShadowWidth() const { return m_shadowWidth; }
    // Limited to 0..10.
    void SetShadowWidth(int width);
    TTextStyle TextStyle() const { return m_textStyle; }
    void SetTextStyle(TTextStyle s);
    // The look of the windows' bands and header faces: no border lines, no shadow, no caption
    // embossing, the whole control in `face`.
    void SetFlat(ui::TColor face);

    // The face and shadow rectangles as painted.
    QRect FaceRect() const;
    QRect ShadowRect() const;
    QSize sizeHint() const override { return QSize(185, 41); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    template <class T> void change(T &member, T value);
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    TBorderLine m_borderLine = blRaised;
    ui::TColor m_color = ui::clBtnFace;
    ui::TColor m_colorHigh = 0xE0E8E8;
    ui::TColor m_colorLow = 0x688DA2;
    ui::TColor m_faceColor = ui::clBtnFace;
    ui::TColor m_shadowColor = 0x808080;
    int m_shadowWidth = 2;
    TTextStyle m_textStyle = txRaised;
};
