#include "shell/popforms/QXAppPopBillFormUnit.h"

#include "Fun/BillSaveUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "platform/db/Database.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "shell/forms/QXBaseFormUnit.h"
#include "shell/forms/PendingTextUnit.h"

#include <QVBoxLayout>

namespace {

bool editing(const TDataSet *ds) { return ds && (ds->State() == dsEdit || ds->State() == dsInsert); }

bool queryOpen(const TDataSet *ds) { return ds && ds->Active(); }

// Whether a line holds anything typed by the user: a non-blank text in a field other than
// its first (generated) field, its creation fields and the fields of `passOver`.
bool LineHasContent(TDataSet *line, const QStringList &passOver = {})
{
    for (int i = 1; i < line->FieldCount(); ++i) {
        TField *f = line->Fields(i);
        const QString name = f->FieldName().toUpper();
        if (name == QLatin1String("CREATE_NAME") || name == QLatin1String("CREATE_DATE") ||
            passOver.contains(name))
            continue;
        if (!f->AsString().trimmed().isEmpty())
            return true;
    }
    return false;
}

// Whether `ds` holds what the user typed: a new row a text beyond its first field, the values
// its query generates and its creation fields; an edited row a column that differs from the
// row as its edit began, the edit's own audit columns aside.
bool RowTyped(TQXQuery *ds)
{
    if (!editing(ds))
        return false;
    if (ds->State() == dsInsert) {
        // The values the query generates on append (the line number) are not the user's.
        QStringList generated;
        if (const TInsertDataArray *made = ds->InsertDataArray())
            for (const TInsertData &d : *made)
                generated << d.FieldName.toUpper();
        return LineHasContent(ds, generated);
    }
    const QStringList old = ds->OldValues();
    if (old.size() != ds->FieldCount())
        return false;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TField *f = ds->Fields(i);
        const QString name = f->FieldName().toUpper();
        if (name == QLatin1String("EDIT_NAME") || name == QLatin1String("EDIT_DATE"))
            continue;
        if (f->AsString() != old.at(i))
            return true;
    }
    return false;
}

// The texts of the row being edited, field by field; none while browsing.
QStringList editedTexts(TDataSet *ds)
{
    QStringList texts;
    if (editing(ds))
        for (int i = 0; i < ds->FieldCount(); ++i)
            texts << ds->Fields(i)->AsString();
    return texts;
}

} // namespace

