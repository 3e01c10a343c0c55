// The register's strip buttons that open a window for the current product: the stock-take
// records (and the movement ledger), each given the product's restriction and title.
#include "registers/products/EndProductFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "registers/employees/SelectEmployeeFormUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "shell/forms/QXChildUnit.h"
#include "registers/products/SelectEditEndproductCheckFormUnit.h"
#include "registers/products/ShowIntoOutEndproductFindFormUnit.h"

#include <QPushButton>

namespace {
QString text(TDataSet *q, const char *field) { return q->FieldByName(QString::fromLatin1(field))->AsString(); }
// An empty caption means the standard is not in use; the condition and the title then both leave
// it out.
bool standardConfigured() { return !EndProductFieldCaption(QStringLiteral("ENDPRODUCT_STANDARD")).isEmpty(); }
} // namespace

// Restricts a query to the current row's product. `alias` carries its own dot: "A." gives
// "A.ENDPRODUCT_ID = ? AND A.ENDPRODUCT_NAME = ?", an empty one the bare columns. The values must
// be added in the order of the placeholders, the standard last.
TSqlCondition ProductRowCondition(TDataSet *products, const QString &alias)
{
    QString sql = alias + QStringLiteral("ENDPRODUCT_ID = ? AND ") + alias + QStringLiteral("ENDPRODUCT_NAME = ?");
    QVariantList values{text(products, "ENDPRODUCT_ID"), text(products, "ENDPRODUCT_NAME")};
    if (standardConfigured()) {
        sql += QStringLiteral(" AND ") + alias + QStringLiteral("ENDPRODUCT_STANDARD = ?");
        values << text(products, "ENDPRODUCT_STANDARD");
    }
    return TSqlCondition(sql, values);
}

QString ProductTitleText(TDataSet *products)
{
    QString title = ProductIdCaption + ':' + text(products, "ENDPRODUCT_ID") + ' ' + ProductNameCaption +
                    ':' + text(products, "ENDPRODUCT_NAME");
    if (standardConfigured())
        title += ' ' + EndProductFieldCaption(QStringLiteral("ENDPRODUCT_STANDARD")) + ':' +
                 text(products, "ENDPRODUCT_STANDARD");
    return title;
}

void TEndProductForm::SpeedButton5Click()
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    const QString program = u8("库存产品盘点资料管理");
    // The right is looked up under the stock-take program's own name, not taken from this
    // register's Rights.
    if (!QXChild->GetRights(u8("产品库房管理"), program, CurrentUserId).Browse) {
        ShowPromptFor(nullptr, u8("您没有在程序\"") + program + u8("\"中的权限"));
        return;
    }
    // Created on the first click and kept by the form, so later clicks reuse it.
    if (!EmployeePicker)
        EmployeePicker = std::make_unique<TSelectEmployeeForm>(this);
    // The window only borrows the picker, lookup and query set below. That holds because exec()
    // blocks until it closes, while this form still owns or holds them.
    TSelectEditEndproductCheckForm window(this);
    window.EmployeePicker = EmployeePicker.get();
    window.TypeLookup = QyEndProductType.get();
    window.ProductQuery = Query;
    window.ProductCondition = ProductRowCondition(Query, QString());
    window.TitleText = ProductTitleText(Query);
    window.Rounding = {MoneyDecimals, MoneyRule, PriceDecimals, PriceRule};
    ForceFocus(&window);
    window.exec();
}

// Opens the movement ledger. No separate right is asked for here; the register's own Rights are
// passed on instead.
void TEndProductForm::SpeedButton3Click()
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    TShowIntoOutEndproductFindForm window(this);
    // "A." is the alias ForEachProductMovement gives the bill lines, which its product condition
    // has to use.
    window.ProductCondition = ProductRowCondition(Query, QStringLiteral("A."));
    window.UnitName = text(Query, "ENDPRODUCT_UNIT");
    window.InitialNumber = text(Query, "ENDPRODUCT_INIT_NUMBER");
    window.InitialNumberNew = text(Query, "ENDPRODUCT_INI_NUMBER_NEW");
    window.TitleText = ProductTitleText(Query);
    window.Rights = Rights;
    ForceFocus(&window);
    window.exec();
}
