#include "Checker.h"
#include "Generator.h"

#include <gtest/gtest.h>

#include <thread>

using wheel::GenerateOptions;
using wheel::generate;

namespace {

GenerateOptions options(int v, int m, int t, double seconds, int target = 0)
{
    GenerateOptions o;
    o.xuan = v;
    o.zhong = m;
    o.bao = t;
    o.seconds = seconds;
    o.targetSize = target;
    o.seed = 3;
    return o;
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
        {"保 above 中", 10, 4, 5}, {"中 above 选", 6, 7, 5}, {"选 below 6", 5, 3, 3}, {"选 above 33", 34, 6, 5},
        {"保 below 1", 10, 6, 0},  {"中 below 1", 10, 0, 0}, {"中 above 6", 12, 7, 5}, {"negative", -1, -1, -1},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_FALSE(wheel::generateParameterError(b.v, b.m, b.t).empty());
        const auto r = generate(options(b.v, b.m, b.t, 1));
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
        bool least;         // no formula is smaller, and the bound shows it
    };
    const std::vector<Case> table = {
        // reached: one ticket holding every draw's 保 numbers, Steiner systems, 保1
        {6, 6, 6, 1, true},     {7, 6, 3, 1, true},     {9, 5, 3, 2, true},      {7, 5, 5, 6, true},
        {8, 4, 4, 7, true},     {11, 3, 3, 11, true},   {12, 5, 5, 132, true},   {22, 3, 3, 77, true},
        {24, 5, 5, 7084, true}, {27, 4, 4, 1170, true}, {13, 6, 1, 2, true},     {33, 1, 1, 6, true},
        // best known sizes the bound stays below
        {8, 6, 5, 4, false},    {10, 6, 5, 14, false},  {14, 6, 3, 4, false},    {16, 5, 3, 8, false},
        {19, 5, 3, 15, false},  {20, 6, 4, 66, false},  {25, 4, 3, 68, false},   {33, 3, 3, 333, false},
        {18, 3, 3, 48, false},  {33, 5, 5, 42805, false},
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
        {6, 6, 6, 1}, {7, 6, 5, 1}, {8, 6, 5, 4}, {9, 6, 5, 7}, {10, 6, 5, 14}, {9, 4, 4, 12}, {10, 3, 3, 10},
        {9, 5, 4, 3}, {11, 4, 3, 5},
    };
    for (const auto &c : table) {
        SCOPED_TRACE(wheel::formulaTitle(c.v, c.m, c.t, c.size));
        const auto r = generate(options(c.v, c.m, c.t, 5, c.size));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(static_cast<int>(r.design.rows.size()), c.size);
        EXPECT_EQ(r.design.title, wheel::formulaTitle(c.v, c.m, c.t, c.size));
        EXPECT_TRUE(wheel::check(r.design).ok());
    }
}

TEST(Generator, ReportsProgressWithShrinkingBest)
{
    std::vector<int> bests;
    int improvements = 0;
    auto o = options(11, 4, 4, 2, 32);
    o.onImproved = [&](const wheel::Design &d) {
        ++improvements;
        EXPECT_TRUE(wheel::check(d).ok());
    };
    const auto r = generate(o, nullptr, [&](const wheel::GenerateProgress &p) { bests.push_back(p.bestSize); });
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
        std::atomic<bool> cancel{true};
        const auto r = generate(options(14, 6, 5, 60), &cancel);
        EXPECT_TRUE(r.error.empty());
        EXPECT_TRUE(r.cancelled);
        EXPECT_FALSE(r.found);
    }
    // cancelled while running: stops long before its budget, with a checked formula
    {
        std::atomic<bool> cancel{false};
        bool sawFormula = false;
        const auto r = generate(options(16, 6, 5, 60), &cancel, [&](const wheel::GenerateProgress &p) {
            if (p.bestSize > 0) {
                sawFormula = true;
                cancel = true;
            }
        });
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
    auto o = options(9, 3, 3, 3, 7);
    for (int a = 1; a <= 9; ++a)
        for (int b = a + 1; b <= 9; ++b)
            for (int c = b + 1; c <= 9; ++c) {
                std::array<int, 6> row{a, b, c, 0, 0, 0};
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
