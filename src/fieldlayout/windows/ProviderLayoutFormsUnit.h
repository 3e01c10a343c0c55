#pragma once
#include "registers/fields/SelectFieldFormUnit.h"
#include "registers/fields/SetFieldFormUnit.h"

#include <memory>

class QPushButton;
class TSetListTitleForm;

// A settings window of a user-titled sub-record list: captioned with the list's title, with a
// button "修改标题" that opens the title dialog on that title and then closes the window (the
// opener takes the new title into its captions).
class TSetTitledFieldForm : public TSetFieldForm
{
    Q_OBJECT
public:
    // `title`: the program-wide title of the list; `affairs`: the list is the affair list
    // (else the contact list).
    TSetTitledFieldForm(const TFieldMember &member, const QString *title, bool affairs,
                        QWidget *owner = nullptr);

    QPushButton *BitBtn1; // "修改标题"

    void BitBtn1Click();

protected:
    virtual std::unique_ptr<TSetListTitleForm> CreateTitleDialog() = 0;

private:
    const QString *m_title;
    bool m_affairs;
};

// "<contact title>资料字段设置窗口" and its slot dialog.
class TSelectProviderTruckFieldForm : public TSelectFieldForm
{
    Q_OBJECT
public:
    explicit TSelectProviderTruckFieldForm(QWidget *owner = nullptr);
};
class TSetProviderTruckFieldForm : public TSetTitledFieldForm
{
    Q_OBJECT
public:
    explicit TSetProviderTruckFieldForm(QWidget *owner = nullptr);

protected:
    std::unique_ptr<TSelectFieldForm> CreateFieldDialog() override;
    std::unique_ptr<TSetListTitleForm> CreateTitleDialog() override;
};

// "<affair title>资料字段设置窗口" and its slot dialog.
class TSelectProviderDemandFieldForm : public TSelectFieldForm
{
    Q_OBJECT
public:
    explicit TSelectProviderDemandFieldForm(QWidget *owner = nullptr);
};
class TSetProviderDemandFieldForm : public TSetTitledFieldForm
{
    Q_OBJECT
public:
    explicit TSetProviderDemandFieldForm(QWidget *owner = nullptr);

protected:
    std::unique_ptr<TSelectFieldForm> CreateFieldDialog() override;
    std::unique_ptr<TSetListTitleForm> CreateTitleDialog() override;
};

// "厂商产品报价字段设置窗口" and its slot dialog.
class TSelectProviderEndproductFieldForm : public TSelectFieldForm
{
    Q_OBJECT
public:
    explicit TSelectProviderEndproductFieldForm(QWidget *owner = nullptr);
};
class TSetProviderEndproductFieldForm : public TSetFieldForm
{
    Q_OBJECT
public:
    explicit TSetProviderEndproductFieldForm(QWidget *owner = nullptr);

protected:
    std::unique_ptr<TSelectFieldForm> CreateFieldDialog() override;
};

// "销售产品报价字段设置窗口" and its slot dialog.
class TSelectClientEndproductFieldForm : public TSelectFieldForm
{
    Q_OBJECT
public:
    explicit TSelectClientEndproductFieldForm(QWidget *owner = nullptr);
};
class TSetClientEndproductFieldForm : public TSetFieldForm
{
    Q_OBJECT
public:
    explicit TSetClientEndproductFieldForm(QWidget *owner = nullptr);

protected:
    std::unique_ptr<TSelectFieldForm> CreateFieldDialog() override;
};
