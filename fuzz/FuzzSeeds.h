#pragma once
// Seed inputs of the fuzz targets: with DUZAZOR_FUZZ_SEEDS=<folder> in the environment, a target
// writes its seeds there when it starts.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <functional>

namespace fuzzseeds {

using Save = std::function<void(const QString &name, const QByteArray &bytes)>;

inline void writeIfAsked(const std::function<void(const Save &)> &write)
{
    const QByteArray folder = qgetenv("DUZAZOR_FUZZ_SEEDS");
    if (folder.isEmpty())
        return;
    const QDir dir(QString::fromLocal8Bit(folder));
    QDir().mkpath(dir.path());
    write([&](const QString &name, const QByteArray &bytes) {
        QFile out(dir.filePath(name));
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    });
}

} // namespace fuzzseeds
