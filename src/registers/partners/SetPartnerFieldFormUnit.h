#pragma once
#include "registers/fields/SelectFieldFormUnit.h"
#include "registers/fields/SetFieldFormUnit.h"

// The field settings of a partner: 22 slot buttons (number and name locked, the address row 21
// and the note row 22, stored as slot 26) over the preview of the edit window.
class TSetPartnerFieldForm : public TSetFieldForm
{
    Q_OBJECT
public:
    TSetPartnerFieldForm(const TFieldMember &member, const QString &word, QWidget *owner = nullptr);

protected:
    std::unique_ptr<TSelectFieldForm> CreateFieldDialog() override;
};

// "客户资料字段设置窗口"
class TSetClientFieldForm : public TSetPartnerFieldForm
{
    Q_OBJECT
public:
    explicit TSetClientFieldForm(QWidget *owner = nullptr);
};

// "厂商资料字段设置窗口"
class TSetProviderFieldForm : public TSetPartnerFieldForm
{
    Q_OBJECT
public:
    explicit TSetProviderFieldForm(QWidget *owner = nullptr);
};

// The one-field dialog of a partner layout.
class TSelectPartnerFieldForm : public TSelectFieldForm
{
    Q_OBJECT
public:
    using TSelectFieldForm::TSelectFieldForm;
};
class TSelectClientFieldForm : public TSelectPartnerFieldForm
{
    Q_OBJECT
public:
    explicit TSelectClientFieldForm(QWidget *owner = nullptr);
};
class TSelectProviderFieldForm : public TSelectPartnerFieldForm
{
    Q_OBJECT
public:
    explicit TSelectProviderFieldForm(QWidget *owner = nullptr);
};
