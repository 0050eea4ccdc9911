/*
 * Holds wheel::check and wheel::winDistribution against a slow, plain count made here. subsets()
 * lists the draws, bestMatchOf() finds the best ticket for one draw, and reference() sorts the
 * draws by that best match. Small made-up wheels and the shorter shipped formulas go through both
 * ways and must agree on the verdict and the counter-example. The remaining tests cover a large
 * random wheel, refused figures, broken and repeated rows, and the reading and writing of titles.
 */
#include "wheel/Checker.h"
#include "wheel/FormulaSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

using wheel::check;
using Rows = std::vector<std::array<int, 6>>;

namespace {

// Straightforward reference: every draw of m numbers against every ticket.
struct Reference
{
    // The number of draws of m numbers whose best ticket holds exactly k of them. Entries for m
    // below 2 or above the smaller of 6 and v stay empty.
    std::vector<std::vector<std::uint64_t>> bestMatch; // [m][k]
};

// Gives the draws in lexicographic order, which the search for the first missed draw relies on: v
// = 4, m = 2 gives 12, 13, 14, 23, 24, 34. m must not exceed v, or the loop would not find its
// end.
std::vector<std::vector<int>> subsets(int v, int m)
{
    std::vector<std::vector<int>> out;
    std::vector<int> c(m);
    for (int i = 0; i < m; ++i)
        c[i] = i + 1;
    while (true) {
        out.push_back(c);
        int i = m - 1;
        // v - m + i + 1 is the largest number that can stand at place i. With v = 7 and m = 6 that
        // is 2 at the first place and 7 at the last. Places already at their largest are passed
        // over from the right.
        while (i >= 0 && c[i] == v - m + i + 1)
            --i;
        if (i < 0)
            return out;
        // Raises the rightmost place that has room and refills those after it with the smallest
        // rising numbers: with v = 4, 1 4 becomes 2 3.
        ++c[i];
        for (int j = i + 1; j < m; ++j)
            c[j] = c[j - 1] + 1;
    }
}

int bestMatchOf(const std::vector<int> &draw, const Rows &rows, int v)
{
    int best = 0;
    for (const auto &r : rows) {
        // The set drops repeats and sorts, so a size below 6 reveals a repeated number, and the
        // first and last elements are enough to test the range.
        std::set<int> t(r.begin(), r.end());
        if (t.size() != 6 || *t.begin() < 1 || *t.rbegin() > v)
            continue; // not a proper ticket
        int n = 0;
        for (int x : draw)
            if (t.contains(x))
                ++n;
        best = std::max(best, n);
    }
    return best;
}

Reference reference(int v, const Rows &rows)
{
    Reference ref;
    // Seven entries let m from 2 to 6 serve directly as the index.
    ref.bestMatch.resize(7);
    for (int m = 2; m <= std::min(6, v); ++m) {
        ref.bestMatch[m].assign(m + 1, 0);
        for (const auto &d : subsets(v, m))
            ++ref.bestMatch[m][bestMatchOf(d, rows, v)];
    }
    return ref;
}

Rows fullWheel(int v)
{
    // The rows are all sixes from 1 to v, 7 of them for v = 7 and 28 for v = 8, so a draw of six
    // is always a ticket itself.
    Rows rows;
    for (const auto &s : subsets(v, 6))
        rows.push_back({s[0], s[1], s[2], s[3], s[4], s[5]});
    return rows;
}

// Takes the first six of a shuffled pool, so a row has no repeats but is unsorted, and two rows
// may be equal. v must be at least 6. The seed is fixed, yet std::shuffle may use the generator
// differently in another standard library, so no verdict can be written down for these rows.
Rows randomRows(int v, int n, unsigned seed)
{
    std::mt19937 rng(seed);
    Rows rows;
    std::vector<int> pool(v);
    for (int i = 0; i < v; ++i)
        pool[i] = i + 1;
    for (int i = 0; i < n; ++i) {
        std::shuffle(pool.begin(), pool.end(), rng);
        rows.push_back({pool[0], pool[1], pool[2], pool[3], pool[4], pool[5]});
    }
    return rows;
}

struct Case
{
    const char *name;
    int v, m, t;
    Rows rows;
    // The verdict worked out by hand; it is not compared for names that begin with "random".
    bool holds;
};

// With one ticket of 1 to 6, a draw of six from 7 has at most one number outside it and keeps 5,
// while from 8 the draw with 7 and 8 keeps just 4. Two disjoint tickets split five numbers at best
// 3 and 2, but six can fall 3 and 3 and miss 4. The four tickets of 8 leave out 78, 56, 34 and 12;
// without the last, the draw 3 4 5 6 7 8 meets no ticket in more than 4.
std::vector<Case> cases()
{
    return {
        {"full wheel of 7", 7, 6, 6, fullWheel(7), true},
        {"full wheel of 8", 8, 6, 6, fullWheel(8), true},
        {"one ticket of 7 keeps 6/5", 7, 6, 5, {{1, 2, 3, 4, 5, 6}}, true},
        {"one ticket of 8 misses 6/5", 8, 6, 5, {{1, 2, 3, 4, 5, 6}}, false},
        {"one ticket of 8 keeps 6/4", 8, 6, 4, {{1, 2, 3, 4, 5, 6}}, true},
        {"one ticket of 9 keeps 6/3", 9, 6, 3, {{1, 2, 3, 4, 5, 6}}, true},
        {"one ticket of 9 misses 6/4", 9, 6, 4, {{1, 2, 3, 4, 5, 6}}, false},
        {"two disjoint tickets of 12 keep 4/2", 12, 4, 2, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, true},
        {"two disjoint tickets of 12 keep 5/3", 12, 5, 3, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, true},
        {"two disjoint tickets of 12 miss 6/4", 12, 6, 4, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, false},
        {"four tickets of 8 keep 6/5", 8, 6, 5,
            {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 7, 8}, {1, 2, 5, 6, 7, 8}, {3, 4, 5, 6, 7, 8}}, true},
        {"three of those four miss 6/5", 8, 6, 5, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 7, 8}, {1, 2, 5, 6, 7, 8}}, false},
        {"unsorted rows count as sets", 7, 6, 5, {{6, 5, 4, 3, 2, 1}}, true},
        {"random rows of 9", 9, 5, 4, randomRows(9, 4, 1), false},
        {"random rows of 10", 10, 4, 3, randomRows(10, 6, 2), false},
        {"random rows of 11", 11, 3, 3, randomRows(11, 12, 3), false},
        {"random rows of 13", 13, 6, 4, randomRows(13, 10, 4), false},
    };
}

} // namespace

