#include "app/CommandLine.h"
#include "app/Startup.h"
#include "app/ufrmMain.h"
#include "widgets/LotteryApplication.h"
#include "widgets/WindowPlacement.h"

#include <QTimer>

#include <optional>

int main(int argc, char **argv)
{
    if (const std::optional<int> status = CommandLine::answerInformation(argc, argv))
        return *status;
    Startup::prepareKeyEarly();
    std::optional<LotteryApplication> app;
    {
        DisplayGuard guard;
        app.emplace(argc, argv);
    }
    const std::optional<CommandLine::Options> options = CommandLine::read(LotteryApplication::arguments());
    if (!options)
        return CommandLine::UsageStatus;
    app->setDesktopFileName(QStringLiteral(LOTTERY_APP_ID));

    Startup::prepareData();
    ProgramWindows windows;
    // Shown maximized as always; the restored size and position are the player's from last time.
    WindowPlacement::restoreGeometry(windows.frmMain.get(), QStringLiteral("main"));
    if (options->quitWhenShown)
        Startup::quitAfterFirstPaint(windows.frmMain.get());
    windows.frmMain->showMaximized();
    // What the saved bets won since the last start, once the window is up.
    if (!options->quitWhenShown)
        QTimer::singleShot(
            0, windows.frmMain.get(), Guarded([main = windows.frmMain.get()] { main->NoticeSettledDraws(); }));
    const int status = LotteryApplication::exec();
    WindowPlacement::saveGeometry(windows.frmMain.get(), QStringLiteral("main"));
    return status;
}
