#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TQXEdit;

// The small modal dialogs of the product register. In each the OK button is also the Esc
// button; only closing by the frame gives Cancel.

// "产品库存提醒设置窗口": the three stock reminder switches, stored when 确定 is pressed.
class TSetEndproductMaxMinNumberForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSetEndproductMaxMinNumberForm(QWidget *parent = nullptr);
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
    QPushButton *Button_ok;
    void FormShow();
    void Button_okClick();

protected:
    void showEvent(QShowEvent *event) override;
};

// One number shown in a framed box, editable only with CanEdit; after OK the opener reads
// the box's text back. The price dialog and the initial stock dialog.
class TProductNumberForm : public QDialog
{
    Q_OBJECT
public:
    bool CanEdit = false;
    QLabel *Label1;
    TQXEdit *Edit1;
    QPushButton *Button_ok, *Button_Close;
    void FormShow();
    void Button_okClick();
    void Button_CloseClick();

protected:
    TProductNumberForm(QWidget *parent, const QString &caption, const QString &label,
                       int maxLength, QString &text, const QStringList &notes);
    void showEvent(QShowEvent *event) override;

private:
    QString &m_text;
};

// "产品成本价格输入、编辑、显示窗口"
class TCostPriceForm : public TProductNumberForm
{
    Q_OBJECT
public:
    explicit TCostPriceForm(QWidget *parent = nullptr);
    QString PriceText;
};

// "产品初始库存数量输入、显示窗口"
class TEndproduceInitNumberForm : public TProductNumberForm
{
    Q_OBJECT
public:
    explicit TEndproduceInitNumberForm(QWidget *parent = nullptr);
    QString NumberText;
};
