/*
 * Runs a password change as a chain of checks that ends in one UPDATE of SYS_USER_TABLE. The two
 * buttons and the keys F3 and F4 lead to the same two click methods, so mouse and keyboard share
 * one path. A failed check shows a prompt, puts the focus on the field to correct and leaves the
 * window open; a written row closes it. CurrentUserId selects the row for both the read and the
 * write, while CheckPassword and HashPassword do the comparing and the hashing.
 */
#include "shell/users/PasswordChangeFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "component/controls/QXEditUnit.h"
#include "platform/ui/Colors.h"
#include "platform/db/Database.h"
#include "shell/users/PasswordUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

// Constructing this static object ties the key PasswordChange to the maker of the form.
static const TProgramWindowRegistrar registrar(SystemFormKey::PasswordChange,
                                               OwnedWindow<TPasswordChangeForm>);

namespace {
const QString kNeedNew = QStringLiteral("必须输入新口令");

TQXEdit *passwordEdit(QWidget *parent)
{
    auto *edit = new TQXEdit(parent);
    // The three fields share this limit, so a new password that fits here can be typed again later
    // as the old one.
    edit->setMaxLength(10);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    return edit;
}
} // namespace

TPasswordChangeForm::TPasswordChangeForm(QWidget *owner) : TQXBaseForm(owner)
{
    setWindowTitle(QStringLiteral("用户口令修改窗口"));
    setMinimumSize(194, 129);
    setMaximumSize(286, 185);
    resize(260, 160);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    QXEdit3 = passwordEdit(this);
    QXEdit1 = passwordEdit(this);
    QXEdit2 = passwordEdit(this);
    form->addRow(QStringLiteral("老口令"), QXEdit3);
    form->addRow(QStringLiteral("新口令"), QXEdit1);
    form->addRow(QStringLiteral("确认新口令"), QXEdit2);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    Button_ok = new QPushButton(QStringLiteral("确定[F3]"), this);
    Button_Close = new QPushButton(QStringLiteral("关闭[F4]"), this);
    buttons->addWidget(Button_ok);
    buttons->addWidget(Button_Close);
    layout->addLayout(buttons);
    setTabOrder(QXEdit3, QXEdit1);
    setTabOrder(QXEdit1, QXEdit2);
    setTabOrder(QXEdit2, Button_ok);
    setTabOrder(Button_ok, Button_Close);
    // Enter is handled here: it moves on from the fields but runs the OK button.
    QXChild->EnterMove = false;
    connect(Button_ok, &QPushButton::clicked, this, &TPasswordChangeForm::Button_okClick);
    connect(Button_Close, &QPushButton::clicked, this, &TPasswordChangeForm::Button_CloseClick);
}

TPasswordChangeForm::~TPasswordChangeForm()
{
    // Called from the body of this destructor, while the child widgets still exist; Qt deletes
    // them later, in the QWidget destructor.
    FormDestroy();
}

void TPasswordChangeForm::FormShow()
{
    TQXBaseForm::FormShow();
    // The colours are read at show time, so the fields take the values the program-wide variables
    // have by then.
    for (TQXEdit *edit : {QXEdit3, QXEdit1, QXEdit2}) {
        edit->SetColorOnFocus(ui::fromQColor(DefaultFocusColor));
        edit->SetColor(ui::fromQColor(DefaultEditColor));
    }
    QXEdit3->setFocus();
}

void TPasswordChangeForm::FormKeyDown(QKeyEvent *key)
{
    // A key that closed the window can reach it once more on its way up; it does nothing.
    if (!isVisible())
        return;
    switch (key->key()) {
    case Qt::Key_F3:
        Button_okClick();
        return;
    case Qt::Key_F4:
        Button_CloseClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the close button does not close the window: it moves the focus on, as it does
        // in the fields. F4, Space or a click closes it.
        if (focusWidget() == Button_ok) {
            Button_okClick();
            return;
        }
        if (focusWidget() == QXEdit3 || focusWidget() == QXEdit1 || focusWidget() == QXEdit2 ||
            focusWidget() == Button_Close) {
            focusNextChild();
            return;
        }
        break;
    default:
        break;
    }
    TQXBaseForm::FormKeyDown(key);
}

void TPasswordChangeForm::Button_okClick()
{
    const QString oldPassword = QXEdit3->text();
    // Trimming serves only to find a blank entry; the text handed to CheckPassword keeps its
    // blanks.
    if (oldPassword.trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("必须输入老口令"));
        QXEdit3->setFocus();
        return;
    }
    db::Database &db = db::Database::instance();
    const QString stored =
        db.value(QStringLiteral("SELECT USE_PASSWORD FROM SYS_USER_TABLE WHERE USE_ID = :USE_ID"),
                 {{QStringLiteral("USE_ID"), CurrentUserId}})
            .toString();
    // Only Mismatch is refused. MatchLegacy passes as well, so a user whose password is still
    // stored in clear text can change it, and the update below then stores a hash.
    if (CheckPassword(oldPassword, stored) == TPasswordCheck::Mismatch) {
        ShowPrompt(QStringLiteral("错误的老口令"));
        QXEdit3->setFocus();
        return;
    }
    const QString newPassword = QXEdit1->text();
    if (newPassword.trimmed().isEmpty()) {
        ShowPrompt(kNeedNew);
        QXEdit1->setFocus();
        return;
    }
    if (QXEdit2->text().trimmed().isEmpty()) {
        ShowPrompt(kNeedNew);
        QXEdit2->setFocus();
        return;
    }
    // Logon compares the password exactly as typed, so the two entries must agree exactly:
    // a trailing blank in one of them would otherwise lock the user out.
    if (newPassword != QXEdit2->text()) {
        ShowPrompt(QStringLiteral("新口令与确认的新口令不一致"));
        QXEdit1->setFocus();
        return;
    }
    bool written = false;
    try {
        db.exec(QStringLiteral("UPDATE SYS_USER_TABLE SET USE_PASSWORD = :USE_PASSWORD "
                               "WHERE USE_ID = :USE_ID"),
                {{QStringLiteral("USE_PASSWORD"), HashPassword(newPassword)},
                 {QStringLiteral("USE_ID"), CurrentUserId}});
        // An UPDATE that finds no row with this id raises no error, so the count of changed rows
        // decides: 0 is reported as a failure just like an exception.
        written = db.changes() > 0;
    } catch (const std::exception &) {
        written = false;
    }
    if (!written) {
        ShowPrompt(QStringLiteral("口令改变过程发生错误"));
        QXEdit1->setFocus();
        return;
    }
    ShowPrompt(QStringLiteral("口令改变成功"));
    QXEdit1->clear();
    QXEdit2->clear();
    close();
}

void TPasswordChangeForm::Button_CloseClick()
{
    QXEdit1->clear();
    QXEdit2->clear();
    close();
}

