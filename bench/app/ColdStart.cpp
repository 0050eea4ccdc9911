// Cold start of the program: a fresh process that ends as soon as its main window has
// been shown (lottery --quit-when-shown), timed from the outside, in both layouts:
//
//   portable   the built program with its Data/ folder beside it (build/bin)
//   installed  the install rules' tree (cmake --install into a temporary prefix), with
//              the player's folders in a temporary home; the first start, which copies
//              the formula database, happens before the timing
//   bare_qt    for scale: a bare Qt main window holding a table, shown the same way
//
// Without a DISPLAY the processes run on Qt's offscreen platform.
#include "bench/common/BenchMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Ends once the window has painted the first time, as the program's --quit-when-shown
// does, saying "shown" on standard output at that moment.
class FirstPaint final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

int runBareWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *table = new QTableWidget(20, 8, &window);
    window.setCentralWidget(table);
    window.installEventFilter(new FirstPaint(&window));
    QTimer::singleShot(10000, &app, &QCoreApplication::quit);
    window.showMaximized();
    return app.exec();
}

// "startup_bench --bare" is the bare window; the main runs it before any application object.
const BenchHelperProcess bareWindow("--bare", runBareWindow);

// This program, started again for its bare window.
QString self()
{
    return QCoreApplication::applicationFilePath();
}

QProcessEnvironment environment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The per-user folders of both layouts stay out of the real home.
    env.insert(QStringLiteral("HOME"), home);
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    return env;
}

bool runOnce(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
    return child.waitForFinished(30000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

void timeStarts(benchmark::State &state, const QString &program, const QStringList &arguments, const QString &home)
{
    const QProcessEnvironment env = environment(home);
    if (!runOnce(program, arguments, env)) { // the first start, and the file cache warm for every layout alike
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state)
        if (!runOnce(program, arguments, env))
            state.SkipWithError("the program did not start");
}

const QStringList QuitWhenShown {QStringLiteral("--quit-when-shown")};

void BM_ColdStartBareQtWindow(benchmark::State &state)
{
    QTemporaryDir home;
    timeStarts(state, self(), {QStringLiteral("--bare")}, home.path());
}

void BM_ColdStartPortable(benchmark::State &state)
{
    QTemporaryDir home;
    timeStarts(state, QStringLiteral(LOTTERY_BIN_DIR "/lottery"), QuitWhenShown, home.path());
}

void BM_ColdStartInstalled(benchmark::State &state)
{
    QTemporaryDir prefix;
    QTemporaryDir home;
    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    install.setStandardOutputFile(QProcess::nullDevice());
    install.start(QStringLiteral(LOTTERY_CMAKE_COMMAND),
        {QStringLiteral("--install"), QStringLiteral(LOTTERY_BUILD_DIR), QStringLiteral("--prefix"), prefix.path()});
    if (!install.waitForFinished(120000) || install.exitCode() != 0) {
        state.SkipWithError("cmake --install failed");
        return;
    }
    timeStarts(state, prefix.path() + QStringLiteral("/bin/lottery"), QuitWhenShown, home.path());
    if (!QFile::exists(home.path() + QStringLiteral("/.local/share/" LOTTERY_PACKAGE "/lottery.mdb")))
        state.SkipWithError("the installed program made no formula database of the player's");
}

// The bare window and the program started in turns, 25 pairs, so that whatever else the
// machine does falls on both alike; the medians of each and their ratio are the figures,
// to the end of the process and to the first paint (what the player waits for).
void BM_ColdStartPortableAgainstBareInPairs(benchmark::State &state)
{
    QTemporaryDir home;
    const QProcessEnvironment env = environment(home.path());
    const QString program = QStringLiteral(LOTTERY_BIN_DIR "/lottery");
    struct Times
    {
        double shown = -1; // to the first paint, as the process says
        double ended = -1; // to the end of the process
    };
    const auto timed = [&](const QString &which, const QStringList &arguments) {
        Times t;
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        child.start(which, arguments);
        while (t.shown < 0 && child.waitForReadyRead(30000))
            if (child.readAll().contains("shown"))
                t.shown = double(clock.nsecsElapsed()) / 1e6;
        if (child.waitForFinished(30000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
            t.ended = double(clock.nsecsElapsed()) / 1e6;
        return t;
    };
    if (timed(program, QuitWhenShown).ended < 0 || timed(self(), {QStringLiteral("--bare")}).ended < 0) {
        state.SkipWithError("the program did not start");
        return;
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    for (auto _ : state) {
        std::vector<double> bareShown, bareEnded, shown, ended;
        for (int pair = 0; pair < 25; ++pair) {
            const Times bare = timed(self(), {QStringLiteral("--bare")});
            const Times portable = timed(program, QuitWhenShown);
            if (bare.shown < 0 || bare.ended < 0 || portable.shown < 0 || portable.ended < 0) {
                state.SkipWithError("the program did not start");
                return;
            }
            bareShown.push_back(bare.shown);
            bareEnded.push_back(bare.ended);
            shown.push_back(portable.shown);
            ended.push_back(portable.ended);
        }
        state.counters["bare_ms"] = median(bareEnded);
        state.counters["portable_ms"] = median(ended);
        state.counters["ratio"] = median(ended) / median(bareEnded);
        state.counters["bare_shown_ms"] = median(bareShown);
        state.counters["portable_shown_ms"] = median(shown);
        state.counters["shown_ratio"] = median(shown) / median(bareShown);
    }
}

void configure(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_ColdStartBareQtWindow)->Apply(configure);
BENCHMARK(BM_ColdStartPortable)->Apply(configure);
BENCHMARK(BM_ColdStartInstalled)->Apply(configure);
BENCHMARK(BM_ColdStartPortableAgainstBareInPairs)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
