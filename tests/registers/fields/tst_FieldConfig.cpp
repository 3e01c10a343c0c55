// The configuration rows in the database: seeding an empty table and writing one slot.
#include "Fun/QXFun.h"
#include "platform/db/EngineError.h"
#include "platform/text/Utf8.h"
#include "registers/employees/EmployeeFieldsUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "support/DbFixture.h"

namespace {

class FieldConfigTest : public SchemaDbTest
{
protected:
    const TFieldMember &member = EmployeeFieldMember();

    // FIELD_NAME:FIELD_DISPLAY_NAME:FIELD_ORDER of every row, in FIELD_ORDER order.
    QStringList stored()
    {
        QStringList out;
        for (const TFieldConfigRow &r : LoadFieldRows(member))
            out << QStringLiteral("%1:%2:%3").arg(r.FieldName, r.DisplayName).arg(r.Order);
        return out;
    }
};

TEST_F(FieldConfigTest, AnEmptyTableGetsExactlyTheThirteenDefaultRowsOnceOnly)
{
    EXPECT_EQ(SeedDefaultRows(member), 13);
    const std::vector<TFieldConfigRow> rows = LoadFieldRows(member);
    ASSERT_EQ(rows.size(), 13u);
    const QStringList expected{
        "EMPLOYEE_ID:员工编号:1",        "EMPLOYEE_NAME:员工姓名:2",
        "EMPLOYEE_TEXT_FIELD1:性别:3",   "EMPLOYEE_DATE_FIELD1:出生日期:4",
        "EMPLOYEE_TEXT_FIELD2:身份证号:5", "EMPLOYEE_TEXT_FIELD3:文化水平:6",
        "EMPLOYEE_TEXT_FIELD4:技术职称:7", "EMPLOYEE_TEXT_FIELD5:工作职务:8",
        "EMPLOYEE_DATE_FIELD2:任职日期:9", "EMPLOYEE_TEXT_FIELD6:联系电话:10",
        "EMPLOYEE_NUMBER_FIELD1:养老保险:11", "EMPLOYEE_NUMBER_FIELD2:医疗保险:12",
        "EMPLOYEE_TEXT_NOTE:备注:22"};
    EXPECT_EQ(stored(), expected);
    // The rows carry their own widths, modes and sort flags.
    const TFieldConfigRow &sex = rows[2];
    EXPECT_EQ(sex.FieldType, "String");
    EXPECT_EQ(sex.FindType, "DT");
    EXPECT_EQ(sex.FieldWidth, 50);
    EXPECT_EQ(sex.DisplayWidth, 4);
    EXPECT_EQ(sex.OrderType, "");
    EXPECT_EQ(rows[0].FieldWidth, 13);
    EXPECT_EQ(rows[0].OrderType, u8("是"));
    EXPECT_EQ(rows[3].FindType, "D");

    EXPECT_EQ(SeedDefaultRows(member), 0);
    EXPECT_EQ(LoadFieldRows(member).size(), 13u);
}

TEST_F(FieldConfigTest, ATableWithSomeRowsIsNotCompleted)
{
    db.exec("INSERT INTO SYS_EMPLOYEE_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_ORDER) "
            "VALUES ('EMPLOYEE_ID', '工号', 1)");
    EXPECT_EQ(SeedDefaultRows(member), 0);
    EXPECT_EQ(stored(), QStringList{u8("EMPLOYEE_ID:工号:1")});
}

TEST_F(FieldConfigTest, AFailedSeedLeavesTheTableEmpty)
{
    db.exec("CREATE TRIGGER refuse BEFORE INSERT ON SYS_EMPLOYEE_FIELD_TABLE "
            "WHEN NEW.FIELD_NAME = 'EMPLOYEE_TEXT_FIELD6' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(SeedDefaultRows(member), EDBEngineError);
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(FieldConfigTest, ReassigningASlotWhoseWriteFailsLeavesTheSlotAsItWas)
{
    SeedDefaultRows(member);
    db.exec("CREATE TRIGGER refuse BEFORE INSERT ON SYS_EMPLOYEE_FIELD_TABLE "
            "WHEN NEW.FIELD_NAME = 'EMPLOYEE_TEXT_FIELD7' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList before = stored();
    TFieldConfigRow row{"EMPLOYEE_TEXT_FIELD7", u8("身份证号"), "String", 50, 20, "T", u8("否"), 5};
    // The refused row raises the engine's error; the deleted former row comes back.
    EXPECT_THROW(WriteSlotRow(member, "EMPLOYEE_TEXT_FIELD2", row), EDBEngineError);
    EXPECT_EQ(stored(), before);
    // An existing row rewritten into a slot is one step too.
    db.exec("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON SYS_EMPLOYEE_FIELD_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    TFieldConfigRow note{"EMPLOYEE_TEXT_NOTE", u8("说明"), "String", 160, 80, "T", u8("否"), 21};
    EXPECT_THROW(WriteSlotRow(member, "EMPLOYEE_TEXT_NOTE", note), EDBEngineError);
    EXPECT_EQ(stored(), before);
    db.exec("DROP TRIGGER refuseUpdate");

    db.exec("DROP TRIGGER refuse");
    EXPECT_EQ(WriteSlotRow(member, "EMPLOYEE_TEXT_FIELD2", row), TSlotWrite::Written);
    const auto moved = ReadSlotRow(member, 5);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->FieldName, "EMPLOYEE_TEXT_FIELD7");
    EXPECT_FALSE(ReadFieldRow(member, "EMPLOYEE_TEXT_FIELD2"));
}

TEST_F(FieldConfigTest, ARefusedDeleteOfTheOldRowWritesNothing)
{
    SeedDefaultRows(member);
    db.exec("CREATE TRIGGER refuse BEFORE DELETE ON SYS_EMPLOYEE_FIELD_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList before = stored();
    TFieldConfigRow row{"EMPLOYEE_TEXT_FIELD7", u8("新"), "String", 50, 20, "T", u8("否"), 5};
    EXPECT_EQ(WriteSlotRow(member, "EMPLOYEE_TEXT_FIELD2", row), TSlotWrite::DeleteFailed);
    EXPECT_EQ(stored(), before);
}

TEST_F(FieldConfigTest, SlotsAreReadByNameWhenFixedAndByOrderWhenFree)
{
    SeedDefaultRows(member);
    EXPECT_EQ(ReadSlotRow(member, 21)->FieldName, "EMPLOYEE_TEXT_NOTE"); // stored with 22
    EXPECT_EQ(ReadSlotRow(member, 1)->FieldName, "EMPLOYEE_ID");
    EXPECT_EQ(ReadSlotRow(member, 9)->FieldName, "EMPLOYEE_DATE_FIELD2");
    EXPECT_FALSE(ReadSlotRow(member, 13));
    EXPECT_EQ(CountCaptionUses(member, u8("性别"), "EMPLOYEE_TEXT_FIELD2", "EMPLOYEE_TEXT_FIELD2"), 1);
    EXPECT_EQ(CountCaptionUses(member, u8("性别"), "EMPLOYEE_TEXT_FIELD1", ""), 0);
}

TEST_F(FieldConfigTest, KindsMapItemTextsToFieldsAndTheirDefaults)
{
    struct Case { const char *item; const char *field; const char *type; int width, display; const char *mode; };
    for (const Case &c : std::initializer_list<Case>{
             {"1字符字段", "EMPLOYEE_TEXT_FIELD1", "String", 50, 20, "T"},
             {"12字符字段", "EMPLOYEE_TEXT_FIELD12", "String", 50, 20, "T"},
             {"4日期字段", "EMPLOYEE_DATE_FIELD4", "Date", 0, 10, "D"},
             {"6数据字段", "EMPLOYEE_NUMBER_FIELD6", "Float", 0, 10, "T"},
             {"编号字段", "EMPLOYEE_ID", "String", 20, 13, "T"},
             {"名称字段", "EMPLOYEE_NAME", "String", 20, 20, "T"},
             {"备注字段", "EMPLOYEE_TEXT_NOTE", "String", 160, 80, "T"}}) {
        EXPECT_EQ(member.FieldOfKind(u8(c.item)), c.field) << c.item;
        QString type, mode;
        int width = -1, display = -1;
        ASSERT_TRUE(GetFieldDefaults(member, c.field, type, width, display, mode)) << c.item;
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(display, c.display);
        EXPECT_EQ(mode, c.mode);
    }
    EXPECT_EQ(member.Kinds.size(), 25u);
    for (const char *other : {"13字符字段", "5日期字段", " 1字符字段", ""})
        EXPECT_TRUE(member.FieldOfKind(u8(other)).isEmpty()) << other;
    QString type, mode;
    int width, display;
    EXPECT_FALSE(GetFieldDefaults(member, "", type, width, display, mode));
    EXPECT_FALSE(GetFieldDefaults(member, "EMPLOYEE_ORDER_ID", type, width, display, mode));
}

TEST_F(FieldConfigTest, AListWindowDescribesEachRowByItsTypeAndRole)
{
    struct Case { const char *field, *type; int width; const char *letter, *footer; };
    for (const Case &c : std::initializer_list<Case>{
             {"EMPLOYEE_ID", "String", 10, "C", "合计:"},
             {"EMPLOYEE_NAME", "String", 10, "C", "@Count"},
             {"EMPLOYEE_NUMBER_FIELD1", "Float", 10, "N", "@Sum"},
             {"EMPLOYEE_NUMBER_FIELD2", "Integer", 8, "N", "@Sum"},
             {"EMPLOYEE_DATE_FIELD1", "Date", 10, "D", ""},
             {"EMPLOYEE_TEXT_FIELD1", "Text", 4, "C", ""}}) {
        TFieldConfigRow row{c.field, u8("标题"), c.type, 0, c.width, "DT", "", 3};
        const TFieldsData d = FieldDescriptionOf(member, row);
        EXPECT_EQ(d.FieldName, c.field);
        EXPECT_EQ(d.DisplayName, u8("标题"));
        EXPECT_EQ(d.Width, c.width) << c.field;
        EXPECT_EQ(d.FieldType, c.letter) << c.field;
        EXPECT_EQ(d.FooterKind, u8(c.footer)) << c.field;
        EXPECT_EQ(d.FindType, "DT");
    }
    // A stored width that is not whole is rounded; an empty sort flag offers nothing.
    SeedDefaultRows(member);
    db.exec("UPDATE SYS_EMPLOYEE_FIELD_TABLE SET FIELD_DISPLAY_WIDTH = 7.6 WHERE FIELD_NAME = 'EMPLOYEE_ID'");
    const std::vector<TFieldConfigRow> rows = LoadFieldRows(member);
    EXPECT_EQ(rows[0].DisplayWidth, 8);
    EXPECT_TRUE(OfferedForSorting(rows[0]));
    EXPECT_FALSE(OfferedForSorting(rows[2])); // 性别: left empty
}

} // namespace
