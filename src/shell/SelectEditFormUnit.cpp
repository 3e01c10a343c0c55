#include "shell/SelectEditFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/QXDataSourceUnit.h"
#include "component/QXEditUnit.h"
#include "component/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/Application.h"
#include "platform/ui/Exceptions.h"
#include "shell/CodeTableFormsSupport.h"
#include "shell/CodeTableUnit.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QString u(const char *text) { return QString::fromUtf8(text); }
}

TSelectEditForm::TSelectEditForm(QWidget *owner)
    : QDialog(owner), Query(std::make_unique<TQXQuery>(this)),
      UpdateSQL1(std::make_unique<TUpdateSQL>())
{
    resize(404, 293);
    auto *layout = new QGridLayout(this);
    Label1 = new QLabel(this);
    QXDBEdit1 = new TQXDBEdit(this);
    QXEdit1 = new QLineEdit(this);
    DBGrid = new TQXNDBGrid(this);
    layout->addWidget(Label1, 0, 0, 1, 4);
    layout->addWidget(QXDBEdit1, 1, 0, 1, 4);
    layout->addWidget(QXEdit1, 1, 0, 1, 4);
    layout->addWidget(DBGrid, 2, 0, 1, 4);
    int i = 0;
    auto button = [&](const char *caption) {
        auto *b = new QPushButton(u(caption), this);
        layout->addWidget(b, 3 + i / 4, i % 4);
        ++i;
        return b;
    };
    button_Ok = button("确定[F3]");
    button_add = button("增加[F5]");
    button_edit = button("编辑[F6]");
    button_delete = button("删除[F7]");
    button_save = button("保存[F8]");
    button_cancel = button("取消[F9]");
    button_All = button("全部数据");
    button_close = button("关闭[F12]");

    Query->SetCachedUpdates(true);
    Query->SetUpdateObject(UpdateSQL1.get());
    DS = std::make_unique<TQXDataSource>(this, Query.get());
    DS->Button_Add = button_add;
    DS->Button_Edit = button_edit;
    DS->Button_Delete = button_delete;
    DS->Button_Save = button_save;
    DS->Button_Cancel = button_cancel;
    DS->Button_Find = button_All;
    DS->Button_Close = button_close;
    Query->QXDS = DS.get();
    QXDBEdit1->SetDataSource(DS.get());
    DBGrid->SetDataSource(DS.get());

    auto run = [this](void (TSelectEditForm::*handler)()) {
        return ui::handled(this, [this, handler] { (this->*handler)(); });
    };
    connect(button_Ok, &QPushButton::clicked, this, run(&TSelectEditForm::button_OkClick));
    connect(button_add, &QPushButton::clicked, this, run(&TSelectEditForm::button_addClick));
    connect(button_edit, &QPushButton::clicked, this, run(&TSelectEditForm::button_editClick));
    connect(button_delete, &QPushButton::clicked, this, run(&TSelectEditForm::button_deleteClick));
    connect(button_save, &QPushButton::clicked, this, run(&TSelectEditForm::button_saveClick));
    connect(button_cancel, &QPushButton::clicked, this, run(&TSelectEditForm::button_cancelClick));
    connect(button_All, &QPushButton::clicked, this, run(&TSelectEditForm::button_AllClick));
    connect(button_close, &QPushButton::clicked, this, &QDialog::reject);
}

TSelectEditForm::~TSelectEditForm()
{
    if (Query->Active())
        Query->Close();
}

