#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TFindFormDialog;
class TQXNDBGrid;
class TQXQuery;
class TQXTreeView;
class TSelectClientGiftShowForm;
using TTreeNode = class QTreeWidgetItem;
namespace report {
class DataSetSource;
class Report;
}

// The fields the statistics' find dialog offers, in their order.
TFieldsDataArray GiftStatisticsFindFields();

// "客户礼品赠送统计报表窗口": the gifts recorded for clients summed per gift name or per client,
// for the clients of a region node and under a find condition: count, quantity, value and
// points. Either summary prints as a band report with its totals; the single gifts behind a
// line open in the gift detail list.
class TCardGiftQueryForm : public TQXAnalyzeForm
{
    Q_OBJECT
public:
    explicit TCardGiftQueryForm(QWidget *owner = nullptr);
    ~TCardGiftQueryForm() override;

    enum class TSummary { ByGift, ByClient };

    TQXTreeView *QXTreeView;
    QLabel *ConditionLabel;
    QStackedWidget *Grids;
    TQXNDBGrid *DBGridGift, *DBGridClient;
    std::unique_ptr<TQXQuery> QyClient; // the per-client summary (Query is the per-gift one)
    std::unique_ptr<TQXDataSource> DSClient;
    QRadioButton *RadioGift, *RadioClient;
    QPushButton *Button_Detail; // "赠送明细资料"
    std::unique_ptr<TFindFormDialog> FindFormDialog;
    std::unique_ptr<TSelectClientGiftShowForm> DetailForm;
    // The two reports and their sources, kept while a preview shows them.
    std::unique_ptr<report::Report> RepSumGiftName, RepSumClient;
    std::unique_ptr<report::DataSetSource> GiftSource, ClientSource;

    TSummary Shown = TSummary::ByGift;
    QString RegionCode;
    TSqlCondition RegionCondition, FindCondition;

    void FormShow() override;
    void BuildSummary(TSummary summary);
    void QXTreeViewChange(TTreeNode *node);
    void button_findClick(QObject *sender);
    void button_printClick(QObject *sender);
    void Button_DetailClick();
    // The report of a summary, built for its current rows (also what the print previews).
    report::Report &BuildReport(TSummary summary);

private:
    struct TState
    {
        QString order;
        QString readFor; // region and find the summary was last read for
        bool read = false;
    };
    TState &State(TSummary summary) { return summary == TSummary::ByGift ? m_gift : m_client; }
    TQXQuery *QueryOf(TSummary summary) const;
    bool AskOrder(TSummary summary);
    bool AskFind(); // the find dialog; false when cancelled
    QString ReadKey() const;

    TFieldsDataArray GiftFields, ClientFields, FindFields;
    TState m_gift, m_client;
    TTreeNode *m_selected = nullptr;
    bool m_shown = false;
};
