#pragma once
#include <QFont>
#include <QString>

namespace report {

// The installed family that draws a family named by a report design. A family the machine has is
// kept; the Windows Chinese families (宋体, 黑体, 楷体_GB2312, 隶书 ...) and any other missing
// family map to an installed CJK family, so that Chinese text is always legible.
QString installedFamily(const QString &family);

// `font` with its family mapped as above.
QFont installedFont(const QFont &font);

} // namespace report
