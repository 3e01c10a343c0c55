#pragma once
#include "Fun/QXFunRecords.h"

#include <QStringList>

#include <initializer_list>

class TUpdateSQL;

// Pieces the small table windows (units, decimals) share: field descriptions and the audit
// values of a new and of an edited row.

TFieldsData CodeTableField(const char *name, const char *caption, const char *type,
                           const char *findType = "", bool required = false,
                           QWidget *control = nullptr);

// The descriptions `head`, then those of CREATE_NAME, CREATE_DATE, EDIT_NAME and EDIT_DATE
// (who made and who last changed a row, and when), then `tail`.
TFieldsDataArray WithAuditFields(TFieldsDataArray head,
                                 std::initializer_list<TFieldsData> tail = {});

// A value the query gives `field` of a new row ("A": given as it stands).
TInsertData GivenValue(const char *field, const QString &value = QString());
// A number the query generates for `field` of a new row ("Y"), `width` characters wide.
TInsertData NumberedValue(const QString &field, const QString &caption, int width = 12);

// CREATE_NAME, CREATE_DATE on append and EDIT_NAME, EDIT_DATE on edit: the current user and
// the working date.
void SetAuditValues(TInsertDataArray &insert, TEditDataArray &edit);

// The update object's statements of a code table: UPDATE and INSERT write `columns` and the
// four audit columns; UPDATE and DELETE find the row by the old value of `key`.
QStringList CodeTableModifySql(const QString &table, const QStringList &columns, const QString &key);
QStringList CodeTableInsertSql(const QString &table, const QStringList &columns);
void SetCodeTableStatements(TUpdateSQL &update, const QString &table, const QStringList &columns,
                            const QString &key);
