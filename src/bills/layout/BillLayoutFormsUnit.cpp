/*
 * Supplies the purchase and sale layout windows, each a thin class that picks a member, a caption
 * and an object name. A settings window and its slot dialog take the same member accessor, so both
 * work on one set of field kinds. The settings window holds a factory for its dialog, which
 * CreateFieldDialog runs on demand. EditBillLayout ties such a window to a query and runs it.
 */
#include "bills/layout/BillLayoutFormsUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "bills/layout/BillLayoutMembersUnit.h"
#include "platform/text/Utf8.h"

// The factory is stored only after the base constructor has finished, so it cannot be used while
// the base is being built. It must not be empty: calling an empty std::function throws.
TSetBillFieldForm::TSetBillFieldForm(const TFieldMember &member, const QString &caption,
                                     MakeDialog dialog, QWidget *owner)
    : TSetFieldForm(member, owner), m_dialog(std::move(dialog))
{
    setWindowTitle(caption);
}

// The settings window passes itself as the dialog's owner, while the returned unique_ptr gives the
// caller the duty of deleting the dialog.
std::unique_ptr<TSelectFieldForm> TSetBillFieldForm::CreateFieldDialog()
{
    return m_dialog(this);
}

// The query must be set before exec, which blocks until the window closes. The window keeps the
// bare pointer afterwards, so the query has to outlive its use. The result comes from Changed, not
// from how the window was closed.
bool EditBillLayout(TSetBillFieldForm &window, TQXQuery &layout)
{
    window.FieldData = &layout;
    ForceFocus(&window);
    window.exec();
    return window.Changed;
}

TSelectStockMasterFieldForm::TSelectStockMasterFieldForm(QWidget *owner)
    : TSelectBillFieldForm(StockMasterSettingsMember(), owner)
{
    setObjectName(QStringLiteral("SelectStockMasterFieldForm"));
}

// The lambda captures nothing, so it stays valid for as long as the base keeps it.
TSetStockMasterFieldForm::TSetStockMasterFieldForm(QWidget *owner)
    : TSetBillFieldForm(StockMasterSettingsMember(), u8("产品采购单据表头字段设置窗口"),
                        [](QWidget *o) { return std::make_unique<TSelectStockMasterFieldForm>(o); },
                        owner)
{
    setObjectName(QStringLiteral("SetStockMasterFieldForm"));
}

TSelectSellMasterFieldForm::TSelectSellMasterFieldForm(QWidget *owner)
    : TSelectBillFieldForm(SellMasterSettingsMember(), owner)
{
    setObjectName(QStringLiteral("SelectSellMasterFieldForm"));
}

TSetSellMasterFieldForm::TSetSellMasterFieldForm(QWidget *owner)
    : TSetBillFieldForm(SellMasterSettingsMember(), u8("产品销售单据表头字段设置窗口"),
                        [](QWidget *o) { return std::make_unique<TSelectSellMasterFieldForm>(o); },
                        owner)
{
    setObjectName(QStringLiteral("SetSellMasterFieldForm"));
}

TSelectStockDetailFieldForm::TSelectStockDetailFieldForm(QWidget *owner)
    : TSelectBillFieldForm(StockDetailSettingsMember(), owner)
{
    setObjectName(QStringLiteral("SelectStockDetailFieldForm"));
}

// Header and line windows differ only in member, caption, dialog class and object name; a
// mismatched pair would offer one panel's fields over the other's layout.
TSetStockDetailFieldForm::TSetStockDetailFieldForm(QWidget *owner)
    : TSetBillFieldForm(StockDetailSettingsMember(), u8("产品采购明细资料字段设置窗口"),
                        [](QWidget *o) { return std::make_unique<TSelectStockDetailFieldForm>(o); },
                        owner)
{
    setObjectName(QStringLiteral("SetStockDetailFieldForm"));
}

TSelectSellDetailFieldForm::TSelectSellDetailFieldForm(QWidget *owner)
    : TSelectBillFieldForm(SellDetailSettingsMember(), owner)
{
    setObjectName(QStringLiteral("SelectSellDetailFieldForm"));
}

TSetSellDetailFieldForm::TSetSellDetailFieldForm(QWidget *owner)
    : TSetBillFieldForm(SellDetailSettingsMember(), u8("产品销售明细资料字段设置窗口"),
                        [](QWidget *o) { return std::make_unique<TSelectSellDetailFieldForm>(o); },
                        owner)
{
    setObjectName(QStringLiteral("SetSellDetailFieldForm"));
}
