/*
 * Types keys, pastes and commits input-method text into edits, combo boxes, memos and lookup
 * controls in a shown window, then checks text, length limits, colours and the state of the bound
 * data set. Tables of cases are run over several kinds of edit through small structs that hide
 * whether the text sits in the control itself or in the line edit inside it. The looped tests call
 * SetUp and TearDown by hand for each case, and the data-aware ones cancel the pending edit too,
 * so that one case does not carry over into the next. The data-aware tests share the fixture's ds
 * and source, whose first row has alpha, 1234.5 and 2024-01-02.
 */
#include "ControlsFixture.h"

#include "Fun/QXFileUnit.h"
#include "component/controls/QXEditUnit.h"
#include "component/controls/QXLEditUnit.h"
#include "platform/ui/Controls.h"
#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <QVBoxLayout>

namespace {

// One row of the key-filter table: the edit starts with `initial` (the cursor at the end, or
// the selection given), then `keys` are typed one by one.
struct FilterCase
{
    const char *name;
    TEditTypes type;
    QString initial;
    int selStart; // -1: no selection
    int selLength;
    QString keys;
    QString expected;
    // What MaxLength() has to report after the typing; 0 means no limit.
    int expectedMaxLength;
    // The limit set before the typing. It comes last and has a default, so that rows without a
    // limit can leave it out.
    int maxLength = 0;
};

// In an integer edit without a limit, an accepted minus sets the limit to 11: "-12345678901" has
// 12 characters, so the last digit is dropped. A limit already there, such as 5, is kept. A
// selection that starts at the first character switches the filter off for the key that replaces
// it, so "a" takes the place of "123"; with the selection starting at 1 the same key is refused.
std::vector<FilterCase> filterCases()
{
    // For a float, ",.,5" after "12" goes like this: the comma is turned into a point, the next
    // two separators are refused, the 5 is taken, giving "12.5". The string limit counts GBK
    // bytes, two for a Chinese character: with a limit of 4, "a中b" uses 1 + 2 + 1, and the next
    // character would make 6.
    return {
        {"integer minus sets 11", etInteger, "", -1, 0, "-", "-", 11},
        {"integer minus then ten digits fill 11", etInteger, "", -1, 0, "-12345678901",
         "-1234567890", 11},
        {"integer second minus refused", etInteger, "12", -1, 0, "--", "12-", 11},
        {"integer minus keeps a limit", etInteger, "", -1, 0, "-", "-", 5, 5},
        {"integer letters and blank refused", etInteger, "1", -1, 0, "a .,x9", "19", 0},
        {"integer selection from first char unfiltered", etInteger, "123", 0, 3, "a", "a", 0},
        {"integer selection after first char filtered", etInteger, "123", 1, 2, "a", "123", 0},
        {"float comma becomes point", etFloat, "12", -1, 0, ",", "12.", 0},
        {"float second separator refused", etFloat, "12", -1, 0, ",.,5", "12.5", 0},
        {"float point after pasted comma refused", etFloat, "1,234", -1, 0, ".", "1,234", 0},
        {"float point", etFloat, "0", -1, 0, ".5", "0.5", 0},
        {"float letters refused", etFloat, "", -1, 0, "e1x", "1", 0},
        {"date digits minus slash", etDate, "", -1, 0, "2024/1-2", "2024/1-2", 0},
        {"date letters colon blank refused", etDate, "", -1, 0, "a: .,1", "1", 0},
        {"string takes everything", etString, "", -1, 0, "a b-,.", "a b-,.", 0},
        {"phone takes everything", etPhone, "", -1, 0, "(0571)x", "(0571)x", 0},
        {"string limit counts GBK bytes", etString, "", -1, 0, QString::fromUtf8("中文字a"),
         QString::fromUtf8("中文"), 4, 4},
        {"string limit mixes widths", etString, "", -1, 0, QString::fromUtf8("a中b文"),
         QString::fromUtf8("a中b"), 4, 4},
    };
}

enum class Kind { Edit, ComboBox, ComboEdit, TextButtonEdit };

// One face for the four controls. Focus and keys go to control, the text is read from edit; they
// are the same object except for the combo box. The functions hold a bare pointer to the control
// and may be called only while it lives.
struct Made
{
    QWidget *control;
    QLineEdit *edit;
    std::function<void(TEditTypes)> setType;
    std::function<void(int)> setMaxLength;
    std::function<int()> maxLength;
};

// For controls that are line edits themselves, so the one pointer serves as both control and edit.
// It is a template because the setters are called on the concrete class.
template <class T>
Made makeLineEdit(T *e)
{
    return {e, e, [e](TEditTypes t) { e->SetEditType(t); }, [e](int n) { e->SetMaxLength(n); },
            [e] { return e->MaxLength(); }};
}

Made make(Kind kind)
{
    switch (kind) {
    case Kind::Edit:
        return makeLineEdit(new TQXEdit);
    case Kind::ComboEdit:
        return makeLineEdit(new TQXComboEdit);
    case Kind::TextButtonEdit:
        return makeLineEdit(new TQXLComboEdit);
    case Kind::ComboBox: {
        auto *c = new TQXComboBox;
        return {c, c->lineEdit(), [c](TEditTypes t) { c->SetEditType(t); },
                [c](int n) { c->SetMaxLength(n); }, [c] { return c->MaxLength(); }};
    }
    }
    // Reached only for a value outside the enum; both pointers are then null.
    return {};
}

const char *kindName(Kind k)
{
    switch (k) {
    case Kind::Edit: return "TQXEdit";
    case Kind::ComboBox: return "TQXComboBox";
    case Kind::ComboEdit: return "TQXComboEdit";
    case Kind::TextButtonEdit: return "TQXLComboEdit";
    }
    return "";
}

// Keys are sent to the outer control, also for a combo box, which has to hand them on to its line
// edit.
void typeKeys(QWidget *control, const QString &keys)
{
    for (QChar c : keys) {
        if (c.unicode() < 128)
            QTest::keyClicks(control, QString(c));
        else // a character typed through the keyboard layout, without a key code
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }
}

} // namespace

