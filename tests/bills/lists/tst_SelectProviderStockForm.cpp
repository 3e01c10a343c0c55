// The purchase bills of one provider, opened as the program opens them: the main window's menu
// opens the provider register, whose "产品采购资料" opens the list on provider V1. Its list,
// title and columns, the header checks, the payment modes, a return's colours, the sort
// question, the find on the unpaid amount, a find that fails, documents and payments on an empty list, the
// deletes it refuses, the hand-over to the purchase entry window, the rights of its buttons,
// and approval, withdrawal and deletion under injected failures.
#include "bills/lists/BillListEntrySupport.h"

#include "Fun/QXFileUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/find/FindFormDialogUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "component/grid/QXDBGridUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "platform/ui/Colors.h"
#include "report/chooser/ChooserExport.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/runtime/ReportRunTime.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <iostream>
#include <random>

namespace {

using namespace billentrytests;

const TBillListMember &providerBills() { return ProviderPurchaseBillListMember(); }

class SelectProviderStockFormTest : public BillListEntryFixture
{
protected:
    SelectProviderStockFormTest()
    {
        PurchasePaymentMode = 1;
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                "PROVIDER_REGION_ID) VALUES ('V2', 'P02', '乙厂', 'G001')");
    }
    ~SelectProviderStockFormTest() override { PurchasePaymentMode = 1; }

    // A bill of provider `provider` (V1 unless given), its amount due and paid.
    void header(const char *id, const char *number, const char *type, const char *status,
                double due = 0, double paid = 0, const char *date = "2024-03-01",
                const char *provider = "V1")
    {
        const double sign = u8s(type) == u8s("采购入库") ? 1 : -1;
        db.execValues("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                      "PROVIDER_RECORD_ID, PROVIDER_REGION_ID, STATUS, BILL_DATE, BILL_STOCK_MONEY, "
                      "BILL_STTAX_SHOULD_MONEY, BILL_STOCK_PAY_MONEY) VALUES (?, ?, ?, ?, 'G001', ?, ?, ?, ?, ?)",
                      {QString::fromLatin1(id), QString::fromLatin1(number), u8s(type),
                       QString::fromLatin1(provider), u8s(status), QString::fromLatin1(date),
                       sign * due, sign * due, sign * paid});
    }

    static QStringList listed(TPartnerBillListForm &form) { return billlisttests::listedIds(*form.Query); }

    // The rights row of the purchase bills: add, edit, delete (the others granted).
    void billRights(bool add, bool edit, bool del)
    {
        auto yes = [](bool on) { return on ? u8s("是") : u8s("否"); };
        grant(2, 3, {yes(add), yes(edit), yes(del), yes(true), yes(true), yes(true), yes(true)});
    }

    // The cell of `row` as the grid draws it, not selected.
    static TCellAttr cell(TPartnerBillListForm &form, int row)
    {
        TCellAttr canvas;
        TGridDrawState state;
        state.Row = row;
        form.DBGrid->OnApplyCellAttr(form.DBGrid, nullptr, canvas, state);
        return canvas;
    }

    static int rowOf(TPartnerBillListForm &form, const char *id)
    {
        const QStringList ids = listed(form);
        return int(ids.indexOf(QString::fromLatin1(id)));
    }

    static bool described(const TPartnerBillListForm &form, const QString &field)
    {
        for (const TFieldsData &f : form.Columns.Fields)
            if (f.FieldName == field)
                return true;
        return false;
    }

    // Answers the next status window with `status`.
    static void chooseStatus(const char *status)
    {
        whenModalShownAs<TSetStatusForm>([status](TSetStatusForm *d) {
            d->QXComboBox1->setCurrentText(u8s(status));
            d->Button_ok->click();
        });
    }
};

TEST_F(SelectProviderStockFormTest, TheStripButtonListsTheProvidersOwnBillsUnderItsNameAndNumber)
{
    header("B1", "N2", "采购入库", "未审核", 100, 0, "2024-03-02");
    header("B2", "N1", "采购退货", "已审核", 30, 10, "2024-03-02");
    header("B3", "N9", "采购入库", "已审核", 80, 20, "2024-03-01");
    header("B4", "N5", "采购入库", "未审核", 50, 0, "2024-03-01", "V2");
    inProviderBills([&](TSelectProviderStockForm &form) {
        EXPECT_EQ(form.windowTitle(), u8s("产品采购单据显示窗口"));
        EXPECT_EQ(form.objectName(), "SelectProviderStockForm");
        EXPECT_EQ(form.size(), QSize(790, 450));
        // By date, then number; the other provider's bill is not listed.
        EXPECT_EQ(listed(form), QStringList({"B3", "B2", "B1"}));
        EXPECT_EQ(form.SortClause, " ORDER BY A.BILL_DATE,A.BILL_ID");
        EXPECT_EQ(form.QX3DLabel1->Caption(), u8s("厂商编号:P01  厂商名称:甲厂"));
        EXPECT_EQ(form.DBGrid->FixedColor(), ui::fromQColor(QColor(70, 194, 255)));
        EXPECT_EQ(form.DBGrid->FooterColor(), ui::fromQColor(QColor(255, 255, 147)));
        // The provider's name is described for the find, not shown and not printed.
        for (const TFieldsData &f : form.Columns.Fields)
            if (f.FieldName == "PROVIDER_NAME") {
                EXPECT_FALSE(f.Visible);
            }
        EXPECT_TRUE(described(form, "PROVIDER_NAME"));
        for (const TPrintFields &p : form.Columns.ListPrint)
            EXPECT_NE(p.FieldName, "PROVIDER_NAME");
        // A return is stored negative and shown positive.
        ASSERT_TRUE(form.Query->Locate("BILL_RECORD_ID", "B2"));
        EXPECT_EQ(form.Query->FieldByName("BILL_STOCK_MONEY")->AsFloat(), -30);
        EXPECT_EQ(form.Query->FieldByName("NBILL_STOCK_MONEY")->AsFloat(), 30);
        EXPECT_EQ(form.Query->FieldByName("NBILL_STOCK_OWE_MONEY")->AsFloat(), 20);
        EXPECT_EQ(form.Query->UpdateObject(), &form.Setup.full);
        ASSERT_TRUE(form.Query->Locate("BILL_RECORD_ID", "B1"));
        testhelpers::grabToPng(&form, "select_provider_stock_form");
    });
}