TQXAppPopBillForm::TQXAppPopBillForm(QWidget *owner)
    : TQXPopDialog(owner, QStringLiteral("QXAppPopBillForm"))
{
    auto *clientLayout = static_cast<QVBoxLayout *>(ClientPanel->layout());
    Panel3 = new QWidget(ClientPanel);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel4 = new QWidget(ClientPanel);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    for (QWidget *p : {Panel3, Panel4}) {
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, ui::toQColor(0xD7AF88));
        p->setPalette(pal);
        clientLayout->addWidget(p);
    }
    DBGrid = new TQXNDBGrid(ClientPanel);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->SetColor(0xFF97CB);
    DBGrid->SetFixedColor(0xF2BF8C);
    DBGrid->SetFooterColor(ui::clYellow);
    clientLayout->addWidget(DBGrid, 1);

    // After each command the rows being edited are as the command left them: what differs
    // from that later was typed.
    auto run = [this](void (TQXAppPopBillForm::*handler)(QObject *)) {
        return [this, handler](QObject *sender) {
            (this->*handler)(sender);
            m_lineAsLeft = editedTexts(DetailQuery);
            m_headerAsLeft = editedTexts(MasterQuery);
        };
    };
    using F = TQXAppPopBillForm;
    button1_first = AddButton(QStringLiteral("button1_first"), u8("首条"), true, run(&F::button1_firstClick));
    button1_prior = AddButton(QStringLiteral("button1_prior"), u8("前条"), true, run(&F::button1_priorClick));
    button1_next = AddButton(QStringLiteral("button1_next"), u8("下条"), true, run(&F::button1_nextClick));
    button1_last = AddButton(QStringLiteral("button1_last"), u8("末条"), true, run(&F::button1_lastClick));
    Button_New = AddButton(QStringLiteral("Button_New"), u8("新单[F3]"), true, run(&F::Button_NewClick));
    button_Ok = AddButton(QStringLiteral("button_Ok"), u8("确定[F3]"), true, run(&F::button_OkClick));
    button_add = AddButton(QStringLiteral("button_add"), u8("增行[F5]"), true, run(&F::button_addClick));
    button_edit = AddButton(QStringLiteral("button_edit"), u8("编辑[F6]"), true, run(&F::button_editClick));
    button_delete = AddButton(QStringLiteral("button_delete"), u8("删除[F7]"), true, run(&F::button_deleteClick));
    // The header and line queries are the opener's: not registered, named here.
    button_save = AddButton(QStringLiteral("button_save"), u8("保存[F8]"), false, [this](QObject *s) {
        UpdatePendingRecords(*QXChild, {MasterQuery, DetailQuery});
        button_saveClick(s);
    });
    button_cancel = AddButton(QStringLiteral("button_cancel"), u8("取消[F9]"), false, run(&F::button_cancelClick));
    Button_Print = AddButton(QStringLiteral("Button_Print"), u8("打印[F11]"), true, run(&F::Button_PrintClick));
    button_close = AddButton(QStringLiteral("button_close"), u8("关闭[F12]"), true, run(&F::button_closeClick));
    SetCommandButtons(button_add, button_edit, button_delete);
    // F3 is the new bill here, not 确定.
    Keys = {{Qt::Key_F3, Button_New},     {Qt::Key_F5, button_add},    {Qt::Key_F6, button_edit},
            {Qt::Key_F7, button_delete},  {Qt::Key_F8, button_save},   {Qt::Key_F9, button_cancel},
            {Qt::Key_F11, Button_Print},  {Qt::Key_F12, button_close}};

    DSMaster = std::make_unique<TQXDataSource>(this);
    DSMaster->IS_MASTER_CHANGE = true;
    DSDetail = std::make_unique<TQXDataSource>(this);
    DSDetail->IS_DETAIL_CHANGE = true;
    // While a line is typed only save and cancel are usable.
    DSDetail->ButtonAdd = button_add;
    DSDetail->ButtonEdit = button_edit;
    DSDetail->ButtonPrint = Button_Print;
    DSDetail->ButtonDelete = button_delete;
    DSDetail->ButtonCancel = button_cancel;
    DSDetail->ButtonSave = button_save;
    for (TQXDataSource *ds : {DSMaster.get(), DSDetail.get()}) {
        ds->ActiveColor = true;
        ds->BrowseColor = 0xE2FCF8;
        AllRightsOn(ds);
    }
    DBGrid->SetDataSource(DSDetail.get());
    QXChild->FormHandle = -1; // bill windows send nothing to the main window
    QXChild->OnCloseQuery = [this](QObject *, bool &canClose) { FormCloseQuery(canClose); };
}

TQXAppPopBillForm::~TQXAppPopBillForm()
{
    // The line grid keeps the user's columns, as every window's grid does when it goes. The
    // header and line queries belong to the opener and are not registered, so the hook leaves
    // them open; a bill window that registers data sets of its own runs the hook first in its
    // destructor, before they go (the hook runs once).
    QXChild->FormDestroyHook();
    // The queries belong to the opener: detach before the data sources go.
    DBGrid->SetDataSource(nullptr);
}

void TQXAppPopBillForm::FormShow()
{
    move(x(), 50);
    DSMaster->SetDataSet(MasterQuery);
    DSDetail->SetDataSet(DetailQuery);
    if (DetailQuery)
        DetailQuery->QyMaster = MasterQuery;
    ApplyRights(DSDetail.get());
    ApplyRights(DSMaster.get());
    FocusOkThenGrid(button_Ok, DBGrid);
}

bool TQXAppPopBillForm::QueriesOpen() const
{
    return queryOpen(MasterQuery) && queryOpen(DetailQuery);
}

