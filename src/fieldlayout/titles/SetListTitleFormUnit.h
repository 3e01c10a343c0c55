#pragma once
#include <QDialog>

class QPushButton;
class QWidget;
class TQXEdit;

// The title of a user-titled sub-record list: the setting that stores it (named by the list's
// default title, whatever the title becomes) and the program-wide text the windows of the
// list caption themselves with.
struct TListTitle
{
    QString Setting; // "厂商联系人员"
    QString *Title;  // &ProviderTruckTitle
};

// A partner's two lists: its contacts and its affairs.
struct TListTitles
{
    TListTitle Truck;
    TListTitle Demand;
};

// "标题编辑修改窗口": renames one list of a partner. The opener sets the current title of the
// list to rename (`TruckTitle` for the contacts, `DemandTitle` for the affairs; one of them),
// shows the dialog modally and reads nothing back: "保存" stores the trimmed title under the
// list's setting and, when that succeeds, makes it the program-wide title.
class TSetListTitleForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSetListTitleForm(const TListTitles &lists, QWidget *owner = nullptr);

    QString TruckTitle;
    QString DemandTitle;

    QWidget *Panel1, *Panel2;
    TQXEdit *QXEdit1; // the title, at most 18 bytes of GBK text
    QPushButton *Button_ok, *Button_Close;

    void FormShow();
    void Button_okClick();
    void Button_CloseClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    const TListTitles &m_lists;
    bool m_shown = false;
};

// The provider's lists ("厂商联系人员", "厂商相关事物"; ProviderTruckTitle, ProviderDemandTitle).
const TListTitles &ProviderListTitleSettings();
// The client's ("客户联系人员", "客户相关事物"; ClientTruckTitle, ClientDemandTitle).
const TListTitles &ClientListTitleSettings();

class TSetProvidreTitleNameForm : public TSetListTitleForm
{
    Q_OBJECT
public:
    explicit TSetProvidreTitleNameForm(QWidget *owner = nullptr);
};

class TSetClientTitleNameForm : public TSetListTitleForm
{
    Q_OBJECT
public:
    explicit TSetClientTitleNameForm(QWidget *owner = nullptr);
};
