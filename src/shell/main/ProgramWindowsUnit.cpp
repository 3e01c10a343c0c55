/*
 * Holds the fixed table of program windows and maps each form key to the factory that makes its
 * window. Two maps share the work: registrar objects put factories into the declared map, and the
 * install functions copy them into the map in effect, which is the one lookups read. A declared
 * factory therefore can't be found until InstallProgramWindows or InstallProgramWindow has run.
 * The table and the factories are tied together only by the FormKey text.
 */
#include "shell/main/ProgramWindowsUnit.h"

#include <QHash>

namespace {

const QString kSale = QStringLiteral("产品销售管理");
const QString kPurchase = QStringLiteral("产品采购管理");
const QString kInOut = QStringLiteral("其它入出库管理");
const QString kStore = QStringLiteral("产品库房管理");
const QString kBase = QStringLiteral("基本数据录入编辑");

// Without a program argument, ProgramName repeats the menu caption. The two can differ: 销售产品报价管理
// carries the program name 产品销售报价管理, and 客户礼品赠送管理 shares 产品销售收款管理 with the receipts row.
TProgramWindowInfo row(const char *caption, const char *key, const QString &group,
                       TLockPairs lock = TLockPairs::None, const char *program = nullptr)
{
    TProgramWindowInfo info;
    info.MenuCaption = QString::fromUtf8(caption);
    info.FormKey = QString::fromLatin1(key);
    info.ComposeName = group;
    info.ProgramName = program ? QString::fromUtf8(program) : info.MenuCaption;
    info.Lock = lock;
    return info;
}

// The factories in effect.
QHash<QString, TProgramWindowFactory> &factories()
{
    static QHash<QString, TProgramWindowFactory> map;
    return map;
}

// The factories the windows' units declare; filled while the program loads.
QHash<QString, TProgramWindowFactory> &declared()
{
    // A local static is built on first use, so a registrar in another unit can insert here even if
    // it runs before this unit's own globals are set up.
    static QHash<QString, TProgramWindowFactory> map;
    return map;
}

} // namespace

