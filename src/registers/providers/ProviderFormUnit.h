#pragma once
#include "registers/partners/PartnerFormUnit.h"

// "厂商资料录入编辑窗口": the provider register; its second tool button opens the field
// settings.
class TProviderForm : public TPartnerForm
{
    Q_OBJECT
public:
    explicit TProviderForm(QWidget *owner = nullptr);
};
