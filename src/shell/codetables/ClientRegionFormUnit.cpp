/*
 * Edits the client regions as a code tree and prints them as a list. The editing comes from
 * TCodeTreeForm, which is given a constant record of texts, queries and functions; this class adds
 * the printing. The constructor prepares PrintList and two reports over the same source, with and
 * without a number column, and a click on the print button refills the list and previews one of
 * them.
 */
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

// Constructed during static initialisation, so the window is registered under this name without a
// call from elsewhere.
static const TProgramWindowRegistrar registrar(QStringLiteral("ClientRegionForm"),
                                               OwnedWindow<TClientRegionForm>);

namespace {

// The values are positional and must keep the order of TCodeTreeFormMember's fields. The first
// query ends in WHERE and is incomplete until a condition is appended; the second takes its key
// through :CODE.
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

} // namespace

TClientRegionForm::TClientRegionForm(QWidget *owner) : TCodeTreeForm(owner, kClientRegionMember)
{
    setObjectName(QStringLiteral("ClientRegionForm"));
    // The fields have to be added before CreateDataSet. The reports and the preview refer to
    // CLIENT_REGION_NAME and NOTE by name, so a renamed field must be changed there as well.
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
    // Both start-page handlers set the same 35 again, so a new page length has to be changed in
    // all three places.
    layout.linesPerPage = 35;
    layout.companyLine = true;
    layout.rowLines = true;
    // The width of 0 belongs to the report without a number column.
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

void TClientRegionForm::BuildPrintList(TTreeNode *node, bool numbered)
{
    FillPrintList(PrintList, node, numbered, {QStringLiteral("NOTE")});
}

void TClientRegionForm::button_printClick(QObject *)
{
    if (!CurrentNode)
        return;
    const int choice = SelectOneOfTwo(u8("不打印序号"), u8("打印序号"), u8("打印选择窗口"));
    if (choice == 0)
        return;
    const bool numberColumn = choice == 2;
    // The flag is passed inverted. Choice 1 gives numberColumn false, fills the list with numbered
    // true and shows RepRegion; choice 2 gives numberColumn true, fills it with numbered false and
    // shows RepRegionOrder.
    BuildPrintList(CurrentNode, !numberColumn);
    // The prompt for an empty list applies to choice 2 alone.
    if (numberColumn && PrintList.IsEmpty()) {
        ShowPrompt(u8("没有数据，不能打印"));
        return;
    }
    report::Report &report = numberColumn ? RepRegionOrder : RepRegion;
    // The earlier preview goes first, so this window has one preview at a time; deleting a null
    // pointer does nothing.
    delete Preview.data();
    Preview = PreviewListReport(this, report,
                                {&PrintList,
                                 u8("客户区域列表"),
                                 {{QStringLiteral("CLIENT_REGION_NAME"), {}, u8("客户区域")},
                                  {QStringLiteral("NOTE"), {}, u8("备注")}},
                                 numberColumn,
                                 true});
}
