#include "shell/codetables/EndproductUnitFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/codetables/CodeTableUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>

static const TProgramWindowRegistrar registrar(QStringLiteral("EndproductUnitForm"),
                                               OwnedWindow<TEndproductUnitForm>);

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
    DecimalEdit->setValidator(new QIntValidator(0, 9, DecimalEdit));
    NoteEdit = new TQXDBEdit(Panel1);
    form->addRow(u("产品单位"), UnitEdit);
    form->addRow(u("小数位数"), DecimalEdit);
    form->addRow(u("备注"), NoteEdit);
    FormCreate();
}

TEndproductUnitForm::~TEndproductUnitForm()
{
    FormDestroy();
}

void TEndproductUnitForm::FormCreate()
{
    m_fields =
        WithAuditFields({CodeTableField("ENDPRODUCT_UNIT", "产品单位", "C", "T", true, UnitEdit),
                         CodeTableField("DECIMAL_NUMBER", "小数位数", "N", "T", true, DecimalEdit),
                         CodeTableField("NOTE", "备注", "C", "T")});
    Query->SetFieldsData(m_fields);
    DBGrid->SetFieldsData(m_fields);
    Query->SetInsertData(m_insert);
    Query->SetEditData(m_edit);
    m_checks.resize(1);
    m_checks[0].Conditions[0] = {"ENDPRODUCT_UNIT", "ENDPRODUCT_UNIT", "", "", "C"};
    m_checks[0].KeyField = QStringLiteral("ENDPRODUCT_UNIT");
    m_checks[0].SelectSql = "SELECT ENDPRODUCT_UNIT FROM QX_ENDPRODUCT_UNIT_TABLE WHERE ";
    m_checks[0].Message = u("已有此物资单位,物资单位名称重复");
    m_checks[0].MustNotExist = true;
    m_checks[0].Control = UnitEdit;
    Query->SetCheckData(m_checks);

    Query->SetTableName(u("QX_ENDPRODUCT_UNIT_TABLE"));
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
    SetAuditValues(m_insert, m_edit);
    Query->OpenData();
}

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
    if (!CanDeleteUnit(Query->FieldByName(QStringLiteral("ENDPRODUCT_UNIT"))->AsString()))
        return;
    TQXDForm::button_deleteClick(sender);
}
