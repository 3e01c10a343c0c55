// The client card: the row read by its record id, shown read-only under the configured layout,
// with its region path, status strip, kind and points; nothing written.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "registers/partners/PartnerRecordsUnit.h"
#include "registers/partners/PartnerFieldsUnit.h"
#include "registers/fields/FieldConfigUnit.h"
#include "registers/partners/ShowPartnerFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Opens the read-only client card on seeded records and checks what it displays and that typing on
// it never reaches the client table. R1 has a known region and kind, while R2 carries codes that
// match no row. The fixture owns one open query on the field configuration and lends it to each
// card, so a test that changes the configuration rows must reopen that query before calling
// open(). Controls are then found by field name together with control kind.
class ShowClientFormTest : public FormsTest
{
protected:
    ShowClientFormTest()
    {
        SeedDefaultRows(ClientFieldMember());
        db.exec("INSERT INTO QX_CLIENT_REGION_TABLE (CLIENT_REGION_ID, CLIENT_REGION_NAME, PRIOR_ID) "
                "VALUES ('001', '华北', 'G001'), ('001001', '北京', '001')");
        db.exec("INSERT INTO QX_CLIENT_KIND_TABLE (CLIENT_KIND_ID, CLIENT_KIND_NAME) VALUES ('K1', '批发')");
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, "
                "STATUS, CLIENT_KIND_ID, CLIENT_INTEGRAL) VALUES "
                "('R1', 'C01', '甲公司', '001001', '未审核', 'K1', 12), "
                "('R2', 'C02', '乙公司', 'X9', '已审核', 'K0', 0)");
        config = OpenSql("ZIVavuRiroRizi", "SELECT  *  FROM  SYS_CLIENT_FIELD_TABLE ORDER BY FIELD_ORDER");
    }

    std::unique_ptr<TShowClientForm> open(const char *record)
    {
        auto card = std::make_unique<TShowClientForm>();
        // The record id and the configuration are set before the card is shown, since the tests
        // read its contents straight after showing.
        card->ClientRecordId = QString::fromLatin1(record);
        card->FieldDataSet = config.get();
        showActive(card.get());
        return card;
    }

    QString text(TShowClientForm &card, const char *field, TFieldControlKind kind)
    {
        auto *edit = qobject_cast<QLineEdit *>(card.FieldControl(field, kind));
        return edit ? edit->text() : QStringLiteral("<none>");
    }

    std::unique_ptr<TQuery> config;
    testhelpers::MessageResponder boxes;
};

TEST_F(ShowClientFormTest, ShowsTheRowItsRegionStatusKindAndPoints)
{
    auto card = open("R1");
    EXPECT_EQ(text(*card, "CLIENT_ID", TFieldControlKind::Plain), "C01");
    EXPECT_EQ(text(*card, "CLIENT_KIND_NAME", TFieldControlKind::Picker), u8s("批发"));
    // R1 stores only region 001001 (北京), whose PRIOR_ID is 001 (华北); the caption joins the names
    // from the top down without a separator.
    EXPECT_EQ(card->Label24->Caption(), u8s("华北北京"));
    EXPECT_EQ(card->Panel3->text(), u8s("未审核"));
    EXPECT_EQ(card->Panel3->palette().color(QPalette::Window), QColor(Qt::red));
    // Compared as a number, so 12 and 12.00 would both pass; the value comes from CLIENT_INTEGRAL.
    EXPECT_EQ(card->QXDBEdit_CLIENT_OWE_MONEY->text().toDouble(), 12);
    EXPECT_EQ(card->FieldControl("CLIENT_ADD", TFieldControlKind::Plain)->y(), 50);
    // Either hidden or disabled is enough; only a button that is both visible and enabled fails.
    for (TQXPanelButton *b : {card->Button_add, card->button_edit, card->button_delete, card->button_save})
        EXPECT_FALSE(b->isVisible() && b->isEnabled());
    // Typing changes nothing; F12 closes.
    testhelpers::commitText(card->NameEdit(), u8s("改名"));
    pressKey(card.get(), Qt::Key_F12);
    EXPECT_FALSE(card->isVisible());
    // Read after the card has closed, so a write made on closing would show up as well.
    EXPECT_EQ(GetSqlValue("ZIVavuRiroRizi", "SELECT CLIENT_NAME FROM QX_CLIENT_TABLE WHERE CLIENT_RECORD_ID = 'R1'"),
              u8s("甲公司"));
    // The configuration query belongs to the fixture, and closing the card must leave it open.
    EXPECT_TRUE(config->Active());
}