const QList<TProgramWindowInfo> &ProgramWindowTable()
{
    using L = TLockPairs;
    // Built once, on the first call; later calls return the same list, so pointers to its rows
    // stay usable.
    static const QList<TProgramWindowInfo> table = [] {
        QList<TProgramWindowInfo> t{
            row("客户资料录入编辑", "ClientForm", kSale, L::First),
            row("销售产品报价管理", "ClientEndproductForm", kSale, L::None, "产品销售报价管理"),
            row("产品销售单据管理", "SellEndproductForm", kSale, L::First),
            row("产品销售收款管理", "SellPayMoneyForm", kSale, L::First),
            row("客户礼品赠送管理", "ClientGiftForm", kSale, L::First, "产品销售收款管理"),
            row("产品销售分类查询管理", "SellEndproductTypeQueryForm", kSale),
            row("产品销售分区查询管理", "SellClientRegionQueryForm", kSale),
            row("产品销售收款统计报表", "SellPayMoneySumForm", kSale),
            row("产品销售单据统计报表", "SellClientSumForm", kSale),
            row("产品销售分类统计报表", "SellEndproductTypeSumForm", kSale),
            row("产品销售分区统计报表", "SellClientRegionSumForm", kSale),
            row("客户礼品赠送统计报表", "CardGiftQueryForm", kSale),
            row("厂商资料录入编辑", "ProviderForm", kPurchase, L::Second),
            row("厂商产品报价管理", "ProviderEndproductForm", kPurchase),
            row("产品采购单据管理", "StockEndproductForm", kPurchase, L::Second),
            row("产品采购付款管理", "StockPayMoneyForm", kPurchase, L::Second),
            row("产品采购分类查询管理", "StockEndproductTypeQueryForm", kPurchase),
            row("产品采购分区查询管理", "StockProviderRegionQueryForm", kPurchase),
            row("产品采购付款统计报表", "StockPayMoneySumForm", kPurchase),
            row("产品采购单据统计报表", "StockProviderSumForm", kPurchase),
            row("产品采购分类统计报表", "StockEndproductTypeSumForm", kPurchase),
            row("产品采购分区统计报表", "StockProviderRegionSumForm", kPurchase),
            row("产品入出库单据管理", "IntoOutEndproductForm", kInOut, L::First),
            row("产品入出库明细查询管理", "IntoOutEndproductQueryForm", kInOut),
            row("产品入出库分类查询管理", "IntoOutTypeQueryForm", kInOut),
            row("产品入出库单据统计报表", "IntOutBillSumForm", kInOut),
            row("产品入出库明细统计报表", "IntOutSumForm", kInOut),
            row("产品入出库分类统计报表", "IntOutTypeSumForm", kInOut),
            row("库存产品资料录入编辑", "EndProductForm", kStore, L::Both),
            row("库存产品进出平衡台帐", "EndproductCostMonthForm", kStore),
            row("库存产品盘点资料管理", "EndproductCheckForm", kStore),
            row("产品类别资料录入编辑", "EndproductTypeForm", kBase),
            row("产品单位资料录入编辑", "EndproductUnitForm", kBase),
            row("产品入出库类别录入编辑", "IntoTypeForm", kBase),
            row("厂商区域资料录入编辑", "ProviderRegionForm", kBase),
            row("客户区域资料录入编辑", "ClientRegionForm", kBase),
            row("客户类别资料录入编辑", "ClientKindForm", kBase),
            row("客户销售积分设置管理", "SetClientDataForm", kBase),
            row("金额小数位数及进位方式设置", "DecimalForm", kBase),
            row("公司部门资料录入编辑", "DeptForm", kBase),
            row("公司员工资料录入编辑", "EmployeeForm", kBase),
        };
        // row() takes no argument for this flag, so it is set here, before the list becomes const.
        // One row matches the key.
        for (auto &info : t)
            if (info.FormKey == QLatin1String("EndproductCostMonthForm"))
                info.ApplicationOwned = true;
        return t;
    }();
    return table;
}

// Compares the whole menu caption, not ProgramName: 产品销售报价管理 finds nothing, because it is only a
// program name. Callers must expect nullptr.
const TProgramWindowInfo *FindProgramWindow(const QString &menuCaption)
{
    for (const auto &info : ProgramWindowTable())
        if (info.MenuCaption == menuCaption)
            return &info;
    return nullptr;
}

void RegisterProgramWindow(const QString &formKey, TProgramWindowFactory factory)
{
    // An empty factory removes the key instead of being stored. As the map is written only here, a
    // key that HasProgramWindow reports has a factory that can be called.
    if (factory)
        factories().insert(formKey, std::move(factory));
    else
        factories().remove(formKey);
}

TProgramWindowFactory ProgramWindowFactory(const QString &formKey)
{
    // An unknown key gives a default-constructed factory and adds no entry to the map.
    return factories().value(formKey);
}

bool HasProgramWindow(const QString &formKey)
{
    return factories().contains(formKey);
}

TProgramWindowRegistrar::TProgramWindowRegistrar(const QString &formKey,
                                                 TProgramWindowFactory factory)
{
    // If two registrars use the same key, the later one replaces the earlier.
    declared().insert(formKey, std::move(factory));
}

void InstallProgramWindows()
{
    // Overwrites whatever is in effect for a declared key, but keys registered by hand and never
    // declared keep their factory. The loop changes the other map, so its iterators stay valid.
    for (auto it = declared().cbegin(); it != declared().cend(); ++it)
        RegisterProgramWindow(it.key(), it.value());
}

bool InstallProgramWindow(const QString &formKey)
{
    const auto it = declared().constFind(formKey);
    // An undeclared key leaves the factory in effect untouched.
    if (it == declared().cend())
        return false;
    RegisterProgramWindow(formKey, it.value());
    return true;
}
