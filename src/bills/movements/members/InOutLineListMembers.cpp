#include "bills/movements/ShowNewIntoOutEndproductFormUnit.h"

// The cost ledger's list keeps its templates as rows of the template table, the statistics'
// list as files in the database folder; both under the report key "ShowIntoOutEndproductForm".

const TInOutLineListMember &LedgerInOutLineList()
{
    static const TInOutLineListMember m{QStringLiteral("ShowNewIntoOutEndproductForm"),
                                        QStringLiteral("SYS_PRINT_SHOW_INTO_OUT_TABLE")};
    return m;
}

const TInOutLineListMember &StatisticsInOutLineList()
{
    static const TInOutLineListMember m{QStringLiteral("ShownNewIntoOutEndproductForm"), QString()};
    return m;
}
