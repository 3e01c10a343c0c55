#pragma once
#include <QDialog>

class QLabel;

// "提示": the window the runtime shows, not modal, while it writes the pages.
class TREPmessform : public QDialog
{
    Q_OBJECT
public:
    explicit TREPmessform(QWidget *parent = nullptr);
    // Shows "第", the page being written, "页".
    void SetPage(int page);
    int Page() const { return m_page; }
    QLabel *PageLabel() const { return m_pageLabel; }

private:
    QLabel *m_pageLabel;
    int m_page = 0;
};