bool TSelectEditForm::SetEditTable(const QString &fieldName, const QString &caption,
                                   const QString &tableName)
{
    const TValueListTable *list = FindValueListTable(tableName, fieldName);
    if (!list || !list->editable)
        return false;
    m_fieldName = list->field;
    m_caption = caption;
    m_tableName = list->table;
    const QString f = m_fieldName, t = m_tableName;
    Query->SetTableName(t);
    Query->SQL().SetLines({QStringLiteral("SELECT *  FROM ") + t + QStringLiteral(" ORDER BY ") + f});

    m_fields = {CodeTableField("", "", "C", "", true, QXDBEdit1),
                CodeTableField("CREATE_NAME", "建档人员", "C"),
                CodeTableField("CREATE_DATE", "建档日期", "D"),
                CodeTableField("EDIT_NAME", "修改人员", "C"),
                CodeTableField("EDIT_DATE", "修改日期", "D")};
    m_fields[0].FieldName = f;
    m_fields[0].DisplayName = caption;
    Query->SetFieldsData(m_fields);
    Query->SetInsertData(m_insert);
    Query->SetEditData(m_edit);
    QXDBEdit1->SetDataField(f);

    UpdateSQL1->ModifySQL().SetLines(
        {"UPDATE " + t, "SET", "  " + f + " = :" + f + ",", "  EDIT_NAME = :EDIT_NAME,",
         "  EDIT_DATE = :EDIT_DATE,", "  CREATE_NAME = :CREATE_NAME,",
         "  CREATE_DATE = :CREATE_DATE", "WHERE", "  " + f + " = :OLD_" + f});
    UpdateSQL1->InsertSQL().SetLines(
        {"INSERT INTO " + t, "  (" + f + ", EDIT_NAME, EDIT_DATE, CREATE_NAME, CREATE_DATE)",
         "VALUES", "  (:" + f + ", :EDIT_NAME, :EDIT_DATE, :CREATE_NAME, :CREATE_DATE)"});
    UpdateSQL1->DeleteSQL().SetLines({"DELETE FROM " + t, "WHERE", "  " + f + " = :OLD_" + f});

    Label1->setText(caption);
    setWindowTitle(caption + u("数据选择编辑窗口"));
    return true;
}

void TSelectEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TSelectEditForm::FormShow()
{
    SetAuditValues(m_insert, m_edit);
    Query->OperatorName = CurrentUserName;
    Query->WorkingDate = CurrentWorkingDate;
    DS->ActivateStateHook();
    DS->RightAdd = Rights.Add;
    DS->RightEdit = Rights.Edit;
    DS->RightDelete = Rights.Delete;
    DS->ApplyRights();
    if (!m_tableName.isEmpty())
        Query->OpenData();
}

void TSelectEditForm::button_OkClick()
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(u("必须选择一个记录"));
        return;
    }
    accept();
}

void TSelectEditForm::button_addClick()
{
    Query->AppendData();
}

void TSelectEditForm::button_editClick()
{
    if (Query->Active() && !Query->IsEmpty())
        Query->ModifyData();
}

void TSelectEditForm::button_deleteClick()
{
    if (Query->Active() && !Query->IsEmpty())
        Query->DeleteData();
}

void TSelectEditForm::button_saveClick()
{
    if (Query->State() == dsEdit || Query->State() == dsInsert) {
        TField *value = Query->FieldByName(m_fieldName);
        value->SetAsString(QXDBEdit1->text());
        // The value is the list's key: one already in the list is refused before the write.
        const bool changed = Query->State() == dsInsert
                             || value->OldValue().toString() != value->AsString();
        if (changed && !value->AsString().isEmpty()
            && GetSqlValueFmt(u("ZIVavuRiroRizi"), "SELECT COUNT(*) FROM %s WHERE %s = :V",
                              {SqlName::table(m_tableName),
                               SqlName::column(m_tableName, m_fieldName)},
                              {value->AsString()})
                       .toInt()
                   > 0) {
            ShowPrompt(m_caption + u("重复"));
            QXDBEdit1->setFocus();
            return;
        }
        Query->PostData();
    }
    DBGrid->setFocus();
}

void TSelectEditForm::button_cancelClick()
{
    Query->CancelData();
    DBGrid->setFocus();
}

void TSelectEditForm::button_AllClick()
{
    Query->CloseData();
    Query->OpenData();
}

void TSelectEditForm::closeEvent(QCloseEvent *event)
{
    if (Query->State() == dsEdit || Query->State() == dsInsert) {
        ShowPrompt(u("必须保存或取消新增、修改的数据"));
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
