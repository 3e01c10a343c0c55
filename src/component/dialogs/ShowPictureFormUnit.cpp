#include "component/dialogs/ShowPictureFormUnit.h"

#include "Fun/QXFun.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/image/Picture.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>


QRect FitPictureRect(const QSize &panel, const QSize &picture)
{
    const int W = panel.width();
    const int H = panel.height() - 30;
    const int w = picture.width();
    const int h = picture.height();
    QSize size(w, h);
    if ((w > W || h > H) && w > 0 && h > 0) {
        bool widthStands = false;
        if (w > W) {
            size = QSize(W, int(RoundEven(double(W) / w * h)));
            widthStands = !(h > H) || size.height() <= H;
        }
        if (!widthStands)
            size = QSize(int(RoundEven(double(H) / h * w)), H);
    }
    const int left = panel.width() - size.width() > 0
                         ? int(RoundEven((panel.width() - size.width()) / 2.0))
                         : 0;
    const int top = panel.height() - size.height() > 30
                        ? int(RoundEven((panel.height() - size.height() - 30) / 2.0))
                        : 0;
    return QRect(QPoint(left, top), size);
}

TShowPictureForm::TShowPictureForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShowPictureForm"));
    setWindowTitle(QStringLiteral("图片浏览"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    QPalette white = Panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel2->setPalette(white);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel2);
    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setVisible(false);
    Label1 = new QWidget(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->setMouseTracking(true);
    Label1->installEventFilter(this);
    Panel2->installEventFilter(this);
    // Maximised over the free area of the screen the user works on. The window's own size is
    // that area too: a maximised window that was never given a size would be laid out to its
    // contents (an empty panel) at its show, and a window of no size is never put on the
    // screen, while its modal run goes on; without a window manager to maximise it, it still
    // covers the area.
    QWidget *active = ui::activeOwnerWindow();
    QScreen *screen = active && active->screen() ? active->screen() : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

bool TShowPictureForm::LoadPicture(const QString &fileName, const QString &typeName)
{
    const QString suffix = QFileInfo(typeName).suffix().toUpper();
    if (suffix != QLatin1String("BMP") && suffix != QLatin1String("JPG")
        && suffix != QLatin1String("JPEG"))
        return true;
    const QImage picture = image::loadPicture(fileName, typeName);
    if (picture.isNull()) {
        ShowPrompt(QStringLiteral("图形文件装载过程发生错误"));
        return false;
    }
    SetPicture(picture);
    return true;
}

void TShowPictureForm::SetPicture(const QImage &picture)
{
    m_picture = picture;
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->resize(picture.size());
    Image1->setVisible(!picture.isNull());
}

void TShowPictureForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TShowPictureForm::FormShow()
{
    raise();
    activateWindow();
    Label1->setGeometry(Panel2->rect());
    Label1->raise();
    if (m_picture.isNull())
        return;
    Image1->setGeometry(FitPictureRect(Panel2->size(), m_picture.size()));
}

bool TShowPictureForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel2 && event->type() == QEvent::Resize) {
        Label1->setGeometry(Panel2->rect());
        if (!m_picture.isNull() && !m_dragging)
            Image1->setGeometry(FitPictureRect(Panel2->size(), m_picture.size()));
    }
    if (watched != Label1)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        Label1MouseDown(mouse->button(), mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseMove:
        Label1MouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        Label1MouseUp();
        return true;
    default:
        return false;
    }
}

namespace {
// The picture's rectangle with its right and bottom edges included.
bool insidePicture(const QLabel *image, const QPoint &at)
{
    const QRect r = image->geometry();
    return image->isVisible() && at.x() >= r.left() && at.x() <= r.left() + r.width()
           && at.y() >= r.top() && at.y() <= r.top() + r.height();
}
} // namespace

void TShowPictureForm::Label1MouseDown(Qt::MouseButton button, const QPoint &at)
{
    if (button != Qt::LeftButton || !insidePicture(Image1, at))
        return;
    m_dragStart = at;
    m_pictureStart = Image1->pos();
    m_dragging = true;
}

void TShowPictureForm::Label1MouseMove(const QPoint &at)
{
    Label1->setCursor(insidePicture(Image1, at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (m_dragging)
        Image1->move(at.x() + m_pictureStart.x() - m_dragStart.x(),
                     at.y() + m_pictureStart.y() - m_dragStart.y());
}

void TShowPictureForm::Label1MouseUp()
{
    m_dragging = false;
}
