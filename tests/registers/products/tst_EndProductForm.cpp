// The product register driven on the offscreen platform: the seeded configuration, the
// columns by the currency right, the row colours, moves and deletes read back from the
// database.
#include "shell/forms/FormsTestSupport.h"

#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectEndproductTypeFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/data/Field.h"
#include "registers/products/EndProductFormUnit.h"
#include "registers/products/ProductFieldActionsUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/ProductDialogsUnit.h"
#include "registers/products/ProductFieldsUnit.h"
#include "registers/products/ProductOperationsUnit.h"
#include "registers/products/SetEndProductFieldFormUnit.h"
#include "registers/products/SetEndProductNoteFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "shell/popforms/QXPanelButtonUnit.h"
#include "Fun/QXExceptionUnit.h"
#include "Fun/QXQueryUnit.h"
#include "platform/ui/Application.h"
#include "Fun/QXSettingUnit.h"
#include "Fun/QXThreadUnit.h"
#include "platform/base/Exceptions.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using testhelpers::whenModalShown;
using ui::MessageAnswer;

#include <QScreen>

namespace {

// Fixture for the register itself. Unlike the product windows' fixture it grants no rights in its
// constructor, so a test that needs them calls rights() before open(), and products can carry a
// minimum and a maximum stock.
class EndProductFormTest : public FormsTest
{
protected:
    EndProductFormTest()
    {
        InstallComponentDialogs();
        ClearEndProductFieldCaptions();
        db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, "
                "PRIOR_ID, ORDER_ID) VALUES ('001', '电器', 'G001', 1), ('002', '五金', 'G001', 2)");
        db.exec("INSERT INTO QX_ENDPRODUCT_UNIT_TABLE (ENDPRODUCT_UNIT, DECIMAL_NUMBER) VALUES ('台', 0)");
    }

    // An invalid QVariant, the default for both limits, is stored as NULL and means that the
    // product has no such limit. Price 3 and cost 2 are fixed, so the money columns are easy to
    // work out: a stock of 4 is worth 12 at the selling price and 8 at cost.
    void product(const char *record, const char *id, const char *type, double stock,
                 QVariant minimum = {}, QVariant maximum = {})
    {
        db.execValues("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, "
                      "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_TYPE_ID, ENDPRODUCT_UNIT, "
                      "ENDPRODUCT_NUMBER, ENDPRODUCT_MIN_NUMBER, ENDPRODUCT_MAX_NUMBER, "
                      "ENDPRODUCT_SELL_PRICE, ENDPRODUCT_COST_PRICE) VALUES (?, ?, ?, 'S', ?, '台', ?, ?, ?, 3, 2)",
                      {QString::fromLatin1(record), QString::fromLatin1(id),
                       QStringLiteral("品") + QString::fromLatin1(id), QString::fromLatin1(type),
                       stock, minimum, maximum});
    }

    void rights(bool currency)
    {
        // The seventh entry is the currency right; the six before it stay granted either way.
        const QString y = u8s("是"), n = u8s("否");
        grant(4, 1, {y, y, y, y, y, y, currency ? y : n});
    }

