/*
 * Lets the user pick a value from a one-column list table and also maintain that list.
 * SetEditTable() has to succeed first: it derives the SELECT and the three update statements from
 * the table and field names. The first show then fills in rights, colours and audit values and
 * opens the query. From there the data source state decides whether the search edit or the data
 * edit lies on top and whether OK is enabled. Clicks and function keys end in the same button
 * handlers, and closing is refused while a value is being added or changed.
 */
#include "shell/codetables/SelectEditFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/data/Field.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"
#include "platform/base/Exceptions.h"
#include "shell/codetables/CodeTableFormsSupport.h"
#include "shell/codetables/CodeTableUnit.h"

#include <QCloseEvent>
#include <QDate>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TSelectEditForm::TSelectEditForm(QWidget *owner)
    : QDialog(owner), Query(std::make_unique<TQXQuery>(this)),
      UpdateSQL1(std::make_unique<TUpdateSQL>())
{
    ui::placeCentredOnScreen(this);
    resize(404, 293);
    setFont(QFont(u8("宋体"), 9));
    auto *layout = new QGridLayout(this);
    Label1 = new QLabel(this);
    QXDBEdit1 = new TQXDBEdit(this);
    QXEdit1 = new QLineEdit(this);
    DBGrid = new TQXNDBGrid(this);
    layout->addWidget(Label1, 0, 0, 1, 4);
    layout->addWidget(QXDBEdit1, 1, 0, 1, 4);
    // Both edits occupy the same grid cell; DSStateChange() raises the one that fits the current
    // state.
    layout->addWidget(QXEdit1, 1, 0, 1, 4);
    layout->addWidget(DBGrid, 2, 0, 1, 4);
    int i = 0;
    auto button = [&](const char *caption) {
        // No automatic default button: Enter in the search edit searches.
        auto *b = smalldialogs::makeButton(u8(caption), this, QString());
        // Buttons fill rows of four from grid row 3 on. The sixth, with i = 5, lands in row 3 + 5
        // / 4 = 4, column 5 % 4 = 1.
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
    // This window has no separate find button, so the data source gets button_All in that place.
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
    connect(button_close, &QPushButton::clicked, this, run(&TSelectEditForm::button_closeClick));
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, run(&TSelectEditForm::DBGridDblClick));

    DS->OnStateChange = [this](TDataSource *) { DSStateChange(); };
    DS->ActiveColor = true;
    Query->AfterScroll = [this](TDataSet *) { QueryAfterScroll(); };
    Query->AfterPost = [this](TDataSet *) { QueryAfterPost(); };
    // The filter lets the function keys work whichever child has the focus. It covers the children
    // that exist now; a control created later needs its own installEventFilter() call.
    for (QWidget *control : findChildren<QWidget *>())
        control->installEventFilter(this);

    // The edits and the grid take the program-wide colours; every text control the
    // program-wide input method.
    smalldialogs::applyProgramColors(QXDBEdit1, false);
    QXDBEdit1->SetColor(ui::fromQColor(DefaultBrowseColor));
    DBGrid->SetColor(ui::fromQColor(DefaultBrowseColor));
    DBGrid->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    Query->SqlType = SqlDialect;
    SetFormImeName(this, CurrentImeName);
}

TSelectEditForm::~TSelectEditForm()
{
    if (Query->Active())
        Query->Close();
}

