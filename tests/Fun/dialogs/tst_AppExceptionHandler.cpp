// The application exception handler, installed on the application object, fed by real
// statements and real controls; the boxes are read through the message responder.
#include "Fun/QXExceptionUnit.h"

#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/db/EngineError.h"
#include "platform/ui/Application.h"
#include "platform/base/Exceptions.h"
#include "support/DbFixture.h"
#include "support/MessageResponder.h"
#include "support/WidgetHelpers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <stdexcept>

using testhelpers::MessageResponder;

namespace {

// Each test starts with the handler installed and two small tables whose constraints the
// statements below break on purpose.
class AppExceptionHandlerTest : public DbTest
{
protected:
    void SetUp() override
    {
        InstallAppExceptionHandler();
        // DETAIL_T refers to 'A1', so that row can be neither inserted again nor deleted. NAME is
        // short enough to overflow with four Chinese characters.
        db.execScript(QStringLiteral(
            "CREATE TABLE MASTER_T (ID VARCHAR(6) PRIMARY KEY, NAME VARCHAR(4));"
            "CREATE TABLE DETAIL_T (LINE_ID INTEGER PRIMARY KEY,"
            " ID VARCHAR(6) REFERENCES MASTER_T(ID));"
            "INSERT INTO MASTER_T VALUES ('A1', 'x');"
            "INSERT INTO DETAIL_T VALUES (1, 'A1');"));
    }
    // The handler belongs to the application, not to the fixture, so it would stay in force for
    // later tests if it were not cleared here.
    void TearDown() override { ui::Application::setExceptionHandler({}); }

    // Runs `work` as a button's click handler, as a window runs its handlers.
    void clickRunning(std::function<void()> work)
    {
        // click() runs the handler before it returns, so the boxes can be counted right after this
        // call.
        QPushButton button(QStringLiteral("run"));
        QObject::connect(&button, &QPushButton::clicked, ui::handled(&button, work));
        button.click();
    }
};

TEST_F(AppExceptionHandlerTest, DuplicateKeyShowsOnlyItsMessage)
{
    MessageResponder boxes;
    clickRunning([this] { db.exec(QStringLiteral("INSERT INTO MASTER_T VALUES ('A1', 'y')")); });
    // Stops the test when no box came, as last() below needs one.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("数据库主键重复"));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("提示信息"));
}

TEST_F(AppExceptionHandlerTest, ReferencedRowShowsOnlyItsMessage)
{
    MessageResponder boxes;
    clickRunning([this] { db.exec(QStringLiteral("DELETE FROM MASTER_T WHERE ID = 'A1'")); });
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("其它的数据库表中存在对该纪录的引用,纪录不能删除")});
    // The row must still be there: the message reports a refused delete, not a completed one.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM MASTER_T")).toInt(), 1);
}

TEST_F(AppExceptionHandlerTest, ValueTooLargeAndRecordChangedHaveTheirMessages)
{
    MessageResponder boxes;
    clickRunning([this] {
        // The value has four characters, as many as the declared length, and must still be too
        // large, so the width is not counted in characters.
        db.exec(QStringLiteral("UPDATE MASTER_T SET NAME = '四个汉字' WHERE ID = 'A1'"));
    });
    clickRunning([this] {
        // No row has the ID 'none'. An update that was to hit a row and hits none counts as a
        // record changed by another user.
        db.execExpectingRow(QStringLiteral("UPDATE MASTER_T SET NAME = 'z' WHERE ID = 'none'"));
    });
    EXPECT_EQ(boxes.texts(),
              (QStringList{QStringLiteral("数据太大,不能保存数据"),
                           QStringLiteral("数据已被其它用户修改,请重新查找刷新该记录,"
                                          "查看其它用户修改后的数据")}));
}

TEST_F(AppExceptionHandlerTest, NonZeroNativeErrorGivesPromptThenDetailedBox)
{
    MessageResponder boxes;
    // The misspelt keyword makes the engine fail with native error 1, the last number in the
    // brackets. The second and third numbers are the high and low byte of the first: 51 * 256 + 3
    // = 13059.
    clickRunning([this] { db.exec(QStringLiteral("SELEC ID FROM MASTER_T")); });
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.shown()[0].request.text, QStringLiteral("数据库操作错误"));
    EXPECT_EQ(boxes.shown()[0].request.caption, QStringLiteral("提示信息"));
    const QString detail = boxes.shown()[1].request.text;
    EXPECT_EQ(boxes.shown()[1].request.caption, QStringLiteral("错误信息"));
    EXPECT_TRUE(detail.startsWith(QStringLiteral("EDBEngineError:ErrorCode: (13059,51,3,1)\t")))
        << detail.toStdString();
    EXPECT_TRUE(detail.endsWith(QLatin1Char('\r')));
    EXPECT_TRUE(detail.contains(QStringLiteral("SELEC ID FROM MASTER_T")));
}

