#pragma once
#include <QString>

class TQXNDBGrid;
class TQXQuery;

// What every list window does alike with its grid: the current user's stored column layout
// under `formName` in `layoutTable`, the query laying its columns out through the grid, and the
// right mouse button offering the default columns back.
void SetUpListGrid(TQXNDBGrid *grid, TQXQuery *query, const QString &formName,
                   const QString &layoutTable);
