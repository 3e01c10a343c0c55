#pragma once
#include "registers/fields/FieldLayoutUnit.h"

#include <QDialog>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class TDataSet;
class TFieldWidgets;
class TSelectFieldForm;

// The field settings window of a member: one button per slot, captioned with the caption of
// the field in that slot ("未定义" for an empty one), over a read-only preview of the edit
// window. A slot button opens the one-field dialog; the window itself writes nothing and
// only reports whether any slot was visited.
class TSetFieldForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSetFieldForm(const TFieldMember &member, QWidget *owner = nullptr);
    ~TSetFieldForm() override;

    // The opener's open data set of configuration rows in FIELD_ORDER order.
    TDataSet *FieldData = nullptr;
    // True once any slot dialog was closed, whatever its result.
    bool Changed = false;
    // True when FieldData held rows as the window was shown; fixed for the showing.
    bool HasLayoutRows = false;

    QWidget *Panel1; // slot buttons and preview
    QWidget *Panel2; // the close button
    QLabel *HintLabel;
    QPushButton *Button_Close;
    // SpeedButton1 to SpeedButtonN, index 0 unused.
    std::vector<QToolButton *> SpeedButtons;

    void FormShow();
    void LoadSlots();
    // Places the preview control of a field for a grid slot; the control or nullptr.
    QWidget *FindPreviewControl(const QString &fieldName, const QString &findType, double slot,
                                const QString &caption);
    // Button `button` (SpeedButton1 to SpeedButtonN) opens the dialog on its stored slot.
    void SpeedButtonClick(int button);
    void Button_CloseClick();

    QWidget *PreviewControl(const QString &fieldName, TFieldControlKind kind) const;

protected:
    // The member's one-field dialog.
    virtual std::unique_ptr<TSelectFieldForm> CreateFieldDialog();
    void showEvent(QShowEvent *event) override;

    const TFieldMember &m_member;

private:
    bool gridSlot(double slot) const;
    // The member's default for a slot without a row, or nullptr.
    const TSlotDefault *slotDefault(int slot) const;

    std::unique_ptr<TFieldLayout> m_preview;
    std::unique_ptr<TFieldWidgets> m_widgets;
    bool m_shown = false;
};
