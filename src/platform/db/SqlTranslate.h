#pragma once
#include <QString>

// The engine's local SQL, as the program writes it, turned into SQLite's dialect just before a
// statement is prepared. Everything else passes unchanged (names, aliases, parameters, case).
//
//   'MM/DD/YYYY' (a quoted date, month first)   -> 'YYYY-MM-DD'
//   SUBSTRING(x FROM a FOR b), SUBSTRING(x FROM a) -> substr(x, a, b), substr(x, a)
//   EXTRACT(YEAR|MONTH|DAY FROM x)               -> CAST(strftime('%Y'|'%m'|'%d', x) AS INTEGER)
//   TRIM(BOTH|LEADING|TRAILING [c] FROM x)       -> trim|ltrim|rtrim(x[, c])
//   CAST(x AS CHAR(n)|VARCHAR(n)|DATE)           -> CAST(x AS TEXT)
//   CAST(x AS FLOAT)                             -> CAST(x AS REAL)
//   CREATE TABLE: every text column (VARCHAR(n), CHAR(n), MEMO) gets the GBK collation, is
//   never NULL (a NULL becomes its default '') and, with a width, a check that its value is
//   at most n GBK bytes. The declared types stay as written (the data sets read them).
// UPPER, LOWER, || and the rest of the statements' SQL are SQLite's already.
namespace db {

QString translateSql(const QString &sql);

} // namespace db
