/*
 * Asks for a new bill number and closes with success only when the number is not empty and no bill
 * of the same type in the family's header table has it. Family and BillType must be set before the
 * OK button is pressed. The dialog writes nothing; Number gives the entered text.
 */
#include "bills/lists/SetBillIDFormUnit.h"

#include "Fun/QXFun.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"

#include <QPushButton>
#include <QShowEvent>

using namespace smalldialogs;

// A value outside the three cases gives an empty name, so a new family needs its own case here.
QString BillMasterTable(TBillFamily family)
{
    switch (family) {
    case TBillFamily::Purchase: return QStringLiteral("QX_STOCK_MASTER_TABLE");
    case TBillFamily::Sale: return QStringLiteral("QX_SELL_MASTER_TABLE");
    case TBillFamily::InOut: return QStringLiteral("QX_ENDPRODUCT_MASTER_TABLE");
    }
    return {};
}

TSetBillIDForm::TSetBillIDForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetBillIDForm"));
    setWindowTitle(u8("新单据编号输入窗口"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    QXEdit1 = new TQXEdit(this);
    QXEdit1->setObjectName(QStringLiteral("QXEdit1"));
    // The limit counts typed characters, including outer spaces that Number later trims.
    QXEdit1->setMaxLength(16);
    enterMovesFocus(QXEdit1);
    Button_ok = makeButton(u8("确定"), this, QStringLiteral("Button_ok"));
    Button_Close = makeButton(u8("关闭"), this, QStringLiteral("Button_Close"));
    dialoglayout::column(this, {dialoglayout::labelRow(this, u8("单据编号"), QXEdit1, {}),
                                dialoglayout::buttonRow({Button_ok, Button_Close})});
    escapeClicks(this, Button_ok);
    connect(Button_ok, &QPushButton::clicked, this,
            ui::handled(Button_ok, [this] { Button_okClick(); }));
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    // Takes the larger value per dimension: a hint of 250 x 90 becomes 300 x 90.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

void TSetBillIDForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    applyProgramColors(QXEdit1, true);
    QXEdit1->setFocus();
}

QString TSetBillIDForm::Number() const { return QXEdit1->text().trimmed(); }

void TSetBillIDForm::Button_okClick()
{
    const QString number = Number();
    if (number.isEmpty()) {
        ShowPrompt(u8("必须输入单据编号"));
        QXEdit1->setFocus();
        return;
    }
    // The type is part of the search, so the same number under another bill type is accepted. The
    // values are bound in the order of the question marks.
    const QString found = GetSqlValue(
        QStringLiteral("ZIVavuRiroRizi"),
        FormatSql("SELECT BILL_ID FROM %s WHERE BILL_TYPE = ? AND BILL_ID = ?",
                  {SqlName::table(BillMasterTable(Family))}),
        {BillType, number});
    if (!found.isEmpty()) {
        ShowPrompt(u8("已有此单据编号,单据编号重复"));
        // The dialog stays open with the text kept, so the user can change it.
        return;
    }
    accept();
}