using EditFilterTest = ControlsTest;

// The whole table is run for each kind of control, so all four must filter alike.
TEST_F(EditFilterTest, AcceptedAndRefusedKeysOfEveryFilter)
{
    for (Kind kind : {Kind::Edit, Kind::ComboBox, Kind::ComboEdit, Kind::TextButtonEdit}) {
        for (const FilterCase &c : filterCases()) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.name);
            // The test runner calls SetUp once for the whole test, but each table row needs the
            // fixture set up anew.
            SetUp();
            Made m = make(kind);
            m.setType(c.type);
            m.setMaxLength(c.maxLength);
            showAndFocus(m.control);
            m.setMaxLength(c.maxLength); // entry may have set its own limit
            // setText does not pass through the key filter, which is how "1,234" gets its comma
            // into a float edit. It leaves the cursor at the end, where the keys are to go.
            m.edit->setText(c.initial);
            if (c.selStart >= 0)
                m.edit->setSelection(c.selStart, c.selLength);
            typeKeys(m.control, c.keys);
            EXPECT_EQ(m.edit->text(), c.expected);
            // Float and date rows can expect 0 only because the limit was put back after entry;
            // entry alone would leave 16 or 10.
            EXPECT_EQ(m.maxLength(), c.expectedMaxLength);
            TearDown();
        }
    }
}

TEST_F(EditFilterTest, CtrlVPastesOnlyOverASelectionFromTheFirstCharacter)
{
    auto *e = new TQXEdit;
    e->SetEditType(etFloat);
    showAndFocus(e);
    QApplication::clipboard()->setText("99");
    e->setText("12");
    // Ctrl+V is a key press like others to the filter, so the selection decides and not the
    // clipboard: "99" would be a valid number, but without a selection from the first character
    // nothing is pasted.
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), "12");
    e->setSelection(1, 1);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), "12");
    e->selectAll();
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), "99");
    // Shift+Insert types no character, so it is not filtered.
    e->setText("1");
    QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(e->text(), "199");
}

TEST_F(EditFilterTest, TimeIsFilteredOnlyByTheTextButtonEdits)
{
    auto *plain = new TQXEdit;
    plain->SetEditType(etTime);
    showAndFocus(plain);
    // TQXEdit has no filter for etTime, so even the letter is taken.
    QTest::keyClicks(plain, "1a:");
    EXPECT_EQ(plain->text(), "1a:");

    SetUp();
    auto *withCaption = new TQXLComboEdit;
    withCaption->SetEditType(etTime);
    showAndFocus(withCaption);
    // The letter and the minus are dropped and the colon is kept, which leaves "12:30".
    QTest::keyClicks(withCaption, "12a:3-0");
    EXPECT_EQ(withCaption->text(), "12:30");
}

