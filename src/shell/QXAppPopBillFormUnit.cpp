/*
 * Runs a dialog for entering a bill: a header row in MasterQuery and its lines in DetailQuery,
 * both supplied by the opener. Buttons and function keys lead to the same handlers. A new header
 * stays in the query's cache, marked by m_headerPending, until PostHeaderAndLine writes it in one
 * transaction with the line being entered; NewBillMode tells cancel that a new bill without lines
 * has to go. The constructor builds the controls, and FormShow attaches the queries and applies
 * the rights.
 */
#include "shell/QXAppPopBillFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/QXDataSourceUnit.h"
#include "component/QXNDBGridUnit.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"
#include "platform/ui/Exceptions.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString kDatabase = QStringLiteral("ZIVavuRiroRizi");

QString u8(const char *s) { return QString::fromUtf8(s); }

// Takes a null query as not being edited, as queryOpen below takes it as closed, so the handlers
// need no null tests of their own.
bool editing(const TDataSet *ds) { return ds && (ds->State() == dsEdit || ds->State() == dsInsert); }

bool queryOpen(const TDataSet *ds) { return ds && ds->Active(); }

// Whether a line holds anything typed by the user: a non-blank text in a field other than
// its first (generated) field and its creation fields.
bool LineHasContent(TDataSet *line)
{
    for (int i = 1; i < line->FieldCount(); ++i) {
        TField *f = line->Fields(i);
        const QString name = f->FieldName().toUpper();
        if (name == QLatin1String("CREATE_NAME") || name == QLatin1String("CREATE_DATE"))
            continue;
        // Spaces alone do not count, but a default such as 0 does, and button_addClick would then
        // post the line.
        if (!f->AsString().trimmed().isEmpty())
            return true;
    }
    return false;
}

} // namespace