TEST_F(AppExceptionHandlerTest, ListedCodeWithNativeErrorIsTreatedAsUnlisted)
{
    MessageResponder boxes;
    // Called directly to pair the key violation code with native error 5. The duplicate key
    // message is then not used, and the general prompt and the detail box come instead. Here 38 *
    // 256 + 1 = 9729.
    AppExceptionHandler(nullptr, EDBEngineError(db::KeyViolation, 5, QStringLiteral("dup")));
    EXPECT_EQ(boxes.texts(),
              (QStringList{QStringLiteral("数据库操作错误"),
                           QStringLiteral("EDBEngineError:ErrorCode: (9729,38,1,5)\tdup\r")}));
}

TEST_F(AppExceptionHandlerTest, EngineErrorWithoutEntriesGivesOnlyTheErrorBox)
{
    MessageResponder boxes;
    // With no entry there are no numbers, no message and no closing carriage return after the tab,
    // and the general prompt is left out too.
    AppExceptionHandler(nullptr, EDBEngineError(QList<DBErrorEntry>{}));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("EDBEngineError:ErrorCode:\t")});
    EXPECT_EQ(boxes.last().caption, QStringLiteral("错误信息"));
}

TEST_F(AppExceptionHandlerTest, AbortShowsNothing)
{
    MessageResponder boxes;
    // Abort() is the quiet way out of a handler, so it must not reach the user as a box.
    clickRunning([] { Abort(); });
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(AppExceptionHandlerTest, ImpossibleDateTypedIntoADateFieldAsksForTheFormat)
{
    TMemoryDataSet ds;
    ds.AddField(QStringLiteral("BILL_DATE"), ftDate);
    ds.CreateDataSet();
    // The new row puts the dataset in insert state with BILL_DATE null, so the null check at the
    // end shows that nothing was written.
    ds.Append();
    TDataSource source(&ds);
    QLineEdit edit;
    TFieldEditBinding binding(&edit, &source, QStringLiteral("BILL_DATE"));
    testhelpers::showSized(&edit, 200, 30);
    edit.setFocus();

    MessageResponder boxes;
    // The text has the right format but names a day that does not exist. Return makes the binding
    // hand it to the field, which is where it is refused.
    QTest::keyClicks(&edit, QStringLiteral("2005-02-30"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("请按格式YYYY-MM-DD 输入日期")});
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("BILL_DATE"))->IsNull());
}

TEST_F(AppExceptionHandlerTest, OtherClassesShowClassNameAndMessage)
{
    struct Case
    {
        std::function<void()> raise;
        QString caption;
        QString text;
    };
    // EConvertError is the exception among these: its box has the prompt caption and no class
    // name, and the message about an invalid format is replaced by a Chinese one. The others show
    // class name, colon and message under the error caption.
    const Case cases[] = {
        {[] { throw EDatabaseError(QStringLiteral("Field 'X' not found")); },
         QStringLiteral("错误信息"), QStringLiteral("EDatabaseError:Field 'X' not found")},
        {[] { throw ERangeError(QStringLiteral("List index out of bounds (3)")); },
         QStringLiteral("错误信息"), QStringLiteral("ERangeError:List index out of bounds (3)")},
        {[] { throw EConvertError(QStringLiteral("Format '%d' invalid or incompatible with argument")); },
         QStringLiteral("提示信息"), QStringLiteral("指定的格式与参数类型不匹配!")},
        {[] { throw EConvertError(QStringLiteral("'x1' is not a valid integer value")); },
         QStringLiteral("提示信息"), QStringLiteral("'x1' is not a valid integer value")},
        {[] { throw std::runtime_error("disk full"); }, QStringLiteral("错误信息"),
         QStringLiteral("std::runtime_error:disk full")},
    };
    for (const Case &c : cases) {
        // A new responder for each case keeps the count at one box per exception.
        MessageResponder boxes;
        clickRunning(c.raise);
        ASSERT_EQ(boxes.count(), 1) << c.text.toStdString();
        EXPECT_EQ(boxes.last().caption, c.caption);
        EXPECT_EQ(boxes.last().text, c.text);
    }
}

} // namespace
