#pragma once
#include <initializer_list>

class TDataSet;
class TQXChild;

// The bound controls write the text still pending in them (a box writes its text only when it
// is left) into the rows being edited: those of the data sets `child` looks after and of
// `others`. The save command of every base form runs it before the window's own checks, so
// that a save by its key checks what a clicked save does.
void UpdatePendingRecords(const TQXChild &child, std::initializer_list<TDataSet *> others = {});
