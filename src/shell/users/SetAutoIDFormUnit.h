#pragma once
#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QGroupBox;
class QButtonGroup;
class QPushButton;

// A titled group of exclusive choices whose item number is read and set.
class TSettingRadioGroup
{
public:
    TSettingRadioGroup(QWidget *parent, const QString &title, const QStringList &items);
    QGroupBox *box() const { return m_box; }
    int ItemIndex() const;
    // An index outside the items selects none.
    void SetItemIndex(int index);
    // The choice of one item, to drive it like a click.
    void Choose(int index);

private:
    QGroupBox *m_box;
    QButtonGroup *m_group;
};

// The numbering, display, receipt, payment and stock-price settings of SYS_ID_TABLE in one
// modal window; 确定 (and Escape) writes every setting and updates the program-wide variables.
class TSetAutoIDForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSetAutoIDForm(QWidget *parent = nullptr);
    ~TSetAutoIDForm() override;

    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6,
        *CheckBox7, *CheckBox8, *CheckBox9, *CheckBox10, *CheckBox11, *CheckBox12, *CheckBox13,
        *CheckBox14;
    TSettingRadioGroup *RadioGroup1, *RadioGroup2, *RadioGroup3, *RadioGroup4, *RadioGroup5;
    QPushButton *Button_ok;

    void FormShow();
    void Button_okClick();

    // The switch boxes with the name of their setting, in the order 确定 writes them.
    struct TSwitch
    {
        QCheckBox *box;
        QString name;
    };
    QList<TSwitch> Switches() const;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override; // Escape confirms

private:
    bool m_shown = false;
};
