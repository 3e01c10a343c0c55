/*
 * Supplies the in/out type tree, its texts, its queries and its delete function to the generic
 * code tree window, which does the rest of the work.
 */
#include "shell/codetables/IntoTypeFormUnit.h"

#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "shell/codetables/CodeTableUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

static const TProgramWindowRegistrar registrar(QStringLiteral("IntoTypeForm"),
                                               OwnedWindow<TIntoTypeForm>);

namespace {

const TCodeTreeFormMember kIntoTypeMember{
    &IntoTypeTree,
    &IntoTypeTreeTexts,
    "产品入出库类别录入编辑窗口",
    "产品入出库类别录入编辑",
    "产品入出库类别",
    "入出库类别",
    40,
    "SELECT INTO_TYPE_ID FROM QX_INTO_TYPE_TABLE WHERE ",
    "SELECT  *  FROM  QX_INTO_TYPE_TABLE WHERE  INTO_TYPE_ID = :CODE",
    &DeleteIntoType};

} // namespace

TIntoTypeForm::TIntoTypeForm(QWidget *owner) : TCodeTreeForm(owner, kIntoTypeMember)
{
    setObjectName(QStringLiteral("IntoTypeForm"));
    // The base window creates both buttons; they are hidden, not deleted, so base code can go on
    // using the pointers.
    button_find->hide();
    button_print->hide();
}

TIntoTypeForm::~TIntoTypeForm() = default;
