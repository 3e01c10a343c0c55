#pragma once
#include "shell/popforms/QXBasePopEditShowFormUnit.h"

#include <functional>

class QLabel;
class TDataSet;
class TGiftEditPanel;
class TSelectClientRegionForm;
class TUpdateSQL;

// "客户礼品赠送资料编辑显示窗口": one gift of the gift window's list at a time, on that list's
// own query: added for the client of the current gift (or one chosen with the client picker),
// edited, deleted, moved through and handed over with the list's hand-over.
class TSelectClientGiftShowEditForm : public TQXBasePopEditShowForm
{
    Q_OBJECT
public:
    explicit TSelectClientGiftShowEditForm(QWidget *owner = nullptr);
    ~TSelectClientGiftShowEditForm() override;

    // Handed in by the opener besides EditDataSet and Rights.
    TUpdateSQL *RowUpdate = nullptr;
    TUpdateSQL *StatusUpdate = nullptr;
    bool AutoNumbering = false;
    TDataSet *FieldDataSet = nullptr;  // the client field configuration
    TDataSet *RegionDataSet = nullptr; // the client regions
    TSelectClientRegionForm *RegionPicker = nullptr;
    std::function<bool(QString &name)> EmployeePicker;

    QLabel *ClientIdLabel, *ClientNameLabel;
    QLabel *StatusPanel;
    TGiftEditPanel *Edits;
    TQXPanelButton *Button_Client; // "客户资料" / "客户选择"

    void FormShow() override;
    void Button_addClick(QObject *sender) override;
    void button_deleteClick(QObject *sender) override;
    void button_saveClick(QObject *sender) override;
    void button_cancelClick(QObject *sender) override;
    void button_OkClick(QObject *sender) override; // 审核[F3]
    void button1_firstClick(QObject *sender) override;
    void button1_priorClick(QObject *sender) override;
    void button1_nextClick(QObject *sender) override;
    void button1_lastClick(QObject *sender) override;
    void Button_ClientClick();

    void RefreshHeader();
    void RefreshStatus();

private:
    QString Value(const char *field) const;
};