    // The register shown, its opening find answered with "全部数据".
    std::unique_ptr<TEndProductForm> open()
    {
        auto form = std::make_unique<TEndProductForm>();
        // The answer is armed before the window is shown, because the find opens during the show
        // and waits for it.
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    // A row of a line, count or ledger table naming product `id` (name "品" + id, spec "S").
    void useRow(const QString &table, const QString &id, const QString &type = QString())
    {
        // The counter runs on over the tests of one process, so no two rows made here share a key,
        // whichever table they go to.
        static int key = 0;
        const QString k = QString::number(++key);
        QString keys = "BILL_RECORD_ID, DETAIL_RECORD_ID", values = "?, ?";
        QVariantList params{k, k};
        // The number of placeholders has to match the parameters. Most tables here take a two-part
        // key, filled with the same number twice; the count table has a single key, so its values
        // and parameters are cut down to one.
        if (table == "QX_ENDPRODUCT_COST_TABLE")
            keys = "ENDPRODUCT_COST_ID, ENDPRODUCT_COST_MONTH";
        else if (table == "QX_ENDPRODUCT_CHECK_TABLE")
            keys = "ENDPRODUCT_CHECK_ID", values = "?", params = {k};
        // Code, name and spec repeat what product() stores for the same id. No product record id
        // is written, so these three are what ties the row to its product.
        params << id << QStringLiteral("品") + id << type;
        db.execValues(QString("INSERT INTO %1 (%2, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                              "ENDPRODUCT_STANDARD, ENDPRODUCT_TYPE_ID) VALUES (%3, ?, ?, 'S', ?)")
                          .arg(table, keys, values),
                      params);
    }

    QString one(const char *sql) { return GetSqlValue("ZIVavuRiroRizi", QString::fromUtf8(sql)); }

    // The administrator's "设 置": "设置产品资料字段", the layout window, the slot holding
    // `caption` emptied through its dialog, the window closed.
    void emptySlotThroughSettings(TEndProductForm &form, int slot, const char *caption)
    {
        // A process-wide flag that decides what the settings button opens: an administrator gets
        // the choice with the field layout, another user the reminder switches. It is set back at
        // the end so that later steps run as an ordinary user.
        IsAdministrator = true;
        whenModalShown([slot, caption](QDialog *d) {
            auto *choice = qobject_cast<TSelectItemBase *>(d);
            ASSERT_TRUE(choice);
            choice->RadioGroup->SetItemIndex(0);
            choice->Button_ok->click();
            // Armed after OK, when the choice is already closing, so that it meets the layout
            // window that follows and not the choice itself.
            whenModalShown([slot, caption](QDialog *w) {
                auto *layout = qobject_cast<TSetEndProductFieldForm *>(w);
                ASSERT_TRUE(layout);
                EXPECT_EQ(layout->windowTitle(), u8s("产品字段设置窗口"));
                EXPECT_EQ(layout->SpeedButtons[std::size_t(slot)]->text(), u8s(caption));
                // Here the answer comes before the click: the slot's dialog runs inside that
                // click, and the text checked below is right only after it has returned.
                whenModalShown([](QDialog *slotDialog) {
                    auto *dialog = qobject_cast<TSelectEndProductFieldForm *>(slotDialog);
                    ASSERT_TRUE(dialog);
                    dialog->QXEdit1->clear();
                    dialog->Button_ok->click();
                });
                layout->SpeedButtons[std::size_t(slot)]->click();
                EXPECT_EQ(layout->SpeedButtons[std::size_t(slot)]->text(), u8s("未定义"));
                layout->Button_Close->click();
            });
        });
        form.Button_Other->click();
        testhelpers::processEvents();
        IsAdministrator = false;
    }

    testhelpers::MessageResponder boxes;
};

// With no configuration stored, opening the register writes seven default rows. They fill slots 1
// to 6 and 25, and the defaults are written only while the table is empty.
TEST_F(EndProductFormTest, EmptyConfigurationGetsTheSevenDefaultRowsAndTheDefaultSort)
{
    // Stored with B before A, so that finding A first shows the default order by code and not the
    // order of insertion.
    product("R1", "B", "001", 1);
    product("R2", "A", "002", 1);
    auto form = open();
    QStringList rows;
    // One line for each stored row: name, caption, find kind, slot and sort kind. The expected
    // lines end in a bar because no default row has a sort kind.
    for (const TFieldConfigRow &r : LoadFieldRows(EndProductFieldMember()))
        rows << r.FieldName + '|' + r.DisplayName + '|' + r.FindType + '|' +
                    QString::number(r.Order) + '|' + r.OrderType;
    EXPECT_EQ(rows, QStringList({u8s("ENDPRODUCT_ID|产品编号|T|1|"), u8s("ENDPRODUCT_NAME|产品名称|T|2|"),
                                 u8s("ENDPRODUCT_STANDARD|产品规格|T|3|"),
                                 u8s("ENDPRODUCT_SELL_PRICE|销售价格|T|4|"),
                                 u8s("ENDPRODUCT_NUMBER|库存数量|T|5|"), u8s("ENDPRODUCT_UNIT|单位|DT|6|"),
                                 u8s("ENDPRODUCT_TEXT_NOTE|备注|T|25|")}));
    EXPECT_TRUE(form->SortCaptions.isEmpty());
    ASSERT_EQ(form->Query->RecordCount(), 2);
    form->Query->First();
    EXPECT_EQ(form->Query->FieldByName("ENDPRODUCT_ID")->AsString(), "A");
    EXPECT_EQ(form->Query->FieldByName("ENDPRODUCT_TYPE_NAME")->AsString(), u8s("五金"));
    // Built from the configured caption of the stock quantity: "库存数量" gives "初始库存数量".
    EXPECT_EQ(EndProductInitCaption(), u8s("初始库存数量"));
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();

    // A second window leaves the seeded rows alone.
    db.exec("DELETE FROM SYS_ENDPRODUCT_FIELD_TABLE WHERE FIELD_NAME = 'ENDPRODUCT_UNIT'");
    // Constructing the window is enough to reach the seeding. Six rows stay six, so a row that was
    // taken out of the layout does not come back by itself.
    TEndProductForm again;
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_ENDPRODUCT_FIELD_TABLE"), "6");
}

TEST_F(EndProductFormTest, CostColumnsOnlyWithTheCurrencyRight)
{
    // The stock of 4 gives the amounts checked below: 4*2 = 8.00 at cost and 4*3 = 12.00 at the
    // selling price.
    product("R1", "A", "001", 4);
    for (bool currency : {false, true}) {
        SCOPED_TRACE(currency);
        rights(currency);
        auto form = open();
        TQXNDBGrid *grid = form->DBGrid1;
        // The index is negative for a column that the grid does not have, which is how the pass
        // without the right recognises the missing cost columns.
        const int cost = grid->VisualIndexOf("ENDPRODUCT_COST_PRICE");
        const int costMoney = grid->VisualIndexOf("COST_MONEY_STOREROOM");
        const int sell = grid->VisualIndexOf("ENDPRODUCT_SELL_PRICE");
        ASSERT_GE(sell, 0);
        EXPECT_GE(grid->VisualIndexOf("SELL_MONEY_STOREROOM"), 0);
        if (currency) {
            // With the right, the cost price stands directly to the left of the selling price,
            // wherever the layout puts that one.
            EXPECT_EQ(cost, sell - 1);
            EXPECT_GE(costMoney, 0);
            form->Query->First();
            EXPECT_EQ(form->Query->FieldByName("COST_MONEY_STOREROOM")->AsString(), "8.00");
            EXPECT_EQ(form->Query->FieldByName("SELL_MONEY_STOREROOM")->AsString(), "12.00");
        } else {
            EXPECT_LT(cost, 0);
            EXPECT_LT(costMoney, 0);
        }
        // The print fields follow the same right as the grid; without it neither the cost price
        // nor a field whose name starts with COST may be offered to a report.
        for (const TPrintFields &f : form->PrintFields)
            EXPECT_TRUE(currency || (!f.FieldName.startsWith("COST") && f.FieldName != "ENDPRODUCT_COST_PRICE"))
                << f.FieldName.toStdString();
    }
}

// The two initial quantities follow their stocks with the type text "Float" (not the number
// letter), find kind "T" and no footer.
TEST(ProductListColumnsTest, InitialQuantitiesFollowTheirStocksTypedFloat)
{
    // This test uses no database: the column list is computed from the rows passed in, once
    // captions left by an earlier test are cleared.
    ClearEndProductFieldCaptions();
    std::vector<TFieldConfigRow> rows(2);
    rows[0].FieldName = "ENDPRODUCT_NUMBER";
    rows[1].FieldName = "ENDPRODUCT_NUMBER_NEW";
    for (TFieldConfigRow &r : rows) {
        r.DisplayName = r.FieldName;
        r.FieldType = "Float";
        r.FindType = "T";
    }
    QStringList got;
    // Two rows go in and four quantity columns come out, each initial quantity directly after its
    // stock. The filter drops the other columns, which this test does not describe.
    for (const TFieldsData &d : ProductListColumns(rows, false).Fields)
        if (d.FieldName.contains("NUMBER"))
            got << d.FieldName + '|' + d.FieldType + '|' + d.FindType + '|' + d.FooterKind;
    // The second initial field is spelled INI_NUMBER, not INIT_NUMBER. Stock columns change from
    // "Float" to "N" and are summed in the footer, while the initial ones keep "Float" and have an
    // empty footer.
    EXPECT_EQ(got, QStringList({"ENDPRODUCT_NUMBER|N|T|@Sum", "ENDPRODUCT_INIT_NUMBER|Float|T|",
                                "ENDPRODUCT_NUMBER_NEW|N|T|@Sum", "ENDPRODUCT_INI_NUMBER_NEW|Float|T|"}));
}

TEST_F(EndProductFormTest, RowColoursByMinimumAndMaximum)
{
    // The seven default rows contain neither limit, so the layout is written out here with both;
    // the colours depend on the limits being configured.
    db.exec("INSERT INTO SYS_ENDPRODUCT_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
            "FIELD_FIND_TYPE, FIELD_DISPLAY_WIDTH, FIELD_ORDER) VALUES "
            "('ENDPRODUCT_ID', '编号', 'String', 'T', 10, 1), ('ENDPRODUCT_NAME', '名称', 'String', 'T', 10, 2), "
            "('ENDPRODUCT_NUMBER', '库存', 'Float', 'T', 10, 3), ('ENDPRODUCT_MIN_NUMBER', '最小', 'Float', 'T', 10, 4), "
            "('ENDPRODUCT_MAX_NUMBER', '最大', 'Float', 'T', 10, 5)");
    const QColor none, yellow(255, 255, 83), pink(255, 128, 128);
    struct Case
    {
        const char *id;
        QVariant minimum, maximum;
        QColor colour;
    } cases[] = {
        {"A1", 5, {}, none},   // equal to the minimum
        {"A2", 6, {}, yellow}, // below the minimum
        {"A3", {}, 4, pink},   // above the maximum
        {"A4", 6, 4, pink},    // both: the maximum wins
        {"A5", {}, 5, none},   // equal to the maximum
        {"A6", {}, {}, none},
    };
    int n = 0;
    // The stock is 5 in every case, so the limits alone decide the colour. The record ids run from
    // R1 to R6, built from one digit, which has room for nine cases.
    for (const Case &c : cases)
        product(QByteArray("R").append(char('1' + n++)).constData(), c.id, "001", 5, c.minimum, c.maximum);
    auto form = open();
    ASSERT_EQ(form->Query->ViewRowCount(), int(std::size(cases)));
    TField *name = form->Query->FieldByName("ENDPRODUCT_NAME");
    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(cases[row].id);
        TCellAttr cell{QColor(Qt::white), QFont(), QColor(Qt::black)};
        // The list is sorted by code, so view row 0 is A1 and the row number is also the index of
        // its case.
        form->DBGrid1->ApplyCellAttr(name, cell, {row, false, false});
        EXPECT_EQ(cell.Brush, cases[row].colour.isValid() ? cases[row].colour : QColor(Qt::white));
        // On a selected row the colour moves to the text: the selection keeps its blue brush and
        // the font takes the yellow or pink, or stays white where the row has no colour.
        TCellAttr selected{QColor(Qt::blue), QFont(), QColor(Qt::white)};
        form->DBGrid1->ApplyCellAttr(name, selected, {row, true, false});
        EXPECT_EQ(selected.Brush, QColor(Qt::blue));
        EXPECT_EQ(selected.FontColor, cases[row].colour.isValid() ? cases[row].colour : QColor(Qt::white));
    }

