/*
 * Checks covers, sets of equal-sized blocks of points that must meet every draw of 中 points in at
 * least 保 of them, from judging and generating them to reading, writing and looking them up.
 * Blocks written as point lists become bit masks, which the checker, the generator and the source
 * format share as Cover values. Known designs such as the Fano plane give exact expected sizes and
 * counterexamples. Generated covers go back through wheel::checkCover, while the shipped library
 * is also counted draw by draw without it, so an error in the checker alone would not hide a bad
 * cover.
 */
#include "wheel/Cover.h"
#include "wheel/CoverSource.h"
#include "wheel/Generator.h"
#include "wheel/SymmetricSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using wheel::Cover;
using wheel::CoverFigures;

namespace {

using Rows = std::vector<std::vector<int>>;

// Point p becomes bit p - 1, so {1, 2, 3} gives 7 and {1, 2, 8} gives 131. Nothing is validated
// here, which lets tests build blocks of a wrong size or with points out of range; p must stay
// from 1 to 64 for the shift to be defined.
std::vector<std::uint64_t> masks(const Rows &rows)
{
    std::vector<std::uint64_t> out;
    for (const auto &row : rows) {
        std::uint64_t m = 0;
        for (int p : row)
            m |= std::uint64_t {1} << (p - 1);
        out.push_back(m);
    }
    return out;
}

// The lines of the Fano plane: every pair of its 7 points lies on exactly one.
const Rows Fano = {{1, 2, 3}, {1, 4, 5}, {1, 6, 7}, {2, 4, 6}, {2, 5, 7}, {3, 4, 7}, {3, 5, 6}};

// The planes of the cube over GF(2): 4-sets of the points 1..8 (vectors 0..7) summing to
// zero; every three points lie in exactly one.
Rows cubePlanes()
{
    Rows out;
    // The fourth point is fixed by the other three, and d > c keeps one of the four ways to reach
    // a plane: 0, 1, 2 gives d = 3 and is stored as {1, 2, 3, 4}, while 0, 1, 3 gives d = 2 and is
    // skipped. That leaves 56 / 4 = 14 planes.
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b)
            for (int c = b + 1; c < 8; ++c)
                if (const int d = a ^ b ^ c; d > c)
                    out.push_back({a + 1, b + 1, c + 1, d + 1});
    return out;
}

// The row must be present with its points in the same order: erasing the end iterator, which find
// returns for a missing row, is undefined. Rows come in by value, so the shared Fano constant
// stays whole.
Rows without(Rows rows, const std::vector<int> &row)
{
    rows.erase(std::find(rows.begin(), rows.end(), row));
    return rows;
}

// Independent of the checker: how many blocks meet each draw of 中 points in 保 or more.
std::vector<int> coverCounts(const Cover &c, std::vector<std::uint64_t> &draws)
{
    const int v = c.figures.points, m = c.figures.zhong;
    // Cleared so that draws[i] and the returned counts[i] belong to the same draw, even when the
    // caller reuses the vector.
    draws.clear();
    std::vector<int> counts;
    // Walks the masks with exactly m bits set in ascending order, from the lowest m bits until a
    // bit at position v or above appears. This needs m of at least 1, since a zero mask would make
    // the division below divide by zero.
    for (std::uint64_t d = (std::uint64_t {1} << m) - 1; d < (std::uint64_t {1} << v);) {
        int n = 0;
        for (std::uint64_t b : c.blocks)
            n += std::popcount(b & d) >= c.figures.bao;
        draws.push_back(d);
        counts.push_back(n);
        // Steps to the next larger mask with as many bits: for d = 0110, low is 0010 and ripple is
        // 1000; d ^ ripple is 1110, shifted by two 0011, divided by low 0001, so the next draw is
        // 1001.
        const std::uint64_t low = d & (~d + 1), ripple = d + low;
        d = ripple | (((d ^ ripple) >> 2) / low);
    }
    return counts;
}

wheel::CoverResult generate(CoverFigures f, double seconds, int target = 0)
{
    wheel::CoverRequest r;
    r.figures = f;
    r.seconds = seconds;
    r.targetSize = target;
    return wheel::generateCover(r);
}

} // namespace

