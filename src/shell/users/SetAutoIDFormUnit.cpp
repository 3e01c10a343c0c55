/*
 * Shows the program's numbering, price and payment settings as check boxes and radio groups and
 * writes them back together. Switches() pairs the boxes with their setting names and serves both
 * loading and saving, so the two directions cannot drift apart. The radio groups work by item
 * number, and that number is what is stored. FormShow fills the controls on the first show;
 * Button_okClick saves the settings, updates the program-wide variables and closes, and reject()
 * leads to it too.
 */
#include "shell/users/SetAutoIDFormUnit.h"

#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXSettingUnit.h"
#include "platform/ui/WindowFrame.h"
#include "shell/main/ProgramWindowsUnit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

// Constructing this static object ties the key SetAutoID to the maker of the form.
static const TProgramWindowRegistrar registrar(SystemFormKey::SetAutoID, OwnerWindow<TSetAutoIDForm>);

TSettingRadioGroup::TSettingRadioGroup(QWidget *parent, const QString &title,
                                       const QStringList &items)
    : m_box(new QGroupBox(title, parent)), m_group(new QButtonGroup(m_box))
{
    auto *layout = new QVBoxLayout(m_box);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], m_box);
        // The button's id is its position in the list, so item 0 is the first text. Stored
        // settings hold these numbers, so reordering the texts would change what a saved value
        // means.
        m_group->addButton(button, i);
        layout->addWidget(button);
    }
}

int TSettingRadioGroup::ItemIndex() const
{
    // Gives -1 when no button is chosen; Button_okClick relies on that.
    return m_group->checkedId();
}

void TSettingRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *button = m_group->button(index)) {
        button->setChecked(true);
        return;
    }
    // No item: clear the choice (an exclusive group does not let its last button go).
    m_group->setExclusive(false);
    // With the group exclusive, Qt would refuse to untick the chosen button, so exclusivity is off
    // just for this loop.
    for (QAbstractButton *button : m_group->buttons())
        button->setChecked(false);
    m_group->setExclusive(true);
}

void TSettingRadioGroup::Choose(int index)
{
    // Unlike SetItemIndex, click() also sends the button's clicked signal; an index without a
    // button does nothing.
    if (QAbstractButton *button = m_group->button(index))
        button->click();
}

namespace {
int roundedSetting(const QString &name)
{
    // lround rounds to the nearest whole number with halves away from zero: 1 stays 1 and 1.5
    // becomes 2. A plain cast would cut 1.5 to 1.
    return int(std::lround(StrToMoney(GetSetting(name))));
}
} // namespace