    form->QXTreeView->Root()->setExpanded(true);
    form->DBGrid1->selectRow(0);
    testhelpers::processEvents();
    EXPECT_FALSE(testhelpers::grabToPng(form.get(), QStringLiteral("product_register")).isEmpty());

    // Without the minimum configured a row below it is not coloured.
    db.exec("DELETE FROM SYS_ENDPRODUCT_FIELD_TABLE WHERE FIELD_NAME = 'ENDPRODUCT_MIN_NUMBER'");
    ClearEndProductFieldCaptions();
    auto other = open();
    // Row 1 is A2, whose stock of 5 is below its minimum of 6. Row 2 is A3, above its maximum of
    // 4, which is still configured and still colours it.
    EXPECT_FALSE(other->RowColour(1).isValid());
    EXPECT_EQ(other->RowColour(2), pink);
}

// A product with a line, a ledger row, a sale line, a count and a purchase line of its own,
// and one of another product with the same code.
class ProductMoveTest : public EndProductFormTest
{
protected:
    ProductMoveTest()
    {
        product("R1", "A", "001", 1);
        product("R2", "B", "001", 1);
        // Each of the five tables gets one row for A and one for B, all of type 001, so a move of
        // A that touched B's rows would be seen.
        for (const char *table : {"QX_ENDPRODUCT_DETAIL_TABLE", "QX_ENDPRODUCT_COST_TABLE",
                                  "QX_SELL_DETAIL_TABLE", "QX_ENDPRODUCT_CHECK_TABLE",
                                  "QX_STOCK_DETAIL_TABLE"})
            for (const char *id : {"A", "B"})
                useRow(table, id, "001");
    }

    // The type code of every row of A and of B, table by table.
    QString types()
    {
        // Gives one group per table, the product table first, joined by slashes: "002,001" means
        // that A has moved and B has not. The inner query sorts by code, so A's type comes first
        // in each group whatever order the rows were stored in.
        QStringList out;
        for (const QString &table : QStringList{"BOM_ENDPRODUCT_TABLE"} + ProductTypeCopyTables())
            out << GetSqlValue("ZIVavuRiroRizi",
                               QString("SELECT GROUP_CONCAT(ENDPRODUCT_TYPE_ID) FROM (SELECT "
                                       "ENDPRODUCT_TYPE_ID FROM %1 ORDER BY ENDPRODUCT_ID)").arg(table));
        return out.join('/');
    }
};

TEST_F(ProductMoveTest, MoveRewritesEveryCopyOrNothing)
{
    // Holds the record id for the product row, and code, name and spec for the copies, which were
    // stored without a record id.
    const TProductKey a{"R1", "A", u8s("品A"), "S"};
    // A refused statement in the fourth table leaves every table as it was.
    db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON QX_ENDPRODUCT_CHECK_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The tables before the refused one have been updated by then, so the unchanged result shows
    // that the move runs as one transaction. The caller gets false and the user one message.
    EXPECT_FALSE(MoveProductToType(a, "002"));
    EXPECT_EQ(types(), "001,001/001,001/001,001/001,001/001,001/001,001");
    EXPECT_EQ(boxes.texts(), QStringList{u8s("产品类别移动过程发生错误")});
    db.exec("DROP TRIGGER refuse");
    EXPECT_TRUE(MoveProductToType(a, "002"));
    EXPECT_EQ(types(), "002,001/002,001/002,001/002,001/002,001/002,001");
}

