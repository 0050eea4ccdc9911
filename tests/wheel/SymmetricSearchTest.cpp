#include "wheel/SymmetricSearch.h"
#include "wheel/Checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

wheel::Permutation cycleOn(int v, int length)
{
    wheel::Permutation p(static_cast<std::size_t>(v));
    for (int x = 0; x < v; ++x)
        p[static_cast<std::size_t>(x)] = x < length ? (x + 1) % length : x;
    return p;
}

wheel::GenerateRequest symmetricRequest(int v, int m, int t)
{
    wheel::GenerateRequest o;
    o.xuan = v;
    o.zhong = m;
    o.bao = t;
    o.seconds = 5;
    o.seed = 5;
    return o;
}

wheel::SearchTuning keptBy(std::vector<wheel::Permutation> group)
{
    wheel::SearchTuning tuning;
    tuning.group = std::move(group);
    return tuning;
}

} // namespace

TEST(SymmetricSearch, ClosesGeneratorsIntoTheWholeGroup)
{
    EXPECT_EQ(wheel::closeGroup({cycleOn(9, 9)}, 100).size(), 9u);
    // a 3-cycle and a transposition on three of the numbers: all six orders of them
    const wheel::Permutation swap01 = {1, 0, 2, 3, 4, 5};
    EXPECT_EQ(wheel::closeGroup({cycleOn(6, 3), swap01}, 100).size(), 6u);
    // a 5-cycle and a disjoint 3-cycle: 15 elements, over a limit of 10
    wheel::Permutation p = cycleOn(8, 5);
    p[5] = 6, p[6] = 7, p[7] = 5;
    EXPECT_EQ(wheel::closeGroup({p}, 100).size(), 15u);
    EXPECT_TRUE(wheel::closeGroup({p}, 10).empty());
}

TEST(SymmetricSearch, RefusesWhatIsNotAPermutationOfTheNumbers)
{
    struct Bad
    {
        const char *name;
        std::vector<wheel::Permutation> group;
    };
    const std::vector<Bad> table = {
        {"none", {}},
        {"too short", {{1, 2, 0}}},
        {"repeated image", {{0, 0, 2, 3, 4, 5, 6, 7, 8}}},
        {"image out of range", {{1, 2, 3, 4, 5, 6, 7, 8, 9}}},
        {"negative image", {{-1, 1, 2, 3, 4, 5, 6, 7, 8}}},
    };
    for (const auto &b : table) {
        SCOPED_TRACE(b.name);
        EXPECT_FALSE(wheel::symmetryGroupError(9, b.group).empty());
        const auto r = wheel::generateSymmetric(symmetricRequest(9, 6, 5), b.group);
        EXPECT_FALSE(r.error.empty());
        EXPECT_FALSE(r.found);
    }
    // impossible figures are refused before the group is looked at
    EXPECT_FALSE(wheel::generateSymmetric(symmetricRequest(9, 4, 5), {cycleOn(9, 9)}).error.empty());
}

TEST(SymmetricSearch, FindsFormulasTheGroupKeepsThatHoldTheGuarantee)
{
    struct Case
    {
        int v, m, t, cycle, size;
    };
    // 9/3/3 at its best known size; the others a ticket orbit or so above theirs, since
    // the least formulas of those figures are not kept by a full cycle
    const std::vector<Case> table = {{9, 3, 3, 9, 12}, {10, 6, 5, 10, 20}, {11, 5, 4, 11, 11}};
    for (const auto &c : table) {
        SCOPED_TRACE(wheel::formulaTitle(c.v, c.m, c.t, c.size));
        auto o = symmetricRequest(c.v, c.m, c.t);
        o.targetSize = c.size;
        const auto r = wheel::generate(o, keptBy({cycleOn(c.v, c.cycle)}));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_LE(static_cast<int>(r.design.rows.size()), c.size);
        EXPECT_TRUE(wheel::check(r.design).ok());
        // the rows are closed under the cycle
        std::set<std::array<int, 6>> rows(r.design.rows.begin(), r.design.rows.end());
        for (auto row : r.design.rows) {
            for (int &x : row)
                x = x <= c.cycle ? x % c.cycle + 1 : x;
            std::sort(row.begin(), row.end());
            EXPECT_TRUE(rows.count(row));
        }
    }
}

TEST(SymmetricSearch, StartsFromAGivenFormulaAndHonoursCancel)
{
    auto o = symmetricRequest(10, 6, 5);
    const auto identity = keptBy({cycleOn(10, 1)}); // any formula
    o.seconds = 0.5;
    const auto first = wheel::generate(o, identity);
    ASSERT_TRUE(first.ok());
    o.start = first.design.rows;
    o.targetSize = static_cast<int>(first.design.rows.size());
    const auto again = wheel::generate(o, identity);
    ASSERT_TRUE(again.ok());
    EXPECT_LE(again.design.rows.size(), first.design.rows.size());

    o.start.push_back({1, 1, 2, 3, 4, 5});
    EXPECT_FALSE(wheel::generate(o, identity).error.empty());

    std::atomic<bool> cancel {true};
    o.start.clear();
    o.targetSize = 0;
    o.seconds = 60;
    o.cancel = &cancel;
    const auto r = wheel::generateSymmetric(o, identity.group);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.error.empty());
}

// Kept by two 8-cycles, 选16 中5保4 has a formula of 52 tickets, but the search often settles
// on 56 first and would never leave it: a stuck attempt has to start afresh.
TEST(SymmetricSearch, AStuckAttemptStartsAfresh)
{
    wheel::Permutation twoCycles(16);
    for (int x = 0; x < 16; ++x)
        twoCycles[static_cast<std::size_t>(x)] = x / 8 * 8 + (x + 1) % 8;
    auto o = symmetricRequest(16, 5, 4);
    o.seed = 2; // settles on 56 within a second
    o.seconds = 60;
    o.targetSize = 52;
    const auto r = wheel::generate(o, keptBy({twoCycles}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.design.rows.size(), 52U);
}
