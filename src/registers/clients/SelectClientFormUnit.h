#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <QStringList>
#include <functional>
#include <memory>

class TDataSet;
class TFindFormDialog;
class TSelectClientRegionForm;
class TField;
struct TCellAttr;
struct TGridDrawState;

// "客户选择编辑窗口": the window through which a bill, receipt, quote or gift window chooses
// one client. It finds first (a cancelled find lists nothing), adds and edits through the client
// edit window, deletes and approves as the register does. After OK the opener reads the chosen
// client from Query's current row.
class TSelectClientForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TSelectClientForm(QWidget *owner = nullptr);
    ~TSelectClientForm() override;

    TQXPanelButton *button_check; // 审核
    std::unique_ptr<TUpdateSQL> UpStatus;
    std::unique_ptr<TQXQuery> QyClientRegion;
    std::unique_ptr<TQXQuery> QyClientKindName;
    std::unique_ptr<TQXQuery> OwnFieldName;
    // The configuration handed to the edit window; the opener may set its own open query.
    TDataSet *QyFieldName;
    TFindFormDialog *FindFormDialog;
    // The opener's pickers, handed on to the edit window.
    TSelectClientRegionForm *RegionPicker = nullptr;
    std::function<bool(QString &name)> EmployeePicker;

    bool AutoNumbering = false;
    TSqlCondition FindCondition;
    QStringList SortCaptions, SortFields;
    TFieldsDataArray FieldsData;
    TCheckDataArray CheckData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;

    void FormShow() override;
    void FindClients();
    void RefreshClientList();
    void button_findClick(QObject *sender);
    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_cancelClick(QObject *sender) override; // 审核 and 取消[F9]
    void button_OkClick(QObject *sender) override;
    void DBGridDblClick(QObject *sender) override;

private:
    void OpenEditWindow(bool add);
};
