/*
 * Declares the label's properties, which hold its whole visible state, and the hooks through which
 * it reports the mouse. Setters that can alter the measured size or the accelerator are
 * implemented out of line, while those that only change a colour store it and repaint.
 */
#pragma once
#include "platform/ui/Colors.h"

#include <QPointer>
#include <QWidget>
#include <functional>

// The raised types put the light copy up and to the left of the text, the insert types down and to
// the right. The heavy variants add a dark copy on the opposite side.
enum TDrawType { dtNone, dtShadow, dtLightRaised, dtHeavyRaised, dtLightInsert, dtHeavyInsert };

// A label drawn raised, inset or with a shadow (window titles and captions).
class TCustomExtLabel : public QWidget
{
    Q_OBJECT
public:
    explicit TCustomExtLabel(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    // Left, right or centre.
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment a);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    TDrawType DrawType() const { return m_drawType; }
    void SetDrawType(TDrawType t);
    ui::TColor LightColor() const { return m_lightColor; }
    void SetLightColor(ui::TColor c) { m_lightColor = c; update(); }
    ui::TColor DarkColor() const { return m_darkColor; }
    void SetDarkColor(ui::TColor c) { m_darkColor = c; update(); }
    int ShadowIndent() const { return m_shadowIndent; }
    // Values outside -50..50 are ignored.
    void SetShadowIndent(int indent);
    bool ShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool on);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool on);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool on);
    // The background colour; clDefault follows the parent (ParentColor).
    ui::TColor Color() const { return m_color; }
    void SetColor(ui::TColor c) { m_color = c; update(); }
    QWidget *FocusControl() const { return m_focusControl; }
    void SetFocusControl(QWidget *control) { m_focusControl = control; }

    // Called with the label itself as the argument; may be left empty.
    std::function<void(QObject *)> OnMouseEnter;
    std::function<void(QObject *)> OnMouseLeave;

    // Sizes the label to its text as drawn (when AutoSize).
    void AdjustBounds();
    // The measured size when AutoSize, else the size as set.
    QSize sizeHint() const override { return m_autoSize ? m_measured : size(); }

protected:
    // These two call the callbacks, so an override that skips the base version silences them.
    virtual void MouseEnter();
    virtual void MouseLeave();
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int textFlags(bool forSize) const;
    void updateShortcut();
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_autoSize = true;
    TDrawType m_drawType = dtLightRaised;
    ui::TColor m_lightColor = ui::clWhite;
    ui::TColor m_darkColor = ui::clBlack;
    // In pixels, down and to the right when positive; a negative value moves the text instead of
    // the shadow.
    int m_shadowIndent = 2;
    bool m_showAccelChar = true;
    bool m_transparent = false;
    bool m_wordWrap = false;
    ui::TColor m_color = ui::clDefault;
    // Not owned. The pointer turns null when the control is destroyed, and event checks it before
    // use.
    QPointer<QWidget> m_focusControl;
    // The id from grabShortcut, or 0 while no accelerator is held.
    int m_shortcutId = 0;
    // Starts at the size the constructor gives the label, and is then written by AdjustBounds
    // alone.
    QSize m_measured{66, 18};
};

// Adds only its own class name for Qt's meta-object system; the behaviour is inherited whole.
class TQX3DLabel : public TCustomExtLabel
{
    Q_OBJECT
public:
    using TCustomExtLabel::TCustomExtLabel;
};
