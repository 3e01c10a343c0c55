#include "component/find/FindFormDialogUnit.h"

#include "platform/ui/Controls.h"

#include <QApplication>

void PushImeName(QWidget *window, const QString &name)
{
    if (!window)
        return;
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (qobject_cast<TQXEdit *>(w) || qobject_cast<TQXComboBox *>(w) || qobject_cast<TQXListBox *>(w)
            || qobject_cast<TQXCustomComboEdit *>(w) || qobject_cast<TQXDBEdit *>(w)
            || qobject_cast<TQXDBMemo *>(w) || qobject_cast<TQXDBLookupListBox *>(w)
            || qobject_cast<TQXDBLookupComboBox *>(w))
            ui::setImeName(w, name);
    }
}

TFindDialogBase::TFindDialogBase(std::unique_ptr<TQXFindFormBase> form, QObject *owner)
    : QObject(owner), m_form(std::move(form))
{
    SetRelations(StandardFindRelations());
}

TFindDialogBase::~TFindDialogBase() = default;

void TFindDialogBase::SetFields(const TFieldsDataArray &fields)
{
    m_form->NeedReset = true;
    m_form->FieldsRef = &fields;
}

void TFindDialogBase::SetRelations(const TFindConnectNamearray &relations)
{
    m_form->Relations = relations;
}

bool TFindDialogBase::IsAllData() const
{
    return m_form->AllData;
}

void TFindDialogBase::ApplyColors()
{
    for (QWidget *w : m_form->Editors()) {
        auto *colors = dynamic_cast<qxcontrols::TFocusColors *>(w);
        if (!colors)
            continue;
        colors->SetColorOnFocus(ColorOnFocus);
        colors->SetColorBeforeFocus(ColorNotOnFocus);
        colors->SetColor(Color);
    }
}

void TFindDialogBase::FieldChanged()
{
    QString name;
    m_form->FieldChange(name);
    if (m_form->FindKind == QLatin1String("S") && !name.isEmpty() && SelectSQL) {
        m_form->ComboBox3->clear();
        SelectSQL(name, m_form->ComboBox3);
    }
}

void TFindDialogBase::PickDateValue()
{
    m_form->PickDateValue();
}

void TFindDialogBase::Prepare()
{
    m_form->PopupWindow = [this](QString &value, QString &id, QString &fieldName, TSqlCondition &condition) {
        if (PopupWindow)
            PopupWindow(value, id, fieldName, condition);
    };
    m_form->SqlType = SqlType;
    m_form->CalendarColor = Color;
    m_form->OnFieldChanged = [this] { FieldChanged(); };
    ApplyColors();
    PushImeName(m_form.get(), ImeName);
}

bool TFindDialogBase::ShowModal()
{
    m_form->setWindowTitle(Caption + QStringLiteral("查找窗口"));
    m_form->AllDataButton->setVisible(!AllDataText.isEmpty());
    m_form->raise();
    m_form->activateWindow();
    return m_form->exec() == QDialog::Accepted;
}

// ---- TFindFormDialog ----------------------------------------------------------------------

TFindFormDialog::TFindFormDialog(QObject *owner)
    : TFindDialogBase(std::make_unique<TQXFindForm>(), owner)
{
}

TQXFindForm *TFindFormDialog::Form() const
{
    return static_cast<TQXFindForm *>(m_form.get());
}

void TFindFormDialog::SetFields(const TFieldsDataArray &fields)
{
    Clear();
    TFindDialogBase::SetFields(fields);
}

void TFindFormDialog::Clear()
{
    TQXFindForm *f = Form();
    f->NeedReset = true;
    for (TQXComboBox *c : {f->ComboBox1, f->ComboBox2, f->ComboBox3}) {
        c->clear();
        c->setEditText(QString());
    }
    f->TextEdit->clear();
    f->YearEdit->clear();
    f->MonthEdit->clear();
    f->DateEdit->clear();
    f->ListBox1->clear();
    f->Conditions.clear();
}

bool TFindFormDialog::Execute()
{
    Prepare();
    TQXFindForm *f = Form();
    if (FieldIndex != -1) {
        f->ComboBox1->setCurrentIndex(FieldIndex);
        f->ComboBox3->clear();
        f->ComboBox3->setEditText(QString());
        f->MonthEdit->clear();
        f->YearEdit->clear();
        f->TextEdit->clear();
        f->DateEdit->clear();
    }
    if (ConnectionIndex != -1)
        f->ComboBox2->setCurrentIndex(ConnectionIndex);
    return ShowModal();
}

QList<TSqlCondition> TFindFormDialog::GetConditions() const
{
    return Form()->Conditions;
}

TSqlCondition TFindFormDialog::GetCondition() const
{
    return TSqlCondition::fromPieces(Form()->Conditions);
}

bool TFindFormDialog::AskCondition(TSqlCondition &condition, QString &text)
{
    if (!Execute())
        return false;
    condition = IsAllData() ? TSqlCondition() : GetCondition();
    GetConditionText(text);
    return true;
}

void TFindFormDialog::GetConditionText(QString &text) const
{
    text.clear();
    for (int i = 0; i < Form()->ListBox1->count(); ++i)
        text += Form()->ListBox1->item(i)->text();
}
