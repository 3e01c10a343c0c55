// The list's commands around its rows, behind the register's strip buttons: the document and
// picture lists of a row (refused on an empty list, headed by the partner and the row, adding
// by the list's edit right), the find (bound values, "全部数据", the spare text fields' own
// value lists), the sort question, and the print handed to the report chooser.
#include "SubrecordTestSupport.h"

#include "attachments/windows/AttachmentListForm.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/dialogs/SelectFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"

#include <QApplication>
#include <QTimer>

namespace {

class ListCommandsTest : public SubrecordTest
{
protected:
    void SetUp() override
    {
        db.exec("INSERT INTO QX_CLIENT_TRUCK_TABLE (CLIENT_RECORD_ID, TRUCK_RECORD_ID, TRUCK_NAME, STATUS) "
                "VALUES ('C1', 'T1', '赵六', '未审核')");
        db.exec("INSERT INTO QX_CLIENT_DEMAND_TABLE (CLIENT_RECORD_ID, DEMAND_RECORD_ID, DEMAND_ID, DEMAND_NAME, "
                "STATUS) VALUES ('C1', 'A1', 'N1', '回访', '未审核')");
        db.exec("INSERT INTO QX_PROVIDER_TRUCK_TABLE (PROVIDER_RECORD_ID, TRUCK_RECORD_ID, TRUCK_NAME, STATUS) "
                "VALUES ('V1', 'T2', '钱七', '未审核')");
        db.exec("INSERT INTO QX_PROVIDER_DEMAND_TABLE (PROVIDER_RECORD_ID, DEMAND_RECORD_ID, DEMAND_NAME, STATUS) "
                "VALUES ('V1', 'A2', '送样', '未审核')");
    }

    // The heading and the add button of the attachment list that `button` of the list opens.
    struct Seen
    {
        bool shown = false;
        QString heading;
        bool add = false;
    };
    static Seen attachments(TQXPanelButton *button)
    {
        Seen seen;
        whenModalShownAs<TAttachmentListForm>([&seen](TAttachmentListForm *files) {
            testhelpers::processEvents();
            seen.shown = true;
            seen.heading = files->Label24->Caption();
            seen.add = files->button_add->isEnabled();
            files->done(QDialog::Rejected);
        });
        button->click();
        testhelpers::processEvents();
        return seen;
    }
    // Whether `button` opens an attachment list where none may open; one that opens is closed
    // at once. The watch ends with the call, so no watcher outlives the test.
    static bool opensAttachments(TQXPanelButton *button)
    {
        bool shown = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&shown] {
            if (auto *files = qobject_cast<TAttachmentListForm *>(QApplication::activeModalWidget())) {
                shown = true;
                files->done(QDialog::Rejected);
            }
        });
        watch.start();
        button->click();
        testhelpers::processEvents();
        return shown;
    }
};

// With the seeded layouts (no number column) each list names the row by its name; the client
// affair documents name it by its number alone, after its caption.
TEST_F(ListCommandsTest, EveryDocumentAndPictureListNamesItsRow)
{
    const struct
    {
        bool client;
        const char *button;
        const char *documents, *pictures;
    } cases[] = {
        {true, "SpeedButton5", "客户编号:K01  客户名称:乙店  姓名:赵六", "客户编号:K01  客户名称:乙店  姓名:赵六"},
        {true, "SpeedButton7", ":N1  客户编号:K01  客户名称:乙店", "客户编号:K01  客户名称:乙店  事务名称:回访"},
        {false, "SpeedButton5", "厂商编号:P01  厂商名称:甲厂  姓名:钱七", "厂商编号:P01  厂商名称:甲厂  姓名:钱七"},
        {false, "SpeedButton7", "厂商编号:P01  厂商名称:甲厂  事务名称:送样", "厂商编号:P01  厂商名称:甲厂  事务名称:送样"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.client ? "client " : "provider ") + c.button);
        inList(c.client ? clients() : providers(), c.button, [&](TSubrecordListForm &list) {
            const Seen documents = attachments(list.button_File);
            EXPECT_TRUE(documents.shown);
            EXPECT_EQ(documents.heading, u8s(c.documents));
            const Seen pictures = attachments(list.button_Picture);
            EXPECT_TRUE(pictures.shown);
            EXPECT_EQ(pictures.heading, u8s(c.pictures));
            EXPECT_TRUE(list.button_File->isEnabled() && list.button_Picture->isEnabled());
        });
    }
}

