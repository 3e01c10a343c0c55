// duzazor: the program.
#include "shell/startup/StartupUnit.h"

int main(int argc, char **argv)
{
    return RunStartup(argc, argv);
}
