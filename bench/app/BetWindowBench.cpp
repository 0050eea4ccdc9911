// The bet window as a player feels it: a wheel of 20,000 tickets over 20 reds opened in
// the window and played with every blue, and a blue taken off and put back (the count, the
// price and the comparison made anew and painted). Runs on Qt's offscreen platform; the
// budget is 100 ms for the window filled.
#include "bet/ufrmBet.h"
#include "db/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <bit>

namespace {

constexpr int Tickets = 20000;

// The ball pictures the window shows, in a temporary application folder.
class BallFolder
{
public:
    BallFolder()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Data/balls"));
        for (int n = 1; n <= 33; ++n)
            for (const char *colour : {"red", "blue", "white"}) {
                QImage image(36, 36, QImage::Format_ARGB32);
                image.fill(Qt::gray);
                image.save(m_dir.path()
                    + QStringLiteral("/Data/balls/%1%2.png")
                          .arg(QLatin1String(colour))
                          .arg(n, 2, 10, QLatin1Char('0')));
            }
        AppPaths::setApplicationDirOverride(m_dir.path());
    }
    ~BallFolder() { AppPaths::setApplicationDirOverride(QString()); }

private:
    QTemporaryDir m_dir;
};

// 20,000 rows of six ordinals out of 20, spread by a fixed generator, for reds 01 .. 20.
Computation computation()
{
    Computation c;
    c.formula.title = QStringLiteral("选20 中6保5 20000注");
    c.formula.xuan = 20;
    c.formula.zhong = 6;
    c.formula.bao = 5;
    c.formula.zhu = Tickets;
    for (int n = 1; n <= 20; ++n)
        c.chosen << n;
    quint64 state = 88172645463325252ull;
    while (c.tickets.size() < Tickets) {
        quint64 mask = 0;
        while (std::popcount(mask) < 6) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            mask |= quint64(1) << (1 + state % 20);
        }
        Ticket ticket {};
        std::size_t k = 0;
        for (int n = 1; n <= 20; ++n)
            if (mask >> n & 1)
                ticket[k++] = n;
        c.tickets << ticket;
        c.formula.rows << FormulaRow {int(c.tickets.size()), ticket};
    }
    return c;
}

void BM_OpenWith20000Tickets(benchmark::State &state)
{
    BallFolder balls;
    TfrmBet window;
    const Computation c = computation();
    window.btnAllBluesClick();
    for (auto _ : state) {
        window.openFor(c);
        QCoreApplication::processEvents(); // lays out and paints the window
    }
    state.counters["plays"] = double(window.currentBet().plays());
}
BENCHMARK(BM_OpenWith20000Tickets)->Unit(benchmark::kMillisecond);

void BM_ABlueClicked20000x16(benchmark::State &state)
{
    BallFolder balls;
    TfrmBet window;
    window.openFor(computation());
    window.btnAllBluesClick();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.imgBlueClick(16);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ABlueClicked20000x16)->Unit(benchmark::kMillisecond);

} // namespace