TEST_F(EditFilterTest, EntryLimitsFloatAndDateEdits)
{
    auto *f = new TQXEdit;
    f->SetEditType(etFloat);
    auto *d = new TQXEdit;
    d->SetEditType(etDate);
    d->SetMaxLength(12);
    auto *fixed = new TQXEdit;
    fixed->SetEditType(etFloat);
    fixed->SetMaxLength(6);
    showAndFocus(f);
    // Entry gives a float edit without a limit 16, leaves a float limit of 6 alone, and replaces
    // the date edit's 12 by 10, the length of a full date.
    EXPECT_EQ(f->MaxLength(), 16);
    showAndFocus(d);
    EXPECT_EQ(d->MaxLength(), 10);
    // Twelve characters are typed and the limit of 10 drops the last two.
    QTest::keyClicks(d, "2024-01-0233");
    EXPECT_EQ(d->text(), "2024-01-02");
    showAndFocus(fixed);
    EXPECT_EQ(fixed->MaxLength(), 6);
}

TEST_F(EditFilterTest, FocusColourOnEntryAndBackOnExit)
{
    auto *e = new TQXEdit;
    e->SetColor(ui::clWhite);
    EXPECT_EQ(e->ColorOnFocus(), ui::clAqua);
    showAndFocus(e);
    EXPECT_EQ(e->Color(), ui::clAqua);
    // The palette is checked as well as the property, since the palette is what the edit is
    // painted with.
    EXPECT_EQ(e->palette().color(QPalette::Base), QColor(0, 255, 255));
    // The data source rewrites the colour to return to while the control has the focus.
    e->SetColorBeforeFocus(ui::clYellow);
    leave();
    EXPECT_EQ(e->Color(), ui::clYellow);
    EXPECT_EQ(e->palette().color(QPalette::Base), QColor(255, 255, 0));

    // With the change switched off, entry does not touch the colour, and exit must not bring back
    // an older one.
    e->SetFocusColorChange(false);
    focusControl(e);
    EXPECT_EQ(e->Color(), ui::clYellow);
    leave();
    EXPECT_EQ(e->Color(), ui::clYellow);
}

// The focus a window gives its control when it opens is an entry: the control shows the focus
// colour, and leaving it gives back its own colour.
TEST_F(EditFilterTest, TheFocusAWindowOpensWithIsAnEntry)
{
    QWidget opened;
    auto *layout = new QVBoxLayout(&opened);
    auto *first = new TQXEdit(&opened);
    auto *second = new TQXEdit(&opened);
    layout->addWidget(first);
    layout->addWidget(second);
    first->SetColor(ui::clWhite);
    // The window is hidden, so no focus event arrives yet. Qt remembers the widget and gives it
    // the focus when the window becomes active, and that event has to count as an entry.
    first->setFocus(); // before the window is shown
    opened.show();
    opened.activateWindow();
    // Fatal on failure, because without an active window there is no focus and the colours below
    // would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opened));
    EXPECT_EQ(first->Color(), ui::clAqua);
    second->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(first->Color(), ui::clWhite);
    EXPECT_EQ(second->Color(), ui::clAqua);
}

TEST_F(EditFilterTest, InputMethodFollowsTextFieldsOnly)
{
    // The environment variable and CurrentImeName hold for the whole process, so both are cleared
    // at the end of the test; otherwise later tests would start with them.
    qputenv("QT_IM_MODULE", "fcitx");
    CurrentImeName = "fcitx";
    auto *text = new TQXEdit;
    auto *number = new TQXEdit;
    number->SetEditType(etFloat);
    auto *list = new TQXListBox;
    showAndFocus(text);
    EXPECT_EQ(ui::imeName(text), "fcitx");
    EXPECT_EQ(ui::activeInputMethod(), "fcitx");
    showAndFocus(number);
    // A number field turns the input method off on entry: its own name is empty and no method is
    // active.
    EXPECT_EQ(ui::imeName(number), "");
    EXPECT_EQ(ui::activeInputMethod(), "");

    // The user switches to the method in the number field: leaving it remembers nothing.
    CurrentImeName = "remembered";
    ui::setActiveInputMethod("fcitx");
    leave();
    EXPECT_EQ(CurrentImeName, "remembered");
    // In a text field the method in use is remembered on exit; one not installed is not.
    focusControl(text);
    ui::setActiveInputMethod("fcitx");
    leave();
    EXPECT_EQ(CurrentImeName, "fcitx");
    focusControl(text);
    ui::setActiveInputMethod("unknown");
    // The unknown name is not taken over, so the one remembered from the exit before stays.
    leave();
    EXPECT_EQ(CurrentImeName, "fcitx");
    // List boxes never ask for a method on entry.
    ui::setImeName(list, "none set");
    showAndFocus(list);
    EXPECT_EQ(ui::imeName(list), "none set");
    qunsetenv("QT_IM_MODULE");
    CurrentImeName.clear();
}

