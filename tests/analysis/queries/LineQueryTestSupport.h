#pragma once
// The find dialog and the sort question of the line query windows, answered as a user does.
#include "component/dialogs/SelectItemFormUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/find/QXFindFormUnit.h"
#include "shell/forms/FormsTestSupport.h"

#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace linequerytests {

using testhelpers::whenModalShown;
using testhelpers::whenModalShownAs;

// One condition of the find dialog as a user enters it; no field: "全部数据".
struct Find
{
    const char *field = nullptr, *relation = nullptr, *value = nullptr;
};

inline void choose(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
}

// The last find's conditions go, one by one.
inline void clearConditions(TQXFindForm *f)
{
    while (f->ListBox1->count() > 0) {
        f->ListBox1->item(0)->setSelected(true);
        f->ClearButton->setEnabled(true);
        f->ClearButton->click();
    }
}

// Answers the find dialog with `find`, then the sort question (which has no way out but a
// choice) with the choice `sortChoice`: by default the bill date; kNoSortQuestion where the
// window has fewer than two sortable fields and asks none.
constexpr int kNoSortQuestion = -1;
// The find dialog comes while its window is shown, which on a loaded machine (the sanitizer
// suite, every test program at once) can take longer than the helper's default wait; an answer
// given up early would leave the window waiting in the dialog's loop until the test times out.
constexpr int kFindWaitMs = 60000;
inline void answerFind(const Find &find, int sortChoice = 1)
{
    whenModalShown([find, sortChoice](QDialog *d) {
        if (sortChoice != kNoSortQuestion)
            whenModalShownAs<TSelectItemBase>([sortChoice](TSelectItemBase *sort) {
                sort->RadioGroup->SetItemIndex(sortChoice);
                sort->Button_ok->click();
            });
        if (!find.field) {
            testhelpers::clickButton(d, u8s("全部数据"));
            return;
        }
        auto *f = qobject_cast<TQXFindForm *>(d);
        ASSERT_NE(f, nullptr);
        clearConditions(f);
        choose(f->ComboBox1, u8s(find.field));
        choose(f->ComboBox2, u8s(find.relation));
        if (f->TextEdit->isVisibleTo(f))
            f->TextEdit->setText(u8s(find.value));
        else if (f->DateEdit->isVisibleTo(f))
            f->DateEdit->setText(u8s(find.value));
        else
            f->ComboBox3->setEditText(u8s(find.value));
        ASSERT_TRUE(testhelpers::clickButton(f, u8s("增加")));
        QTest::keyClick(f->ComboBox1, Qt::Key_F3);
    }, kFindWaitMs);
}

// Answers the find dialog with one condition on `field` whose value comes from its picker:
// `pick` is armed to answer the picker window, the value box's button opens it, the condition
// is added (with `relation` where the field leaves the relation to the user) and confirmed;
// then the sort question as answerFind does.
inline void answerFindThroughPicker(const char *field, std::function<void()> pick, int sortChoice = 1,
                                    const char *relation = nullptr)
{
    whenModalShown([field, pick, sortChoice, relation](QDialog *d) {
        if (sortChoice != kNoSortQuestion)
            whenModalShownAs<TSelectItemBase>([sortChoice](TSelectItemBase *sort) {
                sort->RadioGroup->SetItemIndex(sortChoice);
                sort->Button_ok->click();
            });
        auto *f = qobject_cast<TQXFindForm *>(d);
        ASSERT_NE(f, nullptr);
        clearConditions(f);
        choose(f->ComboBox1, u8s(field));
        ASSERT_TRUE(f->DateEdit->isVisibleTo(f)) << field;
        pick();
        f->DateEdit->OnButtonClick(f->DateEdit);
        ASSERT_FALSE(f->DateEdit->text().isEmpty()) << field;
        if (relation)
            choose(f->ComboBox2, u8s(relation));
        ASSERT_TRUE(testhelpers::clickButton(f, u8s("增加")));
        f->SureButton->click();
    }, kFindWaitMs);
}

} // namespace linequerytests
