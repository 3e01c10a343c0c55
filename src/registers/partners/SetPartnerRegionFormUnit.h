#pragma once
#include <QDialog>

class QPushButton;
class TQXEdit;

// The order number and the name of a partner region being added or edited from the region
// tree ("客户区域编辑窗口", "厂商区域编辑窗口"). The opener fills both boxes, shows it modally
// and, after OK, reads them back and writes the region row itself.
class TSetPartnerRegionForm : public QDialog
{
    Q_OBJECT
public:
    // `word`: "客户" or "厂商".
    TSetPartnerRegionForm(const QString &word, QWidget *parent = nullptr);

    TQXEdit *QXEdit1; // "排列序号"
    TQXEdit *QXEdit2; // the region name
    QPushButton *Button_ok;
    QPushButton *Button_Close;

    void FormShow();
    void Button_okClick();
    void Button_CloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_word;
};

class TSetClientRegionForm : public TSetPartnerRegionForm
{
    Q_OBJECT
public:
    explicit TSetClientRegionForm(QWidget *parent = nullptr);
};

class TSetProviderRegionForm : public TSetPartnerRegionForm
{
    Q_OBJECT
public:
    explicit TSetProviderRegionForm(QWidget *parent = nullptr);
};
