/*
 * Edits the table of product units in a grid with three bound edits. The constructor creates the
 * controls and then runs FormCreate, which describes the fields, sets the SQL and binds the
 * controls to one data source; FormShow prepares the audit stamps and opens the query. A change
 * passes through QueryBeforePost, which can refuse the number of decimals or a rename, and a
 * deletion is first put to CanDeleteUnit.
 */
#include "shell/EndproductUnitFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/QXDataSourceUnit.h"
#include "component/QXEditUnit.h"
#include "component/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "shell/CodeTableUnit.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>

namespace {
QString u(const char *text) { return QString::fromUtf8(text); }
}

TEndproductUnitForm::TEndproductUnitForm(QWidget *owner) : TQXDForm(owner)
{
    setWindowTitle(u("产品单位资料录入编辑窗口"));
    ComposeName = u("基本数据录入编辑");
    ProgramName = u("产品单位资料录入编辑");

    DBGrid = new TQXNDBGrid(ClientArea);
    ClientLayout->insertWidget(0, DBGrid, 1);
    auto *form = new QFormLayout(Panel1);
    UnitEdit = new TQXDBEdit(Panel1);
    DecimalEdit = new TQXDBEdit(Panel1);
    DecimalEdit->setMaxLength(1);
    // Typing is held to the range 0 to 9, but a validator lets an empty text stand, so
    // QueryBeforePost checks the text again.
    DecimalEdit->setValidator(new QIntValidator(0, 9, DecimalEdit));
    NoteEdit = new TQXDBEdit(Panel1);
    form->addRow(u("产品单位"), UnitEdit);
    form->addRow(u("小数位数"), DecimalEdit);
    form->addRow(u("备注"), NoteEdit);
    // Comes last, because FormCreate stores pointers to the edits and binds them and the grid.
    FormCreate();
}

TEndproductUnitForm::~TEndproductUnitForm()
{
    FormDestroy();
}

void TEndproductUnitForm::FormCreate()
{
    auto field = [](const char *name, const char *caption, const char *type, const char *find) {
        TFieldsData f;
        f.FieldName = QString::fromLatin1(name);
        f.DisplayName = QString::fromUtf8(caption);
        f.FieldType = QString::fromLatin1(type);
        f.FindType = QString::fromLatin1(find);
        return f;
    };
    m_fields = {field("ENDPRODUCT_UNIT", "产品单位", "C", "T"),
                field("DECIMAL_NUMBER", "小数位数", "N", "T"),
                field("NOTE", "备注", "C", "T"),
                field("CREATE_NAME", "建档人员", "C", ""),
                field("CREATE_DATE", "建档日期", "D", ""),
                field("EDIT_NAME", "修改人员", "C", ""),
                field("EDIT_DATE", "修改日期", "D", "")};
    // These go by position in the list above: 0 is ENDPRODUCT_UNIT and 1 is DECIMAL_NUMBER. A
    // field inserted before them would shift Required and Control to the wrong entries.
    m_fields[0].Required = true;
    m_fields[0].Control = UnitEdit;
    m_fields[1].Required = true;
    m_fields[1].Control = DecimalEdit;
    Query->SetFieldsData(m_fields);
    Query->SetInsertData(m_insert);
    Query->SetEditData(m_edit);

    Query->SetTableName(u("QX_ENDPRODUCT_UNIT_TABLE"));
    // The row is found by its old key, so a rename works: changing "box" to "case" writes "case"
    // where the unit is still "box". With the new value in WHERE the row would not be found.
    UpdateSQL1->ModifySQL().SetLines(
        {"UPDATE QX_ENDPRODUCT_UNIT_TABLE",
         "SET ENDPRODUCT_UNIT = :ENDPRODUCT_UNIT, DECIMAL_NUMBER = :DECIMAL_NUMBER, NOTE = :NOTE,",
         "  EDIT_NAME = :EDIT_NAME, EDIT_DATE = :EDIT_DATE, CREATE_NAME = :CREATE_NAME,",
         "  CREATE_DATE = :CREATE_DATE",
         "WHERE ENDPRODUCT_UNIT = :OLD_ENDPRODUCT_UNIT"});
    UpdateSQL1->InsertSQL().SetLines(
        {"INSERT INTO QX_ENDPRODUCT_UNIT_TABLE",
         "(ENDPRODUCT_UNIT, DECIMAL_NUMBER, NOTE, EDIT_NAME, EDIT_DATE, CREATE_NAME, CREATE_DATE)",
         "VALUES (:ENDPRODUCT_UNIT, :DECIMAL_NUMBER, :NOTE, :EDIT_NAME, :EDIT_DATE, :CREATE_NAME,",
         "  :CREATE_DATE)"});
    UpdateSQL1->DeleteSQL().SetLines(
        {"DELETE FROM QX_ENDPRODUCT_UNIT_TABLE", "WHERE ENDPRODUCT_UNIT = :OLD_ENDPRODUCT_UNIT"});

    for (auto [edit, name] : {std::pair{UnitEdit, "ENDPRODUCT_UNIT"},
                              std::pair{DecimalEdit, "DECIMAL_NUMBER"}, std::pair{NoteEdit, "NOTE"}}) {
        edit->SetDataSource(DS.get());
        edit->SetDataField(QString::fromLatin1(name));
    }
    DBGrid->SetDataSource(DS.get());
    Query->BeforePost = [this](TDataSet *dataSet) { QueryBeforePost(dataSet); };
}

void TEndproductUnitForm::FormShow()
{
    TQXDForm::FormShow();
    auto value = [](const char *name, const char *kind, const QString &v) {
        TInsertData d;
        d.FieldName = QString::fromLatin1(name);
        d.Kind = QString::fromLatin1(kind);
        d.Value = v;
        return d;
    };
    // Built at show time, before the query opens, from the user and working date then in force.
    m_insert = {value("CREATE_NAME", "A", CurrentUserName),
                value("CREATE_DATE", "A", CurrentWorkingDate)};
    m_edit = {{QStringLiteral("EDIT_NAME"), {}, CurrentUserName},
              {QStringLiteral("EDIT_DATE"), {}, CurrentWorkingDate}};
    Query->OpenData();
}

// Runs before a new or changed row is posted. The focus goes to the edit concerned first, then
// Abort breaks off the post. The rename check needs an old value, so it applies to dsEdit and not
// to an inserted row.
void TEndproductUnitForm::QueryBeforePost(TDataSet *dataSet)
{
    if (!CheckUnitDecimals(DecimalEdit->text())) {
        DecimalEdit->setFocus();
        Abort();
    }
    // A unit that products carry keeps its name, or they would name a unit that is gone.
    if (dataSet->State() == dsEdit) {
        TField *unit = dataSet->FieldByName(QStringLiteral("ENDPRODUCT_UNIT"));
        if (!CanRenameUnit(unit->OldValue().toString(), unit->AsString())) {
            UnitEdit->setFocus();
            Abort();
        }
    }
}

void TEndproductUnitForm::button_deleteClick(QObject *sender)
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    // The base class's delete is reached only when CanDeleteUnit agrees to the unit under the
    // cursor.
    if (!CanDeleteUnit(Query->FieldByName(QStringLiteral("ENDPRODUCT_UNIT"))->AsString()))
        return;
    TQXDForm::button_deleteClick(sender);
}
