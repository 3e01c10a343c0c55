/*
 * Ties the general field settings window and its one-field dialog to the client and provider
 * layouts. Each final class passes its own field member to the base and sets its object name, and
 * the settings window picks the matching dialog when the base asks for one.
 */
#include "registers/partners/SetPartnerFieldFormUnit.h"

#include "platform/text/Utf8.h"
#include "registers/partners/PartnerFieldsUnit.h"

TSetPartnerFieldForm::TSetPartnerFieldForm(const TFieldMember &member, const QString &word,
                                           QWidget *owner)
    : TSetFieldForm(member, owner)
{
    setWindowTitle(word + u8("资料字段设置窗口"));
}

std::unique_ptr<TSelectFieldForm> TSetPartnerFieldForm::CreateFieldDialog()
{
    // The choice compares addresses, not contents, so it relies on ProviderFieldMember() returning
    // the same object at each call. Any other member gets the client dialog.
    if (&m_member == &ProviderFieldMember())
        return std::make_unique<TSelectProviderFieldForm>(this);
    return std::make_unique<TSelectClientFieldForm>(this);
}

TSetClientFieldForm::TSetClientFieldForm(QWidget *owner)
    : TSetPartnerFieldForm(ClientFieldMember(), u8("客户"), owner)
{
    setObjectName(QStringLiteral("SetClientFieldForm"));
}

TSetProviderFieldForm::TSetProviderFieldForm(QWidget *owner)
    : TSetPartnerFieldForm(ProviderFieldMember(), u8("厂商"), owner)
{
    setObjectName(QStringLiteral("SetProviderFieldForm"));
}

TSelectClientFieldForm::TSelectClientFieldForm(QWidget *owner)
    : TSelectPartnerFieldForm(ClientFieldMember(), owner)
{
    setObjectName(QStringLiteral("SelectClientFieldForm"));
}

TSelectProviderFieldForm::TSelectProviderFieldForm(QWidget *owner)
    : TSelectPartnerFieldForm(ProviderFieldMember(), owner)
{
    setObjectName(QStringLiteral("SelectProviderFieldForm"));
}
