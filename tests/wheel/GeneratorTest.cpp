#include "wheel/Generator.h"
#include "wheel/Checker.h"
#include "wheel/Combinatorics.h"
#include "wheel/SearchSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <iterator>
#include <thread>

using wheel::generate;
using wheel::GenerateRequest;
using wheel::SearchTuning;

namespace {

using Clock = std::chrono::steady_clock;

GenerateRequest request(int v, int m, int t, double seconds, int target = 0)
{
    GenerateRequest o;
    o.xuan = v;
    o.zhong = m;
    o.bao = t;
    o.seconds = seconds;
    o.targetSize = target;
    o.seed = 3;
    return o;
}

// `cycles` disjoint cycles of `length` numbers each, the numbers left over fixed.
std::vector<int> cycles(int v, int length, int cycles = 1)
{
    std::vector<int> perm(static_cast<std::size_t>(v));
    for (int x = 0; x < v; ++x)
        perm[static_cast<std::size_t>(x)] = x < length * cycles ? x / length * length + (x + 1) % length : x;
    return perm;
}

// "选14 中6保3", for traces
std::string figures(int v, int m, int t)
{
    return "选" + std::to_string(v) + " 中" + std::to_string(m) + "保" + std::to_string(t);
}

double secondsSince(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// A sanitized build runs the searches several times slower: budgets and margins grow alike.
#ifdef LOTTERY_SANITIZED
constexpr double kSlowdown = 6.0;
#else
constexpr double kSlowdown = 1.0;
#endif
// How late a search may end, past its budget or after a cancel, on a busy machine (the
// searches themselves keep well within half a second of either).
constexpr double kLateness = 1.0 * kSlowdown;

struct WatchedRun
{
    wheel::GenerateResult result;
    double seconds = 0; // wall time of the whole generation
    double secondsAfterCancel = -1; // from setting `cancel` to the return; -1: not set
};

// Runs a generation on a thread of its own; with `cancel`, sets it from this thread after
// `cancelAfter` seconds. A search that keeps neither its budget nor its cancel never
// ends: 20 s past either, the test program reports it and quits instead of hanging.
WatchedRun runWatched(GenerateRequest o, const SearchTuning &tuning = {}, std::atomic<bool> *cancel = nullptr,
    double cancelAfter = 0, const std::function<void()> &waitBeforeCancel = {})
{
    const auto begin = Clock::now();
    o.cancel = cancel;
    std::packaged_task<wheel::GenerateResult()> task([&] { return generate(o, tuning); });
    auto done = task.get_future();
    std::thread worker(std::move(task));
    auto finishedBy = [&](double seconds) {
        const auto at = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        return done.wait_until(at) == std::future_status::ready;
    };
    WatchedRun run;
    Clock::time_point cancelledAt {};
    if (waitBeforeCancel) {
        waitBeforeCancel(); // the cancel comes no earlier than the test allows
        cancelAfter = std::max(cancelAfter, secondsSince(begin));
    }
    if (cancel && !finishedBy(cancelAfter)) {
        cancelledAt = Clock::now();
        *cancel = true;
    }
    const double limit = (cancel ? cancelAfter : o.seconds) + 20;
    if (!finishedBy(limit)) {
        ADD_FAILURE() << "the search was still running after " << limit << " s";
        std::fflush(stdout);
        std::_Exit(1);
    }
    worker.join();
    run.seconds = secondsSince(begin);
    if (cancelledAt != Clock::time_point {})
        run.secondsAfterCancel = secondsSince(cancelledAt);
    run.result = done.get();
    return run;
}

} // namespace

TEST(Generator, RefusesImpossibleFigures)
{
    struct Bad
    {
        const char *name;
        int v, m, t;
    };
    const std::vector<Bad> bad = {
        {"保 above 中", 10, 4, 5},
        {"中 above 选", 6, 7, 5},
        {"选 below 6", 5, 3, 3},
        {"选 above 33", 34, 6, 5},
        {"保 below 1", 10, 6, 0},
        {"中 below 1", 10, 0, 0},
        {"中 above 6", 12, 7, 5},
        {"negative", -1, -1, -1},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_FALSE(wheel::generateParameterError(b.v, b.m, b.t).empty());
        const auto r = generate(request(b.v, b.m, b.t, 1));
        EXPECT_FALSE(r.error.empty());
        EXPECT_FALSE(r.found);
        EXPECT_TRUE(r.design.rows.empty());
    }
}

TEST(Generator, TicketLowerBoundIsNeverAboveAKnownFormula)
{
    struct Case
    {
        int v, m, t, known; // `known`: tickets of a formula known to exist
        bool least; // no formula is smaller, and the bound shows it
    };
    const std::vector<Case> table = {
        // reached: one ticket holding every draw's 保 numbers, Steiner systems, 保1
        {6, 6, 6, 1, true},
        {7, 6, 3, 1, true},
        {9, 5, 3, 2, true},
        {7, 5, 5, 6, true},
        {8, 4, 4, 7, true},
        {11, 3, 3, 11, true},
        {12, 5, 5, 132, true},
        {22, 3, 3, 77, true},
        {24, 5, 5, 7084, true},
        {27, 4, 4, 1170, true},
        {13, 6, 1, 2, true},
        {33, 1, 1, 6, true},
        // best known sizes the bound stays below
        {8, 6, 5, 4, false},
        {10, 6, 5, 14, false},
        {14, 6, 3, 4, false},
        {16, 5, 3, 8, false},
        {19, 5, 3, 15, false},
        {20, 6, 4, 66, false},
        {25, 4, 3, 68, false},
        {33, 3, 3, 333, false},
        {18, 3, 3, 48, false},
        {33, 5, 5, 42805, false},
    };
    for (const auto &c : table) {
        SCOPED_TRACE(wheel::formulaTitle(c.v, c.m, c.t, c.known));
        const int bound = wheel::ticketLowerBound(c.v, c.m, c.t);
        EXPECT_GE(bound, 1);
        if (c.least)
            EXPECT_EQ(bound, c.known);
        else
            EXPECT_LE(bound, c.known);
    }
    EXPECT_EQ(wheel::ticketLowerBound(10, 4, 5), 0);
    EXPECT_EQ(wheel::ticketLowerBound(34, 6, 5), 0);
}

TEST(Generator, SmallCasesReachKnownSizesAndPassTheChecker)
{
    struct Case
    {
        int v, m, t, size;
    };
    // sizes known to be the least possible or the best known
    const std::vector<Case> table = {
        {6, 6, 6, 1},
        {7, 6, 5, 1},
        {8, 6, 5, 4},
        {9, 6, 5, 7},
        {10, 6, 5, 14},
        {9, 4, 4, 12},
        {10, 3, 3, 10},
        {9, 5, 4, 3},
        {11, 4, 3, 5},
    };
    for (const auto &c : table) {
        SCOPED_TRACE(wheel::formulaTitle(c.v, c.m, c.t, c.size));
        const auto r = generate(request(c.v, c.m, c.t, 5, c.size));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(static_cast<int>(r.design.rows.size()), c.size);
        EXPECT_EQ(r.design.title, wheel::formulaTitle(c.v, c.m, c.t, c.size));
        EXPECT_TRUE(wheel::check(r.design).ok());
    }
}

TEST(Generator, SearchesWithManyTicketsShrinkAndPassTheChecker)
{
    // greedy starts of some 220 tickets: each move looks up the tickets near a missed draw by the numbers
    // they share with it, and every swap and every ticket dropped keeps that lookup up to date
    struct Case
    {
        int v, m, t, atMost;
    };
    const std::vector<Case> table = {{16, 4, 4, 200}, {25, 3, 3, 190}};
    for (const auto &c : table) {
        SCOPED_TRACE(figures(c.v, c.m, c.t));
        SearchTuning annealing;
        annealing.method = wheel::SearchMethod::Annealing;
        const auto r = generate(request(c.v, c.m, c.t, 1 * kSlowdown), annealing);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_LE(static_cast<int>(r.design.rows.size()), c.atMost);
        EXPECT_TRUE(wheel::check(r.design).ok());
    }
}

TEST(Generator, ReportsProgressWithShrinkingBest)
{
    std::vector<int> bests;
    int improvements = 0;
    auto o = request(11, 4, 4, 2, 32);
    o.onImproved = [&](const wheel::Design &d) {
        ++improvements;
        EXPECT_TRUE(wheel::check(d).ok());
    };
    o.onProgress = [&](const wheel::GenerateProgress &p) { bests.push_back(p.bestSize); };
    const auto r = generate(o);
    ASSERT_TRUE(r.ok());
    ASSERT_FALSE(bests.empty());
    for (std::size_t i = 1; i < bests.size(); ++i)
        if (bests[i - 1] > 0) {
            EXPECT_LE(bests[i], bests[i - 1]);
        }
    EXPECT_EQ(bests.back(), static_cast<int>(r.design.rows.size()));
    EXPECT_GT(improvements, 0);
}

TEST(Generator, CancelStopsAndKeepsTheBestSoFar)
{
    // cancelled before it starts: nothing found, but a clean answer
    {
        std::atomic<bool> cancel {true};
        auto o = request(14, 6, 5, 60);
        o.cancel = &cancel;
        const auto r = generate(o);
        EXPECT_TRUE(r.error.empty());
        EXPECT_TRUE(r.cancelled);
        EXPECT_FALSE(r.found);
    }
    // cancelled while running: stops long before its budget, with a checked formula
    {
        std::atomic<bool> cancel {false};
        bool sawFormula = false;
        auto o = request(16, 6, 5, 60);
        o.cancel = &cancel;
        o.onProgress = [&](const wheel::GenerateProgress &p) {
            if (p.bestSize > 0) {
                sawFormula = true;
                cancel = true;
            }
        };
        const auto r = generate(o);
        EXPECT_TRUE(r.cancelled);
        EXPECT_TRUE(sawFormula);
        ASSERT_TRUE(r.found);
        EXPECT_TRUE(wheel::check(r.design).ok());
        EXPECT_LT(r.seconds, 60);
    }
}

TEST(Generator, ImprovesOnAStartingFormula)
{
    // start: for every triple of 1..9 one ticket holding it (84 rows, many repeated),
    // which keeps 中3保3
    auto o = request(9, 3, 3, 3, 7);
    for (int a = 1; a <= 9; ++a)
        for (int b = a + 1; b <= 9; ++b)
            for (int c = b + 1; c <= 9; ++c) {
                std::array<int, 6> row {a, b, c, 0, 0, 0};
                int n = 3;
                for (int x = 1; x <= 9 && n < 6; ++x)
                    if (x != a && x != b && x != c)
                        row[n++] = x;
                o.start.push_back(row);
            }
    ASSERT_TRUE(wheel::check(9, 3, 3, o.start).holds);
    const auto r = generate(o);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.design.rows.size(), 7u);
    EXPECT_TRUE(wheel::check(r.design).ok());

