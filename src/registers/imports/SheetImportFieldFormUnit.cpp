/*
 * Edits which sheet column fills which table field, as two lists in which equal row numbers form a
 * pair. The first show fills the combo boxes from SheetTitles and the member's offers and loads
 * the stored pairs; the two small buttons then change the lists alone, and OK replaces the stored
 * mapping as a whole. The user sees captions while the table holds field names, and two parallel
 * lists of offers translate between them. Whatever adds or removes a row must do so in both list
 * boxes.
 */
#include "registers/imports/SheetImportFieldFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/TransactionStepsUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/text/Gbk.h"
#include "platform/ui/Application.h"
#include "platform/text/Utf8.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TSheetImportFieldForm::TSheetImportFieldForm(const TSheetImportMember &member, QWidget *parent)
    : QDialog(parent), m_member(member)
{
    setWindowTitle(u8("EXCEL导入字段设置窗口"));
    ExcelCombo = new TQXComboBox(this);
    FieldCombo = new TQXComboBox(this);
    QXListBox1 = new TQXListBox(this);
    QXListBox2 = new TQXListBox(this);
    Button_Right1 = smalldialogs::makeButton(u8("↓"), this, QStringLiteral("Button_Right1"));
    Button_Right1->setToolTip(u8("增加导入字段"));
    SpeedButton1 = smalldialogs::makeButton(u8("×"), this, QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(u8("删除导入字段"));
    Button_ok = smalldialogs::makeButton(u8("确定"), this, QStringLiteral("Button_ok"));
    Button_Close = smalldialogs::makeButton(u8("关闭"), this, QStringLiteral("Button_Close"));
    for (QPushButton *b : {Button_ok, Button_Close})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u8("EXCEL字段"), this), 0, 0);
    grid->addWidget(new QLabel(member.FieldLabel, this), 0, 1);
    grid->addWidget(ExcelCombo, 1, 0);
    grid->addWidget(FieldCombo, 1, 1);
    grid->addWidget(QXListBox1, 2, 0);
    grid->addWidget(QXListBox2, 2, 1);
    auto *notes = new QVBoxLayout;
    notes->setSpacing(0);
    for (const QString &note : member.Notes) {
        auto *l = new QLabel(note, this);
        l->setStyleSheet(QStringLiteral("color: red"));
        notes->addWidget(l);
    }
    using namespace dialoglayout;
    column(this, {grid, buttonRow({Button_Right1, SpeedButton1}), notes, buttonRow({Button_ok, Button_Close})});

    connect(Button_Right1, &QPushButton::clicked, this, [this] { Button_Right1Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Button_ok, &QPushButton::clicked, this, ui::handled(this, [this] { Button_okClick(); }));
    connect(Button_Close, &QPushButton::clicked, this, [this] { reject(); });
    // Each list follows the other's current row. This does not loop, because the signal comes only
    // when the row really changes.
    connect(QXListBox1, &QListWidget::currentRowChanged, QXListBox2, [this](int r) { QXListBox2->setCurrentRow(r); });
    connect(QXListBox2, &QListWidget::currentRowChanged, QXListBox1, [this](int r) { QXListBox1->setCurrentRow(r); });
}

void TSheetImportFieldForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow appends to the boxes, so a second run would double their contents.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TSheetImportFieldForm::keyPressEvent(QKeyEvent *event)
{
    // With EscapeConfirms, Escape stores the mapping like OK; otherwise QDialog rejects. The
    // trailing () calls the wrapped handler at once.
    if (event->key() == Qt::Key_Escape && m_member.EscapeConfirms) {
        ui::handled(this, [this] { Button_okClick(); })();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSheetImportFieldForm::FormShow()
{
    // The lists stand in the program's edit colour, focused or not.
    const ui::TColor edit = ui::fromQColor(DefaultEditColor);
    for (qxcontrols::TFocusColors *c : std::initializer_list<qxcontrols::TFocusColors *>{
             ExcelCombo, FieldCombo, QXListBox1, QXListBox2}) {
        c->SetColor(edit);
        c->SetColorOnFocus(edit);
    }
    // Caption and field go in at the same index, which is what lets loading and saving translate
    // one into the other.
    for (const TSheetImportOffer &o : m_member.Offers()) {
        FieldCombo->addItem(o.Caption);
        m_offeredCaptions << o.Caption;
        m_offeredFields << o.Field;
    }
    ExcelCombo->addItems(SheetTitles);
    // The stored pairs of fields still offered.
    for (const TSheetImportPair &p : LoadImportPairs(m_member)) {
        // A stored pair whose field is no longer offered is not listed, and OK, which rewrites the
        // mapping from the lists, then drops it.
        const int i = int(m_offeredFields.indexOf(p.TableField));
        if (i < 0)
            continue;
        QXListBox1->addItem(p.ExcelField);
        QXListBox2->addItem(m_offeredCaptions[i]);
    }
}

void TSheetImportFieldForm::Button_Right1Click()
{
    // With no item chosen on either side the button does nothing, without a prompt.
    if (ExcelCombo->currentIndex() < 0 || FieldCombo->currentIndex() < 0)
        return;
    // MatchFixedString ignores case and MatchExactly does not: "Name" and "name" are the same
    // title under IgnoreCase and two titles without it.
    const Qt::MatchFlags match = m_member.IgnoreCase ? Qt::MatchFixedString : Qt::MatchExactly;
    const QString title = ExcelCombo->currentText();
    // Without TitleOnce one sheet column may feed several fields; a field may still be filled by
    // just one column, as checked below.
    if (m_member.TitleOnce && !QXListBox1->findItems(title, match).isEmpty()) {
        ShowPrompt(u8("已有此项EXCEL导入字段"));
        ExcelCombo->setFocus();
        return;
    }
    const QString caption = FieldCombo->currentText();
    if (!QXListBox2->findItems(caption, match).isEmpty()) {
        ShowPrompt(u8("已有此项客户资料导入字段"));
        FieldCombo->setFocus();
        return;
    }
    QXListBox1->addItem(title);
    QXListBox2->addItem(caption);
}

void TSheetImportFieldForm::SpeedButton1Click()
{
    // The row is read once, before anything is removed: taking the item from the first list can
    // move the current row of both lists through their signals.
    const int row = QXListBox1->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete QXListBox1->takeItem(row);
    delete QXListBox2->takeItem(row);
}

// The mapping table holds a sheet header in 30 bytes: a longer one is stored cut, and then
// matches no column of the sheet.
constexpr int kSheetTitleBytes = 30;

void TSheetImportFieldForm::Button_okClick()
{
    // An empty list is refused before the delete, so OK cannot leave the stored mapping empty this
    // way.
    if (QXListBox1->count() == 0) {
        ShowPrompt(u8("没有设置要导入的字段"));
        return;
    }
    // The old pairs go and the new ones come in one transaction: a refused statement leaves
    // the stored mapping as it was. A refused delete says so; a refused pair reaches the
    // exception handler, the dialog left open.
    const SqlName table(m_member.MappingTable);
    TTransactionSteps steps;
    if (!steps.Exec(u8("旧的要导入的字段设置删除过程发生错误"), FormatSql("DELETE FROM %s", {table}), {}))
        return;
    // A table name cannot be a bound parameter, so it is put into the text as an SqlName while the
    // values use placeholders.
    const QString insert = FormatSql("INSERT INTO %s (TABLE_FIELD_NAME, EXCEL_FIELD_NAME, FIELD_ORDER) "
                                     "VALUES (?, ?, ?)",
                                     {table});
    for (int i = 0; i < QXListBox1->count(); ++i) {
        const int offered = int(m_offeredCaptions.indexOf(QXListBox2->item(i)->text()));
        // A caption that is not offered is passed over together with its number: if row 1 is
        // skipped, rows 0 and 2 are stored with the orders 0 and 2.
        if (offered < 0)
            continue;
        // The limit counts GBK bytes, not characters: a header of 16 Chinese characters at two
        // bytes each is 32 bytes long and is cut to 15 characters.
        const QVariantList values{m_offeredFields[offered],
                                  gbk::cutToBytes(QXListBox1->item(i)->text(), kSheetTitleBytes), double(i)};
        steps.ExecValuesOrRaise(insert, values);
    }
    // A commit that fails keeps the dialog open with its lists intact.
    if (!steps.Commit())
        return;
    accept();
}
