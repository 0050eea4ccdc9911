#include "wheel/Checker.h"

#include "wheel/Combinatorics.h"
#include "wheel/Figures.h"
#include "wheel/Game.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace wheel {

double MatchTable::shareReaching(int bao) const
{
    if (draws == 0)
        return 0.0;
    std::uint64_t n = 0;
    for (int k = std::max(bao, 0); k < static_cast<int>(bestMatch.size()); ++k)
        n += bestMatch[k];
    return static_cast<double>(n) / static_cast<double>(draws);
}

const MatchTable *WinDistribution::table(int z) const
{
    for (const auto &t : tables)
        if (t.zhong == z)
            return &t;
    return nullptr;
}

std::string formulaTitle(int xuan, int zhong, int bao, std::size_t tickets)
{
    return "选" + std::to_string(xuan) + " 中" + std::to_string(zhong) + "保" + std::to_string(bao) + " "
        + std::to_string(tickets) + "注";
}

bool parseFormulaTitle(const std::string &title, TitleFigures &out)
{
    TitleFigures f;
    std::size_t pos = 0;
    auto expect = [&](const char *word) {
        const std::string w(word);
        if (title.compare(pos, w.size(), w) != 0)
            return false;
        pos += w.size();
        return true;
    };
    auto number = [&](int &value) {
        const std::size_t start = pos;
        long long v = 0;
        while (pos < title.size() && title[pos] >= '0' && title[pos] <= '9' && pos - start < 7)
            v = v * 10 + (title[pos++] - '0');
        value = static_cast<int>(v);
        return pos > start && !(pos < title.size() && title[pos] >= '0' && title[pos] <= '9');
    };
    if (!expect("选") || !number(f.xuan) || !expect(" 中") || !number(f.zhong) || !expect("保") || !number(f.bao)
        || !expect(" ") || !number(f.tickets) || !expect("注") || pos != title.size())
        return false;
    out = f;
    return true;
}

std::string CheckReport::summary() const
{
    if (!error.empty())
        return error;
    std::string s = "中" + std::to_string(zhong) + "保" + std::to_string(bao);
    if (holds)
        return s + " holds";
    s += " fails";
    if (!invalidRows.empty())
        s += ": " + std::to_string(invalidRows.size()) + " invalid row(s), first row "
            + std::to_string(invalidRows.front().index + 1) + " (" + invalidRows.front().reason + ")";
    if (!counterExample.empty()) {
        s += invalidRows.empty() ? ": draw" : "; draw";
        for (int n : counterExample) {
            s += ' ';
            s += std::to_string(n);
        }
        s += " is missed";
    }
    return s;
}

namespace {

constexpr int MaxDepth = game::TicketSize;

// The walkers keep, for the set at depth j, the colex ranks of its subsets of each size s
// (ranks[j][s][0..count[j][s])). The set at depth j + 1 adds the number a: its subsets of
// sizes 0..most are those of the set at depth j, and those with a added.
template <std::size_t Sizes, std::size_t Most>
void extendSubsetRanks(
    std::uint32_t (&ranks)[MaxDepth + 1][Sizes][Most], int (&count)[MaxDepth + 1][Sizes], int j, int a, int most)
{
    for (int s = 0; s <= most; ++s) {
        int n = 0;
        if (s <= j)
            for (int i = 0; i < count[j][s]; ++i)
                ranks[j + 1][s][n++] = ranks[j][s][i];
        if (s >= 1) {
            const auto add = static_cast<std::uint32_t>(binom(a, s));
            for (int i = 0; i < count[j][s - 1]; ++i)
                ranks[j + 1][s][n++] = ranks[j][s - 1][i] + add;
        }
        count[j + 1][s] = n;
    }
}

// Walks every set of up to `depth` numbers out of 0..v-1 once, in lexicographic order,
// keeping for the current set the colex ranks of all its subsets. A set shares k numbers
// with some ticket exactly when one of its k-subsets lies inside a ticket, which the
// bitmaps of the tickets' subsets answer; the best match of a set only needs the
// subsets that contain its newest element, the rest were settled one level up.
class DrawWalker
{
public:
    DrawWalker(int v, int depth, const std::vector<std::uint64_t> &tickets)
        : v_(v)
        , depth_(depth)
    {
        for (int k = 1; k <= depth_; ++k)
            bits_[k].assign((binom(v_, k) + 63) / 64, 0);
        for (std::uint64_t t : tickets) {
            // every non-empty subset of the ticket up to `depth` numbers
            int elems[game::TicketSize];
            int n = 0;
            for (std::uint64_t m = t; m; m &= m - 1)
                elems[n++] = std::countr_zero(m);
            for (int sub = 1; sub < (1 << n); ++sub) {
                const int k = std::popcount(static_cast<unsigned>(sub));
                if (k > depth_)
                    continue;
                std::uint64_t mask = 0;
                for (int i = 0; i < n; ++i)
                    if (sub & (1 << i))
                        mask |= std::uint64_t {1} << elems[i];
                const std::uint32_t r = colexRank(mask);
                bits_[k][r >> 6] |= std::uint64_t {1} << (r & 63);
            }
        }
        for (int j = 0; j <= depth_; ++j)
            counts_[j].assign(j + 1, 0);
        nsub_[0][0] = 1;
        ranks_[0][0][0] = 0;
    }

