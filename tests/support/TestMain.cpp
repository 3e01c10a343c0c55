// The main of every test program: the program's application object on the offscreen platform,
// then GoogleTest.
#include "platform/ui/Application.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test program has runtime and temporary folders of its own (handed down to the
    // copies of itself it starts), so that the single-instance lock and socket of a copy of the
    // program running on this machine, or of another test program, are never in the way.
    std::unique_ptr<QTemporaryDir> own;
    if (qEnvironmentVariableIsEmpty("DUZAZOR_TEST_FOLDERS")) {
        own = std::make_unique<QTemporaryDir>();
        if (own->isValid()) {
            const QByteArray path = own->path().toLocal8Bit();
            qputenv("XDG_RUNTIME_DIR", path);
            qputenv("TMPDIR", path);
            qputenv("DUZAZOR_TEST_FOLDERS", path);
            // The registry file too: test programs running side by side never see what
            // another one remembered (a find condition, a window's place).
            if (qEnvironmentVariableIsEmpty("DUZAZOR_REGISTRY_FILE"))
                qputenv("DUZAZOR_REGISTRY_FILE", path + "/registry.ini");
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    ui::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
