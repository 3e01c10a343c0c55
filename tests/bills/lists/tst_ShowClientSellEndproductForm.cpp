// The sale lines behind a summary or ledger figure, opened by the routine every sale drill-down
// calls (ShowSaleLines): the order always asked, returns negative, the client captions, the
// columns without a line layout, the hidden editing keys and the print under its own key.
#include "shell/forms/FormsTestSupport.h"

#include "Fun/QXOwnerCaptionsUnit.h"
#include "Fun/QXPickUnit.h"
#include "Fun/QXQueryUnit.h"
#include "bills/lists/ShowProviderStockEndproductFormUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "report/chooser/ChooserExport.h"
#include "report/chooser/SelectPrintTableFormUnit.h"

#include <functional>


namespace {

// The fixture goes through ShowSaleLines and does not build the window itself, so the sort
// question, the list and the right given by the caller are tested together. The call is modal from
// start to end; open() plants handlers for both dialogs and runs the test's checks inside the
// second one.
class SaleLinesTest : public FormsTest
{
protected:
    SaleLinesTest()
    {
        InstallComponentDialogs();
        FinancialFormat = false;
        // The captions are globals that a layout can change for the rest of the program, so they
        // are emptied before each test. The built-in captions can then be checked whatever ran
        // before.
        ClientIdCaption.clear();
        ClientNameCaption.clear();
        SellBillIdCaption.clear();
        SellBillDateCaption.clear();
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME) VALUES ('C1', 'K01', '乙店')");
        // Numbers and dates run in opposite directions: N2 is dated the 3rd and N1 the 20th.
        // Sorting by number and sorting by date therefore give different lists, and a wrong sort
        // cannot pass unnoticed.
        db.exec("INSERT INTO QX_SELL_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, STATUS, BILL_DATE, "
                "CLIENT_RECORD_ID) VALUES ('S1', 'N2', '销售出库', '已审核', '2026-11-03', 'C1'), "
                "('S2', 'N1', '销售退货', '未审核', '2026-11-20', 'C1')");
        // Product E1 has a sale of 10 for 100 and a return of -2 for -20, which total 8 and 80.
        // The E2 line belongs to the same bill S1 and must be kept out by the caller's condition.
        db.exec("INSERT INTO QX_SELL_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
                "DETAIL_SELL_NUMBER, DETAIL_SELL_MONEY) VALUES ('S1', 1, 'E1', '螺丝', 10, 100), "
                "('S2', 1, 'E1', '螺丝', -2, -20), ('S1', 2, 'E2', '螺母', 1, 3)");
    }
    // Must run before open(), as the window takes its columns from these rows. Only ENDPRODUCT_ID
    // is marked '是' in FIELD_ORDER_TYPE, which makes it an additional sort choice.
    void lineLayout()
    {
        db.exec("INSERT INTO SYS_SELL_DETAIL_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, "
                "FIELD_DISPLAY_WIDTH, FIELD_ORDER, FIELD_ORDER_TYPE) VALUES "
                "('DETAIL_RECORD_ID', '序号', 'Float', 'T', '5', '1', '否'), "
                "('ENDPRODUCT_ID', '货号', 'String', 'DT', '20', '2', '是'), "
                "('NDETAIL_SELL_NUMBER', '产品数量', 'Float', 'T', '10', '3', '否'), "
                "('NDETAIL_SELL_MONEY', '产品金额', 'Float', 'T', '10', '4', '否')");
    }
    // Opens the lines of E1; the sort question answered with its choice `order` (from 0), `look`
    // runs while the list is up.
    void open(int order, const std::function<void(TShowClientSellEndproductForm &)> &look,
              bool printRight = true)
    {
        // Proves that the list really came up; the checks in `look` would otherwise be skipped
        // without a trace.
        bool seen = false;
        QStringList offered;
        testhelpers::whenModalShownAs<TSelectItemForm>([&](TSelectItemForm *sort) {
            for (int i = 0; i < sort->RadioGroup->Count(); ++i)
                offered << sort->RadioGroup->Item(i);
            // The list's handler is registered while the sort question is still open, because
            // confirming that question leads straight to the list. The condition holds `look` back
            // until the query is active, so the checks find loaded rows.
            testhelpers::whenModalShownAs<TShowClientSellEndproductForm>(
                [&](TShowClientSellEndproductForm *list) {
                    seen = true;
                    look(*list);
                    // Closing the list ends the modal call, and only then does ShowSaleLines
                    // return to open().
                    list->button_close->click();
                },
                10000, [](TShowClientSellEndproductForm *list) { return list->Query->Active(); });
            sort->RadioGroup->SetItemIndex(order);
            testhelpers::clickButton(sort, u8s("确定"));
        });
        // The condition travels with its value as a parameter. The call blocks until the list is
        // closed, so the locals that the handlers hold by reference are still alive when they run.
        ShowSaleLines(TSqlCondition("A.ENDPRODUCT_ID = ?", {"E1"}), u8s("产品类别:五金"), printRight);
        EXPECT_TRUE(seen);
        // The question is always asked: the bill number and date are always offered.
        EXPECT_GE(offered.size(), 2);
    }
    // Walks the whole query from the first row, whatever row was current, and leaves it at the
    // end. Values come in the order of the list, so the result also shows the sorting.
    QStringList column(TShowClientSellEndproductForm &w, const char *field)
    {
        QStringList out;
        for (w.Query->First(); !w.Query->Eof(); w.Query->Next())
            out << w.Query->FieldByName(field)->AsString();
        return out;
    }

