#pragma once
#include "Fun/QXFunRecords.h"

#include <initializer_list>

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

// CREATE_NAME, CREATE_DATE on append and EDIT_NAME, EDIT_DATE on edit: the current user and
// the working date.
void SetAuditValues(TInsertDataArray &insert, TEditDataArray &edit);