// The three checks before a header of the list is posted: the bill number is unique within
// one bill type only, the provider's number and name must name a provider.
TEST_F(SelectProviderStockFormTest, AHeaderIsCheckedForItsNumberWithinItsTypeAndForItsProvider)
{
    header("B1", "N1", "采购入库", "未审核");
    struct Case
    {
        const char *type, *number, *providerId, *providerName;
        const char *message; // nullptr: accepted
    } cases[] = {
        {"采购入库", "N1", "P01", "甲厂", "单据编号重复"},
        {"采购退货", "N1", "P01", "甲厂", nullptr},
        {"采购入库", "N7", "P99", "无名厂", "没有该厂商编号和厂商名称的厂商资料,错误的厂商编号或厂商名称"},
        {"采购入库", "N8", "P01", "乙厂", "没有该厂商编号和厂商名称的厂商资料,错误的厂商编号或厂商名称"},
    };
    inProviderBills([&](TSelectProviderStockForm &form) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.type) + " " + c.number + " " + c.providerId);
            boxes.clear();
            form.Query->AppendData();
            form.Query->FieldByName("BILL_TYPE")->SetAsString(u8s(c.type));
            form.Query->FieldByName("BILL_ID")->SetAsString(QString::fromLatin1(c.number));
            form.Query->FieldByName("PROVIDER_ID")->SetAsString(QString::fromLatin1(c.providerId));
            form.Query->FieldByName("PROVIDER_NAME")->SetAsString(u8s(c.providerName));
            EXPECT_EQ(form.Query->CheckBeforePost(), c.message == nullptr);
            if (c.message)
                EXPECT_EQ(boxes.texts(), QStringList{u8s(c.message)});
            else
                EXPECT_EQ(form.Query->FieldByName("PROVIDER_RECORD_ID")->AsString(), "V1");
            form.Query->CancelData();
        }
    });
}

// Payments per bill (mode 1) show the payments button, the paid and unpaid columns with the
// unpaid amount's find entry, and an approved bill still owed in the owed font; mode 0 none
// of it, even with the paid amount in the header layout.
TEST_F(SelectProviderStockFormTest, ThePaymentModeDecidesTheButtonTheColumnsAndTheOwedFont)
{
    SeedBillListLayouts(providerBills());
    db.exec("INSERT INTO SYS_STOCK_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
            "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES "
            "('BILL_STOCK_PAY_MONEY', '已付', 'Float', 10, 'T', 6)");
    header("B1", "N1", "采购入库", "已审核", 100, 40);
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        PurchasePaymentMode = mode;
        (void)SaveSetting(u8s("采购付款方式"), QString::number(mode)); // read again by the main window
        inProviderBills([&](TSelectProviderStockForm &form) {
            EXPECT_EQ(form.Button_Pay->isVisible(), mode == 1);
            EXPECT_EQ(form.Button_Pay->text(), u8s("采购付款"));
            EXPECT_EQ(described(form, "BILL_STOCK_PAY_MONEY"), mode == 1);
            EXPECT_EQ(described(form, "BILL_STOCK_OWE_MONEY"), mode == 1);
            EXPECT_EQ(described(form, providerBills().UnpaidExpression()), mode == 1);
            EXPECT_EQ(cell(form, 0).FontColor,
                      mode == 1 ? QColor(168, 54, 0) : ui::toQColor(ui::clWindowText));
        });
    }
}

