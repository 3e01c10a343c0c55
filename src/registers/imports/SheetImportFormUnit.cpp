/*
 * Takes an import from the choice of a file to the finished run. OpenFile reads the first sheet
 * into m_sheet and lends it to the grid's model; Button_okClick then works on that same sheet, has
 * the column mapping confirmed and passes everything to ImportSheetRows. TargetQuery and TargetId
 * must be set by the opener before that step, since TargetQuery is dereferenced there without a
 * test. m_open tells a sheet that was read from the empty one held before or after a failed
 * opening.
 */
#include "registers/imports/SheetImportFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/text/Utf8.h"
#include "registers/imports/SheetImportFieldFormUnit.h"
#include "shell/maintenance/ErrorMsgUnit.h"

#include <QAbstractTableModel>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

namespace {

// The open sheet as the grid shows it: titles over the rows' cells.
class SheetModel : public QAbstractTableModel
{
public:
    explicit SheetModel(QObject *parent) : QAbstractTableModel(parent) {}
    // Keeps the pointer only, so the sheet has to outlive its use here; pass nullptr before
    // changing it. The reset makes the view ask for the counts and titles again.
    void setSheet(const office::Sheet *sheet)
    {
        beginResetModel();
        m_sheet = sheet;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent) const override
    {
        // A valid parent is a cell, and cells of a table have no children.
        return parent.isValid() || !m_sheet ? 0 : m_sheet->rowCount();
    }
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() || !m_sheet ? 0 : m_sheet->columnCount();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !m_sheet)
            return {};
        return m_sheet->cell(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole || !m_sheet)
            return {};
        // value() gives an empty title for a section beyond the list. Rows count from 1 on screen:
        // section 0 shows 1.
        return o == Qt::Horizontal ? QVariant(m_sheet->headers.value(section)) : QVariant(section + 1);
    }

private:
    const office::Sheet *m_sheet = nullptr;
};

} // namespace

