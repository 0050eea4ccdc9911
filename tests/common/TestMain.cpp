#include "TestSupport.h"
#include "widgets/LotteryApplication.h"

#include <gtest/gtest.h>

// Every window test runs inside the real application object, on Qt's offscreen platform.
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