TQXAppPopBillForm::TQXAppPopBillForm(QWidget *owner)
    : QDialog(owner), QXChild(new TQXChild(this))
{
    setObjectName(QStringLiteral("QXAppPopBillForm"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    resize(598, 360);
    setMinimumWidth(553);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    ClientPanel = new QWidget(this);
    ClientPanel->setObjectName(QStringLiteral("ClientPanel"));
    auto *clientLayout = new QVBoxLayout(ClientPanel);
    clientLayout->setContentsMargins(0, 0, 0, 0);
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
    clientLayout->addWidget(DBGrid, 1);
    outer->addWidget(ClientPanel, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *buttons = new QHBoxLayout(Panel2);
    buttons->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(Panel2);

    using F = TQXAppPopBillForm;
    button1_first = AddButton(QStringLiteral("button1_first"), u8("首条"), true, &F::button1_firstClick);
    button1_prior = AddButton(QStringLiteral("button1_prior"), u8("前条"), true, &F::button1_priorClick);
    button1_next = AddButton(QStringLiteral("button1_next"), u8("下条"), true, &F::button1_nextClick);
    button1_last = AddButton(QStringLiteral("button1_last"), u8("末条"), true, &F::button1_lastClick);
    Button_New = AddButton(QStringLiteral("Button_New"), u8("新单[F3]"), true, &F::Button_NewClick);
    button_Ok = AddButton(QStringLiteral("button_Ok"), u8("确定[F3]"), true, &F::button_OkClick);
    button_add = AddButton(QStringLiteral("button_add"), u8("增行[F5]"), true, &F::button_addClick);
    button_edit = AddButton(QStringLiteral("button_edit"), u8("编辑[F6]"), true, &F::button_editClick);
    button_delete = AddButton(QStringLiteral("button_delete"), u8("删除[F7]"), true, &F::button_deleteClick);
    button_save = AddButton(QStringLiteral("button_save"), u8("保存[F8]"), false, &F::button_saveClick);
    button_cancel = AddButton(QStringLiteral("button_cancel"), u8("取消[F9]"), false, &F::button_cancelClick);
    Button_Print = AddButton(QStringLiteral("Button_Print"), u8("打印[F11]"), true, &F::Button_PrintClick);
    button_close = AddButton(QStringLiteral("button_close"), u8("关闭[F12]"), true, &F::button_closeClick);

    DSMaster = std::make_unique<TQXDataSource>(this);
    DSMaster->IS_MASTER_CHANGE = true;
    DSDetail = std::make_unique<TQXDataSource>(this);
    DSDetail->IS_DETAIL_CHANGE = true;
    // 增行 stays usable while a line is being entered (it posts that line and starts the
    // next), so the line source does not disable it with the other browse buttons.
    DSDetail->ButtonEdit = button_edit;
    DSDetail->ButtonPrint = Button_Print;
    DSDetail->ButtonDelete = button_delete;
    DSDetail->ButtonCancel = button_cancel;
    DSDetail->ButtonSave = button_save;
    for (TQXDataSource *ds : {DSMaster.get(), DSDetail.get()}) {
        ds->ActiveColor = true;
        ds->BrowseColor = 0xE2FCF8;
    }
    DBGrid->SetDataSource(DSDetail.get());

    QXChild->DataBaseName = kDatabase;
    QXChild->Language = FontLanguage;
    QXChild->Color = ui::fromQColor(DefaultBrowseColor);
    QXChild->LabelColor = ui::fromQColor(DefaultLabelColor);
    QXChild->EditColor = ui::fromQColor(DefaultEditColor);
    QXChild->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    QXChild->SqlType = SqlDialect;
    QXChild->OnKeyDown = [this](QObject *, QKeyEvent *key) {
        switch (key->key()) {
        case Qt::Key_F3: RunKey(Button_New); break;
        case Qt::Key_F5: RunKey(button_add); break;
        case Qt::Key_F6: RunKey(button_edit); break;
        case Qt::Key_F7: RunKey(button_delete); break;
        case Qt::Key_F8: RunKey(button_save); break;
        case Qt::Key_F9: RunKey(button_cancel); break;
        case Qt::Key_F11: RunKey(Button_Print); break;
        case Qt::Key_F12: RunKey(button_close); break;
        default: break;
        }
    };
    QXChild->Setup();
    QXChild->FormHandle = -1; // bill windows send nothing to the main window
    SetFormImeName(this, CurrentImeName);
    // PrepareQuery parses this text in the same format; a different one here would leave YearMonth
    // empty.
    CurrentWorkingDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

TQXAppPopBillForm::~TQXAppPopBillForm()
{
    // The queries belong to the opener: detach before the data sources go.
    DBGrid->SetDataSource(nullptr);
}

QPushButton *TQXAppPopBillForm::AddButton(const QString &name, const QString &caption,
                                          bool enabled,
                                          void (TQXAppPopBillForm::*handler)(QObject *))
{
    auto *b = new QPushButton(caption, Panel2);
    b->setObjectName(name);
    b->setEnabled(enabled);
    // Qt makes push buttons in a dialog auto-default; with that off, Enter in an edit does not
    // press one of them.
    b->setAutoDefault(false);
    Panel2->layout()->addWidget(b);
    // What a handler raises is taken by ui::handled, since an exception must not travel through
    // Qt's signal delivery.
    connect(b, &QPushButton::clicked, ui::handled(b, [this, b, handler] { (this->*handler)(b); }));
    return b;
}

// A key does what a click could do at that moment: with its button disabled or hidden it is
// ignored, so F9 has no effect while button_cancel is disabled. A new key needs an entry both in
// OnKeyDown and in the chain below, or the press ends without effect.
void TQXAppPopBillForm::RunKey(QPushButton *button)
{
    if (!button || !button->isEnabled() || !button->isVisibleTo(this))
        return;
    // The key's handler runs with the window as sender; what it raises goes to the handler.
    ui::handled(this, [this, button] {
        if (button == Button_New) Button_NewClick(this);
        else if (button == button_add) button_addClick(this);
        else if (button == button_edit) button_editClick(this);
        else if (button == button_delete) button_deleteClick(this);
        else if (button == button_save) button_saveClick(this);
        else if (button == button_cancel) button_cancelClick(this);
        else if (button == Button_Print) Button_PrintClick(this);
        else if (button == button_close) button_closeClick(this);
    })();
}

void TQXAppPopBillForm::keyPressEvent(QKeyEvent *event)
{
    // Escape does not close the window behind the commands' back.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TQXAppPopBillForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event again when a hidden window returns. The queries are attached on the
    // first one, so the opener has to set them before showing the window.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

// A null query is ignored. The month comes from the working date and the day from the clock, so
// they can belong to different months; a working date that does not parse gives an empty
// YearMonth.
void TQXAppPopBillForm::PrepareQuery(TQXQuery *query)
{
    if (!query)
        return;
    const QDate working = QDate::fromString(CurrentWorkingDate, QStringLiteral("yyyy-MM-dd"));
    query->YearMonth = working.isValid() ? working.toString(QStringLiteral("yyyyMM")) : QString();
    query->Day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    query->OperatorName = CurrentUserName;
    query->WorkingDate = CurrentWorkingDate;
    query->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    query->SqlType = SqlDialect;
}

void TQXAppPopBillForm::ApplyRights(TQXDataSource *dataSource)
{
    if (!dataSource)
        return;
    dataSource->ActivateStateHook();
    dataSource->RightAdd = Rights.Add;
    dataSource->RightEdit = Rights.Edit;
    dataSource->RightDelete = Rights.Delete;
    dataSource->RightPrint = Rights.Print;
    dataSource->RightCheck = Rights.Verify;
    dataSource->ApplyRights();
    dataSource->EditColor = ui::fromQColor(DefaultEditColor);
    dataSource->BrowseColor = ui::fromQColor(DefaultBrowseColor);
    dataSource->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    button_add->setEnabled(Rights.Add);
    button_edit->setEnabled(Rights.Add);
    button_delete->setEnabled(Rights.Add);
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
    if (button_Ok->isEnabled() && button_Ok->isVisibleTo(this))
        button_Ok->setFocus();
    DBGrid->setFocus();
}

bool TQXAppPopBillForm::QueriesOpen() const
{
    return queryOpen(MasterQuery) && queryOpen(DetailQuery);
}

// Writes header and line so that both are stored or neither. The states are noted first, because
// posting changes them. The header goes first, and if it is still being edited after its post, the
// line is held back. With one of the two being edited, just that one is posted; with neither, no
// transaction is opened.
void TQXAppPopBillForm::PostHeaderAndLine()
{
    const bool headerEditing = editing(MasterQuery);
    const bool lineEditing = editing(DetailQuery);
    if (!headerEditing && !lineEditing)
        return;
    bool headerPosted = false;
    db::Transaction transaction;
    try {
        if (headerEditing) {
            if (m_headerPending)
                MasterQuery->InsertIfMissing = true; // its row is written, not updated
            MasterQuery->PostData();
            headerPosted = !editing(MasterQuery);
        }
        if (lineEditing && !editing(MasterQuery))
            DetailQuery->PostData();
        transaction.commit();
    } catch (...) {
        transaction.rollback();
        if (headerPosted) {
            // The header's row went back with the transaction: it is edited again so the
            // next save writes it anew.
            try {
                MasterQuery->NotEdit = true;
                MasterQuery->ModifyData();
                // m_headerPending is cleared only after the commit, so here it still tells whether
                // the header has yet to be written and must be inserted by the next save.
                MasterQuery->InsertIfMissing = m_headerPending;
            } catch (...) {
            }
        }
        // Passes on the error that stopped the post; one raised while reopening the header is
        // swallowed above, so it cannot take its place.
        throw;
    }
    if (headerPosted)
        m_headerPending = false;
}

void TQXAppPopBillForm::Button_NewClick(QObject *)
{
    if (!QueriesOpen())
        return;
    // Remembers the current bill for button_cancelClick to return to. On an empty query, or when
    // no bookmark can be had, the new bill is made all the same and there is no place to return
    // to.
    HasMasterBookmark = false;
    if (!MasterQuery->IsEmpty()) {
        try {
            MasterBookmark = MasterQuery->GetBookmark();
            HasMasterBookmark = true;
        } catch (...) {
        }
    }
    try {
        // The order matters: the header is appended, posted to the cache with Deferred on, and
        // then opened again for editing before a line is appended. The line thus has a header row
        // to belong to, while nothing is stored until the bill is saved or the next line is added.
        MasterQuery->NewBill = true;
        MasterQuery->Internal = true;
        MasterQuery->AppendData();
        MasterQuery->Deferred = true;
        MasterQuery->InsertIfMissing = true;
        MasterQuery->PostData(); // into the cache only
        m_headerPending = true;
        MasterQuery->NotEdit = true;
        MasterQuery->ModifyData();
        DetailQuery->AppendData();
        NewBillMode = true;
    } catch (...) {
        // Set before the cancel, which drops an unfinished header only in this mode.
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
            if (m_headerPending) {
                // The line is written only together with its header.
                if (!MasterQuery->CheckBeforePost() || !DetailQuery->CheckBeforePost())
                    return;
                PostHeaderAndLine();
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
    // A bill without lines has none to modify, so editing it starts the first one.
    if (DetailQuery->IsEmpty())
        DetailQuery->AppendData();
    else
        DetailQuery->ModifyData();
}

void TQXAppPopBillForm::button_saveClick(QObject *)
{
    // The edit being typed in loses the focus before the checks read the records.
    button_save->setFocus();
    if (!QueriesOpen())
        return;
    // Header and line are both checked before PostHeaderAndLine, so a line refused here does not
    // leave a stored header behind.
    if (editing(MasterQuery) && !MasterQuery->CheckBeforePost())
        return;
    if (editing(DetailQuery) && !DetailQuery->CheckBeforePost())
        return;
    try {
        PostHeaderAndLine();
    } catch (...) {
        // A query may still be in editing after the failure, the header perhaps reopened by
        // PostHeaderAndLine; StateChanged is called by hand so that its source follows that state,
        // then the error goes on.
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
            if (m_headerPending) {
                // The header is in the cache only: dropping it touches no table.
                if (editing(MasterQuery))
                    MasterQuery->Cancel();
                MasterQuery->CancelUpdates();
            } else {
                // This header is already in its table and has to be deleted there; no question is
                // asked, since the user has pressed cancel.
                MasterQuery->NoDeleteConfirm = true;
                MasterQuery->DeleteData();
            }
        }
        m_headerPending = false;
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
    // Reset on each press, so true afterwards means that this press ran the delete of the whole
    // bill.
    BillDeleted = false;
    if (!queryOpen(MasterQuery) || MasterQuery->IsEmpty())
        return;
    const bool hasLines = queryOpen(DetailQuery) && !DetailQuery->IsEmpty();
    // 2, the whole bill, stands for a bill without lines after a Yes. With lines the user picks: 1
    // is the current line, 2 the bill, and another answer deletes nothing.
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
        DetailQuery->DeleteData();
    } else if (choice == 2) {
        if (editing(DetailQuery))
            DetailQuery->CancelData();
        MasterQuery->NoDeleteConfirm = true;
        MasterQuery->DeleteData();
        m_headerPending = false;
        BillDeleted = true;
    }
    NewBillMode = false;
}

// Neither OK nor close posts or cancels anything itself: a header or line still being edited is
// left that way in the opener's queries.
void TQXAppPopBillForm::button_OkClick(QObject *) { done(QDialog::Accepted); }

void TQXAppPopBillForm::button_closeClick(QObject *) { done(QDialog::Rejected); }

void TQXAppPopBillForm::Button_PrintClick(QObject *) {}

void TQXAppPopBillForm::button1_firstClick(QObject *)
{
    if (queryOpen(MasterQuery) && !MasterQuery->IsEmpty())
        MasterQuery->First();
}

// Moves first and asks Bof afterwards, so the message depends on where the move ended;
// button1_nextClick does the same with Eof.
void TQXAppPopBillForm::button1_priorClick(QObject *)
{
    if (!queryOpen(MasterQuery) || MasterQuery->IsEmpty())
        return;
    MasterQuery->Prior();
    if (MasterQuery->Bof())
        ShowPrompt(u8("已到第一个纪录"));
}

void TQXAppPopBillForm::button1_nextClick(QObject *)
{
    if (!queryOpen(MasterQuery) || MasterQuery->IsEmpty())
        return;
    MasterQuery->Next();
    if (MasterQuery->Eof())
        ShowPrompt(u8("已到最后一个纪录"));
}

void TQXAppPopBillForm::button1_lastClick(QObject *)
{
    if (queryOpen(MasterQuery) && !MasterQuery->IsEmpty())
        MasterQuery->Last();
}

void TQXAppPopBillForm::DBGridDblClick(QObject *) {}
