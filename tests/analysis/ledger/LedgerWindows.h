#pragma once
// The ledger windows' fixture: the ledger world with a user holding every right on the ledger
// and count programs, the product type tree, and the ledger window opened with its month
// picker and find answered by the test.
#include "LedgerWorld.h"
#include "shell/forms/FormsTestSupport.h"

#include "analysis/ledger/EditEndproductCostMonthFormUnit.h"
#include "analysis/ledger/EndproductCostMonthFormUnit.h"
#include "component/dialogs/ComponentDialogsUnit.h"
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/dialogs/SetStatusFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "Fun/QXQueryUnit.h"
#include "platform/data/Field.h"
#include "registers/products/ProductFieldsUnit.h"

#include <QLabel>
#include <QLineEdit>

#include "component/controls/QX3DLABELUnit.h"
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "analysis/ledger/CostWriteBackUnit.h"

// Runs `action` on the next modal window once its modal loop runs (windows brought to the front
// before exec are visible a moment earlier, and an answer given then would be lost).
inline void whenModalShown(std::function<void(QDialog *)> action, int timeoutMs = 5000)
{
    testhelpers::whenModalShown(
        [action](QDialog *d) { QTimer::singleShot(30, d, [d, action] { action(d); }); }, timeoutMs);
}

// Runs `action` on the visible top-level window named `name` once it is up (the record pop-ups
// run their own event loop, not a dialog's).
inline void whenWindowShown(const QString &name, std::function<void(QWidget *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) {
                timer->stop();
                timer->deleteLater();
                action(w);
                return;
            }
    });
    timer->start();
}

// Each of the dialog's boxes named by `fields` is read-only and takes no typing.
inline void expectBoxesTakeNoTyping(const QHash<QString, QLineEdit *> &edits, std::initializer_list<const char *> fields)
{
    for (const char *field : fields) {
        QLineEdit *box = edits.value(QString::fromLatin1(field));
        ASSERT_TRUE(box) << field;
        EXPECT_TRUE(box->isReadOnly()) << field;
        const QString before = box->text();
        box->setFocus();
        QTest::keyClicks(box, "7");
        EXPECT_EQ(box->text(), before) << field;
    }
}

class LedgerWindowTest : public LedgerWorld<FormsTest>
{
protected:
    LedgerWindowTest()
    {
        InstallComponentDialogs();
        ClearEndProductFieldCaptions();
        const QString y = u8s("是");
        for (int program : {1, 2, 3})
            grant(4, program, {y, y, y, y, y, y, y});
        db.exec("INSERT INTO BOM_ENDPRODUCT_TYPE_TABLE (ENDPRODUCT_TYPE_ID, ENDPRODUCT_TYPE_NAME, "
                "PRIOR_ID, ORDER_ID) VALUES ('001', '电器', 'G001', 1)");
    }

    // The window with no month chosen (the picker closed).
    std::unique_ptr<TEndproductCostMonthForm> openWithoutMonth()
    {
        auto form = std::make_unique<TEndproductCostMonthForm>();
        whenModalShown([](QDialog *d) { d->reject(); });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    // The window on the month chosen in the picker (its first row), all rows found, sorted by
    // code.
    std::unique_ptr<TEndproductCostMonthForm> openOnMonth()
    {
        auto form = std::make_unique<TEndproductCostMonthForm>();
        whenModalShown([](QDialog *picker) {
            whenModalShown([](QDialog *find) {
                // The sort window ends only by its 确定: the first choice, by code.
                whenModalShown([](QDialog *sort) { testhelpers::clickButton(sort, u8s("确定")); });
                testhelpers::clickButton(find, u8s("全部数据"));
            });
            testhelpers::clickButton(picker, u8s("确定"));
        });
        showActive(form.get());
        testhelpers::processEvents();
        return form;
    }

    // Answers the next choice window with item `index` (1 or 2).
    static void chooseNext(int index, std::function<void()> then = {})
    {
        whenModalShown([index, then](QDialog *d) {
            auto *choice = qobject_cast<TSelectItemBase *>(d);
            ASSERT_NE(choice, nullptr);
            choice->RadioGroup->SetItemIndex(index - 1);
            if (then)
                then();
            choice->Button_ok->click();
        });
    }

    // Answers the next status window with `status` (or cancels it).
    static void statusNext(const QString &status)
    {
        whenModalShown([status](QDialog *d) {
            auto *form = qobject_cast<TSetStatusForm *>(d);
            ASSERT_NE(form, nullptr);
            if (status.isEmpty()) {
                form->reject();
                return;
            }
            form->QXComboBox1->setCurrentText(status);
            form->Button_ok->click();
        });
    }

    QString text(TEndproductCostMonthForm *form, const char *field)
    {
        return form->Query->FieldByName(QString::fromLatin1(field))->AsString();
    }
    QString one(const QString &sql) { return GetSqlValue("ZIVavuRiroRizi", sql); }
};