    void run() { descend(0, -1, 0); }

    const std::vector<std::uint64_t> &counts(int j) const { return counts_[j]; }

private:
    bool test(int k, std::uint64_t rank) const { return (bits_[k][rank >> 6] >> (rank & 63)) & 1; }

    // The node at depth j holds the set prefix_[0..j-1], the largest element `last`,
    // and its best match `best`.
    void descend(int j, int last, int best)
    {
        for (int a = last + 1; a < v_; ++a) {
            // best match of prefix + {a}
            int b = best;
            for (int s = j; s >= b && s >= 0; --s) {
                const std::uint64_t add = binom(a, s + 1);
                bool hit = false;
                for (int i = 0; i < nsub_[j][s]; ++i) {
                    if (test(s + 1, ranks_[j][s][i] + add)) {
                        hit = true;
                        break;
                    }
                }
                if (hit) {
                    b = s + 1;
                    break;
                }
            }
            prefix_[j] = a;
            ++counts_[j + 1][b];
            if (j + 1 < depth_ && j + 1 < MaxDepth && a + 1 < v_) {
                extendSubsetRanks(ranks_, nsub_, j, a, j + 1);
                descend(j + 1, a, b);
            }
        }
    }

    int v_, depth_;
    std::array<std::vector<std::uint64_t>, MaxDepth + 1> bits_;
    std::array<std::vector<std::uint64_t>, MaxDepth + 1> counts_;
    // ranks_[j][s][i]: colex ranks of the s-subsets of the depth-j prefix (at most C(6,3) = 20)
    std::uint32_t ranks_[MaxDepth + 1][MaxDepth + 1][20] = {};
    int nsub_[MaxDepth + 1][MaxDepth + 1] = {};
    int prefix_[MaxDepth] = {};
};

// Looks for the first draw of `zhong` numbers out of 0..v-1, in lexicographic order, that
// shares fewer than `bao` numbers with every ticket. A draw shares `bao` numbers with a
// ticket exactly when one of its bao-subsets lies inside the ticket, so only the tickets'
// bao-subsets are kept; once a part of a draw has such a subset, every draw extending it
// is met and the walk passes over them.
class CoverageWalker
{
public:
    CoverageWalker(int v, int block, int zhong, int bao, const std::vector<std::uint64_t> &tickets)
        : v_(v)
        , zhong_(zhong)
        , bao_(bao)
    {
        bits_.assign((binom(v_, bao_) + 63) / 64, 0);
        // which of a ticket's numbers make up each of its bao-subsets
        std::vector<unsigned> picks;
        for (unsigned sub = 1; sub < (1U << block); ++sub)
            if (std::popcount(sub) == bao_)
                picks.push_back(sub);
        for (std::uint64_t t : tickets) {
            std::uint64_t elems[game::TicketSize];
            int n = 0;
            for (std::uint64_t m = t; m && n < block; m &= m - 1)
                elems[n++] = m & (~m + 1);
            for (unsigned sub : picks) {
                std::uint64_t mask = 0;
                for (int i = 0; i < n; ++i)
                    if (sub & (1U << i))
                        mask |= elems[i];
                const std::uint32_t r = colexRank(mask);
                bits_[r >> 6] |= std::uint64_t {1} << (r & 63);
            }
        }
        nsub_[0][0] = 1;
        ranks_[0][0][0] = 0;
    }

    // The missed draw (numbers 0..v-1, ascending); empty when every draw is met.
    std::vector<int> firstMissed()
    {
        missed_.clear();
        descend(0, -1);
        return missed_;
    }

private:
    bool test(std::uint64_t rank) const { return (bits_[rank >> 6] >> (rank & 63)) & 1; }

    // The node at depth j holds the part prefix_[0..j-1], none of whose bao-subsets lies
    // in a ticket; true once a missed draw is found.
    bool descend(int j, int last)
    {
        const int keep = std::min(j + 1, bao_ - 1); // subset sizes the next level needs
        // the numbers after a must still make up a whole draw
        for (int a = last + 1; a <= v_ - zhong_ + j; ++a) {
            prefix_[j] = a;
            if (j + 1 >= bao_) {
                // the bao-subsets holding a: a added to the (bao-1)-subsets of the prefix
                const std::uint64_t add = binom(a, bao_);
                bool met = false;
                for (int i = 0; i < nsub_[j][bao_ - 1] && !met; ++i)
                    met = test(ranks_[j][bao_ - 1][i] + add);
                if (met)
                    continue;
            }
            if (j + 1 >= zhong_ || j + 1 >= MaxDepth) {
                missed_.assign(prefix_, prefix_ + j + 1);
                return true;
            }
            extendSubsetRanks(ranks_, nsub_, j, a, keep);
            if (descend(j + 1, a))
                return true;
        }
        return false;
    }

