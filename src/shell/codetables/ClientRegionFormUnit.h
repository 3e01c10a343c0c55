#pragma once
#include "platform/data/DataSet.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Report.h"
#include "shell/codetables/CodeTreeFormUnit.h"

#include <QPointer>

class TPrevForm;

// "客户区域资料录入编辑窗口": the client regions, and the printed list of the selected region
// with everything below it, with or without a running number column.
class TClientRegionForm : public TCodeTreeForm
{
    Q_OBJECT
public:
    explicit TClientRegionForm(QWidget *owner = nullptr);
    ~TClientRegionForm() override;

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

private:
    void BuildReport(report::Report &report, bool numbered);
    report::DataSetSource m_source{&PrintList};
};
