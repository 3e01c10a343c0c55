// duzazor-install <data folder>: the alias file and the database with its tables.
#include "platform/db/Install.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: duzazor-install <data folder>\n";
        return 2;
    }
    return db::runInstallation(args.at(1), QStringLiteral(DUZAZOR_SCHEMA_DIR), err);
}
