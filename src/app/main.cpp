// duzazor: the program. The start-up sequence runs here once it is built; until then the
// application object starts and ends cleanly.
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("晴川duzazor");
    return 0;
}
