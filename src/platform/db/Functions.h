#pragma once

struct sqlite3;

namespace db {

// Name of the collation text columns get: the order of the GBK bytes.
inline constexpr const char *kGbkCollation = "GBK";
// Name of the function the width checks call: the width of a text in GBK bytes.
inline constexpr const char *kWidthFunction = "gbk_width";

// Registers the collation and functions the tables rely on, on any SQLite connection (the
// layer's own and, in tools and benchmarks, a bare one on the same file).
int registerFunctions(sqlite3 *handle);

// Width in GBK bytes of UTF-8 text: ASCII 1, every other character of the BMP 2, a character
// beyond it 4 (as gbk::byteLength counts it).
int gbkWidthUtf8(const unsigned char *text, int length);

} // namespace db
