#include "bills/entry/SelectIntoOutEndproductDetailFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/text/Utf8.h"

TSelectIntoOutEndproductDetailForm::TSelectIntoOutEndproductDetailForm(QWidget *owner)
    : TBillEntryForm(InOutEntryMember(), owner)
{
    // At the right of the caption strip, above the header it belongs to.
    Button_Type = new TQXPanelButton(QStringLiteral("Button_Type"), u8("物质入出库类别选择"), Panel3);
    Button_Type->setGeometry(664, 4, 146, 26);
    Button_Type->setEnabled(false);
    Button_Type->OnClick = [this](QObject *) { Button_TypeClick(); };
    Button_Type->raise();
    // The header source enables it like a save button: only while the header is edited.
    DSMaster->ButtonSave = Button_Type;
    // The product card only while the line is browsed.
    DSDetail->SpeedButton5 = SpeedButton5;
}

TSelectIntoOutEndproductDetailForm::~TSelectIntoOutEndproductDetailForm() = default;

void TSelectIntoOutEndproductDetailForm::Button_TypeClick()
{
    if (!MasterQuery || (MasterQuery->State() != dsEdit && MasterQuery->State() != dsInsert))
        return;
    TSelectIntoTypeForm *picker = IntoTypePicker;
    if (!picker) {
        if (!m_ownTypePicker)
            m_ownTypePicker = std::make_unique<TSelectIntoTypeForm>(this);
        picker = m_ownTypePicker.get();
    }
    ForceFocus(picker);
    if (picker->exec() != QDialog::Accepted)
        return;
    MasterQuery->FieldByName(QStringLiteral("INTO_TYPE_ID"))->SetAsString(picker->NodeID);
    NewBillRegionId = picker->NodeID;
    SetBillTypeCaptions();
}
