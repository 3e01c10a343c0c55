#pragma once
#include "payments/core/PaymentFamilyUnit.h"
#include "registers/fields/FieldLayoutUnit.h"

// The record panel of the payment and receipt windows: the members of the slot-layout engine
// (registers/fields) for the payment configuration. 20 grid slots (5 rows of 4, any field in
// any slot) and the note row; labels 1 and 2 start as "记录编号" and the date caption and are
// never hidden; only the spare text fields widen (slot 1 never). Three panels differ only in
// their numbers and in the tidy pass after the placing:
enum class TPaymentPanel
{
    Dialog,  // the edit dialog: rows at 10, 30, ..., labels 4 lower, the note at 110
    Partner, // the payments of one partner: rows at 7, 27, ..., labels 3 lower, the note at 107
    Bill,    // the payments of one bill: as Partner, the first column moved up (TidyBillPanel)
};

const TFieldMember &PaymentFieldMember(const TPaymentNames &names, TPaymentPanel panel);

// Lays out `rows` (FIELD_ORDER order) on the panel: the engine's pass, then for the bill panel
// TidyBillPanel.
void LayoutPaymentPanel(TFieldLayout &layout, TPaymentPanel panel,
                        const std::vector<TFieldConfigRow> &rows);

// The tidy pass of the bill panel after the engine's hiding and widening: a first-column field
// of rows 4 and 5 moves up into an empty row 2 or 3 (row 5 also into an empty row 4) with its
// caption and every control standing in its slot; then the note row moves up into an empty
// row (rows 2 and 3, 3, 4 or 5, in that order, only ever up).
void TidyBillPanel(TFieldLayout &layout);

// The height of the panel after the layout: the dialog's fixed 162 (173 on the receipt side);
// the partner panel's lowest visible label of slots 3 to 21 plus 25 (25 when none shows),
// at least the first row's boxes' height once one stands there; the bill panel's note
// control top plus 28, or the note label's top while the note is not configured.
int PaymentPanelHeight(const TFieldLayout &layout, TPaymentPanel panel, const TPaymentNames &names);
