#pragma once
#include <QString>

#include <set>

// The 63 per-user layout tables the windows name (upper case): the grids keep their column
// layouts there and use no other table in a statement; the users window clears a user's rows
// in all of them.
const std::set<QString> &layoutTables();
