#include "shell/popforms/QXBasePopEditShowFormUnit.h"

#include "platform/ui/WindowFrame.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/text/Utf8.h"
#include "shell/forms/PendingTextUnit.h"

#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

bool editing(const TDataSet *ds) { return ds && (ds->State() == dsEdit || ds->State() == dsInsert); }

} // namespace

TQXBasePopEditShowForm::TQXBasePopEditShowForm(QWidget *owner)
    : TQXBasePopEditShowForm(owner, TPopKind{false})
{
}

TQXBasePopEditShowForm::TQXBasePopEditShowForm(QWidget *owner, TPopKind kind)
    : TQXBaseForm(owner), m_kind(kind)
{
    // The base's single border: a record pop-up has the system menu only; one with its own
    // query keeps the minimise box as well.
    ui::setWindowBorder(this, kind.OwnQuery ? ui::TWindowBorder::Single : ui::TWindowBorder::Dialog);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    outer->addWidget(Panel1, 1);
    Panel2 = NewButtonPanel(this);
    outer->addWidget(Panel2);

    auto add = [this](const char *name, const char *caption,
                      void (TQXBasePopEditShowForm::*handler)(QObject *)) {
        auto *b = new TQXPanelButton(QString::fromLatin1(name), u8(caption), Panel2);
        if (handler)
            b->OnClick = [this, handler](QObject *sender) { (this->*handler)(sender); };
        return b;
    };
    using F = TQXBasePopEditShowForm;
    const bool navigation = !kind.OwnQuery;
    button1_first = navigation ? add("button1_first", "首条", &F::button1_firstClick) : nullptr;
    button1_prior = navigation ? add("button1_prior", "前条", &F::button1_priorClick) : nullptr;
    button1_next = navigation ? add("button1_next", "下条", &F::button1_nextClick) : nullptr;
    button1_last = navigation ? add("button1_last", "末条", &F::button1_lastClick) : nullptr;
    Button_add = add("Button_add", "增加[F5]", &F::Button_addClick);
    button_edit = add("button_edit", "编辑[F6]", &F::button_editClick);
    button_delete = add("button_delete", "删除[F7]", &F::button_deleteClick);
    // Find and print are the descendants' commands.
    button_find = kind.OwnQuery ? add("button_find", "查找[F10]", nullptr) : nullptr;
    button_save = add("button_save", "保存[F8]", nullptr);
    button_save->OnClick = [this](QObject *sender) {
        UpdatePendingRecords(*QXChild, {DS->DataSet()});
        button_saveClick(sender);
    };
    button_cancel = add("button_cancel", "取消[F9]", &F::button_cancelClick);
    Button_Print = add("Button_Print", "打印[F11]", nullptr);
    button_Ok = add("button_Ok", "确定[F3]", &F::button_OkClick);
    button_close = add("button_close", "关闭[F12]", &F::button_closeClick);
    button_save->setEnabled(false);
    button_cancel->setEnabled(false);
    m_keys = {{Qt::Key_F3, button_Ok},      {Qt::Key_F5, Button_add},   {Qt::Key_F6, button_edit},
              {Qt::Key_F7, button_delete},  {Qt::Key_F8, button_save},  {Qt::Key_F9, button_cancel},
              {Qt::Key_F11, Button_Print},  {Qt::Key_F12, button_close}};
    if (button_find)
        m_keys.push_back({Qt::Key_F10, button_find});

    DS = std::make_unique<TQXDataSource>(this);
    DS->ActiveColor = true;
    AllRightsOn(DS.get());
    DS->Button_Add = Button_add;
    DS->Button_Edit = button_edit;
    DS->Button_Delete = button_delete;
    DS->Button_Save = button_save;
    DS->Button_Cancel = button_cancel;
    DS->Button_Print = Button_Print;
    DS->Button_Find = button_find;
    DS->Button_First = button1_first;
    DS->Button_Prior = button1_prior;
    DS->Button_Next = button1_next;
    DS->Button_Last = button1_last;
    QXChild->AddDataSource(DS.get());
}

TQXBasePopEditShowForm::~TQXBasePopEditShowForm()
{
    FormDestroy();
}

bool TQXBasePopEditShowForm::Open() const
{
    return EditDataSet && EditDataSet->Active();
}

