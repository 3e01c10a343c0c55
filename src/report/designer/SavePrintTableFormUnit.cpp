/*
 * Two dialogs for template titles: the first takes a title and lets no blank one through, the
 * second lists the stored templates of one report key and print type so that one can be chosen,
 * renamed or deleted. The list window keeps the rows it read in m_rows, in the same order as the
 * grid, so a grid row number is also the index of its record. A single editing flag decides which
 * buttons work, whether the title box follows the selection and whether the window may close.
 * Changes go to the storage first, and the list is then read again.
 */
#include "report/designer/SavePrintTableFormUnit.h"

#include "Fun/QXFun.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

TSavePrintTableForm::TSavePrintTableForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("报表模板标题录入编辑选择窗口"));
    setFixedSize(373, 176);
    QXEdit1 = new QLineEdit(this);
    QXEdit1->setObjectName(QStringLiteral("QXEdit1"));
    QXEdit1->setMaxLength(50);
    Button_OK = smalldialogs::makeButton(QStringLiteral("确定[F3]"), this, QStringLiteral("Button_OK"));
    Button_Close = smalldialogs::makeButton(QStringLiteral("关闭[F12]"), this, QStringLiteral("Button_Close"));
    connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    // Each shortcut goes through its button, so the key and the mouse run the same code. The
    // button is copied into the lambda by an init capture because a structured binding can't be
    // captured by name before C++20.
    for (auto [key, button] : {std::pair{Qt::Key_F3, Button_OK}, {Qt::Key_F12, Button_Close}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, button, [b = button] {
            if (b->isEnabled())
                b->click();
        });
    }
    using namespace dialoglayout;
    column(this, {labelRow(this, QStringLiteral("报表模板标题"), QXEdit1), buttonRow({Button_OK, Button_Close})});
}

// Gives the text exactly as typed: the blank check trims only a copy, so " A " comes back with
// both spaces.
QString TSavePrintTableForm::Title() const
{
    return QXEdit1->text();
}

void TSavePrintTableForm::Button_OKClick()
{
    // A title of spaces alone counts as missing. The dialog stays open with the focus in the box,
    // and accept() is reached only with some visible text.
    if (QXEdit1->text().trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("必须输入报表模板标题"));
        QXEdit1->setFocus();
        return;
    }
    accept();
}

void TSavePrintTableForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QXEdit1->setFocus();
}

// --- the template list window

#include "Fun/TransactionStepsUnit.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

TSavePrintTableEditForm::TSavePrintTableEditForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("报表模板资料录入编辑窗口"));
    QXDBEdit1 = new QLineEdit(this);
    QXDBEdit1->setObjectName(QStringLiteral("QXDBEdit1"));
    QXDBEdit1->setMaxLength(50);
    DBGrid = new QTableWidget(0, 1, this);
    DBGrid->setHorizontalHeaderLabels({QStringLiteral("报表名称")});
    DBGrid->horizontalHeader()->setStretchLastSection(true);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto button = [this](const QString &text, const QString &name) {
        return smalldialogs::makeButton(text, this, name);
    };
    Button_OK = button(QStringLiteral("确定[F3]"), QStringLiteral("Button_OK"));
    Button_Edit = button(QStringLiteral("编辑[F6]"), QStringLiteral("Button_Edit"));
    Button_Delete = button(QStringLiteral("删除[F7]"), QStringLiteral("Button_Delete"));
    Button_Save = button(QStringLiteral("保存[F8]"), QStringLiteral("Button_Save"));
    Button_Cancel = button(QStringLiteral("取消[F9]"), QStringLiteral("Button_Cancel"));
    Button_Close = button(QStringLiteral("关闭[F12]"), QStringLiteral("Button_Close"));
    connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
    connect(Button_Edit, &QPushButton::clicked, this, [this] { Button_EditClick(); });
    connect(Button_Delete, &QPushButton::clicked, this, [this] { Button_DeleteClick(); });
    connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
    connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
    // Goes through close() rather than reject() so that closeEvent can refuse while an edit is
    // open.
    connect(Button_Close, &QPushButton::clicked, this, [this] { close(); });
    // A double click takes the same path as the OK button, so it does nothing during an edit.
    connect(DBGrid, &QTableWidget::cellDoubleClicked, this, [this] { Button_OKClick(); });
    connect(DBGrid, &QTableWidget::currentCellChanged, this, [this] { showCurrent(); });
    using namespace dialoglayout;
    column(this, {labelRow(this, QStringLiteral("报表模板标题"), QXDBEdit1), {DBGrid, 1},
                  buttonRow({Button_OK, Button_Edit, Button_Delete, Button_Save, Button_Cancel, Button_Close})});
    // Comes last because it touches the title box and the buttons created above. No rows are read
    // yet, so Edit and Delete start disabled.
    setEditing(false);
}

// Reads the rows of ReportKey again, keeps those of this PrintType, selects the first and leaves
// edit mode.
void TSavePrintTableEditForm::Reload()
{
    m_rows.clear();
    for (const TPrintTemplateRow &row : printtemplates::Rows(ReportKey))
        if (row.PrintType == PrintType)
            m_rows << row;
    // m_rows is complete before the grid changes, since a change of the current cell calls
    // showCurrent, which looks the row up in m_rows.
    DBGrid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i)
        DBGrid->setItem(i, 0, new QTableWidgetItem(m_rows[i].PrintName));
    if (!m_rows.isEmpty())
        DBGrid->setCurrentCell(0, 0);
    // Needed even after setCurrentCell: if row 0 was already current, no change signal comes. With
    // no rows it blanks the title.
    showCurrent();
    setEditing(false);
}

