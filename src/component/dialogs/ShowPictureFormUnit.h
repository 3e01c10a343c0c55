#pragma once
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>

class QLabel;

// Where a picture of `picture` size goes on a panel of `panel` size: scaled down (keeping its
// proportions) to fit the panel less 30 pixels of height, then centred.
QRect FitPictureRect(const QSize &panel, const QSize &picture);

// "图片浏览": one picture, fitted into the maximised window and moved with the mouse.
class TShowPictureForm : public QDialog
{
    Q_OBJECT
public:
    explicit TShowPictureForm(QWidget *parent = nullptr);

    QWidget *Panel2;
    QLabel *Image1;
    QWidget *Label1;

    // Loads FileName, the format from the extension of TypeName: ".BMP", ".JPG" or ".JPEG".
    // Any other extension loads nothing and still gives true; a file that cannot be read gives
    // "图形文件装载过程发生错误" and false.
    bool LoadPicture(const QString &fileName, const QString &typeName);
    // Shows a picture already decoded.
    void SetPicture(const QImage &picture);
    QImage Picture() const { return m_picture; }

    void FormShow();
    void Label1MouseDown(Qt::MouseButton button, const QPoint &at);
    void Label1MouseMove(const QPoint &at);
    void Label1MouseUp();
    bool Dragging() const { return m_dragging; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QImage m_picture;
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_pictureStart;
};
