/*
 * Reads, seeds and changes the rows of a field configuration table, with the table, field kinds
 * and default rows taken from the TFieldMember passed in. ReadFieldRows turns a data set into
 * TFieldConfigRow records, and FieldDescriptionOf turns such a record into a column description.
 * Writing goes the other way through rowValues, whose order the insert and update statements
 * share. Seeding and slot changes run inside TTransactionSteps, so a failure part way keeps none
 * of their steps.
 */
#include "registers/fields/FieldConfigUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/TransactionStepsUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/db/Database.h"

namespace {

const QString kDb = QStringLiteral("ZIVavuRiroRizi");

// A table name cannot be bound as a parameter, so it enters the statement text as an SqlName.
SqlName tableOf(const TFieldMember &member)
{
    return SqlName::table(member.ConfigTable);
}

// The order here must match the column lists of insertSql and updateSql; a new column has to be
// added at the same place in all three.
QVariantList rowValues(const TFieldConfigRow &row)
{
    return {row.FieldName, row.DisplayName,  row.FieldType, row.FindType,
            row.FieldWidth, row.DisplayWidth, row.Order,     row.OrderType};
}

QString insertSql(const TFieldMember &member)
{
    return FormatSql("INSERT INTO %s (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
                     "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_ORDER, FIELD_ORDER_TYPE) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     {tableOf(member)});
}

// Takes nine values: the eight of rowValues and then the field name that finds the row. The caller
// must append that last one.
QString updateSql(const TFieldMember &member)
{
    return FormatSql("UPDATE %s SET FIELD_NAME = ?, FIELD_DISPLAY_NAME = ?, FIELD_TYPE = ?, "
                     "FIELD_FIND_TYPE = ?, FIELD_WIDTH = ?, FIELD_DISPLAY_WIDTH = ?, "
                     "FIELD_ORDER = ?, FIELD_ORDER_TYPE = ? WHERE FIELD_NAME = ?",
                     {tableOf(member)});
}

// Gives nullopt when nothing matches. If several rows match, the first one delivered is taken.
std::optional<TFieldConfigRow> firstRow(const QString &sql, const QVariantList &params)
{
    auto query = OpenSql(kDb, sql, params);
    std::vector<TFieldConfigRow> rows = ReadFieldRows(query.get());
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

} // namespace

// Compares the item text exactly; an unknown text gives an empty name.
QString TFieldMember::FieldOfKind(const QString &itemText) const
{
    for (const TConfigFieldKind &kind : Kinds)
        if (kind.ItemText == itemText)
            return kind.FieldName;
    return {};
}

// The result points into Kinds, so it must not be kept beyond the life of the member or a change
// to that list.
const TConfigFieldKind *TFieldMember::KindOfField(const QString &fieldName) const
{
    for (const TConfigFieldKind &kind : Kinds)
        if (kind.FieldName == fieldName)
            return &kind;
    return nullptr;
}

// A FixedSlot of 0 means the kind is bound to no slot, so asking for slot 0 finds nothing. Kinds
// marked SlotRuleOnly are passed over, and ReadSlotRow then looks for their slot by FIELD_ORDER.
const TConfigFieldKind *TFieldMember::FixedKindOfSlot(int slot) const
{
    for (const TConfigFieldKind &kind : Kinds)
        if (kind.FixedSlot != 0 && kind.FixedSlot == slot && !kind.SlotRuleOnly)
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

// The output arguments are written only when the result is true; on false they keep the caller's
// values.
bool GetFieldDefaults(const TFieldMember &member, const QString &fieldName, QString &fieldType,
                      int &fieldWidth, int &displayWidth, QString &findType)
{
    const TConfigFieldKind *kind = member.KindOfField(fieldName);
    // A kind without a type of its own has no built-in values: nothing is written for it.
    if (!kind || fieldName.isEmpty() || kind->FieldType.isEmpty())
        return false;
    fieldType = kind->FieldType;
    fieldWidth = kind->FieldWidth;
    displayWidth = kind->DisplayWidth;
    findType = kind->FindType;
    return true;
}

// The comparison is exact: "Float" and "Integer" give N and "Date" gives D, while any other text,
// including an empty one or "float", gives C.
QString FieldTypeLetter(const QString &fieldType)
{
    if (fieldType == QLatin1String("Float") || fieldType == QLatin1String("Integer"))
        return QStringLiteral("N");
    if (fieldType == QLatin1String("Date"))
        return QStringLiteral("D");
    return QStringLiteral("C");
}

QString TypeFooterKind(const QString &typeLetter)
{
    return typeLetter == QLatin1String("N") ? QStringLiteral("@Sum") : QString();
}

// Width comes from DisplayWidth, not FieldWidth. The footer goes by type first: a Float field gets
// "@Sum" even in slot 1 or 2, a text field fixed to slot 1 gets the total label, one fixed to slot
// 2 gets "@Count", and other text or date fields get none.
TFieldsData FieldDescriptionOf(const TFieldMember &member, const TFieldConfigRow &row)
{
    TFieldsData d;
    d.FieldName = row.FieldName;
    d.DisplayName = row.DisplayName;
    d.Width = row.DisplayWidth;
    d.FieldType = FieldTypeLetter(row.FieldType);
    d.FindType = row.FindType;
    // Either pointer is null when the layout fixes no field to that slot, hence the checks below.
    const TConfigFieldKind *code = member.FixedKindOfSlot(1);
    const TConfigFieldKind *name = member.FixedKindOfSlot(2);
    if (d.FieldType == QLatin1String("N"))
        d.FooterKind = QStringLiteral("@Sum");
    else if (code && row.FieldName == code->FieldName)
        d.FooterKind = QString::fromUtf8("合计:");
    else if (name && row.FieldName == name->FieldName)
        d.FooterKind = QStringLiteral("@Count");
    return d;
}

// A null, closed or empty data set gives an empty list. Otherwise the cursor is moved to the first
// row and left at the end, so a caller that needs its position must restore it.
std::vector<TFieldConfigRow> ReadFieldRows(TDataSet *rows)
{
    std::vector<TFieldConfigRow> out;
    if (!rows || !rows->Active())
        return out;
    rows->First();
    if (rows->Eof())
        return out;
    // The fields looked up once, not on every row.
    auto field = [rows](const char *name) { return rows->FieldByName(QString::fromLatin1(name)); };
    TField *const name = field("FIELD_NAME"), *const caption = field("FIELD_DISPLAY_NAME"),
                  *const type = field("FIELD_TYPE"), *const width = field("FIELD_WIDTH"),
                  *const displayWidth = field("FIELD_DISPLAY_WIDTH"), *const find = field("FIELD_FIND_TYPE"),
                  *const orderType = field("FIELD_ORDER_TYPE"), *const order = field("FIELD_ORDER");
    for (; !rows->Eof(); rows->Next()) {
        TFieldConfigRow row;
        row.FieldName = name->AsString();
        row.DisplayName = caption->AsString();
        row.FieldType = type->AsString();
        // Widths are rounded to whole numbers, so 12.6 becomes 13, whereas Order below is kept
        // unrounded.
        row.FieldWidth = qRound(StrToMoney(width->AsString()));
        row.DisplayWidth = qRound(StrToMoney(displayWidth->AsString()));
        row.FindType = find->AsString();
        row.OrderType = orderType->AsString();
        row.Order = StrToMoney(order->AsString());
        out.push_back(row);
    }
    return out;
}

// Returns copies, so the query may close on return. An empty table gives an empty list here and is
// not seeded, unlike in OpenFieldConfiguration.
std::vector<TFieldConfigRow> LoadFieldRows(const TFieldMember &member)
{
    auto query = OpenSql(kDb, FormatSql("SELECT  *  FROM  %s ORDER BY FIELD_ORDER",
                                        {tableOf(member)}));
    return ReadFieldRows(query.get());
}

// Returns the number of rows written, or 0 when the table already holds any, so a repeated call
// adds no duplicates.
int SeedDefaultRows(const TFieldMember &member)
{
    const double present = GetSqlNumber(kDb, FormatSql("SELECT COUNT(*) FROM %s",
                                                       {tableOf(member)}));
    if (present > 0)
        return 0;
    // An engine error passes on to the exception handler, the rows written before it undone.
    TTransactionSteps steps(TTransactionSteps::Quiet);
    const QString sql = insertSql(member);
    for (const TFieldConfigRow &row : member.DefaultRows)
        steps.Run(QString(), [&] {
            db::Database::instance().execValues(sql, rowValues(row));
            return true;
        });
    steps.Commit();
    return int(member.DefaultRows.size());
}

void OpenFieldConfiguration(const TFieldMember &member, TQXQuery &query)
{
    query.SQL().SetText(FormatSql("SELECT  *  FROM  %s ORDER BY FIELD_ORDER", {tableOf(member)}));
    query.OpenData();
    // The rows read tell whether the table holds any: only an empty one is seeded and read
    // again (a failing seed leaves the query closed).
    if (!query.IsEmpty())
        return;
    // The open query still holds the empty result, so it is closed and opened again to show the
    // new rows. SeedDefaultRows counts for itself and writes nothing if rows have arrived in the
    // meantime.
    query.CloseData();
    SeedDefaultRows(member);
    query.OpenData();
}

std::optional<TFieldConfigRow> ReadFieldRow(const TFieldMember &member, const QString &fieldName)
{
    return firstRow(FormatSql("SELECT * FROM %s WHERE FIELD_NAME = :FIELD_NAME", {tableOf(member)}),
                    {fieldName});
}

// A slot with a fixed field is found by field name, whatever its stored order: if that row has
// FIELD_ORDER 5, it still answers for slot 1. Other slots are found by FIELD_ORDER.
std::optional<TFieldConfigRow> ReadSlotRow(const TFieldMember &member, int slot)
{
    if (const TConfigFieldKind *fixed = member.FixedKindOfSlot(slot))
        return ReadFieldRow(member, fixed->FieldName);
    return firstRow(FormatSql("SELECT * FROM %s WHERE FIELD_ORDER = :FIELD_ORDER", {tableOf(member)}),
                    {slot});
}

// Leaves out both the field being placed and the one it replaces. If slot field A gives way to B
// and only A bears the caption, the count is 0 and the caption is free.
int CountCaptionUses(const TFieldMember &member, const QString &caption, const QString &newField,
                     const QString &oldField)
{
    return int(GetSqlNumber(kDb,
                            FormatSql("SELECT COUNT(*) FROM %s WHERE FIELD_DISPLAY_NAME = :A AND "
                                      "FIELD_NAME <> :B AND FIELD_NAME <> :C",
                                      {tableOf(member)}),
                            {caption, newField, oldField}));
}

// An empty name means there is no row to remove, which counts as success without touching the
// database.
bool DeleteFieldRow(const TFieldMember &member, const QString &fieldName)
{
    if (fieldName.isEmpty())
        return true;
    return ExecSql(kDb, FormatSql("DELETE FROM %s WHERE FIELD_NAME = :FIELD_NAME", {tableOf(member)}),
                   {fieldName});
}

// Replaces the field of a slot in one transaction. Going from A to B deletes A and then writes B;
// with the same field, or no former one, only the write takes place. Returning DeleteFailed skips
// Commit, so nothing is kept.
TSlotWrite WriteSlotRow(const TFieldMember &member, const QString &oldField,
                        const TFieldConfigRow &row)
{
    const QString failed = QString::fromUtf8("设置保存错误");
    TTransactionSteps steps(TTransactionSteps::Quiet);
    if (oldField != row.FieldName && !oldField.isEmpty() &&
        !steps.ExecValues(failed,
                          FormatSql("DELETE FROM %s WHERE FIELD_NAME = ?", {tableOf(member)}),
                          {oldField}))
        return TSlotWrite::DeleteFailed;
    QVariantList values = rowValues(row);
    // Asked by the new name, since B may already have a row. That row is then updated, not
    // inserted again: a field stored with order 7 and written with order 9 remains one row, now
    // with order 9.
    const bool present = ReadFieldRow(member, row.FieldName).has_value();
    if (present)
        values << row.FieldName;
    // The engine's refusal of the row itself passes on to the exception handler; the deleted
    // former row goes back with the transaction.
    steps.ExecValuesOrRaise(present ? updateSql(member) : insertSql(member), values);
    steps.Commit();
    return TSlotWrite::Written;
}
