/*
 * Converts between UTF-16 text and GBK bytes, measures and cuts text by byte width, and orders
 * texts by their GBK codes. Conversion and ordering read two lookup tables that are filled through
 * iconv on first use and not changed afterwards. Width and cutting work from the code unit alone,
 * without the tables. Both compare functions share one routine that walks UTF-8 directly, so a
 * caller that already holds UTF-8 needs no QString.
 */
#include "platform/text/Gbk.h"

#include <iconv.h>

#include <array>
#include <cstring>
#include <memory>

namespace gbk {
namespace {

// Both directions for the whole BMP, built once through iconv: code point -> GBK code
// (0 = not in GBK; a one-byte character keeps its byte), and double-byte GBK code -> code
// point (0 = none). Besides ASCII the code page has one one-byte character: 0x80, the euro
// sign.
struct Tables
{
    std::array<quint16, 0x10000> toGbk{};
    std::array<quint16, 0x10000> fromGbk{};
    quint16 from80 = 0; // the code point of the byte 0x80 (0 = none)

    Tables()
    {
        iconv_t cd = iconv_open("GBK", "UTF-16LE");
        if (cd == reinterpret_cast<iconv_t>(-1))
            return;
        for (uint cp = 0; cp < 0x10000; ++cp) {
            if (cp < 0x80) {
                toGbk[cp] = static_cast<quint16>(cp);
                continue;
            }
            // Surrogates are halves of a pair, not characters; their entries stay 0, so a lone one
            // counts as not encodable.
            if (cp >= 0xD800 && cp < 0xE000)
                continue;
            // Low byte first, as UTF-16LE asks: U+4E2D goes in as 2D 4E and comes out as D6 D0,
            // stored as code 0xD6D0.
            char in[2] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8)};
            unsigned char out[4] = {};
            char *inp = in;
            char *outp = reinterpret_cast<char *>(out);
            size_t inLeft = 2, outLeft = sizeof out;
            // Returns the converter to its initial state, so that a failed character before this
            // one leaves nothing behind.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1))
                continue;
            if (sizeof out - outLeft == 1 && out[0] == 0x80) {
                toGbk[cp] = 0x80;
                if (!from80)
                    from80 = static_cast<quint16>(cp);
                continue;
            }
            if (sizeof out - outLeft != 2 || out[0] < 0x81)
                continue;
            const quint16 code = static_cast<quint16>(out[0] << 8 | out[1]);
            toGbk[cp] = code;
            // Code points are visited in rising order, so if several share a code, the lowest is
            // the one decoding gives back.
            if (!fromGbk[code])
                fromGbk[code] = static_cast<quint16>(cp);
        }
        iconv_close(cd);
    }
};

const Tables &tables()
{
    // Built by the first caller; C++ makes other threads wait until the constructor has finished.
    static const Tables t;
    return t;
}

// Sort key of one code point: the GBK bytes as a number, ASCII shifted so that it orders
// against double-byte codes the way their bytes do; characters outside GBK sort last.
inline uint sortKey(uint cp)
{
    if (cp < 0x80)
        return cp << 8;
    if (cp < 0x10000) {
        // 'A' (0x41) gets 0x4100 and U+4E2D gets 0xD6D0, so both compare by their first byte. The
        // one-byte code 0x80 becomes 0x8000, below the double-byte codes, which start at 0x81.
        if (const quint16 code = tables().toGbk[cp])
            return code < 0x100 ? uint(code) << 8 : code;
    }
    // GBK keys stay below 0x10000, so this sum lies above them and keeps such characters in code
    // point order among themselves.
    return 0x10000 + cp;
}

