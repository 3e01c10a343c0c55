#pragma once
#include <QString>

// Passwords of SYS_USER_TABLE: stored as salted slow hashes (Argon2id in libsodium's string
// form, which carries its own salt and costs) and compared as typed, blanks included. A stored
// value that is not such a hash is a clear-text password from an older database; it still
// logs on, and the caller then replaces it by its hash.

enum class TPasswordCheck {
    Mismatch,    // wrong password
    Match,       // the typed password matches the stored hash
    MatchLegacy, // the typed password equals a stored clear text: store HashPassword() now
};

// The stored form of a typed password. Raises Exception when the hash cannot be made
// (out of memory).
QString HashPassword(const QString &typed);

// Whether a stored value is a password hash (else it is a clear text of an older database).
bool IsPasswordHash(const QString &stored);

// Checks a typed password against the stored value.
TPasswordCheck CheckPassword(const QString &typed, const QString &stored);
