/*
 * Asks for a user and a password, checks them against the active rows of SYS_USER_TABLE and, on a
 * match, fills the session globals and closes with Accepted. The constructor builds the controls,
 * hands the two buttons to the base class for key handling and then calls FormCreate, which sets
 * the labels and fills the name list. ButtonOKClick does the checking and counts failures in
 * m_failed, which lives as long as the dialog object. The caller learns the outcome from the
 * dialog result and the identity from the globals.
 */
#include "shell/startup/LogonFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSelectUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"
#include "shell/users/PasswordUnit.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kWrongUser = QStringLiteral("错误的用户编号或错误的口令");
const QString kIllegalUser = QStringLiteral("您可能是非法的用户,不能登陆系统");

struct UserRow
{
    QString id, name, sysUser, password;
};

} // namespace

TLogonForm::TLogonForm(QWidget *parent) : TStartDialog(parent)
{
    setWindowTitle(QStringLiteral("用户登陆窗口"));
    setFixedSize(247, 121);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    outer->addWidget(panel);

    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    auto *icon = new QLabel(panel);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    auto *userLabel = new QLabel(panel);
    auto *passwordLabel = new QLabel(panel);
    userLabel->setObjectName(QStringLiteral("UserLabel"));
    passwordLabel->setObjectName(QStringLiteral("PasswordLabel"));
    UserIDBox = new TQXComboBox(panel);
    UserIDBox->setObjectName(QStringLiteral("UserIDBox"));
    // The list holds names only, so the box must take typed text for a user to enter a number
    // instead.
    UserIDBox->SetEditable(true);
    PasswordEdit = new TQXEdit(panel);
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, which replaces the style's own masking character.
    PasswordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    grid->addWidget(userLabel, 0, 1);
    grid->addWidget(UserIDBox, 0, 2);
    grid->addWidget(passwordLabel, 1, 1);
    grid->addWidget(PasswordEdit, 1, 2);
    grid->setColumnStretch(2, 1);

    ButtonOK = new QPushButton(QStringLiteral("确定[F3]"), panel);
    ButtonCancel = new QPushButton(QStringLiteral("取消[F4]"), panel);
    grid->addLayout(dialoglayout::buttonRow({ButtonOK, ButtonCancel}), 2, 0, 1, 3);

    setTabOrder(UserIDBox, PasswordEdit);
    setTabOrder(PasswordEdit, ButtonOK);
    setTabOrder(ButtonOK, ButtonCancel);

    connect(ButtonOK, &QPushButton::clicked, ui::handled(this, [this] { ButtonOKClick(); }));
    connect(ButtonCancel, &QPushButton::clicked,
            ui::handled(this, [this] { ButtonCancelClick(); }));
    // WireKeys walks the children that exist at this moment, so it has to follow the creation of
    // every control.
    WireKeys(ButtonOK, ButtonCancel);
    FormCreate();
}

void TLogonForm::FormCreate()
{
    ColourBox(UserIDBox);
    ColourBox(PasswordEdit);
    // The labels are found by the object names given in the constructor, and the result is used
    // without a null test, so a renamed label has to be renamed here too.
    findChild<QLabel *>(QStringLiteral("UserLabel"))->setText(QStringLiteral("用户名称"));
    findChild<QLabel *>(QStringLiteral("PasswordLabel"))->setText(QStringLiteral("用户口令"));
    auto query = OpenSql(db::kDatabaseName,
                         QStringLiteral("SELECT USE_NAME FROM SYS_USER_TABLE "
                                        "WHERE STOP_RIGHT = '有效'"));
    FillComboFromQuery(UserIDBox, query.get(), QStringLiteral("USE_NAME"));
    // Filling the box may leave an entry selected; clearing both the index and the text makes the
    // dialog open with no user chosen.
    UserIDBox->setCurrentIndex(-1);
    UserIDBox->setEditText(QString());
}

void TLogonForm::FormShow()
{
    UserIDBox->setFocus();
}

void TLogonForm::showEvent(QShowEvent *event)
{
    TStartDialog::showEvent(event);
    FormShow();
}

void TLogonForm::ButtonOKClick()
{
    // The user text is trimmed; the password is compared exactly as typed, as it was stored.
    const QString userText = UserIDBox->currentText().trimmed();
    const QString password = PasswordEdit->text();

    db::Database &db = db::Database::instance();
    QList<UserRow> rows;
    {
        // The rows are copied into a list and the block closes the statement before the loop
        // below, which may update the same table. :USER_TEXT appears twice in the SQL but is bound
        // once.
        db::Statement st = db.prepare(QStringLiteral(
            "SELECT USE_ID, USE_NAME, SYS_USER, USE_PASSWORD FROM SYS_USER_TABLE "
            "WHERE (USE_ID = :USER_TEXT OR USE_NAME = :USER_TEXT) AND STOP_RIGHT = '有效'"));
        st.bind(QStringLiteral("USER_TEXT"), userText);
        while (st.step())
            rows.append({st.text(0), st.text(1), st.text(2), st.text(3)});
    }

    // The first row the engine returns whose password matches wins.
    for (const UserRow &row : rows) {
        // Several rows can match one text, for example number 12 of one user and the name "12" of
        // another, so a mismatch moves on to the next row and does not count as a failure yet.
        const TPasswordCheck check = CheckPassword(password, row.password);
        if (check == TPasswordCheck::Mismatch)
            continue;
        // A match against the legacy form is the moment when the typed password is known to be
        // right, so the stored value is replaced with a new hash. The update goes by USE_ID, since
        // names may repeat.
        if (check == TPasswordCheck::MatchLegacy) {
            db.exec(QStringLiteral("UPDATE SYS_USER_TABLE SET USE_PASSWORD = :USE_PASSWORD "
                                   "WHERE USE_ID = :USE_ID"),
                    {{QStringLiteral("USE_PASSWORD"), HashPassword(password)},
                     {QStringLiteral("USE_ID"), row.id}});
        }
        CurrentUserName = row.name;
        CurrentUserId = row.id;
        IsAdministrator = row.sysUser == QStringLiteral("是");
        CurrentImeName = ReadRegString(QStringLiteral("VAZiviImes"));
        done(QDialog::Accepted);
        return;
    }

    // m_failed holds the failures already answered. The first three find 0, 1 and 2, raise it and
    // keep the dialog open; the fourth finds 3 and falls through to the rejection. Nothing resets
    // it while the dialog exists.
    if (m_failed < 3) {
        ++m_failed;
        ShowPrompt(kWrongUser);
        UserIDBox->setFocus();
        return;
    }
    ShowPrompt(kIllegalUser);
    done(QDialog::Rejected);
}

void TLogonForm::ButtonCancelClick()
{
    done(QDialog::Rejected);
}