    o.start.push_back({1, 1, 2, 3, 4, 5});
    EXPECT_FALSE(generate(o).error.empty());
}

TEST(Generator, KeepsItsBudgetAndFindsACheckedFormula)
{
    struct Case
    {
        int v, m, t;
    };
    // with seed 1 the symmetric search over a cycle of all the numbers used to go round
    // for ever on these once its cover was complete; then a few that always ended
    const std::vector<Case> table = {
        {14, 6, 3},
        {15, 6, 3},
        {16, 6, 3},
        {17, 6, 3},
        {14, 5, 3},
        {15, 5, 3},
        {16, 5, 3},
        {17, 5, 3},
        {19, 5, 3},
        {14, 6, 4},
        {20, 3, 3},
    };
    struct Search
    {
        const char *name;
        double seconds;
        bool cycleOfAll;
    };
    const Search searches[]
        = {{"as the program runs it", 0.3, false}, {"kept by a cycle of all the numbers", 0.4, true}};
    for (const auto &c : table) {
        for (const auto &search : searches) {
            SCOPED_TRACE(figures(c.v, c.m, c.t) + ", " + search.name);
            auto o = request(c.v, c.m, c.t, search.seconds * kSlowdown);
            o.seed = 1;
            SearchTuning tuning;
            if (search.cycleOfAll)
                tuning.group = {cycles(c.v, c.v)};
            auto run = runWatched(o, tuning);
            EXPECT_LE(run.seconds, o.seconds + kLateness);
            ASSERT_TRUE(run.result.error.empty()) << run.result.error;
            if (!run.result.found) {
                // Honest on a machine whose cores are busy elsewhere: the budget went by before
                // the starved search had a cover. Given ample time it must find one all the same.
                o.seconds *= 10;
                run = runWatched(o, tuning);
                EXPECT_LE(run.seconds, o.seconds + kLateness);
            }
            ASSERT_TRUE(run.result.ok()) << run.result.error;
            EXPECT_TRUE(wheel::check(run.result.design).ok());
        }
    }
}

