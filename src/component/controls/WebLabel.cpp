/*
 * Turns a label into a link whose address goes to a replaceable opener, by default the desktop's
 * own handler. A left press swaps in the click colour; the release puts the earlier colour back,
 * reports the click and then opens the address. WebAddress filters the address first, and one that
 * it refuses or the opener fails on ends in ErrorLoading.
 */
#include "component/controls/WebLabel.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMouseEvent>

namespace {

// One opener shared by all labels, built on first use, so SetOpener changes it for existing labels
// too.
TWebLabel::Opener &opener()
{
    static TWebLabel::Opener o = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return o;
}

} // namespace

TWebLabel::TWebLabel(QWidget *parent) : QLabel(parent)
{
    setText(QStringLiteral("网址"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setCursor(Qt::PointingHandCursor);
    setTextColor(ui::toQColor(ui::clBlue));
}

void TWebLabel::SetOpener(Opener o)
{
    opener() = o ? std::move(o) : [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

QUrl TWebLabel::WebAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid())
        return QUrl();
    // A local folder opens in the file manager; no local file is ever opened (or run).
    if (scheme == QLatin1String("file"))
        return QFileInfo(url.toLocalFile()).isDir() ? url : QUrl();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return QUrl();
    return url;
}

void TWebLabel::SetEnableHover(bool on)
{
    m_enableHover = on;
    // Without tracking, Qt sends move events only while a button is held, so hovering needs it.
    setMouseTracking(on);
}

QColor TWebLabel::TextColor() const
{
    return palette().color(QPalette::WindowText);
}

void TWebLabel::setTextColor(const QColor &c)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

void TWebLabel::ErrorLoading()
{
    if (OnErrorLoading)
        OnErrorLoading(this, QStringLiteral("Unable to load browser"));
}

void TWebLabel::Hover()
{
    if (OnHover)
        OnHover(this);
}

void TWebLabel::mousePressEvent(QMouseEvent *event)
{
    // Must be read before the click colour goes in, or the release would restore the click colour.
    m_remembered = TextColor();
    if (event->button() == Qt::LeftButton)
        setTextColor(ui::toQColor(m_clickColor));
    event->accept();
}

void TWebLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (m_remembered.isValid())
        setTextColor(m_remembered);
    if (OnClick && rect().contains(event->position().toPoint()))
        OnClick(this);
    const QUrl url = WebAddress(m_url);
    if (url.isEmpty() || !opener()(url))
        ErrorLoading();
}

void TWebLabel::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_enableHover)
        return;
    setTextColor(ui::toQColor(m_hoverColor));
    Hover();
}
