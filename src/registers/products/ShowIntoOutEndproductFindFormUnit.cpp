/*
 * Lists the bill movements of one product in a grid and sums them into a stock line. The opener
 * sets ProductCondition, the unit, the initial numbers and the title before FormShow, which asks
 * for a find condition and starts the build; the find button repeats these two steps.
 * BuildMovementLedger opens an empty result, appends a row for each line ForEachProductMovement
 * reports and keeps running totals. Printing then works from the same query and grid.
 */
#include "registers/products/ShowIntoOutEndproductFindFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXThreadUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/ProductMovementsUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// Builds one column description. The footer is read as UTF-8 because it can hold Chinese text,
// while names and type codes are plain Latin-1. The width of 12 is a default that the constructor
// raises for ledger money.
TFieldsData describe(const char *name, const QString &caption, const char *type, const char *footer,
                     const char *findType = "")
{
    TFieldsData f;
    f.FieldName = QString::fromLatin1(name);
    f.DisplayName = caption;
    f.FieldType = QString::fromLatin1(type);
    f.FooterKind = u8(footer);
    f.FindType = QString::fromLatin1(findType);
    f.Width = 12;
    return f;
}
} // namespace

TShowIntoOutEndproductFindForm::TShowIntoOutEndproductFindForm(QWidget *owner) : TQXAppPopForm(owner)
{
    setObjectName(QStringLiteral("ShowIntoOutEndproductFindForm"));
    setWindowTitle(u8("产品入出库明细显示窗口"));
    setFixedSize(790, 500);
    ComposeName = QStringLiteral("产品库房管理");
    ProgramName = QStringLiteral("库存产品资料录入编辑");
    for (QWidget *b : std::initializer_list<QWidget *>{button_add, button_edit, button_delete, button_save,
                                                       button_cancel, button_Ok})
        b->hide();
    button_find->setText(u8("查找"));
    button_find->OnClick = [this](QObject *s) { button_findClick(s); };
    Button_Print->OnClick = [this](QObject *s) { Button_PrintClick(s); };
    QXThread = std::make_unique<TQXThread>(this);

    auto *head = new QVBoxLayout(Panel3);
    head->setContentsMargins(4, 2, 4, 2);
    TitleLabel = new TQX3DLabel(Panel3);
    TitleLabel->SetAlignment(Qt::AlignCenter);
    TitleLabel->setFixedWidth(775);
    head->addWidget(TitleLabel, 0, Qt::AlignCenter);
    StockLine = new QLabel(this);
    StockLine->setObjectName(QStringLiteral("StockLine"));
    auto *fixed = new QLabel(u8("当前库存数量 = 产品初始库存数量 + 入库总数 - 出库总数"), this);
    if (auto *box = qobject_cast<QBoxLayout *>(layout())) {
        box->addWidget(StockLine);
        box->addWidget(fixed);
    }

    // This caption decides whether the second quantity has columns at all. Empty, both are left
    // out; otherwise it becomes part of their titles, so 件数 gives 入库件数 and 出库件数.
    m_secondCaption = EndProductFieldCaption(QStringLiteral("ENDPRODUCT_NUMBER_NEW"));
    const bool ledger = FinancialFormat;
    FieldsData = {describe("BILL_ID", u8("单据编号"), "C", "合计"),
                  describe("BILL_DATE", u8("单据日期"), "D", "@Count", "D"),
                  describe("BILL_TYPE", u8("单据类别"), "C", ""),
                  describe("INTO_NUMBER", u8("入库数量"), "N", "@Sum"),
                  describe("INTO_MONEY", u8("入库金额"), "N", "@Sum")};
    if (!m_secondCaption.isEmpty())
        FieldsData.push_back(describe("INTO_NUMBER_NEW", u8("入库") + m_secondCaption, "N", "@Sum"));
    FieldsData.push_back(describe("OUT_NUMBER", u8("出库数量"), "N", "@Sum"));
    FieldsData.push_back(describe("OUT_MONEY", u8("出库金额"), "N", "@Sum"));
    if (!m_secondCaption.isEmpty())
        FieldsData.push_back(describe("OUT_NUMBER_NEW", u8("出库") + m_secondCaption, "N", "@Sum"));
    for (TFieldsData &f : FieldsData) {
        // INTO_MONEY and OUT_MONEY are the two names with this ending. FinancialFormat is read
        // once, at construction, so a later change does not reach an open window.
        if (ledger && f.FieldName.endsWith(QLatin1String("_MONEY"))) {
            f.LedgerMoney = true;
            f.DigitCount = 11;
            f.Width = 21;
        }
        // The find condition addresses the bill by the alias B, as the fallback in FormShow does,
        // so the date needs the same qualifier.
        if (f.FieldName == QLatin1String("BILL_DATE"))
            f.TableQualifier = QStringLiteral("B.");
        PrintFields.push_back({f.FieldName, f.DisplayName, QStringLiteral("D"), true, true});
    }
    // Handed over only after the loop, so that the query and the grid get the finished widths and
    // qualifiers.
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
    Query->DBNGride = DBGrid; // laid out by the query at each opening: captions, footers, stored layout
    // The right mouse button brings the default columns back.
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested,
            ui::handled(DBGrid, [this] { DBGrid->RestoreDefaultLayout(); }));
    DBGrid->FormName = QStringLiteral("ShowIntoOutEndproductForm");
    DBGrid->LayoutTable = QStringLiteral("SYS_SHOW_INTO_OUT_TABLE");
    DBGrid->UserID = CurrentUserId;

    FindFormDialog = std::make_unique<TFindFormDialog>(this);
    FindFormDialog->Caption = u8("产品入出库");
    FindFormDialog->AllDataText = u8("全部数据");
    // Index 1 is BILL_DATE, already qualified by the loop above. Inserting a column before it
    // would change the field the dialog searches by.
    FindFields = {FieldsData[1]};
    FindFormDialog->SetFields(FindFields);
}