TEST(Generator, EverySearchKeepsItsBudgetWhenSingleMovesAreSlow)
{
    // large 选 and small 保: one move, or one ticket orbit to set up, touches hundreds of
    // thousands of draws
    struct Case
    {
        const char *name;
        int v, m, t;
        wheel::SearchMethod method;
        std::vector<std::vector<int>> group;
    };
    const std::vector<Case> table = {
        {"weighted", 31, 6, 1, wheel::SearchMethod::Weighted, {}},
        {"weighted", 25, 6, 2, wheel::SearchMethod::Weighted, {}},
        {"mixed", 33, 6, 2, wheel::SearchMethod::Mixed, {}},
        {"annealing", 31, 6, 1, wheel::SearchMethod::Annealing, {}},
        {"symmetric, three 11-cycles", 33, 6, 1, wheel::SearchMethod::Auto, {cycles(33, 11, 3)}},
        {"symmetric, a 32-cycle", 32, 6, 1, wheel::SearchMethod::Auto, {cycles(32, 32)}},
    };
    for (const auto &c : table) {
        SCOPED_TRACE(figures(c.v, c.m, c.t) + ", " + c.name);
        const auto o = request(c.v, c.m, c.t, 0.2);
        SearchTuning tuning;
        tuning.method = c.method;
        tuning.group = c.group;
        const auto run = runWatched(o, tuning);
        EXPECT_TRUE(run.result.error.empty()) << run.result.error;
        if (run.result.found) {
            EXPECT_TRUE(wheel::check(run.result.design).ok());
        }
        EXPECT_LE(run.seconds, o.seconds + kLateness);
    }
}