// ---- text an input method commits

namespace {

enum class ImeKind {
    Edit, DBEdit, ComboBox, DBComboBox, ComboEdit, DBComboEdit, TextButtonEdit, DBTextButtonEdit
};

// C++ cannot walk through an enum, so a kind added above is tested only once it is listed here
// too.
constexpr ImeKind kImeKinds[] = {ImeKind::Edit,        ImeKind::DBEdit,
                                 ImeKind::ComboBox,    ImeKind::DBComboBox,
                                 ImeKind::ComboEdit,   ImeKind::DBComboEdit,
                                 ImeKind::TextButtonEdit, ImeKind::DBTextButtonEdit};

const char *imeKindName(ImeKind k)
{
    switch (k) {
    case ImeKind::Edit: return "TQXEdit";
    case ImeKind::DBEdit: return "TQXDBEdit";
    case ImeKind::ComboBox: return "TQXComboBox";
    case ImeKind::DBComboBox: return "TQXDBComboBox";
    case ImeKind::ComboEdit: return "TQXComboEdit";
    case ImeKind::DBComboEdit: return "TQXDBComboEdit";
    case ImeKind::TextButtonEdit: return "TQXLComboEdit";
    case ImeKind::DBTextButtonEdit: return "TQXLDBComboEdit";
    }
    return "";
}

// Like Made, but without the length functions, which the input-method tests do not need.
struct ImeMade
{
    QWidget *control = nullptr;
    QLineEdit *edit = nullptr;
    std::function<void(TEditTypes)> setType;
};

// The field of the fixture's data set a data-aware edit of `type` is bound to.
QString fieldFor(TEditTypes type)
{
    // Integer and float both fall through to QTY, and so would a type without a case of its own.
    switch (type) {
    case etString: return "NAME";
    case etDate: return "BILL_DATE";
    default: return "QTY";
    }
}

// Works for plain and data-aware controls alike. The requires test is decided at compile time: a
// class without SetDataField skips the binding, so its source is not used and may be null. The
// edit type is set before the field, so the control is already filtering when the field's text
// arrives.
template <class T>
ImeMade madeOf(T *control, QLineEdit *edit, TEditTypes type, TDataSource *source)
{
    control->SetEditType(type);
    if constexpr (requires { control->SetDataField(QString()); }) {
        control->SetDataSource(source);
        control->SetDataField(fieldFor(type));
    }
    return {control, edit, [control](TEditTypes t) { control->SetEditType(t); }};
}

// For the two combo boxes the edit is the line edit inside them; in the other kinds it is the
// control itself. A value outside the enum gives null pointers.
ImeMade makeIme(ImeKind kind, TEditTypes type, TDataSource *source)
{
    switch (kind) {
    case ImeKind::Edit: { auto *e = new TQXEdit; return madeOf(e, e, type, source); }
    case ImeKind::DBEdit: { auto *e = new TQXDBEdit; return madeOf(e, e, type, source); }
    case ImeKind::ComboBox: { auto *c = new TQXComboBox; return madeOf(c, c->lineEdit(), type, source); }
    case ImeKind::DBComboBox: { auto *c = new TQXDBComboBox; return madeOf(c, c->lineEdit(), type, source); }
    case ImeKind::ComboEdit: { auto *e = new TQXComboEdit; return madeOf(e, e, type, source); }
    case ImeKind::DBComboEdit: { auto *e = new TQXDBComboEdit; return madeOf(e, e, type, source); }
    case ImeKind::TextButtonEdit: { auto *e = new TQXLComboEdit; return madeOf(e, e, type, source); }
    case ImeKind::DBTextButtonEdit: { auto *e = new TQXLDBComboEdit; return madeOf(e, e, type, source); }
    }
    return {};
}

// What the desktop's input method would be told by the control that has the focus.
QVariant askInputMethod(QWidget *control, Qt::InputMethodQuery query)
{
    // The control writes its answer into the event. sendEvent returns only after that, so a local
    // event will do. A query left unanswered gives an invalid QVariant, which reads as false or 0.
    QInputMethodQueryEvent ask(query);
    QApplication::sendEvent(control, &ask);
    return ask.value(query);
}

// The input method commits `text` to the control that has the focus.
void commitText(const QString &text)
{
    // Goes to the widget that really has the focus, as a desktop's commit would, and not to the
    // control the test made. A failed ASSERT returns from this helper only, which is also why it
    // must be void; the calling test goes on with the failure recorded.
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(focus, &commit);
    testhelpers::processEvents();
}

// One commit into an empty edit. The whole string arrives in a single event and not key by key.
struct CommitCase
{
    const char *name;
    TEditTypes type;
    QString committed;
    QString expected;
};

std::vector<CommitCase> commitCases()
{
    const QString chinese = QString::fromUtf8("数量");
    // These are characters of their own, not ASCII 0 to 9, although QChar::isDigit is true for
    // them. A filter built on isDigit would let them in.
    const QString fullWidth = QString::fromUtf8("１２３");
    return {
        {"text takes Chinese", etString, chinese, chinese},
        {"text takes full-width digits", etString, fullWidth, fullWidth},
        {"integer refuses Chinese", etInteger, chinese, ""},
        {"integer refuses full-width digits", etInteger, fullWidth, ""},
        {"integer takes ASCII digits as keys", etInteger, "-123", "-123"},
        {"float refuses Chinese", etFloat, chinese, ""},
        {"float refuses full-width digits", etFloat, fullWidth, ""},
        // Each committed character is a typed key: the comma becomes the point, a second
        // separator and a letter are refused.
        {"float filters ASCII as keys", etFloat, "1,5.x2", "1.52"},
        {"date refuses Chinese", etDate, QString::fromUtf8("二〇二四年"), ""},
        {"date refuses full-width digits", etDate, QString::fromUtf8("２０２４／１"), ""},
        {"date takes ASCII digits as keys", etDate, "2024/1-2", "2024/1-2"},
    };
}

} // namespace

