/*
 * Shows lines of text in a read-only memo and writes them to a file the user picks. AddLine puts
 * each line both in m_lines and in the memo; HasLines, Lines and saving use m_lines, so text put
 * straight into the memo would be shown but not saved.
 */
#include "shell/maintenance/ErrorMsgUnit.h"

#include "Fun/QXFun.h"
#include "component/dialogs/DialogLayout.h"
#include "platform/os/Shell.h"
#include "platform/text/Gbk.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"

#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>

TErrorMsgForm::TErrorMsgForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("信息显示窗口"));
    // Replaces the whole set of window flags, so only the buttons named here are asked for; there
    // is no minimize button among them.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    resize(613, 396);
    ui::placeCentredOnScreen(this);
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    // A vertical scroll bar only: long lines wrap at the memo's width.
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font(QStringLiteral("SimSun"));
    font.setPixelSize(13);
    Memo->setFont(font);
    Button_Save = new QPushButton(QStringLiteral("保存"), this);
    Button_Close = new QPushButton(QStringLiteral("关闭"), this);
    dialoglayout::column(this, {{Memo, 1}, dialoglayout::buttonRow({Button_Save, Button_Close})});
    connect(Button_Save, &QPushButton::clicked, this, ui::handled(Button_Save, [this] { Button_SaveClick(); }));
    connect(Button_Close, &QPushButton::clicked, this, ui::handled(Button_Close, [this] { Button_CloseClick(); }));

    ChooseSaveFile = [this] {
        return QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("txt (*.txt)"));
    };
}

void TErrorMsgForm::AddLine(const QString &line)
{
    // Kept apart from the memo so that a saved line is exactly the one added, whatever the memo
    // does to wrap or display it.
    m_lines << line;
    Memo->appendPlainText(line);
}

void TErrorMsgForm::AddLines(const QStringList &lines)
{
    for (const QString &line : lines)
        AddLine(line);
}

QStringList TErrorMsgForm::Lines() const
{
    return m_lines;
}

void TErrorMsgForm::Button_SaveClick()
{
    // An empty function is treated like a cancelled dialog: nothing is written and no message
    // appears.
    const QString path = ChooseSaveFile ? ChooseSaveFile() : QString();
    if (path.isEmpty())
        return;
    // The system's text files are GBK with CR LF line ends.
    QByteArray bytes;
    // The last line gets its line end too: "a" and "b" become the six bytes a, CR, LF, b, CR, LF.
    // With no lines the file is written empty.
    for (const QString &line : std::as_const(m_lines))
        bytes += gbk::encode(line) + "\r\n";
    if (!os::writeWholeFile(path, bytes))
        ShowPrompt(QStringLiteral("文件 ") + path + QStringLiteral(" 保存失败"));
}

void TErrorMsgForm::Button_CloseClick()
{
    close();
}
