// duzazor-install <data folder>: the alias file and the database with its tables.
#include "report/template/FirstRunTemplates.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    // A console tool: the template layout measures text, which needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: duzazor-install <data folder>\n";
        return 2;
    }
    return InstallProgram(args.at(1), QStringLiteral(DUZAZOR_SCHEMA_DIR), err);
}