TEST(Checker, AgreesWithDirectEnumeration)
{
    for (const auto &c : cases()) {
        SCOPED_TRACE(c.name);
        const auto report = check(c.v, c.m, c.t, c.rows);
        ASSERT_TRUE(report.error.empty()) << report.error;
        const Reference ref = reference(c.v, c.rows);

        // stated guarantee and verdict agree with the reference distribution
        bool holds = true;
        // The guarantee holds when no draw has a best match below t.
        for (int k = 0; k < c.t; ++k)
            holds = holds && ref.bestMatch[c.m][k] == 0;
        EXPECT_EQ(report.holds, holds);
        // These cases have no broken rows, so the verdict on coverage alone must equal the overall
        // one.
        EXPECT_EQ(report.coverageHolds, holds);
        if (std::string(c.name).rfind("random", 0) != 0) {
            EXPECT_EQ(report.holds, c.holds);
        }

        const auto distribution = wheel::winDistribution(report);
        // One table for each 中 from 2 up to the smaller of 6 and v, which makes five from v = 6
        // on.
        ASSERT_EQ(distribution.tables.size(), static_cast<std::size_t>(std::min(6, c.v) - 1));
        for (const auto &table : distribution.tables) {
            SCOPED_TRACE(table.zhong);
            EXPECT_EQ(table.bestMatch, ref.bestMatch[table.zhong]);
            int strongest = 0;
            // The lowest best match that occurs is what the wheel guarantees. The loop ends
            // because each draw was counted in one of the slots.
            while (ref.bestMatch[table.zhong][strongest] == 0)
                ++strongest;
            EXPECT_EQ(table.strongestBao, strongest);
            std::uint64_t total = 0;
            for (auto n : table.bestMatch)
                total += n;
            EXPECT_EQ(total, table.draws);
            EXPECT_DOUBLE_EQ(table.shareReaching(0), 1.0);
        }

        // a counter-example is a real draw of 中 numbers that really misses
        if (holds) {
            EXPECT_TRUE(report.counterExample.empty());
        } else {
            ASSERT_EQ(report.counterExample.size(), static_cast<std::size_t>(c.m));
            EXPECT_TRUE(std::is_sorted(report.counterExample.begin(), report.counterExample.end()));
            EXPECT_LT(bestMatchOf(report.counterExample, c.rows, c.v), c.t);
        }
    }
}

