// The saved bets' heavy operations: storing a draw that settles 100 saved bets of 1,000
// tickets × 16 blues in the same transaction, and the ledger over 1,000 settled bets, read
// from the file, alone and with its balance series as the ledger window shows both.
#include "bench/common/BenchDatabase.h"
#include "db/ADOHelper.h"
#include "db/DatabaseKind.h"
#include "history/DrawStore.h"
#include "history/LedgerSeries.h"
#include "history/SavedBets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// A wheel bet of so many made-up tickets, the same on every run, with every blue.
SavedBets::Saved madeUpBet(int tickets, qint64 issue)
{
    std::mt19937 random(20261217);
    std::array<int, 33> all {};
    std::iota(all.begin(), all.end(), 1);
    SavedBets::Saved s;
    s.bet.title = QStringLiteral("bench");
    // Taken before the shuffles below, so the chosen reds are all 33 in ascending order.
    s.bet.chosen = QList<int>(all.begin(), all.end());
    for (int i = 0; i < tickets; ++i) {
        // Each shuffle goes on from the order the last one left, and the first six numbers,
        // sorted, become a ticket of different reds.
        std::shuffle(all.begin(), all.end(), random);
        Ticket t {};
        std::copy_n(all.begin(), 6, t.begin());
        std::sort(t.begin(), t.end());
        s.bet.tickets << t;
    }
    for (int b = 1; b <= 16; ++b)
        s.bet.blues << b;
    s.issue = issue;
    return s;
}

// Saves the bet and copies it until count bets are stored, in one transaction; the copies'
// draw numbers step through issues draws.
bool storeBets(const SavedBets::Saved &bet, int count, int issues)
{
    // The first bet goes through the ordinary save, ahead of the transaction; its id is what every
    // copy is selected by.
    const std::optional<qint64> id = SavedBets::save(bet);
    if (!id)
        return false;
    return ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
        // Starts at 1 because the saved bet counts as the first. With 1,000 bets over 100 draws
        // the offsets 0 to 99 get ten bets each, offset 0 being the original and copies 100, 200
        // up to 900. With issues at 1 every copy keeps the original's draw number. Issues must not
        // be 0, as it is the divisor.
        for (int i = 1; i < count; ++i)
            s.exec({QStringLiteral("insert into tb_SavedBet (title, kind, chosen, bankers, blues, zhong, bao,"
                                   " conditions, tickets, cost, issue, draws, created)"
                                   " select title, kind, chosen, bankers, blues, zhong, bao, conditions, tickets,"
                                   " cost, issue + ?, draws, created from tb_SavedBet where id = ?"),
                {i % issues, *id}});
    });
}

// A draw that depends only on its number and seed; the date is left unset.
StoredDraw drawOf(qint64 issue, int seed)
{
    std::mt19937 random(seed);
    std::array<int, 33> all {};
    std::iota(all.begin(), all.end(), 1);
    std::shuffle(all.begin(), all.end(), random);
    StoredDraw d;
    d.issue = issue;
    std::copy_n(all.begin(), 6, d.draw.reds.begin());
    std::sort(d.draw.reds.begin(), d.draw.reds.end());
    d.draw.blue = int(random() % 16) + 1;
    return d;
}

void BM_StoreADrawSettlingHundredBetsOfThousandTickets(benchmark::State &state)
{
    BenchDatabase db;
    const std::optional<PrizeTable> prizes = PrizeRules::load(DatabaseKind, nullptr);
    // All 100 bets wait for draw 2026150, the one stored in the loop, so a single store has to
    // settle every one of them.
    if (!prizes || !storeBets(madeUpBet(1000, 2026150), 100, 1)) {
        state.SkipWithError("no prize rules or bets");
        return;
    }
    const StoredDraw draw = drawOf(2026150, 5);
    for (auto _ : state) {
        SavedBets::Settled settled;
        if (!SavedBets::storeDraws({draw}, *prizes, &settled) || settled.value(draw.issue).size() != 100)
            state.SkipWithError("the draw was not settled");
        // The same draw is stored again in the next round, so it is taken out off the clock. The
        // check above expects 100 settlements each time, which relies on the deletion leaving the
        // bets open again.
        state.PauseTiming();
        DrawStore::deleteDraws({draw.issue});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreADrawSettlingHundredBetsOfThousandTickets)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// 1,000 saved bets settled over 100 draws, for the ledger's benchmarks; false, with the run
// skipped, when they could not be stored.
bool settleThousandBets(benchmark::State &state)
{
    const std::optional<PrizeTable> prizes = PrizeRules::load(DatabaseKind, nullptr);
    QList<StoredDraw> draws;
    // Numbers 2026001 to 2026100 match the offsets 0 to 99 that storeBets hands out, so each draw
    // has ten bets to settle.
    for (int i = 0; i < 100; ++i)
        draws << drawOf(2026001 + i, i);
    // The order of the tests matters: the bets must be in the file before the draws are stored,
    // because storing a draw is what settles them.
    if (!prizes || !storeBets(madeUpBet(100, 2026001), 1000, 100) || !SavedBets::storeDraws(draws, *prizes)) {
        state.SkipWithError("no prize rules, bets or settlements");
        return false;
    }
    return true;
}

void BM_LedgerOverThousandSettledBets(benchmark::State &state)
{
    // Must exist before the bets are stored, and stay until the loop ends, as both work on its
    // file.
    BenchDatabase db;
    if (!settleThousandBets(state))
        return;
    for (auto _ : state) {
        // Both reads are inside the loop, so the time covers the file access as well as the sums.
        const auto titles = SavedBets::loadTitles();
        const auto settlements = SavedBets::loadSettlements();
        if (!titles || !settlements || settlements->size() != 1000) {
            state.SkipWithError("the settlements were not read");
            break;
        }
        // The range spans all 100 draws, so every settlement falls inside it.
        const SavedBets::Ledger l = SavedBets::ledger(*titles, *settlements, 2026001, 2026100);
        benchmark::DoNotOptimize(l.total.fixedWinnings);
    }
}
BENCHMARK(BM_LedgerOverThousandSettledBets)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LedgerAndBalanceSeriesOverThousandSettledBets(benchmark::State &state)
{
    BenchDatabase db;
    if (!settleThousandBets(state))
        return;
    for (auto _ : state) {
        const auto titles = SavedBets::loadTitles();
        const auto settlements = SavedBets::loadSettlements();
        if (!titles || !settlements || settlements->size() != 1000) {
            state.SkipWithError("the settlements were not read");
            break;
        }
        // The range is worked out from the settlements just read, and the same span goes to the
        // ledger and the series so that both cover the same draws.
        const std::optional<LedgerSeries::Span> span
            = LedgerSeries::newest(LedgerSeries::settledIssues(*settlements), 0);
        if (!span) {
            state.SkipWithError("no settled draw");
            break;
        }
        const SavedBets::Ledger l = SavedBets::ledger(*titles, *settlements, span->fromIssue, span->toIssue);
        const QList<LedgerSeries::Point> points = LedgerSeries::balance(*settlements, *span);
        benchmark::DoNotOptimize(l.total.fixedWinnings);
        // Using the closing balance as well keeps the compiler from dropping the work on the
        // series.
        benchmark::DoNotOptimize(points.last().balance);
    }
}
BENCHMARK(BM_LedgerAndBalanceSeriesOverThousandSettledBets)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
