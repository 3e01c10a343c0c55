#include "platform/db/Functions.h"

#include "platform/text/Gbk.h"

#include <sqlite3.h>

namespace db {
namespace {

// Equal leading bytes are equal characters; the order is decided at the first character that
// differs, and between two ASCII characters it is their byte order.
int collateGbk(void *, int aLen, const void *a, int bLen, const void *b)
{
    const auto *pa = static_cast<const unsigned char *>(a);
    const auto *pb = static_cast<const unsigned char *>(b);
    const int n = aLen < bLen ? aLen : bLen;
    int i = 0;
    while (i < n && pa[i] == pb[i])
        ++i;
    if (i == n)
        return aLen - bLen;
    if (pa[i] < 0x80 && pb[i] < 0x80)
        return int(pa[i]) - int(pb[i]);
    while (i > 0 && (pa[i] & 0xC0) == 0x80) // back to the start of the differing character
        --i;
    return gbk::compareUtf8(pa + i, aLen - i, pb + i, bLen - i);
}

void widthFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const auto *text = sqlite3_value_text(argv[0]);
    const int len = sqlite3_value_bytes(argv[0]);
    sqlite3_result_int(ctx, gbkWidthUtf8(text, len));
}

} // namespace

int gbkWidthUtf8(const unsigned char *text, int length)
{
    int width = 0;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        if (c < 0x80)
            width += 1;
        else if (c >= 0xF0)
            width += 4;
        else if (c >= 0xC0)
            width += 2;
        // continuation bytes add nothing
    }
    return width;
}

int registerFunctions(sqlite3 *handle)
{
    int rc = sqlite3_create_collation(handle, kGbkCollation, SQLITE_UTF8, nullptr, collateGbk);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(handle, kWidthFunction, 1,
                                     SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                     nullptr, widthFunction, nullptr, nullptr);
    return rc;
}

} // namespace db
