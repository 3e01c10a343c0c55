/*
 * Binds the general field-layout window and its one-field dialog to the client layout by passing
 * ClientFieldMember() to their base classes.
 */
#include "registers/clients/SetClientFieldFormUnit.h"

#include "platform/text/Utf8.h"
#include "registers/partners/PartnerFieldsUnit.h"

TSetClientFieldForm::TSetClientFieldForm(QWidget *owner) : TSetFieldForm(ClientFieldMember(), owner)
{
    setObjectName(QStringLiteral("SetClientFieldForm"));
    setWindowTitle(u8("客户资料字段设置窗口"));
}

std::unique_ptr<TSelectFieldForm> TSetClientFieldForm::CreateFieldDialog()
{
    // The base class receives the client dialog through this override and owns it.
    return std::make_unique<TSelectClientFieldForm>(this);
}

TSelectClientFieldForm::TSelectClientFieldForm(QWidget *owner)
    : TSelectFieldForm(ClientFieldMember(), owner)
{
    setObjectName(QStringLiteral("SelectClientFieldForm"));
}