TEST_F(ProductMoveTest, MoveButtonMovesTheCurrentProduct)
{
    rights(true);
    auto form = open();
    // No node selected.
    form->QXTreeView->setCurrentItem(nullptr);
    form->button_check->click();
    EXPECT_EQ(boxes.last().text, u8s("必须选择一个产品类别(节点)"));
    form->QXTreeView->setCurrentItem(form->QXTreeView->Root());
    // The button moves the row the query stands on, so the position is set explicitly.
    ASSERT_TRUE(form->Query->Locate("ENDPRODUCT_RECORD_ID", "R1"));
    whenModalShown([](QDialog *d) {
        auto *picker = qobject_cast<TSelectEndproductTypeForm *>(d);
        ASSERT_TRUE(picker);
        TTreeNode *root = picker->QXTreeView->Root();
        root->setExpanded(true);
        testhelpers::processEvents();
        ASSERT_GE(root->childCount(), 2);
        picker->QXTreeView->setCurrentItem(root->child(1));
        picker->Button_ok->click();
    });
    form->button_check->click();
    EXPECT_EQ(types(), "002,001/002,001/002,001/002,001/002,001/002,001");
    // The list's own row takes the new type as well, and no change is left pending in the query
    // that a later save could send again.
    EXPECT_EQ(form->Query->FieldByName("ENDPRODUCT_TYPE_NAME")->AsString(), u8s("五金"));
    EXPECT_FALSE(form->Query->UpdatesPending());

    // A refused product row is the engine's error, without the move's own message; nothing
    // moves, and the list's row keeps its type.
    db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON BOM_ENDPRODUCT_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    boxes.clear();
    whenModalShown([](QDialog *d) {
        auto *picker = qobject_cast<TSelectEndproductTypeForm *>(d);
        ASSERT_TRUE(picker);
        // Picks "电器", 001, while the product now has 002, so a move that slipped through would
        // show in the types.
        picker->QXTreeView->setCurrentItem(picker->QXTreeView->Root()->child(0));
        picker->Button_ok->click();
    });
    form->button_check->click();
    testhelpers::processEvents();
    // Unlike a refusal in one of the copies, which ends in the move's own message, a refusal of
    // the product row shows the engine's text and that alone.
    ASSERT_EQ(boxes.count(), 1) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(boxes.last().text.contains("refused")) << boxes.last().text.toStdString();
    EXPECT_EQ(types(), "002,001/002,001/002,001/002,001/002,001/002,001");
    EXPECT_EQ(form->Query->FieldByName("ENDPRODUCT_TYPE_ID")->AsString(), "002");
    EXPECT_FALSE(form->Query->UpdatesPending());
}

// Runs the batch delete four times over the same seven products, with a different refusal in each
// of the first three. A run is all or nothing, so the counts stay the same until the last run,
// which meets no refusal.
TEST_F(EndProductFormTest, BatchDeleteKeepsOnlyProductsWithInOutLines)
{
    rights(true);
    // The codes say which kind of row will name the product; FREE and FREE2 are named by none. All
    // have a stock of 0.
    product("R1", "IN", "001", 0);
    product("R2", "SALE", "001", 0);
    product("R3", "COUNT", "001", 0);
    product("R4", "LEDGER", "001", 0);
    product("R5", "FREE", "001", 0);
    product("R6", "FREE2", "002", 0);
    product("R7", "BUY", "002", 0);
    auto line = [this](const char *table, const char *id) { useRow(table, id); };
    line("QX_ENDPRODUCT_DETAIL_TABLE", "IN");
    line("QX_SELL_DETAIL_TABLE", "SALE");
    line("QX_ENDPRODUCT_CHECK_TABLE", "COUNT");
    line("QX_ENDPRODUCT_COST_TABLE", "LEDGER");
    line("QX_STOCK_DETAIL_TABLE", "BUY");
    // R5 may be deleted and R1 may not, so the two notes show that descriptions go with their own
    // product and not wholesale.
    db.exec("INSERT INTO QX_ENDPRODUCT_NOTE_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_NOTE) VALUES "
            "('R5', 'x'), ('R1', 'y')");
    db.exec("INSERT INTO QX_ENDPRODUCT_MASTER_FILE_TABLE (ENDPRODUCT_RECORD_ID, FILE_RECORD_ID, "
            "FILE_TITLE_NAME) VALUES ('R5', 'I1', '')");
    auto form = open();
    ASSERT_EQ(form->Query->RecordCount(), 7);

    auto runBatchDelete = [&] {
        // Two questions are answered in advance, before the dialog and the click. The answers are
        // given anew for each run, together with a new choice of the second entry, the batch
        // delete.
        boxes.answer({MessageAnswer::Yes, MessageAnswer::Yes});
        whenModalShown([](QDialog *d) {
            auto *choice = qobject_cast<TSelectItemBase *>(d);
            ASSERT_TRUE(choice);
            choice->RadioGroup->SetItemIndex(1);
            choice->Button_ok->click();
        });
        form->button_save->click();
        testhelpers::processEvents();
    };
    // A refused delete in the middle deletes none of the run's products.
    db.exec("CREATE TRIGGER refuse BEFORE DELETE ON BOM_ENDPRODUCT_TABLE WHEN OLD.ENDPRODUCT_ID = 'FREE2' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    runBatchDelete();
    // FREE2 is refused after other products could already have been deleted, yet all seven rows,
    // both notes and the file row are still there: the run was taken back as a whole.
    EXPECT_EQ(one("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE"), "7");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_NOTE_TABLE"), "2");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_MASTER_FILE_TABLE"), "1");
    EXPECT_EQ(form->Query->RecordCount(), 7);

    // The attachments go before the description: when both are refused, the documents' message
    // ends the run.
    db.exec("DROP TRIGGER refuse");
    db.exec("CREATE TRIGGER refuseNote BEFORE DELETE ON QX_ENDPRODUCT_NOTE_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    db.exec("CREATE TRIGGER refuseFile BEFORE DELETE ON QX_ENDPRODUCT_MASTER_FILE_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    boxes.clear();
    runBatchDelete();
    EXPECT_EQ(boxes.texts().last(), u8s("该产品电子文档记录删除过程发生错误"));
    db.exec("DROP TRIGGER refuseFile");
    boxes.clear();
    runBatchDelete();
    // With the file trigger gone the attachments can be deleted and the run ends at the
    // description. The file row counted below is there again because that delete was rolled back
    // too.
    EXPECT_EQ(boxes.texts().last(), u8s("该产品说明删除过程发生错误"));
    EXPECT_EQ(one("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE"), "7");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_MASTER_FILE_TABLE"), "1");

    // Purchase and sale lines, counts and ledger rows protect no product; in/out lines do.
    db.exec("DROP TRIGGER refuseNote");
    runBatchDelete();
    // Only IN stays, because it has an in/out line. Of the notes R1's is left, which belongs to
    // IN, and the single file row went with R5.
    EXPECT_EQ(one("SELECT GROUP_CONCAT(ENDPRODUCT_ID) FROM BOM_ENDPRODUCT_TABLE"), "IN");
    EXPECT_EQ(one("SELECT GROUP_CONCAT(ENDPRODUCT_RECORD_ID) FROM QX_ENDPRODUCT_NOTE_TABLE"), "R1");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_MASTER_FILE_TABLE"), "0");
    EXPECT_EQ(form->Query->RecordCount(), 1);
    EXPECT_FALSE(form->Query->UpdatesPending());
}

