#include "wheel/Checker.h"
#include "wheel/Cover.h"
#include "wheel/CoverSource.h"
#include "wheel/Generator.h"
#include "wheel/SymmetricSearch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace {

// The bet window's first look at the cover library: the lookup of 20 points, blocks of 4,
// 中4保3, the library parsed on this first call (target: 50 ms). One iteration, and first
// in this program, so that nothing parsed it before.
void BM_FindShippedCoverFirstTime(benchmark::State &state)
{
    std::size_t size = 0;
    for (auto _ : state) {
        const wheel::Cover *c = wheel::findShippedCover({20, 4, 4, 3});
        size = c ? c->blocks.size() : 0;
    }
    if (size == 0)
        state.SkipWithError("no shipped cover 选20 4码 中4保3");
    state.counters["blocks"] = static_cast<double>(size);
}
BENCHMARK(BM_FindShippedCoverFirstTime)->Unit(benchmark::kMillisecond)->Iterations(1);

// The reading of the whole cover library (what the first lookup spends most of its time on).
void BM_ParseCoverLibrary(benchmark::State &state)
{
    std::ifstream in(LOTTERY_SOURCE_DIR "/wheel/covers.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    std::size_t covers = 0;
    for (auto _ : state)
        covers = wheel::parseCoverSource(source).covers.size();
    state.counters["covers"] = static_cast<double>(covers);
}
BENCHMARK(BM_ParseCoverLibrary)->Unit(benchmark::kMillisecond);

// A cover the library lacks, generated: the time to the first checked cover (the greedy
// one) for 20 points, blocks of 4, 中4保3 (target: 2 s), and to the shipped size.
void BM_GenerateCoverFirst(benchmark::State &state)
{
    wheel::CoverRequest r;
    r.figures = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
        static_cast<int>(state.range(3))};
    r.seconds = 60;
    r.targetSize = 1 << 30;
    std::size_t size = 0;
    for (auto _ : state) {
        const auto result = wheel::generateCover(r);
        size = result.found && wheel::checkCover(result.cover).ok() ? result.cover.blocks.size() : 0;
    }
    state.counters["blocks"] = static_cast<double>(size);
}
BENCHMARK(BM_GenerateCoverFirst)
    ->ArgNames({"v", "k", "m", "t"})
    ->Args({20, 4, 4, 3})
    ->Args({24, 5, 5, 4})
    ->Args({33, 5, 5, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Seconds for generateCover to get from nothing to the shipped size (a budget of 30 s; the
// blocks counter says where it got).
void BM_GenerateCoverToShipped(benchmark::State &state)
{
    wheel::CoverRequest r;
    r.figures = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
        static_cast<int>(state.range(3))};
    const wheel::Cover *shipped = wheel::findShippedCover(r.figures);
    if (!shipped) {
        state.SkipWithError("no shipped cover");
        return;
    }
    r.seconds = 30;
    r.targetSize = static_cast<int>(shipped->blocks.size());
    std::size_t size = 0;
    for (auto _ : state)
        size = wheel::generateCover(r).cover.blocks.size();
    state.counters["blocks"] = static_cast<double>(size);
    state.counters["shipped"] = static_cast<double>(shipped->blocks.size());
}
BENCHMARK(BM_GenerateCoverToShipped)
    ->ArgNames({"v", "k", "m", "t"})
    ->Args({20, 4, 4, 3})
    ->Args({20, 5, 4, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

std::vector<std::array<int, 6>> randomRows(int v, int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<int> pool(v);
    for (int i = 0; i < v; ++i)
        pool[i] = i + 1;
    std::vector<std::array<int, 6>> rows;
    for (int i = 0; i < n; ++i) {
        std::shuffle(pool.begin(), pool.end(), rng);
        rows.push_back({pool[0], pool[1], pool[2], pool[3], pool[4], pool[5]});
    }
    return rows;
}

// 选, 中, 保 and the target size from the first four benchmark arguments.
wheel::GenerateRequest requestFromArgs(const benchmark::State &state)
{
    wheel::GenerateRequest o;
    o.xuan = static_cast<int>(state.range(0));
    o.zhong = static_cast<int>(state.range(1));
    o.bao = static_cast<int>(state.range(2));
    o.targetSize = static_cast<int>(state.range(3));
    return o;
}

// The largest formula the program handles: 选33, 中6保5, 3,000 tickets (target: at most 100 ms).
void BM_CheckXuan33(benchmark::State &state)
{
    const auto rows = randomRows(33, static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        auto report = wheel::check(33, 6, 5, rows);
        benchmark::DoNotOptimize(report.holds);
    }
}
BENCHMARK(BM_CheckXuan33)->Arg(3000)->Unit(benchmark::kMillisecond);

// The shipped formula of this title (empty rows when there is none).
wheel::Design shippedFormula(const std::string &title)
{
    std::ifstream in(LOTTERY_SOURCE_DIR "/wheel/formulas.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    for (auto &d : wheel::parseFormulaSource(text.str()).designs)
        if (d.title == title)
            return d;
    return {};
}

// The verdict on shipped formulas (what the library check, the editor and `wheelgen check`
// compute): 选33 中3保3 has only 5,456 draws of three to walk.
void BM_CheckShipped(benchmark::State &state, const char *title)
{
    const wheel::Design d = shippedFormula(title);
    if (d.rows.empty()) {
        state.SkipWithError("no such shipped formula");
        return;
    }
    for (auto _ : state) {
        auto report = wheel::check(d);
        benchmark::DoNotOptimize(report.holds);
    }
}
BENCHMARK_CAPTURE(BM_CheckShipped, x33m3t3, "选33 中3保3 326注")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckShipped, x25m4t4, "选25 中4保4 1028注")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckShipped, x20m6t5, "选20 中6保5 863注")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckShipped, x25m6t4, "选25 中6保4 170注")->Unit(benchmark::kMillisecond);

// The full win distribution, computed when the check window shows it.
void BM_WinDistribution(benchmark::State &state, const char *title)
{
    const wheel::Design d = shippedFormula(title);
    const wheel::CheckReport report = wheel::check(d);
    for (auto _ : state) {
        auto distribution = wheel::winDistribution(report);
        benchmark::DoNotOptimize(distribution.tables.data());
    }
}
BENCHMARK_CAPTURE(BM_WinDistribution, x33m3t3, "选33 中3保3 326注")->Unit(benchmark::kMillisecond);

// The first formula of a single search (the target is any size): the greedy start, set
// up and checked. 选23 中6保3 and 选24 中6保4 once took 0.9 s; 选33 中6保5 4 s, 中6保6 35 s.
void BM_FirstFormula(benchmark::State &state)
{
    wheel::GenerateRequest o;
    o.xuan = static_cast<int>(state.range(0));
    o.zhong = static_cast<int>(state.range(1));
    o.bao = static_cast<int>(state.range(2));
    o.targetSize = 1 << 30;
    o.seconds = 60;
    wheel::SearchTuning tuning;
    tuning.method = wheel::SearchMethod::Annealing; // no look at symmetric formulas first
    std::size_t size = 0;
    for (auto _ : state)
        size = wheel::generate(o, tuning).design.rows.size();
    state.counters["tickets"] = static_cast<double>(size);
}
BENCHMARK(BM_FirstFormula)
    ->ArgNames({"v", "m", "t"})
    ->Args({23, 6, 3})
    ->Args({24, 6, 4})
    ->Args({33, 6, 1})
    ->Args({33, 6, 3})
    ->Args({33, 6, 4})
    ->Args({33, 6, 5})
    ->Args({33, 6, 6})
    ->Args({33, 5, 4})
    ->Args({33, 5, 5})
    ->Args({33, 4, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// 停止 in 生成公式: the time from setting the cancel flag to the return of a generation with
// 16 searches, cancelled after the fourth argument's tenths of a second (target: 0.5 s).
void BM_StopLatency(benchmark::State &state)
{
    auto o = requestFromArgs(state);
    o.targetSize = 0;
    o.seconds = 600;
    o.threads = 16;
    const auto after = std::chrono::milliseconds(100 * state.range(3));
    double worst = 0;
    for (auto _ : state) {
        std::atomic<bool> cancel {false};
        o.cancel = &cancel;
        o.seed = o.seed + 1;
        std::chrono::steady_clock::time_point cancelledAt;
        std::thread stopper([&] {
            std::this_thread::sleep_for(after);
            cancelledAt = std::chrono::steady_clock::now();
            cancel = true;
        });
        wheel::generate(o);
        const auto end = std::chrono::steady_clock::now();
        stopper.join();
        const double seconds = std::chrono::duration<double>(end - cancelledAt).count();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_s"] = worst;
}
BENCHMARK(BM_StopLatency)
    ->ArgNames({"v", "m", "t", "tenths"})
    ->Args({33, 5, 5, 5})
    ->Args({33, 5, 5, 15})
    ->Args({33, 5, 5, 30})
    ->Args({33, 6, 5, 5})
    ->Args({33, 6, 5, 15})
    ->Args({33, 6, 5, 30})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

// Time for the generator to reach the best known size (the size is the target).
void BM_Generate(benchmark::State &state)
{
    auto o = requestFromArgs(state);
    o.seconds = 10;
    std::uint64_t seed = 1;
    std::size_t size = 0;
    for (auto _ : state) {
        o.seed = seed++;
        const auto r = wheel::generate(o);
        size = r.design.rows.size();
    }
    state.counters["tickets"] = static_cast<double>(size);
}
BENCHMARK(BM_Generate)
    ->Args({10, 6, 5, 14})
    ->Args({11, 6, 5, 22})
    ->Args({12, 5, 4, 14})
    ->Args({12, 4, 4, 41})
    ->Args({12, 3, 3, 15})
    ->Args({12, 5, 5, 132})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Runs the generation of the first five arguments (选, 中, 保, target, threads) once per
// iteration, each with the next seed, within a budget of `seconds`; the counter
// "reached" is the share of runs that got to the target in time (a run that did not
// counts its whole budget).
void generateToTarget(benchmark::State &state, double seconds)
{
    auto o = requestFromArgs(state);
    o.threads = static_cast<int>(state.range(4));
    o.seconds = seconds;
    std::uint64_t seed = 1;
    int reached = 0;
    int runs = 0;
    for (auto _ : state) {
        o.seed = seed++;
        const auto r = wheel::generate(o);
        ++runs;
        reached += r.found && static_cast<int>(r.design.rows.size()) <= o.targetSize;
    }
    state.counters["reached"] = runs ? static_cast<double>(reached) / runs : 0;
}

// Time to the best known size for searches side by side against one search, with the
// same seeds for both. 选12 中6保5 takes from under a second to over 20 s on one core,
// depending on the seed; 选13 中6保5 now takes about a second and is kept for comparison.
void BM_GenerateThreads(benchmark::State &state)
{
    generateToTarget(state, 60);
}
BENCHMARK(BM_GenerateThreads)
    ->ArgNames({"v", "m", "t", "target", "threads"})
    ->Args({12, 6, 5, 38, 1})
    ->Args({12, 6, 5, 38, 2})
    ->Args({13, 6, 5, 61, 1})
    ->Args({13, 6, 5, 61, 2})
    ->Args({14, 4, 4, 80, 1})
    ->Args({14, 4, 4, 80, 2})
    ->Args({16, 5, 4, 52, 1})
    ->Args({16, 5, 4, 52, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(6);

// Every library case up to 选12 (best known sizes above one ticket) against a budget of
// 10 s: the share of ten seeds that got to the best known size in time.
void BM_SmallCasesWithinTenSeconds(benchmark::State &state)
{
    generateToTarget(state, 10);
}
BENCHMARK(BM_SmallCasesWithinTenSeconds)
    ->ArgNames({"v", "m", "t", "target", "threads"})
    ->Args({8, 6, 5, 4, 1})
    ->Args({9, 6, 5, 7, 1})
    ->Args({10, 6, 5, 14, 1})
    ->Args({11, 6, 5, 22, 1})
    ->Args({12, 6, 5, 38, 1})
    ->Args({9, 6, 4, 3, 1})
    ->Args({10, 6, 4, 3, 1})
    ->Args({11, 6, 4, 5, 1})
    ->Args({12, 6, 4, 6, 1})
    ->Args({10, 6, 3, 2, 1})
    ->Args({11, 6, 3, 2, 1})
    ->Args({12, 6, 3, 2, 1})
    ->Args({7, 5, 5, 6, 1})
    ->Args({8, 5, 5, 12, 1})
    ->Args({9, 5, 5, 30, 1})
    ->Args({10, 5, 5, 50, 1})
    ->Args({11, 5, 5, 100, 1})
    ->Args({12, 5, 5, 132, 1})
    ->Args({8, 5, 4, 3, 1})
    ->Args({9, 5, 4, 3, 1})
    ->Args({10, 5, 4, 7, 1})
    ->Args({11, 5, 4, 10, 1})
    ->Args({12, 5, 4, 14, 1})
    ->Args({9, 5, 3, 2, 1})
    ->Args({10, 5, 3, 2, 1})
    ->Args({11, 5, 3, 2, 1})
    ->Args({12, 5, 3, 2, 1})
    ->Args({7, 4, 4, 5, 1})
    ->Args({8, 4, 4, 7, 1})
    ->Args({9, 4, 4, 12, 1})
    ->Args({10, 4, 4, 20, 1})
    ->Args({11, 4, 4, 32, 1})
    ->Args({12, 4, 4, 41, 1})
    ->Args({8, 4, 3, 3, 1})
    ->Args({9, 4, 3, 3, 1})
    ->Args({10, 4, 3, 4, 1})
    ->Args({11, 4, 3, 5, 1})
    ->Args({12, 4, 3, 6, 1})
    ->Args({7, 3, 3, 4, 1})
    ->Args({8, 3, 3, 4, 1})
    ->Args({9, 3, 3, 7, 1})
    ->Args({10, 3, 3, 10, 1})
    ->Args({11, 3, 3, 11, 1})
    ->Args({12, 3, 3, 15, 1})
    ->Args({12, 6, 5, 38, 2})
    ->Args({12, 5, 5, 132, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

// Time for the symmetric search to reach a shipped size: 选18 中4保4 at its best known
// 236 tickets with two 8-cycles of the numbers, and 选20 中6保5 at 960 with one 20-cycle.
void BM_GenerateSymmetric(benchmark::State &state)
{
    auto o = requestFromArgs(state);
    const int cycleLength = static_cast<int>(state.range(4));
    const int cycles = static_cast<int>(state.range(5));
    wheel::Permutation p(static_cast<std::size_t>(o.xuan));
    for (int x = 0; x < o.xuan; ++x)
        p[static_cast<std::size_t>(x)]
            = x < cycleLength * cycles ? x / cycleLength * cycleLength + (x + 1) % cycleLength : x;
    wheel::SearchTuning tuning;
    tuning.group = {p};
    o.seconds = 30;
    std::size_t size = 0;
    for (auto _ : state) {
        const auto r = wheel::generate(o, tuning);
        size = r.design.rows.size();
    }
    state.counters["tickets"] = static_cast<double>(size);
}
BENCHMARK(BM_GenerateSymmetric)
    ->Args({18, 4, 4, 236, 8, 2})
    ->Args({20, 6, 5, 960, 20, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
