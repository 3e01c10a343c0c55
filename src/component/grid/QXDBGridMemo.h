#pragma once
#include "component/controls/QXEditUnit.h"

#include <QDialog>
#include <QLabel>

// A picture field shown in a label: the field's bytes decoded as an image.
class TDBImage : public QLabel
{
    Q_OBJECT
public:
    explicit TDBImage(QWidget *parent = nullptr);
    void SetDataSource(TDataSource *source) { m_link.SetDataSource(source); }
    TDataSource *DataSource() const { return m_link.DataSource(); }
    void SetDataField(const QString &name) { m_link.SetFieldName(name); }
    QString DataField() const { return m_link.FieldName(); }
    QImage Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void DataChange();
    TFieldDataLink m_link;
    QImage m_picture;
};

// The window that shows a memo, blob or picture cell of the older grid: stays on top, one for
// the whole program, created at the first click that needs it.
class TFormMemo : public QDialog
{
    Q_OBJECT
public:
    explicit TFormMemo(QWidget *parent = nullptr);

    // The one window, made when first asked for.
    static TFormMemo *Instance();
    static bool Exists();

    TQXDBMemo *Memo() const { return m_memo; }
    TDBImage *Image() const { return m_image; }

private:
    TQXDBMemo *m_memo;
    TDBImage *m_image;
};