// The first formula of a search is built whatever the budget (only a cancel stops it), so
// a budget far too short for anything else still ends with a checked formula, on any
// machine: the cases whose first formula used to come late (选23 中6保3 and 选24 中6保4
// after 0.9 s), and the largest of every 中/保, alone and side by side.
TEST(Generator, AShortBudgetStillEndsWithACheckedFormula)
{
    struct Case
    {
        int v, m, t;
        int threads;
    };
    std::vector<Case> table = {{23, 6, 3, 1}, {24, 6, 4, 1}, {23, 6, 3, 2}, {24, 6, 4, 2}, {33, 6, 5, 2}};
    for (int m = 1; m <= 6; ++m)
        for (int t = 1; t <= m; ++t)
            table.push_back({33, m, t, 1});
    for (const auto &c : table) {
        SCOPED_TRACE(figures(c.v, c.m, c.t) + ", " + std::to_string(c.threads) + " search(es)");
        auto o = request(c.v, c.m, c.t, 0.001);
        o.threads = c.threads;
        const auto run = runWatched(o);
        ASSERT_TRUE(run.result.ok()) << run.result.error;
        EXPECT_FALSE(run.result.cancelled);
        EXPECT_TRUE(wheel::check(run.result.design).ok());
        EXPECT_GE(static_cast<int>(run.result.design.rows.size()), wheel::ticketLowerBound(c.v, c.m, c.t));
    }
}

TEST(Generator, EndsEarlyAtASizeNoFormulaCanGoBelow)
{
    struct Case
    {
        int v, m, t, least;
        int cycleLength; // 0: the generation as the program runs it; else the symmetric search over that cycle
    };
    const std::vector<Case> table = {
        {7, 6, 3, 1, 0},
        {9, 5, 3, 2, 0},
        {13, 6, 1, 2, 0},
        {13, 2, 2, 7, 0},
        {8, 4, 4, 7, 0},
        {11, 3, 3, 11, 0},
        {12, 5, 5, 132, 0},
        {11, 3, 3, 11, 11},
        {12, 5, 5, 132, 11},
    };
    for (const auto &c : table) {
        SCOPED_TRACE(wheel::formulaTitle(c.v, c.m, c.t, c.least) + (c.cycleLength ? ", symmetric" : ""));
        ASSERT_EQ(wheel::ticketLowerBound(c.v, c.m, c.t), c.least);
        const auto o = request(c.v, c.m, c.t, 30);
        SearchTuning tuning;
        if (c.cycleLength)
            tuning.group = {cycles(c.v, c.cycleLength)};
        const auto run = runWatched(o, tuning);
        ASSERT_TRUE(run.result.ok()) << run.result.error;
        EXPECT_EQ(static_cast<int>(run.result.design.rows.size()), c.least);
        EXPECT_TRUE(wheel::check(run.result.design).ok());
        EXPECT_LT(run.seconds, 10); // far from the 30 s budget: it stopped, nothing to gain
    }
}

