// The client kinds window driven offscreen: generated ids, the unique name, the rate and order
// stored, the delete refused while a client carries the kind.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXQueryUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "platform/data/Field.h"
#include "component/grid/QXNDBGridUnit.h"
#include "registers/clientkinds/ClientKindFormUnit.h"

#include <QDate>

using testhelpers::MessageResponder;

namespace {

class ClientKindFormTest : public FormsTest
{
protected:
    ClientKindFormTest()
    {
        // The members are already built when this body runs, so the rights are granted after the
        // form's construction but before it is shown.
        const QString y = u8s("是");
        grant(5, 6, {y, y, y, y, y, y, y});
        showActive(&form);
    }
    QString one(const char *sql) { return db.value(u8s(sql)).toString(); }
    // Drives one whole insert through the controls, as a user would. A failed ASSERT here leaves
    // this helper but not the test that called it. The caller checks the result of the save, since
    // some calls expect it to be refused.
    void addKind(const char *name, const char *rate, const char *order)
    {
        form.button_add->click();
        ASSERT_EQ(form.Query->State(), dsInsert);
        testhelpers::commitText(form.KindNameEdit, u8s(name));
        testhelpers::commitText(form.RateEdit, rate);
        testhelpers::commitText(form.OrderEdit, order);
        form.button_save->click();
    }

    // Declared before the form, so it is in place when the form is built and still there when the
    // form is destroyed; no box from either step can become a real window.
    MessageResponder boxes;
    TClientKindForm form;
};

TEST_F(ClientKindFormTest, KindsGetYearIdsAndKeepRateOrderAndUniqueName)
{
    addKind("批发", "90", "1");
    addKind("零售", "", "2");
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
    const QString year = QString::number(QDate::currentDate().year());
    // The ids are the current year and a six-digit number, so the first kind of 2024 would be
    // 2024000001. IFNULL is needed because in SQL joining a NULL rate would turn the whole row's
    // text into NULL. The rate left empty must be stored as NULL, not as 0.
    EXPECT_EQ(one("SELECT GROUP_CONCAT(CLIENT_KIND_ID || '|' || CLIENT_KIND_NAME || '|' || "
                  "IFNULL(CLIENT_KICKBACK_RATE, 'null') || '|' || CLIENT_KIND_ORDER || '|' || "
                  "CREATE_NAME, ';') FROM (SELECT * FROM QX_CLIENT_KIND_TABLE ORDER BY 1)"),
              year + u8s("000001|批发|90.0|1|张三;") + year + u8s("000002|零售|null|2|张三"));

    struct Case { const char *name, *message; };
    for (const Case &c : {Case{"批发", "客户类别重复"}, {"", "客户类别必须有一个值"}}) {
        SCOPED_TRACE(c.message);
        boxes.clear();
        addKind(c.name, "80", "3");
        EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)});
        EXPECT_EQ(form.Query->State(), dsInsert);
        // A refused save leaves the query in insert state. Cancelling drops the row, so the next
        // case, and the edit further down, start from a clean list of two.
        form.button_cancel->click();
    }
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_KIND_TABLE"), "2");

    // Renaming a kind to its own name is no duplicate; an edit stamps the editor.
    boxes.clear();
    form.Query->First();
    form.button_edit->click();
    testhelpers::commitText(form.KindNameEdit, u8s("批发"));
    testhelpers::commitText(form.NoteEdit, u8s("大客户"));
    form.button_save->click();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(one("SELECT NOTE || '|' || EDIT_NAME FROM QX_CLIENT_KIND_TABLE WHERE CLIENT_KIND_ORDER = 1"),
              u8s("大客户|张三"));
    auto shown = [this](const char *field) {
        // VisualIndexOf gives a negative value for a column that is not there, which counts as not
        // shown.
        const int column = form.DBGrid->VisualIndexOf(field);
        return column >= 0 && form.DBGrid->ColumnVisible(column);
    };
    EXPECT_FALSE(shown("CLIENT_KIND_ID"));
    EXPECT_TRUE(shown("CLIENT_KICKBACK_RATE"));
}

TEST_F(ClientKindFormTest, AKindAClientCarriesIsKeptUntilTheClientChangesKind)
{
    db.exec(u8s("INSERT INTO QX_CLIENT_KIND_TABLE (CLIENT_KIND_ID, CLIENT_KIND_NAME) VALUES "
                "('K1', '批发'), ('K2', '零售')"));
    db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_KIND_ID) "
            "VALUES ('C1', '001', 'A', 'K1')");
    // The rows were written straight to the database, past the form's query, so it has to be
    // reopened before Locate can find K1.
    form.Query->CloseData();
    form.Query->OpenData();
    ASSERT_TRUE(form.Query->Locate("CLIENT_KIND_ID", "K1"));
    form.button_delete->click();
    // A single box, the refusal: the check for clients comes before the question, so the user is
    // not asked to confirm a delete that cannot happen.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u8s("已有客户属于该客户类别,不能删除该客户类别"));
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_KIND_TABLE"), "2");

    // Moving the one client to K2 frees K1. The same delete now asks, and Yes removes K1 alone.
    db.exec("UPDATE QX_CLIENT_TABLE SET CLIENT_KIND_ID = 'K2'");
    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes);
    form.button_delete->click();
    EXPECT_EQ(boxes.texts(), QStringList{u8s("请确认是否删除 ?")});
    EXPECT_EQ(one("SELECT GROUP_CONCAT(CLIENT_KIND_ID) FROM QX_CLIENT_KIND_TABLE"), "K2");
}

TEST_F(ClientKindFormTest, WithNoKindsDeleteDoesNothingAndNavigationTellsSo)
{
    EXPECT_TRUE(form.button_First->isVisibleTo(&form));
    EXPECT_FALSE(form.button_find->isVisibleTo(&form));
    EXPECT_FALSE(form.button_print->isVisibleTo(&form));
    form.button_delete->click();
    EXPECT_EQ(boxes.count(), 0);
    // Calls the handler directly, so the message is checked whether or not the button would accept
    // a click on an empty list.
    form.button_next->OnClick(&form);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("没有数据记录")});
}

} // namespace