TEST_F(ShowClientFormTest, AnUnknownRegionOrKindShowsNothingAndAskedNoRegion)
{
    auto card = open("R2");
    // Region X9 and kind K0 have no rows in their tables; both must come out empty, without a
    // message box.
    EXPECT_EQ(card->Label24->Caption(), QString());
    EXPECT_EQ(text(*card, "CLIENT_KIND_NAME", TFieldControlKind::Picker), QString());
    EXPECT_EQ(card->Panel3->text(), u8s("已审核"));
    EXPECT_NE(card->Panel3->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(boxes.count(), 0);
}

// The card's own layout rules: plain boxes for dates, value lists and the employee, the kind
// kept as a never-typed edit, the name covering an empty slot 3 even without a name row, and
// the note after everything else in the tab order.
TEST_F(ShowClientFormTest, PlainBoxesTheNameOverAnEmptySlotThreeAndTheNoteLastInTabOrder)
{
    db.exec("DELETE FROM SYS_CLIENT_FIELD_TABLE WHERE FIELD_NAME = 'CLIENT_NAME'");
    db.exec("INSERT INTO SYS_CLIENT_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
            "FIELD_FIND_TYPE, FIELD_ORDER) VALUES ('CLIENT_DATE_FIELD1', '生日', 'Date', 'D', '9'), "
            "('CLIENT_TEXT_FIELD2', '行业', 'String', 'DT', '10')");
    db.exec("UPDATE QX_CLIENT_TABLE SET CLIENT_DATE_FIELD1 = '2026-05-01', CLIENT_TEXT_FIELD2 = '五金', "
            "CLIENT_EMPLOYEE_NAME = '李四' WHERE CLIENT_RECORD_ID = 'R1'");
    // The query was opened in the constructor, before the rows above were changed, so it is
    // reopened for the card to see them.
    config->Close();
    config->Open();
    auto card = open("R1");
    struct Case { const char *field; TFieldControlKind kind; const char *value; };
    for (const Case &c : {Case{"CLIENT_DATE_FIELD1", TFieldControlKind::Date, "2026"},
                          Case{"CLIENT_TEXT_FIELD2", TFieldControlKind::ValueList, "五金"},
                          Case{"CLIENT_EMPLOYEE_NAME", TFieldControlKind::Picker, "李四"}}) {
        QWidget *w = card->FieldControl(c.field, c.kind);
        ASSERT_NE(w, nullptr) << c.field;
        // The fields are requested by their Date, ValueList and Picker kinds, yet the control must
        // be a plain edit and not a combo edit.
        EXPECT_NE(qobject_cast<TQXDBEdit *>(w), nullptr) << c.field;
        EXPECT_EQ(qobject_cast<TQXDBComboEdit *>(w), nullptr) << c.field;
        EXPECT_TRUE(w->isVisible()) << c.field;
        // Looks for a part of the text, so the date 2026-05-01 passes on its year whatever display
        // format the box uses.
        EXPECT_TRUE(qobject_cast<QLineEdit *>(w)->text().contains(u8s(c.value))) << c.field;
    }
    EXPECT_NE(qobject_cast<TQXDBComboEdit *>(card->FieldControl("CLIENT_KIND_NAME", TFieldControlKind::Picker)),
              nullptr);
    EXPECT_EQ(card->SlotLabel(3)->text(), u8s("未定义"));
    EXPECT_EQ(card->NameEdit()->width(), 336);
    EXPECT_EQ(card->Layout().Controls()[0].FieldName, "CLIENT_ID");
    for (const TPlacedControl &c : card->Layout().Controls())
        if (c.FieldName == "CLIENT_TEXT_NOTE") {
            EXPECT_EQ(c.TabOrder, 26);
        }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
}

} // namespace