// The bottom panel's two rows; with the payment button shown 审核 and 关闭 move right.
TEST_F(SelectProviderStockFormTest, TheBottomPanelPlacesItsButtonsInTwoRows)
{
    SeedBillListLayouts(providerBills());
    header("B1", "N1", "采购入库", "已审核", 100, 40);
    struct Place
    {
        const char *button;
        int left, top;
    };
    const std::vector<Place> upper = {{"button_add", 163, 6},   {"button_edit", 239, 6},  {"button_delete", 315, 6},
                                      {"button_find", 391, 6},  {"Button_Print", 467, 6}, {"button_File", 543, 6}};
    struct Case
    {
        int mode;
        std::vector<Place> lower;
    };
    const Case cases[] = {
        {0, {{"button_Ok", 315, 33}, {"button_close", 391, 33}}},
        {1, {{"Button_Pay", 277, 33}, {"button_Ok", 353, 33}, {"button_close", 429, 33}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        PurchasePaymentMode = c.mode;
        (void)SaveSetting(u8s("采购付款方式"), QString::number(c.mode));
        inProviderBills([&](TSelectProviderStockForm &form) {
            std::vector<Place> all = upper;
            all.insert(all.end(), c.lower.begin(), c.lower.end());
            EXPECT_EQ(form.Panel2->x(), 0);
            EXPECT_EQ(form.Panel2->height(), 64);
            for (const Place &p : all) {
                auto *b = form.Panel2->findChild<QPushButton *>(p.button);
                ASSERT_TRUE(b) << p.button;
                EXPECT_TRUE(b->isVisible()) << p.button;
                EXPECT_EQ(b->geometry(), QRect(p.left, p.top, 76, 27)) << p.button;
            }
            EXPECT_FALSE(form.button_save->isVisible());
            EXPECT_FALSE(form.button_cancel->isVisible());
            EXPECT_EQ(testhelpers::buttonPanelFaults(form.Panel2), QStringList());
            testhelpers::grabToPng(&form, QStringLiteral("select_provider_stock_form_buttons_%1").arg(c.mode));
        });
    }
}

TEST_F(SelectProviderStockFormTest, RowsAreColouredByStatusAndType)
{
    header("R1", "N1", "采购退货", "未审核", 10);
    header("R2", "N2", "采购退货", "已审核", 10, 10);
    header("B1", "N3", "采购入库", "未审核", 10);
    header("B2", "N4", "采购入库", "已审核", 10, 10);
    inProviderBills([&](TSelectProviderStockForm &form) {
        const struct
        {
            const char *bill;
            QColor brush;
        } rows[] = {{"R1", QColor(255, 243, 238)}, {"R2", QColor(255, 240, 255)},
                    {"B1", QColor(221, 255, 230)}, {"B2", QColor()}};
        for (const auto &r : rows) {
            SCOPED_TRACE(r.bill);
            const int row = rowOf(form, r.bill);
            ASSERT_GE(row, 0);
            const TCellAttr drawn = cell(form, row);
            EXPECT_EQ(drawn.Brush, r.brush);
            EXPECT_EQ(drawn.FontColor, ui::toQColor(ui::clWindowText)); // nothing owed
        }
    });
}

// The print goes to the report chooser under the list's own key; the export numbers the rows
// and puts the grid's footer sums under their columns (a return counted negative).
TEST_F(SelectProviderStockFormTest, ThePrintExportsTheListWithItsFooterTotals)
{
    header("B1", "B1", "采购入库", "未审核", 117, 17);
    header("B2", "B2", "采购退货", "未审核", 40, 0);
    header("B3", "B3", "采购入库", "未审核", 10, 10);
    inProviderBills([&](TSelectProviderStockForm &form) {
        QString reportKey, reportName;
        office::Sheet sheet;
        bool held = false;
        whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
            const testhelpers::DialogClosing closing{chooser};
            reportKey = chooser->ReportKey;
            reportName = chooser->QXExcel->ReportName;
            held = !form.DBGrid->isEnabled();
            sheet = ExportThroughChooser(chooser);
        });
        form.Button_Print->click();
        testhelpers::processEvents();
        EXPECT_EQ(reportKey, "ShowProviderStockFindForm");
        EXPECT_EQ(reportName, u8s("厂商产品采购单据资料"));
        EXPECT_TRUE(held);
        EXPECT_TRUE(form.DBGrid->isEnabled());
        EXPECT_EQ(sheet.headers.value(0), u8s("序号"));
        ASSERT_EQ(sheet.rowCount(), 4);
        for (const auto &[caption, total] : {std::pair{"产品金额", "87"}, std::pair{"应付金额", "87"},
                                             std::pair{"已付金额", "27"}, std::pair{"未付金额", "60"}})
            EXPECT_EQ(LastRowUnder(sheet, u8s(caption)), u8s(total)) << caption;
    });
}

// The sort question comes only when the header layout offers two sortable fields, and once.
TEST_F(SelectProviderStockFormTest, TheSortQuestionIsAskedOnlyForTwoSortableFields)
{
    header("B1", "N2", "采购入库", "未审核", 0, 0, "2024-03-01");
    header("B2", "N1", "采购入库", "未审核", 0, 0, "2024-03-02");
    for (const int sortable : {0, 1, 2}) {
        SCOPED_TRACE(sortable);
        db.exec("DELETE FROM SYS_STOCK_MASTER_FIELD_TABLE");
        db.execValues("INSERT INTO SYS_STOCK_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, "
                      "FIELD_TYPE, FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER_TYPE, FIELD_ORDER) "
                      "VALUES ('BILL_ID', '单据编号', 'String', 10, 'T', ?, 1), "
                      "('BILL_DATE', '单据日期', 'Date', 10, 'D', ?, 2)",
                      {sortable >= 1 ? u8s("是") : QString(), sortable >= 2 ? u8s("是") : QString()});
        int asked = 0;
        auto *watch = new QTimer;
        QObject::connect(watch, &QTimer::timeout, [&asked, this] {
            auto *d = qobject_cast<TSelectItemBase *>(QApplication::activeModalWidget());
            if (d && d->isVisible() && d->windowTitle() == u8s("排序方式选择")) {
                // The register asks its own before the list is up.
                if (main && !main->findChildren<TSelectProviderStockForm *>().isEmpty())
                    ++asked;
                d->RadioGroup->SetItemIndex(0); // the bill number
                d->Button_ok->click();
            }
        });
        watch->start(10);
        QStringList order;
        QString clause;
        inProviderBills([&](TSelectProviderStockForm &form) {
            order = listed(form);
            form.BuildBillQuery(); // a reload keeps the order
            clause = form.SortClause;
        });
        delete watch;
        EXPECT_EQ(asked, sortable == 2 ? 1 : 0);
        EXPECT_EQ(order, sortable == 2 ? QStringList({"B2", "B1"}) : QStringList({"B1", "B2"}));
        EXPECT_EQ(clause.contains("BILL_ID") && !clause.contains("BILL_DATE"), sortable == 2) << clause.toStdString();
    }
}