// The lists add, change and delete attachments by the register's edit right, not its add right;
// an empty list refuses with its title.
TEST_F(ListCommandsTest, AttachmentsFollowTheEditRightAndAnEmptyListRefuses)
{
    TPartnerForm *form = clients();
    ASSERT_TRUE(form);
    const TRightData all = form->Rights;
    for (const bool edit : {true, false}) {
        form->Rights = all;
        form->Rights.Add = !edit;
        form->Rights.Edit = edit;
        inList(form, "SpeedButton5", [&](TSubrecordListForm &list) {
            EXPECT_EQ(attachments(list.button_File).add, edit);
            EXPECT_EQ(attachments(list.button_Picture).add, edit);
        });
    }
    form->Rights = all;
    db.exec("DELETE FROM QX_CLIENT_TRUCK_TABLE");
    inList(form, "SpeedButton5", [&](TSubrecordListForm &list) {
        EXPECT_FALSE(opensAttachments(list.button_File));
        EXPECT_EQ(lastBox(), u8s("没有客户联系人员记录,不能有客户联系人员电子文档"));
        EXPECT_FALSE(opensAttachments(list.button_Picture));
        EXPECT_EQ(lastBox(), u8s("没有客户联系人员记录,不能有客户联系人员图片资料"));
    });
}

// A find keeps the typed value a bound value (a quote in it finds the row), "全部数据" brings
// every row of the partner back, and a spare text field's value button offers the list's own
// value list.
TEST_F(ListCommandsTest, TheFindBindsItsValuesAndOffersTheListsOwnValueLists)
{
    db.exec("INSERT INTO QX_CLIENT_TRUCK_TABLE (CLIENT_RECORD_ID, TRUCK_RECORD_ID, TRUCK_NAME, STATUS) "
            "VALUES ('C1', 'T3', 'O''Neil', '未审核'), ('C2', 'T4', 'O''Neil', '未审核')");
    db.exec("INSERT INTO QX_CTRUCK_TEXT_FIELD1_TABLE (TRUCK_TEXT_FIELD1) VALUES ('男')");
    db.exec("INSERT INTO QX_PTRUCK_TEXT_FIELD1_TABLE (TRUCK_TEXT_FIELD1) VALUES ('女')");
    auto names = [](TSubrecordListForm &list) {
        QStringList out;
        for (list.Query->First(); !list.Query->Eof(); list.Query->Next())
            out << list.Query->FieldByName("TRUCK_NAME")->AsString();
        return out;
    };
    inList(clients(), "SpeedButton5", [&](TSubrecordListForm &list) {
        whenModalShownAs<TQXFindForm>([](TQXFindForm *f) {
            f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(u8s("姓名")));
            f->ComboBox2->setCurrentIndex(f->ComboBox2->findText(u8s("等于")));
            f->TextEdit->setText("O'Neil");
            testhelpers::clickButton(f, u8s("增加"));
            testhelpers::clickButton(f, u8s("确认"));
        });
        list.button_find->click();
        testhelpers::processEvents();
        EXPECT_EQ(names(list), QStringList{"O'Neil"});
        whenModalShownAs<TQXFindForm>([](TQXFindForm *f) { testhelpers::clickButton(f, u8s("全部数据")); });
        list.button_find->click();
        testhelpers::processEvents();
        EXPECT_EQ(names(list).size(), 2);
        // The contacts' own list of 性别: the providers' value is not there, its own is.
        QString value = u8s("女"), id;
        QString field = QStringLiteral("TRUCK_TEXT_FIELD1");
        TSqlCondition condition;
        boxes.clear();
        list.FindFormDialog->PopupWindow(value, id, field, condition);
        EXPECT_EQ(boxes.texts(), QStringList{u8s("不能找到符合查找条件的性别")});
        value.clear();
        whenModalShown([](QDialog *d) { d->accept(); });
        list.FindFormDialog->PopupWindow(value, id, field, condition);
        EXPECT_EQ(value, u8s("男"));
    });
}

