#pragma once
#include <QDialog>
#include <QStringList>

#include <functional>

class QPlainTextEdit;
class QPushButton;

// The error text window "信息显示窗口": lines of text in a read-only memo, saved to a text
// file on request. Its opener adds the lines and shows it modally when there are some.
class TErrorMsgForm : public QDialog
{
public:
    explicit TErrorMsgForm(QWidget *parent = nullptr);

    void AddLine(const QString &line);
    void AddLines(const QStringList &lines);
    QStringList Lines() const;
    bool HasLines() const { return !m_lines.isEmpty(); }

    // The save dialog (filter "txt|*.txt"); empty when cancelled. Replaceable for tests.
    std::function<QString()> ChooseSaveFile;

    void Button_SaveClick();
    void Button_CloseClick();

    QPlainTextEdit *Memo = nullptr;
    QPushButton *Button_Save = nullptr;
    QPushButton *Button_Close = nullptr;

private:
    QStringList m_lines;
};
