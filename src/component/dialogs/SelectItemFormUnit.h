#pragma once
#include <QDialog>
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// A group of radio buttons with an item index (−1: none chosen).
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget *parent = nullptr);
    void AddItem(const QString &text);
    void ClearItems();
    int Count() const { return int(m_buttons.size()); }
    QString Item(int index) const;
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton *Button(int index) const { return m_buttons.value(index); }

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    QButtonGroup *m_group;
    QVBoxLayout *m_layout;
    QList<QRadioButton *> m_buttons;
};

// The radio-choice windows: the opener adds the items, shows the window and reads Choice
// (the item from 1) after OK.
class TSelectItemBase : public QDialog
{
    Q_OBJECT
public:
    int Choice = 0;
    TRadioGroup *RadioGroup;
    QPushButton *Button_ok;

    void FormShow();
    void Button_okClick();

protected:
    explicit TSelectItemBase(QWidget *parent, bool withClose);
    void showEvent(QShowEvent *event) override;
    QPushButton *m_close = nullptr;
};

// "打印选择窗口" without a way out but 确定 (Esc presses it too).
class TSelectItemForm : public TSelectItemBase
{
    Q_OBJECT
public:
    explicit TSelectItemForm(QWidget *parent = nullptr);

protected:
    void reject() override {}
};
