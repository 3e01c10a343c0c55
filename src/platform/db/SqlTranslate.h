#pragma once
#include <QString>

namespace db {

// The engine's local SQL as the program writes it, turned into SQLite's dialect.
QString translateSql(const QString &sql);

} // namespace db
