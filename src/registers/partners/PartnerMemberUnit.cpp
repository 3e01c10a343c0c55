#include "registers/partners/PartnerMemberUnit.h"

#include "registers/fields/FieldConfigUnit.h"

QString TPartnerMember::Say(const char *clientText) const
{
    return QString::fromUtf8(clientText).replace(QString::fromUtf8("客户"), Word);
}

QString TPartnerMember::CaptionOr(const QString &fieldName, const QString &fallback) const
{
    const QString caption = FieldCaption ? FieldCaption(fieldName) : QString();
    return caption.isEmpty() ? fallback : caption;
}

const std::vector<TFieldConfigRow> &TPartnerMember::DefaultRowsOf(TPartnerWindow window) const
{
    return window == TPartnerWindow::Picker && !PickerDefaultRows.empty() ? PickerDefaultRows
                                                                          : Fields().DefaultRows;
}

TPrintFieldsArray FirstRunPartnerMasterFields(const TPartnerMember &partner)
{
    TPrintFieldsArray out;
    for (const TFieldConfigRow &row : partner.Fields().DefaultRows)
        if (row.FieldName == partner.NumberColumn() || row.FieldName == partner.NameColumn())
            out << TPrintFields{row.FieldName, row.DisplayName, QStringLiteral("M"), true, false};
    return out;
}