// Decodes one code point from UTF-8 at p (bounds-checked); malformed bytes read as U+FFFD.
inline uint nextUtf8(const unsigned char *&p, const unsigned char *end)
{
    // The first byte is read without a check, so the caller must make sure that p is not at the
    // end.
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    // The lead byte keeps its payload bits: for E4 B8 AD, extra is 2 and the mask 0x0F, leaving 4;
    // the two following bytes make it 0x138 and then 0x4E2D.
    uint cp = c & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The byte that breaks the sequence is not consumed, so the next call starts with it.
        if (p == end || (*p & 0xC0) != 0x80)
            return 0xFFFD;
        cp = cp << 6 | (*p++ & 0x3F);
    }
    return cp;
}

} // namespace

QByteArray encode(const QString &text, bool *ok)
{
    const Tables &t = tables();
    QByteArray out;
    out.reserve(text.size() * 2);
    bool good = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is one character outside the tables, so it becomes a single '?' and
        // both units are skipped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            out.append('?');
            good = false;
            continue;
        }
        const quint16 code = t.toGbk[c.unicode()];
        if (c.unicode() < 0x80 || code == 0x80) {
            out.append(static_cast<char>(code));
        } else if (code) {
            out.append(static_cast<char>(code >> 8));
            out.append(static_cast<char>(code & 0xFF));
        } else {
            out.append('?');
            good = false;
        }
    }
    if (ok)
        *ok = good;
    return out;
}

QString decode(const QByteArray &bytes, bool *ok)
{
    const Tables &t = tables();
    QString out;
    out.reserve(bytes.size());
    bool good = true;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (b < 0x80) {
            out.append(QChar(b));
            continue;
        }
        if (b == 0x80 && t.from80) {
            out.append(QChar(t.from80));
            continue;
        }
        // Two bytes are consumed just when the table knows the pair. Otherwise the lead byte alone
        // becomes U+FFFD and the next byte is read afresh: 81 20 gives U+FFFD and a space.
        if (b >= 0x81 && b <= 0xFE && i + 1 < bytes.size()) {
            const auto lo = static_cast<unsigned char>(bytes.at(i + 1));
            if (const quint16 cp = t.fromGbk[b << 8 | lo]) {
                out.append(QChar(cp));
                ++i;
                continue;
            }
        }
        out.append(QChar(0xFFFD));
        good = false;
    }
    if (ok)
        *ok = good;
    return out;
}

int charByteLength(QChar c)
{
    return c.unicode() < 0x80 ? 1 : 2;
}

// Counts UTF-16 units, so a surrogate pair adds 4, although encode() writes one '?' for it.
int byteLength(const QString &text)
{
    int n = 0;
    for (const QChar c : text)
        n += charByteLength(c);
    return n;
}

QString cutToBytes(const QString &text, int maxBytes)
{
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size()
                          && text.at(i + 1).isLowSurrogate();
        // A pair weighs 4, as in byteLength(), and is taken or left whole. With 'A' followed by
        // U+4E2D, a limit of 2 keeps just 'A' and a limit of 3 keeps both.
        const int w = pair ? 4 : charByteLength(text.at(i));
        if (used + w > maxBytes)
            break;
        used += w;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

bool isEncodable(const QString &text)
{
    bool ok = true;
    encode(text, &ok);
    return ok;
}

int compare(const QString &a, const QString &b)
{
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return compareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

// Lengths are in bytes and no terminator is needed.
int compareUtf8(const void *a, int aLen, const void *b, int bLen)
{
    auto *pa = static_cast<const unsigned char *>(a);
    auto *pb = static_cast<const unsigned char *>(b);
    const unsigned char *ea = pa + aLen, *eb = pb + bLen;
    while (pa != ea && pb != eb) {
        // Equal ASCII runs need no table.
        if (*pa < 0x80 && *pa == *pb) {
            ++pa;
            ++pb;
            continue;
        }
        const uint ka = sortKey(nextUtf8(pa, ea));
        const uint kb = sortKey(nextUtf8(pb, eb));
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    // One text has run out with no difference found: the shorter one sorts first, and two that end
    // together are equal.
    if (pa == ea)
        return pb == eb ? 0 : -1;
    return 1;
}

} // namespace gbk