TEST(CoverCheck, KnowsWhenEveryDrawIsMetAndNamesOneThatIsNot)
{
    struct Case
    {
        const char *name;
        CoverFigures figures;
        Rows blocks;
        bool holds;
        std::vector<int> counterExample;
    };
    // The counterexample is compared exactly, so where several draws are missed the table pins the
    // first. The Fano plane without 3 5 6 misses the pairs 3 5, 3 6 and 5 6, and {3, 5} is
    // expected; with 中3 a draw is missed only if all three of its pairs are, which leaves {3, 5,
    // 6}.
    const std::vector<Case> table = {
        {"Fano plane, 中2保2", {7, 3, 2, 2}, Fano, true, {}},
        {"Fano plane less a line, 中2保2", {7, 3, 2, 2}, without(Fano, {3, 5, 6}), false, {3, 5}},
        {"Fano plane, 中3保2", {7, 3, 3, 2}, Fano, true, {}},
        {"Fano plane less a line, 中3保2", {7, 3, 3, 2}, without(Fano, {3, 5, 6}), false, {3, 5, 6}},
        {"planes of the cube, 中3保3", {8, 4, 3, 3}, cubePlanes(), true, {}},
        {"planes of the cube less one, 中3保3", {8, 4, 3, 3}, without(cubePlanes(), {1, 2, 3, 4}), false, {1, 2, 3}},
        {"every pair of four points, 中2保2", {4, 2, 2, 2}, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}, true, {}},
        {"a pair short, 中2保2", {4, 2, 2, 2}, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}}, false, {3, 4}},
        {"single points, 中2保1", {3, 1, 2, 1}, {{1}, {2}}, true, {}},
        {"one single point, 中2保1", {3, 1, 2, 1}, {{1}}, false, {2, 3}},
        {"fives missing 1, 2, 3, 中2保2", {6, 5, 2, 2}, {{2, 3, 4, 5, 6}, {1, 3, 4, 5, 6}, {1, 2, 4, 5, 6}}, true, {}},
        {"fives missing 1 and 2, 中2保2", {6, 5, 2, 2}, {{2, 3, 4, 5, 6}, {1, 3, 4, 5, 6}}, false, {1, 2}},
    };
    for (const auto &c : table) {
        SCOPED_TRACE(c.name);
        const auto report = wheel::checkCover({c.figures, masks(c.blocks)});
        // An error means that the cover could not be judged. A cover that merely misses a draw has
        // an empty error and holds set to false.
        ASSERT_TRUE(report.error.empty()) << report.error;
        EXPECT_EQ(report.holds, c.holds) << report.summary();
        EXPECT_EQ(report.counterExample, c.counterExample);
        EXPECT_TRUE(report.invalidRows.empty());
    }
}

TEST(CoverCheck, BlocksOfTheWrongSizeOrOutsideThePointsAreInvalid)
{
    // the Fano plane with a pair, a four and a block reaching point 8 added
    auto blocks = masks(Fano);
    blocks.push_back(masks({{1, 2}}).front());
    blocks.push_back(masks({{1, 2, 3, 4}}).front());
    // This block has the right size, so its fault can only be the point 8, bit 7 of the mask.
    blocks.push_back(masks({{1, 2, 8}}).front());
    const auto report = wheel::checkCover({{7, 3, 2, 2}, blocks});
    ASSERT_TRUE(report.error.empty());
    EXPECT_TRUE(report.coverageHolds); // the proper blocks alone keep it
    // Invalid rows spoil the verdict even though coverageHolds stays true, so callers have to read
    // holds and not coverageHolds alone.
    EXPECT_FALSE(report.holds);
    ASSERT_EQ(report.invalidRows.size(), 3U);
    // Indexes count from 0 over the whole list: the seven lines take 0 to 6, so the first added
    // block is 7.
    EXPECT_EQ(report.invalidRows[0].index, 7);
    EXPECT_EQ(report.invalidRows[0].reason, "holds 2 points, not 3");
    EXPECT_EQ(report.invalidRows[1].reason, "holds 4 points, not 3");
    EXPECT_EQ(report.invalidRows[2].reason, "point 8 outside 1..7");
    EXPECT_EQ(report.validRows, 7);

    // Having no blocks is an error about the input, not a cover that fails with a counterexample.
    EXPECT_FALSE(wheel::checkCover({{7, 3, 2, 2}, {}}).error.empty()) << "a cover without blocks";
}

