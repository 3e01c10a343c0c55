// A trading company's first day through the real program: the installation, the start-up
// with its enrolment, then only the main window's commands and the buttons of the windows
// they open, found by caption. After each step the database is read back. Each window the
// program gains joins this day where a user would reach it.
#include "analysis/queries/LineQueryFormUnit.h"
#include "attachments/windows/AttachmentDialogs.h"
#include "attachments/windows/AttachmentListForm.h"
#include "attachments/windows/AttachmentStoreForm.h"
#include "component/dialogs/SelectCodeTreeFormUnit.h"
#include "component/dialogs/ShowPictureFormUnit.h"
#include "registers/employees/EmployeeFormUnit.h"
#include "shell/maintenance/DataRebuildFormUnit.h"
#include "shell/maintenance/DeleteFormUnit.h"
#include "shell/maintenance/SelectYearFormUnit.h"
#include "shell/main/MenuOpenerSupport.h"
#include "support/JpegMaker.h"
#include "support/MessageResponder.h"
#include "support/TempDataDir.h"
#include "support/WidgetHelpers.h"

#include "Fun/CompanyContactUnit.h"
#include "Fun/QXFileUnit.h"
#include "Fun/QXFun.h"
#include "Fun/QXQueryUnit.h"
#include "Fun/QXSelectUnit.h"
#include "Fun/QXSettingUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/controls/QXTreeViewUnit.h"
#include "platform/data/Field.h"
#include "platform/db/Alias.h"
#include "platform/db/Database.h"
#include "platform/db/Install.h"
#include "platform/os/Registry.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/preview/PreviewPdf.h"
#include "report/template/FirstRunTemplates.h"
#include "bills/display/PurchaseBillShowFormsUnit.h"
#include "bills/display/ShowSellEndproductDetailFormUnit.h"
#include "bills/lists/ShowProviderStockEndproductFormUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "bills/entry/BillEntryFormUnit.h"
#include "bills/layout/SetIntoOutDetailFieldFormUnit.h"
#include "bills/layout/SetIntoOutMasterFieldFormUnit.h"
#include "bills/layout/BillLayoutFormsUnit.h"
#include "bills/lists/members/IntoOutEndproductFormUnit.h"
#include "bills/lists/members/SelectClientSellFormUnit.h"
#include "bills/lists/members/SelectProviderStockFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "bills/lists/members/StockEndproductFormUnit.h"
#include "bills/movements/ShowIntoOutBillFormUnit.h"
#include "analysis/ledger/EditEndproductCostMonthFormUnit.h"
#include "analysis/ledger/counts/EditEndproductCheckFormUnit.h"
#include "analysis/ledger/counts/EndproductCheckFormUnit.h"
#include "analysis/ledger/EndproductCostMonthFormUnit.h"
#include "analysis/ledger/LedgerMonthFormsUnit.h"
#include "analysis/ledger/SelectSumCostFormUnit.h"
#include "analysis/queries/LineQueryFormUnit.h"
#include "bills/pickers/ShowProviderStockFindFormUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "payments/windows/EditPayMoneyFormUnit.h"
#include "payments/windows/PayMoneyFormUnit.h"
#include "registers/points/SetClientDataFormUnit.h"
#include "shell/codetables/IntoTypeFormUnit.h"
#include "component/grid/QXNDBGridUnit.h"
#include "registers/partners/SelectPartnerFormUnit.h"
#include "registers/products/SelectEndproductEditFormUnit.h"
#include "registers/clientkinds/ClientKindFormUnit.h"
#include "registers/clients/ClientFormUnit.h"
#include "subrecords/lists/SubrecordEditFormUnit.h"
#include "subrecords/lists/SubrecordListFormUnit.h"
#include "registers/fields/FieldEditFormUnit.h"
#include "registers/fields/SelectFieldFormUnit.h"
#include "registers/partners/EditPartnerFormUnit.h"
#include "registers/partners/SetPartnerFieldFormUnit.h"
#include "registers/products/EditEndProductFormUnit.h"
#include "registers/products/EndProductFormUnit.h"
#include "registers/products/SetEndProductFieldFormUnit.h"
#include "registers/providers/ProviderFormUnit.h"
#include "shell/codetables/CodeTreeFormUnit.h"
#include "shell/codetables/RegionFormUnit.h"
#include "shell/codetables/EndproductUnitFormUnit.h"
#include "shell/main/MainFormUnit.h"
#include "shell/startup/EnrolFormUnit.h"
#include "shell/startup/StartupUnit.h"
#include "shell/users/SetAutoIDFormUnit.h"
#include "registers/products/ShowEndProductFormUnit.h"
#include "subrecords/quotes/EditQuoteFormUnit.h"
#include "subrecords/quotes/SelectQuoteFormUnit.h"
#include "subrecords/quotes/QuoteFormUnit.h"

#include <QLocale>
#include <QRegularExpression>
#include <QRadioButton>
#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include "analysis/summaries/TypeSumFormUnit.h"

#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTextStream>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using testhelpers::whenModalShown;
using testhelpers::whenWindowShownAs;

namespace {

QString u8s(const char *s) { return QString::fromUtf8(s); }

void grabScreen(const QString &name);

class FirstDayTest : public ::testing::Test
{
protected:
    TempDataDir dir;
    testhelpers::MessageResponder boxes;
    TMainForm *main = nullptr;

    void SetUp() override
    {
        os::setRegistryFile(dir.filePath("registry.ini"));
        // The installation, as duzazor-install does it.
        QString log;
        QTextStream out(&log);
        ASSERT_EQ(InstallProgram(dir.path(), QStringLiteral(DUZAZOR_SCHEMA_DIR), out), 0)
            << log.toStdString();
        QCoreApplication::setApplicationName(
            QStringLiteral("duzazor-first-day-%1").arg(QCoreApplication::applicationPid()));
    }
    void TearDown() override
    {
        SetMainFormFactory(nullptr);
        os::setRegistryFile(QString());
    }

    static db::Database &db() { return db::Database::instance(); }
    static QString one(const QString &sql, const db::Params &params = {})
    {
        return db().value(sql, params).toString();
    }
    static double number(const QString &sql, const db::Params &params = {})
    {
        return db().value(sql, params).toDouble();
    }

    // Opens the window of a main-window command and returns it once shown.
    template <class W>
    W *openFromMenu(const char *caption, std::function<void(QDialog *)> atShow = {})
    {
        return testhelpers::openFromMenu<W>(*main, boxes, caption, std::move(atShow));
    }

    // A module window opens under the main window's tool bar and above its status bar, on the
    // screen.
    void expectUnderToolBar(QWidget *w)
    {
        const QWidget *bar = main->findChild<QToolBar *>();
        ASSERT_TRUE(bar);
        const int barBottom = bar->mapToGlobal(QPoint(0, bar->height())).y();
        const int statusTop = main->statusBar()->mapToGlobal(QPoint(0, 0)).y();
        EXPECT_GE(w->frameGeometry().top(), barBottom) << w->windowTitle().toStdString();
        EXPECT_LE(w->frameGeometry().bottom(), statusTop) << w->windowTitle().toStdString();
        grabScreen(QStringLiteral("first_day_module_") + w->objectName());
    }

    // Closes a module window as its close button does; the main window frees it.
    static void closeWindow(QWidget *w)
    {
        w->close();
        testhelpers::processEvents();
    }

    // Adds a child named `name` under the current node of a code tree window.
    static void addTreeChild(TCodeTreeForm *form, const QString &name)
    {
        ASSERT_TRUE(testhelpers::clickButton(form, u8s("增加")));
        testhelpers::commitText(form->NameEdit, name);
        ASSERT_TRUE(testhelpers::clickButton(form, u8s("保存")));
        EXPECT_EQ(form->Query->State(), dsBrowse);
    }

    // Makes the top-level node `code` of a tree its current node, as a click does.
    static void selectNode(TQXTreeView *tree, const QString &code)
    {
        QTreeWidgetItem *root = tree->Root();
        root->setExpanded(true);
        testhelpers::processEvents();
        for (int i = 0; i < root->childCount(); ++i)
            if (tree->GetNodeID(root->child(i)) == code)
                tree->setCurrentItem(root->child(i));
        testhelpers::processEvents();
        EXPECT_EQ(tree->GetNodeID(tree->currentItem()), code);
    }

    // Adds a partner through the register's edit window and approves it there.
    void addPartner(TPartnerForm *reg, const char *code, const char *name, bool approve);

    // Enters one bill of one line in the entry window a bill list's 增加 opens: 新单 with the
    // first kind, the partner picked in its picker (none for in/out bills), the product
    // picked by its code, quantity and price typed, saved and approved.
    struct BillEntry
    {
        const char *partnerField; // nullptr: no partner
        const char *partnerCode;
        const char *quantity, *price; // price nullptr: the one the product pick proposes
        int kind = 0;                 // the item of the new-bill choice
        std::function<void(TBillEntryForm *)> beforeSave = {}; // looks at the typed line
        QString date = {};   // typed into the header's date box; empty: the working date
        bool approve = true; // approved in the entry window after its save
    };
    void enterBill(QWidget *list, const BillEntry &bill);
    // Begins a new bill in the entry window of `list`, gives it a line without its partner and
    // saves: refused with `refusal` (none expected when empty); then cancels it and closes.
    // With `fixedPartner` the list's partner is the bill's already.
    void abandonNewBill(QWidget *list, const QString &refusal, bool fixedPartner = false);
    // How runProgram ends once `body` has run: every open window closed and then the main
    // window, as a user must; or the application told to end with the windows left open.
    enum class TEnd { CloseWindows, ExitWithWindowsOpen };
    void runProgram(const std::function<void()> &body, TEnd end = TEnd::CloseWindows);
    // A new purchase bill begun and left by the entry window's close box before any line.
    void leaveNewBill();