void TQXAppPopBillForm::Button_NewClick(QObject *)
{
    if (!QueriesOpen())
        return;
    HasMasterBookmark = false;
    if (!MasterQuery->IsEmpty()) {
        try {
            MasterBookmark = MasterQuery->GetBookmark();
            HasMasterBookmark = true;
        } catch (...) {
        }
    }
    try {
        m_save.StartNewBill(*MasterQuery, *DetailQuery);
        NewBillMode = true;
    } catch (...) {
        NewBillMode = true;
        try {
            button_cancelClick(this);
        } catch (...) {
        }
    }
}

void TQXAppPopBillForm::button_addClick(QObject *)
{
    if (!QueriesOpen())
        return;
    if (MasterQuery->IsEmpty()) {
        ShowPrompt(u8("请按[新单F3]按钮增加一个新") + BillWord);
        return;
    }
    HasDetailBookmark = false;
    if (editing(DetailQuery)) {
        if (LineHasContent(DetailQuery)) {
            if (m_save.HeaderPending()) {
                // The line is written only together with its header.
                if (!MasterQuery->CheckBeforePost() || !DetailQuery->CheckBeforePost())
                    return;
                m_save.PostHeaderAndLine(*MasterQuery, *DetailQuery);
                MasterQuery->NotEdit = true;
                MasterQuery->ModifyData();
            } else {
                DetailQuery->PostData();
            }
            DetailQuery->AppendData();
        }
    } else if (!DetailQuery->IsEmpty()) {
        try {
            DetailBookmark = DetailQuery->GetBookmark();
            HasDetailBookmark = true;
        } catch (...) {
        }
    }
    if (!editing(DetailQuery))
        DetailQuery->AppendData();
}

void TQXAppPopBillForm::button_editClick(QObject *)
{
    if (!QueriesOpen() || MasterQuery->IsEmpty())
        return;
    LoadWorkingDate();
    MasterQuery->ModifyData();
    if (DetailQuery->IsEmpty())
        DetailQuery->AppendData();
    else
        DetailQuery->ModifyData();
}

void TQXAppPopBillForm::button_saveClick(QObject *)
{
    button_save->setFocus();
    if (!QueriesOpen())
        return;
    if (editing(MasterQuery) && !MasterQuery->CheckBeforePost())
        return;
    if (editing(DetailQuery) && !DetailQuery->CheckBeforePost())
        return;
    try {
        m_save.PostHeaderAndLine(*MasterQuery, *DetailQuery);
    } catch (...) {
        for (TQXDataSource *ds : {DSMaster.get(), DSDetail.get()})
            if (editing(ds->DataSet()))
                ds->StateChanged(ds);
        throw;
    }
    for (TQXDataSource *ds : {DSMaster.get(), DSDetail.get()})
        if (editing(ds->DataSet()))
            ds->StateChanged(ds);
    HasMasterBookmark = false;
    HasDetailBookmark = false;
    NewBillMode = false;
}

void TQXAppPopBillForm::button_cancelClick(QObject *)
{
    if (editing(DetailQuery))
        DetailQuery->CancelData();
    DSDetail->EnableByRights();
    if (NewBillMode && queryOpen(DetailQuery) && DetailQuery->IsEmpty()) {
        if (queryOpen(MasterQuery) && !MasterQuery->IsEmpty()) {
            // A header in the cache only is dropped touching no table; else it is deleted.
            if (!m_save.DropPendingHeader(*MasterQuery)) {
                MasterQuery->NoDeleteConfirm = true;
                MasterQuery->DeleteData();
            }
        }
        m_save.Forget();
        // Closed before moving back, so the previous bill's lines are read again.
        DetailQuery->CloseData();
        if (HasMasterBookmark) {
            try {
                if (MasterQuery->BookmarkValid(MasterBookmark))
                    MasterQuery->GotoBookmark(MasterBookmark);
            } catch (...) {
            }
            HasMasterBookmark = false;
        }
    } else if (queryOpen(MasterQuery) && MasterQuery->State() == dsEdit) {
        MasterQuery->CancelData();
    }
    DSMaster->ColorControls();
    DSDetail->ColorControls();
    NewBillMode = false;
}