TEST(CoverFigures, OnlyFiguresACoverCanHaveAreAccepted)
{
    struct Case
    {
        const char *name;
        CoverFigures figures;
        bool good;
    };
    // The good rows sit on the limits: 33 points, a block of one, a block of six, 中 equal to the
    // points. A block must be smaller than the point set, so {4, 4, 2, 2} is refused while {2, 1,
    // 1, 1} passes.
    const std::vector<Case> table = {
        {"blocks of 4 out of 20, 中4保3", {20, 4, 4, 3}, true},
        {"single points", {2, 1, 1, 1}, true},
        {"中 above the block", {10, 2, 5, 2}, true},
        {"six numbers a block", {33, 6, 6, 6}, true},
        {"中 as many as the points", {5, 3, 5, 2}, true},
        {"blocks of none", {10, 0, 1, 1}, false},
        {"blocks of seven", {20, 7, 6, 5}, false},
        {"as many points as a block", {4, 4, 2, 2}, false},
        {"more points than reds", {34, 4, 3, 3}, false},
        {"中 0", {10, 3, 0, 0}, false},
        {"中 7", {20, 5, 7, 3}, false},
        {"中 above the points", {5, 3, 6, 2}, false},
        {"保 0", {10, 3, 2, 0}, false},
        {"保 above 中", {10, 4, 2, 3}, false},
        {"保 above the block", {10, 2, 3, 3}, false},
    };
    for (const auto &c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wheel::coverFiguresError(c.figures).empty(), c.good) << wheel::coverFiguresError(c.figures);
        // The bound doubles as a sign of validity: it is positive for accepted figures and not
        // positive for refused ones.
        EXPECT_EQ(wheel::coverLowerBound(c.figures) > 0, c.good);
    }
}

TEST(CoverGenerator, ReachesTheLeastPossibleSizesWithACheckedCover)
{
    struct Case
    {
        const char *name;
        CoverFigures figures;
        int size;
    };
    // each size is the least possible: the designs above, the projective plane of order 3
    // (13 points, lines of 4), Turán's graph (the pairs of two halves miss every triangle),
    // and the cases answered at once
    const std::vector<Case> table = {
        {"Fano plane", {7, 3, 2, 2}, 7},
        {"planes of the cube", {8, 4, 3, 3}, 14},
        {"projective plane of order 3", {13, 4, 2, 2}, 13},
        {"every triangle holds a pair: ten points", {10, 2, 3, 2}, 20},
        {"fives out of six: each misses one point", {6, 5, 2, 2}, 3},
        {"保1: all but 中-1 points in blocks", {15, 4, 2, 1}, 4},
        {"保1 with single points", {5, 1, 2, 1}, 4},
        {"中 = 保 = block: every block-set", {9, 3, 3, 3}, 84},
        {"six numbers a block, as the formulas have", {8, 6, 6, 5}, 4},
    };
    for (const auto &c : table) {
        SCOPED_TRACE(c.name);
        // The known least size is passed as the target, so the 30 seconds are a ceiling for slow
        // machines and not the expected running time.
        const auto r = generate(c.figures, 30, c.size);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(static_cast<int>(r.cover.blocks.size()), c.size);
        // The lower bound may lie below the real minimum, hence no test for equality; a bound
        // above a size that was reached would be wrong.
        EXPECT_LE(wheel::coverLowerBound(c.figures), c.size);
        EXPECT_TRUE(r.cover.figures == c.figures);
        // Ascending masks give a set of blocks one fixed order, so two covers can be compared with
        // a plain ==.
        EXPECT_TRUE(std::is_sorted(r.cover.blocks.begin(), r.cover.blocks.end()));
        EXPECT_TRUE(wheel::checkCover(r.cover).ok());
    }
}