// The product row's own delete, refused by the engine, reaches the exception handler; its
// description, attachment rows and stored copy stay with it, and it stays listed.
TEST_F(EndProductFormTest, ARefusedRowDeleteReachesTheHandlerAndKeepsTheProductWhole)
{
    // Sends exceptions that leave an event handler to message boxes, which is where the test can
    // read them.
    InstallAppExceptionHandler();
    rights(true);
    product("R1", "A", "001", 0);
    db.exec("INSERT INTO QX_ENDPRODUCT_NOTE_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_NOTE) VALUES ('R1', 'y')");
    // Stored copies are looked up in DataFile below this folder under the picture's record id, so
    // the row with PICTURE_RECORD_ID H1 belongs to the file DataFile/H1.
    DataFolder = fixture.path();
    QDir().mkpath(fixture.filePath("DataFile"));
    QFile copy(fixture.filePath("DataFile/H1"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("jpeg");
    copy.close();
    db.exec("INSERT INTO QX_ENDPRODUCT_MASTER_PICTURE_TABLE (ENDPRODUCT_RECORD_ID, PICTURE_RECORD_ID, "
            "PICTURE_TITLE_NAME) VALUES ('R1', 'H1', 'a.jpg')");
    db.exec("CREATE TRIGGER refuse BEFORE DELETE ON BOM_ENDPRODUCT_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto form = open();
    boxes.clear();
    boxes.answer(MessageAnswer::Yes);
    form->button_delete->click();
    testhelpers::processEvents();
    // The handler is global to the application. It is taken off before the assertions, so that one
    // of them ending the test early does not leave it in place for the tests that follow.
    ui::Application::setExceptionHandler({});
    const QStringList seen = boxes.texts();
    // The question, then the handler's boxes (its caption text, then the engine's words).
    ASSERT_GE(seen.size(), 2) << seen.join(" / ").toStdString();
    EXPECT_TRUE(seen[0].startsWith(u8s("请确认是否删除")));
    EXPECT_EQ(seen[1], u8s("数据库操作错误"));
    // The messages of the batch delete for a description or document that cannot be deleted must
    // not appear: the failure is in the product row itself.
    EXPECT_FALSE(seen.join('|').contains(u8s("删除过程发生错误")));
    EXPECT_EQ(one("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE"), "1");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_NOTE_TABLE"), "1");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_MASTER_PICTURE_TABLE"), "1");
    // A file cannot be rolled back like a row. Its presence shows that it is not touched before
    // the database delete has gone through.
    EXPECT_TRUE(QFile::exists(fixture.filePath("DataFile/H1")));
    EXPECT_EQ(form->Query->RecordCount(), 1);
    EXPECT_FALSE(form->Query->UpdatesPending());
}

TEST_F(EndProductFormTest, CancelledFindListsNothingAndNodesListTheirSubtree)
{
    // A type below 001, recognisable by its longer code and its PRIOR_ID, so that selecting 001
    // can be seen to include products of its subtree.
    db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, "
            "PRIOR_ID, ORDER_ID) VALUES ('001001', '冰箱', '001', 1)");
    product("R1", "A", "001", 1);
    product("R2", "B", "001001", 1);
    product("R3", "C", "002", 1);
    // Walks the query from the first row to the end, so it also moves the current row; the tests
    // below do not rely on the position.
    auto ids = [](TEndProductForm &f) {
        QStringList out;
        for (f.Query->First(); !f.Query->Eof(); f.Query->Next())
            out << f.Query->FieldByName("ENDPRODUCT_ID")->AsString();
        return out.join(',');
    };
    {
        TEndProductForm form;
        whenModalShown([](QDialog *d) { d->reject(); });
        showActive(&form);
        EXPECT_TRUE(form.Query->IsEmpty());
        EXPECT_EQ(form.QX3DLabel1->Caption(), u8s("查找条件：不显示资料"));
        TTreeNode *root = form.QXTreeView->Root();
        root->setExpanded(true);
        // After a cancelled find the list stays empty even when a type with products is selected;
        // choosing a node does not replace the find.
        form.QXTreeView->setCurrentItem(root->child(1));
        EXPECT_TRUE(form.Query->IsEmpty());
    }
    auto form = open();
    EXPECT_EQ(ids(*form), "A,B,C");
    TTreeNode *root = form->QXTreeView->Root();
    root->setExpanded(true);
    testhelpers::processEvents();
    form->QXTreeView->setCurrentItem(root->child(0));
    EXPECT_EQ(form->TypeId, "001");
    // A has type 001 itself and B has 001001 below it; C with 002 is left out until its own node
    // or the root is selected.
    EXPECT_EQ(ids(*form), "A,B");
    form->QXTreeView->setCurrentItem(root->child(1));
    EXPECT_EQ(ids(*form), "C");
    form->QXTreeView->setCurrentItem(root);
    EXPECT_EQ(ids(*form), "A,B,C");
}

TEST_F(EndProductFormTest, DescriptionWindowStartsAMissingRowAndFollowsTheAddRight)
{
    // A note of another product. The window must still be empty for R1, which shows that it reads
    // by product and not simply the first row of the table.
    db.exec("INSERT INTO QX_ENDPRODUCT_NOTE_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_NOTE) VALUES ('R9', '别的')");
    auto notes = [this] { return one("SELECT COUNT(*) FROM QX_ENDPRODUCT_NOTE_TABLE WHERE ENDPRODUCT_RECORD_ID = 'R1'"); };
    {
        TSetEndProductNoteForm note;
        note.ProductRecordId = "R1";
        note.Rights.Add = true;
        showActive(&note);
        EXPECT_TRUE(note.Query->IsEmpty());
        note.button_edit->click();
        // The edit button starts an insert when the product has no note yet. A cancel at that
        // point must leave no empty row behind, as the count of 0 shows, and the button can be
        // used again afterwards.
        EXPECT_EQ(note.Query->State(), dsInsert);
        note.button_cancel->click();
        EXPECT_EQ(notes(), "0");
        note.button_edit->click();
        testhelpers::commitText(note.QXDBMemo1, u8s("不锈钢外壳"));
        note.button_save->click();
        EXPECT_EQ(one("SELECT ENDPRODUCT_NOTE FROM QX_ENDPRODUCT_NOTE_TABLE WHERE ENDPRODUCT_RECORD_ID = 'R1'"),
                  u8s("不锈钢外壳"));
        note.close();
    }
    // Handed no add right (the product card), it can neither change nor delete.
    TSetEndProductNoteForm readOnly;
    // Rights is left as constructed, which grants no add right; the window opens and shows the
    // text but offers no way to change it.
    readOnly.ProductRecordId = "R1";
    showActive(&readOnly);
    EXPECT_EQ(readOnly.QXDBMemo1->toPlainText(), u8s("不锈钢外壳"));
    EXPECT_FALSE(readOnly.button_edit->isEnabled());
    EXPECT_FALSE(readOnly.button_delete->isEnabled());
    // QAbstractButton::click does nothing on a disabled button, so the query must still be in
    // browse.
    readOnly.button_edit->click();
    EXPECT_EQ(readOnly.Query->State(), dsBrowse);
}

