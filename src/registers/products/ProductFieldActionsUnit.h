#pragma once
#include <QString>

class QWidget;
class TDataSet;

// What the product edit window and the picker's edit panel do behind the buttons of the unit,
// sale price and stock edits, over the row of `dataSet` (the window's data set).

// The unit list (ENDPRODUCT_UNIT with its decimals); a chosen unit is written into the row.
// True when a unit was chosen. An empty unit table is told, and no list shows.
bool ChooseProductUnit(QWidget *parent, TDataSet *dataSet);

// The cost-price dialog over ENDPRODUCT_COST_PRICE, editable while `editing`; an empty data set
// is refused with its message and opens nothing. With `rowOf` (the opener's rows a card shows
// a product for), only an empty `rowOf` is refused, and a `dataSet` without the product's row
// shows an empty price.
void ShowProductCostPrice(QWidget *parent, TDataSet *dataSet, bool editing,
                          TDataSet *rowOf = nullptr);

// The initial-quantity dialog over ENDPRODUCT_INIT_NUMBER (`second`: ENDPRODUCT_INI_NUMBER_NEW),
// editable while `editing` and with the currency right; a changed value is written back only
// while the row is still being edited.
void ShowProductInitNumber(QWidget *parent, TDataSet *dataSet, bool second, bool editing,
                           bool currency);
