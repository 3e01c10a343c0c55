// duzazor: the program.
#include "report/designer/KeslonFormUnit.h"
#include "shell/startup/StartupUnit.h"

int main(int argc, char **argv)
{
    // A template file named on the command line opens in every designer window.
    if (argc > 1)
        TKeslonForm::CommandLineTemplate() = QString::fromLocal8Bit(argv[1]);
    return RunStartup(argc, argv);
}
