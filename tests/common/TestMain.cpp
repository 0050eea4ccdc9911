#include "TestSupport.h"
#include "widgets/LotteryApplication.h"

#include <gtest/gtest.h>

// The main of every test program. Each suite runs inside the program's own application object
// (windows, text measured and drawn, Qt's translations as the player sees them), on Qt's
// offscreen platform unless the caller names another: listing the tests at build time
// happens without a display too. A suite that needs more sets it up in its own files, with
// a fixture or a GoogleTest environment, never with a main of its own.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    LotteryApplication app(argc, argv);
    // No test ever waits for a person: dialogs are answered unless a test scripts them.
    ScriptedDialogs::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
