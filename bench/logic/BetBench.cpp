// The bet of 20,000 tickets with all 16 blues: its count and price at once, and the
// one-play-a-line export of its 320,000 plays.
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

} // namespace