// With "日期升序排序" not "是" (the management lists' dates newest first), the bill date picked
// as the sort sorts ascending here: the plain field with its qualifier.
TEST_F(SelectProviderStockFormTest, APickedDateSortSortsAscending)
{
    const bool was = DateDescending;
    ASSERT_TRUE(SaveSetting(u8s("日期升序排序"), u8s("否")));
    header("B1", "N2", "采购入库", "未审核", 0, 0, "2024-03-01");
    header("B2", "N1", "采购入库", "未审核", 0, 0, "2024-03-03");
    header("B3", "N3", "采购入库", "未审核", 0, 0, "2024-03-02");
    db.exec("DELETE FROM SYS_STOCK_MASTER_FIELD_TABLE");
    db.exec("INSERT INTO SYS_STOCK_MASTER_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
            "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER_TYPE, FIELD_ORDER) VALUES "
            "('BILL_ID', '单据编号', 'String', 10, 'T', '是', 1), ('BILL_DATE', '单据日期', 'Date', 10, 'D', '是', 2)");
    auto *watch = new QTimer;
    QObject::connect(watch, &QTimer::timeout, [this] {
        auto *d = qobject_cast<TSelectItemBase *>(QApplication::activeModalWidget());
        if (d && d->isVisible() && d->windowTitle() == u8s("排序方式选择") && main &&
            !main->findChildren<TSelectProviderStockForm *>().isEmpty()) {
            d->RadioGroup->SetItemIndex(1); // the bill date
            d->Button_ok->click();
        }
    });
    watch->start(10);
    inProviderBills([&](TSelectProviderStockForm &form) {
        EXPECT_TRUE(DateDescending);
        EXPECT_EQ(form.SortClause, " ORDER BY A.BILL_DATE");
        EXPECT_EQ(listed(form), QStringList({"B1", "B3", "B2"}));
    });
    delete watch;
    DateDescending = was;
}

// A double-click hands the current bill to the purchase entry window; another double-click
// while that window is up opens none. Printing from it binds the list's query as the bill's
// header data set.
TEST_F(SelectProviderStockFormTest, ADoubleClickOpensTheCurrentBillOnceAndItsPrintBindsTheList)
{
    header("B1", "N1", "采购入库", "未审核", 10, 0, "2024-03-01");
    header("B2", "N2", "采购入库", "未审核", 20, 0, "2024-03-02");
    inProviderBills([&](TSelectProviderStockForm &form) {
        const int row = rowOf(form, "B2");
        ASSERT_GE(row, 0);
        const QModelIndex at = form.DBGrid->model()->index(row, 1);
        form.DBGrid->setCurrentIndex(at);
        ASSERT_EQ(form.Query->FieldByName("BILL_RECORD_ID")->AsString(), "B2");
        int entries = 0, others = 0;
        TDataSet *header = nullptr, *bound = nullptr;
        QString binding;
        whenModalShownAs<TBillEntryForm>([&](TBillEntryForm *entry) {
            testhelpers::DialogClosing closing{entry};
            ++entries;
            header = entry->MasterQuery;
            // Another double-click arrives while the entry window is up.
            QTimer::singleShot(300, entry, [&others, entry] {
                if (auto *other = qobject_cast<TBillEntryForm *>(QApplication::activeModalWidget());
                    other && other != entry) {
                    ++others;
                    other->reject();
                }
            });
            emit form.DBGrid->doubleClicked(at);
            QTest::qWait(400);
            whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
                binding = chooser->FirstBinding;
                // What a run binds: the data set offered under the binding's name.
                EXPECT_TRUE(chooser->ReportRunTime1->ExecuteBinding("SetDataSet(" + binding + ")"));
                for (const TDatasetItem &item : chooser->ReportRunTime1->Bindings())
                    if (item.Alias == "M")
                        bound = item.DataSet;
                chooser->reject();
            });
            entry->Button_Print->click();
        });
        emit form.DBGrid->doubleClicked(at);
        testhelpers::processEvents();
        EXPECT_EQ(entries, 1);
        EXPECT_EQ(others, 0);
        EXPECT_EQ(header, static_cast<TDataSet *>(form.Query));
        EXPECT_EQ(binding, "M,SelectProviderStockForm.Query");
        EXPECT_EQ(bound, static_cast<TDataSet *>(form.Query));
        EXPECT_EQ(form.Query->FieldByName("BILL_RECORD_ID")->AsString(), "B2");
    });
}

// The unpaid amount is found as the amount due less the paid amount.
TEST_F(SelectProviderStockFormTest, TheFindComparesTheUnpaidAmount)
{
    header("B1", "N1", "采购入库", "已审核", 100, 40);
    header("B2", "N2", "采购入库", "已审核", 100, 100);
    header("B3", "N3", "采购入库", "未审核", 60, 0);
    inProviderBills([&](TSelectProviderStockForm &form) {
        whenModalShown([&](QDialog *) {
            TQXFindForm *f = form.FindFormDialog->Form();
            const int owed = f->ComboBox1->findText(u8s("未付金额"));
            ASSERT_GE(owed, 0);
            f->ComboBox1->setCurrentIndex(owed);
            f->ComboBox2->setCurrentIndex(f->ComboBox2->findText(u8s("等于")));
            f->TextEdit->setText("60");
            testhelpers::clickButton(f, u8s("增加"));
            QTest::keyClick(f->ComboBox1, Qt::Key_F3);
        });
        form.button_find->click();
        testhelpers::processEvents();
        EXPECT_EQ(listed(form), QStringList({"B1", "B3"})) << boxes.texts().join('|').toStdString();
    });
}