TEST(Checker, LargeFormulaMatchesSampledDraws)
{
    // 选33 with random tickets: the per-draw verdicts behind the counts are spot-checked
    const Rows rows = randomRows(33, 300, 7);
    const auto report = check(33, 6, 3, rows);
    ASSERT_TRUE(report.error.empty());
    const auto distribution = wheel::winDistribution(report);
    const auto *t6 = distribution.table(6);
    ASSERT_NE(t6, nullptr);
    // The number of ways to draw 6 of 33.
    EXPECT_EQ(t6->draws, 1107568u);
    if (!report.holds) {
        EXPECT_LT(bestMatchOf(report.counterExample, rows, 33), 3);
    }
    std::uint64_t total = 0;
    for (auto n : t6->bestMatch)
        total += n;
    EXPECT_EQ(total, t6->draws);
}

// The verdict passes over every draw extending a part that already meets a ticket: on
// real formulas, whole and with a row taken out, it must say what the full distribution
// says, and name the first missed draw in lexicographic order.
TEST(Checker, VerdictAgreesWithTheDistributionOnShippedFormulas)
{
    std::ifstream in(LOTTERY_SOURCE_DIR "/wheel/formulas.txt", std::ios::binary);
    ASSERT_TRUE(in);
    std::ostringstream text;
    text << in.rdbuf();
    const auto parsed = wheel::parseFormulaSource(text.str());
    ASSERT_TRUE(parsed.ok());
    int compared = 0;
    for (const auto &d : parsed.designs) {
        // Up to 13 numbers there are at most 1716 draws, few enough to list. A formula of one row
        // would have none left after the removal below, and check() refuses an empty list.
        if (d.xuan > 13 || d.rows.size() < 2)
            continue;
        SCOPED_TRACE(d.title);
        for (const bool whole : {true, false}) {
            Rows rows = d.rows;
            if (!whole)
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(rows.size() / 2));
            const auto report = check(d.xuan, d.zhong, d.bao, rows);
            const auto distribution = wheel::winDistribution(report);
            const auto *table = distribution.table(d.zhong);
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(report.holds, table->strongestBao >= d.bao);
            // Stays empty when no draw misses, so one comparison covers both verdicts.
            std::vector<int> firstMissed;
            for (const auto &draw : subsets(d.xuan, d.zhong))
                if (bestMatchOf(draw, rows, d.xuan) < d.bao) {
                    firstMissed = draw;
                    break;
                }
            EXPECT_EQ(report.counterExample, firstMissed);
            ++compared;
        }
    }
    // Fails if the filter above passed over every formula, when the loop would have proved
    // nothing.
    EXPECT_GT(compared, 0);
}

TEST(Checker, RefusesUnusableFigures)
{
    // A proper ticket, so that in the cases using it the figures are what is refused.
    const Rows one = {{1, 2, 3, 4, 5, 6}};
    struct Bad
    {
        const char *name;
        int v, m, t;
        Rows rows;
    };
    const std::vector<Bad> bad = {
        {"中 above 选", 7, 8, 5, one},
        {"保 above 中", 10, 4, 5, one},
        {"no rows", 10, 6, 5, {}},
        {"选 above 33", 34, 6, 5, one},
        {"选 below 1", 0, 6, 5, one},
        {"选 below a ticket", 5, 3, 3, one},
        {"中 of zero", 10, 0, 0, one},
        {"中 above 6", 10, 7, 5, one},
        {"保 of zero", 10, 6, 0, one},
        {"negative figures", -3, -2, -1, one},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.name);
        const auto report = check(b.v, b.m, b.t, b.rows);
        EXPECT_FALSE(report.error.empty());
        EXPECT_FALSE(report.holds);
        EXPECT_FALSE(report.ok());
        // With an error set, the summary is the error text itself.
        EXPECT_EQ(report.summary(), report.error);
    }
}

