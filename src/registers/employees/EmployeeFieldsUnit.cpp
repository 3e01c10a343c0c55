/*
 * Describes the employee table to the shared field-configuration code: which columns may fill
 * which slots, the rows used when nothing is configured, and how each kind of column is placed on
 * the edit form. The description is built once on first use and then handed out by const
 * reference. Beside it sits one caption table for the whole program, which SetEmployeeFieldCaption
 * fills and EmployeeFieldCaption reads, falling back to the description's defaults.
 */
#include "registers/employees/EmployeeFieldsUnit.h"

#include "Fun/QXFileUnit.h"
#include "platform/text/Utf8.h"

#include <QHash>

namespace {

// Numbers from 1, as the columns do: a stem with count 4 gives the names ending in 1, 2, 3 and 4.
// The counts passed below must match the columns that exist in the table.
QStringList numbered(const char *stem, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QString::fromLatin1(stem) + QString::number(i);
    return out;
}

TFieldMember makeMember()
{
    TFieldMember m;
    m.ConfigTable = QStringLiteral("SYS_EMPLOYEE_FIELD_TABLE");
    // Slots 1, 2 and 21 are fixed, which leaves 18 for the 12 + 4 + 6 = 22 free columns, so not
    // all of them can be in use together.
    m.SlotCount = 21;

    const QStringList texts = numbered("EMPLOYEE_TEXT_FIELD", 12);
    const QStringList dates = numbered("EMPLOYEE_DATE_FIELD", 4);
    const QStringList numbers = numbered("EMPLOYEE_NUMBER_FIELD", 6);
    // Adds one kind per column with its number in front of the item name, so the third text column
    // becomes 3字符字段. The 0 and the two empty strings mean no reserved slot, no slot message and no
    // default caption.
    auto kinds = [&m](const QStringList &fields, const char *item, const char *type, int width,
                      int displayWidth, const char *findType) {
        for (int i = 0; i < fields.size(); ++i)
            m.Kinds.push_back({QString::number(i + 1) + u8(item), fields[i], u8(type), width,
                               displayWidth, u8(findType), 0, QString(), QString()});
    };
    kinds(texts, "字符字段", "String", 50, 20, "T");
    kinds(dates, "日期字段", "Date", 0, 10, "D");
    kinds(numbers, "数据字段", "Float", 0, 10, "T");
    // The code, name and note kinds carry their reserved slot (1, 2 and 21) and the message that
    // goes with it.
    m.Kinds.push_back({u8("编号字段"), QStringLiteral("EMPLOYEE_ID"), u8("String"), 20, 13, u8("T"), 1,
                       u8("第一个字段才能是\"编号字段\""), u8("员工编号")});
    m.Kinds.push_back({u8("名称字段"), QStringLiteral("EMPLOYEE_NAME"), u8("String"), 20, 20, u8("T"),
                       2, u8("第二个字段才能是\"名称字段\""), u8("员工姓名")});
    m.Kinds.push_back({u8("备注字段"), QStringLiteral("EMPLOYEE_TEXT_NOTE"), u8("String"), 160, 80,
                       u8("T"), 21, u8("最后一个字段才能是\"备注字段\""), u8("备注")});

    auto row = [](const char *name, const char *caption, const char *type, const char *find,
                  int width, int displayWidth, int order, const char *orderType) {
        return TFieldConfigRow{QString::fromLatin1(name), u8(caption), u8(type), width, displayWidth,
                               u8(find), u8(orderType), double(order)};
    };
    // These rows serve both to seed an empty configuration table and to name the fields of the
    // first-run list template, so a change here shows in both.
    m.DefaultRows = {
        row("EMPLOYEE_ID", "员工编号", "String", "T", 13, 10, 1, "是"),
        row("EMPLOYEE_NAME", "员工姓名", "String", "T", 20, 10, 2, "是"),
        row("EMPLOYEE_TEXT_FIELD1", "性别", "String", "DT", 50, 4, 3, ""),
        row("EMPLOYEE_DATE_FIELD1", "出生日期", "Date", "D", 0, 10, 4, "是"),
        row("EMPLOYEE_TEXT_FIELD2", "身份证号", "String", "T", 50, 20, 5, ""),
        row("EMPLOYEE_TEXT_FIELD3", "文化水平", "String", "DT", 50, 20, 6, ""),
        row("EMPLOYEE_TEXT_FIELD4", "技术职称", "String", "DT", 50, 20, 7, ""),
        row("EMPLOYEE_TEXT_FIELD5", "工作职务", "String", "DT", 50, 20, 8, ""),
        row("EMPLOYEE_DATE_FIELD2", "任职日期", "Date", "D", 0, 10, 9, "是"),
        row("EMPLOYEE_TEXT_FIELD6", "联系电话", "String", "T", 50, 20, 10, ""),
        row("EMPLOYEE_NUMBER_FIELD1", "养老保险", "Float", "T", 0, 10, 11, "是"),
        row("EMPLOYEE_NUMBER_FIELD2", "医疗保险", "Float", "T", 0, 10, 12, "是"),
        // The note is seeded after the twenty other slots; its first save writes 21.
        row("EMPLOYEE_TEXT_NOTE", "备注", "String", "T", 160, 80, 22, ""),
    };

    using K = TFieldControlKind;
    // Text and number columns both use find type T; the column list in each entry tells them
    // apart. A text column with DT gets a value list, with T a plain edit.
    m.Placers = {
        {QStringLiteral("PlaceDateField"), {QStringLiteral("D")}, dates, K::Date, false},
        {QStringLiteral("PlaceChoiceTextField"), {QStringLiteral("DT")}, texts, K::ValueList, true},
        {QStringLiteral("PlaceDirectTextField"), {QStringLiteral("T")}, texts, K::Plain, true},
        {QStringLiteral("PlaceNumberField"), {QStringLiteral("T")}, numbers, K::Number, false},
    };
    m.FixedFields = {
        {QStringLiteral("EMPLOYEE_ID"), 1, 0, 63, 10, 135, QStringLiteral("QXDBEdit41"), false, false},
        {QStringLiteral("EMPLOYEE_NAME"), 2, 1, 264, 10, 135, QStringLiteral("QXDBEdit5"), false, false},
        {QStringLiteral("EMPLOYEE_TEXT_NOTE"), 21, 22, 63, 110, 738,
         QStringLiteral("QXDBEdit_EMPLOYEE_TEXT_NOTE"), false, true},
    };
    // Only the address is taken here. EmployeeFieldCaption calls EmployeeFieldMember, so calling
    // it during this construction would re-enter the static's initialisation.
    m.FieldCaption = &EmployeeFieldCaption;
    m.PreviewGrid.Lefts = {63, 264, 466, 668};
    m.PreviewGrid.WidenRows = 0;
    // The preview starts as a copy and then adjusts entry 2, the note. FixedFields must therefore
    // be filled before this line and keep the note in third place.
    m.PreviewFixedFields = m.FixedFields;
    m.PreviewFixedFields[2].Top = 109;
    m.PreviewFixedFields[2].Width = 740;
    m.PreviewFixedFields[2].WideRow = false;
    // Every slot press reads its row; the code, name and note slots hold their fields
    // whatever slot their rows carry.
    m.SlotsReadWhateverShown = true;
    m.FixedSlotsSkipSlotCheck = true;
    return m;
}

// A static inside the function is built on first use, so the table exists however early a caption
// is set or asked for.
QHash<QString, QString> &captions()
{
    static QHash<QString, QString> table;
    return table;
}

} // namespace

