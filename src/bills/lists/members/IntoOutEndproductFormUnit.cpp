/*
 * Registers the in/out bill window under its name as the program loads, and binds it to
 * InOutBillListMember.
 */
#include "bills/lists/members/IntoOutEndproductFormUnit.h"

#include "shell/main/ProgramWindowsUnit.h"

static const TProgramWindowRegistrar registrar(QStringLiteral("IntoOutEndproductForm"),
                                               OwnedWindow<TIntoOutEndproductForm>);

TIntoOutEndproductForm::TIntoOutEndproductForm(QWidget *owner)
    : TBillListForm(InOutBillListMember(), owner)
{
}
