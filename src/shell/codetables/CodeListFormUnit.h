#pragma once
#include "Fun/QXFunRecords.h"
#include "component/grid/QXDataSourceUnit.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <QString>
#include <map>
#include <vector>

class QFormLayout;
class TQXNDBGrid;

// One column of a flat code table: its field description before the audit fields.
struct TCodeListField
{
    const char *Name;
    const char *Caption;
    const char *Type;            // "C", "N" or "D"
    const char *FindType = "";
    bool Required = false;
};

// What one code-list window differs in.
struct TCodeListFormMember
{
    const char *Caption;
    const char *ProgramName;
    const char *Table;
    const char *KeyField;
    TSqlText KeyCheckSql;         // "SELECT <key> FROM <table> WHERE "
    const char *DuplicateMessage; // a key that exists already
    std::vector<TCodeListField> Fields;
    // The rows come with the database: they are only edited (no add, delete, find, print).
    bool EditOnly = false;
    // The grid shows the creation columns too (else only the editing ones).
    bool GridCreateColumns = true;
    // Above 0: the key is generated on append (the working year and a counter, this many
    // characters in all), never typed, and hidden in the grid.
    int GeneratedKeyWidth = 0;
    // A second column that must not exist twice (checked with KeyCheckSql), and its message.
    const char *UniqueField = nullptr;
    const char *UniqueMessage = nullptr;
    // The edit panel above the grid (else below it), and the navigation buttons shown.
    bool PanelAbove = false;
    bool Navigation = false;
};

// A flat code table kept in a window: the rows in a grid beside the edit panel, a key that must
// not exist twice (typed, or generated on append), the audit columns filled on add and edit, and the update statements written
// from the member's columns and key. A member adds its panel rows with AddRow, then calls
// FormCreate.
class TCodeListForm : public TQXDForm
{
    Q_OBJECT
public:
    ~TCodeListForm() override;

    TQXNDBGrid *DBGrid;

    void FormShow() override;
    virtual void QueryBeforePost(TDataSet *) {}

protected:
    TCodeListForm(QWidget *owner, const TCodeListFormMember &member);

    // A panel row "label  control", the control bound to `field` of the window's data source.
    template <class Control>
    Control *AddRow(const char *label, const char *field, Control *control)
    {
        control->SetDataSource(DS.get());
        control->SetDataField(QString::fromLatin1(field));
        addPanelRow(label, field, control);
        return control;
    }
    // Field descriptions, the key check and the statements of Query; after the rows.
    void FormCreate();

    const TCodeListFormMember &m_member;

private:
    void addPanelRow(const char *label, const char *field, QWidget *control);

    QFormLayout *m_panel;
    std::map<QString, QWidget *> m_controls;
    TFieldsDataArray m_fields;
    TInsertDataArray m_insert;
    TEditDataArray m_edit;
    TCheckDataArray m_checks;
};