TEST_F(DataControlsTest, CommittedTextReachesNumberAndDateFieldsOnlyAsTheirKeys)
{
    for (ImeKind kind : kImeKinds) {
        for (const CommitCase &c : commitCases()) {
            SCOPED_TRACE(std::string(imeKindName(kind)) + ": " + c.name);
            // Named with its class, so the call runs this version even if a derived fixture
            // overrides it, and the data set is not set up again for each case.
            ControlsTest::SetUp();
            ds.Append(); // an empty row being written: every bound edit is writable
            ImeMade m = makeIme(kind, c.type, &source);
            showAndFocus(m.control);
            ASSERT_EQ(m.edit->text(), "");
            // Text is the only type in the table that takes whatever is committed.
            const bool keysOnly = c.type != etString;
            // The attribute is checked on the control and on the edit inside it, because either
            // may be the one Qt asks, and a combo box has two widgets to keep in step.
            EXPECT_EQ(m.control->testAttribute(Qt::WA_InputMethodEnabled), !keysOnly);
            EXPECT_EQ(m.edit->testAttribute(Qt::WA_InputMethodEnabled), !keysOnly);
            EXPECT_EQ(askInputMethod(m.control, Qt::ImEnabled).toBool(), !keysOnly);
            const auto hints = Qt::InputMethodHints(askInputMethod(m.control, Qt::ImHints).toInt());
            // The hints tell an on-screen keyboard which layout to show. Each flag is compared
            // both ways, so a date edit must not ask for the number layout, and a text edit asks
            // for neither.
            EXPECT_EQ(hints.testFlag(Qt::ImhFormattedNumbersOnly), c.type == etInteger || c.type == etFloat);
            EXPECT_EQ(hints.testFlag(Qt::ImhDate), c.type == etDate);
            commitText(c.committed);
            EXPECT_EQ(m.edit->text(), c.expected);
            TearDown();
            // The row was never posted; dropping it lets the next case append to the same data set
            // as this one did.
            ds.Cancel();
        }
    }
}

