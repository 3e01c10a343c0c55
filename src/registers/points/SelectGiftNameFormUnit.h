#pragma once
#include "Fun/QXFunRecords.h"
#include "shell/popforms/QXAppPopFormUnit.h"

#include <memory>

class TFindFormDialog;
class TQXDBEdit;

// "礼品资料录入编辑窗口": the gift catalogue, kept and picked from. The opener copies its own
// rights in (add, edit and delete follow them; picking needs none), sets the name filter with
// OpenGiftNameList, shows it modally and after OK copies GIFT_NAME and GIFT_PRICE of Query's
// current row.
class TSelectGiftNameForm : public TQXAppPopForm
{
    Q_OBJECT
public:
    explicit TSelectGiftNameForm(QWidget *owner = nullptr);
    ~TSelectGiftNameForm() override;

    TQXDBEdit *NameEdit, *PriceEdit, *NoteEdit;
    std::unique_ptr<TFindFormDialog> FindFormDialog;

    // The gifts whose name contains `filter` (all for an empty one), by name.
    void OpenGiftNameList(const QString &filter);
    void FormShow() override;
    void button_findClick(QObject *sender);
    void DBGridDblClick(QObject *sender) override;

private:
    TFieldsDataArray FieldsData;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
    TCheckDataArray CheckData;
};

// What a gift record's name input does: the catalogue filtered by the typed name, with the
// opener's rights; the chosen name and unit price, or nothing when closed without a choice.
struct TPickedGift
{
    QString Name;
    QString Price;
};
std::optional<TPickedGift> PickGiftFromCatalogue(QWidget *owner, const QString &typedName,
                                                 const TRightData &rights);
