// The draw history's three heavy operations: importing a file of 5,000 draws (read,
// check, store in one transaction), the frequency and gap figures over 5,000 draws, and
// the replay of a 1,000-ticket wheel over 3,000 draws, on one core.
#include "bench/common/BenchDatabase.h"
#include "db/ADOHelper.h"
#include "db/AppPaths.h"
#include "db/DatabaseKind.h"
#include "db/IniFile.h"
#include "db/Schema.h"
#include "history/DrawImport.h"
#include "history/DrawStatistics.h"
#include "history/DrawStore.h"
#include "history/WheelReplay.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// count made-up draws, newest first, the same on every run.
QList<StoredDraw> madeUpHistory(int count)
{
    std::mt19937 random(20240501);
    std::array<int, 33> all {};
    std::iota(all.begin(), all.end(), 1);
    QList<StoredDraw> draws;
    for (int i = 0; i < count; ++i) {
        // The first six of a shuffled 1 to 33 are six different reds, so no draw needs a check for
        // repeats.
        std::shuffle(all.begin(), all.end(), random);
        StoredDraw d;
        // Counts down without gaps to 2003001: with a count of 5000 the first draw gets 2008000.
        d.issue = 2003001 + count - 1 - i;
        d.date = QStringLiteral("2020-01-01");
        std::copy_n(all.begin(), 6, d.draw.reds.begin());
        std::sort(d.draw.reds.begin(), d.draw.reds.end());
        d.draw.blue = int(random() % 16) + 1;
        draws << d;
    }
    return draws;
}

// One heading line, then a line per draw with its reds and blue padded to two digits, so a red 3
// is written as 03.
QString historyText(const QList<StoredDraw> &draws)
{
    QString text = QStringLiteral("期号,日期,红1,红2,红3,红4,红5,红6,蓝\n");
    for (const StoredDraw &d : draws) {
        text += QString::number(d.issue) + QLatin1Char(',') + d.date;
        for (int r : d.draw.reds)
            text += QStringLiteral(",%1").arg(r, 2, 10, QLatin1Char('0'));
        text += QStringLiteral(",%1\n").arg(d.draw.blue, 2, 10, QLatin1Char('0'));
    }
    return text;
}

void BM_ImportFiveThousandDraws(benchmark::State &state)
{
    BenchDatabase db;
    const QString text = historyText(madeUpHistory(5000));
    DrawStore::loadAll(); // the one key derivation of the run
    for (auto _ : state) {
        // Reading the stored draws is part of the timed import. The table is empty at this point
        // in every round, so all 5,000 draws have to come out as new.
        const auto stored = DrawStore::load();
        const DrawImport::Preview preview = DrawImport::prepareText(text, DrawStore::knownOf(stored.value()));
        if (preview.toStore.size() != 5000 || !DrawStore::store(preview.toStore))
            state.SkipWithError("the import failed");
        // Emptied off the clock, since the next round would otherwise meet its own draws as
        // already known.
        state.PauseTiming();
        ADOHelper::ExecDelete({QStringLiteral("delete from tb_Draw"), {}}, DatabaseKind);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportFiveThousandDraws)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Works on draws in memory and needs no database; they are made before the loop, so only the
// figures and the choice of the ten hottest reds are timed.
void BM_StatisticsOverFiveThousandDraws(benchmark::State &state)
{
    const QList<StoredDraw> draws = madeUpHistory(5000);
    for (auto _ : state) {
        const DrawStatistics::Figures f = DrawStatistics::compute(draws, 0);
        benchmark::DoNotOptimize(DrawStatistics::hottestReds(f, 10));
    }
}
BENCHMARK(BM_StatisticsOverFiveThousandDraws)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ReplayThousandTicketsOverThreeThousandDraws(benchmark::State &state)
{
    BenchDatabase db;
    const std::optional<PrizeTable> prizes = PrizeRules::load(DatabaseKind, nullptr);
    // 1,000 different tickets over 18 chosen reds.
    Formula formula;
    formula.title = QStringLiteral("bench");
    formula.xuan = 18;
    formula.zhong = 6;
    formula.bao = 4;
    // The pick points at the formula instead of holding it, so the formula must outlive it and
    // have its rows filled in before computationOf is called below.
    WheelReplay::Pick pick {&formula, {}};
    // The chosen reds are 11 to 28.
    for (int i = 1; i <= 18; ++i)
        pick.chosen << i + 10;
    std::mt19937 random(7);
    std::array<int, 18> ordinals {};
    std::iota(ordinals.begin(), ordinals.end(), 1);
    QSet<quint64> seen;
    // Ends because 6 of 18 ordinals can be chosen in 18,564 ways, far more than the 1,000 wanted.
    while (formula.rows.size() < 1000) {
        std::shuffle(ordinals.begin(), ordinals.end(), random);
        std::array<int, 6> row {};
        std::copy_n(ordinals.begin(), 6, row.begin());
        std::sort(row.begin(), row.end());
        // One bit per ordinal makes equal tickets give equal keys: 1 to 6 set bits 1 to 6, which
        // is 126.
        quint64 key = 0;
        for (int o : row)
            key |= quint64(1) << o;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // Rows are numbered from 1, by the size before the append plus one.
        formula.rows.append({int(formula.rows.size()) + 1, row});
    }
    formula.zhu = int(formula.rows.size());
    const std::optional<Computation> computation = WheelReplay::computationOf(pick, nullptr);
    const QList<StoredDraw> draws = madeUpHistory(3000);
    // Both are dereferenced in the loop, so a missing one ends the run here.
    if (!prizes || !computation) {
        state.SkipWithError("no prize rules or tickets");
        return;
    }
    for (auto _ : state) {
        const WheelReplay::Result r = WheelReplay::replay(*computation, 9, draws, *prizes);
        benchmark::DoNotOptimize(r.fixedWinnings);
    }
}
BENCHMARK(BM_ReplayThousandTicketsOverThreeThousandDraws)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