TEST(CoverGenerator, BadFiguresAreRefusedWithoutASearch)
{
    // Refused in turn for a block as large as the point set, 保 3 above a block of 2, and 34
    // points.
    for (const CoverFigures f : {CoverFigures {4, 4, 2, 2}, CoverFigures {10, 2, 3, 3}, CoverFigures {34, 4, 3, 3}}) {
        SCOPED_TRACE(wheel::coverTitle(f, 0));
        bool called = false;
        wheel::CoverRequest r;
        r.figures = f;
        // The callback must stay silent, since reporting a cover would mean that a search had
        // begun despite the bad figures.
        r.onImproved = [&](const Cover &) { called = true; };
        const auto result = wheel::generateCover(r);
        EXPECT_EQ(result.error, wheel::coverFiguresError(f));
        EXPECT_FALSE(result.error.empty());
        EXPECT_FALSE(result.found);
        EXPECT_FALSE(called);
    }
    // From here the figures are good and the fault lies in the starting blocks, so the error has
    // to come from checking start itself.
    wheel::CoverRequest bad;
    bad.figures = {10, 3, 3, 2};
    bad.start = masks({{1, 2, 11}});
    EXPECT_FALSE(wheel::generateCover(bad).error.empty()) << "a starting block outside the points";
    bad.figures = {10, 6, 6, 5};
    // These five points all lie within 1..10, so the size of the block is the one thing wrong with
    // it.
    bad.start = masks({{1, 2, 3, 4, 5}});
    EXPECT_FALSE(wheel::generateCover(bad).error.empty()) << "a starting block of five for blocks of six";
}

TEST(CoverGenerator, CancellingKeepsTheBestCheckedCover)
{
    // cancelled before it starts: a clean answer without a cover
    {
        std::atomic<bool> cancel {true};
        wheel::CoverRequest r;
        r.figures = {20, 4, 4, 3};
        r.cancel = &cancel;
        const auto result = wheel::generateCover(r);
        // Cancelling is not an error: callers tell the outcomes apart by cancelled and found, with
        // error left empty.
        EXPECT_TRUE(result.error.empty());
        EXPECT_TRUE(result.cancelled);
        EXPECT_FALSE(result.found);
    }
    // cancelled at its first cover: that cover comes back, checked
    std::atomic<bool> cancel {false};
    std::vector<std::size_t> sizes;
    wheel::CoverRequest r;
    r.figures = {20, 4, 4, 3};
    // The budget is long so that the cancel, not the clock, is what ends the run.
    r.seconds = 600;
    r.cancel = &cancel;
    // The callback sets the flag that the running search watches, so cancel and sizes must both
    // outlive the generateCover call.
    r.onImproved = [&](const Cover &c) {
        EXPECT_TRUE(wheel::checkCover(c).ok());
        sizes.push_back(c.blocks.size());
        cancel = true;
    };
    const auto result = wheel::generateCover(r);
    EXPECT_TRUE(result.cancelled);
    ASSERT_TRUE(result.found);
    // Guards sizes.back() below, which is undefined on an empty vector.
    ASSERT_FALSE(sizes.empty());
    // At most, not equal: the test leaves room for a result smaller than the last cover reported.
    EXPECT_LE(result.cover.blocks.size(), sizes.back());
    EXPECT_TRUE(wheel::checkCover(result.cover).ok());
}

TEST(CoverGenerator, TheSameSeedGivesTheSameCover)
{
    wheel::CoverRequest r;
    r.figures = {13, 4, 2, 2};
    r.seconds = 60;
    r.seed = 7;
    r.targetSize = 13; // reached long before the budget, so the clock plays no part
    const auto first = wheel::generateCover(r);
    const auto second = wheel::generateCover(r);
    // Without this, two failed runs with empty block lists would compare as equal. The second run
    // needs no test of its own, as equal blocks make it the same cover.
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.cover.blocks, second.cover.blocks);
}

TEST(CoverGenerator, ImprovesOnAStartingCover)
{
    // every pair of 8 points: 28 blocks of two keep 中3保2 (and then some)
    wheel::CoverRequest r;
    r.figures = {8, 2, 3, 2};
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b)
            r.start.push_back(masks({{a, b}}).front());
    // Any three points put two into the same half, so the 6 + 6 = 12 pairs inside the halves are
    // enough; the search has to get rid of 16 of the 28 starting blocks.
    r.targetSize = 12; // Turán: the pairs inside two halves of four
    r.seconds = 30;
    const auto result = wheel::generateCover(r);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.cover.blocks.size(), 12U);
    EXPECT_TRUE(wheel::checkCover(result.cover).ok());
}

