// The bet of 20,000 tickets with all 16 blues: its count and price at once, and the
// one-play-a-line export of its 320,000 plays.
#include "logic/BankerWheel.h"
#include "logic/Bet.h"

#include <benchmark/benchmark.h>

namespace {

Computation twentyThousand()
{
    Computation c;
    for (int i = 0; i < 20000; ++i)
        c.tickets << Ticket {1 + i % 5, 7 + i % 4, 12 + i % 3, 16 + i % 5, 22 + i % 4, 27 + i % 7};
    return c;
}

const QList<int> AllBlues = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void BM_BetCountAndPrice20000x16(benchmark::State &state)
{
    const Computation computation = twentyThousand();
    for (auto _ : state) {
        const Bet bet = Bet::of(computation, AllBlues);
        benchmark::DoNotOptimize(bet.price());
    }
}
BENCHMARK(BM_BetCountAndPrice20000x16)->Unit(benchmark::kMillisecond);

void BM_PlayFile320000(benchmark::State &state)
{
    const Bet bet = Bet::of(twentyThousand(), AllBlues);
    for (auto _ : state)
        benchmark::DoNotOptimize(BetText::playFile(bet));
    state.counters["plays"] = double(bet.plays());
}
BENCHMARK(BM_PlayFile320000)->Unit(benchmark::kMillisecond);

// 胆 2 beside 20 拖码, 拖码中4保3: the wheel over the 拖码 from the library (its first use
// parses the library) made into the bet's tickets.
void BM_BankerWheelFromTheLibrary(benchmark::State &state)
{
    QList<int> chosen;
    for (int n = 1; n <= 22; ++n)
        chosen << n;
    for (auto _ : state) {
        const std::optional<std::vector<std::uint64_t>> blocks = BankerWheel::shippedBlocks(2, 20, {4, 3});
        const BankerWheel::Made made
            = BankerWheel::withBlocks(chosen, {5, 17}, blocks.value_or(std::vector<std::uint64_t>()));
        benchmark::DoNotOptimize(
            BankerWheel::betOf(chosen, {5, 17}, {4, 3}, made.tickets.value_or(QList<Ticket>()), AllBlues));
    }
}
BENCHMARK(BM_BankerWheelFromTheLibrary)->Unit(benchmark::kMillisecond);

// The same wheel generated on the spot, to its first checked result (the greedy cover).
void BM_BankerWheelGeneratedToAFirstResult(benchmark::State &state)
{
    std::size_t size = 0;
    for (auto _ : state) {
        // The greedy cover is finished whatever the budget; a budget this small ends there.
        const BankerWheel::Generated g = BankerWheel::generateBlocks(2, 20, {4, 3}, 0.001);
        if (!g.found)
            state.SkipWithError("no wheel generated");
        size = g.blocks.size();
    }
    state.counters["tickets"] = double(size);
}
BENCHMARK(BM_BankerWheelGeneratedToAFirstResult)->Unit(benchmark::kMillisecond);

} // namespace
