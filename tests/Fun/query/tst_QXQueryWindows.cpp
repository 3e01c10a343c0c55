// TQXQuery on the installed tables, configured the way the register windows configure it.
#include "QueryTestSupport.h"

#include "Fun/QXFun.h"
#include "platform/base/Exceptions.h"

namespace {

const QString kDb = QStringLiteral("ZIVavuRiroRizi");

// The provider register: a year counter for the visible number, a clock record id, the
// creating user and date and the status.
TEST_F(SchemaDbTest, ProviderRegisterAppendsAndSavesItsGeneratedValues)
{
    // The clock supplies the generated record id: 2026-12-21 09:08:07 becomes 261221090807, two
    // digits for each part of the date and time, and that is the key the final SELECT looks for.
    TQXQuery::SetClock([] { return QDateTime(QDate(2026, 12, 21), QTime(9, 8, 7)); });
    // The expected number continues the 2026 row: 2026000012 is followed by 2026000013. The 2025
    // row has the higher counter, 99, so a count that ignored the year would go on from there and
    // fail the comparison.
    ASSERT_TRUE(ExecSql(kDb, "INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID) "
                             "VALUES ('261101000000', '2026000012'), ('251101000000', "
                             "'2025000099')"));
    TestQuery providers("QX_PROVIDER_TABLE", "PROVIDER_RECORD_ID",
                        {"PROVIDER_RECORD_ID", "PROVIDER_ID", "PROVIDER_NAME", "STATUS",
                         "CREATE_NAME", "CREATE_DATE"});
    providers->YearMonth = "202612";
    // The seventh entry of a row selects how the value arises, as the expected row shows. "Y" with
    // width 10 gives the year and a six-digit counter, "T" the id taken from the clock, and "A"
    // the text given in the fifth entry.
    TInsertDataArray inserts{
        {"PROVIDER_ID", u8s("供应商编号"), {}, 10, "", nullptr, "Y", ""},
        {"PROVIDER_RECORD_ID", "", {}, 0, "", nullptr, "T", ""},
        {"CREATE_NAME", "", {}, 0, u8s("管理员"), nullptr, "A", ""},
        {"CREATE_DATE", "", {}, 0, "2026-12-21", nullptr, "A", ""},
        {"STATUS", "", {}, 0, u8s("未审核"), nullptr, "A", ""},
    };
    providers->SetInsertData(inserts);
    TCheckDataArray checks(1);
    checks[0].Conditions[0] = {"PROVIDER_ID", "PROVIDER_ID", "", "", "C"};
    checks[0].KeyField = "PROVIDER_ID";
    // The statement ends in an open WHERE because the conditions of the check complete it.
    checks[0].SelectSql = "SELECT PROVIDER_ID FROM QX_PROVIDER_TABLE WHERE ";
    checks[0].Message = u8s("供应商编号重复");
    // A row found by the SELECT refuses the post. The generated 2026000013 is not in the table
    // yet, so no box is expected.
    checks[0].MustNotExist = true;
    providers->SetCheckData(checks);
    providers->OpenData();
    testhelpers::MessageResponder boxes;
    providers->AppendData();
    providers->FieldByName("PROVIDER_NAME")->SetAsString(u8s("华东五金"));
    providers->PostData();
    // The clock is set on the class and not on this query, so it has to be cleared; otherwise
    // later queries in the same process would keep reading the fixed time.
    TQXQuery::SetClock(nullptr);
    EXPECT_EQ(boxes.count(), 0);
    const QVariant row = GetSqlRow(kDb,
                                   "SELECT PROVIDER_ID, PROVIDER_NAME, CREATE_NAME, CREATE_DATE, "
                                   "STATUS FROM QX_PROVIDER_TABLE WHERE PROVIDER_RECORD_ID = ?",
                                   {"261221090807"});
    EXPECT_EQ(row.toList(), (QVariantList{"2026000013", u8s("华东五金"), u8s("管理员"),
                                          "2026-12-21", u8s("未审核")}));
}

// The department window's two duplicate checks: the order number under the same parent, and
// the record number.
TEST_F(SchemaDbTest, DepartmentDuplicateChecks)
{
    ASSERT_TRUE(ExecSql(kDb, "INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, COMPANY_NAME, PRIOR_ID, "
                             "ORDER_ID) VALUES ('G001', 'HQ', '', 1), ('G00101', 'Sales', "
                             "'G001', 1)"));
    TestQuery company("SYS_COMPANY_TABLE", "COMPANY_ID",
                      {"COMPANY_ID", "COMPANY_NAME", "PRIOR_ID", "ORDER_ID"});
    TCheckDataArray checks(2);
    // Both conditions must hold for the same row. The parent alone would refuse the third case
    // below, since G001 already has a child, and the order number alone would also match the HQ
    // row.
    checks[0].Conditions[0] = {"PRIOR_ID", "PRIOR_ID", "", "", "C"};
    checks[0].Conditions[1] = {"ORDER_ID", "ORDER_ID", "", "", "C"};
    checks[0].KeyField = "ORDER_ID";
    checks[0].Message = u8s("序号重复");
    checks[0].MustNotExist = true;
    checks[0].SelectSql = "SELECT COMPANY_ID FROM SYS_COMPANY_TABLE WHERE ";
    checks[1].Conditions[0] = {"COMPANY_ID", "COMPANY_ID", "", "", "C"};
    checks[1].KeyField = "COMPANY_ID";
    checks[1].Message = u8s("纪录编号重复");
    checks[1].MustNotExist = true;
    checks[1].SelectSql = "SELECT COMPANY_ID FROM SYS_COMPANY_TABLE WHERE ";
    company->SetCheckData(checks);
    company->OpenData();
    testhelpers::MessageResponder boxes;

    struct Row
    {
        const char *id, *prior;
        int order;
        const char *message;
    };
    // The first two cases break one check each, so the text shows which one fired: G001 with order
    // 1 belongs to Sales, and the id G00101 is taken. The third uses a new id and a new order
    // number and is stored.
    const Row rows[] = {{"G00102", "G001", 1, "序号重复"},
                        {"G00101", "G001", 2, "纪录编号重复"},
                        {"G00102", "G001", 2, ""}};
    for (const Row &r : rows) {
        boxes.clear();
        company->AppendData();
        company->FieldByName("COMPANY_ID")->SetAsString(r.id);
        company->FieldByName("PRIOR_ID")->SetAsString(r.prior);
        company->FieldByName("ORDER_ID")->SetAsInteger(r.order);
        const bool refused = aborts([&] { company->PostData(); });
        // An empty message stands for an accepted row: its first character is the terminating
        // zero.
        EXPECT_EQ(refused, *r.message != 0) << r.id;
        EXPECT_EQ(boxes.texts(), *r.message ? QStringList{u8s(r.message)} : QStringList()) << r.id;
        // A refused record is still being edited; cancelling it lets the next round append a new
        // one.
        if (refused)
            company->CancelData();
    }
    // The two rows from the start and the one accepted case.
    EXPECT_EQ(GetSqlValue(kDb, "SELECT COUNT(*) FROM SYS_COMPANY_TABLE"), "3");
}

} // namespace