    // The company's first day, run inside the program's own message loop.
    void day();
    void purchase();
    void payByBill(const char *menu, const char *partnerButton);
    void payment();
    void providerBills();
    void providerQuote();
    void providerQuoteList();
    void providerQuoteListPrint();
    void receipt();
    void partnerSums();
    void partnerBillKeys();
    void saleCosts();
    void points();
    void sale();
    void lineQueries();
    void inOut();
    void inOutLayouts();
    void inOutFigures();
    void ledger();
    void typeSums();
    void printTypeSum();
    void saleViews();
    void printBill();
    void printLists();
    QString printToPdf(QWidget *window, const char *title, const QString &pdf);
    template <class W>
    QString printFromMenu(const char *menu, const char *atShow, const char *title);
    void backupAndRestore();
    void setUpCodes();
    void setUpProduct();
    void setUpPartners();
    void clientContactsAndAffairs();
    template <class RegionForm, class Register>
    void setUpPartner(const char *regionMenu, const char *region, const char *registerMenu,
                      const char *code, const char *name, const QString &stem);
    void setUpRegisters()
    {
        for (auto step : {&FirstDayTest::setUpCodes, &FirstDayTest::setUpProduct,
                          &FirstDayTest::setUpPartners}) {
            (this->*step)();
            if (HasFatalFailure())
                return;
        }
    }
};

// Answers the next slot dialog of a field layout: the caption, the kind and, when given, the
// input mode, then 确定.
void answerSlotDialog(const QString &caption, const QString &kind, const QString &mode = {})
{
    whenModalShown([=](QDialog *slot) {
        auto *dialog = qobject_cast<TSelectFieldForm *>(slot);
        ASSERT_TRUE(dialog) << slot->metaObject()->className();
        dialog->QXEdit1->setText(caption);
        dialog->QXComboBox1->setCurrentText(kind);
        if (!mode.isEmpty())
            dialog->QXComboBox2->setCurrentText(mode);
        dialog->Button_ok->click();
    });
}

void FirstDayTest::addPartner(TPartnerForm *reg, const char *code, const char *name, bool approve)
{
    whenWindowShownAs<TEditPartnerForm>([&](TEditPartnerForm *w) {
        testhelpers::commitText(w->CodeEdit(), QString::fromLatin1(code));
        testhelpers::commitText(w->NameEdit(), u8s(name));
        testhelpers::clickButton(w, u8s("保存"));
        if (approve) {
            whenModalShown([](QDialog *d) {
                auto *status = qobject_cast<TSetStatusForm *>(d);
                ASSERT_TRUE(status);
                status->QXComboBox1->setCurrentText(u8s("已审核"));
                status->Button_ok->click();
            });
            testhelpers::clickButton(w, u8s("审核"));
        }
        testhelpers::clickButton(w, u8s("关闭"));
    });
    ASSERT_TRUE(testhelpers::clickButton(reg, u8s("增加")));
    testhelpers::processEvents();
}

void FirstDayTest::setUpCodes()
{
    // Units.
    auto *units = openFromMenu<TEndproductUnitForm>("产品单位资料录入编辑");
    ASSERT_TRUE(units);
    ASSERT_TRUE(testhelpers::clickButton(units, u8s("增加")));
    testhelpers::commitText(units->UnitEdit, u8s("件"));
    testhelpers::commitText(units->DecimalEdit, "0");
    ASSERT_TRUE(testhelpers::clickButton(units, u8s("保存")));
    closeWindow(units);
    EXPECT_EQ(one("SELECT DECIMAL_NUMBER FROM QX_ENDPRODUCT_UNIT_TABLE WHERE ENDPRODUCT_UNIT = '件'"), "0");

    // A product type under the root.
    auto *types = openFromMenu<TCodeTreeForm>("产品类别资料录入编辑");
    ASSERT_TRUE(types);
    ASSERT_TRUE(testhelpers::clickButton(types, u8s("增加")));
    testhelpers::commitText(types->NameEdit, u8s("文具"));
    ASSERT_TRUE(testhelpers::clickButton(types, u8s("保存")));
    closeWindow(types);
    EXPECT_EQ(one("SELECT ENDPRODUCT_TYPE_NAME FROM BOM_ENDPRODUCT_TYPE_TABLE WHERE "
                  "ENDPRODUCT_TYPE_ID = '001' AND PRIOR_ID = 'G001'"),
              u8s("文具"));

    // An in/out type for the issues to the shop floor.
    auto *inOutTypes = openFromMenu<TIntoTypeForm>("产品入出库类别录入编辑");
    ASSERT_TRUE(inOutTypes);
    addTreeChild(inOutTypes, u8s("领料出库"));
    closeWindow(inOutTypes);
    EXPECT_EQ(one("SELECT INTO_TYPE_NAME FROM QX_INTO_TYPE_TABLE WHERE INTO_TYPE_ID = '001'"),
              u8s("领料出库"));
}

void FirstDayTest::setUpProduct()
{
    // The register asks its find at show; the new product takes the type chosen in the tree.
    auto *products = openFromMenu<TEndProductForm>(
        "库存产品资料录入编辑", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    ASSERT_TRUE(products);
    selectNode(products->QXTreeView, "001");
    whenWindowShownAs<TEditEndProductForm>([](TEditEndProductForm *w) {
        using K = TFieldControlKind;
        auto *code = qobject_cast<QLineEdit *>(w->FieldControl("ENDPRODUCT_ID", K::Plain));
        auto *name = qobject_cast<QLineEdit *>(w->FieldControl("ENDPRODUCT_NAME", K::Plain));
        auto *unit = qobject_cast<QLineEdit *>(w->FieldControl("ENDPRODUCT_UNIT", K::Picker));
        ASSERT_TRUE(code && name && unit);
        testhelpers::commitText(code, "P001");
        testhelpers::commitText(name, u8s("铅笔"));
        testhelpers::commitText(unit, u8s("件"));
        testhelpers::clickButton(w, u8s("保存"));
        testhelpers::clickButton(w, u8s("关闭"));
    });
    ASSERT_TRUE(testhelpers::clickButton(products, u8s("增加")));
    testhelpers::processEvents();
    // The administrator gives the products a spare field in slot 7 of their layout.
    bool laidOut = false;
    whenModalShown([&laidOut](QDialog *choice) {
        auto *item = qobject_cast<TSelectItemBase *>(choice);
        ASSERT_TRUE(item) << choice->metaObject()->className();
        item->RadioGroup->SetItemIndex(0); // 设置产品资料字段
        whenModalShown([&laidOut](QDialog *w) {
            auto *layout = qobject_cast<TSetEndProductFieldForm *>(w);
            ASSERT_TRUE(layout) << w->metaObject()->className();
            answerSlotDialog(u8s("产地"), u8s("3字符字段"), u8s("选择输入"));
            layout->SpeedButtons[7]->click();
            laidOut = layout->SpeedButtons[7]->text() == u8s("产地");
            layout->Button_Close->click();
        });
        item->Button_ok->click();
    });
    ASSERT_TRUE(testhelpers::clickButton(products, u8s("设 置")));
    testhelpers::processEvents();
    EXPECT_TRUE(laidOut);
    EXPECT_EQ(one("SELECT FIELD_DISPLAY_NAME || '|' || FIELD_FIND_TYPE || '|' || FIELD_ORDER FROM "
                  "SYS_ENDPRODUCT_FIELD_TABLE WHERE FIELD_NAME = 'ENDPRODUCT_TEXT_FIELD3'"),
              u8s("产地|DT|7"));
    EXPECT_GE(products->DBGrid1->VisualIndexOf("ENDPRODUCT_TEXT_FIELD3"), 0);
    closeWindow(products);
    EXPECT_EQ(one("SELECT ENDPRODUCT_NAME || '|' || ENDPRODUCT_TYPE_ID || '|' || ENDPRODUCT_UNIT "
                  "|| '|' || ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = 'P001'"),
              u8s("铅笔|001|件|0.0"))
        << boxes.texts().join('/').toStdString();
}

// A partner region through its code-tree window, then an approved partner filed under it
// through the register's edit window; the partner's row read back.
template <class RegionForm, class Register>
void FirstDayTest::setUpPartner(const char *regionMenu, const char *region, const char *registerMenu,
                                const char *code, const char *name, const QString &stem)
{
    auto *regions = openFromMenu<RegionForm>(regionMenu);
    ASSERT_TRUE(regions);
    addTreeChild(regions, u8s(region));
    closeWindow(regions);
    auto *partners = openFromMenu<Register>(
        registerMenu, [](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
    ASSERT_TRUE(partners);
    selectNode(partners->QXTreeView, "001");
    addPartner(partners, code, name, true);
    closeWindow(partners);
    EXPECT_EQ(one(QStringLiteral("SELECT %1_NAME || '|' || %1_REGION_ID || '|' || STATUS FROM QX_%1_TABLE "
                                 "WHERE %1_ID = :ID").arg(stem),
                  {{"ID", QString::fromLatin1(code)}}),
              u8s(name) + u8s("|001|已审核"))
        << boxes.texts().join('/').toStdString();
}

void FirstDayTest::setUpPartners()
{
    setUpPartner<TProviderRegionForm, TProviderForm>("厂商区域资料录入编辑", "华东", "厂商资料录入编辑",
                                                     "V01", "文华纸品厂", "PROVIDER");
    if (HasFatalFailure())
        return;
    // The providers' layout gets a spare field in slot 9 through the register's "设 置".
    auto *providers = openFromMenu<TProviderForm>(
        "厂商资料录入编辑", [](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
    ASSERT_TRUE(providers);
    whenModalShown([](QDialog *w) {
        auto *layout = qobject_cast<TSetProviderFieldForm *>(w);
        ASSERT_TRUE(layout) << w->metaObject()->className();
        answerSlotDialog(u8s("开户银行"), u8s("2字符字段"));
        layout->SpeedButtons[9]->click();
        layout->Button_Close->click();
    });
    ASSERT_TRUE(testhelpers::clickButton(providers, u8s("设 置")));
    testhelpers::processEvents();
    EXPECT_EQ(one("SELECT FIELD_DISPLAY_NAME || '|' || FIELD_ORDER FROM SYS_PROVIDER_FIELD_TABLE "
                  "WHERE FIELD_NAME = 'PROVIDER_TEXT_FIELD2'"),
              u8s("开户银行|9"));
    EXPECT_GE(providers->DBGrid1->VisualIndexOf("PROVIDER_TEXT_FIELD2"), 0);
    closeWindow(providers);
    auto *kinds = openFromMenu<TClientKindForm>("客户类别资料录入编辑");
    ASSERT_TRUE(kinds);
    ASSERT_TRUE(testhelpers::clickButton(kinds, u8s("增加")));
    testhelpers::commitText(kinds->KindNameEdit, u8s("零售"));
    testhelpers::commitText(kinds->OrderEdit, "1");
    ASSERT_TRUE(testhelpers::clickButton(kinds, u8s("保存")));
    closeWindow(kinds);
    EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_KIND_TABLE WHERE CLIENT_KIND_NAME = '零售'"), "1");
    setUpPartner<TClientRegionForm, TClientForm>("客户区域资料录入编辑", "南山", "客户资料录入编辑",
                                                 "C01", "南山文具店", "CLIENT");
    // The new client's first contact person, through the register's contact button.
    auto *clients = openFromMenu<TClientForm>(
        "客户资料录入编辑", [](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
    ASSERT_TRUE(clients);
    ASSERT_TRUE(clients->Query->Locate("CLIENT_ID", "C01"));
    testhelpers::whenModalShownAs<TSubrecordListForm>([](TSubrecordListForm *contacts) {
        testhelpers::whenModalShownAs<TSubrecordEditForm>([](TSubrecordEditForm *edit) {
            testhelpers::commitText(edit->FirstSlotControl(), u8s("李经理"));
            edit->button_save->click();
            edit->button_close->click();
        });
        contacts->button_add->click();
        contacts->done(QDialog::Rejected);
    });
    ASSERT_TRUE(testhelpers::clickButton(clients, u8s("客户联系人员")));
    testhelpers::processEvents();
    closeWindow(clients);
    EXPECT_EQ(one("SELECT A.TRUCK_NAME FROM QX_CLIENT_TRUCK_TABLE A, QX_CLIENT_TABLE B "
                  "WHERE A.CLIENT_RECORD_ID = B.CLIENT_RECORD_ID AND B.CLIENT_ID = 'C01'"),
              u8s("李经理"));
}

// The new client's affair added and approved in its edit window, then the client's contacts
// printed under the client through the first-run template onto the PDF output.
void FirstDayTest::clientContactsAndAffairs()
{
    auto *clients = openFromMenu<TClientForm>(
        "客户资料录入编辑", [](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
    ASSERT_TRUE(clients);
    ASSERT_TRUE(clients->Query->Locate("CLIENT_ID", "C01"));
    QString status;
    testhelpers::whenModalShownAs<TSubrecordListForm>([&](TSubrecordListForm *affairs) {
        testhelpers::whenModalShownAs<TSubrecordEditForm>([&](TSubrecordEditForm *edit) {
            testhelpers::commitText(edit->FirstSlotControl(), CurrentWorkingDate);
            testhelpers::commitText(edit->FieldControl("DEMAND_NAME", TFieldControlKind::Plain), u8s("首次拜访"));
            EXPECT_FALSE(edit->button_Ok->isEnabled()); // not while the row is typed
            edit->button_save->click();
            testhelpers::whenModalShownAs<TSetStatusForm>([](TSetStatusForm *d) {
                d->QXComboBox1->setCurrentText(u8s("已审核"));
                d->Button_ok->click();
            });
            edit->button_Ok->click();
            status = edit->StatusBar->text();
            edit->button_close->click();
        });
        affairs->button_add->click();
        affairs->done(QDialog::Rejected);
    });
    ASSERT_TRUE(testhelpers::clickButton(clients, u8s("客户相关事物")));
    testhelpers::processEvents();
    EXPECT_EQ(status, u8s("已审核"));
    EXPECT_EQ(one("SELECT A.DEMAND_NAME || '|' || A.STATUS || '|' || A.VERIFY_NAME FROM QX_CLIENT_DEMAND_TABLE A, "
                  "QX_CLIENT_TABLE B WHERE A.CLIENT_RECORD_ID = B.CLIENT_RECORD_ID AND B.CLIENT_ID = 'C01'"),
              u8s("首次拜访|已审核|张三"))
        << boxes.texts().join('/').toStdString();

    const QString pdf = dir.filePath("client_contacts.pdf");
    TPdfDialogSeen seen;
    testhelpers::whenModalShownAs<TSubrecordListForm>([&](TSubrecordListForm *contacts) {
        testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
            const testhelpers::DialogClosing closing{chooser};
            for (int i = 0; i < chooser->RadioGroup->Count(); ++i)
                if (chooser->RadioGroup->Item(i) == u8s("客户联系人员资料"))
                    chooser->RadioGroup->Button(i)->click();
            PrintPreviewToPdf(pdf, seen);
            chooser->Button_Preview->click();
        });
        testhelpers::clickButton(contacts, u8s("打印"));
        contacts->done(QDialog::Rejected);
    });
    ASSERT_TRUE(testhelpers::clickButton(clients, u8s("客户联系人员")));
    testhelpers::processEvents();
    closeWindow(clients);
    EXPECT_TRUE(seen.shown);
    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "no PDF written";
    for (const char *part : {"客户联系人员资料", "C01", "南山文具店", "李经理"})
        EXPECT_TRUE(text.contains(u8s(part))) << part << "\n" << text.toStdString();
}

// Answers the dialogs a pick brings on its way (a find: "全部数据"; a sort question: "确定")
// until the picker of kind P comes, then runs `action` on it.
template <class P>
void pickThrough(std::function<void(P *)> action)
{
    whenModalShown([action](QDialog *d) {
        if (auto *picker = dynamic_cast<P *>(d)) {
            action(picker);
            return;
        }
        pickThrough<P>(action);
        if (!testhelpers::clickButton(d, u8s("全部数据")) && !testhelpers::clickButton(d, u8s("确定"))) {
            ADD_FAILURE() << "an unexpected window on the way to a pick: " << d->windowTitle().toStdString();
            d->reject();
        }
    });
}

// Types `text` into a line box the way the keyboard does: the box takes the focus, its text
// is typed over, and the focus leaves it.
void typeInto(QLineEdit *box, const QString &text)
{
    QApplication::setActiveWindow(box->window());
    box->setFocus(Qt::TabFocusReason);
    testhelpers::processEvents(1);
    EXPECT_TRUE(testhelpers::holdsFocus(box));
    box->selectAll();
    QTest::keyClicks(box, text);
    EXPECT_EQ(box->text(), text);
    box->clearFocus();
    testhelpers::processEvents(1);
}

// The frame of `w` lies wholly inside the available area of its screen.
void expectInsideScreen(const QWidget *w)
{
    ASSERT_TRUE(w && w->screen());
    const QRect area = w->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(w->frameGeometry()))
        << w->metaObject()->className() << " at " << w->frameGeometry().x() << ","
        << w->frameGeometry().y() << " " << w->frameGeometry().width() << "x"
        << w->frameGeometry().height() << " outside " << area.width() << "x" << area.height();
}

// The screen as the user sees it: every visible top-level window drawn at its place, the
// main window first, to <test output folder>/<name>.png.
void grabScreen(const QString &name)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    QImage image(screen->geometry().size(), QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QPainter painter(&image);
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog ||
                               w->windowType() == Qt::Tool))
            windows << w;
    // Owners under the windows they own: the main window first, a picker over its opener.
    auto depth = [](QWidget *w) {
        int d = 0;
        for (QWidget *p = w->parentWidget(); p; p = p->window()->parentWidget())
            ++d;
        return qobject_cast<TMainForm *>(w) ? -1 : d;
    };
    std::stable_sort(windows.begin(), windows.end(), [&](QWidget *a, QWidget *b) { return depth(a) < depth(b); });
    for (QWidget *w : windows) {
        painter.drawPixmap(w->geometry().topLeft(), w->grab());
        painter.setPen(Qt::red);
        painter.drawRect(w->frameGeometry().adjusted(0, 0, -1, -1));
    }
    painter.end();
    QDir().mkpath(DUZAZOR_TEST_OUTPUT_DIR);
    image.save(QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath(name + ".png"), "PNG");
}

// Each named column of `grid` is wide enough for its caption and for the texts of its rows.
void expectColumnsShowTheirText(TQXNDBGrid *grid, std::initializer_list<const char *> fields)
{
    ASSERT_TRUE(grid && grid->model());
    QHeaderView *h = grid->horizontalHeader();
    for (const char *name : fields) {
        const int visual = grid->VisualIndexOf(QString::fromLatin1(name));
        ASSERT_GE(visual, 0) << name;
        const int logical = h->logicalIndex(visual);
        const int width = h->sectionSize(logical);
        const QString caption = grid->model()->headerData(logical, Qt::Horizontal).toString();
        EXPECT_LE(h->fontMetrics().horizontalAdvance(caption), width - 4) << name;
        ASSERT_GT(grid->model()->rowCount(), 0);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QString text = grid->model()->index(row, logical).data().toString();
            EXPECT_FALSE(text.isEmpty()) << name;
            EXPECT_LE(grid->fontMetrics().horizontalAdvance(text), width - 4) << name << " " << text.toStdString();
        }
    }
}

// A window's bill lines: a sum under the quantity, the amount, and the unit price and the tax
// rate too unless `priceSummed` is off (the sale entry window has no sum under its price).
void expectLineSums(TQXNDBGrid *grid, bool priceSummed = true)
{
    ASSERT_TRUE(grid && grid->model());
    bool quantity = false, price = false;
    for (int visual = 0; visual < grid->horizontalHeader()->count(); ++visual) {
        if (!grid->ColumnVisible(visual))
            continue;
        const QString field = grid->ColumnField(visual)->FieldName();
        const TFieldsData *d = grid->DescriptionOf(grid->ColumnField(visual));
        const QString footer = d ? d->FooterKind : QString();
        if (field.endsWith(QLatin1String("_PRICE")) && !field.contains(QLatin1String("COST"))) {
            price = true;
            EXPECT_EQ(footer, priceSummed ? "@Sum" : "") << field.toStdString();
            EXPECT_EQ(grid->FooterText(visual).isEmpty(), !priceSummed)
                << field.toStdString() << " " << grid->FooterText(visual).toStdString();
        }
        if (field.endsWith(QLatin1String("_TAX_RATE"))) {
            EXPECT_EQ(footer, "@Sum") << field.toStdString();
        }
        if (field.endsWith(QLatin1String("_NUMBER")) && !grid->FooterText(visual).isEmpty())
            quantity = true;
    }
    EXPECT_TRUE(quantity);
    EXPECT_TRUE(price);
}

// The money box of a payment edit window, found by its field.
QLineEdit *moneyBox(QWidget *w, const QString &field)
{
    for (auto *e : w->findChildren<TQXDBEdit *>())
        if (e->DataField().compare(field, Qt::CaseInsensitive) == 0)
            return e;
    for (auto *e : w->findChildren<TQXDBComboEdit *>())
        if (e->DataField().compare(field, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

void FirstDayTest::enterBill(QWidget *list, const BillEntry &bill)
{
    bool entered = false;
    testhelpers::whenModalShownAs<TBillEntryForm>([&](TBillEntryForm *entry) {
        testhelpers::DialogClosing closing{entry};
        using K = TFieldControlKind;
        boxes.clear();
        const int kind = bill.kind;
        whenModalShown([kind](QDialog *d) {
            auto *choice = qobject_cast<TSelectItemBase *>(d);
            ASSERT_TRUE(choice) << d->metaObject()->className();
            choice->RadioGroup->SetItemIndex(kind);
            choice->Button_ok->click();
        });
        entry->Button_New->click();
        // The new header waits for its partner: no refusal, no row yet.
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('/').toStdString();
        ASSERT_TRUE(entry->MasterQuery->State() == dsEdit || entry->MasterQuery->State() == dsInsert);
        if (bill.partnerField) {
            auto *partner = qobject_cast<TQXDBComboEdit *>(
                entry->HeaderControl(QString::fromLatin1(bill.partnerField), K::Picker));
            ASSERT_TRUE(partner);
            const QString code = QString::fromLatin1(bill.partnerCode);
            pickThrough<TSelectPartnerForm>([code](TSelectPartnerForm *picker) {
                EXPECT_TRUE(picker->Query->Locate(picker->Partner.NumberColumn(), code));
                picker->button_Ok->click();
            });
            partner->Button()->click();
            testhelpers::processEvents();
        }
        if (!bill.date.isEmpty()) {
            QWidget *date = entry->HeaderControl(QStringLiteral("BILL_DATE"), K::Date);
            ASSERT_TRUE(date);
            testhelpers::commitText(date, bill.date);
        }
        auto *product = entry->ProductEdit("ENDPRODUCT_ID");
        ASSERT_TRUE(product);
        pickThrough<TSelectEndproductEditForm>([](TSelectEndproductEditForm *picker) {
            EXPECT_TRUE(picker->Query->Locate("ENDPRODUCT_ID", "P001"));
            picker->button_Ok->click();
        });
        product->Button()->click();
        testhelpers::processEvents();
        typeInto(entry->Box(TLineBox::Quantity), QString::fromLatin1(bill.quantity));
        if (bill.price)
            typeInto(entry->Box(TLineBox::Price), QString::fromLatin1(bill.price));
        if (bill.partnerField)
            testhelpers::grabToPng(entry, QStringLiteral("first_day_%1").arg(entry->objectName()));
        if (bill.beforeSave)
            bill.beforeSave(entry);
        ASSERT_TRUE(testhelpers::clickButton(entry, u8s("保存")));
        EXPECT_EQ(entry->DetailQuery->State(), dsBrowse) << boxes.texts().join('/').toStdString();
        // The sale entry window (the sale lines' price) alone has no sum under its price.
        expectLineSums(entry->DBGrid, entry->DBGrid->VisualIndexOf("DETAIL_SELL_PRICE") < 0);
        if (!bill.approve) {
            entered = true;
            testhelpers::clickButton(entry, u8s("关闭"));
            return;
        }
        whenModalShown([](QDialog *d) {
            auto *status = qobject_cast<TSetStatusForm *>(d);
            ASSERT_TRUE(status) << d->metaObject()->className();
            status->QXComboBox1->setCurrentText(u8s("已审核"));
            status->Button_ok->click();
        });
        ASSERT_TRUE(testhelpers::clickButton(entry, u8s("审核")));
        entered = true;
        testhelpers::clickButton(entry, u8s("关闭"));
    });
    // "增加F5" on the management windows, "新增[F5]" on a partner's own list.
    ASSERT_TRUE(testhelpers::clickButton(list, u8s("增加")) ||
                testhelpers::clickButton(list, u8s("新增")));
    testhelpers::processEvents();
    EXPECT_TRUE(entered);
}

void FirstDayTest::abandonNewBill(QWidget *list, const QString &refusal, bool fixedPartner)
{
    bool entered = false;
    testhelpers::whenModalShownAs<TBillEntryForm>([&](TBillEntryForm *entry) {
        testhelpers::DialogClosing closing{entry};
        boxes.clear();
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        entry->Button_New->click();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('/').toStdString();
        if (fixedPartner) {
            EXPECT_FALSE(entry->MasterQuery->FieldByName("CLIENT_RECORD_ID")->AsString().isEmpty());
        }
        if (!refusal.isEmpty()) {
            pickThrough<TSelectEndproductEditForm>([](TSelectEndproductEditForm *picker) {
                EXPECT_TRUE(picker->Query->Locate("ENDPRODUCT_ID", "P001"));
                picker->button_Ok->click();
            });
            entry->ProductEdit("ENDPRODUCT_ID")->Button()->click();
            testhelpers::processEvents();
            typeInto(entry->Box(TLineBox::Quantity), "1");
            ASSERT_TRUE(testhelpers::clickButton(entry, u8s("保存")));
            EXPECT_EQ(boxes.texts(), QStringList{refusal});
        }
        ASSERT_TRUE(testhelpers::clickButton(entry, u8s("取消")));
        entered = true;
        testhelpers::clickButton(entry, u8s("关闭"));
    });
    // "增加F5" on the management windows, "新增[F5]" on a partner's own list.
    ASSERT_TRUE(testhelpers::clickButton(list, u8s("增加")) ||
                testhelpers::clickButton(list, u8s("新增")));
    testhelpers::processEvents();
    EXPECT_TRUE(entered);
}

void FirstDayTest::leaveNewBill()
{
    auto *list = openFromMenu<TStockEndproductForm>(
        "产品采购单据管理", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    ASSERT_TRUE(list);
    const double stored = number("SELECT COUNT(*) FROM QX_STOCK_MASTER_TABLE");
    boxes.clear();
    bool left = false;
    testhelpers::whenModalShownAs<TBillEntryForm>([&](TBillEntryForm *entry) {
        testhelpers::DialogClosing closing{entry};
        whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        entry->Button_New->click();
        EXPECT_EQ(entry->MasterQuery->State(), dsEdit);
        entry->close();
        left = !entry->isVisible();
    });
    ASSERT_TRUE(testhelpers::clickButton(list, u8s("增加")));
    testhelpers::processEvents();
    EXPECT_TRUE(left);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('/').toStdString();
    EXPECT_EQ(list->Query->State(), dsBrowse);
    const QPointer<QWidget> closing = list;
    ASSERT_TRUE(testhelpers::clickButton(list, u8s("关闭")));
    testhelpers::processEvents();
    EXPECT_FALSE(closing) << boxes.texts().join('/').toStdString(); // closed and freed
    EXPECT_EQ(number("SELECT COUNT(*) FROM QX_STOCK_MASTER_TABLE"), stored);
}

void FirstDayTest::purchase()
{
    auto *list = openFromMenu<TStockEndproductForm>(
        "产品采购单据管理", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    ASSERT_TRUE(list);
    enterBill(list, {"PROVIDER_NAME", "V01", "100", "2.5"});
    // The default columns show the bill's number, kind and date whole at the program's font.
    expectColumnsShowTheirText(list->DBGrid1, {"BILL_ID", "BILL_TYPE", "BILL_DATE", "PROVIDER_NAME"});
    testhelpers::grabToPng(list, QStringLiteral("first_day_purchase_bill_list"));
    // The administrator gives the purchase bill header a contract number in slot 12.
    whenModalShown([](QDialog *choice) {
        whenModalShown([](QDialog *w) {
            auto *layout = qobject_cast<TSetStockMasterFieldForm *>(w);
            ASSERT_TRUE(layout) << w->metaObject()->className();
            answerSlotDialog(u8s("合同号"), u8s("1附加字符字段"));
            layout->SpeedButtons[12]->click();
            layout->Button_Close->click();
        });
        ASSERT_TRUE(testhelpers::clickButton(choice, u8s("确定"))); // 设置采购单表头字段
    });
    ASSERT_TRUE(testhelpers::clickButton(list, u8s("设置")));
    testhelpers::processEvents();
    EXPECT_EQ(one("SELECT FIELD_DISPLAY_NAME || '|' || FIELD_ORDER FROM SYS_STOCK_MASTER_FIELD_TABLE "
                  "WHERE FIELD_NAME = 'BILL_TEXT_FIELD1'"),
              u8s("合同号|12"))
        << boxes.texts().join('/').toStdString();
    closeWindow(list);
    EXPECT_EQ(one("SELECT M.BILL_TYPE || '|' || M.STATUS || '|' || P.PROVIDER_ID || '|' || "
                  "D.DETAIL_STOCK_NUMBER || '|' || D.DETAIL_STOCK_MONEY || '|' || "
                  "M.BILL_STTAX_SHOULD_MONEY FROM QX_STOCK_MASTER_TABLE M, QX_STOCK_DETAIL_TABLE D, "
                  "QX_PROVIDER_TABLE P WHERE D.BILL_RECORD_ID = M.BILL_RECORD_ID AND "
                  "P.PROVIDER_RECORD_ID = M.PROVIDER_RECORD_ID"),
              u8s("采购入库|已审核|V01|100.0|250.0|250.0"))
        << boxes.texts().join('/').toStdString();
    // Stock and the moving average cost.
    EXPECT_EQ(one("SELECT ENDPRODUCT_NUMBER || '|' || ENDPRODUCT_COST_PRICE FROM BOM_ENDPRODUCT_TABLE "
                  "WHERE ENDPRODUCT_ID = 'P001'"),
              "100.0|2.5");
}

// Answers the next status window with "已审核".
void approveNext()
{
    whenModalShown([](QDialog *d) {
        auto *status = qobject_cast<TSetStatusForm *>(d);
        ASSERT_TRUE(status) << d->metaObject()->className();
        status->QXComboBox1->setCurrentText(u8s("已审核"));
        status->Button_ok->click();
    });
}

// A payment (or receipt) by bill through its management window: the partner comes with the
// unpaid bill picked, the whole amount owed is proposed, saved and approved there.
void FirstDayTest::payByBill(const char *menu, const char *partnerButton)
{
    auto *payments = openFromMenu<TPayMoneyForm>(
        menu, [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    ASSERT_TRUE(payments);
    bool paid = false;
    whenWindowShownAs<TEditPayMoneyForm>([&](TEditPayMoneyForm *w) {
        // The edit window centred on its list, the picker over it, both wholly on the screen.
        expectInsideScreen(w);
        const QRect list = w->parentWidget()->window()->frameGeometry();
        EXPECT_LE(std::abs(w->frameGeometry().center().x() - list.center().x()), 2);
        pickThrough<TBillPickerForm>([w](TBillPickerForm *picker) {
            EXPECT_EQ(picker->Query->RecordCount(), 1);
            expectInsideScreen(picker);
            expectInsideScreen(w);
            grabScreen(QStringLiteral("first_day_payment_bill_picker"));
            picker->button_Ok->click();
        });
        ASSERT_TRUE(testhelpers::clickButton(w, u8s(partnerButton)));
        // The amount proposed is selected whole by Ctrl+A after a click, and typing replaces it.
        QLineEdit *money = moneyBox(w, w->Names.Column("_MONEY"));
        ASSERT_TRUE(money && money->isVisible());
        const QString proposed = money->text();
        EXPECT_FALSE(proposed.isEmpty());
        QApplication::setActiveWindow(w);
        QTest::mouseClick(money, Qt::LeftButton, {}, QPoint(4, money->height() / 2));
        testhelpers::processEvents(1);
        QTest::keyClick(money, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(money->selectedText(), proposed);
        QTest::keyClicks(money, proposed);
        EXPECT_EQ(money->text(), proposed);
        grabScreen(QStringLiteral("first_day_payment_edit_") + w->Names.Column("_MONEY"));
        testhelpers::clickButton(w, u8s("保存"));
        approveNext();
        testhelpers::clickButton(w, u8s("审核"));
        paid = true;
        testhelpers::clickButton(w, u8s("关闭"));
    });
    ASSERT_TRUE(testhelpers::clickButton(payments, u8s("增加")));
    testhelpers::processEvents();
    EXPECT_TRUE(paid);
    closeWindow(payments);
}

void FirstDayTest::payment()
{
    payByBill("产品采购付款管理", "厂商选择");
    EXPECT_EQ(one("SELECT STOCK_PAY_MONEY || '|' || STATUS FROM QX_STOCK_PAY_MONEY_TABLE"),
              u8s("250.0|已审核"))
        << boxes.texts().join('/').toStdString();
    EXPECT_EQ(number("SELECT BILL_STOCK_PAY_MONEY FROM QX_STOCK_MASTER_TABLE"), 250);
    // The payment list shows the payment's bill read-only: its figures are the stored ones.
    auto *payments = openFromMenu<TPayMoneyForm>(
        "产品采购付款管理", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    ASSERT_TRUE(payments);
    QString shown;
    testhelpers::whenModalShownAs<TShowStockEndproductDetailForm>([&](TShowStockEndproductDetailForm *bill) {
        testhelpers::DialogClosing closing{bill};
        shown = bill->QyNewMaster->FieldByName(QStringLiteral("NBILL_STOCK_PAY_MONEY"))->AsString() + '|' +
                bill->QyNewMaster->FieldByName(QStringLiteral("NBILL_STOCK_OWE_MONEY"))->AsString() + '|' +
                bill->Query->FieldByName(QStringLiteral("NDETAIL_STOCK_NUMBER"))->AsString();
        testhelpers::clickButton(bill, u8s("关闭"));
    });
    ASSERT_TRUE(testhelpers::clickButton(payments, u8s("相关产品采购单据")));
    testhelpers::processEvents();
    EXPECT_EQ(shown, one("SELECT CAST(M.BILL_STOCK_PAY_MONEY AS INTEGER) || '|' || "
                         "CAST(M.BILL_STTAX_SHOULD_MONEY - M.BILL_STOCK_PAY_MONEY AS INTEGER) || '|' || "
                         "CAST(D.DETAIL_STOCK_NUMBER AS INTEGER) FROM QX_STOCK_MASTER_TABLE M, "
                         "QX_STOCK_DETAIL_TABLE D WHERE D.BILL_RECORD_ID = M.BILL_RECORD_ID"));
    closeWindow(payments);
}

// The provider's own purchase bills from the register's "产品采购资料": the day's bill, paid.
void FirstDayTest::providerBills()
{
    auto *providers = openFromMenu<TProviderForm>(
        "厂商资料录入编辑", [](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
    ASSERT_TRUE(providers);
    selectNode(providers->QXTreeView, "001");
    ASSERT_TRUE(providers->Query->Locate("PROVIDER_ID", "V01"));
    QString listed;
    testhelpers::whenModalShownAs<TSelectProviderStockForm>([&](TSelectProviderStockForm *own) {
        auto text = [own](const char *f) { return own->Query->FieldByName(f)->AsString(); };
        listed = QString::number(own->Query->RecordCount()) + '|' + text("BILL_ID") + '|' +
                 text("BILL_STOCK_PAY_MONEY") + '|' + text("BILL_STOCK_OWE_MONEY");
        testhelpers::clickButton(own, u8s("关闭"));
    });
    ASSERT_TRUE(testhelpers::clickButton(providers, u8s("产品采购资料")));
    testhelpers::processEvents();
    closeWindow(providers);
    EXPECT_EQ(listed, "1|" + one("SELECT BILL_ID FROM QX_STOCK_MASTER_TABLE") + "|250|0")
        << boxes.texts().join('/').toStdString();
}

// A provider's price quote through "厂商产品报价管理": the provider picked in the edit dialog.
void FirstDayTest::providerQuote()
{
    auto *quotes = openFromMenu<TProviderEndproductForm>(
        "厂商产品报价管理", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    ASSERT_TRUE(quotes);
    const QString type = one("SELECT MIN(ENDPRODUCT_TYPE_ID) FROM BOM_ENDPRODUCT_TYPE_TABLE "
                             "WHERE ENDPRODUCT_TYPE_ID <> 'G001'");
    testhelpers::whenModalShownAs<TEditQuoteForm>([&](TEditQuoteForm *dialog) {
        TDataSet *q = dialog->EditDataSet;
        // The type through its box's picker: the box shows the picked name at once.
        auto *typeBox = dynamic_cast<TQXCustomComboEdit *>(
            dialog->FieldControl("ENDPRODUCT_TYPE_NAME", TFieldControlKind::Picker));
        ASSERT_TRUE(typeBox);
        testhelpers::whenModalShownAs<TSelectCodeTreeForm>([type](TSelectCodeTreeForm *picker) {
            selectNode(picker->QXTreeView, type);
            picker->Button_ok->click();
        });
        typeBox->DoButtonClick();
        EXPECT_FALSE(typeBox->text().isEmpty());
        q->FieldByName("ENDPRODUCT_NAME")->SetAsString(u8s("报价螺丝"));
        q->FieldByName("ENDPRODUCT_QUOTE_PRICE")->SetAsFloat(1.5);
        QWidget *self = dialog;
        testhelpers::whenModalShownAs<QDialog>([self](QDialog *find) {
            testhelpers::whenModalShownAs<QDialog>(
                [](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); }, 10000,
                [self](QDialog *d) { return static_cast<QWidget *>(d) != self; });
            testhelpers::clickButton(find, u8s("全部数据"));
        }, 10000, [self](QDialog *d) { return static_cast<QWidget *>(d) != self; });
        testhelpers::whenModalShownAs<TSelectPartnerForm>([](TSelectPartnerForm *picker) {
            ASSERT_TRUE(picker->Query->Locate("PROVIDER_ID", "V01"));
            picker->button_Ok->click();
        });
        dialog->Button_Partner->click();
        dialog->button_save->click();
        dialog->button_close->click();
    });
    quotes->button_add->click();
    testhelpers::processEvents();
    closeWindow(quotes);
    EXPECT_EQ(one("SELECT P.PROVIDER_ID || '|' || Q.ENDPRODUCT_QUOTE_PRICE FROM QX_PROVIDER_ENDPRODUCT_TABLE Q, "
                  "QX_PROVIDER_TABLE P WHERE P.PROVIDER_RECORD_ID = Q.PROVIDER_RECORD_ID "
                  "AND Q.ENDPRODUCT_NAME = '报价螺丝'"),
              "V01|1.5")
        << boxes.texts().join('/').toStdString();
}

// The provider's quote list from the register's "厂商产品报价": the quote of the management
// window listed, a second one added in the panel.
void FirstDayTest::providerQuoteList()
{
    auto *providers = openFromMenu<TProviderForm>(
        "厂商资料录入编辑", [](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
    ASSERT_TRUE(providers);
    selectNode(providers->QXTreeView, "001");
    ASSERT_TRUE(providers->Query->Locate("PROVIDER_ID", "V01"));
    const QString type = one("SELECT MIN(ENDPRODUCT_TYPE_ID) FROM BOM_ENDPRODUCT_TYPE_TABLE "
                             "WHERE ENDPRODUCT_TYPE_ID <> 'G001'");
    int listed = -1;
    testhelpers::whenModalShownAs<TSelectProviderEndProductForm>([&](TSelectProviderEndProductForm *list) {
        listed = list->Query->RecordCount();
        list->button_add->click();
        // The type through its box's picker, as in the dialog.
        auto *typeBox = dynamic_cast<TQXCustomComboEdit *>(
            list->FieldControl("ENDPRODUCT_TYPE_NAME", TFieldControlKind::Picker));
        ASSERT_TRUE(typeBox);
        testhelpers::whenModalShownAs<TSelectCodeTreeForm>([type](TSelectCodeTreeForm *picker) {
            selectNode(picker->QXTreeView, type);
            picker->Button_ok->click();
        });
        typeBox->DoButtonClick();
        EXPECT_FALSE(typeBox->text().isEmpty());
        list->Query->FieldByName("ENDPRODUCT_NAME")->SetAsString(u8s("报价螺母"));
        list->Query->FieldByName("ENDPRODUCT_QUOTE_PRICE")->SetAsFloat(0.8);
        list->button_save->click();
        if (list->Query->State() != dsBrowse)
            list->Query->CancelData();
        testhelpers::clickButton(list, u8s("关闭"));
    });
    ASSERT_TRUE(testhelpers::clickButton(providers, u8s("厂商产品报价")));
    testhelpers::processEvents();
    closeWindow(providers);
    EXPECT_EQ(listed, 1) << boxes.texts().join('/').toStdString();
    EXPECT_EQ(one("SELECT COUNT(*) || '|' || SUM(Q.ENDPRODUCT_QUOTE_PRICE) FROM QX_PROVIDER_ENDPRODUCT_TABLE Q, "
                  "QX_PROVIDER_TABLE P WHERE P.PROVIDER_RECORD_ID = Q.PROVIDER_RECORD_ID AND P.PROVIDER_ID = 'V01'"),
              "2|2.3")
        << boxes.texts().join('/').toStdString();
}

// The provider's quote list printed from its window on the fresh installation: the provider
// over its quotes, the prices totalled.
void FirstDayTest::providerQuoteListPrint()
{
    auto *providers = openFromMenu<TProviderForm>(
        "厂商资料录入编辑", [](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
    ASSERT_TRUE(providers);
    selectNode(providers->QXTreeView, "001");
    ASSERT_TRUE(providers->Query->Locate("PROVIDER_ID", "V01"));
    boxes.clear();
    QString text;
    testhelpers::whenModalShownAs<TSelectProviderEndProductForm>([&](TSelectProviderEndProductForm *list) {
        text = printToPdf(list, "供货厂商产品报价资料", dir.filePath(QStringLiteral("provider_quotes.pdf")));
        testhelpers::clickButton(list, u8s("关闭"));
    });
    ASSERT_TRUE(testhelpers::clickButton(providers, u8s("厂商产品报价")));
    testhelpers::processEvents();
    closeWindow(providers);
    for (const char *part : {"供货厂商产品报价资料", "V01", "报价螺丝", "报价螺母", "1.50", "0.80"})
        EXPECT_TRUE(text.contains(u8s(part))) << part << "\n" << text.toStdString();
    EXPECT_TRUE(PdfLineHolds(text, {u8s("合计"), QStringLiteral("2.30")})) << text.toStdString();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('/').toStdString();
}

void FirstDayTest::receipt()
{
    payByBill("产品销售收款管理", "客户选择");
    EXPECT_EQ(one("SELECT SELL_PAY_MONEY || '|' || STATUS FROM QX_SELL_PAY_MONEY_TABLE"),
              u8s("120.0|已审核"))
        << boxes.texts().join('/').toStdString();
    EXPECT_EQ(number("SELECT BILL_SELL_PAY_MONEY FROM QX_SELL_MASTER_TABLE"), 120);
}

// The day's payments, receipts and bills summed per partner, each window from its menu item:
// the partner's row holds the day's figure.
void FirstDayTest::partnerSums()
{
    for (const auto &[menu, partner, field, table] :
         {std::tuple{"产品采购付款统计报表", "PROVIDER_ID", "STOCK_PAY_MONEY", "QX_STOCK_PAY_MONEY_TABLE"},
          std::tuple{"产品采购单据统计报表", "PROVIDER_ID", "BILL_STOCK_PAY_MONEY", "QX_STOCK_MASTER_TABLE"},
          std::tuple{"产品销售收款统计报表", "CLIENT_ID", "SELL_PAY_MONEY", "QX_SELL_PAY_MONEY_TABLE"},
          std::tuple{"产品销售单据统计报表", "CLIENT_ID", "BILL_SELL_OWE_MONEY", "QX_SELL_MASTER_TABLE"}}) {
        SCOPED_TRACE(menu);
        auto *sums = openFromMenu<TLineQueryForm>(menu, [](QDialog *d) {
            testhelpers::whenModalShownAs<TSelectItemBase>([](TSelectItemBase *sort) { sort->Button_ok->click(); });
            testhelpers::clickButton(d, u8s("全部数据"));
        });
        ASSERT_TRUE(sums);
        ASSERT_EQ(sums->Query->RecordCount(), 1) << boxes.texts().join('/').toStdString();
        const QString owed = QString::fromLatin1(field) == QLatin1String("BILL_SELL_OWE_MONEY")
                                 ? QStringLiteral("SUM(BILL_SETAX_SHOULD_MONEY) - SUM(BILL_SELL_PAY_MONEY)")
                                 : QStringLiteral("SUM(%1)").arg(field);
        EXPECT_DOUBLE_EQ(sums->Query->FieldByName(field)->AsFloat(),
                         number(QStringLiteral("SELECT %1 FROM %2").arg(owed, table)));
        EXPECT_FALSE(sums->Query->FieldByName(partner)->AsString().isEmpty());
        closeWindow(sums);
    }
}

void FirstDayTest::points()
{
    // A point for every 10 of sales.
    auto *rules = openFromMenu<TSetClientDataForm>("客户销售积分设置管理");
    ASSERT_TRUE(rules);
    testhelpers::commitText(rules->MoneyEdit, "10");
    testhelpers::commitText(rules->MinEdit, "0");
    rules->CheckBox1->setChecked(true);
    closeWindow(rules);
    EXPECT_EQ(GetSetting(u8s("积分设置")), u8s("是")) << boxes.texts().join('/').toStdString();
}

void FirstDayTest::sale()
{
    auto *list = openFromMenu<TSellEndproductForm>(
        "产品销售单据管理", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    ASSERT_TRUE(list);
    enterBill(list, {"CLIENT_NAME", "C01", "30", "4"});
    closeWindow(list);
    EXPECT_EQ(one("SELECT M.BILL_TYPE || '|' || M.STATUS || '|' || C.CLIENT_ID || '|' || "
                  "D.DETAIL_SELL_NUMBER || '|' || D.DETAIL_SELL_MONEY FROM QX_SELL_MASTER_TABLE M, "
                  "QX_SELL_DETAIL_TABLE D, QX_CLIENT_TABLE C WHERE D.BILL_RECORD_ID = M.BILL_RECORD_ID "
                  "AND C.CLIENT_RECORD_ID = M.CLIENT_RECORD_ID"),
              u8s("销售出库|已审核|C01|30.0|120.0"))
        << boxes.texts().join('/').toStdString();
    EXPECT_EQ(number("SELECT ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = 'P001'"), 70);
    // 120 of sales at a point per 10.
    EXPECT_EQ(number("SELECT CLIENT_INTEGRAL FROM QX_CLIENT_TABLE WHERE CLIENT_ID = 'C01'"), 12);
    EXPECT_EQ(number("SELECT BILL_SELL_INTEGRAL FROM QX_SELL_MASTER_TABLE"), 12);
}

// The day's purchase and sale lines in the four line queries of the menus: all data, ordered
// by bill number; each lists the lines of the bills and totals their amounts with tax.
// The provider's bills behind the purchase bill statistics: F3 shows the bill, F5 its payments.
void FirstDayTest::partnerBillKeys()
{
    auto *sums = openFromMenu<TLineQueryForm>("产品采购单据统计报表", [](QDialog *d) {
        testhelpers::whenModalShownAs<TSelectItemBase>([](TSelectItemBase *sort) { sort->Button_ok->click(); });
        testhelpers::clickButton(d, u8s("全部数据"));
    });
    ASSERT_TRUE(sums);
    QString bill, payments;
    testhelpers::whenModalShownAs<TShowProviderStockForm>(
        [&](TShowProviderStockForm *bills) {
            testhelpers::DialogClosing closing{bills};
            testhelpers::whenModalShownAs<TSelectStockEndproductDetailShowForm>(
                [&](TSelectStockEndproductDetailShowForm *shown) {
                    bill = shown->Label240->Caption();
                    testhelpers::clickButton(shown, u8s("关闭"));
                });
            QTest::keyClick(bills->DBGrid, Qt::Key_F3);
            testhelpers::whenModalShown([&](QDialog *d) {
                if (d == bills)
                    return;
                payments = d->windowTitle();
                d->reject();
            });
            QTest::keyClick(bills->DBGrid, Qt::Key_F5);
            QTest::qWait(100);
        },
        10000, [](TShowProviderStockForm *bills) { return bills->Query->Active(); });
    ASSERT_TRUE(testhelpers::clickButton(sums, u8s("采购单明细资料")));
    testhelpers::processEvents();
    closeWindow(sums);
    EXPECT_EQ(bill, u8s("采购入库单")) << boxes.texts().join('/').toStdString();
    EXPECT_FALSE(payments.isEmpty());
}

void FirstDayTest::lineQueries()
{
    const struct
    {
        const char *menu, *lines, *amount;
    } queries[] = {
        {"产品采购分区查询管理", "QX_STOCK_DETAIL_TABLE", "NDETAIL_STOCK_TAX_SHOULD_MONEY"},
        {"产品采购分类查询管理", "QX_STOCK_DETAIL_TABLE", "NDETAIL_STOCK_TAX_SHOULD_MONEY"},
        {"产品销售分类查询管理", "QX_SELL_DETAIL_TABLE", "NDETAIL_SELL_TAX_SHOULD_MONEY"},
        {"产品销售分区查询管理", "QX_SELL_DETAIL_TABLE", "NDETAIL_SELL_TAX_SHOULD_MONEY"},
    };
    for (const auto &q : queries) {
        SCOPED_TRACE(q.menu);
        auto *w = openFromMenu<TLineQueryForm>(q.menu, [](QDialog *find) {
            testhelpers::whenModalShownAs<TSelectItemBase>([](TSelectItemBase *order) {
                order->RadioGroup->SetItemIndex(0);
                order->Button_ok->click();
            });
            testhelpers::clickButton(find, u8s("全部数据"));
        });
        ASSERT_TRUE(w);
        const QString sale = QString::fromLatin1(q.lines).contains("SELL") ? "SELL" : "STOCK";
        EXPECT_EQ(w->Query->RecordCount(), number(QStringLiteral("SELECT COUNT(*) FROM %1").arg(q.lines)));
        const int column = w->DBGrid1->VisualIndexOf(QString::fromLatin1(q.amount));
        EXPECT_DOUBLE_EQ(StrToMoney(w->DBGrid1->FooterText(column)),
                         number(QStringLiteral("SELECT SUM(%1) FROM %2")
                                    .arg(sale == "SELL" ? "DETAIL_STAX_SHOULD_MONEY" : "DETAIL_STTAX_SHOULD_MONEY",
                                         q.lines)));
        expectLineSums(w->DBGrid1);
        closeWindow(w);
    }
}

void FirstDayTest::inOut()
{
    auto *list = openFromMenu<TIntoOutEndproductForm>(
        "产品入出库单据管理", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    ASSERT_TRUE(list);
    selectNode(list->QXTreeView, "001");
    enterBill(list, {nullptr, nullptr, "5", nullptr, 1}); // an out-bill at the cost price
    closeWindow(list);
    EXPECT_EQ(one("SELECT M.BILL_TYPE || '|' || M.STATUS || '|' || M.INTO_TYPE_ID || '|' || "
                  "D.DETAIL_OUT_NUMBER || '|' || D.DETAIL_OUT_MONEY FROM QX_ENDPRODUCT_MASTER_TABLE M, "
                  "QX_ENDPRODUCT_DETAIL_TABLE D WHERE D.BILL_RECORD_ID = M.BILL_RECORD_ID"),
              u8s("出库单据|已审核|001|5.0|12.5"))
        << boxes.texts().join('/').toStdString();
    EXPECT_EQ(number("SELECT ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = 'P001'"), 65);
}

// The day's in/out line in the two line queries and the two statistics, reached by their menu
// commands: each shows the 5 issued.
void FirstDayTest::inOutFigures()
{
    const auto all = [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); };
    const double issued = number("SELECT SUM(DETAIL_OUT_NUMBER) FROM QX_ENDPRODUCT_DETAIL_TABLE");
    EXPECT_EQ(issued, 5);
    auto footer = [](TQXNDBGrid *grid, const char *field) {
        return StrToMoney(grid->FooterText(grid->VisualIndexOf(QString::fromLatin1(field))));
    };
    for (const char *menu : {"产品入出库明细查询管理", "产品入出库分类查询管理"}) {
        SCOPED_TRACE(menu);
        auto *lines = openFromMenu<TLineQueryForm>(menu, all);
        ASSERT_TRUE(lines);
        EXPECT_EQ(lines->Query->RecordCount(), int(number("SELECT COUNT(*) FROM QX_ENDPRODUCT_DETAIL_TABLE")));
        EXPECT_EQ(footer(lines->DBGrid1, "DETAIL_OUT_NUMBER"), issued);
        closeWindow(lines);
    }
    for (const char *menu : {"产品入出库明细统计报表", "产品入出库分类统计报表"}) {
        SCOPED_TRACE(menu);
        auto *sums = openFromMenu<TTypeSumForm>(menu, all);
        ASSERT_TRUE(sums);
        EXPECT_EQ(footer(sums->DBGrid1, "DETAIL_OUT_NUMBER"), issued);
        closeWindow(sums);
    }    // The bill totals per in/out type: the day's out amounts.
    auto *bills = openFromMenu<TLineQueryForm>("产品入出库单据统计报表", [](QDialog *d) {
        testhelpers::whenModalShownAs<TSelectItemBase>([](TSelectItemBase *sort) { sort->Button_ok->click(); });
        testhelpers::clickButton(d, u8s("全部数据"));
    });
    ASSERT_TRUE(bills);
    EXPECT_GT(bills->Query->RecordCount(), 0);
    EXPECT_DOUBLE_EQ(footer(bills->DBGrid1, "BILL_OUT_MONEY"),
                     number("SELECT TOTAL(BILL_OUT_MONEY) FROM QX_ENDPRODUCT_MASTER_TABLE"));
    closeWindow(bills);
}

void FirstDayTest::ledger()
{
    // Opened without a month; 增加 runs the month of today's bills.
    auto *ledger = openFromMenu<TEndproductCostMonthForm>("库存产品进出平衡台帐",
                                                         [](QDialog *d) { d->reject(); });
    ASSERT_TRUE(ledger);
    expectUnderToolBar(ledger);
    const QDate today = QDate::currentDate();
    boxes.answer(ui::MessageAnswer::Yes); // "是否开始计算本期库存成本"
    whenModalShown([today](QDialog *d) {
        auto *choice = qobject_cast<TSelectItemBase *>(d);
        ASSERT_TRUE(choice) << d->metaObject()->className();
        whenModalShown([today](QDialog *d) {
            auto *run = qobject_cast<TSelectSumCostForm *>(d);
            ASSERT_TRUE(run) << d->metaObject()->className();
            run->YearEdit->setText(QString::number(today.year()));
            run->MonthEdit->setText(QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')));
            run->Button_ok->click();
        });
        choice->RadioGroup->SetItemIndex(0);
        choice->Button_ok->click();
    });
    ASSERT_TRUE(testhelpers::clickButton(ledger, u8s("增加")));
    testhelpers::processEvents();
    EXPECT_TRUE(boxes.texts().join('/').contains(u8s("该年月产品成本核算完成")))
        << boxes.texts().join('/').toStdString();
    closeWindow(ledger);
    const QString table = QStringLiteral("QX_ENDPRODUCT_COST%1_TABLE").arg(today.toString("yyyyMM"));
    // In 100 at 2.5, out 30 sold and 5 issued at the moving average: 65 left worth 162.5.
    EXPECT_EQ(one(QStringLiteral("SELECT INTO_STOCK_NUMBER || '|' || OUT_SELL_NUMBER || '|' || "
                                 "OUT_OTHER_NUMBER || '|' || TODAY_ENDPRODUCT_NUMBER || '|' || "
                                 "TODAY_ENDPRODUCT_MONEY FROM %1").arg(table)),
              "100.0|30.0|5.0|65.0|162.5")
        << boxes.texts().join('/').toStdString();
}

// The four summaries by product type and partner region: the whole quantity of the day's
// purchase and sale lines in either mode, as the lines hold it.
void FirstDayTest::typeSums()
{
    const std::pair<const char *, const char *> windows[] = {
        {"产品采购分类统计报表", "QX_STOCK_DETAIL_TABLE"}, {"产品采购分区统计报表", "QX_STOCK_DETAIL_TABLE"},
        {"产品销售分类统计报表", "QX_SELL_DETAIL_TABLE"}, {"产品销售分区统计报表", "QX_SELL_DETAIL_TABLE"}};
    for (const auto &[menu, table] : windows) {
        SCOPED_TRACE(menu);
        auto *w = openFromMenu<TTypeSumForm>(menu, [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        ASSERT_TRUE(w);
        expectUnderToolBar(w);
        const QString column = QString::fromLatin1(table).contains("SELL") ? "DETAIL_SELL_NUMBER" : "DETAIL_STOCK_NUMBER";
        const double stored = number(QStringLiteral("SELECT SUM(%1) FROM %2").arg(column, table));
        EXPECT_GT(stored, 0);
        double typeRows = 0;
        for (w->QyTypeSum->First(); !w->QyTypeSum->Eof(); w->QyTypeSum->Next())
            typeRows += w->QyTypeSum->FieldByName(column)->AsFloat();
        EXPECT_DOUBLE_EQ(typeRows, stored);
        whenModalShown([](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); });
        w->RadioButton4->click();
        testhelpers::processEvents();
        double productRows = 0;
        for (w->Query->First(); !w->Query->Eof(); w->Query->Next())
            productRows += w->Query->FieldByName(column)->AsFloat();
        EXPECT_DOUBLE_EQ(productRows, stored);
        closeWindow(w);
    }
}

// The day's sales summed by product type and printed on the fresh installation's template:
// the type's row and the day's quantity and amount summed, every caption resolved.
void FirstDayTest::printTypeSum()
{
    boxes.clear();
    const QString text = printFromMenu<TTypeSumForm>("产品销售分类统计报表", "全部数据", "产品销售分类统计");
    const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    const QString quantity = grouped.toString(number("SELECT SUM(DETAIL_SELL_NUMBER) FROM QX_SELL_DETAIL_TABLE"), 'f', 2);
    const QString amount = grouped.toString(number("SELECT SUM(DETAIL_SELL_MONEY) FROM QX_SELL_DETAIL_TABLE"), 'f', 2);
    for (const char *part : {"产品销售分类统计", "文具", "合计"})
        EXPECT_TRUE(text.contains(u8s(part))) << part << "\n" << text.toStdString();
    EXPECT_TRUE(PdfLineHolds(text, {u8s("合计"), quantity, amount})) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\{[^}]*\\}|\\[[^\\]]*\\]")))) << text.toStdString();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('/').toStdString();
}

// The day's sale in the sale summary: its product's cost and profit are the sale line query's,
// and they stand behind the amount with tax after the modes change.
void FirstDayTest::saleCosts()
{
    auto costs = [](TDataSet *set, const QString &product) {
        double cost = 0, gain = 0;
        for (set->First(); !set->Eof(); set->Next())
            if (set->FieldByName("ENDPRODUCT_ID")->AsString() == product) {
                cost += set->FieldByName("SELL_COST_MONEY")->AsFloat();
                gain += set->FieldByName("SELL_GAIN_MONEY")->AsFloat();
            }
        return std::pair{std::llround(cost * 100), std::llround(gain * 100)};
    };
    const QString product = one("SELECT ENDPRODUCT_ID FROM QX_SELL_DETAIL_TABLE");
    auto *query = openFromMenu<TLineQueryForm>("产品销售分类查询管理", [](QDialog *find) {
        testhelpers::whenModalShownAs<TSelectItemBase>([](TSelectItemBase *order) { order->Button_ok->click(); });
        testhelpers::clickButton(find, u8s("全部数据"));
    });
    ASSERT_TRUE(query);
    const auto lines = costs(query->Query, product);
    closeWindow(query);
    auto *w = openFromMenu<TTypeSumForm>("产品销售分类统计报表", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    ASSERT_TRUE(w);
    for (QRadioButton *mode : {w->RadioButton4, w->RadioButton3, w->RadioButton4}) {
        if (mode == w->RadioButton4 && !w->Query->Active())
            whenModalShown([](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); });
        mode->click();
        testhelpers::processEvents();
        TQXNDBGrid *grid = mode == w->RadioButton3 ? w->DBGrid1 : w->DBGrid2;
        const int due = grid->VisualIndexOf("NDETAIL_SELL_TAX_SHOULD_MONEY");
        EXPECT_EQ(grid->VisualIndexOf("SELL_COST_MONEY"), due + 1);
        EXPECT_EQ(grid->VisualIndexOf("SELL_GAIN_MONEY"), due + 2);
    }
    EXPECT_EQ(costs(w->Query, product), lines);
    closeWindow(w);
}

// The day's sale seen read-only: from its receipt in the receipt management, and as the ledger
// month's sale lines.
void FirstDayTest::saleViews()
{
    auto *receipts = openFromMenu<TPayMoneyForm>(
        "产品销售收款管理", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    ASSERT_TRUE(receipts);
    QString shown;
    testhelpers::whenModalShownAs<TShowSellEndproductDetailForm>([&](TShowSellEndproductDetailForm *bill) {
        testhelpers::DialogClosing closing{bill};
        shown = bill->Label240->Caption() + '|' +
                bill->QyNewMaster->FieldByName(QStringLiteral("NBILL_SELL_PAY_MONEY"))->AsString() + '|' +
                bill->QyNewMaster->FieldByName(QStringLiteral("NBILL_SELL_OWE_MONEY"))->AsString() + '|' +
                bill->Query->FieldByName(QStringLiteral("NDETAIL_SELL_NUMBER"))->AsString();
        testhelpers::clickButton(bill, u8s("关闭"));
    });
    ASSERT_TRUE(testhelpers::clickButton(receipts, u8s("相关产品销售单据")));
    testhelpers::processEvents();
    closeWindow(receipts);
    EXPECT_EQ(shown, u8s("销售出库单|") + one("SELECT CAST(M.BILL_SELL_PAY_MONEY AS INTEGER) || '|' || "
                                             "CAST(M.BILL_SETAX_SHOULD_MONEY - M.BILL_SELL_PAY_MONEY AS INTEGER) || "
                                             "'|' || CAST(D.DETAIL_SELL_NUMBER AS INTEGER) FROM QX_SELL_MASTER_TABLE M, "
                                             "QX_SELL_DETAIL_TABLE D WHERE D.BILL_RECORD_ID = M.BILL_RECORD_ID"))
        << boxes.texts().join('/').toStdString();

    // The ledger on today's month: its sale button lists the month's approved sale lines.
    auto *ledger = openFromMenu<TEndproductCostMonthForm>("库存产品进出平衡台帐", [](QDialog *picker) {
        whenModalShown([](QDialog *find) {
            whenModalShown([](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); });
            testhelpers::clickButton(find, u8s("全部数据"));
        });
        testhelpers::clickButton(picker, u8s("确定"));
    });
    ASSERT_TRUE(ledger);
    double listed = -1;
    testhelpers::whenModalShownAs<QDialog>([&](QDialog *sort) {
        testhelpers::whenModalShownAs<TShowClientSellEndproductForm>(
            [&](TShowClientSellEndproductForm *lines) {
                testhelpers::DialogClosing closing{lines};
                listed = 0;
                for (lines->Query->First(); !lines->Query->Eof(); lines->Query->Next())
                    listed += lines->Query->FieldByName(QStringLiteral("NDETAIL_SELL_NUMBER"))->AsFloat();
            },
            10000, [](TShowClientSellEndproductForm *lines) { return lines->Query->Active(); });
        testhelpers::clickButton(sort, u8s("确定"));
    });
    ASSERT_TRUE(testhelpers::clickButton(ledger, u8s("销售出库明细资料")));
    testhelpers::processEvents();
    closeWindow(ledger);
    EXPECT_EQ(listed, number("SELECT SUM(D.DETAIL_SELL_NUMBER) FROM QX_SELL_DETAIL_TABLE D, QX_SELL_MASTER_TABLE M "
                             "WHERE D.BILL_RECORD_ID = M.BILL_RECORD_ID AND M.STATUS = '已审核'"))
        << boxes.texts().join('/').toStdString();
}

// The purchase bill printed from its entry window through the first-run template, on a
// machine without a printer: paper is refused, the preview prints to the PDF output.
void FirstDayTest::printBill()
{
    auto *list = openFromMenu<TStockEndproductForm>(
        "产品采购单据管理", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    ASSERT_TRUE(list);
    const QString pdf = dir.filePath("purchase_bill.pdf");
    TPdfDialogSeen seen;
    bool printed = false;
    boxes.clear();
    testhelpers::whenModalShownAs<TBillEntryForm>(
        [&](TBillEntryForm *bill) {
            testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
                const testhelpers::DialogClosing closing{chooser};
                for (int i = 0; i < chooser->RadioGroup->Count(); ++i)
                    if (chooser->RadioGroup->Item(i) == u8s("产品采购入库单"))
                        chooser->RadioGroup->Button(i)->click();
                chooser->Button_Print->click(); // paper: no printer here
                PrintPreviewToPdf(pdf, seen);
                chooser->Button_Preview->click();
                printed = true;
            });
            testhelpers::clickButton(bill, u8s("打印"));
            testhelpers::clickButton(bill, u8s("关闭"));
        },
        10000, [](TBillEntryForm *bill) { return bill->DetailQuery && bill->DetailQuery->Active(); });
    ASSERT_TRUE(testhelpers::clickButton(list, u8s("编辑")));
    testhelpers::processEvents();
    closeWindow(list);
    EXPECT_TRUE(printed);
    EXPECT_EQ(boxes.texts(), QStringList{u8s("未安装打印机")});
    EXPECT_TRUE(seen.shown);
    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "no PDF written";
    for (const char *part : {"产品采购入库单", "文华纸品厂", "P001", "铅笔", "100", "250.00"})
        EXPECT_TRUE(text.contains(u8s(part))) << part << "\n" << text.toStdString();
}

// The print of a list window through its first-run template titled `title`, onto the PDF
// output; the PDF's text.
QString FirstDayTest::printToPdf(QWidget *window, const char *title, const QString &pdf)
{
    TPdfDialogSeen seen;
    bool chosen = false;
    testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
        const testhelpers::DialogClosing closing{chooser};
        for (int i = 0; i < chooser->RadioGroup->Count(); ++i)
            if (chooser->RadioGroup->Item(i) == u8s(title)) {
                chooser->RadioGroup->Button(i)->click();
                chosen = true;
            }
        if (!chosen)
            return;
        PrintPreviewToPdf(pdf, seen);
        chooser->Button_Preview->click();
    });
    EXPECT_TRUE(testhelpers::clickButton(window, u8s("打印")));
    testhelpers::processEvents();
    EXPECT_TRUE(chosen) << title;
    EXPECT_TRUE(seen.shown) << title;
    return PdfText(pdf);
}

// The window of a menu command (`atShow` answering its question) printed through its
// template `title` onto a PDF, and closed; the PDF's text.
template <class W>
QString FirstDayTest::printFromMenu(const char *menu, const char *atShow, const char *title)
{
    auto *window = openFromMenu<W>(menu, [atShow](QDialog *d) { testhelpers::clickButton(d, u8s(atShow)); });
    if (!window)
        return {};
    const QString text = printToPdf(window, title, dir.filePath(u8s(title) + QStringLiteral(".pdf")));
    closeWindow(window);
    return text;
}

// The day's payments and the client register printed on the fresh installation: their rows
// and the total of the payments.
void FirstDayTest::printLists()
{
    boxes.clear();
    const QString paid = printFromMenu<TPayMoneyForm>("产品采购付款管理", "全部数据", "产品采购付款明细");
    for (const char *part : {"产品采购付款明细", "文华纸品厂", "250.00", "合计"})
        EXPECT_TRUE(paid.contains(u8s(part))) << part << "\n" << paid.toStdString();
    const QString listed = printFromMenu<TClientForm>("客户资料录入编辑", "确定", "客户资料");
    for (const char *part : {"客户资料", "客户编号", "C01", "南山文具店"})
        EXPECT_TRUE(listed.contains(u8s(part))) << part << "\n" << listed.toStdString();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('/').toStdString();
    // The company's contact is known program-wide from the start.
    EXPECT_EQ(CurrentCompanyPhone, "0755-1234567");
    EXPECT_EQ(CurrentCompanyAddress, u8s("深圳市南山区"));
}

void FirstDayTest::backupAndRestore()
{
    const QString folder = dir.filePath("bak");
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteRegString(QStringLiteral("VAZiviData"), folder + QLatin1Char('/'));
    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes); // "是否备份文件保存到:"
    main->BackupClick();
    testhelpers::processEvents();
    const QStringList archives = QDir(folder).entryList({u8s("*备份文件")}, QDir::Files);
    ASSERT_EQ(archives.size(), 1) << boxes.texts().join('/').toStdString();
    const QString archive = QDir(folder).filePath(archives.first());
    EXPECT_TRUE(boxes.texts().contains(u8s("数据库成功备份到：") + archive)) << boxes.texts().join('/').toStdString();

    // A change made after the backup is gone once the backup is restored.
    db().exec("UPDATE QX_CLIENT_TABLE SET CLIENT_TEXT_NOTE = 'after the backup'");
    boxes.clear();
    boxes.answer(ui::MessageAnswer::Yes); // the restore's question
    whenModalShown([archive](QDialog *d) {
        auto *files = qobject_cast<QFileDialog *>(d);
        ASSERT_TRUE(files) << d->metaObject()->className();
        files->selectFile(archive);
        QMetaObject::invokeMethod(files, "accept");
    });
    main->RestoreClick();
    testhelpers::processEvents();
    EXPECT_TRUE(boxes.texts().join('/').contains(u8s("备份的数据库文件已成功恢复"))) << boxes.texts().join('/').toStdString();
    ASSERT_TRUE(db().isOpen());
    EXPECT_EQ(one("SELECT CLIENT_TEXT_NOTE FROM QX_CLIENT_TABLE"), "");
    EXPECT_EQ(number("SELECT ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE WHERE ENDPRODUCT_ID = 'P001'"), 65);
    EXPECT_EQ(number("SELECT COUNT(*) FROM QX_STOCK_DETAIL_TABLE"), 1);
}

// The administrator lays out the in/out bills: the in/out bill list's "设置" opens the line
// layout, whose slot 9 takes the first spare text picked from a list, then the header layout.
void FirstDayTest::inOutLayouts()
{
    auto *list = openFromMenu<TIntoOutEndproductForm>(
        "产品入出库单据管理", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
    ASSERT_TRUE(list);
    auto choose = [](int item) {
        whenModalShown([item](QDialog *d) {
            auto *pick = qobject_cast<TSelectItemBase *>(d);
            ASSERT_TRUE(pick) << d->metaObject()->className();
            pick->RadioGroup->SetItemIndex(item);
            pick->Button_ok->click();
        });
    };
    bool lines = false;
    choose(1);
    testhelpers::whenModalShownAs<TSetIntoOutDetailFieldForm>([&](TSetIntoOutDetailFieldForm *w) {
        testhelpers::DialogClosing closing{w};
        lines = true;
        EXPECT_EQ(w->SpeedButtons[6]->text(),
                  one("SELECT FIELD_DISPLAY_NAME FROM SYS_INTO_OUT_DETAIL_FIELD_TABLE WHERE FIELD_ORDER = 6"));
        testhelpers::whenModalShownAs<TSelectIntoOutDetailFieldForm>([](TSelectIntoOutDetailFieldForm *d) {
            d->QXEdit1->setText(u8s("颜色"));
            d->QXComboBox1->setCurrentText(u8s("1附加字符字段"));
            d->QXComboBox2->setCurrentText(u8s("选择输入"));
            d->Button_ok->click();
        });
        w->SpeedButtons[9]->click();
        testhelpers::processEvents();
        EXPECT_EQ(w->SpeedButtons[9]->text(), u8s("颜色"));
        testhelpers::clickButton(w, u8s("关闭"));
    });
    ASSERT_TRUE(testhelpers::clickButton(list, u8s("设置")));
    testhelpers::processEvents();
    EXPECT_TRUE(lines);
    EXPECT_EQ(one("SELECT FIELD_NAME || '|' || FIELD_DISPLAY_NAME || '|' || FIELD_FIND_TYPE FROM "
                  "SYS_INTO_OUT_DETAIL_FIELD_TABLE WHERE FIELD_ORDER = 9"),
              u8s("DETAIL_TEXT_FIELD1|颜色|DT"));
    bool header = false;
    choose(0);
    testhelpers::whenModalShownAs<TSetIntoOutMasterFieldForm>([&](TSetIntoOutMasterFieldForm *w) {
        testhelpers::DialogClosing closing{w};
        header = true;
        EXPECT_EQ(w->SpeedButtons[1]->text(),
                  one("SELECT FIELD_DISPLAY_NAME FROM SYS_INTO_OUT_MASTER_FIELD_TABLE WHERE FIELD_NAME = 'BILL_ID'"));
        testhelpers::clickButton(w, u8s("关闭"));
    });
    ASSERT_TRUE(testhelpers::clickButton(list, u8s("设置")));
    testhelpers::processEvents();
    EXPECT_TRUE(header);
    closeWindow(list);
}

void FirstDayTest::day()
{
    for (auto step : {&FirstDayTest::setUpCodes, &FirstDayTest::setUpProduct,
                      &FirstDayTest::setUpPartners, &FirstDayTest::clientContactsAndAffairs,
                      &FirstDayTest::purchase, &FirstDayTest::leaveNewBill,
                      &FirstDayTest::payment, &FirstDayTest::providerBills,
                      &FirstDayTest::providerQuote, &FirstDayTest::providerQuoteList,
                      &FirstDayTest::providerQuoteListPrint,
                      &FirstDayTest::points, &FirstDayTest::sale, &FirstDayTest::lineQueries,
                      &FirstDayTest::receipt, &FirstDayTest::partnerSums, &FirstDayTest::partnerBillKeys,
                      &FirstDayTest::inOut, &FirstDayTest::inOutLayouts,
                      &FirstDayTest::inOutFigures,
                      &FirstDayTest::ledger, &FirstDayTest::typeSums, &FirstDayTest::printTypeSum,
                      &FirstDayTest::saleCosts,
                      &FirstDayTest::saleViews, &FirstDayTest::printBill, &FirstDayTest::printLists,
                      &FirstDayTest::backupAndRestore}) {
        (this->*step)();
        if (HasFatalFailure())
            return;
    }
}

// Starts the program as main() does on the installed database, enrols the company and its
// administrator, sets the numbering and payment modes, and runs `body` once the main window is
// up; then closes what is open and the main window.
void FirstDayTest::runProgram(const std::function<void()> &body, TEnd end)
{
    SetMainFormFactory(CreateMainForm);
    whenModalShown([](QDialog *d) {
        auto *f = qobject_cast<TEnrolForm *>(d);
        ASSERT_TRUE(f) << d->metaObject()->className();
        f->CompanyNameEdit->setText(u8s("晴川商贸公司"));
        f->PhoneEdit->setText("0755-1234567");
        f->AddressEdit->setText(u8s("深圳市南山区"));
        f->UserIdEdit->setText("A001");
        f->UserNameEdit->setText(u8s("张三"));
        f->PasswordEdit->setText("pw 1");
        f->PasswordAgainEdit->setText("pw 1");
        QTest::keyClick(f->PasswordAgainEdit, Qt::Key_F3);
    });
    bool ran = false;
    auto *watch = new QTimer(QApplication::instance());
    QObject::connect(watch, &QTimer::timeout, [&, watch] {
        if (auto *settings = qobject_cast<TSetAutoIDForm *>(QApplication::activeModalWidget())) {
            settings->RadioGroup1->Choose(1); // receipts by bill
            settings->RadioGroup2->Choose(1); // payments by bill
            settings->RadioGroup3->Choose(3); // moving weighted average cost
            settings->Button_okClick();
            return;
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<TMainForm *>(w);
                m && m->isVisible() && !QApplication::activeModalWidget()) {
                watch->stop();
                watch->deleteLater();
                main = m;
                ran = true;
                try {
                    body();
                } catch (const std::exception &e) {
                    ADD_FAILURE() << "the day stopped: " << e.what() << " "
                                  << boxes.texts().join('/').toStdString();
                } catch (...) {
                    ADD_FAILURE() << "the day stopped: " << boxes.texts().join('/').toStdString();
                }
                if (end == TEnd::ExitWithWindowsOpen) {
                    QCoreApplication::exit(0);
                    return;
                }
                // Every window left open closes first, as a user must.
                for (QWidget *open : m->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                    if (open->isWindow() && open->isVisible())
                        open->close();
                testhelpers::processEvents();
                m->close();
                EXPECT_FALSE(m->isVisible()) << boxes.texts().join('/').toStdString();
                return;
            }
    });
    watch->start(20);
    TStartupOptions options;
    options.splashMs = 10;
    const TStartupResult r = RunStartupSequence(options);
    EXPECT_TRUE(ran);
    EXPECT_EQ(r.outcome, TStartupOutcome::MainWindowClosed);
}

TEST_F(FirstDayTest, ACompanysFirstDayThroughTheRealWindows)
{
    runProgram([this] { day(); });
}

// A new bill is begun in the entry window of each list that opens one: without its partner it
// is neither refused at once nor stored by a save, and abandoned it leaves nothing.
TEST_F(FirstDayTest, ANewBillWaitsForItsPartnerAndAnAbandonedOneLeavesNothing)
{
    runProgram([this] {
        setUpRegisters();
        if (HasFatalFailure())
            return;
        struct Case
        {
            const char *menu, *master, *refusal; // refusal: nullptr for a bill without partner
        };
        const Case cases[] = {
            {"产品采购单据管理", "QX_STOCK_MASTER_TABLE", "必须有厂商名称,请从弹出的窗口里选择一个供货的厂商"},
            {"产品销售单据管理", "QX_SELL_MASTER_TABLE", "必须有客户名称,请从弹出的窗口里选择一个客户"},
            {"产品入出库单据管理", "QX_ENDPRODUCT_MASTER_TABLE", nullptr},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.menu);
            auto *list = openFromMenu<TBillListForm>(
                c.menu, [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
            ASSERT_TRUE(list);
            if (!c.refusal)
                selectNode(list->QXTreeView, "001");
            abandonNewBill(list, c.refusal ? u8s(c.refusal) : QString());
            closeWindow(list);
            EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.master))), 0);
        }

        // The client's own sale bills, from the register's strip: the client is the bill's.
        auto *clients = openFromMenu<TClientForm>(
            "客户资料录入编辑", [](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
        ASSERT_TRUE(clients);
        selectNode(clients->QXTreeView, "001");
        ASSERT_TRUE(clients->Query->Locate("CLIENT_ID", "C01"));
        bool opened = false;
        testhelpers::whenModalShownAs<TSelectClientSellForm>([&](TSelectClientSellForm *own) {
            opened = true;
            abandonNewBill(own, QString(), true);
            if (HasFatalFailure())
                return;
            enterBill(own, {nullptr, nullptr, "3", "4"});
            testhelpers::clickButton(own, u8s("关闭"));
        });
        ASSERT_TRUE(testhelpers::clickButton(clients, u8s("产品销售资料")));
        testhelpers::processEvents();
        EXPECT_TRUE(opened);
        closeWindow(clients);
        EXPECT_EQ(one("SELECT C.CLIENT_ID || '|' || D.DETAIL_SELL_NUMBER FROM QX_SELL_MASTER_TABLE M, "
                      "QX_SELL_DETAIL_TABLE D, QX_CLIENT_TABLE C WHERE D.BILL_RECORD_ID = "
                      "M.BILL_RECORD_ID AND C.CLIENT_RECORD_ID = M.CLIENT_RECORD_ID"),
                  "C01|3.0")
            << boxes.texts().join('/').toStdString();
    });
}

// All products of a type sold once are moved to a new type by the type window's 批处理: the
// sale line goes with its product, so the emptied type can then be deleted there.
TEST_F(FirstDayTest, ATypeEmptiedByTheBatchMoveTakesItsSaleLinesAlongAndCanBeDeleted)
{
    runProgram([this] {
        setUpRegisters();
        if (HasFatalFailure())
            return;
        auto *sales = openFromMenu<TSellEndproductForm>(
            "产品销售单据管理", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        ASSERT_TRUE(sales);
        enterBill(sales, {"CLIENT_NAME", "C01", "3", "4"});
        closeWindow(sales);
        ASSERT_EQ(one("SELECT ENDPRODUCT_TYPE_ID FROM QX_SELL_DETAIL_TABLE"), "001");

        auto *types = openFromMenu<TCodeTreeForm>("产品类别资料录入编辑");
        ASSERT_TRUE(types);
        addTreeChild(types, u8s("办公"));
        selectNode(types->QXTreeView, "001");
        boxes.clear();
        boxes.answer(ui::MessageAnswer::Yes); // 是否将该产品类别下的产品全部移动到其他产品类别下
        whenModalShown([](QDialog *d) {
            auto *picker = qobject_cast<TSelectCodeTreeForm *>(d);
            ASSERT_TRUE(picker);
            selectNode(picker->QXTreeView, "002");
            picker->Button_ok->click();
        });
        ASSERT_TRUE(testhelpers::clickButton(types, u8s("批处理")));
        boxes.answer(ui::MessageAnswer::Yes); // 请确认是否删除
        ASSERT_TRUE(testhelpers::clickButton(types, u8s("删除")));
        EXPECT_EQ(boxes.texts(), (QStringList{u8s("是否将该产品类别下的产品全部移动到其他产品类别下 ?"),
                                              u8s("批处理完成"), u8s("请确认是否删除 ?")}));
        closeWindow(types);
        EXPECT_EQ(one("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TYPE_TABLE WHERE ENDPRODUCT_TYPE_ID = '001'"), "0");
        EXPECT_EQ(one("SELECT GROUP_CONCAT(ENDPRODUCT_TYPE_ID) FROM BOM_ENDPRODUCT_TABLE"), "002");
        EXPECT_EQ(one("SELECT GROUP_CONCAT(ENDPRODUCT_TYPE_ID) FROM QX_SELL_DETAIL_TABLE"), "002");
    });
}

// A type deleted in the type window while the product register still shows its node: a
// product added on that node is refused as one without a type, and nothing is stored.
TEST_F(FirstDayTest, AProductAddedOnATypeDeletedMeanwhileIsRefusedAsOneWithoutAType)
{
    runProgram([this] {
        setUpRegisters();
        if (HasFatalFailure())
            return;
        auto *types = openFromMenu<TCodeTreeForm>("产品类别资料录入编辑");
        ASSERT_TRUE(types);
        addTreeChild(types, u8s("办公"));
        closeWindow(types);
        auto *products = openFromMenu<TEndProductForm>(
            "库存产品资料录入编辑", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        ASSERT_TRUE(products);
        selectNode(products->QXTreeView, "002");
        types = openFromMenu<TCodeTreeForm>("产品类别资料录入编辑");
        ASSERT_TRUE(types);
        selectNode(types->QXTreeView, "002");
        boxes.answer(ui::MessageAnswer::Yes); // 请确认是否删除
        ASSERT_TRUE(testhelpers::clickButton(types, u8s("删除")));
        closeWindow(types);
        ASSERT_EQ(one("SELECT COUNT(*) FROM BOM_ENDPRODUCT_TYPE_TABLE WHERE ENDPRODUCT_TYPE_ID = '002'"), "0");

        boxes.clear();
        bool shown = false;
        whenWindowShownAs<TEditEndProductForm>([&](TEditEndProductForm *w) {
            shown = true;
            using K = TFieldControlKind;
            auto *code = qobject_cast<QLineEdit *>(w->FieldControl("ENDPRODUCT_ID", K::Plain));
            auto *name = qobject_cast<QLineEdit *>(w->FieldControl("ENDPRODUCT_NAME", K::Plain));
            auto *unit = qobject_cast<QLineEdit *>(w->FieldControl("ENDPRODUCT_UNIT", K::Picker));
            ASSERT_TRUE(code && name && unit);
            testhelpers::commitText(code, "P002");
            testhelpers::commitText(name, u8s("钢笔"));
            testhelpers::commitText(unit, u8s("件"));
            testhelpers::clickButton(w, u8s("保存"));
            testhelpers::clickButton(w, u8s("取消"));
            testhelpers::clickButton(w, u8s("关闭"));
        });
        ASSERT_TRUE(testhelpers::clickButton(products, u8s("增加")));
        testhelpers::processEvents();
        EXPECT_TRUE(shown);
        closeWindow(products);
        EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择产品类别")});
        EXPECT_EQ(one("SELECT GROUP_CONCAT(ENDPRODUCT_ID || ':' || ENDPRODUCT_TYPE_ID) FROM BOM_ENDPRODUCT_TABLE"),
                  "P001:001");
    });
}

// A region deleted in its window while the client register still shows its node: neither 增加
// nor the spreadsheet import takes that node, each saying so, and nothing is stored; the same
// for a product type and the product register's import.
TEST_F(FirstDayTest, ANodeDeletedMeanwhileTakesNoAddAndNoImportInTheRegisterStillShowingIt)
{
    runProgram([this] {
        setUpRegisters();
        if (HasFatalFailure())
            return;
        auto deleteMeanwhile = [this](const char *menu, const std::function<void()> &whileShown) {
            auto *tree = openFromMenu<TCodeTreeForm>(menu);
            ASSERT_TRUE(tree);
            addTreeChild(tree, u8s("新"));
            closeWindow(tree);
            whileShown();
            tree = openFromMenu<TCodeTreeForm>(menu);
            ASSERT_TRUE(tree);
            selectNode(tree->QXTreeView, "002");
            boxes.answer(ui::MessageAnswer::Yes); // 请确认是否删除
            ASSERT_TRUE(testhelpers::clickButton(tree, u8s("删除")));
            closeWindow(tree);
            boxes.clear();
        };

        TClientForm *clients = nullptr;
        deleteMeanwhile("客户区域资料录入编辑", [&] {
            clients = openFromMenu<TClientForm>(
                "客户资料录入编辑", [](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
            ASSERT_TRUE(clients);
            selectNode(clients->QXTreeView, "002");
        });
        ASSERT_TRUE(clients);
        ASSERT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_REGION_TABLE WHERE CLIENT_REGION_ID = '002'"), "0");
        bool opened = false;
        whenWindowShownAs<TEditPartnerForm>([&](TEditPartnerForm *w) {
            opened = true;
            testhelpers::clickButton(w, u8s("关闭"));
        });
        ASSERT_TRUE(testhelpers::clickButton(clients, u8s("增加")));
        testhelpers::processEvents();
        clients->BatchImport();
        EXPECT_FALSE(opened);
        EXPECT_EQ(testhelpers::activeModalDialog(), nullptr);
        closeWindow(clients);
        EXPECT_EQ(boxes.texts(), (QStringList{u8s("必须选择一个客户区域节点"), u8s("必须选择一个客户区域节点")}));
        EXPECT_EQ(one("SELECT COUNT(*) FROM QX_CLIENT_TABLE WHERE CLIENT_REGION_ID = '002'"), "0");

        TEndProductForm *products = nullptr;
        deleteMeanwhile("产品类别资料录入编辑", [&] {
            products = openFromMenu<TEndProductForm>(
                "库存产品资料录入编辑", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
            ASSERT_TRUE(products);
            selectNode(products->QXTreeView, "002");
        });
        ASSERT_TRUE(products);
        products->BatchImport();
        EXPECT_EQ(testhelpers::activeModalDialog(), nullptr);
        closeWindow(products);
        EXPECT_EQ(boxes.texts(), QStringList{u8s("必须选择一个产品类别节点")});
    });
}

// A new installation counts money in fen: a client kind paying 90 % of the pencil's 2.50 buys
// 20 at a real price of 2.25 for 45.00, in the entry window and in the stored bill.
TEST_F(FirstDayTest, AKindsDiscountIsPricedToTheFen)
{
    runProgram([this] {
        setUpRegisters();
        if (HasFatalFailure())
            return;
        purchase();
        if (HasFatalFailure())
            return;
        auto *kinds = openFromMenu<TClientKindForm>("客户类别资料录入编辑");
        ASSERT_TRUE(kinds);
        ASSERT_TRUE(testhelpers::clickButton(kinds, u8s("增加")));
        testhelpers::commitText(kinds->KindNameEdit, u8s("会员"));
        testhelpers::commitText(kinds->RateEdit, "90");
        testhelpers::commitText(kinds->OrderEdit, "2");
        ASSERT_TRUE(testhelpers::clickButton(kinds, u8s("保存")));
        closeWindow(kinds);
        ASSERT_EQ(number("SELECT CLIENT_KICKBACK_RATE FROM QX_CLIENT_KIND_TABLE WHERE CLIENT_KIND_NAME = '会员'"), 90);
        // The client joins the kind and the pencil is listed at 2.50.
        db().exec("UPDATE QX_CLIENT_TABLE SET CLIENT_KIND_ID = (SELECT CLIENT_KIND_ID FROM "
                  "QX_CLIENT_KIND_TABLE WHERE CLIENT_KIND_NAME = '会员') WHERE CLIENT_ID = 'C01'");
        db().exec("UPDATE BOM_ENDPRODUCT_TABLE SET ENDPRODUCT_SELL_PRICE = 2.5 WHERE ENDPRODUCT_ID = 'P001'");

        auto *list = openFromMenu<TSellEndproductForm>(
            "产品销售单据管理", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
        ASSERT_TRUE(list);
        QStringList typed;
        enterBill(list, {"CLIENT_NAME", "C01", "20", nullptr, 0, [&typed](TBillEntryForm *entry) {
                             for (TLineBox box : {TLineBox::RealPrice, TLineBox::Money, TLineBox::Should})
                                 typed << entry->Box(box)->text();
                         }});
        closeWindow(list);
        EXPECT_EQ(typed, QStringList({"2.25", "50.00", "45.00"})) << boxes.texts().join('/').toStdString();
        EXPECT_EQ(one("SELECT D.DETAIL_SELL_PRICE || '|' || D.DETAIL_SELL_MONEY || '|' || "
                      "D.DETAIL_SEKICKBACK_MONEY || '|' || D.DETAIL_SELL_SHOULD_MONEY || '|' || "
                      "M.BILL_SETAX_SHOULD_MONEY FROM QX_SELL_MASTER_TABLE M, QX_SELL_DETAIL_TABLE D "
                      "WHERE D.BILL_RECORD_ID = M.BILL_RECORD_ID"),
                  "2.5|50.0|5.0|45.0|45.0")
            << boxes.texts().join('/').toStdString();
    });
}

// A shop's month end through the real windows: purchases at two prices, sales between and
// after them (one approved before the purchase that stocks it), a return, an in/out bill
// approved, withdrawn and approved again; the month's ledger run and approved in a batch under
// the month-end average, a bill dated in that month entered afterwards (nothing refuses it),
// the month withdrawn, run again and approved in its row dialog; the next month refused while
// a bill of it waits, failing part-way, then run and approved under each method; last month
// corrected; the gains, the payments in part and in whole, what the partners owe and a stock
// take. Every figure read back is worked by hand from the posting and ledger rules.
TEST_F(FirstDayTest, AShopsMonthEndThroughTheLedgerWindow)
{
    runProgram([this] {
        setUpRegisters();
        if (HasFatalFailure())
            return;
        const QDate today = QDate::currentDate();
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
        const auto day = [&](int d) { return first.addDays(d - 1).toString("yyyy-MM-dd"); };
        const QString monthA = first.toString(u8s("yyyy年MM月")), monthB = today.toString(u8s("yyyy年MM月"));
        const QString tableA = "QX_ENDPRODUCT_COST" + first.toString("yyyyMM") + "_TABLE";
        const QString tableB = "QX_ENDPRODUCT_COST" + today.toString("yyyyMM") + "_TABLE";
        const auto stock = [] { return number("SELECT ENDPRODUCT_NUMBER FROM BOM_ENDPRODUCT_TABLE"); };
        const auto cost = [] { return number("SELECT ENDPRODUCT_COST_PRICE FROM BOM_ENDPRODUCT_TABLE"); };
        const auto all = [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); };

        // The month-end weighted average: approvals move quantities only.
        const auto setMethod = [&](int method) {
            whenModalShown([method](QDialog *d) {
                auto *settings = qobject_cast<TSetAutoIDForm *>(d);
                ASSERT_TRUE(settings) << d->metaObject()->className();
                settings->RadioGroup3->Choose(method);
                // The bills take their numbers by themselves.
                for (const auto &sw : settings->Switches())
                    if (QStringList{u8s("产品采购单"), u8s("产品销售单"), u8s("产品入出库单据")}.contains(sw.name))
                        sw.box->setChecked(true);
                settings->Button_okClick();
            });
            main->MenuItem(u8s("单据编号方式和收付款设置"))->trigger();
            testhelpers::processEvents();
            EXPECT_EQ(CostPriceMethod, method);
        };
        setMethod(2);
        // 审核 of a list on the bill dated `date`, answered with `status`.
        const auto approveInList = [&](TBillListForm *list, const char *master, const QString &date,
                                       const char *status) {
            const QString record = one(QStringLiteral("SELECT BILL_RECORD_ID FROM %1 WHERE BILL_DATE = :D")
                                           .arg(QLatin1String(master)), {{"D", date}});
            ASSERT_FALSE(record.isEmpty()) << date.toStdString();
            list->Query->CloseData();
            list->Query->OpenData();
            ASSERT_TRUE(list->Query->Locate("BILL_RECORD_ID", record));
            whenModalShown([status](QDialog *d) {
                auto *form = qobject_cast<TSetStatusForm *>(d);
                ASSERT_TRUE(form) << d->metaObject()->className();
                form->QXComboBox1->setCurrentText(u8s(status));
                form->Button_ok->click();
            });
            ASSERT_TRUE(testhelpers::clickButton(list, u8s("审核")));
            testhelpers::processEvents();
            EXPECT_EQ(one(QStringLiteral("SELECT STATUS FROM %1 WHERE BILL_RECORD_ID = :R").arg(QLatin1String(master)),
                          {{"R", record}}), u8s(status)) << boxes.texts().join('/').toStdString();
        };

        auto *sales = openFromMenu<TSellEndproductForm>("产品销售单据管理", all);
        auto *purchases = openFromMenu<TStockEndproductForm>("产品采购单据管理", all);
        ASSERT_TRUE(sales && purchases);
        // The first sale is typed before the stock comes and approved before its purchase.
        enterBill(sales, {"CLIENT_NAME", "C01", "30", "4", 0, {}, day(5), false});
        enterBill(purchases, {"PROVIDER_NAME", "V01", "100", "2.5", 0, {}, day(3), false});
        approveInList(sales, "QX_SELL_MASTER_TABLE", day(5), "已审核");
        EXPECT_EQ(stock(), -30);
        approveInList(purchases, "QX_STOCK_MASTER_TABLE", day(3), "已审核");
        EXPECT_EQ(stock(), 70);
        enterBill(purchases, {"PROVIDER_NAME", "V01", "50", "3.1", 0, {}, day(20)});
        enterBill(sales, {"CLIENT_NAME", "C01", "40", "4.5", 0, {}, day(25)});
        enterBill(purchases, {"PROVIDER_NAME", "V01", "10", "3.1", 1, {}, day(27)}); // a return
        EXPECT_EQ(stock(), 70);
        EXPECT_EQ(cost(), 0); // no approval set a cost under the month-end average
        // Next month's purchase, dated today.
        enterBill(purchases, {"PROVIDER_NAME", "V01", "20", "3", 0});
        closeWindow(purchases);
        closeWindow(sales);
        EXPECT_EQ(stock(), 90) << boxes.texts().join('/').toStdString();
        // Five issued to the floor at the cost price, withdrawn in the list and approved again.
        auto *inOut = openFromMenu<TIntoOutEndproductForm>("产品入出库单据管理", all);
        ASSERT_TRUE(inOut);
        selectNode(inOut->QXTreeView, "001");
        enterBill(inOut, {nullptr, nullptr, "5", nullptr, 1, {}, day(26)});
        EXPECT_EQ(stock(), 85);
        approveInList(inOut, "QX_ENDPRODUCT_MASTER_TABLE", day(26), "未审核");
        EXPECT_EQ(stock(), 90);
        approveInList(inOut, "QX_ENDPRODUCT_MASTER_TABLE", day(26), "已审核");
        EXPECT_EQ(stock(), 85);
        closeWindow(inOut);

        // The month run from the ledger window: 增加, the weighted run, its year and month.
        auto *ledger = openFromMenu<TEndproductCostMonthForm>("库存产品进出平衡台帐",
                                                             [](QDialog *d) { d->reject(); });
        ASSERT_TRUE(ledger);
        const auto runMonth = [&](const QDate &month) {
            boxes.clear();
            boxes.answer(ui::MessageAnswer::Yes); // "是否开始计算本期库存成本"
            whenModalShown([month](QDialog *d) {
                auto *choice = qobject_cast<TSelectItemBase *>(d);
                ASSERT_TRUE(choice) << d->metaObject()->className();
                whenModalShown([month](QDialog *d) {
                    auto *run = qobject_cast<TSelectSumCostForm *>(d);
                    ASSERT_TRUE(run) << d->metaObject()->className();
                    run->YearEdit->setText(month.toString("yyyy"));
                    run->MonthEdit->setText(month.toString("MM"));
                    run->Button_ok->click();
                    if (run->isVisible()) // refused: the dialog stays
                        run->Button_close->click();
                });
                choice->RadioGroup->SetItemIndex(0);
                choice->Button_ok->click();
            });
            EXPECT_TRUE(testhelpers::clickButton(ledger, u8s("增加")));
            testhelpers::processEvents();
        };
        runMonth(first);
        EXPECT_TRUE(boxes.texts().join('/').contains(u8s("该年月产品成本核算完成")))
            << boxes.texts().join('/').toStdString();
        EXPECT_EQ(ledger->MonthText, monthA);
        ASSERT_EQ(ledger->Query->RecordCount(), 1);
        // Bought 100 + 50 - 10 for 250 + 155 - 31 = 374, sold 30 + 40 for 120 + 180, issued 5;
        // next month's 20 taken off the stock of 85: 65 at the close, 0 at the opening, the
        // average 374 / 140 = 2.67, closing money 65 x 2.67.
        const QString figures = QStringLiteral(
            "SELECT PRIOR_ENDPRODUCT_NUMBER || '|' || PRIOR_ENDPRODUCT_PRICE || '|' || PRIOR_ENDPRODUCT_MONEY "
            "|| '|' || INTO_STOCK_NUMBER || '|' || INTO_STOCK_MONEY || '|' || OUT_SELL_NUMBER || '|' || "
            "OUT_SELL_MONEY || '|' || OUT_OTHER_NUMBER || '|' || OUT_OTHER_MONEY || '|' || "
            "TODAY_ENDPRODUCT_NUMBER || '|' || TODAY_ENDPRODUCT_PRICE || '|' || TODAY_ENDPRODUCT_MONEY "
            "|| '|' || STATUS FROM %1");
        EXPECT_EQ(one(figures.arg(tableA)).toStdString(), "0.0|0.0|0.0|140.0|374.0|70.0|300.0|5.0|0.0|65.0|2.67|173.55|未审核");

        // 批处理: 批量审核记录, answered 已审核. The month is the latest: its closing price goes into
        // the product and into the month's purchase and sale lines; next month's line keeps its 0.
        const auto answerStatus = [](const char *status) {
            whenModalShown([status](QDialog *d) {
                auto *form = qobject_cast<TSetStatusForm *>(d);
                ASSERT_TRUE(form) << d->metaObject()->className();
                form->QXComboBox1->setCurrentText(u8s(status));
                form->Button_ok->click();
            });
        };
        const auto batch = [&](const char *status) {
            boxes.clear();
            boxes.answer(ui::MessageAnswer::Yes); // "是否开始审核全部记录"
            whenModalShown([&](QDialog *d) {
                auto *choice = qobject_cast<TSelectItemBase *>(d);
                ASSERT_TRUE(choice) << d->metaObject()->className();
                answerStatus(status);
                choice->RadioGroup->SetItemIndex(0);
                choice->Button_ok->click();
            });
            EXPECT_TRUE(testhelpers::clickButton(ledger, u8s("批处理")));
            testhelpers::processEvents();
        };
        batch("已审核");
        EXPECT_EQ(one("SELECT STATUS FROM " + tableA), u8s("已审核")) << boxes.texts().join('/').toStdString();
        EXPECT_EQ(cost(), 2.67);
        const auto lineCosts = [] {
            return one("SELECT GROUP_CONCAT(M.BILL_DATE || '=' || COALESCE(D.DETAIL_STOCK_COST_PRICE, 0), ' ') FROM QX_STOCK_MASTER_TABLE M "
                       "JOIN QX_STOCK_DETAIL_TABLE D ON D.BILL_RECORD_ID = M.BILL_RECORD_ID ORDER BY M.BILL_DATE") + " / " +
                   one("SELECT GROUP_CONCAT(M.BILL_DATE || '=' || COALESCE(D.DETAIL_SELL_COST_PRICE, 0), ' ') FROM QX_SELL_MASTER_TABLE M "
                       "JOIN QX_SELL_DETAIL_TABLE D ON D.BILL_RECORD_ID = M.BILL_RECORD_ID ORDER BY M.BILL_DATE");
        };
        const QString todayText = today.toString("yyyy-MM-dd");
        EXPECT_EQ(lineCosts().toStdString(), QStringLiteral("%1=2.67 %2=2.67 %3=2.67 %4=0 / %5=2.67 %6=2.67")
                                                 .arg(day(3), day(20), day(27), todayText, day(5), day(25))
                                                 .toStdString());

        // A sale dated in the month just closed, typed and approved afterwards.
        sales = openFromMenu<TSellEndproductForm>("产品销售单据管理", all);
        ASSERT_TRUE(sales);
        boxes.clear();
        enterBill(sales, {"CLIENT_NAME", "C01", "5", "5", 0, {}, day(28)});
        EXPECT_EQ(stock(), 80) << boxes.texts().join('/').toStdString();
        // The month's row withdrawn in its row dialog: the product goes back to the opening price.
        const auto inRowDialog = [&](const char *status) {
            bool shown = false;
            testhelpers::whenWindowShownAs<TEditEndproductCostMonthForm>([&](TEditEndproductCostMonthForm *w) {
                shown = true;
                answerStatus(status);
                w->button_Ok->click();
                EXPECT_EQ(w->StatusBar->text(), u8s(status));
                w->button_close->click();
            });
            boxes.clear();
            EXPECT_TRUE(testhelpers::clickButton(ledger, u8s("编辑")));
            testhelpers::processEvents();
            EXPECT_TRUE(shown);
        };
        inRowDialog("未审核");
        EXPECT_EQ(cost(), 0) << boxes.texts().join('/').toStdString();
        // Run again, the month takes the late sale: 80 - 20 = 60 at the close, 75 sold for 325.
        runMonth(first);
        EXPECT_EQ(one(figures.arg(tableA)).toStdString(), "0.0|0.0|0.0|140.0|374.0|75.0|325.0|5.0|0.0|60.0|2.67|160.2|未审核")
            << boxes.texts().join('/').toStdString();
        inRowDialog("已审核");
        EXPECT_EQ(cost(), 2.67);
        EXPECT_EQ(number("SELECT D.DETAIL_SELL_COST_PRICE FROM QX_SELL_MASTER_TABLE M JOIN QX_SELL_DETAIL_TABLE D "
                         "ON D.BILL_RECORD_ID = M.BILL_RECORD_ID WHERE M.BILL_DATE = :D", {{"D", day(28)}}), 2.67);

        // This month: a sale of 10 at 5 left unapproved refuses the run, which writes nothing.
        enterBill(sales, {"CLIENT_NAME", "C01", "10", "5", 0, {}, {}, false});
        runMonth(today);
        EXPECT_TRUE(boxes.texts().join('/').contains(u8s("该日期范围内有 1 个状态是 未审核,产品销售单据,不可以统计该年月的产品成本")))
            << boxes.texts().join('/').toStdString();
        EXPECT_FALSE(db().tableExists(tableB));
        EXPECT_EQ(number("SELECT COUNT(*) FROM QX_ENDPRODUCT_COST_MONTH_TABLE"), 1);
        approveInList(sales, "QX_SELL_MASTER_TABLE", todayText, "已审核");
        closeWindow(sales);
        EXPECT_EQ(stock(), 70);
        // A run failing part-way (the month list refusing its row) writes nothing and leaves
        // the window on last month, taking input.
        db().exec("CREATE TEMP TRIGGER fail_month BEFORE INSERT ON QX_ENDPRODUCT_COST_MONTH_TABLE "
                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        runMonth(today);
        db().exec("DROP TRIGGER fail_month");
        EXPECT_TRUE(boxes.texts().join('/').contains("disk full")) << boxes.texts().join('/').toStdString();
        EXPECT_FALSE(boxes.texts().join('/').contains(u8s("该年月产品成本核算完成")));
        EXPECT_EQ(ledger->MonthText, monthA);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(db().tableExists(tableB));
        EXPECT_EQ(number("SELECT COUNT(*) FROM QX_ENDPRODUCT_COST_MONTH_TABLE"), 1);
        // Bought 20 for 60 and sold 10: it opens where last month closed, 60 at 2.67 = 160.20,
        // and averages (160.20 + 60) / 80 = 2.75.
        runMonth(today);
        EXPECT_EQ(ledger->MonthText, monthB);
        EXPECT_EQ(one(figures.arg(tableB)).toStdString(), "60.0|2.67|160.2|20.0|60.0|10.0|50.0|0.0|0.0|70.0|2.75|192.5|未审核")
            << boxes.texts().join('/').toStdString();
        // Last month can no longer be run.
        runMonth(first);
        EXPECT_TRUE(boxes.texts().contains(u8s("有大于该年月的其他年月库存成本数据,只能统计计算最后一个月的库存成本数据")))
            << boxes.texts().join('/').toStdString();
        EXPECT_EQ(one(figures.arg(tableA)).toStdString(), "0.0|0.0|0.0|140.0|374.0|75.0|325.0|5.0|0.0|60.0|2.67|160.2|已审核");

        // Under every other method the row's approval and its withdrawal touch no price. The
        // settings wait for the ledger window to close; it opens again on this month.
        const auto reopenOn = [&](const QString &month) {
            if (ledger)
                closeWindow(ledger);
            ledger = openFromMenu<TEndproductCostMonthForm>("库存产品进出平衡台帐", [month](QDialog *d) {
                auto *picker = qobject_cast<TSelectEditEndproductCostMonthForm *>(d);
                ASSERT_TRUE(picker) << d->metaObject()->className();
                EXPECT_TRUE(picker->Query->Locate("ENDPRODUCT_COST_MONTH", month));
                whenModalShown([](QDialog *find) {
                    whenModalShown([](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); });
                    testhelpers::clickButton(find, u8s("全部数据"));
                });
                picker->button_Ok->click();
            });
        };
        const QString before = lineCosts();
        for (int method : {0, 1, 3}) {
            SCOPED_TRACE(method);
            if (ledger)
                closeWindow(ledger);
            ledger = nullptr;
            setMethod(method);
            reopenOn(monthB);
            ASSERT_TRUE(ledger);
            ASSERT_EQ(ledger->MonthText, monthB);
            for (const char *status : {"已审核", "未审核"}) {
                answerStatus(status);
                EXPECT_TRUE(testhelpers::clickButton(ledger, u8s("审核")));
                testhelpers::processEvents();
                EXPECT_EQ(one("SELECT STATUS FROM " + tableB), u8s(status));
                EXPECT_EQ(cost(), 2.67);
                EXPECT_EQ(lineCosts().toStdString(), before.toStdString());
            }
        }
        closeWindow(ledger);
        ledger = nullptr;
        // Back to the month-end average, the month approved in a batch.
        setMethod(2);
        reopenOn(monthB);
        ASSERT_TRUE(ledger);
        batch("已审核");
        EXPECT_EQ(cost(), 2.75);
        EXPECT_EQ(lineCosts().toStdString(), QStringLiteral("%1=2.67 %2=2.67 %3=2.67 %4=2.75 / %5=2.67 %6=2.67 %7=2.67 %4=2.75")
                                                 .arg(day(3), day(20), day(27), todayText, day(5), day(25), day(28))
                                                 .toStdString());

        // Last month corrected: withdrawn (it is no longer the latest, the product keeps this
        // month's price), its closing price typed as 2.70 in its row dialog, approved again:
        // its lines take 2.70, the product still 2.75.
        reopenOn(monthA);
        ASSERT_TRUE(ledger);
        const QString later = u8s("有大于该年月的其他年月库存成本数据,只有最后一个月的库存成本数据,审核状态为 已审核 "
                                  "时用期末价格修改库存产品的成本价格,审核状态为 未审核 时用期初价格修改库存产品的成本价格");
        boxes.clear();
        answerStatus("未审核");
        EXPECT_TRUE(testhelpers::clickButton(ledger, u8s("审核")));
        testhelpers::processEvents();
        EXPECT_EQ(boxes.texts().value(1), later) << boxes.texts().join('/').toStdString();
        EXPECT_EQ(one("SELECT STATUS FROM " + tableA), u8s("未审核"));
        EXPECT_EQ(cost(), 2.75);
        bool corrected = false;
        testhelpers::whenWindowShownAs<TEditEndproductCostMonthForm>([&](TEditEndproductCostMonthForm *w) {
            w->button_edit->click();
            testhelpers::commitText(w->Edits.value("TODAY_ENDPRODUCT_PRICE"), "2.70");
            EXPECT_EQ(w->Edits.value("TODAY_ENDPRODUCT_MONEY")->text(), "162"); // 60 x 2.70
            w->button_save->click();
            EXPECT_EQ(w->EditDataSet->State(), dsBrowse);
            answerStatus("已审核");
            w->button_Ok->click();
            corrected = w->StatusBar->text() == u8s("已审核");
            w->button_close->click();
        });
        EXPECT_TRUE(testhelpers::clickButton(ledger, u8s("编辑")));
        testhelpers::processEvents();
        EXPECT_TRUE(corrected) << boxes.texts().join('/').toStdString();
        EXPECT_EQ(one(figures.arg(tableA)).toStdString(), "0.0|0.0|0.0|140.0|374.0|75.0|325.0|5.0|0.0|60.0|2.7|162.0|已审核");
        EXPECT_EQ(cost(), 2.75);
        EXPECT_EQ(lineCosts().toStdString(), QStringLiteral("%1=2.7 %2=2.7 %3=2.7 %4=2.75 / %5=2.7 %6=2.7 %7=2.7 %4=2.75")
                                                 .arg(day(3), day(20), day(27), todayText, day(5), day(25), day(28))
                                                 .toStdString());
        // The row's purchase and sale lines, listed from the ledger, sum to its figures.
        for (const auto &[button, number, amount, sums] :
             {std::tuple{ledger->SpeedButton3, "DETAIL_STOCK_NUMBER", "DETAIL_STTAX_SHOULD_MONEY", "140.00|374.00"},
              std::tuple{ledger->SpeedButton1, "DETAIL_SELL_NUMBER", "DETAIL_STAX_SHOULD_MONEY", "75.00|325.00"}}) {
            SCOPED_TRACE(number);
            std::string listed;
            whenModalShown([&](QDialog *sort) {
                testhelpers::whenModalShownAs<TShowProviderStockEndproductForm>(
                    [&](TShowProviderStockEndproductForm *list) {
                        double n = 0, m = 0;
                        for (list->Query->First(); !list->Query->Eof(); list->Query->Next()) {
                            n += list->Query->FieldByName(number)->AsFloat();
                            m += list->Query->FieldByName(amount)->AsFloat();
                        }
                        listed = QStringLiteral("%1|%2").arg(n, 0, 'f', 2).arg(m, 0, 'f', 2).toStdString();
                        list->button_close->click();
                    },
                    10000, [](TShowProviderStockEndproductForm *list) { return list->Query->Active(); });
                testhelpers::clickButton(sort, u8s("确定"));
            });
            button->click();
            testhelpers::processEvents();
            EXPECT_EQ(listed, sums);
        }
        closeWindow(ledger);

        // The sales at the costs the ledger wrote: 75 at 2.70 and 10 at 2.75 cost 230.00 of the
        // 375 taken, a gain of 145.00, in the line query and in the summary alike.
        const auto costAndGain = [](TDataSet *set) {
            double c = 0, g = 0;
            for (set->First(); !set->Eof(); set->Next()) {
                c += set->FieldByName("SELL_COST_MONEY")->AsFloat();
                g += set->FieldByName("SELL_GAIN_MONEY")->AsFloat();
            }
            return QStringLiteral("%1|%2").arg(c, 0, 'f', 2).arg(g, 0, 'f', 2).toStdString();
        };
        auto *saleLines = openFromMenu<TLineQueryForm>("产品销售分类查询管理", [](QDialog *find) {
            testhelpers::whenModalShownAs<TSelectItemBase>([](TSelectItemBase *order) { order->Button_ok->click(); });
            testhelpers::clickButton(find, u8s("全部数据"));
        });
        ASSERT_TRUE(saleLines);
        EXPECT_EQ(costAndGain(saleLines->Query), "230.00|145.00");
        closeWindow(saleLines);
        auto *saleSums = openFromMenu<TTypeSumForm>("产品销售分类统计报表", all);
        ASSERT_TRUE(saleSums);
        EXPECT_EQ(costAndGain(saleSums->QyTypeSum.get()), "230.00|145.00");
        closeWindow(saleSums);

        // Paid in part and in whole, by bill: what each partner still owes.
        const auto payBill = [&](const char *menu, const char *partnerButton, const char *master,
                                 const QString &date, const char *amount) {
            const QString record = one(QStringLiteral("SELECT BILL_RECORD_ID FROM %1 WHERE BILL_DATE = :D")
                                           .arg(QLatin1String(master)), {{"D", date}});
            auto *payments = openFromMenu<TPayMoneyForm>(menu, all);
            ASSERT_TRUE(payments);
            bool paid = false;
            testhelpers::whenWindowShownAs<TEditPayMoneyForm>([&](TEditPayMoneyForm *w) {
                pickThrough<TBillPickerForm>([record](TBillPickerForm *picker) {
                    EXPECT_TRUE(picker->Query->Locate("BILL_RECORD_ID", record));
                    picker->button_Ok->click();
                });
                ASSERT_TRUE(testhelpers::clickButton(w, u8s(partnerButton)));
                QLineEdit *money = moneyBox(w, w->Names.Column("_MONEY"));
                ASSERT_TRUE(money);
                typeInto(money, QString::fromLatin1(amount));
                testhelpers::clickButton(w, u8s("保存"));
                approveNext();
                testhelpers::clickButton(w, u8s("审核"));
                paid = true;
                testhelpers::clickButton(w, u8s("关闭"));
            });
            ASSERT_TRUE(testhelpers::clickButton(payments, u8s("增加")));
            testhelpers::processEvents();
            EXPECT_TRUE(paid);
            closeWindow(payments);
        };
        // A payment's key is the clock to the second: the payments here come a minute apart, as
        // a user's do.
        TQXQuery::SetClock([n = 0]() mutable { return QDateTime::currentDateTime().addSecs(60 * n++); });
        struct ClockBack
        {
            ~ClockBack() { TQXQuery::SetClock(nullptr); }
        } clockBack;
        payBill("产品采购付款管理", "厂商选择", "QX_STOCK_MASTER_TABLE", day(3), "100");
        payBill("产品采购付款管理", "厂商选择", "QX_STOCK_MASTER_TABLE", day(20), "155");
        payBill("产品销售收款管理", "客户选择", "QX_SELL_MASTER_TABLE", day(5), "120");
        payBill("产品销售收款管理", "客户选择", "QX_SELL_MASTER_TABLE", day(25), "100");
        EXPECT_EQ(one("SELECT GROUP_CONCAT(BILL_DATE || '=' || BILL_STOCK_PAY_MONEY, ' ') FROM QX_STOCK_MASTER_TABLE "
                      "WHERE BILL_STOCK_PAY_MONEY <> 0").toStdString(),
                  QStringLiteral("%1=100.0 %2=155.0").arg(day(3), day(20)).toStdString());
        // Bought 250 + 155 - 31 + 60 = 434, paid 255: 179 owed; sold 375, received 220: 155.
        for (const auto &[menu, paidField, owed] :
             {std::tuple{"产品采购单据统计报表", "BILL_STOCK_PAY_MONEY", "255.00|179.00"},
              std::tuple{"产品销售单据统计报表", "BILL_SELL_PAY_MONEY", "220.00|155.00"}}) {
            SCOPED_TRACE(menu);
            auto *sums = openFromMenu<TLineQueryForm>(menu, [](QDialog *d) {
                testhelpers::whenModalShownAs<TSelectItemBase>([](TSelectItemBase *sort) { sort->Button_ok->click(); });
                testhelpers::clickButton(d, u8s("全部数据"));
            });
            ASSERT_TRUE(sums);
            ASSERT_EQ(sums->Query->RecordCount(), 1);
            const QString oweField = QString::fromLatin1(paidField).replace("_PAY_", "_OWE_");
            EXPECT_EQ(QStringLiteral("%1|%2").arg(sums->Query->FieldByName(paidField)->AsFloat(), 0, 'f', 2)
                          .arg(sums->Query->FieldByName(oweField)->AsFloat(), 0, 'f', 2).toStdString(), owed);
            closeWindow(sums);
        }

        // The stock take: 68 counted of the 70 on the books at 2.75, 2 short worth -5.50,
        // approved; the stock, the cost and the ledger stay as they were.
        const QString ledgerB = one(figures.arg(tableB));
        auto *counts = openFromMenu<TEndproductCheckForm>("库存产品盘点资料管理", [](QDialog *find) {
            whenModalShown([](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); });
            testhelpers::clickButton(find, u8s("全部数据"));
        });
        ASSERT_TRUE(counts);
        bool counted = false;
        testhelpers::whenWindowShownAs<TEditEndproductCheckForm>([&](TEditEndproductCheckForm *w) {
            w->Button_add->click();
            testhelpers::commitText(w->Edits.value("ENDPRODUCT_ID"), "P001");
            testhelpers::whenModalShownAs<TSelectEndproductEditForm>([](TSelectEndproductEditForm *picker) {
                EXPECT_TRUE(picker->Query->Locate("ENDPRODUCT_ID", "P001"));
                picker->button_Ok->click();
            });
            dynamic_cast<TQXDBComboEdit *>(w->Edits.value("ENDPRODUCT_ID"))->DoButtonClick();
            testhelpers::commitText(w->NumberEdits[TStockTakeEdit::Fact], "68");
            w->button_save->click();
            answerStatus("已审核");
            w->button_Ok->click();
            counted = w->StatusBar->text() == u8s("已审核");
            w->button_close->click();
        });
        ASSERT_TRUE(testhelpers::clickButton(counts, u8s("增加")));
        testhelpers::processEvents();
        EXPECT_TRUE(counted) << boxes.texts().join('/').toStdString();
        closeWindow(counts);
        EXPECT_EQ(one("SELECT BEHOVE_NUMBER || '|' || FACT_NUMBER || '|' || CHECK_NUMBER || '|' || CHECK_PRICE || '|' || "
                      "CHECK_MONEY || '|' || STATUS FROM QX_ENDPRODUCT_CHECK_TABLE").toStdString(),
                  u8s("70.0|68.0|-2.0|2.75|-5.5|已审核").toStdString());
        EXPECT_EQ(stock(), 70);
        EXPECT_EQ(cost(), 2.75);
        EXPECT_EQ(one(figures.arg(tableB)), ledgerB);
    });
}

// Fault mended: destroying the main window with program windows open (the application told
// to end, the desktop session ending) crashed in a window's destructor. The program ends with
// a bill list, an entry window holding a typed line, or a report preview open, and stores
// nothing of the bill being typed.
class ProgramEndTest : public FirstDayTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(ProgramEndTest, TheProgramEndsWithAWindowOpenAndStoresNothingHalf)
{
    const QString kind = QString::fromLatin1(GetParam());
    auto count = [] {
        return number("SELECT COUNT(*) FROM QX_STOCK_MASTER_TABLE") * 1000 +
               number("SELECT COUNT(*) FROM QX_STOCK_DETAIL_TABLE");
    };
    double stored = -1;
    runProgram(
        [&] {
            if (kind == "preview") {
                // A bill in the list to print.
                db().exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                          "PROVIDER_REGION_ID) VALUES ('V1', 'V01', '文华纸品厂', 'G001')");
                db().exec("INSERT INTO QX_STOCK_MASTER_TABLE (BILL_RECORD_ID, BILL_ID, BILL_TYPE, "
                          "PROVIDER_RECORD_ID, PROVIDER_REGION_ID, STATUS, BILL_DATE) VALUES ('B1', 'B1', "
                          "'采购入库', 'V1', 'G001', '未审核', '2024-03-01')");
            }
            stored = count();
            auto *list = openFromMenu<TStockEndproductForm>(
                "产品采购单据管理", [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); });
            ASSERT_TRUE(list);
            if (kind == "entry") {
                bool typed = false;
                testhelpers::whenModalShownAs<TBillEntryForm>([&](TBillEntryForm *entry) {
                    whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u8s("确定")); });
                    entry->Button_New->click();
                    typeInto(entry->Box(TLineBox::Quantity), "3");
                    typed = entry->DetailQuery->State() == dsInsert;
                    QCoreApplication::exit(0);
                });
                ASSERT_TRUE(testhelpers::clickButton(list, u8s("增加")));
                EXPECT_TRUE(typed);
            } else if (kind == "preview") {
                bool previewed = false;
                testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
                    testhelpers::whenModalShownAs<TPreviewForm>([&](TPreviewForm *) {
                        previewed = true;
                        QCoreApplication::exit(0);
                    });
                    if (chooser->RadioGroup->Count() > 0)
                        chooser->RadioGroup->Button(0)->click();
                    chooser->Button_Preview->click();
                });
                EXPECT_TRUE(testhelpers::clickButton(list, u8s("打印")));
                EXPECT_TRUE(previewed) << boxes.texts().join('/').toStdString();
            }
        },
        TEnd::ExitWithWindowsOpen);
    // The program closed its database at its end; read it again.
    db().open();
    EXPECT_EQ(count(), stored);
}

INSTANTIATE_TEST_SUITE_P(WindowOpen, ProgramEndTest, ::testing::Values("list", "entry", "preview"));

// A picture stored from the picture list of a product, an employee, a client and a provider is
// shown by the real viewer: up on the screen over the free area, the picture at its own size,
// closed by its close box or Esc. Nothing of it stays open: the backup packs its tables, the
// repair rebuilds every table, the old-data deletion packs, and the program ends.
TEST_F(FirstDayTest, PicturesShowInTheViewerAndLeaveNothingOpen)
{
    runProgram([this] {
        setUpRegisters();
        if (HasFatalFailure())
            return;
        db().exec("INSERT INTO QX_EMPLOYEE_TABLE (COMPANY_ID, EMPLOYEE_RECORD_ID, EMPLOYEE_ID, "
                  "EMPLOYEE_NAME) VALUES ('G001', 'E260101', 'E001', '李四')");
        const QString pictures = dir.filePath("pictures");
        ASSERT_TRUE(QDir().mkpath(pictures));
        QImage bmp(160, 90, QImage::Format_RGB32);
        bmp.fill(Qt::darkGreen);
        ASSERT_TRUE(bmp.save(QDir(pictures).filePath("样品.bmp"), "BMP"));
        {
            QFile jpg(QDir(pictures).filePath("门店.JPG"));
            ASSERT_TRUE(jpg.open(QIODevice::WriteOnly));
            jpg.write(testjpeg::makeJpeg(120, 80, 3));
        }
        struct Owner
        {
            const char *menu, *atShow, *button; // atShow: the button of the window's find
            int pictureChoice;                  // the documents-or-pictures choice, 0 when none
            const char *table, *file;
            QSize size;
            bool byEsc;
        };
        const Owner owners[] = {
            {"库存产品资料录入编辑", "全部数据", "产品图片资料", 0, "QX_ENDPRODUCT_MASTER_PICTURE_TABLE",
             "样品.bmp", {160, 90}, false},
            {"公司员工资料录入编辑", "确定", "相关图片资料", 0, "QX_EMPLOYEE_MASTER_PICTURE_TABLE",
             "门店.JPG", {120, 80}, true},
            {"客户资料录入编辑", "确定", "相关电子资料", 2, "QX_CLIENT_MASTER_PICTURE_TABLE", "门店.JPG",
             {120, 80}, false},
            {"厂商资料录入编辑", "确定", "相关电子图片", 0, "QX_PROVIDER_MASTER_PICTURE_TABLE", "样品.bmp",
             {160, 90}, true},
        };
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        for (const Owner &o : owners) {
            SCOPED_TRACE(o.menu);
            boxes.clear();
            QAction *item = main->MenuItem(u8s(o.menu));
            ASSERT_TRUE(item);
            // The registers ask their find at show, the employees their order.
            testhelpers::whenModalShown([atShow = o.atShow](QDialog *d) { testhelpers::clickButton(d, u8s(atShow)); });
            item->trigger();
            testhelpers::processEvents();
            QWidget *owner = nullptr;
            for (QWidget *w : main->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (w->isWindow() && w->isVisible())
                    owner = w;
            ASSERT_TRUE(owner) << boxes.texts().join('/').toStdString();
            if (auto *products = qobject_cast<TEndProductForm *>(owner))
                selectNode(products->QXTreeView, "001");
            else if (auto *partners = qobject_cast<TPartnerForm *>(owner))
                selectNode(partners->QXTreeView, "001");

            bool listed = false, viewed = false;
            AttachmentDialogs().ChooseOpenFile = [&](QWidget *, const QString &) {
                return QDir(pictures).filePath(u8s(o.file));
            };
            testhelpers::whenModalShownAs<TAttachmentListForm>([&](TAttachmentListForm *list) {
                listed = true;
                // 新增: the store window takes the picture and saves it.
                QTimer::singleShot(0, [] {
                    for (QWidget *w : QApplication::topLevelWidgets())
                        if (auto *store = qobject_cast<TAttachmentStoreForm *>(w); store && store->isVisible()) {
                            store->QXDBComboEdit1ButtonClick();
                            testhelpers::clickButton(store, u8s("保存[F8]"));
                            store->close();
                            return;
                        }
                    ADD_FAILURE() << "no store window";
                });
                testhelpers::clickButton(list, u8s("新增[F5]"));
                testhelpers::processEvents();
                EXPECT_EQ(list->Query->RecordCount(), 1) << boxes.texts().join('/').toStdString();
                // 浏览图片: the choice (viewing preselected), then the viewer.
                testhelpers::whenModalShown([&](QDialog *choice) {
                    EXPECT_EQ(choice->windowTitle(), u8s("操作选择窗口"));
                    // Found among the windows: a viewer the window system never got is no
                    // active window, and its run must still be ended.
                    whenWindowShownAs<TShowPictureForm>([&](TShowPictureForm *viewer) {
                        testhelpers::processEvents();
                        viewed = true;
                        EXPECT_EQ(viewer->windowTitle(), u8s("图片显示窗口"));
                        EXPECT_TRUE(viewer->windowHandle() && viewer->windowHandle()->isExposed());
                        EXPECT_EQ(QApplication::activeModalWidget(), viewer);
                        EXPECT_TRUE(area.contains(viewer->geometry()));
                        EXPECT_GE(viewer->width(), area.width() * 9 / 10);
                        EXPECT_TRUE(viewer->Image1->isVisible());
                        EXPECT_EQ(viewer->Image1->size(), o.size);
                        // What the screen shows, the viewer over the program's windows.
                        QDir().mkpath(DUZAZOR_TEST_OUTPUT_DIR);
                        viewer->screen()->grabWindow(0).save(QDir(DUZAZOR_TEST_OUTPUT_DIR).filePath(
                            QStringLiteral("first_day_picture_%1.png").arg(list->Member.Table())));
                        if (o.byEsc)
                            QTest::keyClick(viewer, Qt::Key_Escape);
                        else
                            viewer->close();
                        if (viewer->isVisible()) {
                            ADD_FAILURE() << "the viewer stays open";
                            viewer->reject();
                        }
                    });
                    testhelpers::clickButton(choice, u8s("确定"));
                });
                testhelpers::clickButton(list, u8s("浏览图片"));
                testhelpers::clickButton(list, u8s("关闭"));
            });
            if (o.pictureChoice)
                testhelpers::whenModalShown([&](QDialog *d) {
                    auto *pick = qobject_cast<TSelectItemBase *>(d);
                    ASSERT_TRUE(pick) << d->metaObject()->className();
                    pick->RadioGroup->SetItemIndex(o.pictureChoice - 1);
                    pick->Button_ok->click();
                });
            ASSERT_TRUE(testhelpers::clickButton(owner, u8s(o.button)));
            testhelpers::processEvents();
            EXPECT_TRUE(listed) << boxes.texts().join('/').toStdString();
            EXPECT_TRUE(viewed);
            EXPECT_EQ(one(QStringLiteral("SELECT PICTURE_TITLE_NAME FROM %1").arg(QLatin1String(o.table))),
                      u8s(o.file));
            EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('/').toStdString();
            closeWindow(owner);
            for (QWidget *top : QApplication::topLevelWidgets())
                EXPECT_FALSE(qobject_cast<TShowPictureForm *>(top)) << "a viewer is left behind";
        }
        ResetAttachmentDialogs();
        EXPECT_EQ(db().openDataSetCount(), 0);

        // The backup with its pack, and the copy of the pictures.
        const QString folder = dir.filePath("bak");
        ASSERT_TRUE(QDir().mkpath(folder));
        WriteRegString(QStringLiteral("VAZiviData"), folder + QLatin1Char('/'));
        boxes.clear();
        boxes.answer(ui::MessageAnswer::Yes); // "是否备份文件保存到:"
        boxes.answer(ui::MessageAnswer::Yes); // "是否备份电子文件"
        main->BackupClick();
        testhelpers::processEvents();
        const QString said = boxes.texts().join('/');
        EXPECT_TRUE(said.contains(u8s("是否备份电子文件"))) << said.toStdString();
        EXPECT_FALSE(said.contains(u8s("但是数据库整理过程发生错误"))) << said.toStdString();
        EXPECT_EQ(QDir(folder).entryList({u8s("*电子文档备份文件")}, QDir::Dirs).size(), 1) << said.toStdString();

        // The repair rebuilds every table.
        boxes.clear();
        testhelpers::whenModalShownAs<TDataRebuildForm>([&](TDataRebuildForm *repair) {
            repair->ChooseFolder = [folder] { return folder; };
            testhelpers::clickButton(repair, u8s("修复"));
            testhelpers::clickButton(repair, u8s("关闭"));
        });
        main->MenuItem(u8s("数据修复"))->trigger();
        testhelpers::processEvents();
        EXPECT_TRUE(boxes.texts().contains(u8s("数据库文件修复完成"))) << boxes.texts().join('/').toStdString();

        // The old-data deletion packs after its statements.
        boxes.clear();
        main->MenuItem(u8s("过时数据删除"))->trigger();
        testhelpers::processEvents();
        TDeleteDataForm *deletion = main->findChild<TDeleteDataForm *>();
        ASSERT_TRUE(deletion && deletion->isVisible()) << boxes.texts().join('/').toStdString();
        deletion->SetItemIndex(3);
        testhelpers::whenModalShown([deletion](QDialog *year) {
            deletion->YearForm()->YearEdit->setText("2000");
            testhelpers::clickButton(year, u8s("确定"));
        });
        ASSERT_TRUE(testhelpers::clickButton(deletion, u8s("确定")));
        EXPECT_EQ(boxes.texts(), QStringList{u8s("数据成功删除")});
        closeWindow(deletion);
    });
    // runProgram saw the main window close and the program's loop end.
}

} // namespace

// A sale copied from its entry window and the copy approved, a purchase withdrawn below zero,
// its line edited and approved again, an out-bill and an in-bill: the stored stock and moving
// cost, worked by hand, are what the product card, the product register and its print, the
// summaries by type and region, the line queries and the partner bill sums show.
TEST_F(FirstDayTest, EveryWindowShowsTheStockAndCostAfterACopyAndAnEditedApprovalAgain)
{
    runProgram([this] {
        setUpRegisters();
        if (HasFatalFailure())
            return;
        const auto all = [](QDialog *d) { testhelpers::clickButton(d, u8s("全部数据")); };
        const auto stockAndCost = [] {
            return one("SELECT ENDPRODUCT_NUMBER || '|' || ENDPRODUCT_COST_PRICE FROM BOM_ENDPRODUCT_TABLE");
        };
        // The bills take their numbers by themselves (no number dialog at the copy).
        whenModalShown([](QDialog *d) {
            auto *settings = qobject_cast<TSetAutoIDForm *>(d);
            ASSERT_TRUE(settings) << d->metaObject()->className();
            for (const auto &sw : settings->Switches())
                if (QStringList{u8s("产品采购单"), u8s("产品销售单"), u8s("产品入出库单据")}.contains(sw.name))
                    sw.box->setChecked(true);
            settings->Button_okClick();
        });
        main->MenuItem(u8s("单据编号方式和收付款设置"))->trigger();
        testhelpers::processEvents();
        ASSERT_EQ(CostPriceMethod, 3); // the moving weighted average

        auto *purchases = openFromMenu<TStockEndproductForm>("产品采购单据管理", all);
        ASSERT_TRUE(purchases);
        enterBill(purchases, {"PROVIDER_NAME", "V01", "100", "2.5"});
        enterBill(purchases, {"PROVIDER_NAME", "V01", "50", "3.1"});
        EXPECT_EQ(stockAndCost(), "150.0|2.7"); // 405 / 150
        closeWindow(purchases);
        auto *sales = openFromMenu<TSellEndproductForm>("产品销售单据管理", all);
        ASSERT_TRUE(sales);
        enterBill(sales, {"CLIENT_NAME", "C01", "30", "4"});
        EXPECT_EQ(stockAndCost(), "120.0|2.7");

        // The sale copied in its entry window, the copy approved there; the product card of
        // the entry window shows the stock as stored.
        bool copied = false;
        testhelpers::whenModalShownAs<TBillEntryForm>([&](TBillEntryForm *entry) {
            testhelpers::DialogClosing closing{entry};
            boxes.clear();
            entry->Button_Copy->click();
            testhelpers::processEvents();
            EXPECT_EQ(boxes.texts(), QStringList{u8s("单据数据复制完成")});
            EXPECT_EQ(entry->MasterQuery->FieldByName("STATUS")->AsString(), u8s("未审核"));
            EXPECT_EQ(entry->DetailQuery->RecordCount(), 1);
            approveNext();
            ASSERT_TRUE(testhelpers::clickButton(entry, u8s("审核")));
            testhelpers::processEvents();
            double shown = 0;
            testhelpers::whenModalShownAs<TShowEndProductForm>([&](TShowEndProductForm *card) {
                shown = card->QyMaster->FieldByName("ENDPRODUCT_NUMBER")->AsFloat();
                card->close();
            });
            entry->SpeedButton5->click();
            testhelpers::processEvents();
            EXPECT_EQ(shown, 90);
            copied = true;
            testhelpers::clickButton(entry, u8s("关闭"));
        });
        ASSERT_TRUE(testhelpers::clickButton(sales, u8s("编辑")));
        testhelpers::processEvents();
        ASSERT_TRUE(copied);
        closeWindow(sales);
        EXPECT_EQ(stockAndCost(), "90.0|2.7");
        EXPECT_EQ(one("SELECT GROUP_CONCAT(M.STATUS || ':' || M.BILL_SELL_PAY_MONEY || ':' || "
                      "M.BILL_SETAX_SHOULD_MONEY || ':' || D.DETAIL_SELL_NUMBER, ' ') FROM QX_SELL_MASTER_TABLE M "
                      "JOIN QX_SELL_DETAIL_TABLE D ON D.BILL_RECORD_ID = M.BILL_RECORD_ID"),
                  u8s("已审核:0.0:120.0:30.0 已审核:0.0:120.0:30.0"));

        // The first purchase withdrawn in its list (stock below zero: the cost falls back to
        // the line's 2.5), its line edited to 80 and approved again: (80 x 2.5 - 10 x 2.5) / 70.
        purchases = openFromMenu<TStockEndproductForm>("产品采购单据管理", all);
        ASSERT_TRUE(purchases);
        ASSERT_TRUE(purchases->Query->Locate("BILL_STTAX_SHOULD_MONEY", 250));
        whenModalShown([](QDialog *d) {
            auto *form = qobject_cast<TSetStatusForm *>(d);
            ASSERT_TRUE(form) << d->metaObject()->className();
            form->QXComboBox1->setCurrentText(u8s("未审核"));
            form->Button_ok->click();
        });
        ASSERT_TRUE(testhelpers::clickButton(purchases, u8s("审核")));
        testhelpers::processEvents();
        EXPECT_EQ(stockAndCost(), "-10.0|2.5");
        testhelpers::whenModalShownAs<TBillEntryForm>([&](TBillEntryForm *entry) {
            testhelpers::DialogClosing closing{entry};
            ASSERT_TRUE(testhelpers::clickButton(entry, u8s("编辑")));
            typeInto(entry->Box(TLineBox::Quantity), "80");
            ASSERT_TRUE(testhelpers::clickButton(entry, u8s("保存")));
            approveNext();
            ASSERT_TRUE(testhelpers::clickButton(entry, u8s("审核")));
            testhelpers::processEvents();
            testhelpers::clickButton(entry, u8s("关闭"));
        });
        ASSERT_TRUE(testhelpers::clickButton(purchases, u8s("编辑")));
        testhelpers::processEvents();
        closeWindow(purchases);
        EXPECT_EQ(stockAndCost(), "70.0|2.5") << boxes.texts().join('/').toStdString();
        EXPECT_EQ(one("SELECT GROUP_CONCAT(M.STATUS || ':' || M.BILL_STTAX_SHOULD_MONEY || ':' || "
                      "D.DETAIL_STOCK_NUMBER, ' ') FROM QX_STOCK_MASTER_TABLE M JOIN QX_STOCK_DETAIL_TABLE D "
                      "ON D.BILL_RECORD_ID = M.BILL_RECORD_ID"),
                  u8s("已审核:200.0:80.0 已审核:155.0:50.0"));

        // Out 5 at the cost price (12.5), in 7 at it (17.5): 72 left.
        auto *inOut = openFromMenu<TIntoOutEndproductForm>("产品入出库单据管理", all);
        ASSERT_TRUE(inOut);
        selectNode(inOut->QXTreeView, "001");
        enterBill(inOut, {nullptr, nullptr, "5", nullptr, 1});
        enterBill(inOut, {nullptr, nullptr, "7", nullptr, 0});
        closeWindow(inOut);
        EXPECT_EQ(stockAndCost(), "72.0|2.5");

        auto *products = openFromMenu<TEndProductForm>("库存产品资料录入编辑", all);
        ASSERT_TRUE(products);
        EXPECT_EQ(products->Query->FieldByName("ENDPRODUCT_NUMBER")->AsFloat(), 72);
        EXPECT_EQ(StrToMoney(products->DBGrid1->FooterText(products->DBGrid1->VisualIndexOf("ENDPRODUCT_NUMBER"))), 72);
        const QString printed = printToPdf(products, "产品资料", dir.filePath("products.pdf"));
        EXPECT_TRUE(PdfLineHolds(printed, {"P001", u8s("铅笔"), "72"})) << printed.toStdString();
        closeWindow(products);

        // Bought 80 + 50 for 355, sold 30 + 30 for 240 at the cost 2.7 (162, gain 78).
        const auto footer = [](TQXNDBGrid *grid, const char *field) {
            const int column = grid->VisualIndexOf(QString::fromLatin1(field));
            return column < 0 ? -1.0 : StrToMoney(grid->FooterText(column));
        };
        using Figures = std::vector<std::pair<const char *, double>>;
        const Figures bought{{"NDETAIL_STOCK_NUMBER", 130}, {"NDETAIL_STOCK_TAX_SHOULD_MONEY", 355}};
        const Figures sold{{"NDETAIL_SELL_NUMBER", 60}, {"NDETAIL_SELL_TAX_SHOULD_MONEY", 240},
                           {"SELL_GAIN_MONEY", 78}};
        // The summaries total the cost too; the line queries the profit only.
        Figures costed = sold;
        costed.emplace_back("SELL_COST_MONEY", 162);
        const Figures moved{{"DETAIL_INTO_NUMBER", 7}, {"DETAIL_INTO_MONEY", 17.5},
                            {"DETAIL_OUT_NUMBER", 5}, {"DETAIL_OUT_MONEY", 12.5}};
        const std::pair<const char *, Figures> sums[] = {
            {"产品采购分类统计报表", bought}, {"产品采购分区统计报表", bought},
            {"产品销售分类统计报表", costed},   {"产品销售分区统计报表", costed},
            {"产品入出库明细统计报表", moved}, {"产品入出库分类统计报表", moved}};
        for (const auto &[menu, figures] : sums) {
            SCOPED_TRACE(menu);
            auto *w = openFromMenu<TTypeSumForm>(menu, all);
            ASSERT_TRUE(w);
            for (const auto &[field, value] : figures)
                EXPECT_EQ(footer(w->DBGrid1, field), value) << field;
            closeWindow(w);
        }
        const std::pair<const char *, Figures> queries[] = {
            {"产品采购分区查询管理", bought},
            {"产品销售分类查询管理", sold},
            {"产品入出库明细查询管理", moved},
            {"产品采购单据统计报表", {{"BILL_STTAX_SHOULD_MONEY", 355}}},
            {"产品销售单据统计报表", {{"BILL_SETAX_SHOULD_MONEY", 240}}}};
        for (const auto &[menu, figures] : queries) {
            SCOPED_TRACE(menu);
            auto *w = openFromMenu<TLineQueryForm>(menu, [](QDialog *d) {
                testhelpers::whenModalShownAs<TSelectItemBase>([](TSelectItemBase *sort) { sort->Button_ok->click(); });
                testhelpers::clickButton(d, u8s("全部数据"));
            });
            ASSERT_TRUE(w);
            for (const auto &[field, value] : figures)
                EXPECT_EQ(footer(w->DBGrid1, field), value) << field;
            closeWindow(w);
        }
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('/').toStdString();
    });
}
