/*
 * Runs the client and provider region windows from one class, with two constant member records
 * holding what differs. The constructor defines an in-memory print list and builds two reports
 * over it, one with a number column. Printing asks which layout is wanted, refills the list from
 * the selected tree node and opens a preview of the matching report. Both reports read the same
 * list through m_source, so its contents belong to the latest print.
 */
#include "shell/codetables/RegionFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "component/dialogs/ListReportUnit.h"
#include "component/dialogs/OwnPrintForm.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "platform/data/Field.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/text/Utf8.h"
#include "shell/codetables/CodeTableUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

// The registration runs during static initialization. The name registered is the same text as
// FormName in the member record, which becomes the window's object name.
static const TProgramWindowRegistrar clientRegions(QStringLiteral("ClientRegionForm"),
                                                   OwnedWindow<TClientRegionForm>);
static const TProgramWindowRegistrar providerRegions(QStringLiteral("ProviderRegionForm"),
                                                     OwnedWindow<TProviderRegionForm>);

namespace {

const TRegionFormMember kClientRegionMember{
    {&ClientRegionTree, &ClientRegionTreeTexts, "客户区域资料录入编辑窗口", "客户区域资料录入编辑",
     "区域名称", "客户区域", 120, "SELECT CLIENT_REGION_ID FROM QX_CLIENT_REGION_TABLE WHERE ",
     "SELECT  *  FROM  QX_CLIENT_REGION_TABLE WHERE  CLIENT_REGION_ID = :CODE", &DeleteClientRegion},
    "ClientRegionForm",
    "CLIENT_REGION_NAME",
    "CLIENT_REGION_ID",
    "客户区域列表"};

// The two closing values switch on FindHidden and NameFocusOnEdit; the client record leaves both
// at their default of false.
const TRegionFormMember kProviderRegionMember{
    {&ProviderRegionTree, &ProviderRegionTreeTexts, "厂商区域资料录入编辑窗口", "厂商区域资料录入编辑",
     "区域名称", "厂商区域", 120, "SELECT PROVIDER_REGION_ID FROM QX_PROVIDER_REGION_TABLE WHERE ",
     "SELECT  *  FROM  QX_PROVIDER_REGION_TABLE WHERE  PROVIDER_REGION_ID = :CODE",
     &DeleteProviderRegion},
    "ProviderRegionForm",
    "PROVIDER_REGION_NAME",
    "PROVIDER_REGION_ID",
    "厂商区域列表",
    true,
    true};

} // namespace

// The member is kept as a reference, not copied, so it has to outlive the window; the constants
// above do.
TRegionForm::TRegionForm(QWidget *owner, const TRegionFormMember &member)
    : TCodeTreeForm(owner, member.Form), m_region(member)
{
    setObjectName(QString::fromLatin1(member.FormName));
    // The columns have to be defined before CreateDataSet() builds the list. The code and name
    // columns take their names from the member record, and BuildReport() refers to the same name
    // column.
    PrintList.AddField(QString::fromLatin1(member.CodeColumn), ftString, 16);
    PrintList.AddField(QStringLiteral("PRIOR_ID"), ftString, 16);
    PrintList.AddField(QString::fromLatin1(member.NameColumn), ftString, 200);
    PrintList.AddField(QStringLiteral("ORDER_ID"), ftInteger);
    PrintList.AddField(QStringLiteral("NOTE"), ftString, 120);
    PrintList.CreateDataSet();
    BuildReport(RepRegion, false);
    BuildReport(RepRegionOrder, true);
    button_print->OnClick = [this](QObject *s) { button_printClick(s); };
    if (member.FindHidden)
        button_find->hide();
    if (member.NameFocusOnEdit) {
        // Assigning AfterInsert replaces the handler it had, so QueryAfterInsert() is called from
        // here before the focus moves.
        Query->AfterInsert = [this](TDataSet *) {
            QueryAfterInsert();
            NameEdit->setFocus();
        };
        Query->AfterEdit = [this](TDataSet *) { NameEdit->setFocus(); };
    }
}

TClientRegionForm::TClientRegionForm(QWidget *owner) : TRegionForm(owner, kClientRegionMember) {}

TProviderRegionForm::TProviderRegionForm(QWidget *owner) : TRegionForm(owner, kProviderRegionMember) {}

TRegionForm::~TRegionForm()
{
    // The preview shows this window's reports: it goes with them.
    delete Preview.data();
    FormDestroy();
}

void TRegionForm::BuildReport(report::Report &report, bool numbered)
{
    TListReportLayout layout;
    layout.title = u8(m_region.ListTitle);
    layout.columns = {{u8("区域名称"), QString::fromLatin1(m_region.NameColumn), 0.45},
                      {u8("备注"), QStringLiteral("NOTE"), 0}};
    // Both start-page handlers set 35 again on the report, so a new line count has to be entered
    // there as well.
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

void TRegionForm::RepRegionStartPage(report::Report &report)
{
    report.setLinesPerPage(35);
}

void TRegionForm::RepRegionOrderStartPage(report::Report &report)
{
    report.setLinesPerPage(35);
}

void TRegionForm::BuildPrintList(TTreeNode *node, bool numbered)
{
    FillPrintList(PrintList, node, numbered, {QStringLiteral("NOTE")});
}

void TRegionForm::button_printClick(QObject *)
{
    if (!CurrentNode)
        return;
    // The result is 0 when neither layout was chosen, 1 for the first caption and 2 for the
    // second.
    const int choice = SelectOneOfTwo(u8("不打印序号"), u8("打印序号"), u8("打印选择窗口"));
    if (choice == 0)
        return;
    const bool numberColumn = choice == 2;
    // The flag is inverted on purpose: positions go into the names exactly when there is no number
    // column. Choice 1 gives numbered names in RepRegion, choice 2 gives plain names in
    // RepRegionOrder with its running numbers.
    BuildPrintList(CurrentNode, !numberColumn);
    if (numberColumn && PrintList.IsEmpty()) {
        ShowPrompt(u8("没有数据，不能打印"));
        return;
    }
    report::Report &report = numberColumn ? RepRegionOrder : RepRegion;
    // Preview is null once the user has closed the window, and deleting null does nothing. A
    // preview still open is removed here, so this window keeps one at most.
    delete Preview.data();
    Preview = PreviewListReport(this, report,
                                {&PrintList,
                                 u8(m_region.ListTitle),
                                 {{QString::fromLatin1(m_region.NameColumn), {}, u8(m_region.Form.NameCaption)},
                                  {QStringLiteral("NOTE"), {}, u8("备注")}},
                                 numberColumn,
                                 true});
}
