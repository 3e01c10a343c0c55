#pragma once
#include "Fun/QXStockUnit.h"

#include <functional>

class QWidget;
class TQXQuery;

// The copy command of every bill entry window (purchase, sale, in/out): a new bill, not
// approved, with the current bill's header and all its lines under a new record id and
// number. Header and lines are written in one transaction: a line that cannot be posted (an
// engine error, or No to the line's own stock question) leaves no part of the copy, and the
// old bill stays current.
struct TBillCopy
{
    TBillFamily Family = TBillFamily::Purchase;
    QWidget *Owner = nullptr;
    TQXQuery *Header = nullptr; // the bill list (the entry window's header data set)
    TQXQuery *Lines = nullptr;  // the entry window's line data set
    bool AutoNumbering = false; // else the number is asked in TSetBillIDForm
    // Opens the lines of the header's current bill (the entry window's ReloadLines).
    std::function<void()> ReloadLines;
    // Runs before each line is appended (scopes the line counter to the new bill).
    std::function<void()> BeforeLineAppend;
};

// True when the copy was written; it is then the current bill and its lines are shown.
bool CopyCurrentBill(const TBillCopy &copy);