TEST_F(DataControlsTest, CommittedTextInABrowsedNumberFieldStartsEditingOnlyWhenTaken)
{
    for (ImeKind kind : {ImeKind::DBEdit, ImeKind::DBComboBox, ImeKind::DBComboEdit,
                         ImeKind::DBTextButtonEdit}) {
        SCOPED_TRACE(imeKindName(kind));
        ControlsTest::SetUp();
        ImeMade m = makeIme(kind, etFloat, &source);
        showAndFocus(m.control);
        ASSERT_EQ(m.edit->text(), "1234.5");
        EXPECT_FALSE(m.control->testAttribute(Qt::WA_InputMethodEnabled));
        // A refused character must leave no trace: neither the text nor the state of the data set
        // may change.
        commitText(QString::fromUtf8("五"));
        EXPECT_EQ(ds.State(), dsBrowse);
        EXPECT_EQ(m.edit->text(), "1234.5");
        // The digit is taken, so the data set goes into edit first, and the 7 lands at the end of
        // 1234.5.
        commitText("7");
        EXPECT_EQ(ds.State(), dsEdit);
        EXPECT_EQ(m.edit->text(), "1234.57");
        // The edit became writable: it still takes no input method.
        EXPECT_FALSE(m.edit->isReadOnly());
        EXPECT_FALSE(m.control->testAttribute(Qt::WA_InputMethodEnabled));
        EXPECT_FALSE(m.edit->testAttribute(Qt::WA_InputMethodEnabled));
        // Gives back 1234.5 and the browse state, which the next kind checks at its start.
        ds.Cancel();
        TearDown();
    }
}

TEST_F(EditFilterTest, InputMethodComesBackWhenTheEditTypeIsTextAgain)
{
    for (ImeKind kind : {ImeKind::Edit, ImeKind::ComboBox, ImeKind::ComboEdit,
                         ImeKind::TextButtonEdit}) {
        SCOPED_TRACE(imeKindName(kind));
        SetUp();
        ImeMade m = makeIme(kind, etDate, nullptr);
        showAndFocus(m.control);
        EXPECT_FALSE(askInputMethod(m.control, Qt::ImEnabled).toBool());
        // The type changes while the edit has the focus, and the input method must be back at
        // once, without leaving and entering again.
        m.setType(etString);
        EXPECT_TRUE(m.control->testAttribute(Qt::WA_InputMethodEnabled));
        EXPECT_TRUE(askInputMethod(m.control, Qt::ImEnabled).toBool());
        EXPECT_EQ(askInputMethod(m.control, Qt::ImHints).toInt(), int(Qt::ImhNone));
        commitText(QString::fromUtf8("单价"));
        EXPECT_EQ(m.edit->text(), QString::fromUtf8("单价"));
        m.setType(etInteger);
        EXPECT_FALSE(askInputMethod(m.control, Qt::ImEnabled).toBool());
        // The text from the time as a string edit is still there, so it is removed before the
        // filter is tried.
        m.edit->clear();
        // Refusal goes character by character and not by the whole commit: the two Chinese
        // characters are dropped and the 12 is kept.
        commitText(QString::fromUtf8("单价12"));
        EXPECT_EQ(m.edit->text(), "12");
        TearDown();
    }
    // The time edits of the text-button family take only digits and ":" as keys, so no
    // input method either; the other edits filter no time.
    SetUp();
    ImeMade timed = makeIme(ImeKind::TextButtonEdit, etTime, nullptr);
    ImeMade plain = makeIme(ImeKind::Edit, etTime, nullptr);
    window->layout()->addWidget(plain.control);
    showAndFocus(timed.control);
    EXPECT_FALSE(timed.control->testAttribute(Qt::WA_InputMethodEnabled));
    // The full-width digits and the Chinese character are refused, and the ASCII rest passes the
    // time filter.
    commitText(QString::fromUtf8("１２点12:30"));
    EXPECT_EQ(timed.edit->text(), "12:30");
    focusControl(plain.control);
    EXPECT_TRUE(plain.control->testAttribute(Qt::WA_InputMethodEnabled));
    commitText(QString::fromUtf8("12点"));
    EXPECT_EQ(plain.edit->text(), QString::fromUtf8("12点"));
}

// ---- data-aware edits

