#include "shell/codetables/ClientRegionFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "component/dialogs/ListReportUnit.h"
#include "component/dialogs/OwnPrintForm.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "platform/data/Field.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/text/Utf8.h"
#include "shell/codetables/CodeTableUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

static const TProgramWindowRegistrar registrar(QStringLiteral("ClientRegionForm"),
                                               OwnedWindow<TClientRegionForm>);

namespace {

const TCodeTreeFormMember kClientRegionMember{
    &ClientRegionTree,
    &ClientRegionTreeTexts,
    "客户区域资料录入编辑窗口",
    "客户区域资料录入编辑",
    "区域名称",
    "客户区域",
    120,
    "SELECT CLIENT_REGION_ID FROM QX_CLIENT_REGION_TABLE WHERE ",
    "SELECT  *  FROM  QX_CLIENT_REGION_TABLE WHERE  CLIENT_REGION_ID = :CODE",
    &DeleteClientRegion};

// Spaces after the position's "." so that the names of up to 999 siblings line up.
QString NumberPad(int position, int siblings)
{
    const int digits = int(QString::number(siblings).size());
    if (digits == 2)
        return position < 10 ? QStringLiteral(" ") : QString();
    if (digits == 3)
        return position < 10    ? QStringLiteral("  ")
               : position < 100 ? QStringLiteral(" ")
                                : QString();
    return {};
}

} // namespace

TClientRegionForm::TClientRegionForm(QWidget *owner) : TCodeTreeForm(owner, kClientRegionMember)
{
    setObjectName(QStringLiteral("ClientRegionForm"));
    PrintList.AddField(QStringLiteral("CLIENT_REGION_ID"), ftString, 16);
    PrintList.AddField(QStringLiteral("PRIOR_ID"), ftString, 16);
    PrintList.AddField(QStringLiteral("CLIENT_REGION_NAME"), ftString, 200);
    PrintList.AddField(QStringLiteral("ORDER_ID"), ftInteger);
    PrintList.AddField(QStringLiteral("NOTE"), ftString, 120);
    PrintList.CreateDataSet();
    BuildReport(RepRegion, false);
    BuildReport(RepRegionOrder, true);
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };
}

TClientRegionForm::~TClientRegionForm()
{
    // The preview shows this window's reports: it goes with them.
    delete Preview.data();
    FormDestroy();
}

void TClientRegionForm::BuildReport(report::Report &report, bool numbered)
{
    TListReportLayout layout;
    layout.title = u8("客户区域列表");
    layout.columns = {{u8("区域名称"), QStringLiteral("CLIENT_REGION_NAME"), 0.45},
                      {u8("备注"), QStringLiteral("NOTE"), 0}};
    layout.linesPerPage = 35;
    layout.companyLine = true;
    layout.rowLines = true;
    layout.numberWidth = numbered ? 15 : 0;
    layout.margin = 15;
    BuildListReport(report, &m_source, layout);
    if (numbered)
        report.onStartPage = [this](report::Report &r) { RepRegionOrderStartPage(r); };
    else
        report.onStartPage = [this](report::Report &r) { RepRegionStartPage(r); };
}

void TClientRegionForm::RepRegionStartPage(report::Report &report)
{
    report.setLinesPerPage(35);
}

void TClientRegionForm::RepRegionOrderStartPage(report::Report &report)
{
    report.setLinesPerPage(35);
}

void TClientRegionForm::AddChildLines(const QString &code, const QString &indent, bool numbered)
{
    struct Child
    {
        QString code, name, note;
        int order;
    };
    QList<Child> children;
    {
        auto st = db::Database::instance().prepare(
            QStringLiteral("SELECT CLIENT_REGION_ID,CLIENT_REGION_NAME,NOTE,ORDER_ID FROM "
                           "QX_CLIENT_REGION_TABLE WHERE PRIOR_ID = :CODE")
            + OrderSuffix);
        st.bind(QStringLiteral("CODE"), code);
        while (st.step())
            children.append({st.text(0), st.text(1), st.text(2), int(st.value(3).toLongLong())});
    }
    const int siblings = int(children.size());
    for (int i = 0; i < siblings; ++i) {
        const Child &child = children[i];
        const int position = i + 1;
        const QString name = numbered ? indent + QString::number(position) + QLatin1Char('.')
                                            + NumberPad(position, siblings) + child.name
                                      : indent + child.name;
        try {
            PrintList.AppendRecord({child.code, code, name, child.order, child.note});
        } catch (const EDatabaseError &) {
            // A line that cannot be written is left out; the list goes on.
        }
        AddChildLines(child.code, indent + QStringLiteral("  "), numbered);
    }
}

void TClientRegionForm::BuildPrintList(TTreeNode *node, bool numbered)
{
    PrintList.EmptyDataSet();
    if (!node)
        return;
    const QString code = QXTreeView->GetNodeID(node);
    QString indent;
    if (TQXTreeView::Level(node) > 0) {
        const QVariantList row =
            GetSqlRow(QStringLiteral("ZIVavuRiroRizi"),
                      QStringLiteral("SELECT CLIENT_REGION_NAME, NOTE, ORDER_ID, PRIOR_ID FROM "
                                     "QX_CLIENT_REGION_TABLE WHERE CLIENT_REGION_ID = :A"),
                      {code})
                .toList();
        if (row.size() == 4)
            PrintList.AppendRecord({code, row[3], row[0], row[2], row[1]});
        indent = QStringLiteral("  ");
    }
    AddChildLines(code, indent, numbered);
    PrintList.First();
}

void TClientRegionForm::button_printClick(QObject *)
{
    if (!CurrentNode)
        return;
    const int choice = SelectOneOfTwo(u8("不打印序号"), u8("打印序号"), u8("打印选择窗口"));
    if (choice == 0)
        return;
    const bool numberColumn = choice == 2;
    BuildPrintList(CurrentNode, !numberColumn);
    if (numberColumn && PrintList.IsEmpty()) {
        ShowPrompt(u8("没有数据，不能打印"));
        return;
    }
    report::Report &report = numberColumn ? RepRegionOrder : RepRegion;
    delete Preview.data();
    Preview = PreviewListReport(this, report,
                                {&PrintList,
                                 u8("客户区域列表"),
                                 {{QStringLiteral("CLIENT_REGION_NAME"), {}, u8("客户区域")},
                                  {QStringLiteral("NOTE"), {}, u8("备注")}},
                                 numberColumn,
                                 true});
}
