/*
 * Builds a window for one flat code table out of a member description: a grid beside an edit
 * panel, over the query of the base form. The constructor places the widgets, the derived form
 * adds its panel rows, and FormCreate then turns the member's fields into field descriptions,
 * duplicate checks and SQL statements. FormShow fills the values for new and edited rows and opens
 * the data last.
 */
#include "shell/codetables/CodeListFormUnit.h"

#include "Fun/QXQueryUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/UpdateSQL.h"
#include "shell/codetables/CodeTableFormsSupport.h"

#include <QFormLayout>

// Keeps a reference to `member`, not a copy, so the description must outlive the window.
TCodeListForm::TCodeListForm(QWidget *owner, const TCodeListFormMember &member)
    : TQXDForm(owner), m_member(member)
{
    setWindowTitle(QString::fromUtf8(member.Caption));
    ComposeName = QStringLiteral("基本数据录入编辑");
    ProgramName = QString::fromUtf8(member.ProgramName);
    DBGrid = new TQXNDBGrid(ClientArea);
    // The grid takes stretch 1 in both cases and so gets the spare room; only its place before or
    // after Panel1 differs.
    if (member.PanelAbove) {
        ClientLayout->setStretchFactor(Panel1, 0);
        ClientLayout->addWidget(DBGrid, 1);
    } else {
        ClientLayout->insertWidget(0, DBGrid, 1);
    }
    m_panel = new QFormLayout(Panel1);
    if (member.Navigation)
        for (QWidget *b : {static_cast<QWidget *>(button_First), static_cast<QWidget *>(button_Prior),
                           static_cast<QWidget *>(button_next), static_cast<QWidget *>(button_Last)})
            b->show();
}

TCodeListForm::~TCodeListForm()
{
    FormDestroy();
}

// The map lets FormCreate find the control of a field; a second row for the same field would
// replace the first in it.
void TCodeListForm::addPanelRow(const char *label, const char *field, QWidget *control)
{
    m_panel->addRow(QString::fromUtf8(label), control);
    m_controls[QString::fromLatin1(field)] = control;
}

void TCodeListForm::FormCreate()
{
    TFieldsDataArray head;
    QStringList columns;
    for (const TCodeListField &f : m_member.Fields) {
        const QString name = QString::fromLatin1(f.Name);
        // A field without a panel row gets a null control; a row added after this point would not
        // be found.
        const auto control = m_controls.find(name);
        head.push_back(CodeTableField(f.Name, f.Caption, f.Type, f.FindType, f.Required,
                                      control == m_controls.end() ? nullptr : control->second));
        // Holds the member's own columns only: SetCodeTableStatements adds the audit columns
        // itself.
        columns << name;
    }
    m_fields = WithAuditFields(std::move(head));
    const QString key = QString::fromLatin1(m_member.KeyField);
    if (m_member.GeneratedKeyWidth > 0)
        for (TFieldsData &f : m_fields)
            if (f.FieldName == key) {
                f.Width = -2;
                f.Visible = false;
            }
    if (!m_member.GridCreateColumns)
        for (TFieldsData &f : m_fields)
            if (f.FieldName == QLatin1String("CREATE_NAME") || f.FieldName == QLatin1String("CREATE_DATE"))
                f.Visible = false;
    Query->SetFieldsData(m_fields);
    DBGrid->SetFieldsData(m_fields);
    Query->SetInsertData(m_insert);
    Query->SetEditData(m_edit);

    // Sized once before any reference is taken, since a later resize could move the elements under
    // `check`.
    m_checks.resize(m_member.UniqueField ? 2 : 1);
    m_checks[0].Conditions[0] = {key, key, "", "", "C"};
    m_checks[0].KeyField = key;
    m_checks[0].SelectSql = m_member.KeyCheckSql;
    m_checks[0].Message = QString::fromUtf8(m_member.DuplicateMessage);
    m_checks[0].MustNotExist = true;
    if (const auto control = m_controls.find(key); control != m_controls.end())
        m_checks[0].Control = control->second;
    if (m_member.UniqueField) {
        const QString unique = QString::fromLatin1(m_member.UniqueField);
        TCheckData &check = m_checks[1];
        check.Conditions[0] = {unique, unique, "", "", "C"};
        check.KeyField = unique;
        check.SelectSql = m_member.KeyCheckSql;
        check.Message = QString::fromUtf8(m_member.UniqueMessage);
        check.MustNotExist = true;
        if (const auto control = m_controls.find(unique); control != m_controls.end())
            check.Control = control->second;
    }
    Query->SetCheckData(m_checks);

    const QString table = QString::fromLatin1(m_member.Table);
    Query->SetTableName(table);
    SetCodeTableStatements(*UpdateSQL1, table, columns, key);
    DBGrid->SetDataSource(DS.get());
    // QueryBeforePost is virtual, so a derived window's override is the one that runs here.
    Query->BeforePost = [this](TDataSet *dataSet) { QueryBeforePost(dataSet); };

    if (m_member.EditOnly)
        for (QWidget *button : {static_cast<QWidget *>(button_add), static_cast<QWidget *>(button_delete),
                                static_cast<QWidget *>(button_find), static_cast<QWidget *>(button_print)})
            button->hide();
}

void TCodeListForm::FormShow()
{
    TQXDForm::FormShow();
    // Replaces the whole of m_insert, so the generated key goes in afterwards; showing the window
    // again therefore does not add the key a second time.
    SetAuditValues(m_insert, m_edit);
    if (m_member.GeneratedKeyWidth > 0) {
        TInsertData key;
        key.FieldName = QString::fromLatin1(m_member.KeyField);
        key.DisplayName = key.FieldName;
        for (const TFieldsData &f : m_fields)
            if (f.FieldName == key.FieldName)
                key.DisplayName = f.DisplayName;
        key.Width = m_member.GeneratedKeyWidth;
        key.Kind = QStringLiteral("Y");
        m_insert.insert(m_insert.begin(), key);
    }
    Query->OpenData();
}