    testhelpers::MessageResponder boxes;
};

// By number the return N1 comes before N2; by date N2 of the 3rd comes before N1 of the 20th. Both
// runs must show the return as -2 and -20.
TEST_F(SaleLinesTest, TheOrderIsAlwaysAskedAndReturnsShowNegative)
{
    lineLayout();
    struct Case
    {
        int answer;
        const char *clause;
        QStringList bills;
    };
    const Case cases[] = {
        {0, " ORDER BY B.BILL_ID", {"N1", "N2"}},
        {1, " ORDER BY B.BILL_DATE", {"N2", "N1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clause);
        open(c.answer, [&](TShowClientSellEndproductForm &w) {
            EXPECT_EQ(w.objectName(), "ShowClientSellEndproductForm");
            EXPECT_EQ(w.windowTitle(), u8s("产品销售明细显示窗口"));
            EXPECT_EQ(w.QX3DLabel1->Caption(), u8s("产品类别:五金"));
            EXPECT_EQ(w.SortClause, c.clause);
            EXPECT_EQ(column(w, "BILL_ID"), c.bills);
            // Here the N column keeps the minus sign of a return, unlike the N money columns of
            // the sale bill window, which show returns as positive.
            const QStringList numbers = column(w, "NDETAIL_SELL_NUMBER");
            EXPECT_TRUE(numbers.contains("-2")) << numbers.join(',').toStdString();
            EXPECT_TRUE(column(w, "NDETAIL_SELL_MONEY").contains("-20"));
        });
    }
}

TEST_F(SaleLinesTest, ColumnsFromTheLayoutsWithTheBuiltInClientCaptions)
{
    struct Case
    {
        bool lines;
        QStringList fields;
    };
    // Without line layout rows only the fixed entries: no line, no audit columns.
    const QStringList fixedEntries{"STATUS", "BILL_TYPE", "BILL_ID", "BILL_DATE", "CLIENT_ID",
                                   "B.CLIENT_RECORD_ID IN(SELECT CLIENT_RECORD_ID FROM QX_CLIENT_TABLE WHERE CLIENT_ID ",
                                   "CLIENT_NAME",
                                   "B.CLIENT_RECORD_ID IN(SELECT CLIENT_RECORD_ID FROM QX_CLIENT_TABLE WHERE CLIENT_NAME ",
                                   "CLIENT_REGION_NAME"};
    // The four layout rows add nine entries: the product type name is put in before the product id
    // without a row of its own, and the four audit columns follow at the end.
    QStringList withLines = fixedEntries;
    withLines << "DETAIL_RECORD_ID" << "ENDPRODUCT_TYPE_NAME" << "ENDPRODUCT_ID" << "NDETAIL_SELL_NUMBER"
              << "NDETAIL_SELL_MONEY" << "CREATE_NAME" << "CREATE_DATE" << "EDIT_NAME" << "EDIT_DATE";
    for (const Case &c : {Case{false, fixedEntries}, Case{true, withLines}}) {
        SCOPED_TRACE(c.lines);
        // Both layouts are emptied for each case. The line layout then holds exactly what the case
        // asks for, and with no client layout the client caption must be the built-in one.
        db.exec("DELETE FROM SYS_SELL_DETAIL_FIELD_TABLE");
        db.exec("DELETE FROM SYS_CLIENT_FIELD_TABLE");
        if (c.lines)
            lineLayout();
        open(0, [&](TShowClientSellEndproductForm &w) {
            QStringList fields, required;
            QString clientCaption;
            for (const TFieldsData &d : w.FieldsData) {
                fields << d.FieldName;
                if (d.FieldName == "CLIENT_NAME")
                    clientCaption = d.DisplayName;
                if (d.Required)
                    required << d.FieldName;
            }
            EXPECT_EQ(fields, c.fields);
            // The status and the bill type are the required entries.
            EXPECT_EQ(required, QStringList({"STATUS", "BILL_TYPE"}));
            EXPECT_EQ(clientCaption, u8s("客户名称"));
            // The bill number and date are always sort choices, the layout's marked rows too.
            EXPECT_EQ(w.SortCaptions.size(), c.lines ? 3 : 2);
        });
    }
    // The layout's product caption is the program's from now on.
    EXPECT_EQ(ProductIdCaption, u8s("货号"));
}

// The same window is opened without and with the print right. The editing keys must be dead in
// both runs, while the print button follows the right alone.
TEST_F(SaleLinesTest, EditingKeysDoNothingAndPrintingNeedsTheOpenersRight)
{
    lineLayout();
    for (bool right : {false, true}) {
        SCOPED_TRACE(right);
        open(0, [&](TShowClientSellEndproductForm &w) {
            EXPECT_EQ(w.Button_Print->isEnabled(), right);
            w.DBGrid->setFocus();
            // F3 belongs to the dead keys here: it neither closes the list nor asks for a record,
            // as it does in the purchase lines window.
            for (int key : {Qt::Key_F3, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10})
                pressKey(&w, key);
            EXPECT_EQ(boxes.count(), 0);
            EXPECT_TRUE(w.isVisible());
            QString key, exportName;
            office::Sheet sheet;
            // Replaces the running of the chooser, so no further modal dialog opens and the export
            // is taken directly from the prepared chooser. It must be set before the click.
            w.RunPrintChooser = [&](TSelectPrintTableForm &chooser) {
                key = chooser.ReportKey;
                exportName = chooser.QXExcel->ReportName;
                sheet = ExportThroughChooser(&chooser);
            };
            w.Button_Print->click();
            // A click on a disabled button does nothing in Qt, so without the right the
            // replacement is not called and the key stays empty.
            EXPECT_EQ(key, right ? "ShowClientSellEndproductForm" : "");
            // Without the right no sheet was made, so the checks on its content apply to the
            // second run only.
            if (!right)
                return;
            EXPECT_EQ(exportName, u8s("产品销售明细"));
            EXPECT_EQ(sheet.headers.value(0), u8s("序号"));
            // The two lines of E1, then the totals: the return counted negative.
            ASSERT_EQ(sheet.rowCount(), 3);
            // 10 - 2 = 8 pieces, and in the next check 100 - 20 = 80 in money.
            EXPECT_EQ(LastRowUnder(sheet, u8s("产品数量")), "8");
            EXPECT_EQ(LastRowUnder(sheet, u8s("产品金额")), "80");
        }, right);
    }
}

} // namespace
