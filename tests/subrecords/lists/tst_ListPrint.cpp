// A partner's contact and affair lists printed on a fresh installation: the register from the
// menu, the list from its strip button, its print through the chooser's first-run template,
// previewed and printed onto the PDF output and read back: the partner's number and name over
// the list's rows.
#include "report/template/FreshInstallation.h"

#include "Fun/QXQueryUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "registers/partners/PartnerFormUnit.h"
#include "report/chooser/SelectPrintTableFormUnit.h"
#include "report/preview/PreviewPdf.h"
#include "shell/popforms/QXPanelButtonUnit.h"
#include "subrecords/lists/SubrecordListFormUnit.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Decodes as UTF-8, so the Chinese captions given here as plain literals compare equal to the
// program's own strings.
QString u(const char *s) { return QString::fromUtf8(s); }

QString outputPath(const QString &name)
{
    // Creates missing parent folders as well and does nothing when the folder is there, so any
    // test may be the first to write its output.
    QDir().mkpath(QStringLiteral(DUZAZOR_TEST_OUTPUT_DIR));
    return QDir(QStringLiteral(DUZAZOR_TEST_OUTPUT_DIR)).filePath(name);
}

// What the chooser was handed and what its template printed.
struct TPrinted
{
    // Stays false when the chooser does not open or holds no template of the wanted title. The
    // tests assert it first, because the other members then have nothing but their defaults to
    // show.
    bool chosen = false;
    int kind = 0;
    QString first, second;
    bool numbered = false;
    QStringList exported;
    TPdfDialogSeen pdf;
};

class PartnerListPrintTest : public FreshInstallationTest
{
protected:
    void SetUp() override
    {
        FreshInstallationTest::SetUp();
        // A fatal assertion in the base SetUp leaves that function alone, so the failure has to be
        // asked for here before the database is used.
        if (HasFatalFailure())
            return;
        // C2 is there as the other client: its name must not turn up in a print made for C1.
        db.exec("INSERT INTO QX_CLIENT_TABLE (CLIENT_RECORD_ID, CLIENT_ID, CLIENT_NAME, CLIENT_REGION_ID, "
                "STATUS) VALUES ('C1', 'K01', '乙店', 'G001', '已审核'), ('C2', 'K02', '丙店', 'G001', '未审核')");
        // T1 and T2 belong to C1 and T3 to C2, so a list that lost its client restriction would
        // show 周九.
        db.exec("INSERT INTO QX_CLIENT_TRUCK_TABLE (CLIENT_RECORD_ID, TRUCK_RECORD_ID, TRUCK_NAME, "
                "TRUCK_TEXT_FIELD4, STATUS) VALUES ('C1', 'T1', '赵六', '1390001', '未审核'), "
                "('C1', 'T2', '孙八', '1390002', '已审核'), ('C2', 'T3', '周九', '1390003', '未审核')");
        db.exec("INSERT INTO QX_PROVIDER_TABLE (PROVIDER_RECORD_ID, PROVIDER_ID, PROVIDER_NAME, "
                "PROVIDER_REGION_ID, STATUS) VALUES ('V1', 'P01', '江南五金厂', 'G001', '已审核')");
        db.exec("INSERT INTO QX_PROVIDER_DEMAND_TABLE (PROVIDER_RECORD_ID, DEMAND_RECORD_ID, DEMAND_NAME, "
                "DEMAND_DATE_FIELD1, STATUS) VALUES ('V1', 'A1', '送样', '2024-03-01', '未审核'), "
                "('V1', 'A2', '验厂', '2024-03-04', '已审核')");
    }

