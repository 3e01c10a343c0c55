#include "shell/startup/EnrolFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSelectUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFrame.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TEnrolForm::TEnrolForm(QWidget *parent) : TStartDialog(parent)
{
    setWindowTitle(QStringLiteral("注册窗口"));
    setFixedSize(487, 248);
    ui::placeCentredOnScreen(this);

    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    outer->addLayout(grid);

    auto makeEdit = [this](int maxLength, const char *name) {
        auto *e = new TQXEdit(this);
        e->SetMaxLength(maxLength);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    CompanyNameEdit = makeEdit(40, "CompanyNameEdit");
    PostcodeEdit = makeEdit(6, "PostcodeEdit");
    FaxEdit = makeEdit(20, "FaxEdit");
    PhoneEdit = makeEdit(40, "PhoneEdit");
    AddressEdit = makeEdit(40, "AddressEdit");
    ImeBox = new TQXComboBox(this);
    ImeBox->setObjectName(QStringLiteral("ImeBox"));
    ImeBox->setVisible(false);
    UserIdEdit = makeEdit(6, "UserIdEdit");
    UserNameEdit = makeEdit(20, "UserNameEdit");
    PasswordEdit = makeEdit(10, "PasswordEdit");
    PasswordAgainEdit = makeEdit(10, "PasswordAgainEdit");
    for (TQXEdit *e : {PasswordEdit, PasswordAgainEdit}) {
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    }

    auto add = [&](int row, int column, const QString &caption, QWidget *box, int span = 1) {
        grid->addWidget(new QLabel(caption, this), row, column * 2, Qt::AlignRight);
        grid->addWidget(box, row, column * 2 + 1, 1, span);
    };
    add(0, 0, QStringLiteral("公司名称"), CompanyNameEdit, 3);
    add(1, 0, QStringLiteral("邮编"), PostcodeEdit);
    add(1, 1, QStringLiteral("传真"), FaxEdit);
    add(2, 0, QStringLiteral("电话"), PhoneEdit, 3);
    add(3, 0, QStringLiteral("公司地址"), AddressEdit, 3);
    add(4, 0, QStringLiteral("用户编号"), UserIdEdit);
    add(4, 1, QStringLiteral("用户姓名"), UserNameEdit);
    add(5, 0, QStringLiteral("口令"), PasswordEdit);
    add(5, 1, QStringLiteral("口令确认"), PasswordAgainEdit);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *hint = new QLabel(QStringLiteral("自己输入:公司名称、 用户编号、用户姓名、口令等！"), this);
    hint->setStyleSheet(QStringLiteral("color: red;"));
    outer->addWidget(hint);
    Button_Ok = new QPushButton(QStringLiteral("确认F3"), this);
    Button_Close = new QPushButton(QStringLiteral("关闭F4"), this);
    outer->addLayout(dialoglayout::buttonRow({Button_Ok, Button_Close}));

    QWidget *order[] = {CompanyNameEdit, PostcodeEdit, FaxEdit,      PhoneEdit,
                        AddressEdit,     ImeBox,       UserIdEdit,   UserNameEdit,
                        PasswordEdit,    PasswordAgainEdit, Button_Ok, Button_Close};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(Button_Ok, &QPushButton::clicked, ui::handled(this, [this] { Button_OkClick(); }));
    connect(Button_Close, &QPushButton::clicked,
            ui::handled(this, [this] { Button_CloseClick(); }));
    WireKeys(Button_Ok, Button_Close);
    FormCreate();
}

void TEnrolForm::FormCreate()
{
    for (QWidget *box : {static_cast<QWidget *>(CompanyNameEdit), static_cast<QWidget *>(PostcodeEdit),
                         static_cast<QWidget *>(FaxEdit), static_cast<QWidget *>(PhoneEdit),
                         static_cast<QWidget *>(AddressEdit), static_cast<QWidget *>(ImeBox),
                         static_cast<QWidget *>(UserIdEdit), static_cast<QWidget *>(UserNameEdit),
                         static_cast<QWidget *>(PasswordEdit),
                         static_cast<QWidget *>(PasswordAgainEdit)})
        ColourBox(box);
    // This platform offers no list of installed input methods: the list stays empty.
    ImeBox->clear();
}

void TEnrolForm::FormShow()
{
    CompanyNameEdit->setFocus();
}

void TEnrolForm::showEvent(QShowEvent *event)
{
    TStartDialog::showEvent(event);
    FormShow();
}

// Required values in order, then equal passwords; the first refusal
// shows its message and puts the focus into its box.
bool TEnrolForm::CheckValues()
{
    const struct {
        QLineEdit *box;
        const char *message;
    } required[] = {
        {CompanyNameEdit, "必须输入公司名称"}, {PhoneEdit, "必须输入电话"},
        {AddressEdit, "必须输入地址"},         {UserIdEdit, "必须输入用户编号"},
        {UserNameEdit, "必须输入用户姓名"},    {PasswordEdit, "必须输入用户口令"},
        {PasswordAgainEdit, "必须确认用户口令"},
    };
    for (const auto &r : required) {
        if (r.box->text().trimmed().isEmpty()) {
            ShowPrompt(QString::fromUtf8(r.message));
            r.box->setFocus();
            return false;
        }
    }
    if (PasswordEdit->text() != PasswordAgainEdit->text()) {
        ShowPrompt(QStringLiteral("口令确认错误"));
        PasswordEdit->setFocus();
        return false;
    }
    return true;
}

void TEnrolForm::Button_OkClick()
{
    if (!CheckValues())
        return;
    WriteEnrolment();
}

void TEnrolForm::WriteEnrolment()
{
    TEnrolment e;
    e.companyName = CompanyNameEdit->text();
    e.postcode = PostcodeEdit->text();
    e.fax = FaxEdit->text();
    e.phone = PhoneEdit->text();
    e.address = AddressEdit->text();
    e.userId = UserIdEdit->text();
    e.userName = UserNameEdit->text();
    e.password = PasswordEdit->text();
    e.ime = ImeBox->currentText();
    if (!::WriteEnrolment(e))
        return;
    ui::showMessage(nullptr, QStringLiteral("提示信息"),
                    QStringLiteral("您的用户名称是：") + CurrentUserName + QStringLiteral("\n\r") +
                        QStringLiteral("您的用户编号是：") + CurrentUserId,
                    ui::MessageIcon::Warning);
    JustEnrolled = true;

    // The numbering and payment settings, when that window is part of the program.
    if (const TProgramWindowFactory factory = ProgramWindowFactory(SystemFormKey::SetAutoID)) {
        hide();
        std::unique_ptr<QWidget> window(factory(TProgramWindowContext{}));
        if (auto *dialog = qobject_cast<QDialog *>(window.get()))
            dialog->exec();
    }
    done(QDialog::Accepted);
}

void TEnrolForm::Button_CloseClick()
{
    done(QDialog::Rejected);
}