// Accepts a table and field only when FindValueListTable() knows the pair and marks it editable.
// Otherwise it returns false before anything is changed, and the window keeps its former settings.
bool TSelectEditForm::SetEditTable(const QString &fieldName, const QString &caption,
                                   const QString &tableName)
{
    const TValueListTable *list = FindValueListTable(tableName, fieldName);
    if (!list || !list->editable)
        return false;
    // The names go into SQL text below, so they are taken from the list entry that was found and
    // not from the arguments.
    m_fieldName = list->field;
    m_caption = caption;
    m_tableName = list->table;
    const QString f = m_fieldName, t = m_tableName;
    m_selectSql = QStringLiteral("SELECT *  FROM ") + t + QStringLiteral(" ORDER BY ") + f;
    Query->SetTableName(t);
    Query->SQL().SetLines({m_selectSql});

    m_fields = WithAuditFields({CodeTableField("", "", "C", "", true, QXDBEdit1)});
    // The value column is filled in by index, which relies on WithAuditFields() leaving it in
    // first place.
    m_fields[0].FieldName = f;
    m_fields[0].DisplayName = caption;
    m_fields[0].Width = 60;
    Query->SetFieldsData(m_fields);
    DBGrid->SetFieldsData(m_fields);
    Query->SetInsertData(m_insert);
    Query->SetEditData(m_edit);
    QXDBEdit1->SetDataField(f);

    // The value is its own key and may itself be edited, so the row is found by the old value.
    // Changing A to B sets the field to B where it equals A; with the new value in WHERE, the row
    // would not be found.
    UpdateSQL1->ModifySQL().SetLines(
        {"UPDATE " + t, "SET", "  " + f + " = :" + f + ",", "  EDIT_NAME = :EDIT_NAME,",
         "  EDIT_DATE = :EDIT_DATE,", "  CREATE_NAME = :CREATE_NAME,",
         "  CREATE_DATE = :CREATE_DATE", "WHERE", "  " + f + " = :OLD_" + f});
    UpdateSQL1->InsertSQL().SetLines(
        {"INSERT INTO " + t, "  (" + f + ", EDIT_NAME, EDIT_DATE, CREATE_NAME, CREATE_DATE)",
         "VALUES", "  (:" + f + ", :EDIT_NAME, :EDIT_DATE, :CREATE_NAME, :CREATE_DATE)"});
    UpdateSQL1->DeleteSQL().SetLines({"DELETE FROM " + t, "WHERE", "  " + f + " = :OLD_" + f});

    Label1->setText(caption);
    setWindowTitle(caption + u8("数据选择编辑窗口"));
    return true;
}

void TSelectEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event arrives each time the window is shown, but the preparation and the opening of
    // the query run on the first one only.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// The audit values, query settings and rights are in place before the data is opened. Without a
// table name, as when SetEditTable() was not called or refused, the query stays closed.
void TSelectEditForm::FormShow()
{
    SetAuditValues(m_insert, m_edit);
    PrepareQuery();
    PrepareDataSource();
    SetFormImeName(this, CurrentImeName);
    if (!m_tableName.isEmpty())
        Query->OpenData();
}

void TSelectEditForm::PrepareQuery()
{
    const QDate working = QDate::fromString(CurrentWorkingDate, QStringLiteral("yyyy-MM-dd"));
    // A working date of 2024-03-15 gives 202403; a text that is not a valid date in that form
    // gives an empty string.
    Query->YearMonth = working.isValid() ? working.toString(QStringLiteral("yyyyMM")) : QString();
    Query->OperatorName = CurrentUserName;
    Query->WorkingDate = CurrentWorkingDate;
    Query->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
}

void TSelectEditForm::PrepareDataSource()
{
    DS->ActivateStateHook();
    DS->RightAdd = Rights.Add;
    DS->RightEdit = Rights.Edit;
    DS->RightDelete = Rights.Delete;
    DS->ApplyRights();
    DS->EditColor = ui::fromQColor(DefaultEditColor);
    DS->BrowseColor = ui::fromQColor(DefaultBrowseColor);
    DS->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    DS->ColorControls();
    // Called directly so that the label, the upper edit and the OK button match the present state
    // without waiting for a change.
    DSStateChange();
}

bool TSelectEditForm::editing() const
{
    return Query->State() == dsEdit || Query->State() == dsInsert;
}

void TSelectEditForm::DSStateChange()
{
    if (editing()) {
        Label1->setText(m_caption);
        QXDBEdit1->raise();
        QXDBEdit1->SetReadOnly(false);
    } else {
        Label1->setText(u8("按回车键进行查找"));
        QXEdit1->raise();
        QXDBEdit1->SetReadOnly(true);
    }
    // Picking a value needs no right of its own: OK works exactly while no value is being
    // added or changed.
    button_Ok->setEnabled(!editing());
}

void TSelectEditForm::QueryAfterScroll()
{
    TField *value = Query->FindField(m_fieldName);
    // The search edit follows the current row. It is cleared when there is no row or the field
    // does not exist, so no value from an earlier row remains.
    QXEdit1->setText(value && !Query->IsEmpty() ? value->AsString() : QString());
}

void TSelectEditForm::QueryAfterPost()
{
    // A post can change the value without moving to another row, so the search edit is refreshed
    // here too.
    QueryAfterScroll();
}

// Searches on Enter from either the main keys or the keypad. The result tells the event filter
// whether the key is used up: other keys return false and reach the edit, while Enter returns true
// even if no search can run.
bool TSelectEditForm::QXEdit1KeyDown(QKeyEvent *key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (m_tableName.isEmpty() || editing())
        return true;
    // The typed text is a bound value; the names were checked when the table was set.
    const SqlName column = SqlName::column(m_tableName, m_fieldName);
    Query->CloseData();
    Query->SQL().SetLines({FormatSql("SELECT * FROM %s WHERE %s LIKE :VALUE ESCAPE '\\' ORDER BY %s",
                                     {SqlName::table(m_tableName), column, column})});
    // Typing ab gives the pattern %ab%, a match at any position, and an empty edit gives %%, which
    // matches every value that is not null. EscapeLikeText() has to use the same backslash that
    // the ESCAPE clause names.
    Query->ParamByName(QStringLiteral("VALUE"))
        .SetAsString(QLatin1Char('%') + EscapeLikeText(QXEdit1->text().trimmed()) + QLatin1Char('%'));
    Query->OpenData();
    QXEdit1->setFocus();
    return true;
}