TEST(CoverSource, ReadsWhatItWritesAndRefusesFaultsWithTheirLine)
{
    const Cover fano {{7, 3, 2, 2}, masks(Fano)};
    const std::string text = wheel::writeCoverSource({fano});
    const auto back = wheel::parseCoverSource(text);
    ASSERT_TRUE(back.ok()) << back.errorLine << ": " << back.error;
    ASSERT_EQ(back.covers.size(), 1U);
    EXPECT_EQ(back.titles[0], "选7 3码 中2保2 7注");
    EXPECT_TRUE(back.covers[0].figures == fano.figures);
    // The round trip must keep the order of the blocks too: the masks of Fano are not ascending,
    // as {1, 6, 7} is 97 and the next line {2, 4, 6} is 42.
    EXPECT_EQ(back.covers[0].blocks, fano.blocks);

    struct Case
    {
        const char *name;
        std::string text;
        int line;
    };
    const std::string head = "title=t\npoints=7\nblock=3\nzhong=2\nbao=2\n";
    const std::vector<Case> table = {
        {"a row too short", head + "1 2 3\n1 2\n", 7},
        {"a row too long", head + "1 2 3 4\n", 6},
        {"a point outside", head + "1 2 8\n", 6},
        {"a point twice", head + "1 2 2\n", 6},
        {"not a number", head + "1 2 x\n", 6},
        {"no rows", head + "\ntitle=u\n", 6},
        {"a figure missing", "title=t\npoints=7\nblock=3\nzhong=2\n1 2 3\n", 5},
        {"a figure twice", "title=t\npoints=7\npoints=8\n", 3},
        {"an unknown key", "title=t\nxuan=7\n", 2},
        {"figures after rows", head + "1 2 3\nbao=1\n", 7},
        {"figures refused", "title=t\npoints=7\nblock=3\nzhong=2\nbao=3\n", 5},
        {"rows before a title", "1 2 3\n", 1},
    };
    for (const auto &c : table) {
        SCOPED_TRACE(c.name);
        const auto r = wheel::parseCoverSource(c.text);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.errorLine, c.line) << r.error;
        // A fault discards everything read, even the good row 1 2 3 that comes before the short
        // one in the first case.
        EXPECT_TRUE(r.covers.empty());
    }
}

TEST(ShippedCovers, EveryCoverHoldsDrawByDrawAndHasNoBlockToSpare)
{
    const auto &covers = wheel::shippedCovers();
    ASSERT_FALSE(covers.empty()) << "the cover library compiled in could not be read";
    std::map<std::tuple<int, int, int, int>, int> seen;
    for (const Cover &c : covers) {
        const CoverFigures &f = c.figures;
        SCOPED_TRACE(wheel::coverTitle(f, c.blocks.size()));
        const std::tuple key {f.points, f.block, f.zhong, f.bao};
        // A new key starts at 0, so the first cover with these figures counts 1 and a second one
        // with the same four figures fails.
        EXPECT_EQ(++seen[key], 1) << "case appears twice";
        const auto report = wheel::checkCover(c);
        ASSERT_TRUE(report.error.empty()) << report.error;
        EXPECT_TRUE(report.invalidRows.empty());
        EXPECT_TRUE(report.duplicateRows.empty());
        EXPECT_TRUE(report.holds) << report.summary();
        EXPECT_LE(wheel::coverLowerBound(f), static_cast<int>(c.blocks.size()));
        // draw by draw without the checker: every draw met, and every block the only one
        // for some draw (else the cover would be larger than needed)
        std::vector<std::uint64_t> draws;
        const std::vector<int> counts = coverCounts(c, draws);
        EXPECT_TRUE(std::none_of(counts.begin(), counts.end(), [](int n) { return n == 0; }));
        // A draw met by a single block proves that this block cannot be dropped. In the Fano plane
        // the pair 1 2 lies in {1, 2, 3} alone, so that draw marks it as needed; a block left
        // unmarked could go without any draw being missed.
        std::vector<bool> needed(c.blocks.size(), false);
        for (std::size_t d = 0; d < draws.size(); ++d)
            if (counts[d] == 1)
                for (std::size_t b = 0; b < c.blocks.size(); ++b)
                    if (std::popcount(c.blocks[b] & draws[d]) >= f.bao)
                        needed[b] = true;
        EXPECT_TRUE(std::all_of(needed.begin(), needed.end(), [](bool n) { return n; })) << "a block to spare";
    }
}

