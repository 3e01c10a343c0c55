/*
 * Binds the shared field dialogs to the product layout: both constructors hand
 * EndProductFieldMember() to their base class, and the settings window creates the matching
 * one-field dialog with itself as owner.
 */
#include "registers/products/SetEndProductFieldFormUnit.h"

#include "registers/products/ProductFieldsUnit.h"

TSelectEndProductFieldForm::TSelectEndProductFieldForm(QWidget *owner)
    : TSelectFieldForm(EndProductFieldMember(), owner)
{
    setObjectName(QStringLiteral("SelectEndProductFieldForm"));
}

TSetEndProductFieldForm::TSetEndProductFieldForm(QWidget *owner)
    : TSetFieldForm(EndProductFieldMember(), owner)
{
    setObjectName(QStringLiteral("SetEndProductFieldForm"));
    setWindowTitle(QString::fromUtf8("产品字段设置窗口"));
}

std::unique_ptr<TSelectFieldForm> TSetEndProductFieldForm::CreateFieldDialog()
{
    return std::make_unique<TSelectEndProductFieldForm>(this);
}
