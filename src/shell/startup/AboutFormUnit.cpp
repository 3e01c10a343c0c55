#include "shell/startup/AboutFormUnit.h"
#include "component/controls/WebLabel.h"
#include "Fun/QXFileUnit.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QUrl>
#include <QVBoxLayout>

// Made once after the main window, owned by it; "关于" shows it each time.
static const TProgramWindowRegistrar registrar(SystemFormKey::About, OwnerWindow<TAboutForm>);

TAboutForm::TAboutForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("关于"));
    setModal(true);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("晴川duzazor"), this);
    QFont big = font;
    big.setPixelSize(20);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *text = new QLabel(QStringLiteral("进销存管理系统  版本 1.0\n晴川软件工作室"), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    // The data folder (database, backups, documents), opened by the desktop when clicked.
    WebLabel1 = new TWebLabel(this);
    WebLabel1->setObjectName(QStringLiteral("WebLabel1"));
    WebLabel1->setText(QStringLiteral("数据文件夹：") + QDir::toNativeSeparators(DatabaseFolder));
    WebLabel1->SetURLAdd(QUrl::fromLocalFile(DatabaseFolder).toString());
    WebLabel1->setAlignment(Qt::AlignCenter);
    layout->addWidget(WebLabel1, 0, Qt::AlignHCenter);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}
