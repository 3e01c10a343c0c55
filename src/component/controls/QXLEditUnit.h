#pragma once
#include "component/controls/QXEditUnit.h"

#include <QFont>

class QLabel;

// The text-button edits: the area at the right edge holds a caption ("%" behind a rate field)
// and does nothing when clicked. A ButtonWidth of 0 or 1 hides the area.
class TQXLCustomComboEdit : public TQXButtonEditBase
{
    Q_OBJECT
public:
    explicit TQXLCustomComboEdit(QWidget *parent = nullptr);

    QLabel *ButtonLabel() const { return m_label; }
    QString ButtonCaption() const;
    void SetButtonCaption(const QString &caption);
    QFont ButtonFont() const;
    void SetButtonFont(const QFont &font);
    ui::TColor ButtonColor() const { return m_buttonColor; }
    void SetButtonColor(ui::TColor color);
    void SetButtonWidth(int width);

protected:
    QWidget *AreaWidget() const override;
    void keyPressEvent(QKeyEvent *event) override;
    virtual void KeyDownExtra(QKeyEvent *) {}
    virtual bool KeyPressExtra(QChar) { return true; }

private:
    QLabel *m_label;
    ui::TColor m_buttonColor;
};

class TQXLComboEdit : public TQXLCustomComboEdit
{
    Q_OBJECT
public:
    using TQXLCustomComboEdit::TQXLCustomComboEdit;
};

class TQXLDBComboEdit : public qxcontrols::TDataAwareButtonEdit<TQXLCustomComboEdit>
{
    Q_OBJECT
public:
    explicit TQXLDBComboEdit(QWidget *parent = nullptr) : TDataAwareButtonEdit(parent) {}
};