TEST_F(DataControlsTest, DataEditFollowsItsFieldThroughBrowseEditAndPost)
{
    auto *name = new TQXDBEdit;
    name->SetDataSource(&source);
    name->SetDataField("NAME");
    auto *qty = new TQXDBEdit;
    qty->SetEditType(etFloat);
    qty->SetDataSource(&source);
    qty->SetDataField("QTY");
    window->layout()->addWidget(qty);
    showAndFocus(name);

    EXPECT_EQ(name->text(), "alpha");
    EXPECT_EQ(name->MaxLength(), 10); // the string field's size
    EXPECT_TRUE(name->isReadOnly());  // locked until the link edits
    EXPECT_EQ(qty->text(), "1,234.50"); // display text while not focused
    // Moving the data set refreshes the edit although it is read-only, since that lock is only
    // against typing.
    ds.Next();
    EXPECT_EQ(name->text(), "beta");
    ds.First();

    // Typing puts the data set into edit; posting writes the text.
    QTest::keyClicks(name, "X");
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_EQ(name->text(), "alphaX");
    focusControl(qty);
    EXPECT_EQ(qty->text(), "1234.5"); // the edit text once focused
    QTest::keyClick(qty, Qt::Key_Backspace);
    // Backspace has left "1234.". The comma would become a point, but there is one already, so it
    // is refused; the 7 is taken, giving "1234.7".
    QTest::keyClicks(qty, ",7");
    EXPECT_EQ(qty->text(), "1234.7");
    // qty still has the focus with its text not yet written to the field. Post has to fetch that
    // text itself, or 1234.7 would be lost.
    ds.Post();
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "alphaX");
    EXPECT_DOUBLE_EQ(ds.FieldByName("QTY")->AsFloat(), 1234.7);
    leave();
    EXPECT_EQ(qty->text(), "1,234.70");

    // A value set by the program shows at once.
    ds.Edit();
    ds.FieldByName("NAME")->SetAsString("gamma");
    EXPECT_EQ(name->text(), "gamma");
    // Cancel goes back to the last posted value, which is now alphaX and no longer alpha.
    ds.Cancel();
    EXPECT_EQ(name->text(), "alphaX");

    // A read-only link never starts editing.
    name->SetReadOnly(true);
    focusControl(name);
    QTest::keyClicks(name, "Y");
    // The read-only setting of the control outweighs the data set: the key starts no edit and does
    // not reach the text.
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(name->text(), "alphaX");
}

TEST_F(DataControlsTest, EscapeIsRefusedInADateDataEditAndResetsAStringOne)
{
    auto *date = new TQXDBEdit;
    date->SetEditType(etDate);
    date->SetDataSource(&source);
    date->SetDataField("BILL_DATE");
    auto *name = new TQXDBEdit;
    name->SetDataSource(&source);
    name->SetDataField("NAME");
    window->layout()->addWidget(name);
    showAndFocus(date);
    EXPECT_EQ(date->text(), "2024-01-02");
    QTest::keyClick(date, Qt::Key_Backspace);
    EXPECT_EQ(date->text(), "2024-01-0");
    // Escape is swallowed: the half-deleted date neither goes back to the field's value nor
    // changes otherwise.
    QTest::keyClick(date, Qt::Key_Escape);
    EXPECT_EQ(date->text(), "2024-01-0");
    // Completes the date to 2024-01-05, so that no broken date is pending when the row is
    // cancelled and the focus moves on.
    QTest::keyClick(date, Qt::Key_5);
    ds.Cancel();

    focusControl(name);
    QTest::keyClicks(name, "zz");
    EXPECT_EQ(name->text(), "alphazz");
    // In a string edit Escape gives back the field's value and selects all of it, so the next key
    // would replace it.
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_EQ(name->text(), "alpha");
    EXPECT_EQ(name->selectedText(), "alpha");
}

TEST_F(DataControlsTest, NumberFieldBeepsAtLettersItCannotHold)
{
    auto *qty = new TQXDBEdit; // no filter of its own: the field refuses the letter
    qty->SetDataSource(&source);
    qty->SetDataField("QTY");
    showAndFocus(qty);
    // The letter is refused before the data set is put into edit, so the state stays at browse.
    QTest::keyClicks(qty, "x");
    EXPECT_EQ(qty->text(), "1234.5");
    EXPECT_EQ(ds.State(), dsBrowse);
}

TEST_F(DataControlsTest, DataComboBoxWritesTheChosenItem)
{
    auto *combo = new TQXDBComboBox;
    combo->addItems({"alpha", "omega"});
    combo->SetDataSource(&source);
    combo->SetDataField("NAME");
    showAndFocus(combo);
    EXPECT_EQ(combo->currentText(), "alpha");
    // "alpha2" is not in the list: the combo box stores free text as well as its items.
    QTest::keyClicks(combo, "2");
    EXPECT_EQ(combo->currentText(), "alpha2");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "alpha2");
    // Emitting the signal plays the user's choice, as setting the text from code would not send
    // textActivated. The choice alone must take the data set from browse to edit.
    emit combo->textActivated("omega");
    EXPECT_EQ(ds.State(), dsEdit);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "omega");
}

