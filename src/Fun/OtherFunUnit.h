#pragma once
#include <QString>

// An amount in Chinese capital numerals for printed bills ("贰仟叁佰肆拾伍元陆角整").
// `text` is the amount as text, optionally with a leading "-"; a zero amount gives the empty
// text. More than twelve integer digits are reported with a prompt and left out.
QString MoneyToChinese(const QString &text);
