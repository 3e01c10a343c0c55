/*
 * Binds the shared dialog steps to the one-condition window: the base makes the form through the
 * lambda, and Execute presets, styles and shows it.
 */
#include "component/find/FindSimpleDialogUnit.h"

TFindSimpleFormDialog::TFindSimpleFormDialog(QObject *owner)
    : TFindDialogBase([]() -> std::unique_ptr<TQXFindFormBase> { return std::make_unique<TQXFindSimpleForm>(); },
                      owner)
{
}

TQXFindSimpleForm *TFindSimpleFormDialog::Form() const
{
    return static_cast<TQXFindSimpleForm *>(BaseForm());
}

void TFindSimpleFormDialog::SetFields(const TFieldsDataArray &fields)
{
    // The editors and the condition keep what they hold.
    TFindDialogBase::SetFields(fields);
}

bool TFindSimpleFormDialog::Execute()
{
    Prepare();
    TQXFindSimpleForm *f = Form();
    // A field still chosen from an earlier run skips the presets, so reopening keeps the user's
    // entries.
    if (f->ComboBox1->currentText().isEmpty()) {
        if (FieldIndex != -1) {
            f->ComboBox1->setCurrentIndex(FieldIndex);
            f->ComboBox3->clear();
            f->ComboBox3->setEditText(QString());
            f->MonthEdit->clear();
            f->YearEdit->clear();
            f->TextEdit->clear();
            f->DateEdit->clear();
        }
        // Must follow the field preset, whose change handler adds or drops 相似 at row 0: index 0
        // means 相似 for a text field, but the entry after it for a D field.
        if (ConnectionIndex != -1)
            f->ComboBox2->setCurrentIndex(ConnectionIndex);
    }
    QFont font = Language == BIG5 ? QFont(QStringLiteral("新細明體"), 11) : QFont(QStringLiteral("宋体"), 9);
    font.setBold(false);
    f->Panel1->setFont(font);
    font.setBold(true);
    f->setFont(font);
    return ShowModal();
}

void TFindSimpleFormDialog::GetCondition(TSqlCondition &condition) const
{
    condition = Form()->Condition;
}