TEST_F(EndProductFormTest, SingleDeleteTakesTheDescriptionAlongAndNoUseCheck)
{
    rights(true);
    // A stock of 7 and an in/out line. The batch delete keeps products with such lines, while the
    // single delete asks the user and then deletes without looking at them.
    product("R1", "IN", "001", 7);
    useRow("QX_ENDPRODUCT_DETAIL_TABLE", "IN");
    db.exec("INSERT INTO QX_ENDPRODUCT_NOTE_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_NOTE) VALUES ('R1', 'y')");
    // A picture with its stored copy: the copy goes with the row, after the commit.
    DataFolder = fixture.path();
    QDir().mkpath(fixture.filePath("DataFile"));
    QFile copy(fixture.filePath("DataFile/H1"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("jpeg");
    copy.close();
    db.exec("INSERT INTO QX_ENDPRODUCT_MASTER_PICTURE_TABLE (ENDPRODUCT_RECORD_ID, PICTURE_RECORD_ID, "
            "PICTURE_TITLE_NAME) VALUES ('R1', 'H1', 'a.jpg')");
    auto form = open();
    // First the refusal by the user: with No the product stays, and the same button is then used
    // again with Yes.
    boxes.answer(MessageAnswer::No);
    form->button_delete->click();
    EXPECT_EQ(one("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE"), "1");
    boxes.answer(MessageAnswer::Yes);
    form->button_delete->click();
    EXPECT_TRUE(boxes.last().text.startsWith(u8s("请确认是否删除")));
    EXPECT_EQ(one("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TABLE"), "0");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_NOTE_TABLE"), "0");
    // The in/out line is not part of the product and stays, unlike the description, the picture
    // row and its stored file, which all go.
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_DETAIL_TABLE"), "1");
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_ENDPRODUCT_MASTER_PICTURE_TABLE"), "0");
    EXPECT_FALSE(QFile::exists(fixture.filePath("DataFile/H1")));
    EXPECT_TRUE(form->Query->IsEmpty());
    // On an empty list the strip buttons say why they open nothing.
    for (const char *caption : {"产品说明", "产品图片资料", "产品电子文档资料"}) {
        for (QPushButton *button : form->findChildren<QPushButton *>())
            if (button->text() == u8s(caption)) {
                ASSERT_TRUE(button->isEnabled()) << caption;
                button->click();
            }
    }
    // Reads the last three boxes in the order of the loop, because the delete questions stand
    // before them in the same list.
    EXPECT_EQ(boxes.texts().mid(boxes.count() - 3),
              QStringList({u8s("没有产品记录,不能有产品说明资料"), u8s("没有产品记录,不能有产品图片资料"),
                           u8s("没有产品记录,不能有产品电子文档资料")}));
}

TEST_F(EndProductFormTest, NewProductTakesTheUnitAndZeroStockAndTheChecksRefuseDuplicates)
{
    rights(true);
    product("R1", "A", "001", 1);
    auto form = open();
    TQXQuery *q = form->Query;
    auto set = [q](const char *field, const QString &value) { q->FieldByName(field)->SetAsString(value); };
    // A refused post shows its message and throws EAbort. It is swallowed here so that the test
    // can correct the field and post the same new record again.
    auto post = [q] {
        try {
            q->PostData();
        } catch (const EAbort &) {
        }
    };
    q->AppendData();
    // Starting a record fills in the unit, a generated record id of 12 characters and the name of
    // the current user; the type is not looked at here.
    EXPECT_EQ(q->FieldByName("ENDPRODUCT_UNIT")->AsString(), u8s("台"));
    EXPECT_EQ(q->FieldByName("ENDPRODUCT_RECORD_ID")->AsString().size(), 12);
    EXPECT_EQ(q->FieldByName("CREATE_NAME")->AsString(), u8s("张三"));
    set("ENDPRODUCT_ID", "A");
    set("ENDPRODUCT_NAME", u8s("品A"));
    set("ENDPRODUCT_STANDARD", "S");
    // Code, name and spec together make a product unique. All three equal those of R1, so the post
    // is refused; changing the spec alone to S2 is enough to get past this check.
    post();
    EXPECT_EQ(boxes.last().text, u8s("产品重复,已有该产品记录"));
    set("ENDPRODUCT_STANDARD", "S2");
    set("ENDPRODUCT_UNIT", u8s("箱"));
    // The duplicate check is now satisfied and the next one answers: the unit has to exist in the
    // unit table, which holds just "台".
    post();
    EXPECT_EQ(boxes.last().text, u8s("产品单位数据库中没有该单位记录"));
    set("ENDPRODUCT_UNIT", u8s("台"));
    post();
    ASSERT_EQ(q->State(), dsBrowse);
    // Neither quantity was set by the test, so the zeros come from the register; without them the
    // columns would be read back as NULL and the joined text would be empty.
    EXPECT_EQ(one("SELECT ENDPRODUCT_NUMBER || '/' || ENDPRODUCT_NUMBER_NEW FROM BOM_ENDPRODUCT_TABLE "
                  "WHERE ENDPRODUCT_STANDARD = 'S2'"),
              "0.0/0.0");
}

TEST_F(EndProductFormTest, BatchMoveMovesTheWholeListAndImportIsRefusedWithoutTypeOrRight)
{
    product("R1", "A", "001", 1);
    product("R2", "B", "001", 1);
    product("R3", "C", "002", 1);
    useRow("QX_SELL_DETAIL_TABLE", "B", "001");
    // Takes the choice counted from 1, so 1 is the move and 3 the import, and the radio index is
    // one less. The confirmation is answered in advance, and only the move goes on to a type
    // picker.
    auto batch = [this](TEndProductForm &form, int choice) {
        boxes.answer(MessageAnswer::Yes);
        whenModalShown([choice](QDialog *d) {
            auto *pick = qobject_cast<TSelectItemBase *>(d);
            ASSERT_TRUE(pick);
            pick->RadioGroup->SetItemIndex(choice - 1);
            pick->Button_ok->click();
            if (choice != 1)
                return;
            // Then the type picker: the second type.
            whenModalShown([](QDialog *t) {
                auto *picker = qobject_cast<TSelectEndproductTypeForm *>(t);
                ASSERT_TRUE(picker);
                picker->QXTreeView->Root()->setExpanded(true);
                testhelpers::processEvents();
                picker->QXTreeView->setCurrentItem(picker->QXTreeView->Root()->child(1));
                picker->Button_ok->click();
            });
        });
        form.button_save->click();
        testhelpers::processEvents();
    };
    rights(false);
    {
        auto form = open();
        // No type node is selected here either, but the message is about the right: it is checked
        // before the type.
        batch(*form, 3);
        EXPECT_EQ(boxes.last().text, u8s("有 成本 权限才能导入产品资料"));
    }
    rights(true);
    auto form = open();
    batch(*form, 3);
    // The same choice with the right granted gets one check further and now asks for a type, as
    // the tree does not stand on one.
    EXPECT_EQ(boxes.last().text, u8s("必须选择一个产品类别节点"));
    TTreeNode *root = form->QXTreeView->Root();
    root->setExpanded(true);
    form->QXTreeView->setCurrentItem(root->child(0));
    // The node 001 lists A and B. The batch works on what is listed, so this makes sure that two
    // products are moved and not three.
    ASSERT_EQ(form->Query->RecordCount(), 2);
    batch(*form, 1);
    // C had 002 from the start, so the three equal codes mean that A and B have joined it; B's
    // sale line below shows that the copies are moved in a batch too.
    EXPECT_EQ(one("SELECT GROUP_CONCAT(ENDPRODUCT_TYPE_ID) FROM BOM_ENDPRODUCT_TABLE"), "002,002,002");
    EXPECT_EQ(one("SELECT ENDPRODUCT_TYPE_ID FROM QX_SELL_DETAIL_TABLE"), "002");
    // The list is read again with the same statement: the node's products are gone from it.
    EXPECT_TRUE(form->Query->IsEmpty());
    // The worker thread must have finished by the time the list is usable again.
    EXPECT_FALSE(form->QXThread->Active);
}

// 移动 is the data source's new button and its check button: it needs both the add and the
// verify right.
TEST_F(EndProductFormTest, MoveNeedsTheAddAndTheVerifyRight)
{
    product("R1", "A", "001", 1);
    const QString y = u8s("是"), n = u8s("否");
    const struct
    {
        bool add, verify, enabled;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "add " << c.add << ", verify " << c.verify);
        // The first three rights follow the add flag and the sixth is verify; the others stay
        // granted, so a disabled button can only come from the two under test.
        grant(4, 1, {c.add ? y : n, c.add ? y : n, c.add ? y : n, y, y, c.verify ? y : n, y});
        auto form = open();
        // A button may also be disabled because there is no product to act on; a filled list rules
        // that out.
        ASSERT_FALSE(form->Query->IsEmpty());
        EXPECT_EQ(form->button_check->isEnabled(), c.enabled);
        EXPECT_EQ(form->button_add->isEnabled(), c.add);
        form->close();
    }
}

TEST_F(EndProductFormTest, PrintOffersTheListToTheChooserAndSettingsGiveAUserTheSwitches)
{
    rights(true);
    product("R1", "A", "001", 1);
    auto form = open();
    // Add and edit (through the edit window), batch and settings on.
    EXPECT_TRUE(form->button_add->isEnabled());
    EXPECT_TRUE(form->button_edit->isEnabled());
    EXPECT_TRUE(form->button_save->isEnabled());
    EXPECT_TRUE(form->Button_Other->isEnabled());
    EXPECT_TRUE(form->button_check->isEnabled());
    QString key, binding;
    QStringList fields, columns;
    TPrintFields note;
    bool held = false, exportOn = false, numbered = false;
    QString exportName;
    // Everything is copied out while the chooser is open, because its fields and the query's state
    // can be looked at only from inside its event loop. Rejecting it then lets the click below
    // return.
    whenModalShown([&](QDialog *d) {
        auto *chooser = qobject_cast<TSelectPrintTableForm *>(d);
        ASSERT_TRUE(chooser);
        key = chooser->ReportKey;
        binding = chooser->FirstBinding;
        for (const TPrintFields &f : chooser->SingleFields) {
            fields << f.FieldName;
            if (f.FieldName == "ENDPRODUCT_NOTE")
                note = f;
        }
        for (const TExcelFieldName &c : chooser->ExcelColumns)
            columns << c.FieldName;
        // While the chooser is open the query has its controls disabled, so moving through the
        // rows for a report does not scroll the grid; closing it must enable them again.
        held = form->Query->ControlsDisabled();
        exportOn = chooser->Button_Excel->isEnabled() && chooser->QXExcel->DataSet == form->Query;
        exportName = chooser->QXExcel->ReportName;
        numbered = chooser->NumberRows;
        d->reject();
    });
    form->button_print->click();
    // The export is offered over the list, numbered, under the report's name.
    EXPECT_TRUE(exportOn);
    EXPECT_EQ(exportName, u8s("产品资料报表"));
    EXPECT_TRUE(numbered);
    EXPECT_EQ(key, "EndProductForm");
    EXPECT_EQ(binding, "D,EndProductForm.Query");
    EXPECT_TRUE(held);
    EXPECT_FALSE(form->Query->ControlsDisabled());
    // The description stands before the four audit fields, for the master part only; the export
    // has every other print field.
    ASSERT_GE(fields.size(), 5);
    EXPECT_EQ(fields.mid(fields.size() - 5),
              QStringList({"ENDPRODUCT_NOTE", "CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"}));
    EXPECT_EQ(note.DisplayName, u8s("产品说明"));
    EXPECT_EQ(note.DataSetKey, "D");
    EXPECT_TRUE(note.InMaster);
    EXPECT_FALSE(note.InDetail);
    EXPECT_TRUE(fields.contains("COST_MONEY_STOREROOM"));
    // The expected columns are derived from the print fields instead of being listed, so the check
    // holds for another layout too: the same names in the same order without the description.
    QStringList exported = fields;
    exported.removeAll("ENDPRODUCT_NOTE");
    EXPECT_EQ(columns, exported);

    // The right mouse button offers the default columns back.
    emit form->DBGrid1->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(boxes.last().text.startsWith(u8s("是否恢复默认显示设置")));

    // For a user who is not an administrator the settings button opens the reminder switches
    // straight away, without the choice dialog.
    IsAdministrator = false;
    bool switches = false;
    whenModalShown([&](QDialog *d) {
        switches = qobject_cast<TSetEndproductMaxMinNumberForm *>(d) != nullptr;
        d->reject();
    });
    form->Button_Other->click();
    EXPECT_TRUE(switches);
}

TEST_F(EndProductFormTest, ChangedFieldLayoutRebuildsTheListAndEmptiesTheStoredLayouts)
{
    rights(true);
    product("R1", "A", "001", 1);
    auto form = open();
    ASSERT_GE(form->DBGrid1->VisualIndexOf("ENDPRODUCT_STANDARD"), 0);
    // Four tables that store column layouts by user and window. Such a layout may name a field
    // that no longer exists after the change, so they are emptied for everybody, including the
    // user U02 entered here.
    const char *layouts[] = {"SYS_ENDPRODUCT_NAME_TABLE", "SYS_CLIENT_ENDPRODUCT_TABLE",
                             "SYS_SHOW_CLIENT_ENDPRODUCT_TABLE", "SYS_SELECT_ENDPRODUCT_NAME_TABLE"};
    for (const char *table : layouts)
        db.exec(QString("INSERT INTO %1 (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, FIELD_WIDTH) "
                        "VALUES ('U02', 'F', 'G', 'ENDPRODUCT_NAME', 30)").arg(table));
    // The ENDPRODUCT_STANDARD slot (3) emptied.
    emptySlotThroughSettings(*form, 3, "产品规格");
    // Checked after the helper has closed the layout window and processed events, when both the
    // emptying and the rebuilding of the list are done.
    for (const char *table : layouts)
        EXPECT_EQ(one(QString("SELECT COUNT(*) FROM %1").arg(table).toUtf8().constData()), "0") << table;
    // The rebuilt list is open again and still shows its product; the emptied field has lost its
    // column and its configuration row, while its neighbour keeps its column.
    ASSERT_TRUE(form->Query->Active());
    EXPECT_EQ(form->Query->RecordCount(), 1);
    EXPECT_LT(form->DBGrid1->VisualIndexOf("ENDPRODUCT_STANDARD"), 0);
    EXPECT_GE(form->DBGrid1->VisualIndexOf("ENDPRODUCT_NAME"), 0);
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_ENDPRODUCT_FIELD_TABLE WHERE FIELD_NAME = 'ENDPRODUCT_STANDARD'"), "0");
}

// A layout change that takes the stock quantity out of the layout is told once the list is
// rebuilt.
TEST_F(EndProductFormTest, ALayoutWithoutTheStockQuantityIsToldAfterTheChange)
{
    rights(true);
    product("R1", "A", "001", 1);
    auto form = open();
    // Dropped so that the comparison below can demand that this message is the only one.
    boxes.clear();
    emptySlotThroughSettings(*form, 5, "库存数量");
    EXPECT_EQ(one("SELECT COUNT(*) FROM SYS_ENDPRODUCT_FIELD_TABLE WHERE FIELD_NAME = 'ENDPRODUCT_NUMBER'"), "0");
    EXPECT_EQ(boxes.texts(), QStringList{u8s("库存数量字段必须选择: 1库存数量字段")});
    // The message does not stop the change: the row is gone from the configuration and the list is
    // open without the quantity.
    EXPECT_TRUE(form->Query->Active());
}

TEST_F(EndProductFormTest, ReminderSwitchesAreStoredByEsc)
{
    // Two switches start from stored settings and the third from the global StockOutReminder. They
    // are not all equal, so a box bound to the wrong setting is noticed.
    ASSERT_TRUE(SaveSetting(u8s("启动最小库存提醒"), u8s("是")));
    ASSERT_TRUE(SaveSetting(u8s("启动最大库存提醒"), u8s("否")));
    StockOutReminder = true;
    TSetEndproductMaxMinNumberForm dialog;
    whenModalShown([&](QDialog *d) {
        EXPECT_TRUE(dialog.CheckBox1->isChecked());
        EXPECT_FALSE(dialog.CheckBox2->isChecked());
        EXPECT_TRUE(dialog.CheckBox3->isChecked());
        // Two of the three are turned round and the first is left alone, so the stored result
        // shows changed as well as unchanged switches.
        dialog.CheckBox2->setChecked(true);
        dialog.CheckBox3->setChecked(false);
        // Esc would normally reject a dialog; this one stores its switches and ends as accepted.
        pressKey(d, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(GetSettingFlag(u8s("启动最小库存提醒")));
    EXPECT_TRUE(GetSettingFlag(u8s("启动最大库存提醒")));
    EXPECT_FALSE(GetSettingFlag(u8s("启动出库大于库存提醒")));
    // The global has to follow the stored setting at once, since it was true before the dialog.
    EXPECT_FALSE(StockOutReminder);
}

// The reminder switches, the price and the initial stock dialogs stand centred on the screen,
// not on the window that opened them.
TEST_F(EndProductFormTest, TheSmallDialogsStandCentredOnTheScreen)
{
    rights(true);
    product("R1", "A", "001", 1);
    auto form = open();
    form->setGeometry(0, 0, 600, 400); // the opener's own centre is elsewhere
    const QPoint screenCentre = form->screen()->availableGeometry().center();
    struct Seen { const char *name; QSize size; QPoint centre; };
    std::vector<Seen> seen;
    // Arms one answer that notes size and centre and closes the dialog again. It is called before
    // each of the three openings, so the entries come in the order of the names.
    auto look = [&](const char *name) {
        whenModalShown([&seen, name](QDialog *d) {
            seen.push_back({name, d->size(), d->geometry().center()});
            d->reject();
        });
    };
    IsAdministrator = false;
    look("reminders");
    form->Button_Other->click();
    look("price");
    ShowProductCostPrice(form.get(), form->Query, false);
    look("initial stock");
    ShowProductInitNumber(form.get(), form->Query, false, false, true);
    const std::pair<const char *, QSize> sizes[] = {
        {"reminders", QSize(311, 139)}, {"price", QSize(353, 200)}, {"initial stock", QSize(353, 200)}};
    // Stops before the loop if a dialog is missing, because the loop pairs both lists by index.
    ASSERT_EQ(seen.size(), 3u);
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i].name);
        EXPECT_STREQ(seen[i].name, sizes[i].first);
        EXPECT_EQ(seen[i].size, sizes[i].second);
        // The manhattan length adds the horizontal and vertical distance, so both together may be
        // 10 pixels off, which leaves room for the window frame.
        EXPECT_LE((seen[i].centre - screenCentre).manhattanLength(), 10); // the frame aside
    }
}

TEST_F(EndProductFormTest, PriceDialogIsReadOnlyUnlessAllowed)
{
    for (bool canEdit : {false, true}) {
        TCostPriceForm dialog;
        // PriceText carries the price both ways: it fills the box when the dialog opens and holds
        // the result after OK.
        dialog.PriceText = "12.5";
        dialog.CanEdit = canEdit;
        whenModalShown([&](QDialog *) {
            EXPECT_EQ(dialog.Edit1->text(), "12.5");
            EXPECT_EQ(dialog.Edit1->isReadOnly(), !canEdit);
            if (canEdit)
                dialog.Edit1->setText("13");
            dialog.Button_ok->click();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        // OK is accepted in both passes. Read-only hands back the 12.5 it was given, and the 13
        // arrives only when editing was allowed.
        EXPECT_EQ(dialog.PriceText, canEdit ? "13" : "12.5");
    }
}

} // namespace
