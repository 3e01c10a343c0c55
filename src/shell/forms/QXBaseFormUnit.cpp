/*
 * Builds the common window frame, tool bar buttons and command handling that the program's windows
 * inherit. Framework events arrive through QXChild's callbacks and go on to the virtual handlers,
 * while tool bar clicks and function keys meet in a button's OnClick. The first show takes the
 * menu lock, and the derived windows then look up the rights and hand them to the buttons and the
 * data source. Save, add, edit, delete and cancel work on ActionQuery and the record steps on
 * NavigateDataSet, both preset to the window's own query. Destruction gives the lock back and must
 * detach the framework while the query still exists.
 */
#include "shell/forms/QXBaseFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "component/controls/QXSetFormUnit.h"
#include "platform/data/DataTypes.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowFrame.h"
#include "shell/forms/PendingTextUnit.h"

#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

const QString kDatabase = QStringLiteral("ZIVavuRiroRizi");

// The cool bar with its one tool bar on top of `form`, and the client area under it.
void BuildFrame(QWidget *form, QFrame *&coolBar, QWidget *&toolBar, QWidget *&client,
                QVBoxLayout *&clientLayout)
{
    auto *outer = new QVBoxLayout(form);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    coolBar = new QFrame(form);
    coolBar->setObjectName(QStringLiteral("CoolBar1"));
    coolBar->setFrameShape(QFrame::StyledPanel);
    auto *coolLayout = new QHBoxLayout(coolBar);
    coolLayout->setContentsMargins(2, 2, 2, 2);
    toolBar = new QWidget(coolBar);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    // Takes the focus on request (so an edited control hands its text over) but is never a
    // stop of Enter or Tab.
    toolBar->setFocusPolicy(Qt::ClickFocus);
    auto *toolLayout = new QHBoxLayout(toolBar);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(1);
    coolLayout->addWidget(toolBar);
    coolLayout->addStretch(1);
    outer->addWidget(coolBar);
    client = new QWidget(form);
    client->setObjectName(QStringLiteral("ClientArea"));
    clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch factor of 1 gives the client area the height left over by the cool bar.
    outer->addWidget(client, 1);
}

TQXToolButton *NewToolButton(QWidget *toolBar, const QString &name, const QString &caption)
{
    auto *b = new TQXToolButton(name, caption, toolBar);
    // The cast relies on BuildFrame having given the tool bar a QHBoxLayout. Buttons stand from
    // left to right in the order of these calls.
    static_cast<QHBoxLayout *>(toolBar->layout())->addWidget(b);
    return b;
}

} // namespace

// ---- TQXToolButton --------------------------------------------------------------------------

TQXToolButton::TQXToolButton(const QString &name, const QString &caption, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(name);
    setText(caption);
    // A click leaves the focus in the control being edited, so that control does not hand over its
    // text by itself. This is why the save handler moves the focus to the tool bar explicitly.
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    // OnClick is looked up at the moment of the click, so a window may assign or replace it at any
    // time after construction.
    connect(this, &QToolButton::clicked, ui::handled(this, [this] {
                if (OnClick)
                    OnClick(this);
            }));
}

bool ClickThroughButton(TQXToolButton *button, QWidget *form, QObject *sender)
{
    // Function keys come through here and so obey the same enabled and hidden states as the mouse.
    // isVisibleTo asks about visibility within the form, which does not depend on the form itself
    // being on screen.
    if (!button || !button->OnClick || !button->isEnabled() || !button->isVisibleTo(form))
        return false;
    button->OnClick(sender);
    return true;
}

// ---- TQXBaseForm ------------------------------------------------------------------------------

