#include "shell/popforms/QXPopDialogUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXSelectUnit.h"
#include "platform/ui/WindowFrame.h"
#include "shell/forms/QXBaseFormUnit.h"

#include <QDate>
#include <QKeyEvent>
#include <QVBoxLayout>

TQXPopDialog::TQXPopDialog(QWidget *owner, const QString &name)
    : QDialog(owner), QXChild(new TQXChild(this))
{
    setObjectName(name);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    // 553 to 598 pixels wide, 360 high.
    ui::holdWindowSize(this, QSize(553, 360), QSize(598, 360));
    resize(598, 360);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    ClientPanel = new QWidget(this);
    ClientPanel->setObjectName(QStringLiteral("ClientPanel"));
    auto *clientLayout = new QVBoxLayout(ClientPanel);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ClientPanel, 1);
    Panel2 = NewButtonPanel(this);
    outer->addWidget(Panel2);

    ConfigureFrameworkComponent(QXChild);
    QXChild->OnKeyDown = [this](QObject *, QKeyEvent *key) { RunPanelKey(Keys, key->key(), this); };
    QXChild->Setup();
    CurrentWorkingDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

TQXPopDialog::~TQXPopDialog() = default;

TQXPanelButton *TQXPopDialog::AddButton(const QString &name, const QString &caption,
                                        bool enabled, std::function<void(QObject *)> handler)
{
    auto *b = new TQXPanelButton(name, caption, Panel2);
    b->setEnabled(enabled);
    b->OnClick = std::move(handler);
    return b;
}

void TQXPopDialog::SetCommandButtons(TQXPanelButton *add, TQXPanelButton *edit,
                                     TQXPanelButton *del)
{
    m_add = add;
    m_edit = edit;
    m_delete = del;
}

void TQXPopDialog::PrepareQuery(TQXQuery *query)
{
    PrepareFormQuery(query, false);
}

void TQXPopDialog::ApplyRights(TQXDataSource *dataSource)
{
    if (!dataSource)
        return;
    ApplyRightsTo(dataSource, Rights);
    if (m_add)
        m_add->setEnabled(Rights.Add);
    if (m_edit)
        m_edit->setEnabled(Rights.Edit);
    if (m_delete)
        m_delete->setEnabled(Rights.Delete);
}

void TQXPopDialog::FocusOkThenGrid(QWidget *ok, QWidget *grid)
{
    if (ok && ok->isEnabled() && ok->isVisibleTo(this))
        ok->setFocus();
    if (grid)
        grid->setFocus();
}

void TQXPopDialog::FormShow() {}

void TQXPopDialog::done(int result)
{
    if (isVisible()) {
        bool canClose = true;
        QXChild->FormCloseQueryHook(canClose);
        if (!canClose)
            return;
    }
    QDialog::done(result);
}

void TQXPopDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // The remembered input method, once the window's own controls and find dialogs exist.
        SetFormImeName(this, CurrentImeName);
        // Placed as every window is: centred on its owner, inside the screen.
        FormShow();
    }
    PlaceButtons();
}

void TQXPopDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape does not close the window behind the commands' back.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
