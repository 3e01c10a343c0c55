/*
 * Holds two dialogs for ledger months. One edits the closing day, which it reads from the settings
 * when shown and writes back on confirmation. The other lists the months that were run, and either
 * deletes the current one or hands its text, table name and period back through public members.
 * The actual deletion and the period lookup are left to the ledger month functions, so the dialogs
 * keep only prompts, cursor position and results.
 */
#include "analysis/ledger/LedgerMonthFormsUnit.h"

#include "analysis/ledger/LedgerMonthUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "shell/codetables/CodeTableUnit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// ---- Closing day --------------------------------------------------------------------------

TSetEndproductMonthDateForm::TSetEndproductMonthDateForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetEndproductMonthDateForm"));
    setWindowTitle(u8("产品进出平衡台帐年月日期设置窗口"));
    ComboBox1 = new TQXComboBox(this, false);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The position in the list is the day less one, and showEvent relies on that: 1号 is index 0
    // and 31号 is index 30.
    for (int day = 1; day <= 31; ++day)
        ComboBox1->addItem(QString::number(day) + u8("号"));
    // The blank entries let the user clear the choice; Button_okClick turns blank text into 0.
    ComboBox1->addItem(QString());
    ComboBox1->addItem(QString());
    Button_ok = smalldialogs::makeButton(u8("确定"), this, QStringLiteral("Button_ok"));
    Button_Close = smalldialogs::makeButton(u8("关闭"), this, QStringLiteral("Button_Close"));
    auto red = [this](const char *text) {
        auto *l = new QLabel(u8(text), this);
        l->setStyleSheet(QStringLiteral("color: red"));
        return l;
    };
    using namespace dialoglayout;
    column(this, {labelRow(this, u8("日期选择"), ComboBox1),
                  red("不选择或选择31号就是以产品入出库单据日期所在月为台帐年月。"),
                  red("选择28号，比如台帐年月是：2008年9月的产品入出库单据日期的"),
                  red("日期范围：大于2008年8月28日并且 小于等于2008年9月28日。"),
                  buttonRow({Button_ok, Button_Close})});
    connect(Button_ok, &QPushButton::clicked, this, ui::handled(this, [this] { Button_okClick(); }));
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
}

void TSetEndproductMonthDateForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    smalldialogs::applyProgramColors(ComboBox1, true);
    const int day = GetSettingNumber(QStringLiteral("GENDPRODUCT_MONTH_DATE"));
    // A stored 28 selects index 27. A value outside 1 to 31, such as the 0 of a cleared choice,
    // selects nothing.
    ComboBox1->setCurrentIndex(day >= 1 && day <= 31 ? day - 1 : -1);
    ComboBox1->setFocus();
}

void TSetEndproductMonthDateForm::Button_okClick()
{
    const QString text = ComboBox1->currentText().trimmed();
    int day = 0;
    // "28号" is cut before the 号 and gives 28; text without that character leaves the day at 0.
    if (!text.isEmpty() && text.contains(u8("号")))
        day = int(std::lround(StrToMoney(text.left(text.indexOf(u8("号"))))));
    // A failed save has said so itself; the dialog closes all the same.
    (void)SaveSetting(QStringLiteral("GENDPRODUCT_MONTH_DATE"), QString::number(day));
    accept();
}

// ---- Month picker -------------------------------------------------------------------------

namespace {

TFieldsData monthColumn(const char *field, const char *caption, const char *type, bool required)
{
    TFieldsData d;
    d.FieldName = QString::fromLatin1(field);
    d.DisplayName = u8(caption);
    d.FieldType = QString::fromLatin1(type);
    d.Required = required;
    d.Width = 0;
    return d;
}

} // namespace

