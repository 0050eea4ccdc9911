// Cold start of the program: a fresh process that starts the way the program does and
// ends as soon as its main window has been shown, timed from the outside.
#include "app/Startup.h"
#include "app/ufrmMain.h"
#include "db/ADOHelper.h"
#include "db/AppPaths.h"
#include "widgets/LotteryApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

int runChild(int argc, char **argv)
{
    LotteryApplication app(argc, argv);
    ADOHelper::PrepareConnection(QStringLiteral("access"));
    ProgramWindows windows;
    windows.frmMain->showMaximized();
    QTimer::singleShot(0, &app, &QCoreApplication::quit); // after the first show has been processed
    return app.exec();
}

QString self;

void BM_ColdStartToShownWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!env.contains(QStringLiteral("DISPLAY")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(self, {QStringLiteral("--child")});
        if (!child.waitForFinished(30000) || child.exitCode() != 0)
            state.SkipWithError("the program did not start");
    }
}
BENCHMARK(BM_ColdStartToShownWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) {
        // The child runs against the built program's Data/ folder.
        AppPaths::setApplicationDirOverride(QStringLiteral(LOTTERY_BIN_DIR));
        return runChild(argc, argv);
    }
    QCoreApplication app(argc, argv);
    self = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
