/*
 * Builds the field descriptions and audit stamps that code table forms hand to their queries.
 */
#include "shell/CodeTableFormsSupport.h"

#include "Fun/QXFileUnit.h"

TFieldsData CodeTableField(const char *name, const char *caption, const char *type,
                           const char *findType, bool required, QWidget *control)
{
    TFieldsData f;
    f.FieldName = QString::fromLatin1(name);
    f.DisplayName = QString::fromUtf8(caption);
    f.FieldType = QString::fromLatin1(type);
    f.FindType = QString::fromLatin1(findType);
    f.Required = required;
    f.Control = control;
    return f;
}

// Replaces both arrays instead of adding to them. The user name and working date are read at the
// call, so it has to run again after either changes.
void SetAuditValues(TInsertDataArray &insert, TEditDataArray &edit)
{
    auto value = [](const char *name, const QString &v) {
        TInsertData d;
        d.FieldName = QString::fromLatin1(name);
        d.Kind = QStringLiteral("A");
        d.Value = v;
        return d;
    };
    insert = {value("CREATE_NAME", CurrentUserName), value("CREATE_DATE", CurrentWorkingDate)};
    edit = {{QStringLiteral("EDIT_NAME"), {}, CurrentUserName},
            {QStringLiteral("EDIT_DATE"), {}, CurrentWorkingDate}};
}