    // The register of `menu` standing on `record`, the list of its strip button `button`, its
    // print through the template `title` onto `pdf`.
    TPrinted print(const char *menu, const char *recordKey, const char *record, const char *button,
                   const char *title, const QString &pdf)
    {
        TPrinted printed;
        auto main = mainWindow();
        // The register's sort question.
        testhelpers::whenModalShown([](QDialog *d) { testhelpers::clickButton(d, u("确定")); });
        // The answer to the sort question is armed before the command, since a modal dialog holds
        // up the code that opened it until it is closed.
        command(*main, menu);
        TPartnerForm *partners = nullptr;
        // Hidden registers are passed over; of several visible ones the last found is taken.
        for (TPartnerForm *open : main->findChildren<TPartnerForm *>())
            if (open->isVisible())
                partners = open;
        // A fatal googletest assertion needs a void function, and this one returns a value. Hence
        // the EXPECT with a plain return, which hands back chosen as false.
        EXPECT_TRUE(partners) << menu;
        if (!partners)
            return printed;
        EXPECT_TRUE(partners->Query->Locate(QString::fromLatin1(recordKey), QString::fromLatin1(record)));
        // Two handlers nest here: this one runs at the strip button's click below, and the inner
        // one at the click on Button_Print. Both capture locals by reference, so they have to run
        // before print returns.
        testhelpers::whenModalShownAs<TSubrecordListForm>([&](TSubrecordListForm *list) {
            const testhelpers::DialogClosing closing{list};
            testhelpers::processEvents();
            testhelpers::whenModalShownAs<TSelectPrintTableForm>([&](TSelectPrintTableForm *chooser) {
                const testhelpers::DialogClosing closing{chooser};
                // Copied out while the chooser is open, because the tests look at these values
                // after the windows are closed.
                printed.kind = chooser->TemplateKind;
                printed.first = chooser->FirstBinding;
                printed.second = chooser->SecondBinding;
                printed.numbered = chooser->NumberRows;
                for (const TExcelFieldName &c : chooser->ExcelColumns)
                    printed.exported << c.FieldName;
                for (int i = 0; i < chooser->RadioGroup->Count(); ++i)
                    if (chooser->RadioGroup->Item(i) == u(title)) {
                        // A click, unlike setting the checked state, also emits the button's
                        // clicked signal, so whatever listens for it runs as it does for a user.
                        chooser->RadioGroup->Button(i)->click();
                        printed.chosen = true;
                    }
                if (!printed.chosen)
                    return;
                // Has to be set up before the preview button is clicked, for the same reason as
                // the handlers above.
                PrintPreviewToPdf(pdf, printed.pdf);
                chooser->Button_Preview->click();
            });
            list->Button_Print->click();
            testhelpers::processEvents();
        });
        partners->StripButton(QString::fromLatin1(button))->click();
        testhelpers::processEvents();
        closeWindows(*main, partners);
        return printed;
    }

    static void expectLines(const QString &text, const QList<QStringList> &lines)
    {
        // One inner list holds the parts expected together on one printed line. A miss prints
        // those parts and the whole text.
        for (const QStringList &parts : lines)
            EXPECT_TRUE(PdfLineHolds(text, parts)) << parts.join(' ').toStdString() << "\n" << text.toStdString();
    }
};

TEST_F(PartnerListPrintTest, AClientsContactsPrintUnderTheClientsNumberAndName)
{
    const QString pdf = outputPath("client_contacts.pdf");
    const TPrinted printed = print("客户资料录入编辑", "CLIENT_RECORD_ID", "C1", "SpeedButton5", "客户联系人员资料", pdf);
    ASSERT_TRUE(printed.chosen);
    // Together with the bindings below this shows a master and detail template: M stands on the
    // register's query and D on the list's.
    EXPECT_EQ(printed.kind, 2);
    EXPECT_EQ(printed.first, "M,ClientForm.Query");
    EXPECT_EQ(printed.second, "D,SelectClientTruckForm.Query");
    // The export: the numbered rows of the list's own columns, no column of the client's.
    EXPECT_TRUE(printed.numbered);
    // value(0) gives an empty string on an empty list, so a missing export fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(printed.exported.value(0), "STATUS");
    EXPECT_TRUE(printed.exported.contains("TRUCK_NAME"));
    // The client table has a STATUS column too; a count of one shows that the client's did not
    // slip in beside the list's.
    EXPECT_EQ(printed.exported.count("STATUS"), 1);
    EXPECT_FALSE(printed.exported.contains("CLIENT_ID"));
    ASSERT_TRUE(printed.pdf.shown);
    // Stands after the checks on the chooser, so these run on a machine without pdftotext and just
    // the reading of the PDF is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "no PDF written";
    expectLines(text, {{u("客户联系人员资料")},
                       {u("客户编号"), "K01", u("客户名称"), u("乙店")},
                       {u("状态"), u("姓名"), u("联系电话")},
                       {u("未审核"), u("赵六"), "1390001"},
                       {u("已审核"), u("孙八"), "1390002"}});
    EXPECT_FALSE(text.contains(u("周九")));
    EXPECT_FALSE(text.contains(u("丙店")));
    // No message box may have come up on the whole way from the menu to the print.
    EXPECT_EQ(boxes.texts(), QStringList());
}

TEST_F(PartnerListPrintTest, AProvidersAffairsPrintUnderTheProvidersNumberAndName)
{
    const QString pdf = outputPath("provider_affairs.pdf");
    const TPrinted printed =
        print("厂商资料录入编辑", "PROVIDER_RECORD_ID", "V1", "SpeedButton7", "供货厂商相关事物资料", pdf);
    ASSERT_TRUE(printed.chosen);
    EXPECT_EQ(printed.first, "M,ProviderForm.Query");
    EXPECT_EQ(printed.second, "D,SelectProviderDemandForm.Query");
    ASSERT_TRUE(printed.pdf.shown);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "no PDF written";
    // One line for the provider as master, one for the column captions, then the two affairs in
    // the order of their dates.
    expectLines(text, {{u("厂商编号"), "P01", u("厂商名称"), u("江南五金厂")},
                       {u("状态"), u("事务日期"), u("事务名称")},
                       {u("未审核"), "2024-03-01", u("送样")},
                       {u("已审核"), "2024-03-04", u("验厂")}});
}

} // namespace