// With two sortable fields the order is asked once, when the list first shows; with one it
// is not asked and the rows go by number.
TEST_F(ListCommandsTest, TheSortOrderIsAskedOnceWithTwoSortableFields)
{
    db.exec("INSERT INTO QX_CLIENT_TRUCK_TABLE (CLIENT_RECORD_ID, TRUCK_RECORD_ID, TRUCK_ID, TRUCK_NAME, STATUS) "
            "VALUES ('C1', 'T5', 'Z9', '丁一', '未审核')");
    db.exec("INSERT INTO SYS_CLIENT_TRUCK_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
            "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_ORDER, FIELD_ORDER_TYPE) VALUES "
            "('TRUCK_ID', '编号', 'String', 'T', 20, 10, 1, '是'), ('TRUCK_NAME', '姓名', 'String', 'T', 50, 15, 2, '是')");
    TPartnerForm *form = clients();
    int asked = 0;
    QStringList offered;
    whenModalShown([&](QDialog *d) {
        ++asked;
        auto *choice = qobject_cast<TSelectItemBase *>(d);
        ASSERT_TRUE(choice) << d->metaObject()->className();
        for (int i = 0; i < choice->RadioGroup->Count(); ++i)
            offered << choice->RadioGroup->Item(i);
        choice->RadioGroup->SetItemIndex(1);
        choice->Button_ok->click();
    });
    inList(form, "SpeedButton5", [&](TSubrecordListForm &list) {
        EXPECT_EQ(asked, 1);
        list.Query->First();
        EXPECT_EQ(list.Query->FieldByName("TRUCK_NAME")->AsString(), u8s("丁一")); // by name
        whenModalShownAs<TQXFindForm>([](TQXFindForm *f) { testhelpers::clickButton(f, u8s("全部数据")); });
        list.button_find->click();
        testhelpers::processEvents();
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(offered, QStringList({u8s("按编号排序"), u8s("按姓名排序")}));
    // One sortable field: no question, by number.
    db.exec("UPDATE SYS_CLIENT_TRUCK_FIELD_TABLE SET FIELD_ORDER_TYPE = '' WHERE FIELD_NAME = 'TRUCK_NAME'");
    inList(form, "SpeedButton5", [&](TSubrecordListForm &list) {
        list.Query->First();
        EXPECT_EQ(list.Query->FieldByName("TRUCK_NAME")->AsString(), u8s("赵六"));
        list.Query->Last();
        EXPECT_EQ(list.Query->FieldByName("TRUCK_ID")->AsString(), "Z9");
    });
    EXPECT_EQ(asked, 1);
}

// The partner register's find offers a spare text field's own value list, by the field's whole
// number; a field without a value list gets none (before, the last digit chose the list).
TEST_F(ListCommandsTest, ThePartnerFindPicksFromTheFieldsOwnValueList)
{
    TPartnerForm *form = providers();
    ASSERT_TRUE(form);
    auto pick = [&](const char *field) {
        QString value, id;
        QString name = QString::fromLatin1(field);
        TSqlCondition condition;
        boxes.clear();
        form->FindFormDialog->PopupWindow(value, id, name, condition);
        return boxes.texts();
    };
    EXPECT_EQ(pick("PROVIDER_TEXT_FIELD11"), QStringList());
    EXPECT_EQ(pick("PROVIDER_TEXT_FIELD10"), QStringList());
    const QStringList told = pick("PROVIDER_TEXT_FIELD1");
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(u8s("不能找到符合查找条件的"))) << told[0].toStdString();
}

} // namespace