TSheetImportForm::TSheetImportForm(const TSheetImportMember &member, QWidget *parent)
    : QDialog(parent), m_member(member)
{
    setWindowTitle(member.WindowCaption);
    resize(member.WindowSize);
    auto *hint = new QLabel(member.Hint, this);
    hint->setWordWrap(true);
    QXComboEdit1 = new QLineEdit(this);
    QXComboEdit1->setReadOnly(true);
    FileButton = smalldialogs::makeButton(QStringLiteral("..."), this, QStringLiteral("FileButton"));
    SheetGrid = new QTableView(this);
    // OpenFile casts this model back to SheetModel unchecked, so no other model or proxy may take
    // its place.
    SheetGrid->setModel(new SheetModel(SheetGrid));
    SheetGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Room for about 15 characters: an average width of 7 pixels gives 15 * 7 + 8 = 113.
    SheetGrid->horizontalHeader()->setDefaultSectionSize(15 * SheetGrid->fontMetrics().averageCharWidth() + 8);
    EmptyGrid = new QTableView(this);
    EmptyGrid->horizontalHeader()->hide();
    // Both grids in the program's edit colour.
    for (QTableView *grid : {SheetGrid, EmptyGrid}) {
        QPalette palette = grid->palette();
        palette.setColor(QPalette::Base, DefaultEditColor);
        grid->setPalette(palette);
    }
    GridStack = new QStackedWidget(this);
    // The first page added to a QStackedWidget becomes the current one, so EmptyGrid shows until a
    // sheet is open.
    GridStack->addWidget(EmptyGrid);
    GridStack->addWidget(SheetGrid);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setValue(0);
    Button_ok = smalldialogs::makeButton(u8("开始导入"), this, QStringLiteral("Button_ok"));
    Button_Close = smalldialogs::makeButton(u8("关闭"), this, QStringLiteral("Button_Close"));
    for (QPushButton *b : {Button_ok, Button_Close})
        b->setAutoDefault(false);
    using namespace dialoglayout;
    column(this, {hint, labelRow(this, QString(), QXComboEdit1, {FileButton}), {GridStack, 1},
                  ProgressBar1, buttonRow({Button_ok, Button_Close})});
    connect(FileButton, &QPushButton::clicked, this, [this] { QXComboEdit1ButtonClick(); });
    connect(Button_ok, &QPushButton::clicked, this, [this] { Button_okClick(); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { reject(); });

    ChooseFile = [this] {
        return QFileDialog::getOpenFileName(this, u8("选择记录客户资料的Excel文件"), QString(),
                                            QStringLiteral("Excel (*.doc *.xls *.docx *.xlsx)"));
    };
}

TSheetImportForm::~TSheetImportForm() = default;

// The dialog has this window as its parent and a unique_ptr as its owner. The pointer deletes it
// first, and a destroyed QObject leaves its parent's child list, so it is not deleted twice.
std::unique_ptr<TSheetImportFieldForm> TSheetImportForm::CreateMappingDialog()
{
    return std::make_unique<TSheetImportFieldForm>(m_member, this);
}

void TSheetImportForm::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject the window on Esc; the early return keeps that from following the
    // import.
    if (event->key() == Qt::Key_Escape && m_member.EscapeConfirms) {
        Button_okClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSheetImportForm::QXComboEdit1ButtonClick()
{
    // A cancelled choice leaves the sheet opened before as it is.
    const QString fileName = ChooseFile ? ChooseFile() : QString();
    if (!fileName.isEmpty())
        OpenFile(fileName);
}

bool TSheetImportForm::OpenFile(const QString &fileName)
{
    auto *model = static_cast<SheetModel *>(SheetGrid->model());
    // The model lets go of m_sheet before it is emptied; otherwise the view could ask for rows
    // that are gone. The file name stays in the edit even when reading fails, which is how
    // Button_okClick can tell "not opened" from "not chosen".
    model->setSheet(nullptr);
    m_open = false;
    m_sheet = {};
    QXComboEdit1->setText(fileName);
    // The file name is only ever the reader's argument.
    office::SheetResult read = office::readFirstSheet(fileName);
    if (!read.ok()) {
        GridStack->setCurrentWidget(EmptyGrid);
        ShowPrompt(u8("Excel文件:") + fileName + QStringLiteral("\r\n") +
                   u8("该文件打开过程发生错误,数据不能导入"));
        QXComboEdit1->setFocus();
        return false;
    }
    m_sheet = std::move(read.sheet);
    m_open = true;
    model->setSheet(&m_sheet);
    GridStack->setCurrentWidget(SheetGrid);
    // With minimum and maximum both 0 a QProgressBar turns into a busy indicator, hence at least 1
    // for a sheet without rows.
    ProgressBar1->setMaximum(std::max(1, m_sheet.rowCount()));
    ProgressBar1->setValue(0);
    return true;
}

void TSheetImportForm::Button_okClick()
{
    // The first refusal that applies wins, so the order goes from no file name, through a file
    // that did not open, to a sheet with no rows.
    const QString &word = m_member.RowWord;
    QString refusal;
    if (QXComboEdit1->text().trimmed().isEmpty())
        refusal = u8("必须选择要导入") + word + u8("的Excel文件");
    else if (!m_open)
        refusal = u8("没有打开Excel文件");
    else if (m_sheet.rowCount() == 0)
        refusal = u8("Excel文件里没有") + word;
    if (!refusal.isEmpty()) {
        ShowPrompt(refusal);
        QXComboEdit1->setFocus();
        return;
    }
    std::unique_ptr<TSheetImportFieldForm> mapping = CreateMappingDialog();
    mapping->SheetTitles = m_sheet.headers;
    ForceFocus(mapping.get());
    if (mapping->exec() != QDialog::Accepted) {
        accept();
        return;
    }
    // Answering no returns to the window with the sheet still open.
    if (!AskYesNo(u8("是否开始导入")))
        return;
    ProgressBar1->setMaximum(std::max(1, m_sheet.rowCount()));
    TSheetImportResult result;
    try {
        // The pairs are read from the mapping table, not from the dialog, so the dialog must have
        // stored them before it was accepted. The callback gets row numbers from 0: for 20 rows
        // the bar ends at 19 of 20 and is then set back.
        result = ImportSheetRows(*TargetQuery, m_sheet, LoadImportPairs(m_member), TargetId, m_member,
                                 [this](int row) { ProgressBar1->setValue(row); });
    } catch (...) {
        // Refused rows come back in result.Messages; what arrives here ended the whole import.
        // Rethrowing skips the completion prompt and accept(), so the window stays open.
        ProgressBar1->setValue(0);
        throw;
    }
    ProgressBar1->setValue(0);
    if (!result.Messages.isEmpty()) {
        // Each refused row adds two entries, its text and a dashed line: 3 refused rows give 6.
        // The completion prompt follows whether or not rows were refused.
        TErrorMsgForm list(this);
        list.AddLines(result.Messages);
        ForceFocus(&list);
        list.exec();
    }
    ShowPrompt(word + u8("导入完成"));
    accept();
}
