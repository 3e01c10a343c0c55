/*
 * Shows one product's bill movements in a modal, read-only list with the net quantity beneath it.
 * ShowPeriodMovements turns the request into a condition with bound values and a title, stores
 * both in the window and runs it. The first FormShow then calls BuildMovementList, which takes the
 * lines one at a time from ForEachProductMovement and appends them to the window's data set.
 * Columns and print fields come from one array filled in the constructor, so a column added there
 * reaches the grid, the data set and the printout together.
 */
#include "bills/movements/ShowIntoOutEndproductFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXThreadUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/ProductMovementsUnit.h"
#include "report/chooser/ListPrintUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QBoxLayout>
#include <QElapsedTimer>
#include <QLabel>

namespace {

// Builds one column description. The footer is read as UTF-8 because it may be Chinese text such
// as "合计" as well as a kind such as "@Sum"; the other codes are plain ASCII. The width of 12 is a
// default that the ledger money columns replace later.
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

// The least time between two moves of the progress bar within a kind: 25 a second.
constexpr qint64 kProgressMs = 40;

// The general number format: the shortest form, at most 15 significant digits.
QString general(double v)
{
    // Fifteen digits hide binary rounding in the totals: 0.1 + 0.2 gives "0.3", not
    // 0.30000000000000004, and 12.50 gives "12.5".
    return QString::number(v, 'g', 15);
}

// The characters 年, 月 and 日 are joined on outside the format patterns; 5 March 2024 gives
// "2024年03月05日". An invalid date formats to empty parts, which leaves just "年月日".
QString chineseDate(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy")) + u8("年") + d.toString(QStringLiteral("MM")) + u8("月") +
           d.toString(QStringLiteral("dd")) + u8("日");
}

} // namespace

TShowIntoOutEndproductForm::TShowIntoOutEndproductForm(QWidget *owner)
    : TQXAppPopForm(owner), Progress(std::make_unique<TQXThread>())
{
    setObjectName(QStringLiteral("ShowIntoOutEndproductForm"));
    setWindowTitle(u8("产品入出库明细显示窗口"));
    setFixedSize(790, 450);
    for (QWidget *b : std::initializer_list<QWidget *>{button_add, button_edit, button_delete, button_save,
                                                       button_cancel, button_find, button_Ok})
        b->hide();
    Button_Print->OnClick = [this](QObject *s) { Button_PrintClick(s); };

    auto *head = new QVBoxLayout(Panel3);
    head->setContentsMargins(4, 2, 4, 2);
    TitleLabel = new TQX3DLabel(Panel3);
    TitleLabel->SetAlignment(Qt::AlignCenter);
    head->addWidget(TitleLabel, 0, Qt::AlignCenter);
    PanelShow = new QLabel(this);
    PanelShow->setObjectName(QStringLiteral("PanelShow"));
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addWidget(PanelShow);

    // An empty caption means the second quantity is not in use. It then gets no columns here and
    // no figure in the totals line.
    m_secondCaption = EndProductFieldCaption(QStringLiteral("ENDPRODUCT_NUMBER_NEW"));
    m_fields = {describe("BILL_ID", u8("单据编号"), "C", "合计"),
                describe("BILL_DATE", u8("单据日期"), "D", "@Count", "D"),
                describe("BILL_TYPE", u8("单据类别"), "C", ""),
                describe("INTO_NUMBER", u8("入库数量"), "N", "@Sum"),
                describe("INTO_MONEY", u8("入库金额"), "N", "@Sum")};
    if (!m_secondCaption.isEmpty())
        m_fields.push_back(describe("INTO_NUMBER_NEW", u8("入库") + m_secondCaption, "N", "@Sum"));
    m_fields.push_back(describe("OUT_NUMBER", u8("出库数量"), "N", "@Sum"));
    m_fields.push_back(describe("OUT_MONEY", u8("出库金额"), "N", "@Sum"));
    if (!m_secondCaption.isEmpty())
        m_fields.push_back(describe("OUT_NUMBER_NEW", u8("出库") + m_secondCaption, "N", "@Sum"));
    // Works on references, so the ledger settings are in m_fields before the data set and the grid
    // receive it below. With the financial format on, INTO_MONEY and OUT_MONEY go from width 12 to
    // 21, while INTO_NUMBER keeps 12.
    for (TFieldsData &f : m_fields) {
        // Ledger digit columns unless the setting "非财务格式" is on.
        if (FinancialFormat && f.FieldName.endsWith(QLatin1String("_MONEY"))) {
            f.LedgerMoney = true;
            f.DigitCount = 11;
            f.Width = 21;
        }
        // One print field per column, in column order. The letter "D" is the one Button_PrintClick
        // passes as the binding key.
        m_printFields.push_back({f.FieldName, f.DisplayName, QStringLiteral("D"), false, true});
    }
    Query->SetFieldsData(m_fields);
    DBGrid->SetFieldsData(m_fields);
    // TShowNewIntoOutEndproductForm sets up its grid with the same form name and layout table, so
    // changing either here would part the two windows' stored column layouts.
    DBGrid->FormName = QStringLiteral("ShowIntoOutEndproductForm");
    DBGrid->LayoutTable = QStringLiteral("SYS_SHOW_INTO_OUT_TABLE");
    DBGrid->DatabaseName = QStringLiteral("ZIVavuRiroRizi");
    DBGrid->UserID = CurrentUserId;
    DBGrid->HasFieldOrder = true;
    Query->DBNGride = DBGrid;
    // The right mouse button on the grid gives its default column layout back.
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested,
            ui::handled(DBGrid, [this] { DBGrid->RestoreDefaultLayout(); }));
}

