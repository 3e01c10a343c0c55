#pragma once
#include "registers/fields/SelectFieldFormUnit.h"
#include "registers/fields/SetFieldFormUnit.h"

#include <functional>
#include <memory>

class TQXQuery;

// The field layout windows of purchase and sale bill headers and lines: the settings window
// of the engine over a member of BillLayoutMembersUnit.h, and its slot dialog.
class TSelectBillFieldForm : public TSelectFieldForm
{
    Q_OBJECT
public:
    using TSelectFieldForm::TSelectFieldForm;
};

class TSetBillFieldForm : public TSetFieldForm
{
    Q_OBJECT
public:
    using MakeDialog = std::function<std::unique_ptr<TSelectFieldForm>(QWidget *owner)>;
    TSetBillFieldForm(const TFieldMember &member, const QString &caption, MakeDialog dialog,
                      QWidget *owner = nullptr);

protected:
    std::unique_ptr<TSelectFieldForm> CreateFieldDialog() override;

private:
    MakeDialog m_dialog;
};

// "产品采购单据表头字段设置窗口" and its slot dialog.
class TSelectStockMasterFieldForm : public TSelectBillFieldForm
{
    Q_OBJECT
public:
    explicit TSelectStockMasterFieldForm(QWidget *owner = nullptr);
};
class TSetStockMasterFieldForm : public TSetBillFieldForm
{
    Q_OBJECT
public:
    explicit TSetStockMasterFieldForm(QWidget *owner = nullptr);
};

// "产品销售单据表头字段设置窗口" and its slot dialog.
class TSelectSellMasterFieldForm : public TSelectBillFieldForm
{
    Q_OBJECT
public:
    explicit TSelectSellMasterFieldForm(QWidget *owner = nullptr);
};
class TSetSellMasterFieldForm : public TSetBillFieldForm
{
    Q_OBJECT
public:
    explicit TSetSellMasterFieldForm(QWidget *owner = nullptr);
};

// "产品采购明细资料字段设置窗口" and its slot dialog.
class TSelectStockDetailFieldForm : public TSelectBillFieldForm
{
    Q_OBJECT
public:
    explicit TSelectStockDetailFieldForm(QWidget *owner = nullptr);
};
class TSetStockDetailFieldForm : public TSetBillFieldForm
{
    Q_OBJECT
public:
    explicit TSetStockDetailFieldForm(QWidget *owner = nullptr);
};

// "产品销售明细资料字段设置窗口" and its slot dialog.
class TSelectSellDetailFieldForm : public TSelectBillFieldForm
{
    Q_OBJECT
public:
    explicit TSelectSellDetailFieldForm(QWidget *owner = nullptr);
};
class TSetSellDetailFieldForm : public TSetBillFieldForm
{
    Q_OBJECT
public:
    explicit TSetSellDetailFieldForm(QWidget *owner = nullptr);
};

// Shows a layout window over the opener's layout query, as the bill lists do; whether a slot
// was visited.
bool EditBillLayout(TSetBillFieldForm &window, TQXQuery &layout);
