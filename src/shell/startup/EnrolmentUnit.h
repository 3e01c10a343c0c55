#pragma once
#include <QList>
#include <QString>

// The values of the enrolment window, as typed (names and numbers are trimmed here; the
// password is kept exactly as typed, as logon compares it).
struct TEnrolment
{
    QString companyName, postcode, fax, phone, address;
    QString userId, userName, password, ime;
};

// Writes the first-run enrolment in one transaction: the company row G001 (inserted or
// updated), the administrator with the hash of the password (a user holding the number is
// replaced), every right of every program for them (every user's old rights rows go) and the
// default template names not there yet (under the progress window). A failing step of the
// company, the user or the rights shows its message ("公司名称注册错误", "用户注册错误",
// "用户权限注册错误") and leaves the database as it was: false. A template name that cannot be
// written shows "报表建立过程发生错误" and the names after it are skipped; the rest stays
// written. On success the session is the new administrator's (IsAdministrator,
// CurrentUserName, CurrentUserId, CurrentImeName, CurrentCompanyName and the company's
// telephone, fax and address) and the input method is kept in the registry.
bool WriteEnrolment(const TEnrolment &enrolment);

// The (program group, program) pairs the first administrator gets every right for.
struct TProgramPair
{
    int composeId;
    int programId;
};
const QList<TProgramPair> &EnrolRightPairs();

// One default report-template name.
struct TTemplateName
{
    const char *printId;
    const char *printIndex;
    const char *printName;
    const char *printType;
};
const QList<TTemplateName> &EnrolTemplateNames();