TSelectEditEndproductCostMonthForm::TSelectEditEndproductCostMonthForm(QWidget *owner)
    : TQXAppPopForm(owner)
{
    setObjectName(QStringLiteral("SelectEditEndproductCostMonthForm"));
    setWindowTitle(u8("产品台帐年月选择窗口"));
    FieldsData = {monthColumn("ENDPRODUCT_COST_MONTH", "成本年月", "C", true),
                  monthColumn("BILL_START_DATE", "产品入出库单据起始日期", "D", false),
                  monthColumn("BILL_END_DATE", "产品入出库单据终止日期", "D", false)};
    // The query and the grid must be given the same descriptions, so that the columns shown match
    // the fields read.
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
    Panel3->hide();
    // Only deleting, choosing and closing belong to this window.
    for (QWidget *b : {static_cast<QWidget *>(button_add), static_cast<QWidget *>(button_edit),
                       static_cast<QWidget *>(button_save), static_cast<QWidget *>(button_cancel),
                       static_cast<QWidget *>(button_find), static_cast<QWidget *>(Button_Print)})
        b->hide();
    Query->SetTableName(kLedgerMonthTable);
}

TSelectEditEndproductCostMonthForm::~TSelectEditEndproductCostMonthForm() = default;

void TSelectEditEndproductCostMonthForm::FormShow()
{
    TQXAppPopForm::FormShow();
    // The months are read when the window is shown, not in the constructor, so months run in the
    // meantime appear.
    OpenMonths();
}

void TSelectEditEndproductCostMonthForm::OpenMonths()
{
    // The old result is closed before the statement is set again, since this also serves as the
    // reload after a deletion.
    Query->CloseData();
    Query->SetStatement(TSqlCondition(QStringLiteral(
        "SELECT  *  FROM  QX_ENDPRODUCT_COST_MONTH_TABLE ORDER BY ENDPRODUCT_COST_MONTH")));
    Query->OpenData();
}

void TSelectEditEndproductCostMonthForm::button_deleteClick(QObject *)
{
    // Without an open list, a current row or the delete right, the request ends silently.
    if (!Query->Active() || Query->IsEmpty() || !Rights.Delete)
        return;
    const QString month = Query->FieldByName(QStringLiteral("ENDPRODUCT_COST_MONTH"))->AsString();
    // Counted before the question, so the user is not asked to confirm a deletion that would be
    // refused. DeleteLedgerMonth checks once more on its own.
    const int approved = LedgerApprovedRowCount(month);
    if (approved > 0) {
        ShowPrompt(u8("该年月台帐数据有 ") + QString::number(approved) + u8(" 个状态是已审核,不可以删除"));
        return;
    }
    if (!AskYesNo(u8("是否删除该年月的产品进出台帐数据")))
        return;
    // The table and the list row go together; a failure keeps both.
    if (!DeleteLedgerMonth(month))
        return;
    // Set only after a successful deletion and not cleared here, so the opener can see it even
    // when the window is closed without a choice.
    MonthDeleted = true;
    // The position must be read before the reload, which replaces the rows.
    const int row = Query->RecNo();
    OpenMonths();
    // Relies on RecNo counting from 1 and on the reopened list standing on its first row. After
    // deleting row 2 of 5 it moves one step, to the former row 3; after deleting row 5 of 5,
    // min(5, 4) - 1 = 3 steps lead to the new last row.
    if (!Query->IsEmpty())
        Query->MoveBy(std::min(row, Query->RecordCount()) - 1);
}

void TSelectEditEndproductCostMonthForm::button_OkClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(u8("必须选择一个记录"));
        return;
    }
    MonthText = Query->FieldByName(QStringLiteral("ENDPRODUCT_COST_MONTH"))->AsString();
    MonthTable = CostMonthTableName(MonthText);
    TLedgerMonth month;
    // The period is read through the lookup because that returns both dates as plain yyyy-MM-dd
    // text. If the month is no longer listed, the dates stay as they were and the choice is still
    // accepted.
    if (FindLedgerMonth(MonthText, month)) {
        StartDate = month.startDate;
        EndDate = month.endDate;
    }
    done(QDialog::Accepted);
}

void TSelectEditEndproductCostMonthForm::DBGridDblClick(QObject *sender)
{
    // A double click on an empty list does nothing, where button_OkClick would show its prompt.
    if (Query->Active() && !Query->IsEmpty())
        button_OkClick(sender);
}
