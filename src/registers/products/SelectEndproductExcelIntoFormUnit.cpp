#include "registers/products/SelectEndproductExcelIntoFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/text/Utf8.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/ProductImportUnit.h"
#include "registers/products/SelectEndproductExcelFieldFormUnit.h"
#include "shell/maintenance/ErrorMsgUnit.h"

#include <QAbstractTableModel>
#include <QFileDialog>
#include <QHeaderView>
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
    void setSheet(const office::Sheet *sheet)
    {
        beginResetModel();
        m_sheet = sheet;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent) const override
    {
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
        return o == Qt::Horizontal ? QVariant(m_sheet->headers.value(section)) : QVariant(section + 1);
    }

private:
    const office::Sheet *m_sheet = nullptr;
};

} // namespace

TSelectEndproductExcelIntoForm::TSelectEndproductExcelIntoForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u8("物质资料从Excel文件导入窗口"));
    resize(760, 480);
    auto *hint = new QLabel(u8("选择记录物质资料的Excel文件(为防止导入错误或重复的物质资料，建议先将物质资料导入到一个没物质资料的物质类别里，然后再移动到选择的物质类别)"), this);
    hint->setWordWrap(true);
    QXComboEdit1 = new QLineEdit(this);
    QXComboEdit1->setReadOnly(true);
    FileButton = smalldialogs::makeButton(QStringLiteral("..."), this, QStringLiteral("FileButton"));
    SheetGrid = new QTableView(this);
    SheetGrid->setModel(new SheetModel(SheetGrid));
    SheetGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EmptyGrid = new QTableView(this);
    EmptyGrid->horizontalHeader()->hide();
    GridStack = new QStackedWidget(this);
    GridStack->addWidget(EmptyGrid);
    GridStack->addWidget(SheetGrid);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setValue(0);
    Button_ok = smalldialogs::makeButton(u8("开始导入"), this, QStringLiteral("Button_ok"));
    Button_Close = smalldialogs::makeButton(u8("关闭"), this, QStringLiteral("Button_Close"));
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

TSelectEndproductExcelIntoForm::~TSelectEndproductExcelIntoForm() = default;

void TSelectEndproductExcelIntoForm::QXComboEdit1ButtonClick()
{
    const QString fileName = ChooseFile ? ChooseFile() : QString();
    if (!fileName.isEmpty())
        OpenFile(fileName);
}

bool TSelectEndproductExcelIntoForm::OpenFile(const QString &fileName)
{
    auto *model = static_cast<SheetModel *>(SheetGrid->model());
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
    ProgressBar1->setMaximum(std::max(1, m_sheet.rowCount()));
    ProgressBar1->setValue(0);
    return true;
}

void TSelectEndproductExcelIntoForm::Button_okClick()
{
    const char *refusal = nullptr;
    if (QXComboEdit1->text().trimmed().isEmpty())
        refusal = "必须选择要导入物质资料的Excel文件";
    else if (!m_open)
        refusal = "没有打开Excel文件";
    else if (m_sheet.rowCount() == 0)
        refusal = "Excel文件里没有物质资料";
    if (refusal) {
        ShowPrompt(u8(refusal));
        QXComboEdit1->setFocus();
        return;
    }
    TSelectEndproductExcelFieldForm mapping(this);
    mapping.FieldConfig = LoadFieldRows(EndProductFieldMember());
    mapping.SheetTitles = m_sheet.headers;
    ForceFocus(&mapping);
    if (mapping.exec() != QDialog::Accepted) {
        accept();
        return;
    }
    if (!AskYesNo(u8("是否开始导入")))
        return;
    ProgressBar1->setMaximum(std::max(1, m_sheet.rowCount()));
    const TProductImportResult result =
        ImportProductRows(*ProductQuery, m_sheet, LoadProductImportPairs(), TypeId,
                          [this](int row) { ProgressBar1->setValue(row); });
    ProgressBar1->setValue(0);
    if (!result.Messages.isEmpty()) {
        TErrorMsgForm list(this);
        list.AddLines(result.Messages);
        ForceFocus(&list);
        list.exec();
    }
    ShowPrompt(u8("物质资料导入完成"));
    accept();
}