void TQXAppPopBillForm::button_deleteClick(QObject *)
{
    BillDeleted = false;
    if (!queryOpen(MasterQuery) || MasterQuery->IsEmpty())
        return;
    const bool hasLines = queryOpen(DetailQuery) && !DetailQuery->IsEmpty();
    int choice = 2;
    if (!hasLines) {
        if (!AskYesNo(u8("是否删除该") + BillWord))
            return;
    } else {
        choice = SelectOneOfTwo(u8("删除单个") + LineWord, u8("删除该") + BillWord,
                                u8("删除选择窗口"));
    }
    if (choice == 1) {
        DetailQuery->NoDeleteConfirm = true;
        m_save.DeleteLine(*MasterQuery, *DetailQuery);
    } else if (choice == 2) {
        if (editing(DetailQuery))
            DetailQuery->CancelData();
        MasterQuery->NoDeleteConfirm = true;
        MasterQuery->DeleteData();
        m_save.Forget();
        BillDeleted = true;
    }
    NewBillMode = false;
}

void TQXAppPopBillForm::button_OkClick(QObject *) { done(QDialog::Accepted); }

void TQXAppPopBillForm::button_closeClick(QObject *) { done(QDialog::Rejected); }

void TQXAppPopBillForm::Button_PrintClick(QObject *) {}

void TQXAppPopBillForm::button1_firstClick(QObject *)
{
    NavigateStep(MasterQuery, TNavStep::First, false);
}

void TQXAppPopBillForm::button1_priorClick(QObject *)
{
    NavigateStep(MasterQuery, TNavStep::Prior, false);
}

void TQXAppPopBillForm::button1_nextClick(QObject *)
{
    NavigateStep(MasterQuery, TNavStep::Next, false);
}

void TQXAppPopBillForm::button1_lastClick(QObject *)
{
    NavigateStep(MasterQuery, TNavStep::Last, false);
}

void TQXAppPopBillForm::DBGridDblClick(QObject *) {}

bool TQXAppPopBillForm::BillTyped() const
{
    // Against the row as the last command left it (the values a command fills itself, such as
    // a default rate or the totals, are not typed); a row no command began is judged alone.
    auto typed = [](TQXQuery *ds, const QStringList &asLeft) {
        if (!editing(ds))
            return false;
        return asLeft.isEmpty() ? RowTyped(ds) : editedTexts(ds) != asLeft;
    };
    // A new bill's header not yet in its table goes with the close: only its line counts.
    return typed(DetailQuery, m_lineAsLeft) ||
           (!m_save.HeaderPending() && typed(MasterQuery, m_headerAsLeft));
}

void TQXAppPopBillForm::FormCloseQuery(bool &canClose)
{
    if (!editing(MasterQuery) && !editing(DetailQuery))
        return;
    // The control being edited hands its text to its field first.
    Panel2->setFocus();
    if (BillTyped()) {
        ShowPrompt(u8("必须先保存或取消新增的数据或修改后的数据"));
        canClose = false;
        return;
    }
    LeaveBill();
}

void TQXAppPopBillForm::LeaveBill()
{
    if (!editing(MasterQuery) && !editing(DetailQuery))
        return;
    button_cancelClick(this);
    if (editing(DetailQuery))
        DetailQuery->CancelData();
    if (editing(MasterQuery) && !m_save.DropPendingHeader(*MasterQuery))
        MasterQuery->CancelData();
    m_save.Forget();
    NewBillMode = false;
}

int TQXAppPopBillForm::ShowModal()
{
    const int result = exec();
    // The loop ended without a close when the application was asked to end: nothing typed is
    // written, and the opener's queries are left browsing.
    try {
        LeaveBill();
    } catch (const std::exception &e) {
        ui::Application::handleException(this, e);
    }
    return result;
}
