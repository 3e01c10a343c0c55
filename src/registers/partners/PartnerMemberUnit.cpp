#include "registers/partners/PartnerMemberUnit.h"

QString TPartnerMember::Say(const char *clientText) const
{
    return QString::fromUtf8(clientText).replace(QString::fromUtf8("客户"), Word);
}

QString TPartnerMember::CaptionOr(const QString &fieldName, const QString &fallback) const
{
    const QString caption = FieldCaption ? FieldCaption(fieldName) : QString();
    return caption.isEmpty() ? fallback : caption;
}