// A find whose list cannot be read (a column that cannot be worked out on one bill) is told;
// one provider's purchase bills then keep the rows of the former find, one client's sale bills
// stay empty.
TEST_F(SelectProviderStockFormTest, AFailedFindKeepsTheProvidersFormerBillsAndEmptiesTheClients)
{
    header("B1", "N1", "采购入库", "未审核", 100, 0);
    header("B3", "N3", "采购入库", "未审核", 60, 0);
    bill(TOpener::Sale, "S1", 1, 10, 10);
    bill(TOpener::Sale, "S3", 1, 10, 10);
    // Finds the bill numbered `number`, or every bill.
    auto find = [](TQXAppPopForm &form, TFindFormDialog *dialog, const char *number) {
        whenModalShown([&](QDialog *) {
            TQXFindForm *f = dialog->Form();
            if (!number) {
                testhelpers::clickButton(f, u8s("全部数据"));
                return;
            }
            f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(u8s("单据编号")));
            f->ComboBox2->setCurrentIndex(f->ComboBox2->findText(u8s("等于")));
            f->TextEdit->setText(QString::fromLatin1(number));
            testhelpers::clickButton(f, u8s("增加"));
            QTest::keyClick(f->ComboBox1, Qt::Key_F3);
        });
        form.button_find->click();
        testhelpers::processEvents();
    };
    auto unreadable = [this](const char *table, const char *bill) {
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN UNREADABLE TEXT GENERATED ALWAYS AS "
                               "(CASE WHEN BILL_RECORD_ID = '%2' THEN json('x') END) VIRTUAL")
                    .arg(QLatin1String(table), QLatin1String(bill)));
    };
    inProviderBills([&](TSelectProviderStockForm &form) {
        find(form, form.FindFormDialog, "N3");
        ASSERT_EQ(listed(form), QStringList({"B3"})) << boxes.texts().join('|').toStdString();
        unreadable("QX_STOCK_MASTER_TABLE", "B1");
        boxes.clear();
        find(form, form.FindFormDialog, nullptr);
        EXPECT_EQ(boxes.texts(), QStringList{u8s("数据库操作过程发生错误")});
        EXPECT_EQ(listed(form), QStringList({"B3"}));
        EXPECT_FALSE(form.FindCondition.sql().isEmpty());
        db.exec("ALTER TABLE QX_STOCK_MASTER_TABLE DROP COLUMN UNREADABLE");
    });
    inClientBills([&](TSelectClientSellForm &form) {
        find(form, form.FindFormDialog, "S3");
        ASSERT_EQ(listed(form), QStringList({"S3"})) << boxes.texts().join('|').toStdString();
        unreadable("QX_SELL_MASTER_TABLE", "S1");
        boxes.clear();
        find(form, form.FindFormDialog, nullptr);
        EXPECT_EQ(boxes.texts(), QStringList{u8s("数据库操作过程发生错误")});
        EXPECT_EQ(listed(form), QStringList());
        db.exec("ALTER TABLE QX_SELL_MASTER_TABLE DROP COLUMN UNREADABLE");
    });
}

// The provider's name is searched through its record id: the provider's own name finds its
// bills, another provider's name none (the header's own name column is not offered).
TEST_F(SelectProviderStockFormTest, TheFindSearchesTheProvidersNameThroughItsRecordId)
{
    header("B1", "N1", "采购入库", "未审核", 100, 0);
    header("B2", "N2", "采购入库", "未审核", 60, 0);
    for (const char *name : {"甲厂", "乙厂"}) {
        SCOPED_TRACE(name);
        inProviderBills([&](TSelectProviderStockForm &form) {
            whenModalShown([&](QDialog *) {
                TQXFindForm *f = form.FindFormDialog->Form();
                int offered = 0;
                for (int i = 0; i < f->ComboBox1->count(); ++i)
                    offered += f->ComboBox1->itemText(i) == u8s("厂商名称");
                EXPECT_EQ(offered, 1);
                f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(u8s("厂商名称")));
                f->ComboBox2->setCurrentIndex(f->ComboBox2->findText(u8s("等于")));
                f->TextEdit->setText(u8s(name));
                testhelpers::clickButton(f, u8s("增加"));
                QTest::keyClick(f->ComboBox1, Qt::Key_F3);
            });
            boxes.clear();
            form.button_find->click();
            testhelpers::processEvents();
            EXPECT_EQ(listed(form), u8s(name) == u8s("甲厂") ? QStringList({"B1", "B2"}) : QStringList())
                << boxes.texts().join('|').toStdString();
            EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
        });
    }
}

// A provider without bills: documents refuse with their message; 新增 still opens the
// purchase entry window, 编辑 too.
TEST_F(SelectProviderStockFormTest, AProviderWithoutBillsRefusesDocumentsAndStillEnters)
{
    inProviderBills([&](TSelectProviderStockForm &form) {
        EXPECT_TRUE(listed(form).isEmpty());
        boxes.clear();
        form.button_File->click();
        EXPECT_EQ(boxes.texts(), QStringList({u8s("没有产品采购单据记录,不能有产品采购单据电子文档")}));
        for (TQXPanelButton *button : {form.button_add, form.button_edit}) {
            QString title;
            inEntry(button, [&](TBillEntryForm &w) { title = w.windowTitle(); });
            EXPECT_EQ(title, u8s("产品采购单据录入编辑窗口"));
            EXPECT_TRUE(button->isEnabled());
        }
    });
}

