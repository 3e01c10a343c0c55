#pragma once
#include "component/find/QXFindFormUnit.h"

#include <QObject>
#include <memory>

class TQXFindSimpleForm;

// What the two find dialogs share: the properties a window sets, the field and relation lists,
// colours, input method and the handlers installed on the window's editors.
class TFindDialogBase : public QObject
{
    Q_OBJECT
public:
    // The window's picker for the values of the picker kinds.
    TPopupWindowEvent PopupWindow;
    // Fills the choice list of an S field.
    TNoSElectSQLEvent SelectSQL;
    TSqlType SqlType = urStandard;
    ui::TColor ColorNotOnFocus = ui::clWindow;
    ui::TColor ColorOnFocus = ui::clAqua;
    ui::TColor Color = ui::clWindow;
    TLanguage Language = GB;
    // The window caption is Caption followed by "查找窗口".
    QString Caption;
    QString ImeName;
    int FieldIndex = -1;
    int ConnectionIndex = -1;
    // The window's own all-data text; the 全部数据 button shows only when it is not empty.
    QString AllDataText;

    // The window's array, held by reference (it must outlive the dialog's use of it).
    virtual void SetFields(const TFieldsDataArray &fields);
    void SetRelations(const TFindConnectNamearray &relations);
    bool IsAllData() const;
    void ApplyColors();
    // ComboBox1's change handler: FieldChange, and for an S field the owner's SelectSQL.
    void FieldChanged();
    void PickDateValue();

    // The window, made at its first use: a list window opened only to be read never pays
    // for the find window's editors.
    TQXFindFormBase *BaseForm() const;
    bool FormMade() const { return m_form != nullptr; }

protected:
    using TMakeForm = std::unique_ptr<TQXFindFormBase> (*)();
    TFindDialogBase(TMakeForm make, QObject *owner);
    ~TFindDialogBase() override;
    // Steps of Execute shared by both dialogs, up to the modal show.
    void Prepare();
    bool ShowModal();

private:
    TMakeForm m_make;
    // What is set before the window exists, handed to it when it is made.
    const TFieldsDataArray *m_fields = nullptr;
    TFindConnectNamearray m_relations;
    mutable std::unique_ptr<TQXFindFormBase> m_form;
};

// The find dialog: conditions joined by 并且 / 或者, returned as condition pieces with their
// values bound.
class TFindFormDialog : public TFindDialogBase
{
    Q_OBJECT
public:
    explicit TFindFormDialog(QObject *owner = nullptr);

    TQXFindForm *Form() const;

    void SetFields(const TFieldsDataArray &fields) override;
    void Clear();
    bool Execute();
    // The pieces after OK: the first plain, each further one beginning with " and " / " or ".
    QList<TSqlCondition> GetConditions() const;
    // The pieces joined and wrapped in parentheses, for behind a WHERE.
    TSqlCondition GetCondition() const;
    // All display lines joined without separator.
    void GetConditionText(QString &text) const;
    // Execute for a list window: after OK `condition` is the condition found (empty for all
    // data) and `text` its lines; after cancel both stay as they were and it returns false.
    bool AskCondition(TSqlCondition &condition, QString &text);
};

// Gives every data control of `window` the input method `name`.
void PushImeName(QWidget *window, const QString &name);
