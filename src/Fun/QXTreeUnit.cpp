#include "Fun/QXTreeUnit.h"

#include "Fun/QXFun.h"
#include "platform/db/Alias.h"
#include "platform/base/Exceptions.h"

#include <QDate>
#include <QStringList>

#include <cmath>

namespace {

const QString kRoot = QStringLiteral("G001");
const QString kCompanyParent = QStringLiteral("G002"); // PRIOR_ID of the company row
constexpr int kMaxLevels = 4;

// One code table: its name, code column and name column (constants of the code only).
struct TreeTable
{
    const char *table;
    const char *codeColumn;
    const char *nameColumn;
};

const TreeTable kProductTypes{"BOM_ENDPRODUCT_TYPE_TABLE", "ENDPRODUCT_TYPE_ID",
                              "ENDPRODUCT_TYPE_NAME"};
const TreeTable kCompany{"SYS_COMPANY_TABLE", "COMPANY_ID", "COMPANY_NAME"};
const TreeTable kClientRegions{"QX_CLIENT_REGION_TABLE", "CLIENT_REGION_ID",
                               "CLIENT_REGION_NAME"};
const TreeTable kProviderRegions{"QX_PROVIDER_REGION_TABLE", "PROVIDER_REGION_ID",
                                 "PROVIDER_REGION_NAME"};

TSqlCondition levelCondition(const char *column, const QString &code, int level,
                             const QString &alias)
{
    if (level <= 0)
        return {};
    if (!alias.isEmpty())
        SqlName{alias}; // raises EConvertError for anything but a plain name
    const QString qualified = alias.isEmpty()
        ? QString::fromLatin1(column)
        : alias + QLatin1Char('.') + QLatin1String(column);
    return TSqlCondition(QStringLiteral(" SUBSTRING(%1 FROM 1 FOR %2) = ?")
                             .arg(qualified)
                             .arg(3 * level),
                         {code});
}

// PRIOR_ID and name of the node; false when it has no row.
bool readNode(const TreeTable &tree, const QString &code, QString &prior, QString &name)
{
    const QVariant row = GetSqlRowFmt(
        db::kDatabaseName, "SELECT PRIOR_ID, %s FROM %s WHERE %s = ?",
        {SqlName(QLatin1String(tree.nameColumn)), SqlName(QLatin1String(tree.table)),
         SqlName(QLatin1String(tree.codeColumn))},
        {code});
    if (row.isNull())
        return false;
    const QVariantList columns = row.toList();
    prior = columns.at(0).toString();
    name = columns.at(1).toString();
    return true;
}

QString pathName(const TreeTable &tree, const QString &code)
{
    QString path;
    QString current = code;
    for (int level = 0; level < kMaxLevels; ++level) {
        QString prior, name;
        if (!readNode(tree, current, prior, name))
            break; // the path above a missing row is empty
        path.prepend(name);
        if (prior == kRoot)
            break;
        current = prior;
    }
    return path;
}

} // namespace

TSqlCondition ProductTypeLevelCondition(const QString &code, int level, const QString &alias)
{
    return levelCondition("ENDPRODUCT_TYPE_ID", code, level, alias);
}

TSqlCondition CompanyLevelCondition(const QString &code, int level, const QString &alias)
{
    return levelCondition("COMPANY_ID", code, level, alias);
}

TSqlCondition ClientRegionLevelCondition(const QString &code, int level, const QString &alias)
{
    return levelCondition("CLIENT_REGION_ID", code, level, alias);
}

TSqlCondition ProviderRegionLevelCondition(const QString &code, int level, const QString &alias)
{
    return levelCondition("PROVIDER_REGION_ID", code, level, alias);
}

TSqlCondition IntoTypeLevelCondition(const QString &code, int level, const QString &alias)
{
    return levelCondition("INTO_TYPE_ID", code, level, alias);
}

TSqlCondition ProductTypeCodeCondition(const QString &code, const QString &alias)
{
    return ProductTypeLevelCondition(code, int(std::lround(code.size() / 3.0)), alias);
}

QString GetProductTypePathName(const QString &code)
{
    return pathName(kProductTypes, code);
}

QString GetCompanyPathName(const QString &code)
{
    return pathName(kCompany, code);
}

QString GetClientRegionPathName(const QString &code)
{
    return pathName(kClientRegions, code);
}

QString GetProviderRegionPathName(const QString &code)
{
    return pathName(kProviderRegions, code);
}

QString TopLevelProductType(const QString &typeCode)
{
    QString current = typeCode;
    if (current == kRoot)
        return {};
    for (int level = 0; level < kMaxLevels; ++level) {
        QString prior, name;
        if (!readNode(kProductTypes, current, prior, name))
            prior.clear();
        if (prior == kRoot)
            return current;
        if (prior.isEmpty() || prior == kCompanyParent || prior == current)
            return {};
        current = prior;
    }
    return {};
}

bool GetMonthRange(int closingDay, const QString &year, const QString &month, QString &endDate,
                   QString &startDate)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    const QDate first(year.toInt(), month.toInt(), 1);
    if (!first.isValid()) {
        endDate.clear();
        startDate.clear();
        return true;
    }
    const int days = first.daysInMonth();
    if (closingDay <= 0 || closingDay >= 32) {
        startDate = first.toString(format);
        endDate = QDate(first.year(), first.month(), days).toString(format);
        return true;
    }
    const QDate end(first.year(), first.month(), closingDay < days ? closingDay : days);
    const QDate before = end.addMonths(-1);
    startDate = before.daysInMonth() < closingDay + 1
        ? first.toString(format)
        : QDate(before.year(), before.month(), closingDay + 1).toString(format);
    endDate = end.toString(format);
    return true;
}

QString FieldTypeToLetter(const QString &fieldType)
{
    if (fieldType == QLatin1String("Integer") || fieldType == QLatin1String("Float"))
        return QStringLiteral("N");
    if (fieldType == QLatin1String("Date"))
        return QStringLiteral("D");
    return QStringLiteral("C");
}
