/*
 * Asks for a year and closes as accepted only when the text is four characters long. The validator
 * and length limit restrict what can be typed, and the Ok handler checks what is left to check: an
 * empty or short entry. The caller reads YearText after acceptance; the text is not converted to a
 * number here.
 */
#include "shell/maintenance/SelectYearFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "component/dialogs/DialogLayout.h"
#include "platform/ui/WindowFrame.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

TYearForm::TYearForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("删除年份输入窗口"));
    ui::setWindowBorder(this, ui::TWindowBorder::DialogBare);
    YearEdit = new QLineEdit(this);
    YearEdit->setMaxLength(4);
    YearEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), YearEdit));
    YearEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    QPalette p = YearEdit->palette();
    p.setColor(QPalette::Base, DefaultEditColor);
    YearEdit->setPalette(p);
    YearEdit->installEventFilter(this);
    Button_ok = new QPushButton(QStringLiteral("确定"), this);
    Button_Close = new QPushButton(QStringLiteral("关闭"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, which lets the dialog
    // press one on Enter. Switched off, the meaning of Enter is left to eventFilter.
    Button_ok->setAutoDefault(false);
    Button_Close->setAutoDefault(false);
    Button_ok->installEventFilter(this);
    Button_Close->installEventFilter(this);
    dialoglayout::column(this, {dialoglayout::labelRow(this, QStringLiteral("删除年份"), YearEdit),
                                dialoglayout::buttonRow({Button_ok, Button_Close})});
    ui::holdWindowSize(this);
    connect(Button_ok, &QPushButton::clicked, this, [this] { Button_okClick(); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
}

QString TYearForm::YearText() const
{
    return YearEdit->text().trimmed();
}

bool TYearForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on from the year and presses a focused button.
            if (watched == YearEdit)
                focusNextChild();
            else if (auto *button = qobject_cast<QPushButton *>(watched))
                button->click();
            else
                return QDialog::eventFilter(watched, event);
            // Returning true swallows the key, so neither the widget nor the dialog handles the
            // same Enter again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TYearForm::Button_okClick()
{
    const QString text = YearText();
    if (text.isEmpty()) {
        ShowPromptFor(this, QStringLiteral("必须输入删除数据的年份"));
        YearEdit->setFocus();
        return;
    }
    // The validator also lets unfinished input through, so the length is tested here: "200" has
    // size 3 and is refused, with the window left open and the focus back in the field.
    if (text.size() != 4) {
        ShowPromptFor(this, QStringLiteral("错误的年份,正确的年份如2000年是:\"2000\""));
        YearEdit->setFocus();
        return;
    }
    accept();
}

void TYearForm::Button_CloseClick()
{
    reject();
}
