#include "registers/imports/SelectClientExcelIntoFormUnit.h"

#include "Fun/QXFun.h"
#include "component/controls/QXTreeViewUnit.h"
#include "platform/text/Utf8.h"
#include "registers/imports/SelectClientExcelFieldFormUnit.h"
#include "registers/imports/members/ImportMembersUnit.h"

TSelectClientExcelIntoForm::TSelectClientExcelIntoForm(QWidget *parent)
    : TSheetImportForm(ClientImportMember(), parent)
{
    setFixedSize(ClientImportMember().WindowSize);
}

std::unique_ptr<TSheetImportFieldForm> TSelectClientExcelIntoForm::CreateMappingDialog()
{
    return std::make_unique<TSelectClientExcelFieldForm>(this);
}

void OpenClientImport(TQXQuery *clients, TQXTreeView *regions, bool verifyRight, QWidget *owner)
{
    if (!verifyRight) {
        ShowPrompt(u8("有审核权限才能导入客户资料"));
        return;
    }
    QTreeWidgetItem *root = regions->Root();
    if (!root || root->childCount() == 0) {
        ShowPrompt(u8("必须先关闭这个窗口，然后打开“客户区域录入编辑”窗口输入客户区域资料"));
        return;
    }
    QTreeWidgetItem *node = regions->Selected();
    if (!node || node == root) {
        ShowPrompt(u8("必须选择一个客户区域节点"));
        return;
    }
    TSelectClientExcelIntoForm import(owner);
    import.TargetQuery = clients;
    import.TargetId = regions->GetNodeID(node);
    import.TargetName = regions->GetNodeName(node);
    ForceFocus(&import);
    import.exec();
}