int TQXBasePopEditShowForm::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    ModalResult = QDialog::Rejected;
    show();
    QEventLoop loop;
    m_modalLoop = &loop;
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    return ModalResult;
}

void TQXBasePopEditShowForm::hideEvent(QHideEvent *event)
{
    TQXBaseForm::hideEvent(event);
    if (m_modalLoop)
        m_modalLoop->exit();
}

void TQXBasePopEditShowForm::showEvent(QShowEvent *event)
{
    // FormShow has run by now (the framework component sees the show first).
    TQXBaseForm::showEvent(event);
    PlaceButtons();
}

bool TQXBasePopEditShowForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !m_kind.OwnQuery)
        FormActivate();
    return TQXBaseForm::event(event);
}

void TQXBasePopEditShowForm::FormShow()
{
    TQXBaseForm::FormShow();
    if (!ComposeName.isEmpty() && !ProgramName.isEmpty())
        Rights = LookUpRights();
    Button_add->setEnabled(Rights.Add);
    button_edit->setEnabled(Rights.Edit);
    button_delete->setEnabled(Rights.Delete);
    Button_Print->setEnabled(Rights.Print);
    DS->SetDataSet(EditDataSet);
    ApplyRightsToDataSource(DS.get());
    DS->ColorControls();
}

void TQXBasePopEditShowForm::FormCloseQuery(bool &canClose)
{
    // The framework's guard does not see the opener's query.
    if (m_kind.OwnQuery || !editing(EditDataSet))
        return;
    ShowPrompt(u8("必须先按“保存”或“取消”按钮后才能关闭窗口"));
    canClose = false;
}

void TQXBasePopEditShowForm::FormClose()
{
    // Only hidden: the opener reads the window and frees it.
    Closed = true;
}

void TQXBasePopEditShowForm::FormKeyDown(QKeyEvent *key)
{
    RunPanelKey(m_keys, key->key(), this);
}

void TQXBasePopEditShowForm::FormActivate()
{
    if (editing(EditDataSet) && !button_save->isEnabled())
        EditDataSet->CancelData();
}

void TQXBasePopEditShowForm::CloseWith(int result)
{
    ModalResult = result;
    if (!close())
        ModalResult = QDialog::Rejected;
}

void TQXBasePopEditShowForm::Button_addClick(QObject *)
{
    if (!Open())
        return;
    LoadWorkingDate();
    EditDataSet->AppendData();
    Added = true;
}

void TQXBasePopEditShowForm::button_editClick(QObject *)
{
    if (!Open() || EditDataSet->IsEmpty())
        return;
    LoadWorkingDate();
    EditDataSet->ModifyData();
}

void TQXBasePopEditShowForm::button_deleteClick(QObject *)
{
    if (!Open() || EditDataSet->IsEmpty())
        return;
    EditDataSet->DeleteData();
}

void TQXBasePopEditShowForm::button_saveClick(QObject *)
{
    if (!Open())
        return;
    Panel2->setFocus();
    if (editing(EditDataSet))
        EditDataSet->PostData();
}

void TQXBasePopEditShowForm::button_cancelClick(QObject *)
{
    if (Open())
        EditDataSet->CancelData();
}

void TQXBasePopEditShowForm::button_OkClick(QObject *)
{
    if (!Open())
        return;
    if (EditDataSet->IsEmpty()) {
        ShowPrompt(u8("必须选择一个记录"));
        return;
    }
    CloseWith(QDialog::Accepted);
}

void TQXBasePopEditShowForm::button_closeClick(QObject *)
{
    CloseWith(QDialog::Rejected);
}

void TQXBasePopEditShowForm::button1_firstClick(QObject *)
{
    NavigateStep(EditDataSet, TNavStep::First, false);
}

void TQXBasePopEditShowForm::button1_priorClick(QObject *)
{
    NavigateStep(EditDataSet, TNavStep::Prior, false);
}

void TQXBasePopEditShowForm::button1_nextClick(QObject *)
{
    NavigateStep(EditDataSet, TNavStep::Next, false);
}

void TQXBasePopEditShowForm::button1_lastClick(QObject *)
{
    NavigateStep(EditDataSet, TNavStep::Last, false);
}
