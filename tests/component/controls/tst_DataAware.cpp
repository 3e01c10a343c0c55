#include "ControlsFixture.h"

#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "platform/data/Field.h"

#include <QTest>

namespace {

QString shownText(const QLineEdit *edit) { return edit->text(); }
QString shownText(const QPlainTextEdit *memo) { return memo->toPlainText(); }

// The one data-aware face of the edits, the memo and the two button edits: the binding it
// reports, the field's text shown, a read-only link that never starts editing, and typing that
// edits the row once the link may.
template <class Control>
class DataAwareFaceTest : public DataControlsTest
{
};

using FaceControls = ::testing::Types<TQXDBEdit, TQXDBMemo, TQXDBComboEdit, TQXLDBComboEdit>;
TYPED_TEST_SUITE(DataAwareFaceTest, FaceControls);

TYPED_TEST(DataAwareFaceTest, BindsShowsAndEditsOnlyWhenNotReadOnly)
{
    auto *control = new TypeParam;
    control->SetDataSource(&this->source);
    control->SetDataField("NAME");
    EXPECT_EQ(control->DataSource(), &this->source);
    EXPECT_EQ(control->DataField(), "NAME");
    EXPECT_EQ(control->Field(), this->ds.FieldByName("NAME"));
    this->showAndFocus(control);
    EXPECT_EQ(shownText(control), "alpha");

    control->SetReadOnly(true);
    EXPECT_TRUE(control->ReadOnly());
    QTest::keyClicks(control, "Y");
    EXPECT_EQ(this->ds.State(), dsBrowse);
    EXPECT_EQ(shownText(control), "alpha");

    control->SetReadOnly(false);
    EXPECT_FALSE(control->ReadOnly());
    QTest::keyClicks(control, "Z");
    EXPECT_EQ(this->ds.State(), dsEdit);
    this->leave();
    this->ds.Post();
    EXPECT_NE(this->ds.FieldByName("NAME")->AsString(), "alpha");
    EXPECT_TRUE(this->ds.FieldByName("NAME")->AsString().contains("Z"));

    this->ds.Next();
    EXPECT_EQ(shownText(control), "beta");
}

} // namespace
