// The in-memory data set driven as the windows drive it: states, events in order, aborts,
// calculated and lookup fields, conversions, filters, locate and bookmarks.
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/base/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A product list in memory: code, name, quantity, price, date.
struct Products
{
    // Rows stand in the order appended: A1 is RecNo 1, A2 is 2 and B1 is 3. The tests below rely
    // on these positions.
    TMemoryDataSet ds;
    Products()
    {
        ds.SetName(QStringLiteral("Products"));
        ds.AddField(QStringLiteral("ID"), ftString, 10);
        ds.AddField(QStringLiteral("NAME"), ftString, 20);
        ds.AddField(QStringLiteral("QTY"), ftInteger);
        ds.AddField(QStringLiteral("PRICE"), ftFloat);
        ds.AddField(QStringLiteral("BILL_DATE"), ftDate);
        // This also opens the set, so rows can be appended at once. A set that has fields but
        // skipped this call refuses Edit.
        ds.CreateDataSet();
        // Values go to the fields in the order these were added. A shorter list, such as the
        // {"Z9"} used further down, fills the first fields.
        ds.AppendRecord({"A1", QStringLiteral("螺丝"), 10, 1.5, QDate(2024, 1, 5)});
        ds.AppendRecord({"A2", QStringLiteral("螺母"), 0, 0.25, QDate(2024, 2, 1)});
        ds.AppendRecord({"B1", QStringLiteral("垫片"), 7, 2.0, QDate(2023, 12, 31)});
        // AppendRecord leaves the cursor on the row it added, so without this the tests would
        // start on B1 instead of A1.
        ds.First();
    }
    TField *f(const char *name) { return ds.FieldByName(QString::fromLatin1(name)); }
};

// Records every event of a data set by name, in order.
struct EventLog
{
    QStringList log;
    // The handlers hold a pointer to this object, so it must still exist whenever the data set
    // raises an event. Handlers set earlier are replaced, and a test that sets one of its own
    // afterwards takes that event out of the log.
    explicit EventLog(TDataSet &ds)
    {
        // Makes a handler that appends its name to the log. Just the pointer to the name is
        // captured, which is fine for string literals as they last for the whole run.
        auto rec = [this](const char *name) {
            return [this, name](TDataSet *) { log << QString::fromLatin1(name); };
        };
        ds.BeforeInsert = rec("BeforeInsert");
        ds.AfterInsert = rec("AfterInsert");
        ds.BeforeEdit = rec("BeforeEdit");
        ds.AfterEdit = rec("AfterEdit");
        ds.BeforePost = rec("BeforePost");
        ds.AfterPost = rec("AfterPost");
        ds.BeforeCancel = rec("BeforeCancel");
        ds.AfterCancel = rec("AfterCancel");
        ds.BeforeDelete = rec("BeforeDelete");
        ds.AfterDelete = rec("AfterDelete");
        ds.BeforeScroll = rec("BeforeScroll");
        ds.AfterScroll = rec("AfterScroll");
        ds.OnNewRecord = rec("OnNewRecord");
    }
};

} // namespace

TEST(DataSet, AppendPostRunsTheEventsInTheClassLibraryOrder)
{
    Products p;
    // Hooked up after Products has filled itself, so its three appended rows leave nothing in the
    // log.
    EventLog events(p.ds);
    TDataSource src(&p.ds);
    QStringList states;
    // Set after the source has joined the data set, so the list holds just the two changes made
    // below, into insert and back to browse.
    src.OnStateChange = [&](TDataSource *s) { states << QString::number(s->State()); };

    p.ds.Append();
    EXPECT_EQ(p.ds.State(), dsInsert);
    p.f("ID")->SetAsString("C1");
    p.ds.Post();

    // The scroll pair belongs to Append, which leaves A1 for the new row. Post stays on that row
    // and so adds no scroll events.
    EXPECT_EQ(events.log, QStringList({"BeforeInsert", "BeforeScroll", "OnNewRecord",
                                       "AfterInsert", "AfterScroll", "BeforePost", "AfterPost"}));
    EXPECT_EQ(states, QStringList({QString::number(dsInsert), QString::number(dsBrowse)}));
    EXPECT_EQ(p.ds.State(), dsBrowse);
    EXPECT_EQ(p.ds.RecordCount(), 4);
    EXPECT_EQ(p.ds.RecNo(), 4);
    EXPECT_EQ(p.f("ID")->AsString(), "C1");
}

