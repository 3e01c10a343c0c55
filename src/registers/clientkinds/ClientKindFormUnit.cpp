/*
 * Describes the client-kind table to the shared code-list window and adds what is particular to
 * it. kKindMember goes to the base constructor; the constructor here then puts the edit rows on
 * Panel1, adds two red notes and finishes with FormCreate(). Deleting first counts the clients
 * that carry the kind, and only a kind without clients reaches the base class's handler.
 */
#include "registers/clientkinds/ClientKindFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "platform/data/Field.h"
#include "platform/db/Alias.h"
#include "platform/text/Utf8.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QLabel>
#include <QVBoxLayout>

// Nothing refers to this object: it exists for its constructor, which receives the window's name
// and its OwnedWindow function during static initialisation.
static const TProgramWindowRegistrar registrar(QStringLiteral("ClientKindForm"),
                                               OwnedWindow<TClientKindForm>);

namespace {

// Designated initialisers must follow the order in which the members are declared. The field names
// here are repeated in the AddRow calls and the delete check below, so a renamed column has to
// change in each place. KeyCheckSql stops after WHERE, leaving the condition to its user.
const TCodeListFormMember kKindMember{
    .Caption = "客户类别录入编辑窗口",
    .ProgramName = "客户类别资料录入编辑",
    .Table = "QX_CLIENT_KIND_TABLE",
    .KeyField = "CLIENT_KIND_ID",
    .KeyCheckSql = "SELECT CLIENT_KIND_ID FROM QX_CLIENT_KIND_TABLE WHERE ",
    .DuplicateMessage = "纪录编号重复",
    .Fields = {{"CLIENT_KIND_ID", "客户类别编号", "C", "", true},
               {"CLIENT_KIND_NAME", "客户类别", "C", "", true},
               {"CLIENT_KICKBACK_RATE", "优惠折扣", "N"},
               {"CLIENT_KIND_ORDER", "序号", "N"},
               {"NOTE", "备注", "C"}},
    .GeneratedKeyWidth = 10,
    .UniqueField = "CLIENT_KIND_NAME",
    .UniqueMessage = "客户类别重复",
    .PanelAbove = true,
    .Navigation = true};

} // namespace

TClientKindForm::TClientKindForm(QWidget *owner) : TCodeListForm(owner, kKindMember)
{
    setObjectName(QStringLiteral("ClientKindForm"));
    setFixedSize(670, 400);
    // The key field gets no row, unlike the other four: its value is generated, not typed.
    KindNameEdit = AddRow("客户类别", "CLIENT_KIND_NAME", new TQXDBEdit(Panel1));
    RateEdit = new TQXLDBComboEdit(Panel1);
    RateEdit->SetEditType(etFloat);
    RateEdit->setMaxLength(5);
    RateEdit->SetButtonCaption(QStringLiteral("%")); // marks the unit only
    RateEdit->SetButtonWidth(12);
    AddRow("优惠折扣", "CLIENT_KICKBACK_RATE", RateEdit);
    OrderEdit = AddRow("序号", "CLIENT_KIND_ORDER", new TQXDBEdit(Panel1));
    OrderEdit->SetEditType(etInteger);
    OrderEdit->setMaxLength(5);
    NoteEdit = AddRow("备注", "NOTE", new TQXDBEdit(Panel1));
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget *b : {static_cast<QWidget *>(button_find), static_cast<QWidget *>(button_print)})
        b->hide();

    auto *notes = new QWidget(ClientArea);
    auto *column = new QVBoxLayout(notes);
    column->setContentsMargins(4, 2, 4, 2);
    Label1 = new QLabel(u8("客户类别的优惠折扣的优先级低于产品类别的优惠折扣,"
                           "产品类别的优惠折扣的优先级低于产品的客户优惠销售价格"),
                        notes);
    Label2 = new QLabel(u8("就是如果有该客户的客户优惠销售价格就按客户优惠销售价格销售产品"), notes);
    // The window has a fixed width of 670, so the long sentences have to wrap.
    for (QLabel *label : {Label1, Label2}) {
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: red"));
        column->addWidget(label);
    }
    ClientLayout->addWidget(notes);
    // Runs once the rows and notes exist; controls added later belong above this call.
    FormCreate();
}

void TClientKindForm::button_deleteClick(QObject *sender)
{
    // Without a current row there is no id for the count below.
    if (!Query->Active() || Query->IsEmpty())
        return;
    // Counts in the client table, since Query holds the kinds. The id is bound to the question
    // mark as a value, so quotes in it need no escaping. A count of 1 already refuses the
    // deletion; 0 lets it go on.
    const double clients = GetSqlNumber(
        db::kDatabaseName, QStringLiteral("SELECT COUNT(CLIENT_ID) FROM QX_CLIENT_TABLE WHERE CLIENT_KIND_ID = ?"),
        {Query->FieldByName(QStringLiteral("CLIENT_KIND_ID"))->AsString()});
    if (clients > 0) {
        ShowPrompt(u8("已有客户属于该客户类别,不能删除该客户类别"));
        return;
    }
    TCodeListForm::button_deleteClick(sender);
}