// Defined here because the header only forward-declares TQXThread, and the unique_ptr needs the
// complete type to delete it.
TShowIntoOutEndproductForm::~TShowIntoOutEndproductForm() = default;

// The title is set on each show, the list is built once. The flag is raised before the build, so a
// further show, even after a build that threw, does not start another one.
void TShowIntoOutEndproductForm::FormShow()
{
    TQXAppPopForm::FormShow();
    TitleLabel->setFixedWidth(775);
    TitleLabel->SetCaption(TitleText);
    if (!m_built) {
        m_built = true;
        BuildMovementList();
    }
}

// Opens the data set without rows, appends one row per movement while the grid is detached, and
// sums in and out quantities along the way. Bar 1 follows the kinds, bar 2 the rows within a kind.
void TShowIntoOutEndproductForm::BuildMovementList()
{
    Query->CloseData();
    Query->SetCachedUpdates(true);
    // Compares the column with a literal spelling its own name, so the data set opens with the
    // table's columns but, barring a record with that very id, without rows.
    Query->SetStatement(TSqlCondition(
        QStringLiteral("SELECT * FROM QX_ENDPRODUCT_INTO_OUT_TABLE WHERE BILL_RECORD_ID = 'BILL_RECORD_ID'")));
    Query->OpenData();
    m_in = m_out = m_inNew = m_outNew = 0;

    TQXThread &progress = *Progress;
    progress.Caption = u8("正在统计.....");
    progress.SetProgressBar1(true);
    progress.SetProgressBar2(true);
    progress.SetMax1(6);
    // Just a starting value; the first row of each kind sets the real row count.
    progress.SetMax2(10);
    progress.Start();
    progress.SetPosition1(0);
    progress.SetPosition2(0);
    Query->DisableControls();
    // Shared by the normal and the failing path: drops a half-filled row, clears the two flags set
    // for each append and reattaches the grid. Without it an exception would leave the controls
    // disabled.
    auto finish = [&] {
        if (Query->State() == dsInsert)
            Query->Cancel();
        Query->Internal = Query->Deferred = false;
        Query->EnableControls();
    };
    // The fields once; the bar moves at most about 200 times a kind (it has no more pixels)
    // and, within a kind, at most every kProgressMs (every move repaints the progress window
    // at once): the last row of a kind always shows.
    auto field = [this](const char *name) { return Query->FieldByName(QString::fromLatin1(name)); };
    TField *recordId = field("BILL_RECORD_ID"), *billId = field("BILL_ID"), *billType = field("BILL_TYPE"),
           *billDate = field("BILL_DATE");
    // The first index is the side, 0 for out and 1 for in. The second must keep the order number,
    // money, second number, because the loop below pairs it with read[] by position.
    TField *values[2][3] = {{field("OUT_NUMBER"), field("OUT_MONEY"), field("OUT_NUMBER_NEW")},
                            {field("INTO_NUMBER"), field("INTO_MONEY"), field("INTO_NUMBER_NEW")}};
    try {
        int lastKind = 0, step = 1;
        QElapsedTimer moved;
        moved.start();
        ForEachProductMovement(
            MovementCondition, TSqlCondition(),
            [&](const TMovementLine &l, int kind, int row, int rows) {
                if (kind != lastKind) {
                    progress.SetMax2(rows);
                    lastKind = kind;
                    // With 1000 rows the step is 5. With 150 rows the division gives 0, which is
                    // raised to 1 because row % 0 is undefined.
                    step = std::max(1, rows / 200);
                }
                if (row == rows || (row % step == 0 && moved.elapsed() >= kProgressMs)) {
                    progress.SetPosition2(row);
                    moved.restart();
                }
                // Marked so, the post runs no checks and keeps the row in the list only.
                Query->Internal = true;
                Query->Deferred = true;
                Query->Append();
                recordId->SetAsString(l.BillRecordId);
                billId->SetAsString(l.BillId);
                billType->SetAsString(l.BillType);
                billDate->SetValue(l.BillDate);
                // Copied as read: a value the bill left empty stays empty (a return's
                // reversed value is 0 then).
                TField *const *side = values[l.In ? 1 : 0];
                const std::optional<double> read[] = {l.Number, l.Money, l.NumberNew};
                for (int i = 0; i < 3; ++i)
                    read[i] ? side[i]->SetAsFloat(*read[i]) : side[i]->Clear();
                // The totals grow after the post, so they cover posted rows; a quantity the bill
                // left empty adds 0 although its cell stays blank.
                Query->Post();
                (l.In ? m_in : m_out) += l.Number.value_or(0);
                (l.In ? m_inNew : m_outNew) += l.NumberNew.value_or(0);
            },
            [&](int kind) {
                if (Query->State() == dsInsert)
                    Query->Cancel();
                // Position 6 is held back until the totals are on screen, so a full bar means the
                // work is done.
                if (kind < 6)
                    progress.SetPosition1(kind);
            });
    } catch (...) {
        // Restores the data set before the progress window goes, then passes the error on to the
        // caller of FormShow.
        finish();
        progress.Stop();
        throw;
    }
    finish();
    // In 120 and out 45.5 shows 74.5; the figure is negative when more went out than came in. The
    // second quantity follows after ten spaces, without a caption of its own.
    QString totals = u8("入出库数量合计: ") + general(m_in - m_out);
    if (!m_secondCaption.isEmpty())
        totals += QString(10, QLatin1Char(' ')) + general(m_inNew - m_outNew);
    PanelShow->setText(totals);
    progress.SetPosition1(6);
    // Appending leaves the last row current, so the list is put back to its start.
    Query->First();
    progress.Stop();
}

