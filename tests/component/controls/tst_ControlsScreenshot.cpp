/*
 * Builds one window with a row per control class, the browse colour in the left column and the
 * edit colour in the right, and saves a picture of it. Each column's data-aware controls hang on
 * their own Side, and the right one is put into edit state before any control is bound. A shared
 * lambda makes, colours and places each pair, while the painted controls are placed by hand below.
 * At the end the data-bound edits of both columns are checked for colour and read-only state, so
 * the picture and the controls are tested together.
 */
#include "ControlsFixture.h"

#include "Fun/QXFileUnit.h"
#include "component/controls/QX3DLABELUnit.h"
#include "component/controls/QXButtonUnit.h"
#include "component/grid/QXDBGridUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "component/controls/QXPanelUnit.h"
#include "component/controls/WebLabel.h"
#include "support/WidgetHelpers.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QTest>

namespace {

// Two data sets of the same shape: the left column's browses, the right column's edits.
struct Side
{
    // Members are destroyed in reverse order, so each data source goes before the data set whose
    // address it holds.
    TMemoryDataSet ds;
    TDataSource source{&ds};
    TMemoryDataSet units;
    TDataSource unitSource{&units};

    Side()
    {
        ds.AddField("NAME", ftString, 20);
        ds.AddField("QTY", ftFloat)->SetDisplayFormat("#,##0.00");
        ds.AddField("BILL_DATE", ftDate);
        ds.AddField("NOTE", ftMemo);
        ds.AddField("UNIT", ftString, 4);
        ds.CreateDataSet();
        // The UNIT values "U1" and "U2" are the keys of the units table filled below. The lookup
        // controls depend on that match: the current row's "U1" leads to the unit name 个.
        ds.AppendRecord({QString::fromUtf8("螺丝钉 M4"), 1234.5, QDate(2024, 5, 6),
                         QString::fromUtf8("备注：第一行"), "U1"});
        ds.AppendRecord({QString::fromUtf8("垫片"), 2.0, QDate(1900, 1, 1), "", "U2"});
        ds.First();
        units.AddField("UNIT_ID", ftString, 4);
        units.AddField("UNIT_NAME", ftString, 10);
        units.CreateDataSet();
        units.AppendRecord({"U1", QString::fromUtf8("个")});
        units.AppendRecord({"U2", QString::fromUtf8("箱")});
    }
};

} // namespace

using ControlsScreenshotTest = ControlsTest;

