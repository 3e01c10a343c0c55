#pragma once
#include "Fun/QXFunRecords.h"
#include "Fun/SqlConditionUnit.h"
#include "report/runtime/ReportRunTime.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <QStringList>
#include <memory>

class TDataSet;
class TFindFormDialog;
class TQX3DLabel;
class TQXDBEdit;

// "客户数据更改录入编辑窗口": the manual changes of one client's points balance. Each change is
// a row holding the balance before and the one set; saving a new change writes that balance
// into the client, through the client list with its edit stamps, the row and the client in one
// transaction. F6 corrects a change: its save moves the client's balance by the correction.
// F7 deletes a change row and leaves the balance as it is.
class TSelectClientChangeForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TSelectClientChangeForm(QWidget *owner = nullptr);
    ~TSelectClientChangeForm() override;

    // Set by the opener: its client list on the client, and the title.
    TQXQuery *ClientDataSet = nullptr;
    QString TitleText;

    TQX3DLabel *TitleLabel;
    TQXDBEdit *ChangeIdEdit, *ChangeTimeEdit, *BeforeEdit, *AfterEdit, *NoteEdit;
    std::unique_ptr<TFindFormDialog> FindFormDialog;
    TSqlCondition FindCondition;
    QStringList SortCaptions, SortFields;

    void FormShow() override;
    void BuildList();
    void button_findClick(QObject *sender);
    void button_addClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;
    void Button_PrintClick(QObject *sender);

private:
    QString ClientValue(const char *field) const;
    // Writes the balance the change row being saved sets into the client (its row's write).
    void WriteClientBalance();
    TFieldsDataArray FieldsData, FindFields;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
    TCheckDataArray CheckData;
    TPrintFieldsArray PrintFields;
    bool m_clientWritten = false; // the client list holds the balance of the save under way
};

// The client edit window's "数据更改": the points log of the current client of `clients`,
// with the opener's rights.
void OpenClientPointsLog(QWidget *owner, TQXQuery *clients, const TRightData &rights);