TShowIntoOutEndproductFindForm::~TShowIntoOutEndproductFindForm() = default;

void TShowIntoOutEndproductFindForm::FormShow()
{
    TQXAppPopForm::FormShow();
    TitleLabel->SetCaption(TitleText);
    // The find dialog at once; cancelled, no bill matches.
    if (QString text; !FindFormDialog->AskCondition(FindCondition, text))
        FindCondition = TSqlCondition(QStringLiteral("B.BILL_RECORD_ID = 'BILL_RECORD_ID'"));
    // Runs after a cancelled dialog as well, so the columns and the stock line are set up even
    // without any lines.
    BuildMovementLedger();
}

void TShowIntoOutEndproductFindForm::BuildMovementLedger()
{
    Query->CloseData();
    Query->SetCachedUpdates(true);
    // Comparing the id with the literal text 'BILL_RECORD_ID' yields the table's columns without
    // its rows, so the build starts from an empty data set.
    Query->SetStatement(TSqlCondition(
        QStringLiteral("SELECT * FROM QX_ENDPRODUCT_INTO_OUT_TABLE WHERE BILL_RECORD_ID = 'BILL_RECORD_ID'")));
    Query->OpenData();
    // The progress window over the six kinds (bar 1) and the lines of each (bar 2); it stops
    // also when an error ends the build.
    QXThread->Caption = u8("正在统计.....");
    QXThread->SetProgressBar1(true);
    QXThread->SetProgressBar2(true);
    QXThread->SetMax1(6);
    // The 10 holds only until append receives the real number of lines of a kind.
    QXThread->SetMax2(10);
    QXThread->SetPosition1(0);
    QXThread->SetPosition2(0);
    QXThread->Start();
    // Marked so, a post runs no checks and keeps the row in the data set only.
    Query->Internal = true;
    Query->Deferred = true;
    // Needs a matching EnableControls on every way out, which is why both the catch block and the
    // normal path call it; otherwise the grid would stop following the data.
    Query->DisableControls();
    TMovementTotals totals{0, 0, 0, 0, InitialNumber, InitialNumberNew};
    auto append = [this, &totals](const TMovementLine &l, int, int row, int rows) {
        // Lines are counted from 1 within a kind, so the second bar is rescaled at the first line
        // of each kind.
        if (row == 1)
            QXThread->SetMax2(rows);
        QXThread->SetPosition2(row);
        Query->Append();
        Query->FieldByName(QStringLiteral("BILL_RECORD_ID"))->SetAsString(l.BillRecordId);
        Query->FieldByName(QStringLiteral("BILL_ID"))->SetAsString(l.BillId);
        Query->FieldByName(QStringLiteral("BILL_DATE"))->SetValue(l.BillDate);
        Query->FieldByName(QStringLiteral("BILL_TYPE"))->SetAsString(l.BillType);
        // The direction picks the column group: an incoming line with Number 5 writes INTO_NUMBER
        // = 5 and leaves OUT_NUMBER unset. A missing value leaves its column unset too, but counts
        // as 0 in the totals.
        const QString side = l.In ? QStringLiteral("INTO_") : QStringLiteral("OUT_");
        auto copy = [this, &side](const char *column, const std::optional<double> &value) {
            if (value)
                Query->FieldByName(side + QLatin1String(column))->SetAsFloat(*value);
        };
        copy("NUMBER", l.Number);
        copy("MONEY", l.Money);
        copy("NUMBER_NEW", l.NumberNew);
        Query->Post();
        (l.In ? totals.In : totals.Out) += l.Number.value_or(0);
        (l.In ? totals.InNew : totals.OutNew) += l.NumberNew.value_or(0);
    };
    try {
        ForEachProductMovement(ProductCondition, FindCondition, append,
                               [this](int kind) { QXThread->SetPosition1(kind); });
    } catch (...) {
        // An error inside append can leave a half-filled new row, which is dropped before the
        // controls come back. Rows already posted stay in the data set, and the error goes on to
        // the caller.
        if (Query->State() == dsInsert)
            Query->Cancel();
        Query->EnableControls();
        Query->Internal = Query->Deferred = false;
        QXThread->Stop();
        throw;
    }
    Query->EnableControls();
    Query->Internal = Query->Deferred = false;
    QXThread->SetPosition1(6);
    // Appending leaves the cursor on the newest row, so the list is brought back to its start.
    Query->First();
    QXThread->Stop();
    // Reached only by a completed build; after an error the line keeps its previous text. The unit
    // decides the number of decimals.
    StockLine->setText(MovementStockLine(totals, FindCondition.sql(), GetUnitDecimals(UnitName), m_secondCaption));
}

void TShowIntoOutEndproductFindForm::button_findClick(QObject *)
{
    // A cancel here keeps the list on screen, unlike the cancel in FormShow, which builds an empty
    // one.
    if (QString text; !FindFormDialog->AskCondition(FindCondition, text))
        return;
    BuildMovementLedger();
}

void TShowIntoOutEndproductFindForm::Button_PrintClick(QObject *)
{
    if (!Query->Active() || !Rights.Print)
        return;
    TListPrint print{QStringLiteral("ShowIntoOutEndproductForm"), u8("设置产品入出库明细(报表模版)"),
                     QStringLiteral("ShowIntoOutEndproductForm"), u8("产品入出库明细"), PrintFields, Rights,
                     Query, DBGrid};
    print.TotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("_NUMBER")};
    print.NumberRows = true;
    print.BindingKey = QStringLiteral("D");
    PrintList(print);
}