// Does nothing without the print right or while the data set is closed.
void TShowIntoOutEndproductForm::Button_PrintClick(QObject *)
{
    if (!Query->Active() || !Rights.Print)
        return;
    TListPrint print{QStringLiteral("ShowIntoOutEndproductForm"), u8("设置产品入出库明细(报表模版)"),
                     objectName(), u8("产品入出库明细"), m_printFields, Rights, Query, DBGrid, RunPrintChooser};
    print.BindingKey = QStringLiteral("D");
    print.NumberRows = true;
    print.TotalMarks = {QStringLiteral("_MONEY"), QStringLiteral("_NUMBER")};
    PrintList(print);
}

// The placeholders are positional: each piece of SQL and its value must be added in the same
// order. Without a standard there are four values, with it five, the standard standing third,
// before the two dates.
TSqlCondition PeriodMovementCondition(const QString &code, const QString &name, const QString *standard,
                                      const QDate &start, const QDate &end)
{
    QString sql = QStringLiteral("A.ENDPRODUCT_ID = ? AND  A.ENDPRODUCT_NAME = ?");
    QVariantList values{code, name};
    // A null pointer drops the test; an empty standard behind a valid pointer is still compared.
    if (standard) {
        sql += QStringLiteral(" AND  A.ENDPRODUCT_STANDARD  = ?");
        values << *standard;
    }
    // Both limits are inclusive, so a bill dated on the period's first or last day is listed.
    sql += u8(" AND B.STATUS = '已审核' AND B.BILL_DATE >= ? AND B.BILL_DATE <= ?");
    values << start.toString(QStringLiteral("yyyy-MM-dd")) << end.toString(QStringLiteral("yyyy-MM-dd"));
    return TSqlCondition(sql, values);
}

QString PeriodMovementTitle(const QDate &start, const QDate &end)
{
    return u8("日期范围:") + chineseDate(start) + QStringLiteral("--") + chineseDate(end);
}

// Condition, right and title must be set before exec, because the show it triggers reads them. The
// pointer to the request's standard is needed just during the call, as the condition takes a copy
// of the text.
void ShowPeriodMovements(const TPeriodMovementRequest &request)
{
    TShowIntoOutEndproductForm window(nullptr);
    window.MovementCondition =
        PeriodMovementCondition(request.ProductId, request.ProductName,
                                request.ByStandard ? &request.ProductStandard : nullptr, request.PeriodStart,
                                request.PeriodEnd);
    window.Rights.Print = request.PrintRight;
    window.TitleText = PeriodMovementTitle(request.PeriodStart, request.PeriodEnd);
    window.raise();
    window.exec();
}