TEST(Checker, InvalidRowsAreReportedAndTakeNoPart)
{
    struct Case
    {
        const char *name;
        Rows rows;
        // Indexes count from 0, in the order of the rows given.
        std::vector<int> invalid;
        bool coverageHolds;
    };
    // 选7 中6保5: any single proper ticket keeps it
    const std::vector<Case> table = {
        {"repeated ordinal only", {{1, 1, 2, 3, 4, 5}}, {0}, false},
        {"ordinal above 选 only", {{1, 2, 3, 4, 5, 8}}, {0}, false},
        {"ordinal zero only", {{0, 1, 2, 3, 4, 5}}, {0}, false},
        {"negative ordinal only", {{-1, 1, 2, 3, 4, 5}}, {0}, false},
        {"bad row beside a good one", {{1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 99}}, {0, 2}, true},
    };
    for (const auto &c : table) {
        SCOPED_TRACE(c.name);
        const auto report = check(7, 6, 5, c.rows);
        ASSERT_TRUE(report.error.empty());
        std::vector<int> got;
        for (const auto &r : report.invalidRows) {
            got.push_back(r.index);
            EXPECT_FALSE(r.reason.empty());
        }
        EXPECT_EQ(got, c.invalid);
        EXPECT_EQ(report.coverageHolds, c.coverageHolds);
        EXPECT_FALSE(report.holds); // a formula with a broken row never passes
        EXPECT_EQ(report.validRows, static_cast<int>(c.rows.size() - c.invalid.size()));
        // With no proper ticket left every draw misses, and a draw of 中 = 6 numbers must still be
        // named.
        if (!c.coverageHolds) {
            EXPECT_EQ(report.counterExample.size(), 6u);
        }
    }
}

TEST(Checker, DuplicateRowsAreNotedButValid)
{
    const auto report = check(7, 6, 5, {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}});
    EXPECT_TRUE(report.holds);
    // Rows are compared as sets, so the reversed second row repeats the first. The later one is
    // noted, by its index 1.
    EXPECT_EQ(report.duplicateRows, std::vector<int> {1});
}

TEST(Checker, DesignOverloadUsesItsFigures)
{
    wheel::Design d;
    d.xuan = 8;
    d.zhong = 6;
    d.bao = 5;
    // One ticket of 8 numbers: a draw holding 7 and 8 meets it in 4, below 保 5, so the verdict
    // must be a failure.
    d.rows = {{1, 2, 3, 4, 5, 6}};
    const auto report = check(d);
    EXPECT_FALSE(report.holds);
    EXPECT_EQ(report.xuan, 8);
    EXPECT_NE(report.summary().find("fails"), std::string::npos);
}

TEST(Checker, TitlesRoundTrip)
{
    EXPECT_EQ(wheel::formulaTitle(10, 6, 5, 14), "选10 中6保5 14注");
    const std::vector<std::pair<std::string, bool>> titles = {
        {"选10 中6保5 14注", true},
        {"选7 中6保6 7注", true},
        {"选10 中6保5 14", false},
        {"选10中6保5 14注", false},
        {"选 中6保5 14注", false},
        {"选10 中6保5 14注 extra", false},
        {"", false},
    };
    for (const auto &[title, good] : titles) {
        SCOPED_TRACE(title);
        wheel::TitleFigures f;
        // The refused titles lack 注, a space or a number, or have text after the end, so the form
        // has to match exactly.
        EXPECT_EQ(wheel::parseFormulaTitle(title, f), good);
        if (good) {
            EXPECT_EQ(wheel::formulaTitle(f.xuan, f.zhong, f.bao, f.tickets), title);
        }
    }
}
