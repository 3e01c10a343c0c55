/*
 * Runs an editable list from which one row is picked. The constructor joins query, update object,
 * data source and grid; FormShow then settles the rights and prepares the query, so showing comes
 * before the list is used. Buttons and function keys lead to virtual handlers, and those that work
 * on the shared Query leave it alone while it is closed. Ok ends the dialog as accepted and Close
 * as rejected, and neither handler moves the query off its current row.
 */
#include "shell/popforms/QXAppPopFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/UpdateSQL.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "shell/forms/QXBaseFormUnit.h"
#include "shell/forms/PendingTextUnit.h"

#include <QVBoxLayout>

namespace {

bool editing(const TDataSet *ds) { return ds && (ds->State() == dsEdit || ds->State() == dsInsert); }

} // namespace

// Members are initialised in the order of their declaration, so the two owners must stay declared
// before the plain pointers Query and UpdateSQL1, which are read from them.
TQXAppPopForm::TQXAppPopForm(QWidget *owner)
    : TQXPopDialog(owner, QStringLiteral("QXAppPopForm")),
      QueryOwned(std::make_unique<TQXQuery>(this)),
      UpdateSQLOwned(std::make_unique<TUpdateSQL>()), Query(QueryOwned.get()),
      UpdateSQL1(UpdateSQLOwned.get())
{
    auto *clientLayout = static_cast<QVBoxLayout *>(ClientPanel->layout());
    Panel3 = new QWidget(ClientPanel);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    clientLayout->addWidget(Panel3);
    DBGrid = new TQXNDBGrid(ClientPanel);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    clientLayout->addWidget(DBGrid, 1);

    // A call through a member pointer is still virtual, so a descendant's override runs without
    // registering its button again.
    auto run = [this](void (TQXAppPopForm::*handler)(QObject *)) {
        return [this, handler](QObject *sender) { (this->*handler)(sender); };
    };
    using F = TQXAppPopForm;
    button_cancel = AddButton(QStringLiteral("button_cancel"), u8("取消[F9]"), false, run(&F::button_cancelClick));
    // Pending input is handed over before the handler posts the row. Code that calls
    // button_saveClick directly skips this step.
    button_save = AddButton(QStringLiteral("button_save"), u8("保存[F8]"), false, [this](QObject *s) {
        UpdatePendingRecords(*QXChild);
        button_saveClick(s);
    });
    button_edit = AddButton(QStringLiteral("button_edit"), u8("编辑[F6]"), true, run(&F::button_editClick));
    button_delete = AddButton(QStringLiteral("button_delete"), u8("删除[F7]"), true, run(&F::button_deleteClick));
    button_add = AddButton(QStringLiteral("button_add"), u8("新增[F5]"), true, run(&F::button_addClick));
    button_close = AddButton(QStringLiteral("button_close"), u8("关闭[F12]"), true, run(&F::button_closeClick));
    // Find and print are the descendants' commands.
    button_find = AddButton(QStringLiteral("button_find"), u8("查找[F10]"), true, nullptr);
    Button_Print = AddButton(QStringLiteral("Button_Print"), u8("打印[F11]"), true, nullptr);
    button_Ok = AddButton(QStringLiteral("button_Ok"), u8("确定[F3]"), true, run(&F::button_OkClick));
    SetCommandButtons(button_add, button_edit, button_delete);
    Keys = {{Qt::Key_F3, button_Ok},     {Qt::Key_F5, button_add},    {Qt::Key_F6, button_edit},
            {Qt::Key_F7, button_delete}, {Qt::Key_F8, button_save},   {Qt::Key_F9, button_cancel},
            {Qt::Key_F10, button_find},  {Qt::Key_F11, Button_Print}, {Qt::Key_F12, button_close}};

    Query->SetName(QStringLiteral("Query"));
    // Changes are cached and written through UpdateSQL1, which gets no statements in this
    // constructor.
    Query->SetCachedUpdates(true);
    Query->SetUpdateObject(UpdateSQL1);
    Query->SqlType = SqlDialect;
    DS = std::make_unique<TQXDataSource>(this, Query);
    DS->ActiveColor = true;
    AllRightsOn(DS.get());
    DS->Button_Add = button_add;
    DS->Button_Edit = button_edit;
    DS->Button_Delete = button_delete;
    DS->Button_Save = button_save;
    DS->Button_Cancel = button_cancel;
    DS->Button_Find = button_find;
    DS->Button_Print = Button_Print;
    Query->QXDS = DS.get();
    DBGrid->SetDataSource(DS.get());
    // The handler is empty in this class; a descendant gives the double click a meaning by
    // overriding it.
    connect(DBGrid, &QAbstractItemView::doubleClicked,
            ui::handled(DBGrid, [this] { DBGridDblClick(DBGrid); }));
    // The framework's close guard refuses closing while the query is edited, and the query
    // is closed when the window goes.
    QXChild->AddDataSet(Query);
    QXChild->AddDataSource(DS.get());
    QXChild->ApplyLook(this);
}

TQXAppPopForm::~TQXAppPopForm()
{
    // The hook runs while the grid, query and data source still exist. The grid is a child widget
    // and outlives the DS member, so it must let go of the data source before the members are
    // destroyed.
    QXChild->FormDestroyHook();
    DBGrid->SetDataSource(nullptr);
}

void TQXAppPopForm::FormShow()
{
    // With both names set, the lookup replaces any rights the opener copied in; with either name
    // empty, the copied rights stand.
    if (!ComposeName.isEmpty() && !ProgramName.isEmpty())
        Rights = QXChild->GetWindowRights(ComposeName, ProgramName, CurrentUserId);
    button_add->setEnabled(Rights.Add);
    button_edit->setEnabled(Rights.Edit);
    button_delete->setEnabled(Rights.Delete);
    Button_Print->setEnabled(Rights.Print);
    PrepareQuery(Query);
    ApplyRights(DS.get());
    DS->ColorControls();
    FocusOkThenGrid(button_Ok, DBGrid);
}

void TQXAppPopForm::button_addClick(QObject *)
{
    // An empty list is accepted here, unlike in edit and delete, which need a current row.
    if (!Query->Active())
        return;
    Query->AppendData();
}

void TQXAppPopForm::button_editClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    Query->ModifyData();
}

void TQXAppPopForm::button_deleteClick(QObject *)
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    Query->DeleteData();
}

void TQXAppPopForm::button_saveClick(QObject *)
{
    // Taking the focus off the control being edited makes it finish its entry before the row is
    // posted.
    Panel2->setFocus();
    if (editing(Query))
        Query->PostData();
}

void TQXAppPopForm::button_cancelClick(QObject *)
{
    if (Query->Active())
        Query->CancelData();
}

void TQXAppPopForm::button_OkClick(QObject *)
{
    // Accepting promises the opener a current row, so a closed or empty query only prompts and the
    // window stays open.
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(u8("必须选择一个记录"));
        return;
    }
    done(QDialog::Accepted);
}

void TQXAppPopForm::button_closeClick(QObject *) { done(QDialog::Rejected); }

void TQXAppPopForm::DBGridDblClick(QObject *) {}
