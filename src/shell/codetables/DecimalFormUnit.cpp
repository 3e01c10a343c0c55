#include "shell/codetables/DecimalFormUnit.h"

#include "Fun/QXQueryUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/base/Exceptions.h"
#include "shell/forms/QXChildUnit.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/codetables/CodeTableUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QFormLayout>
#include <QIntValidator>

static const TProgramWindowRegistrar registrar(QStringLiteral("DecimalForm"), OwnedWindow<TDecimalForm>);

namespace {
QString u(const char *text) { return QString::fromUtf8(text); }
}

TDecimalForm::TDecimalForm(QWidget *owner) : TQXDForm(owner)
{
    setWindowTitle(u("税率、金额小数位数及进位方式设置窗口"));
    ComposeName = u("基本数据录入编辑");
    ProgramName = u("金额小数位数及进位方式设置");

    DBGrid = new TQXNDBGrid(ClientArea);
    ClientLayout->insertWidget(0, DBGrid, 1);
    auto *form = new QFormLayout(Panel1);
    FormNameEdit = new TQXDBEdit(Panel1);
    FormNameEdit->setReadOnly(true);
    DecimalEdit = new TQXDBEdit(Panel1);
    DecimalEdit->setMaxLength(1);
    DecimalEdit->setValidator(new QIntValidator(0, 9, DecimalEdit));
    RoundCombo = new TQXDBComboBox(Panel1);
    // The data-bound combo box works through its line edit, so it stays editable; its edit
    // takes no typing, which makes it a list to pick from.
    RoundCombo->addItems({u("四舍五入"), u("五舍六入")});
    RoundCombo->SetListOnly();
    TaxEdit = new TQXLDBComboEdit(Panel1);
    TaxEdit->SetEditType(etFloat);
    TaxEdit->SetButtonCaption(QStringLiteral("%"));
    TaxEdit->SetButtonWidth(12);
    form->addRow(u("窗口名称"), FormNameEdit);
    form->addRow(u("金额小数位数"), DecimalEdit);
    form->addRow(u("进位方式"), RoundCombo);
    form->addRow(u("开票税率"), TaxEdit);
    FormCreate();
}

TDecimalForm::~TDecimalForm()
{
    FormDestroy();
}

void TDecimalForm::FormCreate()
{
    m_fields =
        WithAuditFields({CodeTableField("FORM_NAME", "窗口名称", "C", "", true, FormNameEdit),
                         CodeTableField("SELL_TAX", "税率", "N"),
                         CodeTableField("DECIMAL_NUMBER", "小数位数", "N", "", true, DecimalEdit),
                         CodeTableField("SET_ABANDON", "进位方式", "C", "", true, RoundCombo)});
    m_fields[4].Visible = false;
    m_fields[5].Visible = false;
    Query->SetFieldsData(m_fields);
    DBGrid->SetFieldsData(m_fields);
    Query->SetInsertData(m_insert);
    Query->SetEditData(m_edit);
    m_checks.resize(1);
    m_checks[0].Conditions[0] = {"FORM_NAME", "FORM_NAME", "", "", "C"};
    m_checks[0].KeyField = QStringLiteral("FORM_NAME");
    m_checks[0].SelectSql = "SELECT FORM_NAME FROM QX_DECIMAL_TABLE WHERE ";
    m_checks[0].Message = u("窗口名称重复");
    m_checks[0].MustNotExist = true;
    Query->SetCheckData(m_checks);

    Query->SetTableName(u("QX_DECIMAL_TABLE"));
    UpdateSQL1->ModifySQL().SetLines(
        {"UPDATE QX_DECIMAL_TABLE",
         "SET FORM_NAME = :FORM_NAME, DECIMAL_NUMBER = :DECIMAL_NUMBER,",
         "  SET_ABANDON = :SET_ABANDON, SELL_TAX = :SELL_TAX, EDIT_NAME = :EDIT_NAME,",
         "  EDIT_DATE = :EDIT_DATE, CREATE_NAME = :CREATE_NAME, CREATE_DATE = :CREATE_DATE",
         "WHERE FORM_NAME = :OLD_FORM_NAME"});

    for (auto [edit, name] : {std::pair{FormNameEdit, "FORM_NAME"},
                              std::pair{DecimalEdit, "DECIMAL_NUMBER"}}) {
        edit->SetDataSource(DS.get());
        edit->SetDataField(QString::fromLatin1(name));
    }
    TaxEdit->SetDataSource(DS.get());
    TaxEdit->SetDataField(QStringLiteral("SELL_TAX"));
    RoundCombo->SetDataSource(DS.get());
    RoundCombo->SetDataField(QStringLiteral("SET_ABANDON"));
    DBGrid->SetDataSource(DS.get());
    Query->BeforePost = [this](TDataSet *dataSet) { QueryBeforePost(dataSet); };
    DS->OnStateChange = [this](TDataSource *) { DSStateChange(); };

    // Rows are only edited: the window keys come with the database.
    for (QWidget *button : {static_cast<QWidget *>(button_add), static_cast<QWidget *>(button_delete),
                            static_cast<QWidget *>(button_find), static_cast<QWidget *>(button_print)})
        button->hide();
}

void TDecimalForm::FormShow()
{
    TQXDForm::FormShow();
    SetAuditValues(m_insert, m_edit);
    Query->OpenData();
}

void TDecimalForm::QueryBeforePost(TDataSet *)
{
    if (!CheckMoneyDecimals(DecimalEdit->text())) {
        DecimalEdit->setFocus();
        Abort();
    }
}

void TDecimalForm::DSStateChange()
{
    const bool editing = Query->State() == dsEdit || Query->State() == dsInsert;
    QXChild->Options = editing ? TMoveOptions(moEnter) : TMoveOptions(moEnter | moUpDn);
}