    int v_, zhong_, bao_;
    std::vector<std::uint64_t> bits_; // by colex rank: the bao-subsets of the tickets
    // ranks_[j][s][i]: colex ranks of the s-subsets (s < 保) of the depth-j part, at most C(5,2) = 10
    std::uint32_t ranks_[MaxDepth + 1][MaxDepth][10] = {};
    int nsub_[MaxDepth + 1][MaxDepth] = {};
    int prefix_[MaxDepth] = {};
    std::vector<int> missed_;
};

// The rest of a check once the proper rows are known: duplicates, then the walk.
void checkProper(CheckReport &r, int block, std::vector<std::pair<std::uint64_t, int>> &proper)
{
    std::sort(proper.begin(), proper.end());
    std::vector<std::uint64_t> tickets;
    tickets.reserve(proper.size());
    for (std::size_t i = 0; i < proper.size(); ++i) {
        if (i > 0 && proper[i].first == proper[i - 1].first)
            r.duplicateRows.push_back(proper[i].second);
        else
            tickets.push_back(proper[i].first);
    }
    std::sort(r.duplicateRows.begin(), r.duplicateRows.end());

    CoverageWalker walker(r.xuan, block, r.zhong, r.bao, tickets);
    const std::vector<int> missed = walker.firstMissed();
    r.coverageHolds = missed.empty();
    r.holds = r.coverageHolds && r.invalidRows.empty();
    for (int n : missed)
        r.counterExample.push_back(n + 1);
    r.tickets = std::move(tickets);
}

} // namespace

CheckReport check(int xuan, int zhong, int bao, const std::vector<std::array<int, 6>> &rows)
{
    CheckReport r;
    r.xuan = xuan;
    r.zhong = zhong;
    r.bao = bao;
    r.error = describeFiguresProblem(formulaProblem(xuan, zhong, bao, rows.size()), xuan, zhong, bao);
    if (!r.error.empty())
        return r;

    // (mask, row) of every proper row; sorted, a mask seen before marks a duplicate
    std::vector<std::pair<std::uint64_t, int>> proper;
    proper.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::uint64_t mask = 0;
        std::string fault;
        for (int n : rows[i]) {
            if (n < 1 || n > xuan) {
                fault = "ordinal " + std::to_string(n) + " outside 1.." + std::to_string(xuan);
                break;
            }
            const std::uint64_t bit = std::uint64_t {1} << (n - 1);
            if (mask & bit) {
                fault = "ordinal " + std::to_string(n) + " repeats";
                break;
            }
            mask |= bit;
        }
        if (!fault.empty()) {
            r.invalidRows.push_back({static_cast<int>(i), fault});
            continue;
        }
        proper.emplace_back(mask, static_cast<int>(i));
        ++r.validRows;
    }
    checkProper(r, game::TicketSize, proper);
    return r;
}

CheckReport checkBlocks(int points, int block, int zhong, int bao, const std::vector<std::uint64_t> &blocks)
{
    CheckReport r;
    r.xuan = points;
    r.zhong = zhong;
    r.bao = bao;
    r.error = describeCoverProblem(points, block, zhong, bao);
    if (r.error.empty() && blocks.empty())
        r.error = "the cover has no blocks";
    if (!r.error.empty())
        return r;
    std::vector<std::pair<std::uint64_t, int>> proper;
    proper.reserve(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::uint64_t mask = blocks[i];
        if (const std::uint64_t outside = mask >> points; outside != 0) {
            const int point = points + std::countr_zero(outside) + 1;
            r.invalidRows.push_back(
                {static_cast<int>(i), "point " + std::to_string(point) + " outside 1.." + std::to_string(points)});
            continue;
        }
        if (std::popcount(mask) != block) {
            r.invalidRows.push_back({static_cast<int>(i),
                "holds " + std::to_string(std::popcount(mask)) + " points, not " + std::to_string(block)});
            continue;
        }
        proper.emplace_back(mask, static_cast<int>(i));
        ++r.validRows;
    }
    checkProper(r, block, proper);
    return r;
}

WinDistribution winDistribution(const CheckReport &report)
{
    WinDistribution d;
    if (!report.error.empty())
        return d;
    const int depth = std::min(game::TicketSize, report.xuan);
    DrawWalker walker(report.xuan, depth, report.tickets);
    walker.run();
    for (int j = 2; j <= depth; ++j) {
        MatchTable t;
        t.zhong = j;
        t.draws = binom(report.xuan, j);
        t.bestMatch = walker.counts(j);
        t.strongestBao = 0;
        while (t.strongestBao < j && t.bestMatch[t.strongestBao] == 0)
            ++t.strongestBao;
        d.tables.push_back(std::move(t));
    }
    return d;
}

CheckReport check(const Design &design)
{
    return check(design.xuan, design.zhong, design.bao, design.rows);
}

} // namespace wheel
