#include "registers/fields/FieldConfigUnit.h"

#include "Fun/QXFun.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/db/Database.h"

namespace {

const QString kDb = QStringLiteral("ZIVavuRiroRizi");

SqlName tableOf(const TFieldMember &member)
{
    return SqlName::table(member.ConfigTable);
}

QVariantList rowValues(const TFieldConfigRow &row)
{
    return {row.FieldName, row.DisplayName,  row.FieldType, row.FindType,
            row.FieldWidth, row.DisplayWidth, row.Order,     row.OrderType};
}

void insertRow(const TFieldMember &member, const TFieldConfigRow &row)
{
    db::Database::instance().execValues(
        FormatSql("INSERT INTO %s (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
                  "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_ORDER, FIELD_ORDER_TYPE) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                  {tableOf(member)}),
        rowValues(row));
}

void updateRow(const TFieldMember &member, const TFieldConfigRow &row)
{
    QVariantList values = rowValues(row);
    values << row.FieldName;
    db::Database::instance().execValues(
        FormatSql("UPDATE %s SET FIELD_NAME = ?, FIELD_DISPLAY_NAME = ?, FIELD_TYPE = ?, "
                  "FIELD_FIND_TYPE = ?, FIELD_WIDTH = ?, FIELD_DISPLAY_WIDTH = ?, "
                  "FIELD_ORDER = ?, FIELD_ORDER_TYPE = ? WHERE FIELD_NAME = ?",
                  {tableOf(member)}),
        values);
}

std::optional<TFieldConfigRow> firstRow(const QString &sql, const QVariantList &params)
{
    auto query = OpenSql(kDb, sql, params);
    std::vector<TFieldConfigRow> rows = ReadFieldRows(query.get());
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

} // namespace

QString TFieldMember::FieldOfKind(const QString &itemText) const
{
    for (const TConfigFieldKind &kind : Kinds)
        if (kind.ItemText == itemText)
            return kind.FieldName;
    return {};
}

const TConfigFieldKind *TFieldMember::KindOfField(const QString &fieldName) const
{
    for (const TConfigFieldKind &kind : Kinds)
        if (kind.FieldName == fieldName)
            return &kind;
    return nullptr;
}

const TConfigFieldKind *TFieldMember::FixedKindOfSlot(int slot) const
{
    for (const TConfigFieldKind &kind : Kinds)
        if (kind.FixedSlot != 0 && kind.FixedSlot == slot)
            return &kind;
    return nullptr;
}

const TFixedField *TFieldMember::FixedField(const QString &fieldName) const
{
    for (const TFixedField &fixed : FixedFields)
        if (fixed.FieldName == fieldName)
            return &fixed;
    return nullptr;
}

bool GetFieldDefaults(const TFieldMember &member, const QString &fieldName, QString &fieldType,
                      int &fieldWidth, int &displayWidth, QString &findType)
{
    const TConfigFieldKind *kind = member.KindOfField(fieldName);
    if (!kind || fieldName.isEmpty())
        return false;
    fieldType = kind->FieldType;
    fieldWidth = kind->FieldWidth;
    displayWidth = kind->DisplayWidth;
    findType = kind->FindType;
    return true;
}

std::vector<TFieldConfigRow> ReadFieldRows(TDataSet *rows)
{
    std::vector<TFieldConfigRow> out;
    if (!rows || !rows->Active())
        return out;
    auto text = [rows](const char *name) {
        return rows->FieldByName(QString::fromLatin1(name))->AsString();
    };
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TFieldConfigRow row;
        row.FieldName = text("FIELD_NAME");
        row.DisplayName = text("FIELD_DISPLAY_NAME");
        row.FieldType = text("FIELD_TYPE");
        row.FieldWidth = int(StrToMoney(text("FIELD_WIDTH")));
        row.DisplayWidth = int(StrToMoney(text("FIELD_DISPLAY_WIDTH")));
        row.FindType = text("FIELD_FIND_TYPE");
        row.OrderType = text("FIELD_ORDER_TYPE");
        row.Order = StrToMoney(text("FIELD_ORDER"));
        out.push_back(row);
    }
    return out;
}

std::vector<TFieldConfigRow> LoadFieldRows(const TFieldMember &member)
{
    auto query = OpenSql(kDb, FormatSql("SELECT  *  FROM  %s ORDER BY FIELD_ORDER",
                                        {tableOf(member)}));
    return ReadFieldRows(query.get());
}

int SeedDefaultRows(const TFieldMember &member)
{
    const double present = GetSqlNumber(kDb, FormatSql("SELECT COUNT(*) FROM %s",
                                                       {tableOf(member)}));
    if (present > 0)
        return 0;
    db::Transaction transaction;
    for (const TFieldConfigRow &row : member.DefaultRows)
        insertRow(member, row);
    transaction.commit();
    return int(member.DefaultRows.size());
}

std::optional<TFieldConfigRow> ReadFieldRow(const TFieldMember &member, const QString &fieldName)
{
    return firstRow(FormatSql("SELECT * FROM %s WHERE FIELD_NAME = :FIELD_NAME", {tableOf(member)}),
                    {fieldName});
}

std::optional<TFieldConfigRow> ReadSlotRow(const TFieldMember &member, int slot)
{
    if (const TConfigFieldKind *fixed = member.FixedKindOfSlot(slot))
        return ReadFieldRow(member, fixed->FieldName);
    return firstRow(FormatSql("SELECT * FROM %s WHERE FIELD_ORDER = :FIELD_ORDER", {tableOf(member)}),
                    {slot});
}

int CountCaptionUses(const TFieldMember &member, const QString &caption, const QString &newField,
                     const QString &oldField)
{
    return int(GetSqlNumber(kDb,
                            FormatSql("SELECT COUNT(*) FROM %s WHERE FIELD_DISPLAY_NAME = :A AND "
                                      "FIELD_NAME <> :B AND FIELD_NAME <> :C",
                                      {tableOf(member)}),
                            {caption, newField, oldField}));
}

bool DeleteFieldRow(const TFieldMember &member, const QString &fieldName)
{
    if (fieldName.isEmpty())
        return true;
    return ExecSql(kDb, FormatSql("DELETE FROM %s WHERE FIELD_NAME = :FIELD_NAME", {tableOf(member)}),
                   {fieldName});
}

TSlotWrite WriteSlotRow(const TFieldMember &member, const QString &oldField,
                        const TFieldConfigRow &row)
{
    db::Transaction transaction;
    if (oldField != row.FieldName && !DeleteFieldRow(member, oldField))
        return TSlotWrite::DeleteFailed;
    if (ReadFieldRow(member, row.FieldName))
        updateRow(member, row);
    else
        insertRow(member, row);
    transaction.commit();
    return TSlotWrite::Written;
}
