/*
 * Builds the settings windows for the field layouts of partner contacts, partner affairs and
 * product quotes, each paired with a slot dialog. A window and its slot dialog take the same
 * TFieldMember, and the window supplies the dialog through its CreateFieldDialog override. The two
 * titled windows share a base that adds a rename button; its click handler gets the title dialog
 * from CreateTitleDialog, hands it the current title, runs it modally and then closes the window.
 */
#include "fieldlayout/windows/ProviderLayoutFormsUnit.h"

#include "Fun/QXOwnerCaptionsUnit.h"
#include "fieldlayout/members/ProviderLayoutMembersUnit.h"
#include "fieldlayout/titles/SetListTitleFormUnit.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"

#include <QPushButton>

// `title` is dereferenced here and read again on each click, so it must not be null and must
// outlive the window.
TSetTitledFieldForm::TSetTitledFieldForm(const TFieldMember &member, const QString *title,
                                         bool affairs, QWidget *owner)
    : TSetFieldForm(member, owner), m_title(title), m_affairs(affairs)
{
    // The caption keeps the title the window was made with.
    setWindowTitle(*title + u8("资料字段设置窗口"));
    BitBtn1 = new QPushButton(u8("修改标题"), Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(329, 22, 75, 25);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could trigger the
    // rename.
    BitBtn1->setAutoDefault(false);
    // The new button spans 329 to 404 (329 + 75), so Button_Close starts right where it ends.
    Button_Close->move(404, 22);
    setTabOrder(Button_Close, BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, ui::handled(this, [this] { BitBtn1Click(); }));
}

// The button ends the window whatever the title dialog did, also when it failed.
void TSetTitledFieldForm::BitBtn1Click()
{
    // The work sits in a destructor so that it also runs when creating or executing the dialog
    // throws. `done` is declared before `dialog`, so the title dialog is destroyed first and the
    // window is rejected afterwards.
    struct Done
    {
        TSetTitledFieldForm *form;
        ~Done()
        {
            form->BitBtn1->setEnabled(true);
            form->reject();
        }
    } done{this};
    BitBtn1->setEnabled(false);
    // The override picks the dialog class, while m_affairs picks which of its two title strings is
    // filled; the other stays empty.
    const std::unique_ptr<TSetListTitleForm> dialog = CreateTitleDialog();
    (m_affairs ? dialog->DemandTitle : dialog->TruckTitle) = *m_title;
    dialog->exec();
}

TSelectProviderTruckFieldForm::TSelectProviderTruckFieldForm(QWidget *owner)
    : TSelectFieldForm(ProviderTruckFieldMember(), owner)
{
    setObjectName(QStringLiteral("SelectProviderTruckFieldForm"));
}

// `false` marks the contact list, so the click handler fills TruckTitle; it has to agree with the
// title pointer passed beside it.
TSetProviderTruckFieldForm::TSetProviderTruckFieldForm(QWidget *owner)
    : TSetTitledFieldForm(ProviderTruckFieldMember(), &ProviderTruckTitle, false, owner)
{
    setObjectName(QStringLiteral("SetProviderTruckFieldForm"));
}

std::unique_ptr<TSelectFieldForm> TSetProviderTruckFieldForm::CreateFieldDialog()
{
    // The dialog has both a Qt parent and a unique_ptr. Deleting it through the pointer takes it
    // off the parent's child list, so it is not deleted twice.
    return std::make_unique<TSelectProviderTruckFieldForm>(this);
}

std::unique_ptr<TSetListTitleForm> TSetProviderTruckFieldForm::CreateTitleDialog()
{
    return std::make_unique<TSetProvidreTitleNameForm>(nullptr); // without an owner
}

TSelectProviderDemandFieldForm::TSelectProviderDemandFieldForm(QWidget *owner)
    : TSelectFieldForm(ProviderDemandFieldMember(), owner)
{
    setObjectName(QStringLiteral("SelectProviderDemandFieldForm"));
}

// `true` makes the click handler fill DemandTitle instead of TruckTitle.
TSetProviderDemandFieldForm::TSetProviderDemandFieldForm(QWidget *owner)
    : TSetTitledFieldForm(ProviderDemandFieldMember(), &ProviderDemandTitle, true, owner)
{
    setObjectName(QStringLiteral("SetProviderDemandFieldForm"));
}

std::unique_ptr<TSelectFieldForm> TSetProviderDemandFieldForm::CreateFieldDialog()
{
    return std::make_unique<TSelectProviderDemandFieldForm>(this);
}

std::unique_ptr<TSetListTitleForm> TSetProviderDemandFieldForm::CreateTitleDialog()
{
    return std::make_unique<TSetProvidreTitleNameForm>(nullptr); // without an owner
}

TSelectProviderEndproductFieldForm::TSelectProviderEndproductFieldForm(QWidget *owner)
    : TSelectFieldForm(ProviderQuoteFieldMember(), owner)
{
    setObjectName(QStringLiteral("SelectProviderEndproductFieldForm"));
}

// Derives from TSetFieldForm directly: this layout has a fixed caption and no rename button.
TSetProviderEndproductFieldForm::TSetProviderEndproductFieldForm(QWidget *owner)
    : TSetFieldForm(ProviderQuoteFieldMember(), owner)
{
    setObjectName(QStringLiteral("SetProviderEndproductFieldForm"));
    setWindowTitle(u8("厂商产品报价字段设置窗口"));
}

std::unique_ptr<TSelectFieldForm> TSetProviderEndproductFieldForm::CreateFieldDialog()
{
    return std::make_unique<TSelectProviderEndproductFieldForm>(this);
}

TSelectClientEndproductFieldForm::TSelectClientEndproductFieldForm(QWidget *owner)
    : TSelectFieldForm(ClientQuoteFieldMember(), owner)
{
    setObjectName(QStringLiteral("SelectClientEndproductFieldForm"));
}

TSetClientEndproductFieldForm::TSetClientEndproductFieldForm(QWidget *owner)
    : TSetFieldForm(ClientQuoteFieldMember(), owner)
{
    setObjectName(QStringLiteral("SetClientEndproductFieldForm"));
    setWindowTitle(u8("销售产品报价字段设置窗口"));
}

std::unique_ptr<TSelectFieldForm> TSetClientEndproductFieldForm::CreateFieldDialog()
{
    return std::make_unique<TSelectClientEndproductFieldForm>(this);
}
