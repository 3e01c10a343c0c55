#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/popforms/QXAppPopFormUnit.h"
#include "subrecords/lists/SubrecordListMemberUnit.h"

#include <QStringList>
#include <functional>
#include <memory>

class QPushButton;
class TFindFormDialog;
class TQX3DLabel;
class TSelectPrintTableForm;
class TSubrecordEditForm;

// The rows of one partner's sub-record list under the list's title: added and edited in the
// edit window (which posts through this window's query), approved and withdrawn, deleted with
// their attachments, found, sorted once, printed, their documents and pictures opened; a
// system administrator changes the list's field layout ("设置"), after which the columns are
// rebuilt and every user's stored grid layout goes.
class TSubrecordListForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    TSubrecordListForm(const TSubrecordListMember &member, QWidget *owner = nullptr);
    ~TSubrecordListForm() override;

    const TSubrecordListMember &Member;

    // Set by the opener: the partner, the register's print fields (this list writes its own
    // from entry 28 on), the register's rows standing on the partner with their name in the
    // print's master binding ("ClientForm.Query"), and the button that opened the list (it
    // follows the title).
    QString OwnerRecordId;
    QString OwnerId;
    QString OwnerName;
    TPrintFieldsArray *OwnerPrintFields = nullptr;
    TDataSet *OwnerRows = nullptr;
    QString OwnerBinding;
    QPushButton *TitleButton = nullptr;

    TQX3DLabel *Label24; // the partner's number and name
    TQXPanelButton *button_check, *button_File, *button_Picture;
    QWidget *PanelShow = nullptr; // made at the first layout change
    std::unique_ptr<TQXQuery> QyFieldName;
    TFindFormDialog *FindFormDialog;
    TFieldsDataArray FieldsData;
    TCheckDataArray CheckData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
    TPrintFieldsArray PrintFields;
    QStringList SortCaptions, SortFields;
    TSqlCondition FindCondition;
    // Runs the report chooser (tests drive it; else it is shown modally).
    std::function<void(TSelectPrintTableForm &)> RunPrintChooser;
    // Opens the edit window (tests reach it; else shown modally).
    std::function<void(TSubrecordEditForm &)> RunEditWindow;

    void FormShow() override;
    void BuildFieldDescriptions();
    void RunQuery();
    void button_OkClick(QObject *sender) override; // 设置
    void button_addClick(QObject *sender) override;
    void button_editClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    // "取消[F9]" and "审核": drops a pending edit, then the status dialog.
    void button_cancelClick(QObject *sender) override;
    void button_findClick(QObject *sender);
    void Button_PrintClick(QObject *sender);
    void AttachmentClick(bool pictures);
    // Deletes the current row with its documents and pictures in one transaction, after the
    // status rule and the question; the copies go after the commit. True when deleted.
    bool DeleteCurrentRow();
    QColor RowColour(int row) const;

private:
    void OpenEditWindow(bool add);
};
