// duzazor: the program.
#include "shell/StartupUnit.h"

int main(int argc, char **argv)
{
    return RunStartup(argc, argv);
}
