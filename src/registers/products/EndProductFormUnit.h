#pragma once
#include "Fun/QXFunRecords.h"
#include "attachments/members/AttachmentMembers.h"
#include "report/runtime/ReportRunTime.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/products/ProductListUnit.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <QHash>
#include <QStringList>
#include <memory>

class QPushButton;
class TFindFormDialog;
class TQX3DLabel;
class TQXNDBGrid;
class TQXQuery;
class TQXThread;
class TQXTreeView;
class TSelectEmployeeForm;
class TSelectEndproductTypeForm;
using TTreeNode = class QTreeWidgetItem;
struct TCellAttr;
struct TGridDrawState;
class TField;

// The restriction of a table holding product copies to the current product of `products`
// (code, name and, when configured, standard; `alias` such as "A."), and its title line.
TSqlCondition ProductRowCondition(TDataSet *products, const QString &alias);
QString ProductTitleText(TDataSet *products);

// The product list's descriptions, its printable fields and sort choices over the product
// layout's rows (none: the built-in columns); the cost columns with the currency right.
struct TProductListColumns
{
    TFieldsDataArray Fields;
    TPrintFieldsArray Print;
    QStringList SortCaptions, SortFields;
};
TProductListColumns ProductListColumns(const std::vector<TFieldConfigRow> &rows, bool currency);

// "库存产品资料录入编辑窗口": the products of BOM_ENDPRODUCT_TABLE under the product-type
// tree, filtered by the find dialog, with their stock values, row colours by minimum and
// maximum stock, moves to another type, deletion and batch runs, printing and the settings.
class TEndProductForm : public TQXDForm
{
    Q_OBJECT
public:
    explicit TEndProductForm(QWidget *owner = nullptr);
    ~TEndProductForm() override;

    TQXTreeView *QXTreeView;
    TQX3DLabel *QX3DLabel1;
    TQXNDBGrid *DBGrid1;
    QWidget *PanelShow;
    QWidget *Panel6;
    QWidget *ButtonPanel;
    QPushButton *SpeedButton2, *SpeedButton1, *SpeedButton4, *SpeedButton6, *SpeedButton3,
        *SpeedButton5;
    std::unique_ptr<TQXQuery> QyEndProductType;
    std::unique_ptr<TQXQuery> QyFieldName;
    TFindFormDialog *FindFormDialog1;
    std::unique_ptr<TQXThread> QXThread;
    std::unique_ptr<TSelectEndproductTypeForm> TypePicker;
    std::unique_ptr<TSelectEmployeeForm> EmployeePicker; // made for the stock-take window

    QString TypeId, TypeName, ListedTypeId;
    TSqlCondition TypeCondition, ProductCondition;
    QStringList SortCaptions, SortFields;
    QString NewRowUnit;
    bool AutoProductId = false;
    bool NotListedYet = true;
    int MoneyDecimals = 2, PriceDecimals = 2;
    QString MoneyRule, PriceRule;
    TProductStockValues StockValues; // the two stock money columns
    TFieldsDataArray FieldsData;
    TPrintFieldsArray PrintFields;
    TCheckDataArray CheckData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;

    void FormShow() override;
    void OrderQueryFields();
    void ApplyFieldDescriptions();
    void RefreshList();
    void QXTreeViewChange(TTreeNode *node);
    void button_findClick(QObject *sender);
    void button_checkClick(QObject *sender) override;  // 移动
    void button_saveClick(QObject *sender) override;   // 批处理
    void button_deleteClick(QObject *sender) override; // 删除F7
    void button_addClick(QObject *sender) override;    // 增加F5
    void button_editClick(QObject *sender) override;   // 编辑F6
    void DBGrid1DblClick();
    void SpeedButton6Click();                          // 客户销售价格编辑
    void Button_OtherClick(QObject *sender);           // 设 置
    void button_printClick(QObject *sender);
    void BatchMove();
    void BatchDelete();
    void BatchImport();
    // The colour a row takes (invalid: none), by the minimum and maximum stock.
    QColor RowColour(int row);
    void DBGrid1ApplyCellAttr(TField *field, TCellAttr &canvas, const TGridDrawState &state);
    void QueryCalcFields();
    void DSStateChange();
    void SpeedButton2Click(); // 产品说明
    void SpeedButton3Click(); // 产品入出库明细资料
    void SpeedButton5Click(); // 产品盘点资料
    void OpenAttachments(QPushButton *button, TAttachmentKind kind);

private:
    void BuildFieldDescriptions(const std::vector<TFieldConfigRow> &rows);
    bool PickType(QString &typeId, QString &typeName);
    void MoveCurrent(const QString &typeId, const QString &typeName);
    void CheckStockConfigured();
    void OpenEditWindow(bool add);
    TTreeNode *m_selected = nullptr;
    // The fields the per-row computations read (the list's fields live as long as the window).
    TField *m_stock = nullptr, *m_minimum = nullptr, *m_maximum = nullptr, *m_typeId = nullptr,
           *m_typeName = nullptr;
    // The names of QyEndProductType by code, read once with it.
    QHash<QString, QString> m_typeNames;
};
