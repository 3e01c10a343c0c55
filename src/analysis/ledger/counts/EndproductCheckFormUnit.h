#pragma once
#include "analysis/ledger/LedgerListColumnsUnit.h"
#include "Fun/QXFunRecords.h"
#include "registers/products/StockTakeArithmeticUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <QHash>
#include <QStringList>
#include <memory>

class TFindFormDialog;
class TQX3DLabel;
class TQXNDBGrid;
class TQXTreeView;
class TSelectEmployeeForm;
class TSelectEndproductEditForm;
class TField;
using TTreeNode = class QTreeWidgetItem;

// The count list's descriptions, its printable fields and its sort choices.
TLedgerListColumns StockCountColumns(const TLedgerProductCaptions &captions);

// "库存产品盘点资料管理窗口": the stock counts of QX_ENDPRODUCT_CHECK_TABLE under the product-type
// tree and the find dialog, entered in the count dialog and approved here or there. A count is
// a record only: neither saving nor approving it touches the product's stock or cost price.
class TEndproductCheckForm : public TQXDForm
{
    Q_OBJECT
public:
    explicit TEndproductCheckForm(QWidget *owner = nullptr);
    ~TEndproductCheckForm() override;

    TQXTreeView *QXTreeView;
    TQX3DLabel *QX3DLabel1;
    TQXNDBGrid *DBGrid1;
    TFindFormDialog *FindFormDialog;
    std::unique_ptr<TUpdateSQL> UpStatus;
    std::unique_ptr<TSelectEndproductEditForm> ProductPicker;
    std::unique_ptr<TSelectEmployeeForm> EmployeePicker;

    TSqlCondition FindCondition;
    QString TypeId, TypeName, LastTypeId;
    bool SuppressTreeChange = true;
    TStockTakeRounding Rounding;
    QString SpecCaption, SecondCaption;

    TFieldsDataArray FieldsData;
    TPrintFieldsArray PrintFields;
    TCheckDataArray CheckData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
    QStringList SortCaptions, SortFields;

    void HideMoneyColumns();
    void FormShow() override;
    void BuildCheckQuery();
    void QXTreeViewChange(TTreeNode *node);
    void button_findClick(QObject *sender);
    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_checkClick(QObject *sender) override;
    void button_printClick(QObject *sender);
    void DBGrid1DblClick();
    void OpenCountDialog(bool fromButton);
    QColor RowColour(int row) const;

    // The approval of the query's current count through the status update object; true when a
    // status was written.
    static bool ApproveCount(QWidget *owner, TQXQuery *query, TUpdateSQL *status,
                             TUpdateSQL *full, bool preset);

private:
    void SetInsertValues();
    TTreeNode *m_selected = nullptr;
    bool m_inDoubleClick = false;
    QHash<QString, QString> m_typeNames;
    TField *m_typeId = nullptr, *m_typeName = nullptr, *m_dateTime = nullptr;
};
