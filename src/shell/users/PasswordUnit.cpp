/*
 * Turns typed passwords into libsodium hash strings and checks typed text against a stored value;
 * both paths run initSodium first.
 */
#include "shell/users/PasswordUnit.h"

#include "platform/base/Exceptions.h"

#include <sodium.h>

namespace {

void initSodium()
{
    // sodium_init() returns 0 on the first success, 1 when the library is already set up and -1 on
    // failure. The static keeps the result, so after a failure each later call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Exception(QStringLiteral("libsodium cannot be initialised"));
}

} // namespace

// A fresh random salt goes into each result: the same text hashed twice gives two different
// strings, so compare with CheckPassword and not with ==.
QString HashPassword(const QString &typed)
{
    initSodium();
    const QByteArray bytes = typed.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Exception(QStringLiteral("password hash failed"));
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)) ||
           stored.startsWith(QLatin1String(crypto_pwhash_argon2i_STRPREFIX));
}

TPasswordCheck CheckPassword(const QString &typed, const QString &stored)
{
    initSodium();
    const QByteArray bytes = typed.toUtf8();
    if (IsPasswordHash(stored)) {
        const QByteArray hash = stored.toLatin1();
        return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                        quint64(bytes.size())) == 0
                   ? TPasswordCheck::Match
                   : TPasswordCheck::Mismatch;
    }
    const QByteArray old = stored.toUtf8();
    // sodium_memcmp takes one length for both buffers, so the sizes, counted in UTF-8 bytes, must
    // be equal first.
    if (old.size() == bytes.size() &&
        sodium_memcmp(old.constData(), bytes.constData(), size_t(bytes.size())) == 0)
        return TPasswordCheck::MatchLegacy;
    return TPasswordCheck::Mismatch;
}
