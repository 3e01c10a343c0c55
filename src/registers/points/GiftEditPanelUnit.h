#pragma once
#include "shell/forms/QXChildUnit.h"

#include <QObject>
#include <functional>

class QGridLayout;
class QLabel;
class QWidget;
class TQXDBComboEdit;
class TQXDBEdit;
class TQXDataSource;
class TQXQuery;

// The edits of one gift record that the gifts of one client and the gift record dialog share:
// number, date with its calendar, name with the catalogue, unit price, quantity, value,
// points and note, bound to the window's gift query. While the row is added or edited the
// calendar and the catalogue open, and price, quantity and value follow each other.
class TGiftEditPanel : public QObject
{
    Q_OBJECT
public:
    // `rights`: what the catalogue is handed (the window's own rights).
    TGiftEditPanel(QWidget *parent, TQXDataSource *dataSource, TQXQuery *gifts,
                   std::function<TRightData()> rights);

    QGridLayout *Layout;
    QLabel *GiftIdLabel;
    TQXDBEdit *GiftIdEdit, *PriceEdit, *NumberEdit, *MoneyEdit, *IntegralEdit, *NoteEdit;
    TQXDBComboEdit *DateEdit, *NameEdit;

    // The gift query, when the window gets it only later (the record dialog).
    void SetGifts(TQXQuery *gifts) { m_gifts = gifts; }
    // Numbers made by the program: the number is drawn blue, read-only and out of the tab
    // order; otherwise it is typed (digits, at most 12).
    void SetAutoNumber(bool on);
    // The calendar on the typed date (or the working date); true when a date was written.
    bool PickGiftDate();
    // The catalogue filtered by the typed name; a pick writes name and price and puts the
    // focus on the price.
    bool PickGiftName();
    // The value from a changed unit price (typed, picked or derived).
    void PriceChanged();

private:
    bool Editing() const;
    void NumberEdited();
    void MoneyEdited();
    void SetField(const char *field, const QString &value);

    TQXQuery *m_gifts;
    std::function<TRightData()> m_rights;
};
