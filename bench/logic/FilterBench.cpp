// 缩水 as a player feels it: four common conditions over 20,000 tickets, the exact share of
// the promise left after filtering 选20 中6保5 (the shipped wheel), and the share of all
// 1,107,568 red draws the conditions exclude.
#include "logic/FilterCost.h"
#include "wheel/FormulaSource.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// 和值 70–130, 2–4 odd, 2–4 of 17–33, no empty zone.
Conditions::ConditionSet common()
{
    Conditions::ConditionSet set;
    set.sum = Conditions::Range {70, 130};
    set.odd = Conditions::Range {2, 4};
    set.big = Conditions::Range {2, 4};
    set.noEmptyZone = true;
    return set;
}

QList<Ticket> twentyThousand()
{
    QList<Ticket> tickets;
    for (int i = 0; i < 20000; ++i)
        tickets << Ticket {1 + i % 5, 7 + i % 4, 12 + i % 3, 16 + i % 5, 22 + i % 4, 27 + i % 7};
    return tickets;
}

// Twenty reds spread over the three zones, as a player picks them.
const QList<int> Twenty = {2, 4, 5, 7, 9, 10, 12, 14, 15, 17, 19, 20, 22, 24, 25, 27, 29, 30, 32, 33};

// The shipped 选20 中6保5 over Twenty, or nothing when the library cannot be read.
QList<Ticket> shippedTwenty()
{
    QFile file(QStringLiteral(LOTTERY_SOURCE_DIR "/wheel/formulas.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const wheel::ParseResult parsed = wheel::parseFormulaSource(file.readAll().toStdString());
    for (const wheel::Design &d : parsed.designs) {
        if (d.xuan == 20 && d.zhong == 6 && d.bao == 5) {
            QList<Ticket> tickets;
            for (const auto &row : d.rows)
                tickets << Ticket {Twenty[row[0] - 1], Twenty[row[1] - 1], Twenty[row[2] - 1], Twenty[row[3] - 1],
                    Twenty[row[4] - 1], Twenty[row[5] - 1]};
            return tickets;
        }
    }
    return {};
}

void BM_FourConditionsOn20000(benchmark::State &state)
{
    const QList<Ticket> tickets = twentyThousand();
    const Conditions::ConditionSet set = common();
    for (auto _ : state)
        benchmark::DoNotOptimize(FilterCost::filter(tickets, set));
}
BENCHMARK(BM_FourConditionsOn20000)->Unit(benchmark::kMillisecond);

void BM_GuaranteeShareAfterFilter20(benchmark::State &state)
{
    const QList<Ticket> wheel = shippedTwenty();
    if (wheel.isEmpty()) {
        state.SkipWithError("the shipped 选20 中6保5 cannot be read");
        return;
    }
    const FilterCost::Filtered kept = FilterCost::filter(wheel, common());
    for (auto _ : state)
        benchmark::DoNotOptimize(FilterCost::guaranteeShare(Twenty, {}, 6, 5, kept.kept));
    state.counters["tickets"] = double(wheel.size());
    state.counters["kept"] = double(kept.kept.size());
}
BENCHMARK(BM_GuaranteeShareAfterFilter20)->Unit(benchmark::kMillisecond);

void BM_ShareOfAllDraws(benchmark::State &state)
{
    const Conditions::ConditionSet set = common();
    for (auto _ : state)
        benchmark::DoNotOptimize(FilterCost::drawShare(set));
}
BENCHMARK(BM_ShareOfAllDraws)->Unit(benchmark::kMillisecond);

} // namespace