TQXBaseForm::TQXBaseForm(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      QXChild(new TQXChild(this)), QXSetForm(new TQXSetForm(this))
{
    // A single border: system menu and minimise box, a size the user cannot drag.
    ui::setWindowBorder(this, ui::TWindowBorder::Single);
    QXSetForm->DataBaseName = kDatabase;
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);

    ConfigureFrameworkComponent(QXChild);
    // The lambdas make virtual calls when the events arrive, long after this constructor, so they
    // reach the descendant's overrides although they are installed here.
    QXChild->OnShow = [this](QObject *) { FormShow(); };
    QXChild->OnKeyDown = [this](QObject *, QKeyEvent *key) { FormKeyDown(key); };
    QXChild->OnCloseQuery = [this](QObject *, bool &canClose) { FormCloseQuery(canClose); };
    QXChild->Setup();
    QXSetForm->ClearImeNames(CurrentImeName);

    LoadWorkingDate();
    Closed = false;
    LockSecondKind = false;
}

TQXBaseForm::~TQXBaseForm()
{
    // For a descendant that has already called FormDestroy, m_locked is false by now and the menu
    // lock is not released a second time.
    FormDestroy();
}

void TQXBaseForm::Lock(bool enable)
{
    // False takes the lock and true releases it. The bars and LockSecondKind have to be set before
    // the first show, because the lock is taken just once, there; a menu assigned later would get
    // a release without a matching lock.
    if (LockMenu)
        LockMainMenu(LockToolBar, LockMenu, enable, MainMenuLockCount, MainMenuLockCount2,
                     LockSecondKind);
    if (LockMenu2)
        LockSecondMenu(LockToolBar2, LockMenu2, enable, SecondMenuLockCount,
                       SecondMenuLockCount2, LockSecondKind);
}

void TQXBaseForm::FormShow()
{
    // m_locked records that this window has taken its lock, which FormDestroy must pay back
    // exactly once.
    if (!m_locked) {
        Lock(false);
        m_locked = true;
    }
    // The descendant's controls are made after the base creation.
    QXSetForm->ClearImeNames(CurrentImeName);
    // Replaces the font given by the constructor, so a font that a descendant sets on the window
    // before the inherited FormShow does not last.
    setFont(LanguageFont(QStringLiteral("GB")));
}

void TQXBaseForm::FormCloseQuery(bool &) {}

void TQXBaseForm::FormClose()
{
    // Qt reads this attribute after the close event has been accepted, so setting it here is early
    // enough. The deletion itself is deferred: the object, with Closed now true, and its menu lock
    // live on until the destructor runs.
    setAttribute(Qt::WA_DeleteOnClose);
    Closed = true;
}

void TQXBaseForm::FormKeyDown(QKeyEvent *) {}

void TQXBaseForm::closeEvent(QCloseEvent *event)
{
    // The framework's guard and FormCloseQuery have let the close through.
    FormClose();
    event->accept();
}

