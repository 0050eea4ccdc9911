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
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

QString self;

int runBareWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *table = new QTableWidget(20, 8, &window);
    window.setCentralWidget(table);
    window.showMaximized();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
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
    timeStarts(state, self, {QStringLiteral("--bare")}, home.path());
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
// machine does falls on both alike; the medians of each and their ratio are the figures.
void BM_ColdStartPortableAgainstBareInPairs(benchmark::State &state)
{
    QTemporaryDir home;
    const QProcessEnvironment env = environment(home.path());
    const QString program = QStringLiteral(LOTTERY_BIN_DIR "/lottery");
    const auto timed = [&](const QString &which, const QStringList &arguments) {
        QElapsedTimer clock;
        clock.start();
        return runOnce(which, arguments, env) ? double(clock.nsecsElapsed()) / 1e6 : -1.0;
    };
    if (timed(program, QuitWhenShown) < 0 || timed(self, {QStringLiteral("--bare")}) < 0) {
        state.SkipWithError("the program did not start");
        return;
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    for (auto _ : state) {
        std::vector<double> bare, portable;
        for (int pair = 0; pair < 25; ++pair) {
            bare.push_back(timed(self, {QStringLiteral("--bare")}));
            portable.push_back(timed(program, QuitWhenShown));
        }
        if (*std::min_element(bare.begin(), bare.end()) < 0
            || *std::min_element(portable.begin(), portable.end()) < 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        state.counters["bare_ms"] = median(bare);
        state.counters["portable_ms"] = median(portable);
        state.counters["ratio"] = median(portable) / median(bare);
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

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return runBareWindow(argc, argv);
    QCoreApplication app(argc, argv);
    self = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