TEST_F(DataControlsTest, MemoFollowsItsField)
{
    auto *memo = new TQXDBMemo;
    memo->SetDataSource(&source);
    memo->SetDataField("NAME");
    showAndFocus(memo);
    EXPECT_EQ(memo->toPlainText(), "alpha");
    EXPECT_TRUE(memo->isReadOnly());
    QTest::keyClicks(memo, "Q");
    EXPECT_EQ(ds.State(), dsEdit);
    ds.Post();
    // Unlike in the single-line edits above, the cursor is at the start here, so the key lands in
    // front of the text.
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "Qalpha");
}

TEST_F(DataControlsTest, LookupControlsShowAndStoreTheKey)
{
    // The keys are the same values as the fixture's NAME column, so "alpha" in the row finds the
    // first unit. The controls show UNIT_NAME and store UNIT_ID.
    TMemoryDataSet units;
    units.AddField("UNIT_ID", ftString, 10);
    units.AddField("UNIT_NAME", ftString, 10);
    units.CreateDataSet();
    units.AppendRecord({"alpha", QString::fromUtf8("第一")});
    units.AppendRecord({"beta", QString::fromUtf8("第二")});
    TDataSource unitSource(&units);

    auto *combo = new TQXDBLookupComboBox;
    combo->SetListSource(&unitSource);
    combo->SetKeyField("UNIT_ID");
    combo->SetListField("UNIT_NAME");
    combo->SetDataSource(&source);
    combo->SetDataField("NAME");
    auto *list = new TQXDBLookupListBox;
    list->SetListSource(&unitSource);
    list->SetKeyField("UNIT_ID");
    list->SetListField("UNIT_NAME");
    list->SetDataSource(&source);
    list->SetDataField("NAME");
    window->layout()->addWidget(list);
    showAndFocus(combo);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("第一"));
    EXPECT_EQ(list->currentItem()->text(), QString::fromUtf8("第一"));
    // Plays the choice of the second entry. Its key goes into the field at once, before any Post,
    // and the list box bound to the same field follows.
    emit combo->activated(1);
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "beta");
    EXPECT_EQ(list->currentRow(), 1);
    ds.Post();
    // Setting the row from code counts as a choice in the list box. It starts from browsing after
    // the Post above, and this time the combo box is the one to follow.
    list->setCurrentRow(0);
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "alpha");
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(DataControlsTest, UnboundLookupControlsKeepTheChoiceAndMoveTheirList)
{
    TMemoryDataSet units;
    units.AddField("UNIT_ID", ftString, 10);
    units.CreateDataSet();
    for (const char *id : {"alpha", "beta", "gamma"})
        units.AppendRecord({id});
    units.First();
    TDataSource unitSource(&units);

    auto *combo = new TQXDBLookupComboBox;
    combo->SetListSource(&unitSource);
    // No list field is set, so the key itself is what the control shows.
    combo->SetKeyField("UNIT_ID");
    auto *list = new TQXDBLookupListBox;
    list->SetListSource(&unitSource);
    list->SetKeyField("UNIT_ID");
    window->layout()->addWidget(list);
    showAndFocus(combo);
    // Without a bound field there is no choice at first, even though the list's data set stands on
    // alpha.
    EXPECT_EQ(combo->currentIndex(), -1);
    emit combo->activated(2);
    EXPECT_EQ(combo->currentText(), "gamma"); // the choice stays shown
    // The choice moves the list's own data set, so other code can read the chosen row from there.
    EXPECT_EQ(units.FieldByName("UNIT_ID")->AsString(), "gamma");
    list->setCurrentRow(1);
    EXPECT_EQ(units.FieldByName("UNIT_ID")->AsString(), "beta");
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(combo->currentText(), "gamma"); // each control keeps its own choice
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "alpha"); // nothing bound, nothing written
}

TEST_F(DataControlsTest, AnotherWindowTakingTheFocusIsNoExit)
{
    auto *name = new TQXDBEdit;
    name->SetDataSource(&source);
    name->SetDataField("NAME");
    showAndFocus(name);
    QTest::keyClicks(name, "X");
    EXPECT_EQ(name->Color(), ui::clAqua);

    // A message box or another window: the edit keeps its colour and its pending text.
    QWidget box;
    testhelpers::showSized(&box, 100, 50);
    // Qt sends a focus-out event here too, with the active window as its reason. The edit must
    // tell it from a move to another control, which writes the text and gives back the colour.
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    EXPECT_EQ(name->Color(), ui::clAqua);
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "alpha");
    box.close();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(name->text(), "alphaX");
    // The focus goes to another control this time, so now the pending text reaches the field and
    // the edit's own colour returns.
    leave();
    EXPECT_EQ(name->Color(), ui::clWindow);
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "alphaX");
}