TEST(Generator, CancelFromAnotherThreadEndsTheSymmetricSearchPromptly)
{
    struct Case
    {
        int v, m, t;
        bool cycleOfAll; // the symmetric search alone; else the generation as the program runs it,
                         // which spends its first share of the time on symmetric formulas
    };
    const std::vector<Case> table = {{14, 6, 3, false}, {17, 5, 3, false}, {15, 6, 3, true}};
    bool anyCancelled = false;
    for (const auto &c : table) {
        SCOPED_TRACE(figures(c.v, c.m, c.t) + (c.cycleOfAll ? ", symmetric search" : ""));
        auto o = request(c.v, c.m, c.t, 60);
        o.seed = 1;
        SearchTuning tuning;
        if (c.cycleOfAll)
            tuning.group = {cycles(c.v, c.v)};
        std::atomic<bool> cancel {false};
        // The cancel comes after half a second, and not before the first formula, which takes
        // milliseconds on an idle core and longer on a busy or sanitized one.
        std::atomic<bool> found {false};
        o.onProgress = [&](const wheel::GenerateProgress &p) {
            if (p.bestSize > 0)
                found = true;
        };
        const auto run = runWatched(o, tuning, &cancel, 0.5, [&] {
            for (int waited = 0; !found && waited < 20000; waited += 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        if (run.secondsAfterCancel < 0) {
            // Ended by itself first: only a formula no smaller one can beat ends a search early.
            EXPECT_FALSE(run.result.cancelled);
        } else {
            EXPECT_TRUE(run.result.cancelled);
            EXPECT_LE(run.secondsAfterCancel, kLateness);
            anyCancelled = true;
        }
        ASSERT_TRUE(run.result.found);
        EXPECT_TRUE(wheel::check(run.result.design).ok());
    }
    EXPECT_TRUE(anyCancelled) << "no search ran long enough to be cancelled";
}

// Searches side by side look like one generation to the caller: callbacks on the calling
// thread, one shrinking best size, the smallest checked formula, and an end as soon as one
// of them reaches a size no formula can go below.
TEST(Generator, SideBySideSearchesActAsOne)
{
    for (const int threads : {2, 3}) {
        SCOPED_TRACE(testing::Message() << threads << " searches");
        auto o = request(12, 5, 5, 30);
        o.threads = threads;
        const auto caller = std::this_thread::get_id();
        bool otherThread = false;
        std::vector<int> bests;
        std::vector<int> improvements;
        o.onProgress = [&](const wheel::GenerateProgress &p) {
            otherThread |= std::this_thread::get_id() != caller;
            bests.push_back(p.bestSize);
        };
        o.onImproved = [&](const wheel::Design &d) {
            otherThread |= std::this_thread::get_id() != caller;
            EXPECT_TRUE(wheel::check(d).ok());
            improvements.push_back(static_cast<int>(d.rows.size()));
        };
        const auto begin = Clock::now();
        const auto r = generate(o);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_FALSE(r.cancelled);
        EXPECT_EQ(r.design.rows.size(), 132U);
        EXPECT_TRUE(wheel::check(r.design).ok());
        EXPECT_LT(secondsSince(begin), 10 * kSlowdown);
        EXPECT_FALSE(otherThread);
        ASSERT_FALSE(improvements.empty());
        EXPECT_EQ(improvements.back(), 132);
        EXPECT_TRUE(std::is_sorted(improvements.rbegin(), improvements.rend()));
        std::vector<int> found;
        std::copy_if(bests.begin(), bests.end(), std::back_inserter(found), [](int b) { return b > 0; });
        EXPECT_TRUE(std::is_sorted(found.rbegin(), found.rend()));
    }
}

// A local search that gets no smaller, while its side-by-side partner posted a formula
// smaller than its own best, goes on from that formula.
TEST(Generator, AStuckSearchGoesOnFromASmallerSharedFormula)
{
    const auto posted = generate(request(12, 5, 5, 10, 140));
    ASSERT_TRUE(posted.ok()) << posted.error;
    std::vector<wheel::search::Mask> tickets;
    std::string error;
    ASSERT_TRUE(wheel::search::startTickets(posted.design.rows, 12, tickets, error)) << error;
    wheel::search::SharedBest shared;
    shared.offer(tickets);

    // annealing held so hot that it takes almost any move stays far above 140 tickets
    auto o = request(12, 5, 5, 10, 140);
    o.seed = 99;
    o.shared = &shared;
    SearchTuning tuning;
    tuning.method = wheel::SearchMethod::Annealing;
    tuning.startTemperature = tuning.endTemperature = 1000;
    const auto r = generate(o, tuning);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.design.rows, posted.design.rows);

    o.shared = nullptr;
    o.seconds = 1.5;
    const auto alone = generate(o, tuning);
    ASSERT_TRUE(alone.ok()) << alone.error;
    EXPECT_GT(alone.design.rows.size(), 160U);
}

TEST(Generator, CancelEndsEverySideBySideSearchPromptly)
{
    for (const int threads : {2, 4}) {
        SCOPED_TRACE(testing::Message() << threads << " searches");
        {
            std::atomic<bool> cancel {true};
            auto o = request(14, 6, 5, 60);
            o.threads = threads;
            o.cancel = &cancel;
            const auto r = generate(o);
            EXPECT_TRUE(r.error.empty());
            EXPECT_TRUE(r.cancelled);
            EXPECT_FALSE(r.found);
        }
        auto o = request(16, 6, 5, 60);
        o.threads = threads;
        std::atomic<bool> cancel {false};
        const auto run = runWatched(o, {}, &cancel, 0.5);
        EXPECT_TRUE(run.result.cancelled);
        EXPECT_GE(run.secondsAfterCancel, 0);
        EXPECT_LE(run.secondsAfterCancel, kLateness);
        ASSERT_TRUE(run.result.found);
        EXPECT_TRUE(wheel::check(run.result.design).ok());
    }
}

TEST(Generator, RefusedFiguresAreRefusedWhateverTheThreads)
{
    auto o = request(8, 6, 7, 5);
    o.threads = 0;
    const auto r = generate(o);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(r.found);
}

TEST(Generator, ConditionsLimitTheTicketsAndTheDrawsToMeet)
{
    // Tickets may not hold 1 and 2 together; only the draws holding 8, 9 and 10 need meeting,
    // which two tickets do (8 9 10 with 1 3 4, and with 2 5 6).
    const auto allowed = [](std::uint64_t ticket) { return (ticket & 0b11) != 0b11; };
    const auto needed = [](std::uint64_t draw) { return (draw >> 7 & 0b111) == 0b111; };
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        auto o = request(10, 5, 4, 0.5);
        o.threads = threads;
        o.ticketAllowed = allowed;
        o.drawNeeded = needed;
        EXPECT_FALSE(generate(o).error.empty()) << "no tickets to start from";
        // every allowed ticket holding 8, 9 and 10, which meets each needed draw
        for (std::uint64_t b = 0b111111; b < (1U << 10); b = wheel::nextSameSize(b))
            if (allowed(b) && needed(b))
                o.start.push_back(wheel::search::designFromTickets({b}, 10, 5, 4).rows.front());
        const auto r = generate(o);
        ASSERT_TRUE(r.ok()) << r.error;
        std::vector<std::uint64_t> tickets;
        for (const auto &row : r.design.rows) {
            std::uint64_t b = 0;
            for (int n : row)
                b |= std::uint64_t {1} << (n - 1);
            EXPECT_TRUE(allowed(b)) << b;
            tickets.push_back(b);
        }
        for (std::uint64_t d = 0b11111; d < (1U << 10); d = wheel::nextSameSize(d)) {
            if (needed(d)) {
                EXPECT_TRUE(std::any_of(tickets.begin(), tickets.end(), [d](std::uint64_t b) {
                    return std::popcount(b & d) >= 4;
                })) << d;
            }
        }
        // fewer draws to meet than the plain guarantee's: below what bounds a plain formula
        EXPECT_EQ(tickets.size(), 2u);
        EXPECT_LT(int(tickets.size()), wheel::ticketLowerBound(10, 5, 4));
        EXPECT_FALSE(wheel::check(r.design).holds);
    }
}
