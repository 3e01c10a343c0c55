#pragma once
#include "Fun/QXFileUnit.h"
#include "Fun/SqlConditionUnit.h"

#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

class QWidget;
class TDataSet;
class TQuery;

// The description records a window fills in its creation handler and hands to its queries,
// its grid and its find dialog. Receivers keep a reference to the window's array, so later
// changes to an element are seen by them.

// A piece of SQL written in the code: a string literal, never a text made at run time, so no
// value can travel in it (values go in a TSqlCondition beside it).
class TSqlText
{
public:
    TSqlText() = default;
    template <std::size_t N>
    consteval TSqlText(const char (&literal)[N]) : m_text(literal) {}

    QString text() const { return m_text ? QString::fromUtf8(m_text) : QString(); }
    bool isBlank() const { return text().trimmed().isEmpty(); }
    // The literal itself: the same address, the same text.
    const char *literal() const { return m_text; }

private:
    const char *m_text = nullptr;
};

// One field of a window: grid column, field label, find-dialog item and the name used in
// check messages.
struct TFieldsData
{
    QString FieldName;
    QString DisplayName;
    // Above 0 the width in characters; -1 shown in the query with width 0 (hidden in the
    // grid); -2 the grid column hidden; 0 leaves the width unchanged.
    int Width = 0;
    bool LedgerMoney = false;
    int DigitCount = 0;
    QString FooterField;
    QString FooterKind; // "@Sum", "@Count", another text shown as it is, or empty
    QString FooterFormat;
    QString Decimals;
    QString RoundRule;
    QString FieldType; // "C", "N" or "D"
    QString Choices;
    QString TableQualifier;
    QString FindType;
    QString SubTable;
    QString SubField;
    QString SubCondition;
    bool Required = false;
    QWidget *Control = nullptr;
    bool Visible = true;
    QString Spare;
};
using TFieldsDataArray = std::vector<TFieldsData>;

// One value generated when a row is appended.
struct TInsertData
{
    QString FieldName;
    QString DisplayName;
    // Extra condition of the counter query (its scope, such as one bill's lines).
    TSqlCondition Condition;
    // Characters of a counter including its date part; 0 for kind "C": a plain number.
    int Width = 0;
    QString Value;
    TDataSet *Source = nullptr;
    // "A" given value, "T" prefix and clock, "L" yes/no, "B" copy of Source's field Value,
    // "C" counter, "Y" under the year, "M" under the year and month, "D" under the day.
    QString Kind;
    QString Prefix;
    // Kind "T": a key already in use elsewhere; the clock moves on a second at a time past it.
    std::function<bool(const QString &)> InUse;
};
using TInsertDataArray = std::vector<TInsertData>;

// One value forced when a row enters edit state.
struct TEditData
{
    QString FieldName;
    QString Spare;
    QString Value;
};
using TEditDataArray = std::vector<TEditData>;

// One condition of a check: the own field compared with a column of the looked-up table.
struct TCheckFieldsData
{
    QString FieldName;
    QString TableField;
    QString OldValue; // the field's text when editing began; kept by the query
    QString FixedValue;
    QString FieldType; // "N" number, "C" text, "D" date
};

// One existence or uniqueness check run before a row is saved.
struct TCheckData
{
    std::array<TCheckFieldsData, 11> Conditions;
    QString Message;
    QString FillFields;
    QString KeyField;
    // Appended after the conditions (an extra condition or an order), with its own values.
    TSqlCondition ExtraSql;
    bool CheckAlways = false;
    QWidget *Control = nullptr;
    // The statement head ending in "WHERE ".
    TSqlText SelectSql;
    // Instead of SelectSql for a table known only at run time (a ledger month's table): the
    // head "SELECT <KeyField> FROM <table> WHERE ", the name checked as a table name.
    QString SelectTable;
    QString SelectHead() const;
    bool MustNotExist = false;
    bool SkipIfEmpty = false;
    bool WarnOnly = false;
    bool NoRegenerate = false;
};
using TCheckDataArray = std::vector<TCheckData>;

// One link of a master-detail pair.
struct TFieldName
{
    QString MasterField;
    QString DetailField;
    QString FieldType;
};

// The master-detail link a query can carry: the detail is reopened after each move.
struct TQueryChildOpen
{
    std::array<TFieldName, 11> Links;
    TSqlText DetailSql;
    TQuery *DetailQuery = nullptr;
    bool Active = false;
};

using TNoteText = std::vector<std::pair<QString, QString>>;
