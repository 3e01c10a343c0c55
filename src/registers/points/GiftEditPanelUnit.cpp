/*
 * Builds the captioned edits of one gift record, binds them to the window's data source and keeps
 * unit price, quantity and value in step while a row is added or edited. The pickers and the
 * arithmetic write into the query's fields, not into the edits, but read the edits' text, so a
 * calculation relies on a bound edit already showing the field written just before it. Each write
 * is preceded by the Editing check, because the query can be absent, closed or merely browsing.
 */
#include "registers/points/GiftEditPanelUnit.h"

#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/SelectDateUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/grid/QXDataSourceUnit.h"
#include "platform/data/Field.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "registers/points/ClientPointsUnit.h"
#include "registers/points/SelectGiftNameFormUnit.h"

#include <QGridLayout>
#include <QLabel>

TGiftEditPanel::TGiftEditPanel(QWidget *parent, TQXDataSource *dataSource, TQXQuery *gifts,
                               std::function<TRightData()> rights)
    : QObject(parent), m_gifts(gifts), m_rights(std::move(rights))
{
    Layout = new QGridLayout;
    Layout->setContentsMargins(4, 2, 4, 2);
    int slot = 0;
    // Four caption and edit pairs make a row, with two grid columns to a slot; a wider edit also
    // covers the caption columns it spans. The gift name sits at slot 2 with a span of 2: its
    // caption is in column 4 and its edit takes the 3 columns 5 to 7.
    auto place = [this, parent, &slot](const char *caption, QWidget *edit, int span = 1) {
        auto *label = new QLabel(u8(caption), parent);
        Layout->addWidget(label, slot / 4, (slot % 4) * 2);
        Layout->addWidget(edit, slot / 4, (slot % 4) * 2 + 1, 1, span * 2 - 1);
        slot += span;
        return label;
    };
    auto bind = [dataSource](auto *edit, const char *field, int maxLength, TEditTypes type) {
        edit->setObjectName(QString::fromLatin1(field));
        edit->SetDataSource(dataSource);
        edit->SetDataField(QString::fromLatin1(field));
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        edit->SetEditType(type);
        return edit;
    };
    GiftIdEdit = bind(new TQXDBEdit(parent), "GIFT_ID", 12, etFloat);
    DateEdit = bind(new TQXDBComboEdit(parent), "GIFT_DATE", 0, etDate);
    DateEdit->SetGlyphKind(gkEllipsis);
    NameEdit = bind(new TQXDBComboEdit(parent), "GIFT_NAME", 0, etString);
    NameEdit->SetGlyphKind(gkEllipsis);
    PriceEdit = bind(new TQXDBEdit(parent), "GIFT_PRICE", 9, etFloat);
    NumberEdit = bind(new TQXDBEdit(parent), "GIFT_NUMBER", 9, etFloat);
    MoneyEdit = bind(new TQXDBEdit(parent), "GIFT_MONEY", 9, etFloat);
    IntegralEdit = bind(new TQXDBEdit(parent), "GIFT_INTEGRAL", 9, etFloat);
    NoteEdit = bind(new TQXDBEdit(parent), "NOTE", 0, etString);
    GiftIdLabel = place("赠送编号", GiftIdEdit);
    place("赠送日期", DateEdit);
    place("礼品名称", NameEdit, 2);
    place("礼品单价", PriceEdit);
    place("赠送数量", NumberEdit);
    place("礼品价值", MoneyEdit);
    place("消费积分", IntegralEdit);
    place("备注", NoteEdit, 4);

    DateEdit->OnButtonClick = [this](QObject *) {
        PickGiftDate();
        DateEdit->setFocus();
    };
    // The focus is held when no date was written; outside an edit `keepFocus` stays as it was
    // passed in.
    DateEdit->OnSelect = [this](QObject *, bool &keepFocus) {
        if (Editing())
            keepFocus = !PickGiftDate();
    };
    NameEdit->OnButtonClick = [this](QObject *) { PickGiftName(); };
    NameEdit->OnSelect = [this](QObject *, bool &keepFocus) {
        // Only an empty name opens the catalogue from the keyboard; after it the focus stays
        // where the catalogue left it.
        if (Editing() && NameEdit->text().trimmed().isEmpty()) {
            PickGiftName();
            keepFocus = true;
        }
    };
    // textEdited is raised by typing and not by text the program sets, so the fields these
    // handlers write do not start them again.
    connect(PriceEdit, &QLineEdit::textEdited, this, [this] { PriceChanged(); });
    connect(NumberEdit, &QLineEdit::textEdited, this, [this] { NumberEdited(); });
    connect(MoneyEdit, &QLineEdit::textEdited, this, [this] { MoneyEdited(); });
}

// The edit is its window's focus child (typing reaches it).
static bool HoldsFocus(const QWidget *edit)
{
    // A window remembers its focus child while it is inactive, when hasFocus() would answer false.
    return edit->window()->focusWidget() == edit;
}

bool TGiftEditPanel::Editing() const
{
    return m_gifts && m_gifts->Active() &&
           (m_gifts->State() == dsEdit || m_gifts->State() == dsInsert);
}

void TGiftEditPanel::SetAutoNumber(bool on)
{
    const QString blue = on ? QStringLiteral("color: blue") : QString();
    GiftIdLabel->setStyleSheet(blue);
    GiftIdEdit->setStyleSheet(blue);
    // Tag 3: the data source keeps it read-only and out of the tab order in every state.
    ui::setTag(GiftIdEdit, on ? 3 : 0);
    GiftIdEdit->setFocusPolicy(on ? Qt::ClickFocus : Qt::StrongFocus);
}

void TGiftEditPanel::SetField(const char *field, const QString &value)
{
    m_gifts->FieldByName(QString::fromLatin1(field))->SetAsString(value);
}

bool TGiftEditPanel::PickGiftDate()
{
    if (!Editing())
        return false;
    const QString date = PickDate(DateEdit->text(), CurrentWorkingDate);
    if (date.isEmpty())
        return false;
    SetField("GIFT_DATE", date);
    return true;
}

bool TGiftEditPanel::PickGiftName()
{
    if (!Editing())
        return false;
    const auto gift = PickGiftFromCatalogue(NameEdit->window(), NameEdit->text(), m_rights());
    if (!gift)
        return false;
    SetField("GIFT_NAME", gift->Name);
    SetField("GIFT_PRICE", gift->Price);
    // The picked price arrives without typing, so no signal recalculates the value; it has to be
    // done here.
    PriceChanged();
    PriceEdit->setFocus();
    return true;
}

// Unlike the two handlers below it has no focus test, since it also runs after a pick from the
// catalogue and after a typed value, when the focus is not on the price.
void TGiftEditPanel::PriceChanged()
{
    if (!Editing())
        return;
    SetField("GIFT_MONEY", GiftMoney(PriceEdit->text(), NumberEdit->text()));
}

void TGiftEditPanel::NumberEdited()
{
    if (Editing() && HoldsFocus(NumberEdit))
        SetField("GIFT_MONEY", GiftMoney(PriceEdit->text(), NumberEdit->text()));
}

void TGiftEditPanel::MoneyEdited()
{
    // With a value of 10 typed for a quantity of 3, the price becomes 3.33 and the value is then
    // rewritten as 9.99.
    if (!Editing() || !HoldsFocus(MoneyEdit))
        return;
    // The price follows the value (cleared without a quantity), and the value then follows
    // the price as after any change of it.
    SetField("GIFT_PRICE", GiftPriceFromMoney(MoneyEdit->text(), NumberEdit->text()));
    PriceChanged();
}
