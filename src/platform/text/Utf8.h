#pragma once
#include <QString>

// A UTF-8 text of the source (a literal, or a text field of a configuration table) as a
// QString; the program's captions and messages are written so.
inline QString u8(const char *text)
{
    return QString::fromUtf8(text);
}
