/*
 * Holds the program's one set of dialog factories, empty until installed.
 */
#include "Fun/QXDialogLinks.h"

TDialogFactories &DialogFactories()
{
    static TDialogFactories factories;
    return factories;
}
