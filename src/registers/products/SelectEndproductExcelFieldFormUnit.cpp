#include "registers/products/SelectEndproductExcelFieldFormUnit.h"

#include "Fun/QXFun.h"
#include "Fun/TransactionStepsUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/text/Utf8.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/ProductImportUnit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
const QString kDb = QStringLiteral("ZIVavuRiroRizi");
}

TSelectEndproductExcelFieldForm::TSelectEndproductExcelFieldForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u8("EXCEL导入字段设置窗口"));
    ExcelCombo = new QComboBox(this);
    FieldCombo = new QComboBox(this);
    QXListBox1 = new QListWidget(this);
    QXListBox2 = new QListWidget(this);
    Button_Right1 = smalldialogs::makeButton(u8("↓"), this, QStringLiteral("Button_Right1"));
    Button_Right1->setToolTip(u8("增加导入字段"));
    SpeedButton1 = smalldialogs::makeButton(u8("×"), this, QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(u8("删除导入字段"));
    Button_ok = smalldialogs::makeButton(u8("确定"), this, QStringLiteral("Button_ok"));
    Button_Close = smalldialogs::makeButton(u8("关闭"), this, QStringLiteral("Button_Close"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u8("EXCEL字段"), this), 0, 0);
    grid->addWidget(new QLabel(u8("物质字段"), this), 0, 1);
    grid->addWidget(ExcelCombo, 1, 0);
    grid->addWidget(FieldCombo, 1, 1);
    grid->addWidget(QXListBox1, 2, 0);
    grid->addWidget(QXListBox2, 2, 1);
    auto *note1 = new QLabel(u8("注意: 物质的日期字段只能导入Excel 里的日期资料,数据字段只能导入Excel 里"), this);
    auto *note2 = new QLabel(u8("的数据资料,字符字段可以导入任意类型的资料,包括日期和数据资料。"), this);
    for (QLabel *l : {note1, note2})
        l->setStyleSheet(QStringLiteral("color: red"));
    using namespace dialoglayout;
    column(this, {grid, buttonRow({Button_Right1, SpeedButton1}), note1, note2,
                  buttonRow({Button_ok, Button_Close})});

    connect(Button_Right1, &QPushButton::clicked, this, [this] { Button_Right1Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Button_ok, &QPushButton::clicked, this, [this] { Button_okClick(); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { reject(); });
    connect(QXListBox1, &QListWidget::currentRowChanged, QXListBox2, [this](int r) { QXListBox2->setCurrentRow(r); });
    connect(QXListBox2, &QListWidget::currentRowChanged, QXListBox1, [this](int r) { QXListBox1->setCurrentRow(r); });
}

void TSelectEndproductExcelFieldForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TSelectEndproductExcelFieldForm::FormShow()
{
    auto offer = [this](const QString &caption, const QString &field) {
        FieldCombo->addItem(caption);
        m_offeredCaptions << caption;
        m_offeredFields << field;
    };
    for (const TFieldConfigRow &row : FieldConfig) {
        if (row.FieldName == QLatin1String("ENDPRODUCT_TYPE_NAME"))
            continue;
        offer(row.DisplayName, row.FieldName);
        if (row.FieldName == QLatin1String("ENDPRODUCT_NUMBER")) {
            offer(u8("初始") + row.DisplayName, QStringLiteral("ENDPRODUCT_INIT_NUMBER"));
            offer(u8("成本价格"), QStringLiteral("ENDPRODUCT_COST_PRICE"));
        } else if (row.FieldName == QLatin1String("ENDPRODUCT_NUMBER_NEW")) {
            offer(u8("初始") + row.DisplayName, QStringLiteral("ENDPRODUCT_INI_NUMBER_NEW"));
        }
    }
    ExcelCombo->addItems(SheetTitles);
    // The stored pairs of fields still offered.
    for (const TProductImportPair &p : LoadProductImportPairs()) {
        const int i = int(m_offeredFields.indexOf(p.TableField));
        if (i < 0)
            continue;
        QXListBox1->addItem(p.ExcelField);
        QXListBox2->addItem(m_offeredCaptions[i]);
    }
}

void TSelectEndproductExcelFieldForm::Button_Right1Click()
{
    if (ExcelCombo->currentIndex() < 0 || FieldCombo->currentIndex() < 0)
        return;
    const QString caption = FieldCombo->currentText();
    if (!QXListBox2->findItems(caption, Qt::MatchExactly).isEmpty()) {
        ShowPrompt(u8("已有此项客户资料导入字段"));
        FieldCombo->setFocus();
        return;
    }
    QXListBox1->addItem(ExcelCombo->currentText());
    QXListBox2->addItem(caption);
}

void TSelectEndproductExcelFieldForm::SpeedButton1Click()
{
    const int row = QXListBox1->currentRow();
    if (row < 0)
        return;
    delete QXListBox1->takeItem(row);
    delete QXListBox2->takeItem(row);
}

void TSelectEndproductExcelFieldForm::Button_okClick()
{
    if (QXListBox1->count() == 0) {
        ShowPrompt(u8("没有设置要导入的字段"));
        return;
    }
    // The old pairs go and the new ones come in one transaction: a refused statement leaves
    // the stored mapping as it was.
    TTransactionSteps steps;
    steps.Exec(u8("旧的要导入的字段设置删除过程发生错误"),
               QStringLiteral("DELETE FROM QX_INTO_ENDPRODUCT_FIELD_TABLE"), {});
    for (int i = 0; i < QXListBox1->count(); ++i) {
        const int offered = int(m_offeredCaptions.indexOf(QXListBox2->item(i)->text()));
        if (offered < 0)
            continue;
        steps.ExecValues(u8("导入字段设置保存过程发生错误"),
                         QStringLiteral("INSERT INTO QX_INTO_ENDPRODUCT_FIELD_TABLE (TABLE_FIELD_NAME, "
                                        "EXCEL_FIELD_NAME, FIELD_ORDER) VALUES (?, ?, ?)"),
                         {m_offeredFields[offered], QXListBox1->item(i)->text(), double(i)});
    }
    if (!steps.Commit())
        return;
    accept();
}
