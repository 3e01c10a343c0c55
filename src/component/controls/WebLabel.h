#pragma once
#include "platform/ui/Colors.h"

#include <QLabel>
#include <QUrl>
#include <functional>

// A label that opens a web address when clicked (the about window). Only an http or https
// address is ever opened; the address is set by the program, never taken from stored data.
class TWebLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TWebLabel(QWidget *parent = nullptr);

    QString URLAdd() const { return m_url; }
    void SetURLAdd(const QString &url) { m_url = url; }
    ui::TColor ClickColor() const { return m_clickColor; }
    void SetClickColor(ui::TColor c) { m_clickColor = c; }
    ui::TColor HoverColor() const { return m_hoverColor; }
    void SetHoverColor(ui::TColor c) { m_hoverColor = c; }
    bool EnableHover() const { return m_enableHover; }
    void SetEnableHover(bool on);
    QColor TextColor() const;

    std::function<void(QObject *)> OnClick;
    std::function<void(QObject *)> OnHover;
    std::function<void(QObject *, const QString &errorMessage)> OnErrorLoading;

    // The address as it may be opened: an http or https URL with a host, or a file URL of an
    // existing folder; empty otherwise.
    static QUrl WebAddress(const QString &text);
    // How addresses are opened (the desktop's browser); tests put their own in.
    using Opener = std::function<bool(const QUrl &)>;
    static void SetOpener(Opener opener);

protected:
    virtual void ErrorLoading();
    virtual void Hover();
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void setTextColor(const QColor &c);
    QString m_url;
    ui::TColor m_clickColor = ui::clRed;
    ui::TColor m_hoverColor = 0x808000;
    bool m_enableHover = false;
    QColor m_remembered;
};