TEST(ShippedCovers, TheFileMatchesItsTitlesAndWhatLookupsFind)
{
    // Binary mode hands the parser the bytes as they stand in the file, with no translation of
    // line endings.
    std::ifstream in(LOTTERY_SOURCE_DIR "/wheel/covers.txt", std::ios::binary);
    ASSERT_TRUE(in) << "wheel/covers.txt missing";
    std::ostringstream text;
    text << in.rdbuf();
    const auto parsed = wheel::parseCoverSource(text.str());
    ASSERT_TRUE(parsed.ok()) << "line " << parsed.errorLine << ": " << parsed.error;
    const auto &shipped = wheel::shippedCovers();
    // Stops the test on unequal sizes, as shipped[i] below is indexed by the position in the
    // parsed list.
    ASSERT_EQ(parsed.covers.size(), shipped.size()) << "the library compiled in is not the file";
    for (std::size_t i = 0; i < parsed.covers.size(); ++i) {
        const Cover &c = parsed.covers[i];
        SCOPED_TRACE(parsed.titles[i]);
        CoverFigures f;
        int blocks = 0;
        // Fills f and blocks from the title, which are then held against the rows actually read,
        // so a title left stale by an edit shows up here.
        ASSERT_TRUE(wheel::parseCoverTitle(parsed.titles[i], f, blocks));
        EXPECT_TRUE(f == c.figures);
        EXPECT_EQ(blocks, static_cast<int>(c.blocks.size()));
        EXPECT_TRUE(shipped[i].figures == c.figures);
        EXPECT_EQ(shipped[i].blocks, c.blocks);
        const Cover *found = wheel::findShippedCover(c.figures);
        // Must stop the test on null, because found is dereferenced next.
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(found->figures == c.figures);
        EXPECT_LE(found->blocks.size(), c.blocks.size());
    }
    EXPECT_NE(wheel::findShippedCover({20, 4, 4, 3}), nullptr);
    EXPECT_EQ(wheel::findShippedCover({20, 4, 4, 1}), nullptr) << "保1 is answered at once, not shipped";
    EXPECT_EQ(wheel::findShippedCover({4, 4, 2, 2}), nullptr) << "figures no cover has";
}

TEST(CoverGenerator, TheSymmetricSearchTakesOtherBlockSizes)
{
    // x -> x+1 on 13 points keeps the projective plane of order 3 (the lines are the
    // shifts of {0, 1, 3, 9}): 13 blocks of 4 holding every pair
    wheel::GenerateRequest r;
    r.xuan = 13;
    r.block = 4;
    r.zhong = 2;
    r.bao = 2;
    r.seconds = 30;
    // Permutations count points from 0, unlike the 1-based lists above; the modulo sends 12 back
    // to 0 and closes the cycle.
    wheel::Permutation shift(13);
    for (int x = 0; x < 13; ++x)
        shift[static_cast<std::size_t>(x)] = (x + 1) % 13;
    wheel::SearchTuning tuning;
    // One generator is enough. The differences within {0, 1, 3, 9}, taken both ways modulo 13, are
    // 1 to 12 once each, so the 13 shifts of that block hold each pair exactly once.
    tuning.group = {shift};
    const auto result = wheel::generate(r, tuning);
    ASSERT_TRUE(result.ok()) << result.error;
    // Design rows are arrays of six numbers, so blocks of four come back as masks in result.blocks
    // and the rows stay empty.
    EXPECT_TRUE(result.design.rows.empty());
    ASSERT_EQ(result.blocks.size(), 13U);
    EXPECT_TRUE(wheel::checkCover({{13, 4, 2, 2}, result.blocks}).ok());
}
