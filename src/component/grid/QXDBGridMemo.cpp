/*
 * Decodes a field's bytes into a picture each time the data link reports a change, and keeps one
 * shared window where a memo editor and that picture lie in the same place. Whoever uses the
 * window shows the one and hides the other.
 */
#include "component/grid/QXDBGridMemo.h"

#include "platform/data/Field.h"
#include "platform/ui/WindowFrame.h"

#include <QPainter>
#include <QPointer>
#include <QStackedLayout>

TDBImage::TDBImage(QWidget *parent) : QLabel(parent)
{
    m_link.OnDataChange = [this] { DataChange(); };
}

void TDBImage::DataChange()
{
    TField *f = m_link.Field();
    m_picture = f ? QImage::fromData(f->Value().toByteArray()) : QImage();
    update();
}

void TDBImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (!m_picture.isNull())
        p.drawImage(QPoint(0, 0), m_picture);
}

namespace {
// A QPointer turns null when its window is destroyed, so Exists() then answers false and
// Instance() makes a new window.
QPointer<TFormMemo> &theWindow()
{
    static QPointer<TFormMemo> w;
    return w;
}
} // namespace

TFormMemo::TFormMemo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      m_memo(new TQXDBMemo(this)), m_image(new TDBImage(this))
{
    setWindowTitle(QStringLiteral("Memofield"));
    auto *layout = new QStackedLayout(this);
    // StackAll leaves showing and hiding to the callers; StackOne would show only the layout's
    // current widget.
    layout->setStackingMode(QStackedLayout::StackAll);
    layout->addWidget(m_memo);
    layout->addWidget(m_image);
    m_image->hide();
    // A dialog border: the client area 461 by 161, fixed.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui::holdWindowSize(this, QSize(461, 161));
    ui::placeCentredOnScreen(this);
}

TFormMemo *TFormMemo::Instance()
{
    if (!theWindow())
        theWindow() = new TFormMemo;
    return theWindow();
}

bool TFormMemo::Exists()
{
    return !theWindow().isNull();
}
