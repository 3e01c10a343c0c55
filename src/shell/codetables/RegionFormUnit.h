#pragma once
#include "platform/data/DataSet.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Report.h"
#include "shell/codetables/CodeTreeFormUnit.h"

#include <QPointer>

class TPrevForm;

// What a partner region window differs in: the code-tree window's member, the name column and
// the title of the printed list.
struct TRegionFormMember
{
    TCodeTreeFormMember Form;
    const char *FormName;   // "ClientRegionForm"
    const char *NameColumn; // "CLIENT_REGION_NAME"
    const char *CodeColumn; // "CLIENT_REGION_ID"
    const char *ListTitle;  // "客户区域列表"
    bool FindHidden = false;       // the tool bar without "查找F10"
    bool NameFocusOnEdit = false;  // the name edit gets the focus when an add or edit starts
};

// The regions of a partner (clients, providers), and the printed list of the selected region
// with everything below it, with or without a running number column.
class TRegionForm : public TCodeTreeForm
{
    Q_OBJECT
public:
    ~TRegionForm() override;

    // The lines of the printed list; never written to the database.
    TMemoryDataSet PrintList;
    report::Report RepRegion{QStringLiteral("RepRegion")};
    report::Report RepRegionOrder{QStringLiteral("RepRegionOrder")};
    // The preview opened last (it frees itself when closed).
    QPointer<TPrevForm> Preview;

    void button_printClick(QObject *sender);
    // Empties the print list and fills it for `node`: its own line (not for the root), then
    // its descendants depth-first, each level indented two more spaces; `numbered` names carry
    // their position among their siblings.
    void BuildPrintList(TTreeNode *node, bool numbered);
    void RepRegionStartPage(report::Report &report);
    void RepRegionOrderStartPage(report::Report &report);

protected:
    TRegionForm(QWidget *owner, const TRegionFormMember &member);

private:
    void BuildReport(report::Report &report, bool numbered);
    const TRegionFormMember &m_region;
    report::DataSetSource m_source{&PrintList};
};

// "客户区域资料录入编辑窗口"
class TClientRegionForm : public TRegionForm
{
    Q_OBJECT
public:
    explicit TClientRegionForm(QWidget *owner = nullptr);
};

// "厂商区域资料录入编辑窗口"
class TProviderRegionForm : public TRegionForm
{
    Q_OBJECT
public:
    explicit TProviderRegionForm(QWidget *owner = nullptr);
};
