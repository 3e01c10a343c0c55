#pragma once
#include "Fun/QXFunRecords.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <memory>

class QLabel;
class TGiftEditPanel;

// "客户礼品赠送管理窗口": the gifts of one client, opened from the client register on its
// current client. Gifts are recorded, changed and deleted while not handed over; "审核" hands a
// gift over or withdraws it, moving its points off or back onto the client's balance, which
// the register's list then shows.
class TShowCardGiftForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TShowCardGiftForm(QWidget *owner = nullptr);
    ~TShowCardGiftForm() override;

    // Set by the opener: its client list, on the client.
    TQXQuery *ClientDataSet = nullptr;

    QLabel *ClientIdLabel, *ClientNameLabel;
    TGiftEditPanel *Edits;
    std::unique_ptr<TUpdateSQL> UpStatus;
    bool AutoNumbering = false; // the setting "客户礼品赠送管理"

    void FormShow() override;
    void button_OkClick(QObject *sender) override; // 审核
    // The row colours: gifts not handed over on RGB(152, 252, 224).
    QColor RowColour(int row) const;

private:
    QString ClientValue(const char *field) const;
    TFieldsDataArray FieldsData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
    TCheckDataArray CheckData;
};

// The client register's "礼品赠送资料": the gifts of the current client of `clients`; nothing on an
// empty list.
void OpenClientGifts(QWidget *owner, TQXQuery *clients);