// Every control of the edit, button-edit, grid and painted families, in the browse colour
// (left) and the edit colour (right), with the focus colour on one of them.
TEST_F(ControlsScreenshotTest, EveryControlInBrowseAndEditColours)
{
    // Runs before the default colours are read, both here and later inside the lambda.
    InitProgramVariables();
    const ui::TColor browse = ui::fromQColor(DefaultBrowseColor);
    const ui::TColor edit = ui::fromQColor(DefaultEditColor);
    // Declared before the window, so the window and the controls bound to these data sets are
    // destroyed first.
    Side left, right;
    // Nothing in this test sets a control's read-only flag. This call alone makes the two columns
    // differ in the read-only checks at the end.
    right.ds.Edit();

    QWidget w;
    w.setWindowTitle(QString::fromUtf8("控件"));
    auto *grid = new QGridLayout(&w);
    grid->addWidget(new QLabel(QString::fromUtf8("浏览状态")), 0, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("编辑状态")), 0, 2);
    int row = 1;
    QWidget *focused = nullptr;

    // Calls the factory twice, once per side, so it has to return a new control each time. Both
    // parameters of the pair differ just in the Side passed; a factory that ignores it gives two
    // equal controls. The factory is a template parameter because the controls are used through
    // their own classes, not through a common base.
    auto add = [&](const char *name, auto make) {
        grid->addWidget(new QLabel(QString::fromLatin1(name)), row, 0);
        for (int side = 0; side < 2; ++side) {
            Side &s = side == 0 ? left : right;
            auto *control = make(s);
            control->SetColor(side == 0 ? browse : edit);
            // Reads back the colour set one line above, so the two calls cannot change places.
            control->SetColorBeforeFocus(control->Color());
            control->SetColorOnFocus(ui::fromQColor(DefaultFocusColor));
            // Column 0 holds the class name, so side 0 lands in column 1 and side 1 in column 2.
            // The layout is installed on the window, which thereby becomes the control's parent
            // and deletes it.
            grid->addWidget(control, row, side + 1);
        }
        ++row;
    };

    add("TQXEdit", [](Side &) {
        auto *e = new TQXEdit;
        e->setText(QString::fromUtf8("普通文本"));
        return e;
    });
    add("TQXDBEdit", [](Side &s) {
        auto *e = new TQXDBEdit;
        e->SetDataSource(&s.source);
        e->SetDataField("NAME");
        return e;
    });
    add("TQXComboBox", [](Side &) {
        auto *c = new TQXComboBox;
        c->addItems({QString::fromUtf8("现金"), QString::fromUtf8("支票")});
        return c;
    });
    add("TQXDBComboBox", [](Side &s) {
        auto *c = new TQXDBComboBox;
        c->SetDataSource(&s.source);
        c->SetDataField("NAME");
        return c;
    });
    add("TQXMEdit", [](Side &) {
        auto *e = new TQXMEdit;
        e->setText("2024-05-06");
        return e;
    });
    add("TQXDBMemo", [](Side &s) {
        auto *m = new TQXDBMemo;
        m->SetDataSource(&s.source);
        m->SetDataField("NOTE");
        m->setFixedHeight(40);
        return m;
    });
    add("TQXDBLookupComboBox", [](Side &s) {
        auto *c = new TQXDBLookupComboBox;
        // Two sources meet here: the list comes from the units table, while the value shown and
        // edited is the UNIT field of the main data set.
        c->SetListSource(&s.unitSource);
        c->SetKeyField("UNIT_ID");
        c->SetListField("UNIT_NAME");
        c->SetDataSource(&s.source);
        c->SetDataField("UNIT");
        return c;
    });
    add("TQXListBox", [](Side &) {
        auto *l = new TQXListBox;
        l->addItems({QString::fromUtf8("第一项"), QString::fromUtf8("第二项")});
        l->setFixedHeight(44);
        return l;
    });
    add("TQXDBLookupListBox", [](Side &s) {
        auto *l = new TQXDBLookupListBox;
        l->SetListSource(&s.unitSource);
        l->SetKeyField("UNIT_ID");
        l->SetListField("UNIT_NAME");
        l->SetDataSource(&s.source);
        l->SetDataField("UNIT");
        l->setFixedHeight(44);
        return l;
    });
    add("TQXComboEdit", [](Side &) {
        auto *e = new TQXComboEdit;
        e->SetGlyphKind(gkEllipsis);
        e->setText(QString::fromUtf8("选择客户"));
        return e;
    });
    add("TQXDBComboEdit", [](Side &s) {
        auto *e = new TQXDBComboEdit;
        e->SetGlyphKind(gkDropDown);
        e->SetEditType(etDate);
        e->SetDataSource(&s.source);
        e->SetDataField("BILL_DATE");
        return e;
    });
    add("TQXLComboEdit", [](Side &) {
        auto *e = new TQXLComboEdit;
        e->SetButtonCaption("%");
        e->SetButtonWidth(12);
        e->setText("17");
        return e;
    });
    add("TQXLDBComboEdit", [](Side &s) {
        auto *e = new TQXLDBComboEdit;
        e->SetEditType(etFloat);
        e->SetButtonCaption("%");
        e->SetButtonWidth(12);
        e->SetDataSource(&s.source);
        e->SetDataField("QTY");
        return e;
    });
    add("TQXDBGrid", [](Side &s) {
        auto *g = new TQXDBGrid;
        g->SetDataSource(&s.source);
        g->setFixedHeight(80);
        return g;
    });

    // The painted controls hold no data: one of each across both columns.
    auto *panel = new TQXPanel;
    panel->SetCaption(QString::fromUtf8("采购入库单"));
    panel->SetShadowWidth(4);
    panel->SetFaceColor(ui::rgbColor(192, 128, 0));
    grid->addWidget(new QLabel("TQXPanel"), row, 0);
    // The panel spans one row and two columns. In each painted row the last addWidget call
    // advances the row counter, so the calls before it still share the same row.
    grid->addWidget(panel, row++, 1, 1, 2);
    auto *button = new TQXButton;
    button->SetCaption(QString::fromUtf8("保存F8(&S)"));
    button->SetColor(0xC08000);
    auto *disabled = new TQXButton;
    disabled->SetCaption(QString::fromUtf8("删除F7"));
    disabled->setEnabled(false);
    grid->addWidget(new QLabel("TQXButton"), row, 0);
    grid->addWidget(button, row, 1);
    grid->addWidget(disabled, row++, 2);
    auto *label = new TQX3DLabel;
    // One font serves both labels. Its size is in pixels, so the text height does not follow the
    // screen's resolution setting.
    QFont big = label->font();
    big.setPixelSize(22);
    big.setBold(true);
    label->setFont(big);
    label->SetCaption(QString::fromUtf8("晴川duzazor"));
    label->SetDrawType(dtHeavyRaised);
    label->SetLightColor(ui::clWhite);
    label->SetDarkColor(ui::clGray);
    auto *shadow = new TQX3DLabel;
    shadow->setFont(big);
    shadow->SetCaption(QString::fromUtf8("阴影"));
    shadow->SetDrawType(dtShadow);
    shadow->SetShadowIndent(3);
    grid->addWidget(new QLabel("TQX3DLabel"), row, 0);
    grid->addWidget(label, row, 1);
    grid->addWidget(shadow, row++, 2);
    auto *web = new TWebLabel;
    web->setText("https://example.com");
    grid->addWidget(new QLabel("TWebLabel"), row, 0);
    grid->addWidget(web, row++, 1);

    testhelpers::showSized(&w, 560, 900);
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
    // The right column's first edit holds the focus: it shows the focus colour.
    focused = grid->itemAtPosition(2, 2)->widget();
    focused->setFocus();
    testhelpers::processEvents();
    // Rows count from 1 and TQXEdit takes the first, so cell (2, 2) is the right-hand TQXDBEdit.
    // Adding another control ahead of it shifts the rows, and the assertion below then stops the
    // test.
    auto *focusedEdit = dynamic_cast<TQXDBEdit *>(focused);
    ASSERT_NE(focusedEdit, nullptr);
    // While the control is focused, Color() reports the focus colour instead of the edit colour
    // given to SetColor.
    EXPECT_EQ(focusedEdit->Color(), ui::fromQColor(DefaultFocusColor));

    const QString file = testhelpers::grabToPng(&w, "controls_browse_edit");
    // QFileInfo reports size 0 for a file that does not exist, so this covers a picture that was
    // not written as well as an empty one.
    EXPECT_TRUE(QFileInfo(file).size() > 0);
    // Browse and edit colours differ in the pictures as they do in the controls.
    auto *browseEdit = dynamic_cast<TQXDBEdit *>(grid->itemAtPosition(2, 1)->widget());
    ASSERT_NE(browseEdit, nullptr);
    EXPECT_EQ(browseEdit->palette().color(QPalette::Base), DefaultBrowseColor);
    // The left data set is still browsing, which makes its edit read-only; the right one was put
    // into edit state and its edit accepts typing.
    EXPECT_TRUE(browseEdit->isReadOnly());
    EXPECT_FALSE(focusedEdit->isReadOnly());
}