TSetAutoIDForm::TSetAutoIDForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("编号方式和销售收款及采购付款方式设置窗口"));
    // A dialog border without system buttons, centred on the screen.
    ui::setWindowBorder(this, ui::TWindowBorder::DialogBare);
    ui::placeCentredOnScreen(this);

    // The captions are plain UTF-8 literals and need fromUtf8. The boxes start as children of the
    // window and move to the group box when its layout takes them.
    auto box = [this](const char *caption) { return new QCheckBox(QString::fromUtf8(caption), this); };
    auto *layout = new QVBoxLayout(this);
    auto *numbering = new QGroupBox(this);
    auto *left = new QVBoxLayout(numbering);
    left->addWidget(new QLabel(QStringLiteral("1. 编号方式设置"), numbering));
    CheckBox3 = box("系统自动填写员工编号");
    CheckBox4 = box("系统自动填写产品编号");
    CheckBox1 = box("系统自动填写客户编号");
    CheckBox9 = box("系统自动填写厂商编号");
    CheckBox8 = box("系统自动填写产品销售单编号");
    CheckBox10 = box("系统自动填写产品销售收款单编号");
    CheckBox11 = box("系统自动填写产品采购单编号");
    CheckBox12 = box("系统自动填写产品采购付款单编号");
    CheckBox2 = box("系统自动填写产品其它入出库单编号");
    CheckBox5 = box("统计产品采购销售数据时统计型号规格");
    CheckBox6 = box("产品进出台帐不需要型号规格字段");
    CheckBox7 = box("不按财务格式显示金额");
    CheckBox13 = box("系统自动填写客户礼品赠送编号");
    for (QCheckBox *b : {CheckBox3, CheckBox4, CheckBox1, CheckBox9, CheckBox8, CheckBox10,
                         CheckBox11, CheckBox12, CheckBox2, CheckBox5, CheckBox6, CheckBox7,
                         CheckBox13})
        left->addWidget(b);
    // The title and its boxes stay together at the top when the right column is taller.
    left->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(numbering);
    auto *right = new QVBoxLayout;
    RadioGroup4 = new TSettingRadioGroup(this, QStringLiteral("2. 其它产品入库价格设置"),
                                         {QStringLiteral("入库价格填写库存产品成本价格"),
                                          QStringLiteral("入库价格填写库存产品销售价格")});
    RadioGroup5 = new TSettingRadioGroup(this, QStringLiteral("3. 其它产品出库价格设置"),
                                         {QStringLiteral("出库价格填写库存产品成本价格"),
                                          QStringLiteral("出库价格填写库存产品销售价格")});
    CheckBox14 = box("按日期大小升序排序");
    RadioGroup1 = new TSettingRadioGroup(this, QStringLiteral("4. 销售收款方式设置"),
                                         {QStringLiteral("无收款单 现款现货销售"),
                                          QStringLiteral("有收款单 按销售单收款")});
    RadioGroup2 = new TSettingRadioGroup(this, QStringLiteral("5. 采购付方式设置"),
                                         {QStringLiteral("无付款单 现款现货采购"),
                                          QStringLiteral("有付款单 按采购单付款")});
    RadioGroup3 = new TSettingRadioGroup(
        this, QStringLiteral("6. 库存产品价格设置"),
        {QStringLiteral("人工输入库存产品成本价格"),
         QStringLiteral("按最新采购价格修改库存产品成本价格"),
         QStringLiteral("按期末加权平均价格修改库存产品成本价格"),
         QStringLiteral("按移动加权平均价格修改库存产品成本价格")});
    right->addWidget(RadioGroup4->box());
    right->addWidget(RadioGroup5->box());
    right->addWidget(CheckBox14);
    right->addWidget(RadioGroup1->box());
    right->addWidget(RadioGroup2->box());
    right->addWidget(RadioGroup3->box());
    top->addLayout(right);
    layout->addLayout(top);
    Button_ok = new QPushButton(QStringLiteral("确定"), this);
    // Without this the dialog would make the button its default, and Enter pressed elsewhere in
    // the window would save and close.
    Button_ok->setAutoDefault(false);
    layout->addWidget(Button_ok, 0, Qt::AlignHCenter);
    connect(Button_ok, &QPushButton::clicked, this, &TSetAutoIDForm::Button_okClick);
    ui::holdWindowSize(this);
}

TSetAutoIDForm::~TSetAutoIDForm()
{
    // TSettingRadioGroup is not a QObject, so no Qt parent deletes it. It has no destructor of its
    // own, so deleting it here leaves the box and its buttons to the window.
    for (TSettingRadioGroup *g : {RadioGroup1, RadioGroup2, RadioGroup3, RadioGroup4, RadioGroup5})
        delete g; // the group boxes themselves belong to the window
}

