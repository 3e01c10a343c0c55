/*
 * Builds the product register's small modal dialogs: three reminder switches, and a one-number box
 * shared by the cost price and initial stock dialogs. Each dialog fills its controls in FormShow,
 * run from showEvent, and writes them back only in Button_okClick, so values loaded at show time
 * are replaced only by OK. The number box works on a string owned by the derived dialog, through a
 * reference held in the base. An opener therefore sets that string and CanEdit before showing the
 * dialog, and reads the string after it is accepted.
 */
#include "registers/products/ProductDialogsUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSettingUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/dialogs/DialogLayout.h"
#include "component/dialogs/SmallDialogSupport.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "platform/ui/WindowFrame.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace smalldialogs;

namespace {
// These dialogs stand centred on the screen, whoever opened them (the placement rule
// centres a marked window at its show).
void centreOnScreen(QWidget *dialog)
{
    ui::placeCentredOnScreen(dialog);
}

// These texts are the keys the settings are stored under, and the first two also serve as check
// box captions. Rewording one would lose the link to values already saved.
const QString kMin = QStringLiteral("启动最小库存提醒");
const QString kMax = QStringLiteral("启动最大库存提醒");
const QString kShortage = QStringLiteral("启动出库大于库存提醒");
} // namespace

TSetEndproductMaxMinNumberForm::TSetEndproductMaxMinNumberForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetEndproductMaxMinNumberForm"));
    setWindowTitle(u8("产品库存提醒设置窗口"));
    // A fixed dialog without title-bar buttons, centred on the screen.
    setWindowFlags(Qt::Dialog);
    ui::setWindowBorder(this, ui::TWindowBorder::DialogBare);
    setFixedSize(311, 139);
    centreOnScreen(this);
    CheckBox1 = new QCheckBox(kMin, this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(kMax, this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox3 = new QCheckBox(u8("启动出库数量大于库存数量时提醒"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    Button_ok = makeButton(u8("确定"), this, QStringLiteral("Button_ok"));
    dialoglayout::column(this, {CheckBox1, CheckBox2, CheckBox3, dialoglayout::buttonRow({Button_ok})});
    escapeClicks(this, Button_ok);
    connect(Button_ok, &QPushButton::clicked, ui::handled(Button_ok, [this] { Button_okClick(); }));
}

void TSetEndproductMaxMinNumberForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Loading again then would discard ticks not yet confirmed.
    if (!event->spontaneous())
        FormShow();
}

void TSetEndproductMaxMinNumberForm::FormShow()
{
    CheckBox1->setChecked(GetSettingFlag(kMin));
    CheckBox2->setChecked(GetSettingFlag(kMax));
    // The third switch is read from the program-wide flag, not from the stored setting as the
    // other two are.
    CheckBox3->setChecked(StockOutReminder);
}

void TSetEndproductMaxMinNumberForm::Button_okClick()
{
    auto flag = [](QCheckBox *b) { return b->isChecked() ? u8("是") : u8("否"); };
    // Each setting reports its own failure; the others are saved all the same.
    (void)SaveSetting(kMin, flag(CheckBox1));
    (void)SaveSetting(kMax, flag(CheckBox2));
    (void)SaveSetting(kShortage, flag(CheckBox3));
    // Keeps the running program in step with the stored value, since FormShow reads this flag the
    // next time.
    StockOutReminder = CheckBox3->isChecked();
    accept();
}

// The derived dialog's string is not yet constructed when this runs, so the constructor may only
// bind the reference; its text is first read in FormShow.
TProductNumberForm::TProductNumberForm(QWidget *parent, const QString &caption,
                                       const QString &label, int maxLength, QString &text,
                                       const QStringList &notes)
    : QDialog(parent), m_text(text)
{
    setWindowTitle(caption);
    resize(353, 200);
    centreOnScreen(this);
    auto *box = new QGroupBox(this);
    Label1 = new QLabel(label, box);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new TQXEdit(box);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->SetEditType(etFloat);
    Edit1->SetMaxLength(maxLength);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(dialoglayout::labelRow(Label1, Edit1));
    for (const QString &note : notes) {
        auto *line = new QLabel(note, box);
        line->setStyleSheet(QStringLiteral("color: red"));
        boxLayout->addWidget(line);
    }
    Button_ok = makeButton(u8("确定"), this, QStringLiteral("Button_ok"));
    Button_Close = makeButton(u8("关闭"), this, QStringLiteral("Button_Close"));
    // Disabled and hidden, the button takes no clicks and no room in the row, which shows OK
    // alone.
    Button_Close->setEnabled(false);
    Button_Close->hide();
    dialoglayout::column(this, {{box, 1}, dialoglayout::buttonRow({Button_ok, Button_Close})});
    escapeClicks(this, Button_ok);
    connect(Button_ok, &QPushButton::clicked, ui::handled(Button_ok, [this] { Button_okClick(); }));
    connect(Button_Close, &QPushButton::clicked,
            ui::handled(Button_Close, [this] { Button_CloseClick(); }));
}

void TProductNumberForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// CanEdit is looked at only here, so changing it while the dialog is open has no effect until the
// next show.
void TProductNumberForm::FormShow()
{
    Edit1->setText(m_text);
    Edit1->setReadOnly(!CanEdit);
    if (CanEdit) {
        applyProgramColors(Edit1, true);
    } else {
        // The same colour with and without focus keeps a read-only box from looking editable when
        // it is entered.
        Edit1->SetColor(ui::fromQColor(DefaultBrowseColor));
        Edit1->SetColorOnFocus(ui::fromQColor(DefaultBrowseColor));
    }
}

void TProductNumberForm::Button_okClick()
{
    // The text is handed over as typed, without conversion, so an emptied box gives an empty
    // string. With PriceText "12.5" and "13" typed, OK leaves "13" there; closing by the frame
    // leaves "12.5".
    m_text = Edit1->text();
    accept();
}

void TProductNumberForm::Button_CloseClick()
{
    reject();
}

TCostPriceForm::TCostPriceForm(QWidget *parent)
    : TProductNumberForm(parent, u8("产品成本价格输入、编辑、显示窗口"), u8("成本价格"), 12,
                         PriceText, {})
{
    setObjectName(QStringLiteral("CostPriceForm"));
}

// By the formula in the second note, an initial 100 with 50 received and 30 issued should match a
// current stock of 120.
TEndproduceInitNumberForm::TEndproduceInitNumberForm(QWidget *parent)
    : TProductNumberForm(parent, u8("产品初始库存数量输入、显示窗口"), u8("初始库存数量"), 15,
                         NumberText,
                         {u8("产品初始库存数量尽用于当前库存数量校验核对。"),
                          u8("产品初始库存数量+入库总数-出库总数=当前库存")})
{
    setObjectName(QStringLiteral("EndproduceInitNumberForm"));
}
