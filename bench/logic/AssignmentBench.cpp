// The 条件旋转矩阵 of three shipped formulas' figures over seeded picks, against the plain
// formula's size; and the relabelling search with its default 2 s budget, on the same ten seeded picks of reds
// for three shipped formulas: the tickets passing four common conditions before and after.
#include "logic/Assignment.h"
#include "logic/ConditionalWheel.h"
#include "wheel/FormulaSource.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <numeric>

namespace {

std::optional<Formula> shipped(int xuan, int zhong, int bao)
{
    QFile file(QStringLiteral(LOTTERY_SOURCE_DIR "/wheel/formulas.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const wheel::Design &d : wheel::parseFormulaSource(file.readAll().toStdString()).designs)
        if (d.xuan == xuan && d.zhong == zhong && d.bao == bao)
            return Formula::fromDesign(d);
    return std::nullopt;
}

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

// Pick set s of n reds out of 33, the same on every run.
QList<int> pick(int n, std::uint64_t s)
{
    QList<int> all(33);
    std::iota(all.begin(), all.end(), 1);
    std::uint64_t x = s * 0x9E3779B97F4A7C15ULL + 1;
    for (int i = 32; i > 0; --i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::swap(all[i], all[int(x % std::uint64_t(i + 1))]);
    }
    QList<int> chosen = all.mid(0, n);
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

void BM_RelabellingTenPicks(benchmark::State &state)
{
    const std::optional<Formula> formula = shipped(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    if (!formula) {
        state.SkipWithError("formula not shipped");
        return;
    }
    double before = 0, after = 0;
    for (auto _ : state) {
        before = after = 0;
        for (std::uint64_t s = 1; s <= 10; ++s) {
            const Assignment::Result r
                = Assignment::search({&*formula, pick(formula->xuan, s), common(), 2.0, 0, 1, nullptr});
            before += double(r.passingBefore);
            after += double(r.passingAfter);
        }
    }
    state.counters["tickets"] = double(formula->rows.size());
    state.counters["passingBefore"] = before / 10;
    state.counters["passingAfter"] = after / 10;
}
BENCHMARK(BM_RelabellingTenPicks)
    ->Args({12, 5, 4})
    ->Args({16, 6, 4})
    ->Args({20, 5, 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_ConditionalWheel(benchmark::State &state)
{
    const std::optional<Formula> formula = shipped(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    if (!formula) {
        state.SkipWithError("formula not shipped");
        return;
    }
    double tickets = 0, kept = 0;
    for (auto _ : state) {
        tickets = kept = 0;
        for (std::uint64_t s = 1; s <= 3; ++s) {
            // Built on the relabelled formula, as the bet window does after 保留全部保证, with a
            // search on every core as there.
            const QList<int> chosen = pick(formula->xuan, s);
            const Assignment::Result r = Assignment::search({&*formula, chosen, common(), 2.0, 0, 1, nullptr});
            const ConditionalWheel::Made made = ConditionalWheel::make(
                chosen, formula->zhong, formula->bao, common(), {1}, 2.0, nullptr, r.tickets, 0);
            tickets += made.bet ? double(made.bet->tickets.size()) : 0;
            kept += double(made.unconditional.share());
        }
    }
    state.counters["plain"] = double(formula->rows.size());
    state.counters["conditional"] = tickets / 3;
    state.counters["unconditionalShare"] = kept / 3;
}
BENCHMARK(BM_ConditionalWheel)
    ->Args({12, 5, 4})
    ->Args({16, 6, 4})
    ->Args({20, 5, 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