// The grid reports -1 when nothing is selected; that, or an index past the end, gives a default
// row instead of reading out of range.
TPrintTemplateRow TSavePrintTableEditForm::CurrentRow() const
{
    const int row = DBGrid->currentRow();
    return row >= 0 && row < m_rows.size() ? m_rows[row] : TPrintTemplateRow{};
}

// Does nothing during an edit, so that a selection signal can't overwrite the title being typed.
void TSavePrintTableEditForm::showCurrent()
{
    if (!m_editing)
        QXDBEdit1->setText(CurrentRow().PrintName);
}

// Sets the flag and all that depends on it. With three rows and no edit, OK, Edit and Delete work;
// during an edit only Save and Cancel do; with no rows OK stays enabled and answers with a prompt.
// Close isn't switched here, as closeEvent guards it.
void TSavePrintTableEditForm::setEditing(bool editing)
{
    m_editing = editing;
    QXDBEdit1->setReadOnly(!editing);
    const bool any = !m_rows.isEmpty();
    Button_OK->setEnabled(!editing);
    Button_Edit->setEnabled(!editing && any);
    Button_Delete->setEnabled(!editing && any);
    Button_Save->setEnabled(editing);
    Button_Cancel->setEnabled(editing);
}

// ReportKey and PrintType must be set before the window is shown, because the rows are read here
// and not in the constructor.
void TSavePrintTableEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Reload();
    DBGrid->setFocus();
}

void TSavePrintTableEditForm::Button_OKClick()
{
    if (m_editing)
        return;
    if (m_rows.isEmpty() || DBGrid->currentRow() < 0) {
        ShowPrompt(QStringLiteral("必须选择一个记录"));
        return;
    }
    accept();
}

void TSavePrintTableEditForm::Button_EditClick()
{
    if (m_rows.isEmpty() || DBGrid->currentRow() < 0)
        return;
    setEditing(true);
    QXDBEdit1->setFocus();
}

void TSavePrintTableEditForm::Button_SaveClick()
{
    if (!m_editing)
        return;
    const TPrintTemplateRow row = CurrentRow();
    // The title is a required field of the list: only an empty one is refused.
    if (QXDBEdit1->text().isEmpty()) {
        ShowPrompt(QStringLiteral("报表名称必须有一个值"));
        QXDBEdit1->setFocus();
        return;
    }
    // Commit is tried only if the update succeeded. If either fails, edit mode and the typed title
    // remain, so the user can try again or cancel.
    TTransactionSteps steps;
    if (!steps.Exec(QStringLiteral("数据库操作过程发生错误"),
                    QStringLiteral("UPDATE SYS_PRINT_NAME_TABLE SET PRINT_NAME = :PRINT_NAME, PRINT_TYPE = :PRINT_TYPE "
                                   "WHERE PRINT_INDEX = :PRINT_INDEX AND PRINT_ID = :PRINT_ID"),
                    {{QStringLiteral("PRINT_NAME"), QXDBEdit1->text()}, {QStringLiteral("PRINT_TYPE"), PrintType},
                     {QStringLiteral("PRINT_INDEX"), row.PrintIndex}, {QStringLiteral("PRINT_ID"), row.PrintId}})
        || !steps.Commit())
        return; // stays in edit
    // Reload moves the selection to the first row, so the position is kept and restored: after a
    // rename in row 3, row 3 is current again.
    const int current = DBGrid->currentRow();
    Reload();
    DBGrid->setCurrentCell(current, 0);
    DBGrid->setFocus();
}

void TSavePrintTableEditForm::Button_CancelClick()
{
    // Edit mode must end first: showCurrent ignores calls during an edit, and the abandoned text
    // would stay in the box instead of the stored title.
    setEditing(false);
    showCurrent();
    DBGrid->setFocus();
}

void TSavePrintTableEditForm::Button_DeleteClick()
{
    if (m_editing || m_rows.isEmpty() || DBGrid->currentRow() < 0)
        return;
    if (!AskYesNo(QStringLiteral("请确认是否删除")))
        return;
    // The content and the row in one transaction, the file after the commit.
    printtemplates::Delete(CurrentRow(), TemplateFolder, TemplateTable,
                           printtemplates::TDeleteScope::RowAndContent);
    // Drops the deleted row from the grid by reading the list again; the selection then goes to
    // the first remaining row, if there is one.
    Reload();
}

// Refuses to close until the edit is saved or cancelled. Otherwise the base class closes the
// dialog as rejected.
void TSavePrintTableEditForm::closeEvent(QCloseEvent *event)
{
    if (m_editing) {
        ShowPrompt(QStringLiteral("必须保存或取消新增、修改的数据"));
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TSavePrintTableEditForm::keyPressEvent(QKeyEvent *event)
{
    const std::pair<int, QPushButton *> keys[] = {{Qt::Key_F3, Button_OK},     {Qt::Key_F6, Button_Edit},
                                                  {Qt::Key_F7, Button_Delete}, {Qt::Key_F8, Button_Save},
                                                  {Qt::Key_F9, Button_Cancel}, {Qt::Key_F12, Button_Close}};
    // A listed key ends here even when its button is disabled, so it never reaches the base class.
    // F8 outside an edit, for example, is swallowed.
    for (const auto &[key, button] : keys)
        if (event->key() == key) {
            if (button->isEnabled())
                button->click();
            return;
        }
    // Outside an edit Enter chooses the selected row, just as the OK button does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_editing) {
        Button_OKClick();
        return;
    }
    // The base class would reject the dialog on Escape, dropping the unfinished edit, so the key
    // is swallowed until the edit ends.
    if (event->key() == Qt::Key_Escape && m_editing)
        return;
    QDialog::keyPressEvent(event);
}
