#pragma once
#include "Fun/QXFunRecords.h"

#include <QString>
#include <optional>

class QWidget;
class TFindFormDialog;
class TQXQuery;
class TUpdateSQL;

// What the gift windows (the gift register, one client's gifts, the statistics and their
// details) do alike.

// A gift list's query over QX_CLIENT_GIFT_TABLE: the window's checks (held by reference), a
// gift editable while "未赠送", the row and status update objects, the working date read at
// each insert and edit.
void SetUpGiftQuery(TQXQuery *gifts, TCheckDataArray &checks, TUpdateSQL &row, TUpdateSQL &status);

// The values a new gift gets and an edited one keeps: the audit values, a generated GIFT_ID
// when `autoNumbering`, the working date and "未赠送"; set on `gifts` and kept in the window's
// arrays (the query holds them by reference).
void SetGiftInsertData(TQXQuery *gifts, bool autoNumbering, TInsertDataArray &insert,
                       TEditDataArray &edit);

// The status dialog on the current gift of `gifts`: the status chosen when it is not the
// gift's own; nothing when cancelled or unchanged.
std::optional<QString> AskGiftStatus(QWidget *owner, TQXQuery *gifts);

// The client card of the current gift's client over the client configuration `fieldSet`;
// `refusal` on an empty list. `button` stays disabled while the card is up.
void ShowGiftClient(QWidget *owner, TQXQuery *gifts, TQXQuery *fieldSet, QWidget *button,
                    const QString &refusal);

// A gift find dialog: its caption, the 全部数据 button, `fields` (held by reference) and the
// pickers of the gift name and the client's phone.
void SetUpGiftFind(TFindFormDialog &dialog, const QString &caption, const TFieldsDataArray &fields);