const TFieldMember &EmployeeFieldMember()
{
    static const TFieldMember member = makeMember();
    return member;
}

// The first non-empty source wins: the start-up caption for code and name, then the stored
// caption, then the kind's default. A caption stored for EMPLOYEE_ID is thus hidden while
// EmployeeIdCaption has text.
QString EmployeeFieldCaption(const QString &fieldName)
{
    if (fieldName == QLatin1String("EMPLOYEE_ID") && !EmployeeIdCaption.isEmpty())
        return EmployeeIdCaption;
    if (fieldName == QLatin1String("EMPLOYEE_NAME") && !EmployeeNameCaption.isEmpty())
        return EmployeeNameCaption;
    const QString caption = captions().value(fieldName);
    // An unknown column and one stored with an empty caption look alike here, and both go on to
    // the default.
    if (!caption.isEmpty())
        return caption;
    const TConfigFieldKind *kind = EmployeeFieldMember().KindOfField(fieldName);
    // The numbered columns have no default, so without a stored caption they give an empty string,
    // as does a column of no known kind.
    return kind && !kind->DefaultCaption.isEmpty() ? kind->DefaultCaption : QString();
}

void SetEmployeeFieldCaption(const QString &fieldName, const QString &caption)
{
    captions().insert(fieldName, caption);
}
