#include "bills/entry/BillQuerySupportUnit.h"

#include "Fun/QXFun.h"
#include "platform/db/Alias.h"
#include "platform/text/Utf8.h"

namespace billquery {

TInsertData BillRecordIdInsert(const QString &masterTable)
{
    TInsertData key{QStringLiteral("BILL_RECORD_ID"), u8("纪录编号"), {}, 12, QString(),
                    nullptr, QStringLiteral("T"), QStringLiteral("B")};
    const QString stored =
        QStringLiteral("SELECT BILL_RECORD_ID FROM %1 WHERE BILL_RECORD_ID = ?").arg(masterTable);
    key.InUse = [stored](const QString &id) {
        return !GetSqlValue(db::kDatabaseName, stored, {id}).isEmpty();
    };
    return key;
}

} // namespace billquery