// Deleting refuses an approved bill and a bill with a payment; a plain bill goes with its
// lines, its document rows and their copies.
TEST_F(SelectProviderStockFormTest, DeleteRefusesApprovedAndPaidBillsAndTakesAPlainOneWhole)
{
    header("B1", "N1", "采购入库", "已审核", 10);
    header("B2", "N2", "采购入库", "未审核", 10);
    header("B3", "N3", "采购入库", "未审核", 10);
    db.exec("INSERT INTO QX_STOCK_PAY_MONEY_TABLE (STOCK_PAY_RECORD_ID, BILL_RECORD_ID) VALUES ('P1', 'B2')");
    db.exec("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID) VALUES "
            "('B1', 1, 'A'), ('B2', 1, 'A'), ('B3', 1, 'A'), ('B3', 2, 'A')");
    db.exec("INSERT INTO QX_STOCK_MASTER_FILE_TABLE (BILL_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME, "
            "FILE_ORDER) VALUES ('B3', 'F3', '合同.pdf', 1)");
    const QString copy = QDir(DataFolder + "/DataFile").filePath("F3");
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    inProviderBills([&](TSelectProviderStockForm &form) {
        for (const char *id : {"B1", "B2", "B3"}) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(form.Query->Locate("BILL_RECORD_ID", id));
            boxes.clear();
            boxes.answer(ui::MessageAnswer::Yes);
            try {
                form.button_delete->click();
            } catch (...) {
            }
            testhelpers::processEvents();
            if (QByteArray(id) == "B1") {
                EXPECT_FALSE(boxes.texts().isEmpty()); // the status rule
            }
            if (QByteArray(id) == "B2") {
                EXPECT_TRUE(boxes.texts().contains(u8s("有该单据的付款资料,不能删除该单据资料")))
                    << boxes.texts().join('|').toStdString();
            }
        }
        EXPECT_EQ(listed(form), QStringList({"B1", "B2"}));
    });
    EXPECT_EQ(db.value("SELECT GROUP_CONCAT(BILL_RECORD_ID) FROM QX_STOCK_MASTER_TABLE").toString(), "B1,B2");
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = 'B3'").toInt(), 0);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_STOCK_MASTER_FILE_TABLE").toInt(), 0);
    // Fault mended: the copy of the deleted bill's document no longer stays behind.
    EXPECT_FALSE(QFile::exists(copy));
}

// Fault mended: a delete from the provider's bills left the stored copies of documents whose
// bill was already gone; they go with the bill's own.
TEST_F(SelectProviderStockFormTest, ADeleteAlsoRemovesTheCopiesOfDocumentsWhoseBillIsGone)
{
    header("B3", "N3", "采购入库", "未审核", 10);
    header("B4", "N4", "采购入库", "未审核", 10);
    QStringList copies;
    for (const char *bill : {"B3", "GONE", "B4"}) {
        const QString id = QStringLiteral("STF_%1").arg(QString::fromLatin1(bill));
        db.execValues("INSERT INTO QX_STOCK_MASTER_FILE_TABLE (BILL_RECORD_ID, FILE_RECORD_ID, "
                      "FILE_TITLE_NAME, FILE_ORDER) VALUES (?, ?, 't', 1)",
                      {QString::fromLatin1(bill), id});
        copies << QDir(DataFolder + "/DataFile").filePath(id);
        QFile f(copies.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    inProviderBills([&](TSelectProviderStockForm &form) {
        ASSERT_TRUE(form.Query->Locate("BILL_RECORD_ID", "B3"));
        boxes.answer(ui::MessageAnswer::Yes);
        form.button_delete->click();
        testhelpers::processEvents();
    });
    EXPECT_EQ(db.value("SELECT GROUP_CONCAT(BILL_RECORD_ID) FROM QX_STOCK_MASTER_TABLE").toString(), "B4")
        << boxes.texts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(copies[0]));
    EXPECT_FALSE(QFile::exists(copies[1]));
    // Another bill's document stays.
    EXPECT_TRUE(QFile::exists(copies[2]));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QX_STOCK_MASTER_FILE_TABLE WHERE BILL_RECORD_ID IN ('B3', 'B4')").toInt(), 1);
}

// 新增 hands the list to the purchase entry window with the provider fixed: a new bill is
// stored under V1 with its first line; an edited line shows in the list's row afterwards.
TEST_F(SelectProviderStockFormTest, TheEntryWindowStoresANewBillOfTheProviderAndTheListShowsItsEdit)
{
    inProviderBills([&](TSelectProviderStockForm &form) {
        bool providerButtonHidden = false;
        inEntry(form.button_add, [&](TBillEntryForm &w) {
            whenModalShownAs<TSelectItemBase>([](TSelectItemBase *choice) {
                choice->RadioGroup->SetItemIndex(0); // 采购入库
                choice->Button_ok->click();
            });
            w.Button_New->click();
            testhelpers::processEvents();
            providerButtonHidden = w.PartnerFixed;
            EXPECT_EQ(w.MasterQuery->FieldByName("PROVIDER_NAME")->AsString(), u8s("甲厂"));
            w.DetailQuery->FieldByName("ENDPRODUCT_ID")->SetAsString("A");
            w.DetailQuery->FieldByName("ENDPRODUCT_NAME")->SetAsString(u8s("品A"));
            w.DetailQuery->FieldByName("ENDPRODUCT_STANDARD")->SetAsString("");
            w.DetailQuery->FieldByName("ENDPRODUCT_UNIT")->SetAsString(u8s("个"));
            testhelpers::processEvents();
            type(w, B::Price, "4");
            type(w, B::Quantity, "3");
            w.button_save->click();
            testhelpers::processEvents();
            EXPECT_EQ(w.DetailQuery->State(), dsBrowse) << boxes.texts().join('|').toStdString();
        });
        EXPECT_TRUE(providerButtonHidden);
        EXPECT_EQ(db.value("SELECT M.PROVIDER_RECORD_ID || '|' || M.PROVIDER_REGION_ID || '|' || M.BILL_TYPE "
                           "|| '|' || D.ENDPRODUCT_ID || '|' || D.DETAIL_STOCK_NUMBER || '|' || "
                           "D.DETAIL_STOCK_MONEY FROM QX_STOCK_MASTER_TABLE M, QX_STOCK_DETAIL_TABLE D "
                           "WHERE D.BILL_RECORD_ID = M.BILL_RECORD_ID")
                      .toString(),
                  u8s("V1|G001|采购入库|A|3.0|12.0"))
            << boxes.texts().join('|').toStdString();
        ASSERT_EQ(listed(form).size(), 1);
        EXPECT_EQ(form.Query->FieldByName("BILL_STOCK_MONEY")->AsFloat(), 12);

        inEntry(form.button_edit, [&](TBillEntryForm &w) {
            w.button_edit->click();
            type(w, B::Quantity, "5");
            w.button_save->click();
            testhelpers::processEvents();
        });
        EXPECT_EQ(db.value("SELECT DETAIL_STOCK_NUMBER FROM QX_STOCK_DETAIL_TABLE").toDouble(), 5);
        EXPECT_EQ(form.Query->FieldByName("BILL_STOCK_MONEY")->AsFloat(), 20);
        EXPECT_EQ(form.Query->FieldByName("NBILL_STOCK_MONEY")->AsFloat(), 20);
    });
}

// 审核 and its key F3 only with the approve right: without it the button is disabled and F3
// brings no status window up; with it F3 does.
TEST_F(SelectProviderStockFormTest, ApprovalAndItsKeyNeedTheApproveRight)
{
    header("B1", "N1", "采购入库", "未审核", 10);
    for (bool verify : {false, true}) {
        SCOPED_TRACE(verify ? "approve right" : "no approve right");
        auto y = [](bool on) { return on ? u8s("是") : u8s("否"); };
        grant(2, 3, {y(true), y(true), y(true), y(true), y(true), y(verify), y(true)});
        inProviderBills([&](TSelectProviderStockForm &form) {
            EXPECT_EQ(form.button_Ok->isEnabled(), verify);
            bool asked = false;
            QTimer::singleShot(300, &form, [&asked] {
                if (auto *d = dynamic_cast<TSetStatusForm *>(QApplication::activeModalWidget())) {
                    asked = true;
                    d->reject();
                }
            });
            pressKey(&form, Qt::Key_F3);
            testhelpers::processEvents();
            QTest::qWait(350);
            EXPECT_EQ(asked, verify);
            EXPECT_EQ(db.value("SELECT STATUS FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = 'B1'").toString(),
                      u8s("未审核"));
        });
    }
}

// 新增, 编辑 and 删除 follow the add right alone, also after the entry window; the manage and
// delete columns do not stand in for it.
TEST_F(SelectProviderStockFormTest, AddEditAndDeleteFollowTheAddRightAlone)
{
    header("B1", "N1", "采购入库", "未审核", 10);
    struct Case
    {
        bool add, edit, del;
    } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}, {false, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("add %1 edit %2 delete %3").arg(c.add).arg(c.edit).arg(c.del).toStdString());
        billRights(c.add, c.edit, c.del);
        inProviderBills([&](TSelectProviderStockForm &form) {
            auto states = [&] {
                return QString("%1%2%3")
                    .arg(form.button_add->isEnabled())
                    .arg(form.button_edit->isEnabled())
                    .arg(form.button_delete->isEnabled());
            };
            const QString expected = c.add ? QStringLiteral("111") : QStringLiteral("000");
            EXPECT_EQ(states(), expected);
            if (c.add) {
                inEntry(form.button_add, [](TBillEntryForm &) {});
                inEntry(form.button_edit, [](TBillEntryForm &) {});
            }
            EXPECT_EQ(states(), expected);
        });
    }
}