// A new switch box needs an entry here to be loaded and saved. CheckBox7 and CheckBox14 also drive
// FinancialFormat and DateDescending, which Button_okClick sets separately.
QList<TSetAutoIDForm::TSwitch> TSetAutoIDForm::Switches() const
{
    return {{CheckBox13, QStringLiteral("客户礼品赠送管理")},
            {CheckBox7, QStringLiteral("非财务格式")},
            {CheckBox6, QStringLiteral("台帐型号规格")},
            {CheckBox1, QStringLiteral("客户资料管理")},
            {CheckBox8, QStringLiteral("产品销售单")},
            {CheckBox10, QStringLiteral("销售收款编号")},
            {CheckBox9, QStringLiteral("厂商资料管理")},
            {CheckBox11, QStringLiteral("产品采购单")},
            {CheckBox12, QStringLiteral("采购付款编号")},
            {CheckBox2, QStringLiteral("产品入出库单据")},
            {CheckBox4, QStringLiteral("产品编号")},
            {CheckBox3, QStringLiteral("员工编号")},
            {CheckBox5, QStringLiteral("产品规格字段")},
            {CheckBox14, QStringLiteral("日期升序排序")}};
}

void TSetAutoIDForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event at every show. Loading on the first one alone keeps the user's unsaved
    // ticks if the window is hidden and shown again.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TSetAutoIDForm::FormShow()
{
    for (const TSwitch &s : Switches())
        s.box->setChecked(GetSettingFlag(s.name));
    // These two modes are read from the settings here; the other three groups take the values
    // already held in the program-wide variables.
    InPriceMode = roundedSetting(QStringLiteral("入库价格方式"));
    OutPriceMode = roundedSetting(QStringLiteral("出库价格方式"));
    RadioGroup1->SetItemIndex(SaleReceiptMode);
    RadioGroup2->SetItemIndex(PurchasePaymentMode);
    RadioGroup3->SetItemIndex(CostPriceMethod);
    RadioGroup4->SetItemIndex(InPriceMode);
    RadioGroup5->SetItemIndex(OutPriceMode);
    // Replaces the tick the loop above gave this box, so the order in force wins over the stored
    // flag. The box means ascending and the variable descending, hence the negation.
    CheckBox14->setChecked(!DateDescending);
}

void TSetAutoIDForm::Button_okClick()
{
    // A setting that cannot be written has been reported by SaveSetting; the rest still go.
    for (const TSwitch &s : Switches())
        (void)SaveSetting(s.name, s.box->isChecked() ? QStringLiteral("是") : QStringLiteral("否"));
    // Both boxes state the opposite of their variable: ticking CheckBox7 stores 是 and sets
    // FinancialFormat to false.
    FinancialFormat = !CheckBox7->isChecked();
    DateDescending = !CheckBox14->isChecked();

    // A group with no choice keeps the present value rather than storing -1.
    auto chosen = [](TSettingRadioGroup *group, int present) {
        // Example: with CostPriceMethod at 7, group 3 has items 0 to 3 and shows no choice,
        // ItemIndex() gives -1, and 7 is kept and written back.
        const int index = group->ItemIndex();
        return index < 0 ? present : index;
    };
    SaleReceiptMode = chosen(RadioGroup1, SaleReceiptMode);
    PurchasePaymentMode = chosen(RadioGroup2, PurchasePaymentMode);
    CostPriceMethod = chosen(RadioGroup3, CostPriceMethod);
    InPriceMode = chosen(RadioGroup4, InPriceMode);
    OutPriceMode = chosen(RadioGroup5, OutPriceMode);
    (void)SaveSetting(QStringLiteral("销售收款方式"), QString::number(SaleReceiptMode));
    (void)SaveSetting(QStringLiteral("采购付款方式"), QString::number(PurchasePaymentMode));
    (void)SaveSetting(QStringLiteral("成本价格方式"), QString::number(CostPriceMethod));
    (void)SaveSetting(QStringLiteral("入库价格方式"), QString::number(InPriceMode));
    (void)SaveSetting(QStringLiteral("出库价格方式"), QString::number(OutPriceMode));
    // done() is called directly, so this does not pass through reject() again. The dialog's result
    // is Accepted on this path, also after Escape.
    done(QDialog::Accepted);
}

void TSetAutoIDForm::reject()
{
    // QDialog sends Escape and the closing of a visible window here, so both save; this window has
    // no way to leave without writing.
    Button_okClick();
}