void TSelectEditForm::DBGridDblClick()
{
    if (Query->Active() && !Query->IsEmpty())
        button_Ok->click();
}

bool TSelectEditForm::FormKeyDown(QKeyEvent *key)
{
    // A key pressed with Shift, Ctrl or Alt is no shortcut here; the keypad flag alone is ignored.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    QPushButton *button = nullptr;
    switch (key->key()) {
    case Qt::Key_F3:
        if (!editing())
            button = button_Ok;
        break;
    case Qt::Key_F5: button = button_add; break;
    case Qt::Key_F6: button = button_edit; break;
    case Qt::Key_F7: button = button_delete; break;
    case Qt::Key_F8: button = button_save; break;
    case Qt::Key_F9: button = button_cancel; break;
    case Qt::Key_F12: button = button_close; break;
    default: return false;
    }
    // A hidden or disabled button is not clicked, yet the key still counts as handled and goes no
    // further.
    if (button && button->isVisible() && button->isEnabled())
        button->click();
    return true;
}

bool TSelectEditForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (FormKeyDown(key))
            return true;
        if (watched == QXEdit1) {
            // Qt does not support exceptions leaving an event handler, so a failed search is
            // reported here. The flag starts as true, and the Enter that caused the failure is
            // therefore not passed on.
            bool taken = true;
            try {
                taken = QXEdit1KeyDown(key);
            } catch (const std::exception &e) {
                ui::Application::handleException(this, e);
            }
            return taken;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSelectEditForm::keyPressEvent(QKeyEvent *event)
{
    // Handles keys that arrive at the dialog itself; those that are no shortcut, such as Esc, keep
    // their usual dialog behaviour.
    if (!FormKeyDown(event))
        QDialog::keyPressEvent(event);
}

void TSelectEditForm::button_OkClick()
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(u8("必须选择一个记录"));
        return;
    }
    // Accepting does not close the query, so it remains on the chosen row until the destructor
    // closes it.
    accept();
}

void TSelectEditForm::button_addClick()
{
    Query->AppendData();
}

void TSelectEditForm::button_editClick()
{
    // Editing and deleting need a current row; adding does not, and so has no such check.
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
        // Copies the text on screen into the field first, so the duplicate check and the post see
        // it even while the edit still has the focus, as after F8.
        value->SetAsString(QXDBEdit1->text());
        // The value is the list's key: one already in the list is refused before the write.
        const bool changed = Query->State() == dsInsert
                             || value->OldValue().toString() != value->AsString();
        // An edited row left at its old value is not counted, since the query would find that row
        // itself and report a duplicate. Changing A to B does count B. An empty value skips the
        // count and goes straight to PostData().
        if (changed && !value->AsString().isEmpty()
            && GetSqlValueFmt(u8("ZIVavuRiroRizi"), "SELECT COUNT(*) FROM %s WHERE %s = :V",
                              {SqlName::table(m_tableName),
                               SqlName::column(m_tableName, m_fieldName)},
                              {value->AsString()})
                       .toInt()
                   > 0) {
            ShowPrompt(m_caption + u8("重复"));
            QXDBEdit1->setFocus();
            // Leaving before the post keeps the query in its edit state, so the user can correct
            // the value or cancel.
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
    // Puts back the statement made by SetEditTable(), which removes the condition left by a
    // search.
    Query->CloseData();
    Query->SQL().SetLines({m_selectSql});
    Query->OpenData();
}

void TSelectEditForm::button_closeClick()
{
    reject();
}

bool TSelectEditForm::FormCloseQuery()
{
    if (editing()) {
        ShowPrompt(u8("必须保存或取消新增、修改的数据"));
        return false;
    }
    return true;
}

// The close button and Esc both arrive here, so neither can drop an unsaved value.
void TSelectEditForm::reject()
{
    if (FormCloseQuery())
        QDialog::reject();
}

void TSelectEditForm::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        // Without ignoring the event the window would close. When the check passes,
        // QDialog::closeEvent() calls reject() for a visible dialog, and the second check passes
        // without another prompt.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