// Approve, withdraw and delete in random order over a few bills, a failure injected now and
// then into a stock posting, the status write or one of the delete's statements. After every
// step each product's stock is its start plus the lines of the approved bills, each bill is
// there whole (header, lines, document row and copy) or not at all, and the list shows the
// stored status of the bills left.
TEST_F(SelectProviderStockFormTest, ApprovalWithdrawalAndDeleteKeepStockAndBillsWholeUnderFailures)
{
    db.exec("INSERT INTO BOM_ENDPRODUCT_TABLE (ENDPRODUCT_RECORD_ID, ENDPRODUCT_ID, ENDPRODUCT_NAME, "
            "ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_TYPE_ID, ENDPRODUCT_COST_PRICE, "
            "ENDPRODUCT_NUMBER) VALUES ('PB', 'B', '品B', '', '个', '001', 3, 50)");
    struct Bill
    {
        const char *id, *type;
        std::vector<std::pair<const char *, double>> lines; // product, quantity (as bought)
    };
    const Bill bills[] = {{"B1", "采购入库", {{"A", 5}, {"B", 2}}},
                          {"B2", "采购入库", {{"A", 7}}},
                          {"B3", "采购退货", {{"B", 4}}},
                          {"B4", "采购入库", {{"B", 1}, {"A", 1}}},
                          {"B5", "采购入库", {}}};
    const QString folder = DataFolder + "/DataFile";
    for (const Bill &b : bills) {
        header(b.id, b.id, b.type, "未审核", 10);
        const double sign = u8s(b.type) == u8s("采购入库") ? 1 : -1;
        int n = 0;
        for (const auto &[product, quantity] : b.lines)
            db.execValues("INSERT INTO QX_STOCK_DETAIL_TABLE (BILL_RECORD_ID, DETAIL_RECORD_ID, ENDPRODUCT_ID, "
                          "ENDPRODUCT_NAME, ENDPRODUCT_STANDARD, ENDPRODUCT_UNIT, ENDPRODUCT_TYPE_ID, "
                          "DETAIL_STOCK_NUMBER, DETAIL_STOCK_PRICE, DETAIL_STOCK_MONEY, DETAIL_STTAX_SHOULD_MONEY) "
                          "VALUES (?, ?, ?, ?, '', '个', '001', ?, 2, ?, ?)",
                          {QString::fromLatin1(b.id), ++n, QString::fromLatin1(product),
                           u8s(product[0] == 'A' ? "品A" : "品B"), sign * quantity, sign * quantity * 2,
                           sign * quantity * 2});
        const QString file = QStringLiteral("F") + QString::fromLatin1(b.id);
        db.execValues("INSERT INTO QX_STOCK_MASTER_FILE_TABLE (BILL_RECORD_ID, FILE_RECORD_ID, FILE_TITLE_NAME, "
                      "FILE_ORDER) VALUES (?, ?, 'x.pdf', 1)",
                      {QString::fromLatin1(b.id), file});
        QFile f(QDir(folder).filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    auto stock = [&](const char *product) {
        return db.value("SELECT ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = :P",
                        {{"P", QString::fromLatin1(product)}})
            .toDouble();
    };
    const double startA = stock("A"), startB = stock("B");
    const char *failures[] = {
        nullptr,
        "CREATE TRIGGER fail BEFORE UPDATE OF ENDPRODUCT_NUMBER ON BOM_ENDPRODUCT_TABLE "
        "WHEN NEW.ENDPRODUCT_ID = 'B' BEGIN SELECT RAISE(ABORT, 'posting'); END",
        "CREATE TRIGGER fail BEFORE UPDATE OF STATUS ON QX_STOCK_MASTER_TABLE BEGIN SELECT RAISE(ABORT, 'status'); END",
        "CREATE TRIGGER fail BEFORE DELETE ON QX_STOCK_MASTER_FILE_TABLE BEGIN SELECT RAISE(ABORT, 'files'); END",
        "CREATE TRIGGER fail BEFORE DELETE ON QX_STOCK_DETAIL_TABLE BEGIN SELECT RAISE(ABORT, 'lines'); END",
        "CREATE TRIGGER fail BEFORE DELETE ON QX_STOCK_MASTER_TABLE BEGIN SELECT RAISE(ABORT, 'header'); END",
    };
    std::mt19937 random(20261228);
    int steps = 0, deleted = 0, statusChanges = 0, keptByFailure = 0;
    inProviderBills([&](TSelectProviderStockForm &form) {
        for (int step = 0; step < 60; ++step) {
            const QStringList left = listed(form);
            if (left.isEmpty())
                break;
            const QString id = left[int(random() % left.size())];
            const int action = int(random() % 3); // approve, withdraw, delete
            const char *failure = failures[random() % std::size(failures)];
            SCOPED_TRACE(QString("step %1: %2 %3 %4").arg(step).arg(id).arg(action).arg(failure ? failure : "").toStdString());
            ASSERT_TRUE(form.Query->Locate("BILL_RECORD_ID", id));
            auto storedState = [&] {
                return db.value("SELECT STATUS FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = :B", {{"B", id}})
                    .toString();
            };
            const QString before = storedState();
            if (failure)
                db.exec(failure);
            boxes.clear();
            try {
                if (action == 2) {
                    boxes.answer(ui::MessageAnswer::Yes);
                    form.button_delete->click();
                } else {
                    chooseStatus(action == 0 ? "已审核" : "未审核");
                    form.button_Ok->click();
                }
            } catch (...) {
            }
            testhelpers::processEvents();
            db.exec("DROP TRIGGER IF EXISTS fail");
            ++steps;
            const QString after = storedState();
            if (after.isEmpty())
                ++deleted;
            else if (after != before)
                ++statusChanges;
            else if (failure)
                ++keptByFailure;

            // The stock follows the approved bills' lines.
            double a = startA, b = startB;
            for (const Bill &bill : bills) {
                const QVariant status = db.value("SELECT STATUS FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = :B",
                                                 {{"B", QString::fromLatin1(bill.id)}});
                if (status.toString() != u8s("已审核"))
                    continue;
                const double sign = u8s(bill.type) == u8s("采购入库") ? 1 : -1;
                for (const auto &[product, quantity] : bill.lines)
                    (product[0] == 'A' ? a : b) += sign * quantity;
            }
            EXPECT_EQ(stock("A"), a) << boxes.texts().join('|').toStdString();
            EXPECT_EQ(stock("B"), b) << boxes.texts().join('|').toStdString();
            // Each bill whole or gone.
            for (const Bill &bill : bills) {
                const QString bid = QString::fromLatin1(bill.id);
                const int headers = db.value("SELECT COUNT(*) FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = :B", {{"B", bid}}).toInt();
                const int lines = db.value("SELECT COUNT(*) FROM QX_STOCK_DETAIL_TABLE WHERE BILL_RECORD_ID = :B", {{"B", bid}}).toInt();
                const int files = db.value("SELECT COUNT(*) FROM QX_STOCK_MASTER_FILE_TABLE WHERE BILL_RECORD_ID = :B", {{"B", bid}}).toInt();
                const bool copy = QFile::exists(QDir(folder).filePath("F" + bid));
                EXPECT_EQ(QString("%1/%2/%3/%4").arg(headers).arg(lines).arg(files).arg(copy),
                          headers ? QString("1/%1/1/1").arg(bill.lines.size()) : QString("0/0/0/0"))
                    << bill.id << " " << boxes.texts().join('|').toStdString();
                // The list shows what is stored.
                if (headers && form.Query->Locate("BILL_RECORD_ID", bid)) {
                    EXPECT_EQ(form.Query->FieldByName("STATUS")->AsString(),
                              db.value("SELECT STATUS FROM QX_STOCK_MASTER_TABLE WHERE BILL_RECORD_ID = :B", {{"B", bid}}).toString());
                }
                EXPECT_EQ(listed(form).contains(bid), headers == 1);
            }
            if (HasFailure())
                return;
        }
    });
    // The run went through every kind of step: deletes, status changes, failures that kept
    // their bill as it was.
    EXPECT_GT(steps, 20);
    EXPECT_GT(deleted, 0);
    EXPECT_GT(statusChanges, 3);
    EXPECT_GT(keptByFailure, 3);
    std::cout << steps << " steps: " << deleted << " deleted, " << statusChanges << " approved or withdrawn, "
              << keptByFailure << " kept by a failure\n";
}

} // namespace
