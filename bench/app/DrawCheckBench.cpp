// The draw check as a player feels it: 20,000 tickets played with all 16 blues, checked
// against a draw and shown in the draw-check window (its statements, the summary by level
// and the table of plays painted), and the switch to the winning plays only. Runs on Qt's
// offscreen platform; the budget is 50 ms for a check with its window filled. Also the text
// of such a check for the clipboard and the export.
#include "db/AppPaths.h"
#include "drawcheck/DrawCheckModel.h"
#include "drawcheck/DrawCheckText.h"
#include "drawcheck/DrawCheckWindow.h"
#include "drawcheck/WinTable.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <bit>
#include <memory>

namespace {

constexpr int Tickets = 20000;

// The blue pictures the window shows, in a temporary application folder.
class BallFolder
{
public:
    BallFolder()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Data/balls"));
        for (int n = 1; n <= 16; ++n)
            for (const char *colour : {"blue", "white"}) {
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

// Today's levels, as the set-up seeds them.
std::shared_ptr<const PrizeTable> todaysRules()
{
    const auto rule = [](int red, bool blue, int level, const char *name, std::optional<qint64> amount) {
        return PrizeRule {red, blue, level, QString::fromUtf8(name), amount};
    };
    return std::make_shared<const PrizeTable>(QList<PrizeRule> {rule(6, true, 1, "一等奖", {}),
        rule(6, false, 2, "二等奖", {}), rule(5, true, 3, "三等奖", 3000), rule(5, false, 4, "四等奖", 200),
        rule(4, true, 4, "四等奖", 200), rule(4, false, 5, "五等奖", 10), rule(3, true, 5, "五等奖", 10),
        rule(2, true, 6, "六等奖", 5), rule(1, true, 6, "六等奖", 5), rule(0, true, 6, "六等奖", 5)});
}

// 20,000 tickets of six numbers out of the 20 chosen, spread by a fixed generator.
Computation computation()
{
    Computation c;
    c.formula.title = QStringLiteral("选20 中6保5 20000注");
    c.formula.xuan = 20;
    c.formula.zhong = 6;
    c.formula.bao = 5;
    for (int n = 1; n <= 20; ++n)
        c.chosen << n;
    quint64 state = 88172645463325252ull;
    while (c.tickets.size() < Tickets) {
        DrawCheck::TicketMask mask = 0;
        while (std::popcount(mask) < 6) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            mask |= DrawCheck::TicketMask(1) << (1 + state % 20);
        }
        Ticket ticket {};
        std::size_t k = 0;
        for (int n = 1; n <= 20; ++n)
            if (mask >> n & 1)
                ticket[k++] = n;
        c.tickets << ticket;
    }
    return c;
}

class Window
{
public:
    Window()
    {
        m_window.openFor(computation(), todaysRules());
        for (int n = 1; n <= int(m_window.imgBlue.size()); ++n)
            m_window.imgBlueClick(n);
        QCoreApplication::processEvents();
    }
    DrawCheckWindow &operator*() { return m_window; }
    DrawCheckWindow *operator->() { return &m_window; }

private:
    BallFolder m_balls;
    DrawCheckWindow m_window;
};

const Draw Draws[] = {Draw {{3, 7, 11, 15, 18, 20}, 9}, Draw {{1, 2, 12, 19, 25, 33}, 16}};

void BM_CheckAndFill20000x16(benchmark::State &state)
{
    Window w;
    int i = 0;
    for (auto _ : state) {
        w->setDraw(Draws[i++ % 2]); // a different draw each time: nothing is reused
        QCoreApplication::processEvents(); // lays out and paints the window
    }
    state.counters["plays"] = double(w->model()->rowCount());
}
BENCHMARK(BM_CheckAndFill20000x16)->Unit(benchmark::kMillisecond);

void BM_OnlyWinning20000x16(benchmark::State &state)
{
    Window w;
    w->setDraw(Draws[0]);
    for (auto _ : state) {
        w->chkOnlyWinning->toggle();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OnlyWinning20000x16)->Unit(benchmark::kMillisecond);

// The text the clipboard and the export get for all 320,000 plays.
void BM_ReportText20000x16(benchmark::State &state)
{
    QList<int> blues;
    for (int b = 1; b <= 16; ++b)
        blues << b;
    const DrawCheckText::Outcome outcome(computation(), Draws[0], blues, todaysRules());
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawCheckText::reportText(outcome, false));
}
BENCHMARK(BM_ReportText20000x16)->Unit(benchmark::kMillisecond);

// The table of wins of 1,000 of those tickets over 20 reds with all 16 blues: every draw
// counted by the chosen reds it holds.
void BM_WinTable1000x16(benchmark::State &state)
{
    Computation c = computation();
    c.tickets.resize(1000);
    QList<int> blues;
    for (int b = 1; b <= 16; ++b)
        blues << b;
    const Bet bet = Bet::of(c, blues);
    const std::shared_ptr<const PrizeTable> prizes = todaysRules();
    for (auto _ : state)
        benchmark::DoNotOptimize(WinTable::of(bet, *prizes));
}
BENCHMARK(BM_WinTable1000x16)->Unit(benchmark::kMillisecond);

} // namespace