void TQXBaseForm::showEvent(QShowEvent *event)
{
    // The window's own show handlers (FormShow) have run by now and given it its size.
    if (!m_sizeHeld) {
        m_sizeHeld = true;
        // An untouched maximum means that nobody has limited the window, so its present size is
        // frozen. For example, the 1000 by 640 fallback of SizeToMainClient clears the limits and
        // is held here, at the first show.
        if (maximumSize() == QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
            ui::holdWindowSize(this, size());
    }
    QWidget::showEvent(event);
}

void TQXBaseForm::FormDestroy()
{
    // A window freed without being closed releases its lock all the same: the lock counts
    // open windows.
    if (m_locked) {
        // Cleared before the release so that the later call from the base destructor finds nothing
        // left to give back.
        m_locked = false;
        Lock(true);
    }
    QXChild->FormDestroyHook();
}

void ConfigureFrameworkComponent(TQXChild *child)
{
    // This is a reference to the shared settings, so the date format changes for the whole program
    // and not just for this window.
    TFormatSettings &fs = FormatSettings();
    fs.DateSeparator = QLatin1Char('-');
    fs.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    child->DataBaseName = kDatabase;
    child->Language = FontLanguage;
    child->Color = ui::fromQColor(DefaultBrowseColor);
    child->LabelColor = ui::fromQColor(DefaultLabelColor);
    child->EditColor = ui::fromQColor(DefaultEditColor);
    child->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    child->SqlType = SqlDialect;
}

QWidget *NewButtonPanel(QWidget *form)
{
    auto *panel = new QWidget(form);
    panel->setObjectName(QStringLiteral("Panel2"));
    // Takes the focus on request (an edited control then hands its text to its field).
    panel->setFocusPolicy(Qt::ClickFocus);
    // Constructed with the panel as parent, the layout becomes the panel's own, and callers can
    // reach it through panel->layout().
    auto *buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(4, 4, 4, 4);
    return panel;
}

void PrepareFormQuery(TQXQuery *query, bool withDay)
{
    if (!query)
        return;
    // The working date must parse as yyyy-MM-dd. YearMonth then becomes six digits, the year
    // followed by a two-digit month; a text that does not parse gives an empty YearMonth, while
    // WorkingDate below still receives the text as it is.
    const QDate working = QDate::fromString(CurrentWorkingDate, QStringLiteral("yyyy-MM-dd"));
    query->YearMonth = working.isValid() ? working.toString(QStringLiteral("yyyyMM")) : QString();
    // The day comes from the computer's clock and not from the working date, so the two can
    // differ. Without withDay the query keeps the Day it had.
    if (withDay)
        query->Day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    query->OperatorName = CurrentUserName;
    query->WorkingDate = CurrentWorkingDate;
    query->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
    query->SqlType = SqlDialect;
}

void AllRightsOn(TQXDataSource *dataSource)
{
    dataSource->RightAdd = dataSource->RightEdit = dataSource->RightDelete = true;
    dataSource->RightPrint = dataSource->RightCheck = true;
}

void ApplyRightsTo(TQXDataSource *dataSource, const TRightData &rights)
{
    if (!dataSource)
        return;
    dataSource->ActivateStateHook();
    // The five flags go in before ApplyRights, which takes no arguments and can only work from
    // what the data source already holds.
    dataSource->RightAdd = rights.Add;
    dataSource->RightEdit = rights.Edit;
    dataSource->RightDelete = rights.Delete;
    dataSource->RightPrint = rights.Print;
    dataSource->RightCheck = rights.Verify;
    dataSource->ApplyRights();
    dataSource->EditColor = ui::fromQColor(DefaultEditColor);
    dataSource->BrowseColor = ui::fromQColor(DefaultBrowseColor);
    dataSource->ColorOnFocus = ui::fromQColor(DefaultFocusColor);
}

void TQXBaseForm::PrepareQuery(TQXQuery *query)
{
    PrepareFormQuery(query, true);
}

void TQXBaseForm::ApplyRightsToDataSource(TQXDataSource *dataSource)
{
    ApplyRightsTo(dataSource, Rights);
}

TRightData TQXBaseForm::LookUpRights() const
{
    // Both names have to be set before the first show, since the derived windows' FormShow looks
    // the rights up there and stores the result in Rights.
    if (ComposeName.isEmpty() || ProgramName.isEmpty())
        return TRightData{};
    return QXChild->GetWindowRights(ComposeName, ProgramName, CurrentUserId);
}

// ---- TQXAppForm -------------------------------------------------------------------------------

TQXAppForm::TQXAppForm(QWidget *owner) : TQXBaseForm(owner)
{
    // Has to come first: AddToolButton puts its buttons into the ToolBar1 created here.
    BuildFrame(this, CoolBar1, ToolBar1, ClientArea, ClientLayout);
    button_add = AddToolButton(QStringLiteral("button_add"), QStringLiteral("增加F5"));
    button_edit = AddToolButton(QStringLiteral("button_edit"), QStringLiteral("编辑F6"));
    button_delete = AddToolButton(QStringLiteral("button_delete"), QStringLiteral("删除F7"));
    button_save = AddToolButton(QStringLiteral("button_save"), QStringLiteral("保存F8"));
    button_cancel = AddToolButton(QStringLiteral("button_cancel"), QStringLiteral("取消F9"));
    button_find = AddToolButton(QStringLiteral("button_find"), QStringLiteral("查找F10"));
    button_First = AddToolButton(QStringLiteral("button_First"), QStringLiteral("头一条"));
    button_Prior = AddToolButton(QStringLiteral("button_Prior"), QStringLiteral("前一条 "));
    button_next = AddToolButton(QStringLiteral("button_next"), QStringLiteral("下一条"));
    button_Last = AddToolButton(QStringLiteral("button_Last"), QStringLiteral("末一条"));
    Button_Other = AddToolButton(QStringLiteral("Button_Other"), QStringLiteral("补充"));
    button_check = AddToolButton(QStringLiteral("button_check"), QStringLiteral("确认"));
    button_print = AddToolButton(QStringLiteral("button_print"), QStringLiteral("打印F11"));
    button_close = AddToolButton(QStringLiteral("button_close"), QStringLiteral("关闭F12"));
    // Hidden until a window shows them. No function key leads to these five buttons.
    for (QWidget *b : {static_cast<QWidget *>(button_First), static_cast<QWidget *>(button_Prior),
                       static_cast<QWidget *>(button_next), static_cast<QWidget *>(button_Last),
                       static_cast<QWidget *>(Button_Other)})
        b->hide();
    ui::setTag(button_check, 1);
    ui::setTag(button_close, 1);

    // button_find and button_print get no handler here, so F10 and F11 do nothing until a window
    // assigns one.
    button_add->OnClick = [this](QObject *s) { button_addClick(s); };
    button_edit->OnClick = [this](QObject *s) { button_editClick(s); };
    button_delete->OnClick = [this](QObject *s) { button_deleteClick(s); };
    // The pending text is written outside the virtual call, so an override of button_saveClick
    // gets it without doing anything, by click or by F8. A window that replaces this OnClick has
    // to call UpdatePendingRecords itself.
    button_save->OnClick = [this](QObject *s) {
        UpdatePendingRecords(*QXChild);
        button_saveClick(s);
    };
    button_cancel->OnClick = [this](QObject *s) { button_cancelClick(s); };
    button_check->OnClick = [this](QObject *s) { button_checkClick(s); };
    button_close->OnClick = [this](QObject *s) { button_closeClick(s); };
}

TQXToolButton *TQXAppForm::AddToolButton(const QString &name, const QString &caption)
{
    return NewToolButton(ToolBar1, name, caption);
}

void TQXAppForm::FormShow()
{
    TQXBaseForm::FormShow();
    // A window that hides its cool bar keeps the focus where it was.
    if (CoolBar1->isVisibleTo(this))
        ToolBar1->setFocus();
}

void TQXAppForm::FormKeyDown(QKeyEvent *key)
{
    TQXToolButton *button = nullptr;
    switch (key->key()) {
    case Qt::Key_F5: button = button_add; break;
    case Qt::Key_F6: button = button_edit; break;
    case Qt::Key_F7: button = button_delete; break;
    case Qt::Key_F8: button = button_save; break;
    case Qt::Key_F9: button = button_cancel; break;
    case Qt::Key_F10: button = button_find; break;
    case Qt::Key_F11: button = button_print; break;
    case Qt::Key_F12: button = button_close; break;
    default: return;
    }
    // The form is passed as sender, whereas a mouse click passes the button, so a handler can tell
    // the two apart. The result is dropped: a key whose button is hidden, disabled or without a
    // handler simply has no effect.
    ClickThroughButton(button, this, this);
}

void TQXAppForm::button_addClick(QObject *) {}
void TQXAppForm::button_editClick(QObject *) {}
void TQXAppForm::button_deleteClick(QObject *) {}
void TQXAppForm::button_cancelClick(QObject *) {}

void TQXAppForm::button_saveClick(QObject *)
{
    Checking = false;
    // The control being edited hands its text to its field when it loses the focus.
    ToolBar1->setFocus();
}

void TQXAppForm::button_checkClick(QObject *)
{
    Checking = true;
}

void TQXAppForm::button_closeClick(QObject *)
{
    // Goes through the ordinary close event, so the close guard and FormCloseQuery can still
    // refuse.
    close();
}

// ---- TQXDForm -------------------------------------------------------------------------------------

TQXDForm::TQXDForm(QWidget *owner)
    : TQXAppForm(owner), QueryOwned(std::make_unique<TQXQuery>(this)),
      UpdateSQLOwned(std::make_unique<TUpdateSQL>()), Query(QueryOwned.get()),
      UpdateSQL1(UpdateSQLOwned.get())
{
    // The window may vary between 758 by 500 and 760 by 505. This range is its own limit, so the
    // base does not freeze the size at the first show.
    ui::holdWindowSize(this, QSize(758, 500), QSize(760, 505));
    resize(760, 500);
    Panel1 = new QWidget(ClientArea);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ClientLayout->addWidget(Panel1, 1);

    Query->SetName(QStringLiteral("Query"));
    Query->SetCachedUpdates(true);
    Query->SetUpdateObject(UpdateSQL1);
    Query->SetStatusEditValue(QStringLiteral("未审核"));
    Query->SqlType = SqlDialect;
    // DS is declared after QueryOwned in the class and is therefore destroyed before the query it
    // was given. Keep that order when adding members.
    DS = std::make_unique<TQXDataSource>(this, Query);
    // The data source receives the buttons themselves, so it can switch them as the state of the
    // query changes.
    DS->ButtonAdd = button_add;
    DS->ButtonEdit = button_edit;
    DS->ButtonPrint = button_print;
    DS->ButtonCheck = button_check;
    DS->ButtonDelete = button_delete;
    DS->ButtonCancel = button_cancel;
    DS->ButtonSave = button_save;
    DS->ButtonFind = button_find;
    DS->ButtonFirst = button_First;
    DS->ButtonPrior = button_Prior;
    DS->ButtonNext = button_next;
    DS->ButtonLast = button_Last;
    DS->ActiveColor = true;
    Query->QXDS = DS.get();
    QXChild->AddDataSet(Query);
    QXChild->AddDataSource(DS.get());
    QXChild->ApplyLook(this);

    // Nothing is being edited yet. FormShow does not touch these two buttons, as they depend on
    // the editing state and not on a right.
    button_save->setEnabled(false);
    button_cancel->setEnabled(false);
    button_check->hide();
    // Neither pointer owns its data set. A window may point them at another one, such as a detail
    // list, and the inherited commands and record steps then act on that.
    ActionQuery = Query;
    NavigateDataSet = Query;

    button_First->OnClick = [this](QObject *s) { button_FirstClick(s); };
    button_Prior->OnClick = [this](QObject *s) { button_PriorClick(s); };
    button_next->OnClick = [this](QObject *s) { button_nextClick(s); };
    button_Last->OnClick = [this](QObject *s) { button_LastClick(s); };
}

TQXDForm::~TQXDForm()
{
    // Must run in this destructor body, while Query and DS are still alive. By the time the base
    // destructor runs, these members are gone, and QXChild was given pointers to both.
    FormDestroy();
}

void TQXBaseForm::SizeToMainClient(QSize fallback)
{
    // The limits keep the result positive: a client area of 1024 by 700 gives a window of 1014 by
    // 665, while a width of 10 or a height of 35 would leave nothing and takes the fallback
    // instead.
    if (MainClientWidth > 10 && MainClientHeight > 35) {
        ui::holdWindowSize(this, QSize(MainClientWidth - 10, MainClientHeight - 35));
    } else {
        // No limits of the base's: the size taken here is held at the show.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(fallback);
    }
}

void TQXDForm::FormShow()
{
    TQXAppForm::FormShow();
    // Rights has to be filled before the lines below, because the buttons and
    // ApplyRightsToDataSource both read it.
    Rights = LookUpRights();
    button_add->setEnabled(Rights.Add);
    button_edit->setEnabled(Rights.Edit);
    button_delete->setEnabled(Rights.Delete);
    button_print->setEnabled(Rights.Print);
    button_check->setEnabled(Rights.Verify);
    PrepareQuery(Query);
    ApplyRightsToDataSource(DS.get());
    DS->ColorControls();
}

bool TQXDForm::ActionOpen() const
{
    // False for a null ActionQuery as well as for a closed one, so the command handlers can
    // dereference it after this test.
    return ActionQuery && ActionQuery->Active();
}

void TQXDForm::button_addClick(QObject *)
{
    // The right is tested again here, so a direct call to the handler is held to it too. An empty
    // list is no obstacle to adding, unlike editing and deleting.
    if (!ActionOpen() || !Rights.Add)
        return;
    LoadWorkingDate();
    ActionQuery->AppendData();
    // Set after AppendData, so an exception from it leaves the flags as they were. Saving and
    // cancelling here do not reset Adding and Editing: they tell which command began last, and the
    // query's State tells whether a row is being edited.
    Adding = true;
    Editing = false;
    Checking = false;
}

void TQXDForm::button_editClick(QObject *)
{
    if (!ActionOpen() || !Rights.Edit || ActionQuery->IsEmpty())
        return;
    LoadWorkingDate();
    ActionQuery->ModifyData();
    Editing = true;
    Adding = false;
    Checking = false;
}

void TQXDForm::button_deleteClick(QObject *)
{
    if (!ActionOpen() || !Rights.Delete || ActionQuery->IsEmpty())
        return;
    ActionQuery->DeleteData();
}

void TQXDForm::button_saveClick(QObject *sender)
{
    if (!ActionOpen())
        return;
    // Has to precede the state test and the post: moving the focus makes the edited control hand
    // over its text, which would otherwise miss PostData. It also clears Checking.
    TQXAppForm::button_saveClick(sender);
    const TDataSetState state = ActionQuery->State();
    // In any other state there is no row to post, and saving ends here.
    if (state == dsEdit || state == dsInsert)
        ActionQuery->PostData();
}

void TQXDForm::button_cancelClick(QObject *)
{
    if (!ActionOpen())
        return;
    ActionQuery->CancelData();
}

void TQXDForm::button_checkClick(QObject *)
{
    if (!ActionOpen() || !Rights.Verify || Query->IsEmpty())
        return;
    // Only the mode flags change here; nothing is written to the data set. The three are kept
    // exclusive, as in the add and edit handlers.
    Adding = false;
    Editing = false;
    Checking = true;
}

void NavigateStep(TDataSet *ds, TNavStep step, bool tellEmpty)
{
    if (!ds || !ds->Active())
        return;
    if (ds->IsEmpty()) {
        if (tellEmpty)
            ShowPrompt(QStringLiteral("没有数据记录"));
        return;
    }
    // Remembered to find out whether the step moved. First and Last return directly from the
    // switch, since already standing on that record is no reason for a message.
    const int before = ds->RecNo();
    switch (step) {
    case TNavStep::First: ds->First(); return;
    case TNavStep::Last: ds->Last(); return;
    case TNavStep::Prior: ds->Prior(); break;
    case TNavStep::Next: ds->Next(); break;
    }
    // An unchanged record number means the end was reached: Prior on record 1 stays at 1 and
    // prompts, while Next from 3 to 4 stays silent. Only Prior and Next get this far.
    if (ds->RecNo() == before)
        ShowPrompt(step == TNavStep::Prior ? QStringLiteral("已到第一个纪录")
                                           : QStringLiteral("已到最后一个纪录"));
}

void TQXDForm::button_FirstClick(QObject *)
{
    // True makes an empty list answer with a prompt; the summary windows pass false and stay
    // silent.
    NavigateStep(NavigateDataSet, TNavStep::First, true);
}

void TQXDForm::button_LastClick(QObject *)
{
    NavigateStep(NavigateDataSet, TNavStep::Last, true);
}

void TQXDForm::button_PriorClick(QObject *)
{
    NavigateStep(NavigateDataSet, TNavStep::Prior, true);
}

void TQXDForm::button_nextClick(QObject *)
{
    NavigateStep(NavigateDataSet, TNavStep::Next, true);
}

// ---- TQXAnalyzeForm -------------------------------------------------------------------------------

TQXAnalyzeForm::TQXAnalyzeForm(QWidget *owner)
    : TQXBaseForm(owner), QueryOwned(std::make_unique<TQXQuery>(this)), Query(QueryOwned.get())
{
    // A single fixed size, so the base's hold at the first show leaves it alone.
    ui::holdWindowSize(this, QSize(760, 500));
    BuildFrame(this, CoolBar1, ToolBar1, ClientArea, ClientLayout);
    Button_New = AddToolButton(QStringLiteral("Button_New"), QStringLiteral("新"));
    button_analyze = AddToolButton(QStringLiteral("button_analyze"), QStringLiteral("统计F5"));
    button_find = AddToolButton(QStringLiteral("button_find"), QStringLiteral("查找F10"));
    button_First = AddToolButton(QStringLiteral("button_First"), QStringLiteral("头一条"));
    button_Prior = AddToolButton(QStringLiteral("button_Prior"), QStringLiteral("前一条 "));
    button_next = AddToolButton(QStringLiteral("button_next"), QStringLiteral("下一条"));
    button_Last = AddToolButton(QStringLiteral("button_Last"), QStringLiteral("末一条"));
    button_print = AddToolButton(QStringLiteral("button_print"), QStringLiteral("打印F11"));
    button_close = AddToolButton(QStringLiteral("button_close"), QStringLiteral("关闭F12"));
    button_Other = AddToolButton(QStringLiteral("button_Other"), QStringLiteral("其他"));
    Button_New->hide();
    button_Other->hide();
    ui::setTag(button_print, 1);
    // Placed on the cool bar without joining its layout, so it would need a position of its own if
    // a window showed it.
    Panel1 = new QWidget(CoolBar1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->hide();

    Query->SetName(QStringLiteral("Query"));
    Query->SqlType = SqlDialect;
    // No buttons are bound to this data source, unlike in TQXDForm, so FormShow enables the print
    // and statistics buttons directly.
    DS = std::make_unique<TQXDataSource>(this, Query);
    Query->QXDS = DS.get();
    QXChild->AddDataSet(Query);
    QXChild->AddDataSource(DS.get());
    QXChild->ApplyLook(this);
    NavigateDataSet = Query;

    // The statistics, find and print buttons have no handler yet; F5, F10 and F11 stay without
    // effect until the window supplies one.
    button_close->OnClick = [this](QObject *s) { button_closeClick(s); };
    button_First->OnClick = [this](QObject *s) { button_FirstClick(s); };
    button_Prior->OnClick = [this](QObject *s) { button_PriorClick(s); };
    button_next->OnClick = [this](QObject *s) { button_nextClick(s); };
    button_Last->OnClick = [this](QObject *s) { button_LastClick(s); };
}

TQXAnalyzeForm::~TQXAnalyzeForm()
{
    // Called here for the same reason as in TQXDForm: the query and data source must outlive the
    // framework's clean-up.
    FormDestroy();
}

TQXToolButton *TQXAnalyzeForm::AddToolButton(const QString &name, const QString &caption)
{
    return NewToolButton(ToolBar1, name, caption);
}

void TQXAnalyzeForm::FormShow()
{
    TQXBaseForm::FormShow();
    Rights = LookUpRights();
    DS->RightPrint = Rights.Print;
    button_print->setEnabled(Rights.Print);
    // Statistics has no right of its own and follows the Add right.
    button_analyze->setEnabled(Rights.Add);
    PrepareQuery(Query);
    ApplyRightsToDataSource(DS.get());
}

void TQXAnalyzeForm::FormKeyDown(QKeyEvent *key)
{
    TQXToolButton *button = nullptr;
    switch (key->key()) {
    case Qt::Key_F5: button = button_analyze; break;
    case Qt::Key_F10: button = button_find; break;
    case Qt::Key_F11: button = button_print; break;
    case Qt::Key_F12: button = button_close; break;
    default: return;
    }
    ClickThroughButton(button, this, this);
}

void TQXAnalyzeForm::button_closeClick(QObject *)
{
    close();
}

void TQXAnalyzeForm::button_FirstClick(QObject *)
{
    NavigateStep(NavigateDataSet, TNavStep::First, false);
}

void TQXAnalyzeForm::button_LastClick(QObject *)
{
    NavigateStep(NavigateDataSet, TNavStep::Last, false);
}

void TQXAnalyzeForm::button_PriorClick(QObject *)
{
    NavigateStep(NavigateDataSet, TNavStep::Prior, false);
}

void TQXAnalyzeForm::button_nextClick(QObject *)
{
    NavigateStep(NavigateDataSet, TNavStep::Next, false);
}
