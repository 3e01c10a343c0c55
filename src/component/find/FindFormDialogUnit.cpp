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

TFindDialogBase::TFindDialogBase(TMakeForm make, QObject *owner)
    : QObject(owner), m_make(make), m_relations(StandardFindRelations())
{
}

TFindDialogBase::~TFindDialogBase() = default;

TQXFindFormBase *TFindDialogBase::BaseForm() const
{
    if (!m_form) {
        m_form = m_make();
        m_form->FieldsRef = m_fields;
        m_form->Relations = m_relations;
    }
    return m_form.get();
}

void TFindDialogBase::SetFields(const TFieldsDataArray &fields)
{
    m_fields = &fields;
    if (m_form) {
        m_form->NeedReset = true;
        m_form->FieldsRef = &fields;
    }
}

void TFindDialogBase::SetRelations(const TFindConnectNamearray &relations)
{
    m_relations = relations;
    if (m_form)
        m_form->Relations = relations;
}

bool TFindDialogBase::IsAllData() const
{
    return m_form && m_form->AllData;
}

void TFindDialogBase::ApplyColors()
{
    for (QWidget *w : BaseForm()->Editors()) {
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
    TQXFindFormBase *f = BaseForm();
    QString name;
    f->FieldChange(name);
    if (f->FindKind == QLatin1String("S") && !name.isEmpty() && SelectSQL) {
        f->ComboBox3->clear();
        SelectSQL(name, f->ComboBox3);
    }
}

void TFindDialogBase::PickDateValue()
{
    BaseForm()->PickDateValue();
}

void TFindDialogBase::Prepare()
{
    TQXFindFormBase *f = BaseForm();
    f->PopupWindow = [this](QString &value, QString &id, QString &fieldName, TSqlCondition &condition) {
        if (PopupWindow)
            PopupWindow(value, id, fieldName, condition);
    };
    f->SqlType = SqlType;
    f->CalendarColor = Color;
    f->OnFieldChanged = [this] { FieldChanged(); };
    ApplyColors();
    PushImeName(f, ImeName);
}

bool TFindDialogBase::ShowModal()
{
    TQXFindFormBase *f = BaseForm();
    f->setWindowTitle(Caption + QStringLiteral("查找窗口"));
    f->AllDataButton->setVisible(!AllDataText.isEmpty());
    f->raise();
    f->activateWindow();
    return f->exec() == QDialog::Accepted;
}

// ---- TFindFormDialog ----------------------------------------------------------------------

TFindFormDialog::TFindFormDialog(QObject *owner)
    : TFindDialogBase([]() -> std::unique_ptr<TQXFindFormBase> { return std::make_unique<TQXFindForm>(); }, owner)
{
}

TQXFindForm *TFindFormDialog::Form() const
{
    return static_cast<TQXFindForm *>(BaseForm());
}

void TFindFormDialog::SetFields(const TFieldsDataArray &fields)
{
    Clear();
    TFindDialogBase::SetFields(fields);
}

void TFindFormDialog::Clear()
{
    // A window not made yet is clear.
    if (!FormMade())
        return;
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
    return FormMade() ? Form()->Conditions : QList<TSqlCondition>();
}

TSqlCondition TFindFormDialog::GetCondition() const
{
    return TSqlCondition::fromPieces(GetConditions());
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
    if (!FormMade())
        return;
    for (int i = 0; i < Form()->ListBox1->count(); ++i)
        text += Form()->ListBox1->item(i)->text();
}
