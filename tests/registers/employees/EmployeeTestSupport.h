/*
 * Lets employee tests swap the field configuration, open it as a query and read it back as text. A
 * test that wants rows other than the seeded ones replaces them before it opens the query, because
 * a window is handed the rows as they stand at that moment. What was stored is read back either by
 * plain SQL or through LoadFieldRows.
 */
#pragma once
#include "Fun/QXQueryUnit.h"
#include "platform/data/UpdateSQL.h"
#include "registers/employees/EmployeeFieldsUnit.h"
#include "shell/forms/FormsTestSupport.h"

#include <QTest>

// An installed database with the employee configuration seeded, and the configuration rows
// opened the way the register hands them over.
class EmployeeFieldsTest : public FormsTest
{
protected:
    EmployeeFieldsTest() { SeedDefaultRows(EmployeeFieldMember()); }

    // Replaces the configuration by `rows` (field, caption, mode, slot).
    void configure(std::initializer_list<std::tuple<const char *, const char *, const char *, int>> rows)
    {
        db.exec("DELETE FROM SYS_EMPLOYEE_FIELD_TABLE");
        for (const auto &[field, caption, mode, slot] : rows)
            db.execValues("INSERT INTO SYS_EMPLOYEE_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, "
                          "FIELD_FIND_TYPE, FIELD_ORDER) VALUES (?, ?, ?, ?)",
                          {QString::fromLatin1(field), u8s(caption), QString::fromLatin1(mode), slot});
    }

    TQuery *configRows()
    {
        // The fixture owns the query, and a second call destroys the one before, so an earlier
        // pointer must not be used after it.
        m_rows = OpenSql("ZIVavuRiroRizi",
                         "SELECT  *  FROM  SYS_EMPLOYEE_FIELD_TABLE ORDER BY FIELD_ORDER");
        return m_rows.get();
    }

    // FIELD_NAME|FIELD_DISPLAY_NAME|FIELD_FIND_TYPE|FIELD_ORDER|FIELD_WIDTH|FIELD_DISPLAY_WIDTH|
    // FIELD_ORDER_TYPE of the row of `field`, or "" when it has none.
    QString stored(const char *field)
    {
        const QVariant row = GetSqlRow(
            "ZIVavuRiroRizi",
            "SELECT FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_FIND_TYPE, FIELD_ORDER, FIELD_WIDTH, "
            "FIELD_DISPLAY_WIDTH, FIELD_ORDER_TYPE FROM SYS_EMPLOYEE_FIELD_TABLE WHERE FIELD_NAME = ?",
            {QString::fromLatin1(field)});
        if (row.isNull())
            return {};
        QStringList parts;
        // A NULL column still adds an empty part, so the seven positions hold.
        for (const QVariant &v : row.toList())
            parts << v.toString();
        return parts.join('|');
    }

    QStringList allRows()
    {
        QStringList out;
        for (const TFieldConfigRow &r : LoadFieldRows(EmployeeFieldMember()))
            out << r.FieldName + '|' + r.DisplayName + '|' + r.FindType + '|' +
                       QString::number(r.Order);
        return out;
    }

    testhelpers::MessageResponder boxes;

private:
    // Derived members are destroyed before the base class, so the query is gone before the base
    // tears anything down.
    std::unique_ptr<TQuery> m_rows;
};
