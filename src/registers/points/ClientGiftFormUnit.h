#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <QStringList>
#include <functional>
#include <memory>

class QPushButton;
class TFindFormDialog;
class TQX3DLabel;
class TQXNDBGrid;
class TQXQuery;
class TQXTreeView;
class TSelectClientRegionForm;
class TSelectEmployeeForm;
class TUpdateSQL;
using TTreeNode = class QTreeWidgetItem;

// "客户礼品赠送管理窗口": the gifts recorded for clients under the client region tree, found,
// sorted and printed; gifts are recorded and edited in the gift record dialog, deleted while
// not handed over, and handed over against the client's points or withdrawn.
class TClientGiftForm : public TQXDForm
{
    Q_OBJECT
public:
    explicit TClientGiftForm(QWidget *owner = nullptr);
    ~TClientGiftForm() override;

    TQXTreeView *QXTreeView;
    TQX3DLabel *QX3DLabel1; // the find text
    TQXNDBGrid *DBGrid1;
    QPushButton *SpeedButton1; // "相关客户资料"
    std::unique_ptr<TUpdateSQL> UpStatus;
    std::unique_ptr<TQXQuery> QyClientRegion;
    std::unique_ptr<TQXQuery> QyFieldName;
    std::unique_ptr<TFindFormDialog> FindFormDialog;
    std::unique_ptr<TSelectClientRegionForm> RegionPicker;
    std::unique_ptr<TSelectEmployeeForm> EmployeePicker;

    bool AutoNumbering = false; // the setting "客户礼品赠送管理"
    QString RegionCode;
    TSqlCondition FindCondition;
    QString FindText;
    // Opens the gift record dialog (tests replace it); `add` for the add command.
    std::function<void(bool add)> OpenRecordDialog;

    void FormShow() override;
    void ReloadList();
    void QXTreeViewChange(TTreeNode *node);
    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_checkClick(QObject *sender) override; // 审核
    void button_findClick(QObject *sender);
    void button_printClick(QObject *sender);
    void SpeedButton1Click();
    // Gifts not handed over on RGB(255, 210, 255).
    QColor RowColour(int row) const;

private:
    void ShowRecordDialog(bool add);
    // The find dialog; cancelled at the show, it leaves the list empty until a find asks.
    // False when a later find is cancelled.
    bool AskFind(bool onShow);
    TFieldsDataArray FieldsData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
    TCheckDataArray CheckData;
    TPrintFieldsArray PrintFields;
    TTreeNode *m_selected = nullptr;
    QString m_loadedCode;
    TSqlCondition m_regionCondition;
    QString m_regionFor;
    bool m_built = false;
    bool m_shown = false;
};
