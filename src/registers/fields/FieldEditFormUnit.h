#pragma once
#include "Fun/QXFunRecords.h"
#include "registers/fields/FieldLayoutUnit.h"
#include "shell/popforms/QXBasePopEditShowFormUnit.h"

#include <memory>
#include <optional>

class QLabel;
class TDataSet;
class TFieldWidgets;
class TQX3DLabel;
class TQXPanel;

// A record window laid out from its member's configuration rows: the field area (Panel1)
// holds a control for every column that can be shown, placed when the window is first shown
// (LayoutFields), with the date pickers, the value-list editors and the save checks of the
// code and name. Members add their banner and their own commands.
class TFieldEditForm : public TQXBasePopEditShowForm
{
    Q_OBJECT
public:
    // `card`: a read-only card (plain boxes, the member's card layout rules).
    TFieldEditForm(const TFieldMember &member, QWidget *owner = nullptr, bool card = false);
    ~TFieldEditForm() override;

    // The opener's open data set of configuration rows in FIELD_ORDER order.
    TDataSet *FieldDataSet = nullptr;
    // The opener's checks, shared with its query (not a copy).
    TCheckDataArray *CheckData = nullptr;

    // Lays the field area out from FieldDataSet, ending with TidyLayout.
    void LayoutFields();
    // Places one row (see TFieldLayout::PlaceField); the control bound, or nullptr.
    QWidget *PlaceField(const QString &fieldName, const QString &findType, double slot,
                        const QString &caption);
    void TidyLayout();

    // The value list of a text column, while editing; true when the focus is to stay.
    bool ChooseTextFieldValue(const QString &fieldName);
    // The date button and the Enter key of a date column.
    void DateButtonClick(const QString &fieldName);
    void DateSelect(const QString &fieldName, bool &stay);
    // The button of a picker column (TFieldControlKind::Picker); the member window opens its
    // picker there.
    virtual void PickFieldValue(const QString &fieldName) { Q_UNUSED(fieldName); }

    void button_saveClick(QObject *sender) override;
    void FormClose() override;

    const TFieldLayout &Layout() const { return *m_layout; }
    QWidget *FieldControl(const QString &fieldName, TFieldControlKind kind) const;
    QWidget *CodeEdit() const;
    QWidget *NameEdit() const;
    QLabel *SlotLabel(int slot) const;

    // Shows the window modally over a register's list: its rows, its rights, its
    // configuration rows and its checks.
    int ShowOverList(TQXQuery *list, const TRightData &rights, TDataSet *fieldSet,
                     TCheckDataArray *checks);

protected:
    // The banner strip above the field area: a 32-pixel strip holding, 15 pixels in, a panel of
    // `width` with the centred label `labelName` (the name of what the window is under).
    struct TBanner
    {
        QWidget *Strip;
        TQXPanel *Panel;
        TQX3DLabel *Label;
    };
    TBanner AddBanner(const QString &labelName, int width);
    // Centred across the main window and, without `top`, down it too; never above or left of
    // the screen's corner. Without a visible main window only `top` applies.
    void CentreOnMainWindow(std::optional<int> top = std::nullopt);
    // Makes `control` the focus control of a shared check (the first unless told), until the
    // window closes.
    void HandCheckControl(QWidget *control, int check = 0);
    bool Editing() const;
    QString Caption(const QString &fieldName) const;

    const TFieldMember &m_member;

private:
    void TakeBackCheckControl();
    QWidget *FixedEdit(int slot) const;

    std::unique_ptr<TFieldLayout> m_layout;
    std::unique_ptr<TFieldWidgets> m_widgets;
    QWidget *m_handedControl = nullptr;
    int m_handedCheck = 0;
};