TEST(DataSet, EditCancelRunsTheEventsAndRestoresTheValues)
{
    Products p;
    EventLog events(p.ds);
    p.ds.Edit();
    p.f("NAME")->SetAsString(QStringLiteral("改了"));
    EXPECT_TRUE(p.ds.Modified());
    p.ds.Cancel();
    EXPECT_EQ(events.log, QStringList({"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}));
    // The typed name was only in the edited row, so Cancel brings back the stored one. The cursor
    // never left the row, hence no scroll events in the log.
    EXPECT_EQ(p.f("NAME")->AsString(), QStringLiteral("螺丝"));
    EXPECT_EQ(p.ds.State(), dsBrowse);
}

TEST(DataSet, CancelOfAnInsertScrollsBackAndDropsTheRow)
{
    Products p;
    // A middle row, so that the last check can tell a return to the former row from a jump to the
    // first or last one.
    p.ds.SetRecNo(2);
    EventLog events(p.ds);
    p.ds.Insert();
    EXPECT_EQ(p.ds.RecordCount(), 3); // the new row is shown but not counted
    EXPECT_EQ(p.ds.ViewRowCount(), 4);
    p.ds.Cancel();
    // Cancelling an insert has to leave the new row, so unlike the cancel of an edit it scrolls:
    // BeforeScroll comes ahead of AfterCancel, and AfterScroll ends the sequence.
    EXPECT_EQ(events.log, QStringList({"BeforeInsert", "BeforeScroll", "OnNewRecord",
                                       "AfterInsert", "AfterScroll", "BeforeCancel",
                                       "BeforeScroll", "AfterCancel", "AfterScroll"}));
    EXPECT_EQ(p.ds.RecordCount(), 3);
    EXPECT_EQ(p.f("ID")->AsString(), "A2");
}

TEST(DataSet, AbortFromBeforePostLeavesTheRowInEditWithItsValues)
{
    Products p;
    p.ds.BeforePost = [](TDataSet *) { Abort(); };
    p.ds.Edit();
    p.f("QTY")->SetAsInteger(99);
    p.f("NAME")->SetAsString(QStringLiteral("新名"));
    // Abort() throws EAbort, and Post passes it on to its caller instead of swallowing it. Code
    // that posts must expect this.
    EXPECT_THROW(p.ds.Post(), EAbort);
    // The veto came before anything was saved, so the row is still in edit with both typed values
    // and can be posted again.
    EXPECT_EQ(p.ds.State(), dsEdit);
    EXPECT_EQ(p.f("QTY")->AsInteger(), 99);
    EXPECT_EQ(p.f("NAME")->AsString(), QStringLiteral("新名"));
    EXPECT_TRUE(p.ds.Modified());
    // Once the handler lets it pass, the same values are saved.
    p.ds.BeforePost = nullptr;
    p.ds.Post();
    EXPECT_EQ(p.f("QTY")->AsInteger(), 99);
}

TEST(DataSet, AbortFromBeforeInsertOrEditOrDeleteChangesNothing)
{
    Products p;
    // The log is hooked up first and loses just the three Before handlers replaced below. An empty
    // log at the end thus shows that no scroll, new-record or After event followed a veto.
    EventLog events(p.ds);
    p.ds.BeforeInsert = [](TDataSet *) { Abort(); };
    p.ds.BeforeEdit = [](TDataSet *) { Abort(); };
    p.ds.BeforeDelete = [](TDataSet *) { Abort(); };
    EXPECT_THROW(p.ds.Append(), EAbort);
    EXPECT_THROW(p.ds.Edit(), EAbort);
    EXPECT_THROW(p.ds.Delete(), EAbort);
    EXPECT_EQ(p.ds.State(), dsBrowse);
    EXPECT_EQ(p.ds.RecordCount(), 3);
    // Append was stopped before it moved, so the cursor is still on A1.
    EXPECT_EQ(p.ds.RecNo(), 1);
    EXPECT_TRUE(events.log.isEmpty());
}

TEST(DataSet, AFailingNewRecordHandlerLeavesNoNewRow)
{
    Products p;
    // OnNewRecord runs in the middle of Append, after BeforeInsert and BeforeScroll, so an error
    // here must undo the insert that has begun.
    p.ds.OnNewRecord = [](TDataSet *) { throw EDatabaseError("no"); };
    EXPECT_THROW(p.ds.Append(), EDatabaseError);
    EXPECT_EQ(p.ds.State(), dsBrowse);
    // ViewRowCount would show a leftover new row, making 4, while RecordCount leaves such a row
    // out and would not reveal it.
    EXPECT_EQ(p.ds.ViewRowCount(), 3);
}

TEST(DataSet, ScrollingPostsAModifiedRowAndCancelsAnUntouchedNewOne)
{
    Products p;
    p.ds.Edit();
    p.f("QTY")->SetAsInteger(5);
    p.ds.Next(); // leaves the row: posted
    EXPECT_EQ(p.ds.State(), dsBrowse);
    p.ds.First();
    EXPECT_EQ(p.f("QTY")->AsInteger(), 5);

    // Values set by OnNewRecord do not count as a change.
    p.ds.OnNewRecord = [](TDataSet *ds) { ds->FieldByName("QTY")->SetAsInteger(1); };
    p.ds.Append();
    EXPECT_EQ(p.f("QTY")->AsInteger(), 1);
    p.ds.First();
    // Leaving the new row cancelled it: its QTY came from OnNewRecord alone, so it counted as
    // untouched and the three product rows remain.
    EXPECT_EQ(p.ds.RecordCount(), 3);
}

TEST(DataSet, NavigationSetsBofAndEof)
{
    Products p;
    EXPECT_TRUE(p.ds.Bof());
    EXPECT_FALSE(p.ds.Eof());
    QStringList ids;
    // Next on the last row does not move the cursor; it sets Eof, which ends the loop. That is why
    // RecNo is still 3 afterwards.
    while (!p.ds.Eof()) {
        ids << p.f("ID")->AsString();
        p.ds.Next();
    }
    EXPECT_EQ(ids, QStringList({"A1", "A2", "B1"}));
    EXPECT_EQ(p.ds.RecNo(), 3);
    // Moves from row 3 to row 2 and clears Eof.
    p.ds.Prior();
    EXPECT_FALSE(p.ds.Eof());
    // MoveBy returns the distance really moved. From row 2, five rows back stops at row 1, so the
    // result is -1 and Bof is set.
    EXPECT_EQ(p.ds.MoveBy(-5), -1);
    EXPECT_TRUE(p.ds.Bof());
    p.ds.Last();
    EXPECT_TRUE(p.ds.Eof());
    // Already on the last row, so there is nowhere to go and the distance is 0.
    EXPECT_EQ(p.ds.MoveBy(1), 0);

    TMemoryDataSet empty;
    empty.AddField("X", ftString, 5);
    empty.CreateDataSet();
    // With no rows both ends are reached at once, so a loop on Eof does not run its body. RecNo is
    // 0 because real rows count from 1.
    EXPECT_TRUE(empty.Bof() && empty.Eof() && empty.IsEmpty());
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_THROW(empty.Delete(), EDatabaseError);
}

TEST(DataSet, DeleteMovesToTheNextRowAndRequiresRows)
{
    Products p;
    p.ds.SetRecNo(2);
    p.ds.Delete();
    // The row after the deleted one moves up into its place, so the cursor stays at position 2 and
    // now shows B1.
    EXPECT_EQ(p.f("ID")->AsString(), "B1");
    p.ds.Delete();
    // B1 was the last row. With none after it, the cursor falls back to the row before.
    EXPECT_EQ(p.f("ID")->AsString(), "A1");
    EXPECT_EQ(p.ds.RecordCount(), 1);
}

TEST(DataSet, WritingOutsideEditAndReadOnlyFieldsFail)
{
    Products p;
    // The set is in dsBrowse here. A write does not start an edit by itself; Edit, Insert or
    // Append must come first.
    EXPECT_THROW(p.f("QTY")->SetAsInteger(1), EDatabaseError);
    p.f("ID")->SetReadOnly(true);
    p.ds.Edit();
    // Being in edit is not enough for a read-only field; the write is still refused.
    EXPECT_THROW(p.f("ID")->SetAsString("X"), EDatabaseError);
    p.ds.Cancel();
    TMemoryDataSet closed;
    closed.AddField("X", ftString, 5);
    // CreateDataSet was not called, so this set is closed although it has a field.
    EXPECT_THROW(closed.Edit(), EDatabaseError);
}

TEST(DataSet, RequiredFieldStopsThePostWithThePostErrorHandler)
{
    Products p;
    p.f("NAME")->SetRequired(true);
    p.f("NAME")->SetDisplayLabel(QStringLiteral("名称"));
    int errors = 0;
    // The handler gets the error and chooses what follows. Through daAbort the caller sees EAbort
    // from Post in place of the EDatabaseError.
    p.ds.OnPostError = [&](TDataSet *, EDatabaseError &e, TDataAction &action) {
        ++errors;
        // The message names the field by its display label, not by the field name NAME.
        EXPECT_TRUE(e.message().contains(QStringLiteral("名称")));
        action = daAbort;
    };
    // NAME is left null on this row, which is what stops the first Post.
    p.ds.Append();
    p.f("ID")->SetAsString("N1");
    EXPECT_THROW(p.ds.Post(), EAbort);
    EXPECT_EQ(errors, 1);
    // The failed post keeps the row in insert with its ID, so filling in NAME and posting again is
    // enough.
    EXPECT_EQ(p.ds.State(), dsInsert);
    p.f("NAME")->SetAsString(QStringLiteral("有了"));
    p.ds.Post();
    EXPECT_EQ(p.ds.RecordCount(), 4);
}

TEST(DataSet, TextConversions)
{
    Products p;
    // The whole table runs inside this one edit, so each case starts from the value the case
    // before it left in the field.
    p.ds.Edit();
    struct Case
    {
        const char *field;
        QString text;
        bool fails;
        QString stored; // AsString afterwards
    };
    // Integers are not rounded from fractions, a comma is no decimal point, and text after a
    // number is refused. Dates are checked against the calendar: 29 February exists in 2024 but
    // not in 2023. AsString gives back a normal form, so "2.50" reads as "2.5" and "2024/3/7" as
    // "2024-03-07".
    const Case cases[] = {
        {"QTY", "12", false, "12"},
        {"QTY", " 7 ", false, "7"},
        {"QTY", "1.5", true, ""},
        {"QTY", "abc", true, ""},
        {"QTY", "", false, ""}, // empty clears
        {"PRICE", "2.50", false, "2.5"},
        {"PRICE", "1e3", false, "1000"},
        {"PRICE", "1,5", true, ""},
        {"PRICE", "12元", true, ""},
        {"BILL_DATE", "2024-02-29", false, "2024-02-29"},
        {"BILL_DATE", "2024/3/7", false, "2024-03-07"},
        {"BILL_DATE", "2023-02-29", true, ""},
        {"BILL_DATE", "2024-13-01", true, ""},
        {"BILL_DATE", "yesterday", true, ""},
        {"BILL_DATE", "", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.text.toStdString());
        TField *f = p.f(c.field);
        // Needed for the failing cases, whose stored text is not used. For QTY, " 7 " leaves "7",
        // and the refused "1.5" and "abc" must both leave it at "7".
        const QString before = f->AsString();
        if (c.fails) {
            EXPECT_THROW(f->SetAsString(c.text), EConvertError);
            EXPECT_EQ(f->AsString(), before); // the value stays
        } else {
            f->SetAsString(c.text);
            EXPECT_EQ(f->AsString(), c.stored);
        }
    }
    try {
        p.f("PRICE")->SetAsString("x1");
        // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.className(), "EConvertError");
        EXPECT_EQ(e.message(), "'x1' is not a valid floating point value");
    }
    // A text field read as a number converts strictly too.
    p.f("NAME")->SetAsString("abc");
    // Storing "abc" in a text field is fine. The error comes on reading it as a number, so AsFloat
    // can throw on text fields.
    EXPECT_THROW(p.f("NAME")->AsFloat(), EConvertError);
    p.f("NAME")->SetAsString("3.25");
    EXPECT_DOUBLE_EQ(p.f("NAME")->AsFloat(), 3.25);
}

TEST(DataSet, TextIsCutToTheFieldWidthInGbkBytes)
{
    Products p;
    p.ds.Edit();
    // A Chinese character takes two bytes in GBK, so the width of 10 holds five of these six.
    // Counted in characters, all six would have fitted.
    p.f("ID")->SetAsString(QStringLiteral("螺丝螺丝螺丝")); // 12 bytes into 10
    EXPECT_EQ(p.f("ID")->AsString(), QStringLiteral("螺丝螺丝螺"));
}

TEST(DataSet, DisplayAndEditTextFollowTheFormats)
{
    Products p;
    TField *price = p.f("PRICE");
    // No format is set yet, so the plain value is shown.
    EXPECT_EQ(price->DisplayText(), "1.5");
    price->SetDisplayFormat("#,##0.00");
    price->SetEditFormat("0.####");
    p.ds.Edit();
    price->SetAsFloat(12345.678);
    // The display format rounds to two decimals and groups the thousands. Text(), which a control
    // edits, follows the edit format with up to four decimals and so keeps .678.
    EXPECT_EQ(price->DisplayText(), "12,345.68");
    EXPECT_EQ(price->Text(), "12345.678");
    price->SetDisplayFormat("0.########");
    // In binary this sum is slightly more than 0.3 (0.30000000000000004). Rounding to eight
    // optional decimals and dropping the zeros at the end shows it as 0.3.
    price->SetAsFloat(0.1 + 0.2);
    EXPECT_EQ(price->DisplayText(), "0.3");
    TField *date = p.f("BILL_DATE");
    date->SetDisplayFormat("yyyy年mm月dd日");
    EXPECT_EQ(date->DisplayText(), QStringLiteral("2024年01月05日"));
    // The display format touches DisplayText alone; AsString keeps the year-month-day form, which
    // the field can read back.
    EXPECT_EQ(date->AsString(), "2024-01-05");
    EXPECT_EQ(date->AsDateTime().date(), QDate(2024, 1, 5));
    price->Clear();
    EXPECT_TRUE(price->IsNull());
    EXPECT_EQ(price->DisplayText(), "");
    // A null reads as 0.0, so AsFloat cannot tell an empty price from a price of zero; IsNull can.
    EXPECT_EQ(price->AsFloat(), 0.0);
}

// The stored empty date (1 January 1900) shows as no date, in every display format; its edit
// text and value stay, and the day after it shows as it is.
TEST(DataSet, TheStoredEmptyDateShowsEmpty)
{
    Products p;
    TField *date = p.f("BILL_DATE");
    p.ds.Edit();
    for (const char *format : {"", "yyyy-mm-dd", "yyyy年mm月dd日"}) {
        SCOPED_TRACE(format);
        date->SetDisplayFormat(QString::fromUtf8(format));
        // Written again for each format, because the end of each turn leaves the day after in the
        // field.
        date->SetAsString("1900-01-01");
        EXPECT_EQ(date->DisplayText(), "");
        EXPECT_EQ(date->Text(), "1900-01-01");
        EXPECT_EQ(date->AsString(), "1900-01-01");
        EXPECT_EQ(date->AsDateTime().date(), QDate(1900, 1, 1));
        date->SetAsString("1900-01-02");
        // Guards against blanking too much, such as every date in 1900 instead of the one day.
        EXPECT_FALSE(date->DisplayText().isEmpty());
    }
}

TEST(DataSet, OldValueIsTheValueBeforeTheEdit)
{
    Products p;
    p.ds.Edit();
    p.f("QTY")->SetAsInteger(3);
    // The quantity of A1 was 10 when the edit began. OldValue keeps that while NewValue follows
    // the write.
    EXPECT_EQ(p.f("QTY")->OldValue().toLongLong(), 10);
    EXPECT_EQ(p.f("QTY")->NewValue().toLongLong(), 3);
}

namespace {

// QTY and PRICE, and MONEY calculated as their product; `passes` counts the calculations and
// `seen` gets the state they ran in.
TField *AddMoneyFields(TMemoryDataSet &ds, int &passes, TDataSetState &seen)
{
    // Adds the fields and the handler but does not open the set; the caller does that with
    // CreateDataSet. The handler holds `passes` and `seen` by reference, so both must exist for as
    // long as rows can be calculated.
    ds.AddField("QTY", ftFloat);
    ds.AddField("PRICE", ftFloat);
    TField *money = ds.AddField("MONEY", ftFloat, 0, fkCalculated);
    ds.OnCalcFields = [&passes, &seen](TDataSet *d) {
        ++passes;
        // During the pass the state is dsCalcFields, not the browse or edit state around it. In
        // that state the write to MONEY below is allowed.
        seen = d->State();
        d->FieldByName("MONEY")->SetAsFloat(d->FieldByName("QTY")->AsFloat() *
                                            d->FieldByName("PRICE")->AsFloat());
    };
    return money;
}

} // namespace

TEST(DataSet, CalculatedFieldsAreComputedPerRowAndNeverStored)
{
    TMemoryDataSet ds;
    int passes = 0;
    TDataSetState seen = dsInactive;
    TField *money = AddMoneyFields(ds, passes, seen);
    ds.CreateDataSet();
    ds.AppendRecord({2.0, 3.0});
    ds.AppendRecord({4.0, 0.5});
    ds.First();
    EXPECT_EQ(seen, dsCalcFields);
    EXPECT_DOUBLE_EQ(money->AsFloat(), 6.0);
    // Row numbers here count from 0, so row 1 is the second one: 4.0 * 0.5 = 2. The cursor stays
    // on the first row, as the Next below shows.
    EXPECT_EQ(ds.RowText(1, money, true), "2"); // another row is calculated on demand
    ds.Next();
    EXPECT_DOUBLE_EQ(money->AsFloat(), 2.0);
    // Edits recalculate as the values change.
    ds.Edit();
    ds.FieldByName("QTY")->SetAsFloat(10);
    // 10 * 0.5 = 5, worked out from the unposted quantity.
    EXPECT_DOUBLE_EQ(money->AsFloat(), 5.0);
    ds.Cancel();
    // Cancel restores the quantity 4 and calculates again, so no 5.0 is left behind.
    EXPECT_DOUBLE_EQ(money->AsFloat(), 2.0);
    // Outside the calc pass a calculated field cannot be written.
    ds.Edit();
    // The state is dsEdit here, not dsCalcFields, so the write is refused although the row is
    // being edited.
    EXPECT_THROW(money->SetAsFloat(1), EDatabaseError);
    ds.Cancel();
    EXPECT_GT(passes, 0);
}

TEST(DataSet, HeldCalculatedFieldsAreWorkedOutOnceWhenReadOrWhenTheHoldEnds)
{
    TMemoryDataSet ds;
    int passes = 0;
    TDataSetState seen = dsInactive;
    TField *money = AddMoneyFields(ds, passes, seen);
    ds.CreateDataSet();

    // Held over the append and the values written: no pass until the hold ends.
    {
        THeldCalcFields held(ds);
        ds.Append();
        ds.FieldByName("QTY")->SetAsFloat(2);
        ds.FieldByName("PRICE")->SetAsFloat(3);
        EXPECT_EQ(passes, 0);
        // Runs the one pass that the append and both writes left waiting: 2 * 3 = 6.
        held.Release();
        EXPECT_EQ(passes, 1);
        EXPECT_DOUBLE_EQ(money->AsFloat(), 6.0);
    }
    // Reading a calculated field while held works it out for what is written so far.
    {
        THeldCalcFields held(ds);
        ds.FieldByName("QTY")->SetAsFloat(4);
        // The read itself runs pass 2, with the new quantity and the old price: 4 * 3 = 12.
        EXPECT_DOUBLE_EQ(money->AsFloat(), 12.0);
        EXPECT_EQ(passes, 2);
        // Makes the amount out of date once more, but the hold is still on, so the count stays at
        // 2 until Release runs pass 3: 4 * 0.5 = 2.
        ds.FieldByName("PRICE")->SetAsFloat(0.5);
        EXPECT_EQ(passes, 2);
        held.Release();
        EXPECT_DOUBLE_EQ(money->AsFloat(), 2.0);
        EXPECT_EQ(passes, 3);
    }
    // Holds nest; a hold that goes without Release (an exception passing) leaves the pass to
    // the next read.
    {
        THeldCalcFields outer(ds);
        {
            THeldCalcFields inner(ds);
            // Neither hold is released, so this write stays uncalculated even after both have gone
            // out of scope. The read further down then runs pass 4: 10 * 0.5 = 5.
            ds.FieldByName("QTY")->SetAsFloat(10);
        }
        EXPECT_EQ(passes, 3);
    }
    EXPECT_EQ(passes, 3);
    EXPECT_DOUBLE_EQ(money->AsFloat(), 5.0);
    EXPECT_EQ(passes, 4);
    // Without a hold every value written is worked out at once, as always.
    ds.FieldByName("QTY")->SetAsFloat(1);
    EXPECT_EQ(passes, 5);
    ds.Post();
    // The posted row has quantity 1 and price 0.5.
    EXPECT_DOUBLE_EQ(money->AsFloat(), 0.5);
    // A row cancelled while held leaves nothing to work out.
    const int before = passes;
    {
        THeldCalcFields held(ds);
        ds.Edit();
        ds.FieldByName("QTY")->SetAsFloat(8);
        ds.Cancel();
        const int afterCancel = passes; // the browsed row is calculated again
        held.Release();
        // Cancel threw away the quantity 8 and with it the waiting pass, so Release has nothing to
        // do.
        EXPECT_EQ(passes, afterCancel);
    }
    EXPECT_GT(passes, before);
    EXPECT_DOUBLE_EQ(money->AsFloat(), 0.5);
}

TEST(DataSet, LookupFieldsFollowTheKeyAndTheLookupDataSet)
{
    // Declared before `clients`, which keeps a pointer to it, so that it is destroyed after
    // `clients`.
    TMemoryDataSet regions;
    regions.AddField("REGION_ID", ftString, 10);
    regions.AddField("REGION_NAME", ftString, 20);
    regions.CreateDataSet();
    regions.AppendRecord({"R1", QStringLiteral("华东")});
    regions.AppendRecord({"R2", QStringLiteral("华北")});

    TMemoryDataSet clients;
    clients.AddField("CLIENT_NAME", ftString, 20);
    clients.AddField("REGION_ID", ftString, 10);
    // For each client the value of its own REGION_ID is searched in the REGION_ID of `regions`,
    // and the REGION_NAME found there is the value. The two sets use the same field names, but the
    // key fields belong to the client and the lookup fields to `regions`.
    TField *name = clients.AddField("REGION_NAME", ftString, 20, fkLookup);
    name->SetKeyFields("REGION_ID");
    name->SetLookupDataSet(&regions);
    name->SetLookupKeyFields("REGION_ID");
    name->SetLookupResultField("REGION_NAME");
    clients.CreateDataSet();
    clients.AppendRecord({QStringLiteral("甲"), "R2"});
    clients.AppendRecord({QStringLiteral("乙"), "R9"});
    clients.First();
    EXPECT_EQ(name->AsString(), QStringLiteral("华北"));
    clients.Next();
    EXPECT_TRUE(name->IsNull()); // no region R9
    clients.Edit();
    clients.FieldByName("REGION_ID")->SetAsString("R1");
    // The lookup follows the key while the row is still in edit; it does not wait for Post.
    EXPECT_EQ(name->AsString(), QStringLiteral("华东"));
    clients.Post();

    // A renamed region shows on the next reading of a row.
    regions.Last();
    regions.Edit();
    regions.FieldByName("REGION_NAME")->SetAsString(QStringLiteral("北部"));
    regions.Post();
    // Row 0 is the client with key R2, the region just renamed. `clients` itself was not touched,
    // so the new name comes from reading `regions` again.
    EXPECT_EQ(clients.RowText(0, name, true), QStringLiteral("北部"));
}

TEST(DataSet, FiltersByExpressionAndCallback)
{
    Products p;
    // The star at the end matches any rest, so both A1 and A2 fit the ID part. A2 has quantity 0
    // and fails the other part, which leaves one row. Nothing is filtered until SetFiltered.
    p.ds.SetFilter("QTY > 0 and ID = 'A*'");
    p.ds.SetFiltered(true);
    EXPECT_EQ(p.ds.RecordCount(), 1);
    EXPECT_EQ(p.f("ID")->AsString(), "A1");

    // Filtering is already on, so a new expression takes effect at once. A2 fits by its name and
    // B1 by its date, 2023-12-31.
    p.ds.SetFilter(QStringLiteral("NAME = '螺母' or BILL_DATE < '2024-01-01'"));
    EXPECT_EQ(p.ds.RecordCount(), 2);

    p.ds.SetFilter("");
    p.ds.OnFilterRecord = [](TDataSet *ds, bool &accept) {
        accept = ds->FieldByName("PRICE")->AsFloat() >= 1.5;
    };
    // Setting the callback does not run it over the rows; Refilter does. Prices 1.5 and 2.0 pass
    // and 0.25 does not.
    p.ds.Refilter();
    EXPECT_EQ(p.ds.RecordCount(), 2);
    p.ds.SetFiltered(false);
    EXPECT_EQ(p.ds.RecordCount(), 3);

    // A bad expression is refused when it is set, even with filtering off as here: first an
    // unknown field, then a comparison without a value.
    EXPECT_THROW(p.ds.SetFilter("NOPE = 1"), EDatabaseError);
    EXPECT_THROW(p.ds.SetFilter("QTY = "), EDatabaseError);

    // A callback that raises leaves the rows shown as they were.
    p.ds.SetFiltered(true);
    EXPECT_EQ(p.ds.RecordCount(), 2);
    p.ds.OnFilterRecord = [](TDataSet *, bool &) { throw EDatabaseError("bad"); };
    EXPECT_THROW(p.ds.Refilter(), EDatabaseError);
    // The error came while the rows were being tested, yet the earlier result of two rows and the
    // current row are kept, with no half-built list.
    EXPECT_EQ(p.ds.RecordCount(), 2);
    EXPECT_EQ(p.f("PRICE")->AsFloat(), 1.5);
}

TEST(DataSet, LocateLookupAndBookmarks)
{
    Products p;
    EXPECT_TRUE(p.ds.Locate("ID", "B1"));
    EXPECT_EQ(p.ds.RecNo(), 3);
    // Without options the match is exact, so case matters.
    EXPECT_FALSE(p.ds.Locate("ID", "b1"));
    // "a" now matches the start of A1, which is found although it lies before B1, where the first
    // search ended.
    EXPECT_TRUE(p.ds.Locate("ID", "a", loCaseInsensitive | loPartialKey));
    EXPECT_EQ(p.ds.RecNo(), 1);
    // Several key fields are joined with semicolons, and the values follow in the same order.
    EXPECT_TRUE(p.ds.Locate("ID;QTY", QVariantList{"A2", 0}));
    EXPECT_EQ(p.ds.RecNo(), 2);
    EXPECT_EQ(p.ds.Lookup("ID", "B1", "NAME").toString(), QStringLiteral("垫片"));
    EXPECT_EQ(p.ds.RecNo(), 2); // Lookup does not move
    // No row found gives an invalid variant, not an error.
    EXPECT_FALSE(p.ds.Lookup("ID", "Z", "NAME").isValid());

    const TBookmark mark = p.ds.GetBookmark();
    p.ds.First();
    p.ds.Insert(); // a row before the marked one
    p.f("ID")->SetAsString("A0");
    p.ds.Post();
    // A0 has pushed A2 from position 2 to 3. The bookmark still finds it, so it stands for the row
    // and not for a position.
    p.ds.GotoBookmark(mark);
    EXPECT_EQ(p.f("ID")->AsString(), "A2");
    p.ds.Delete();
    // The bookmark dies with its row. Going to it raises an error, so check BookmarkValid first
    // when the row may be gone.
    EXPECT_FALSE(p.ds.BookmarkValid(mark));
    EXPECT_THROW(p.ds.GotoBookmark(mark), EDatabaseError);
}

TEST(DataSet, FieldOrderAndVisibilityChangeAtRunTime)
{
    Products p;
    // PRICE moves from index 3 to the front and the fields before it shift back by one. Its value
    // moves along, as Fields(0) shows.
    p.f("PRICE")->SetIndex(0);
    EXPECT_EQ(p.ds.FieldNames(), QStringList({"PRICE", "ID", "NAME", "QTY", "BILL_DATE"}));
    EXPECT_EQ(p.ds.Fields(0)->AsFloat(), 1.5);
    p.f("NAME")->SetVisible(false);
    EXPECT_FALSE(p.f("NAME")->Visible());
    // Hiding a field concerns its display; its value can still be read.
    EXPECT_EQ(p.f("NAME")->AsString(), QStringLiteral("螺丝"));
}

namespace {
// Counts each kind of notice a data source passes to its link, so tests can check how often
// controls would be told.
struct CountingLink : TDataLink
{
    int changes = 0, scrolls = 0, active = 0, editing = 0, layouts = 0;
    void LayoutChanged() override { ++layouts; }
    void DataSetChanged() override { ++changes; }
    void DataSetScrolled(int) override { ++scrolls; }
    void ActiveChanged() override { ++active; }
    void EditingChanged() override { ++editing; }
};
} // namespace

TEST(DataSet, DisableControlsNestsAndTellsTheLinksOnceAtTheEnd)
{
    Products p;
    TDataSource src(&p.ds);
    CountingLink link;
    link.SetDataSource(&src);
    p.ds.DisableControls();
    // The calls are counted: after two of these, one EnableControls still leaves the controls off.
    p.ds.DisableControls();
    p.ds.Next();
    p.ds.Edit();
    p.f("QTY")->SetAsInteger(1);
    p.ds.Post();
    p.ds.EnableControls();
    EXPECT_TRUE(p.ds.ControlsDisabled());
    EXPECT_EQ(link.changes + link.scrolls + link.editing, 0);
    p.ds.EnableControls();
    EXPECT_FALSE(p.ds.ControlsDisabled());
    // The last enable gives a single notice that the data changed, in place of the scroll, the
    // edit and the post it kept back.
    EXPECT_EQ(link.changes, 1);
    EXPECT_EQ(link.scrolls, 0);
    p.ds.Next();
    EXPECT_EQ(link.scrolls, 1);
}

// A field's look (label, visibility, display width and format) changed while the controls are
// off is told as one change of layout when they are on again, unless every look is as it was
// then (a reopen giving each field its description again); fields moved always are.
TEST(DataSet, FieldLooksChangedAndChangedBackWhileTheControlsAreOffAreNoChangeOfLayout)
{
    using Step = std::function<void(Products &)>;
    const struct
    {
        const char *name;
        Step step;
        // How many layout notices are due when the controls come on again.
        int layouts;
    } cases[] = {
        {"nothing", [](Products &) {}, 0},
        {"a label and back", [](Products &p) {
             p.f("NAME")->SetDisplayLabel(QStringLiteral("名称"));
             p.f("NAME")->SetDisplayLabel(QString());
         }, 0},
        {"every look and back, twice over", [](Products &p) {
             for (int i = 0; i < 2; ++i) {
                 p.f("QTY")->SetDisplayWidth(13);
                 p.f("QTY")->SetDisplayFormat(QStringLiteral("0.##"));
                 p.f("QTY")->SetVisible(false);
                 p.f("QTY")->SetDisplayWidth(0);
                 p.f("QTY")->SetDisplayFormat(QString());
                 p.f("QTY")->SetVisible(true);
             }
         }, 0},
        {"a width for good", [](Products &p) { p.f("PRICE")->SetDisplayWidth(8); }, 1},
        {"one look back, another for good", [](Products &p) {
             p.f("ID")->SetVisible(false);
             p.f("ID")->SetVisible(true);
             p.f("NAME")->SetDisplayFormat(QStringLiteral("@"));
         }, 1},
        {"a field moved and back", [](Products &p) {
             p.f("PRICE")->SetIndex(0);
             // Index 3 is where PRICE began, so the order ends as it was. A move still counts as a
             // change, since moves are not compared with the start.
             p.f("PRICE")->SetIndex(3);
         }, 1},
        {"a label and back over a reopen", [](Products &p) {
             p.f("NAME")->SetDisplayLabel(QStringLiteral("名称"));
             p.ds.Close();
             // The fields and their looks outlive the reopen, so putting the label back afterwards
             // still matches the look from when the controls went off.
             p.ds.Open();
             p.f("NAME")->SetDisplayLabel(QString());
         }, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh set for each case, so no look changed by one case becomes the starting point of
        // the next.
        Products p;
        TDataSource src(&p.ds);
        CountingLink link;
        link.SetDataSource(&src);
        p.ds.DisableControls();
        c.step(p);
        EXPECT_EQ(link.layouts, 0);
        p.ds.EnableControls();
        EXPECT_EQ(link.layouts, c.layouts);
        // Enabling tells of a data change even when the step did nothing; only the layout notice
        // depends on the step.
        EXPECT_EQ(link.changes, 1);
        // With the controls on, every change is told at once.
        link.layouts = 0;
        p.f("NAME")->SetDisplayLabel(QStringLiteral("名称"));
        p.f("NAME")->SetDisplayLabel(QString());
        // Two notices although the label ends as it began, because with the controls on nothing is
        // compared.
        EXPECT_EQ(link.layouts, 2);
    }
}

TEST(DataSet, ReopenedWithControlsDisabledIsOneChangeOfRowsAndAnErrorEnablesThemAgain)
{
    Products p;
    TDataSource src(&p.ds);
    CountingLink link;
    link.SetDataSource(&src);
    // Joining the source has already raised this count, so the check below compares with it
    // instead of with 0.
    const int active = link.active;
    // Null entries in the list are allowed and skipped, so callers can pass data sets that may not
    // be there.
    WithControlsDisabled({nullptr, &p.ds}, [&] {
        p.ds.Close();
        p.ds.Open();
        EXPECT_TRUE(p.ds.ControlsDisabled());
    });
    EXPECT_FALSE(p.ds.ControlsDisabled());
    EXPECT_TRUE(link.Active());
    EXPECT_EQ(link.active, active); // never told inactive on the way
    EXPECT_EQ(link.changes, 1);
    // An error inside passes on, the controls back on and told of the close.
    EXPECT_THROW(WithControlsDisabled({&p.ds}, [&] {
                     p.ds.Close();
                     throw EDatabaseError(QStringLiteral("no"));
                 }),
                 EDatabaseError);
    EXPECT_FALSE(p.ds.ControlsDisabled());
    // The step closed the set before it threw, and nothing reopens it: the controls come back on,
    // not the data.
    EXPECT_FALSE(link.Active());
}

TEST(DataSet, FieldsStampChangesWhenFieldsAreMadeDroppedOrMovedAndOnlyThen)
{
    Products p, other;
    // Both sets have the same fields, yet their stamps differ, so an equal stamp also means the
    // same data set.
    EXPECT_NE(p.ds.FieldsStamp(), other.ds.FieldsStamp());
    // The cases run in this order on one data set. ID must still be at index 0 for the move to
    // where it is, so that comes before PRICE is moved to the front, and dropping the fields has
    // to be last.
    const struct
    {
        const char *what;
        std::function<void()> change;
        bool changes;
    } cases[] = {
        {"a value posted", [&] { p.ds.Edit(); p.f("QTY")->SetAsInteger(3); p.ds.Post(); }, false},
        {"closed and opened", [&] { p.ds.Close(); p.ds.Open(); }, false},
        {"moved to where it is", [&] { p.f("ID")->SetIndex(0); }, false},
        {"moved", [&] { p.f("PRICE")->SetIndex(0); }, true},
        {"a field added", [&] { p.ds.AddField(QStringLiteral("SHOWN"), ftFloat, 0, fkCalculated); }, true},
        {"the fields dropped", [&] { p.ds.Close(); p.ds.ClearFields(); }, true},
    };
    for (const auto &c : cases) {
        // Read anew for each case, so every change is measured against the one before it.
        const quint64 before = p.ds.FieldsStamp();
        c.change();
        EXPECT_EQ(p.ds.FieldsStamp() != before, c.changes) << c.what;
        EXPECT_NE(p.ds.FieldsStamp(), other.ds.FieldsStamp()) << c.what;
    }
}

TEST(DataSet, DataSourceFollowsStateAndCanBeDisabled)
{
    Products p;
    TDataSource src(&p.ds);
    CountingLink link;
    link.SetDataSource(&src);
    EXPECT_TRUE(link.Active());
    EXPECT_EQ(src.State(), dsBrowse);
    src.SetAutoEdit(false);
    // With automatic editing off, the link cannot bring the set into edit; it answers false and
    // the set stays in browse.
    EXPECT_FALSE(link.Edit());
    EXPECT_EQ(p.ds.State(), dsBrowse);
    src.SetAutoEdit(true);
    EXPECT_TRUE(link.Edit());
    EXPECT_EQ(link.editing, 1);
    src.SetEnabled(false);
    // A disabled source reports dsInactive although the data set behind it is still in dsEdit.
    EXPECT_EQ(src.State(), dsInactive);
    EXPECT_FALSE(link.Active());
    src.SetEnabled(true);
    // The edit was never ended, so once enabled the link finds it still going on.
    EXPECT_TRUE(link.Editing());
    p.ds.Close();
    EXPECT_FALSE(link.Active());
}

TEST(DataSet, FieldLinkShowsWritesBackAndFollowsTheState)
{
    Products p;
    TDataSource src(&p.ds);
    TFieldDataLink link;
    QString shown;
    QString typed;
    bool readOnly = true;
    // Field() is null while the link has no field to show, so it is checked before use.
    link.OnDataChange = [&] { shown = link.Field() ? link.Field()->DisplayText() : QString(); };
    link.OnEditingChange = [&] { readOnly = !link.Editing(); };
    link.OnUpdateData = [&] { link.Field()->SetText(typed); };
    link.SetDataSource(&src);
    link.SetFieldName("NAME");
    // The link shows the current row as soon as it has both a source and a field name.
    EXPECT_EQ(shown, QStringLiteral("螺丝"));
    p.ds.Next();
    EXPECT_EQ(shown, QStringLiteral("螺母"));
    // The control starts typing: the data set enters edit; the text is written on post.
    EXPECT_TRUE(link.Edit());
    EXPECT_FALSE(readOnly);
    typed = QStringLiteral("六角螺母");
    // Marks the control's text as not yet written. Post then calls OnUpdateData, which puts
    // `typed` into the field before the row is saved.
    link.Modified();
    p.ds.Post();
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(p.f("NAME")->AsString(), QStringLiteral("六角螺母"));
    EXPECT_EQ(shown, QStringLiteral("六角螺母"));
    // A wrong text typed into a number control stops the post with the conversion error.
    TFieldDataLink qty;
    qty.OnUpdateData = [&] { qty.Field()->SetText(typed); };
    qty.SetDataSource(&src);
    qty.SetFieldName("QTY");
    qty.Edit();
    typed = "x";
    qty.Modified();
    // "x" is no integer, so SetText throws inside OnUpdateData and the error passes out through
    // Post. The row stays in edit for the user to correct.
    EXPECT_THROW(p.ds.Post(), EConvertError);
    EXPECT_EQ(p.ds.State(), dsEdit);
}

TEST(DataSet, CachedUpdatesInMemoryAreKeptAndCanBeCancelled)
{
    Products p;
    p.ds.SetCachedUpdates(true);
    p.ds.Edit();
    p.f("QTY")->SetAsInteger(42);
    p.ds.Post();
    // Post has put the row into the set, and the cache remembers that it was changed.
    EXPECT_EQ(p.ds.UpdateStatus(), usModified);
    p.ds.Next();
    p.ds.Delete();
    p.ds.AppendRecord({"Z9"});
    EXPECT_EQ(p.ds.UpdateStatus(), usInserted);
    EXPECT_TRUE(p.ds.UpdatesPending());
    // 3 rows, less the deleted A2, plus the new Z9.
    EXPECT_EQ(p.ds.RecordCount(), 3);
    // Undoes all three changes at once: A1 gets its quantity 10 back, A2 returns to its old place
    // and Z9 goes.
    p.ds.CancelUpdates();
    EXPECT_FALSE(p.ds.UpdatesPending());
    QStringList ids;
    for (p.ds.First(); !p.ds.Eof(); p.ds.Next())
        ids << p.f("ID")->AsString() + "/" + p.f("QTY")->AsString();
    EXPECT_EQ(ids, QStringList({"A1/10", "A2/0", "B1/7"}));
    // Without an update object or handler nothing can be applied.
    p.ds.First();
    p.ds.Edit();
    p.f("QTY")->SetAsInteger(1);
    p.ds.Post();
    EXPECT_THROW(p.ds.ApplyUpdates(), EDatabaseError);
    // The failed apply leaves the change in the cache, so it is not lost.
    EXPECT_TRUE(p.ds.UpdatesPending());
}

TEST(DataSet, EmptyDataSetDropsEveryRowAndTellsTheControls)
{
    Products p;
    TDataSource src(&p.ds);
    int changes = 0;
    src.OnDataChange = [&](TDataSource *, TField *) { ++changes; };
    // The set is emptied in the middle of an edit, to show that it drops back to browse instead of
    // staying in an edit without a row.
    p.ds.Edit();
    p.ds.EmptyDataSet();
    EXPECT_EQ(p.ds.State(), dsBrowse);
    EXPECT_TRUE(p.ds.IsEmpty());
    EXPECT_GT(changes, 0);
    // With no row to read, a field gives an empty text and does not raise an error.
    EXPECT_EQ(p.f("ID")->AsString(), "");
    p.ds.AppendRecord({"N1"});
    EXPECT_EQ(p.ds.RecordCount(), 1);
}

TEST(DataSet, ApplyUpdatesThroughTheUpdateRecordHandler)
{
    Products p;
    p.ds.SetCachedUpdates(true);
    p.ds.Edit();
    p.f("QTY")->SetAsInteger(42);
    p.ds.Post();
    p.ds.Last();
    p.ds.Delete();
    QStringList written;
    // Called for each cached change with `ds` showing the row concerned, even a deleted one, whose
    // values can still be read.
    p.ds.OnUpdateRecord = [&](TDataSet *ds, TUpdateKind kind, TUpdateAction &action) {
        written << QString::number(kind) + ":" + ds->FieldByName("ID")->AsString() + ":" +
                       ds->FieldByName("QTY")->OldValue().toString() + ">" +
                       ds->FieldByName("QTY")->AsString();
        // Reports the row as written, so ApplyUpdates takes it out of the cache.
        action = uaApplied;
    };
    p.ds.ApplyUpdates();
    // A1 went from 10 to 42. B1 was deleted without a change of value, so its old and current
    // quantity are both 7. The number in front is the kind: 0 for a changed row, 2 for a deleted
    // one.
    EXPECT_EQ(written, QStringList({"0:A1:10>42", "2:B1:7>7"}));
    EXPECT_FALSE(p.ds.UpdatesPending());
    EXPECT_EQ(p.ds.RecordCount(), 2);
}

// The cache writes rows by their last change; CommitRecord forgets one row's change only (a
// deleted row's included), and a cached new row deleted again leaves nothing to write.
TEST(DataSet, CachedChangesAreWrittenByTheirLastChangeAndCommittedOneByOne)
{
    Products p;
    p.ds.SetCachedUpdates(true);
    auto setQty = [&](const char *id, int qty) {
        // In this lambda a failed ASSERT leaves the lambda only; the test itself goes on.
        ASSERT_TRUE(p.ds.Locate("ID", id));
        p.ds.Edit();
        p.f("QTY")->SetAsInteger(qty);
        p.ds.Post();
    };
    setQty("A1", 1);
    setQty("A2", 2);
    setQty("A1", 3); // changed again: written after A2
    p.ds.AppendRecord({"N1"});
    // AppendRecord left the cursor on N1, so this deletes that row.
    p.ds.Delete(); // the new row goes without a trace
    ASSERT_TRUE(p.ds.Locate("ID", "B1"));
    // Taken before the deletion, because the change must be named by this bookmark after the row
    // has gone.
    const TBookmark b1 = p.ds.GetBookmark();
    p.ds.Delete();
    setQty("A2", 4);
    const TBookmark a2 = p.ds.GetBookmark();

    p.ds.CommitRecord(b1);
    p.ds.CommitRecord(a2);
    p.ds.CommitRecord(a2); // nothing cached for it any more
    EXPECT_TRUE(p.ds.UpdatesPending());
    QStringList written;
    p.ds.OnUpdateRecord = [&](TDataSet *ds, TUpdateKind kind, TUpdateAction &action) {
        written << QString::number(kind) + ":" + ds->FieldByName("ID")->AsString() + ":" +
                       ds->FieldByName("QTY")->AsString();
        action = uaApplied;
    };
    p.ds.ApplyUpdates();
    EXPECT_EQ(written, QStringList({"0:A1:3"}));
    EXPECT_FALSE(p.ds.UpdatesPending());
    // Committing B1 forgot its cached deletion but did not bring the row back, so A1 and A2
    // remain.
    EXPECT_EQ(p.ds.RecordCount(), 2);

    // Without the commits, every change in the order of its last change.
    setQty("A1", 5);
    setQty("A2", 6);
    setQty("A1", 7);
    written.clear();
    p.ds.ApplyUpdates();
    // A1 was changed first but also last, so it is written after A2, once and with its final
    // quantity 7.
    EXPECT_EQ(written, QStringList({"0:A2:6", "0:A1:7"}));
}

// ---- reading columns for totals ------------------------------------------------------------

namespace {

// 150 rows (more than one of the reader's blocks) with a text, an integer, a float, a text
// that is sometimes null and a calculated amount; `situation` then puts the data set in the
// state a window may leave it in.
struct ColumnsCase
{
    const char *name;
    std::function<void(TMemoryDataSet &)> situation;
};

// GoogleTest finds this by its name and argument type, and prints the case by name instead of as
// raw bytes.
void PrintTo(const ColumnsCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReadColumnsTest : public ::testing::TestWithParam<ColumnsCase>
{
};

} // namespace

TEST_P(ReadColumnsTest, GivesWhatRowValueGivesWithoutMovingOrTelling)
{
    TMemoryDataSet ds;
    ds.AddField("ID", ftString, 10);
    ds.AddField("QTY", ftInteger);
    ds.AddField("PRICE", ftFloat);
    ds.AddField("NOTE", ftString, 10);
    ds.AddField("MONEY", ftFloat, 0, fkCalculated);
    ds.OnCalcFields = [](TDataSet *d) {
        d->FieldByName("MONEY")->SetAsFloat(d->FieldByName("QTY")->AsFloat() *
                                            d->FieldByName("PRICE")->AsFloat());
    };
    ds.CreateDataSet();
    // QTY runs through 0 to 6, and NOTE is null in every row whose number divides by 3, so nulls
    // are spread over all the rows.
    for (int i = 0; i < 150; ++i)
        ds.AppendRecord({QStringLiteral("R%1").arg(i), i % 7, i * 0.25 + 0.01,
                         i % 3 ? QVariant(QStringLiteral("n%1").arg(i)) : QVariant()});
    ds.First();
    // Runs before the log and the link are attached, so its own events are not blamed on the
    // reader.
    GetParam().situation(ds);

    const int recNo = ds.RecNo();
    const TDataSetState state = ds.State();
    EventLog events(ds);
    TDataSource source(&ds);
    CountingLink link;
    link.SetDataSource(&source);
    link.changes = link.scrolls = link.editing = 0; // joining an edit tells the link once

    std::vector<TField *> fields;
    for (int k = 0; k < ds.FieldCount(); ++k)
        fields.push_back(ds.Fields(k));
    const size_t n = fields.size();
    int rows = 0;
    // The reader hands over blocks of rows. `values` holds them row after row with n values each,
    // in the order of `fields`, so the pointer moves on by n for each row.
    ds.ReadColumns(fields, [&](int first, int count, const TColumnValue *values) {
        // Blocks must follow each other from row 0 without a gap or an overlap.
        EXPECT_EQ(first, rows);
        for (int row = first; row < first + count; ++row, values += n) {
            for (size_t k = 0; k < n; ++k) {
                const QVariant got = values[k].ToVariant();
                const QVariant want = ds.RowValue(row, fields[k]);
                // Checked apart from the value, since variants of different number types can
                // compare as equal.
                EXPECT_EQ(got.typeId(), want.typeId()) << "row " << row << " " << k;
                EXPECT_TRUE(got == want) << "row " << row << " field " << k << ": "
                                         << got.toString().toStdString() << " / "
                                         << want.toString().toStdString();
                // Checked on its own too, so that a null and an empty text or a zero cannot be
                // taken for each other.
                EXPECT_EQ(values[k].IsNull(), want.isNull()) << "row " << row << " " << k;
            }
            ++rows;
        }
        return true;
    });
    // Counted with ViewRowCount because a row being inserted is read as well, which RecordCount
    // leaves out.
    EXPECT_EQ(rows, ds.ViewRowCount());
    EXPECT_EQ(ds.RecNo(), recNo);
    EXPECT_EQ(ds.State(), state);
    EXPECT_TRUE(events.log.isEmpty()) << events.log.join(",").toStdString();
    EXPECT_EQ(link.changes + link.scrolls + link.editing, 0);

    // The reader stops when told to.
    int calls = 0;
    // The comma counts the call and then returns false, so reading ends after the first block.
    // With no rows the function is not called at all.
    ds.ReadColumns(fields, [&](int, int, const TColumnValue *) { return ++calls, false; });
    EXPECT_EQ(calls, ds.IsEmpty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    States, ReadColumnsTest,
    ::testing::Values(
        ColumnsCase{"Browse", [](TMemoryDataSet &ds) { ds.SetRecNo(70); }},
        ColumnsCase{"Filtered",
                    [](TMemoryDataSet &ds) {
                        // True for the remainders 4, 5 and 6. The 150 rows hold 21 full rounds of
                        // seven, so 63 rows remain and position 40 exists.
                        ds.SetFilter("QTY > 3");
                        ds.SetFiltered(true);
                        ds.SetRecNo(40);
                    }},
        ColumnsCase{"CachedDeletionAndEdit",
                    [](TMemoryDataSet &ds) {
                        ds.SetCachedUpdates(true);
                        ds.SetRecNo(66);
                        ds.Delete();
                        // The row at position 66 has gone, so later rows have moved up by one and
                        // position 100 now holds R100.
                        ds.SetRecNo(100);
                        ds.Edit();
                        ds.FieldByName("PRICE")->SetAsFloat(7.5);
                        ds.Post();
                        // Moves away from the changed row, so its new price has to come from the
                        // stored rows and not from the current one.
                        ds.First();
                    }},
        ColumnsCase{"RowInEdit",
                    [](TMemoryDataSet &ds) {
                        ds.SetRecNo(90);
                        ds.Edit();
                        // Left unposted on purpose: the reader must give the values being edited,
                        // and MONEY from them, 12 * 99.5 = 1194.
                        ds.FieldByName("PRICE")->SetAsFloat(99.5);
                        ds.FieldByName("NOTE")->Clear();
                        ds.FieldByName("QTY")->SetAsString("12");
                    }},
        ColumnsCase{"RowBeingInserted",
                    [](TMemoryDataSet &ds) {
                        ds.SetRecNo(130);
                        // The new row appears in the middle of the view, making 151 rows, and has
                        // a price but no ID or quantity.
                        ds.Insert();
                        ds.FieldByName("PRICE")->SetAsFloat(1.125);
                    }},
        ColumnsCase{"EmptyRowAppended", [](TMemoryDataSet &ds) { ds.Append(); }},
        ColumnsCase{"NoRows", [](TMemoryDataSet &ds) { ds.EmptyDataSet(); }}),
    [](const ::testing::TestParamInfo<ColumnsCase> &info) {
        // The name becomes part of the test's name, so each case needs its own, made of letters,
        // digits or underscores.
        return std::string(info.param.name);
    });
