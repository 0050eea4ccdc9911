#include "wheel/Checker.h"

#include "wheel/Combinatorics.h"
#include "wheel/Figures.h"

#include <algorithm>
#include <cstdio>
#include <set>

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

const MatchTable *CheckReport::table(int z) const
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

constexpr int kMaxDepth = kTicketSize;

// Walks every set of up to `depth` numbers out of 0..v-1 once, in lexicographic order,
// keeping for the current set the colex ranks of all its subsets. A set shares k numbers
// with some ticket exactly when one of its k-subsets lies inside a ticket, which the
// bitmaps of the tickets' subsets answer; the best match of a set only needs the
// subsets that contain its newest element, the rest were settled one level up.
class DrawWalker
{
public:
    DrawWalker(int v, int depth, int zhong, int bao, const std::vector<std::uint64_t> &tickets)
        : v_(v)
        , depth_(depth)
        , zhong_(zhong)
        , bao_(bao)
    {
        for (int k = 1; k <= depth_; ++k)
            bits_[k].assign((binom(v_, k) + 63) / 64, 0);
        for (std::uint64_t t : tickets) {
            // every non-empty subset of the ticket up to `depth` numbers
            int elems[kTicketSize];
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
    const std::vector<int> &counterExample() const { return counterExample_; }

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
            if (j + 1 == zhong_ && b < bao_ && counterExample_.empty())
                counterExample_.assign(prefix_, prefix_ + j + 1);
            if (j + 1 < depth_ && j + 1 < kMaxDepth && a + 1 < v_) {
                // subsets of prefix + {a}: those of the prefix, and those with a added
                for (int s = 0; s <= j + 1; ++s) {
                    int n = 0;
                    if (s <= j)
                        for (int i = 0; i < nsub_[j][s]; ++i)
                            ranks_[j + 1][s][n++] = ranks_[j][s][i];
                    if (s >= 1) {
                        const std::uint64_t add = binom(a, s);
                        for (int i = 0; i < nsub_[j][s - 1]; ++i)
                            ranks_[j + 1][s][n++] = ranks_[j][s - 1][i] + add;
                    }
                    nsub_[j + 1][s] = n;
                }
                descend(j + 1, a, b);
            }
        }
    }

    int v_, depth_, zhong_, bao_;
    std::array<std::vector<std::uint64_t>, kMaxDepth + 1> bits_;
    std::array<std::vector<std::uint64_t>, kMaxDepth + 1> counts_;
    // ranks_[j][s][i]: colex ranks of the s-subsets of the depth-j prefix (at most C(6,3) = 20)
    std::uint32_t ranks_[kMaxDepth + 1][kMaxDepth + 1][20] = {};
    int nsub_[kMaxDepth + 1][kMaxDepth + 1] = {};
    int prefix_[kMaxDepth] = {};
    std::vector<int> counterExample_;
};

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

    std::vector<std::uint64_t> tickets;
    std::set<std::uint64_t> seen;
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
        if (!seen.insert(mask).second)
            r.duplicateRows.push_back(static_cast<int>(i));
        else
            tickets.push_back(mask);
        ++r.validRows;
    }

    const int depth = std::min(kTicketSize, xuan);
    DrawWalker walker(xuan, depth, zhong, bao, tickets);
    walker.run();
    for (int j = 2; j <= depth; ++j) {
        MatchTable t;
        t.zhong = j;
        t.draws = binom(xuan, j);
        t.bestMatch = walker.counts(j);
        t.strongestBao = 0;
        while (t.strongestBao < j && t.bestMatch[t.strongestBao] == 0)
            ++t.strongestBao;
        r.tables.push_back(std::move(t));
    }
    const auto &stated = walker.counts(zhong);
    bool covered = true;
    for (int k = 0; k < bao; ++k)
        covered = covered && stated[k] == 0;
    r.coverageHolds = covered;
    r.holds = covered && r.invalidRows.empty();
    if (!covered)
        for (int n : walker.counterExample())
            r.counterExample.push_back(n + 1);
    return r;
}

CheckReport check(const Design &design)
{
    return check(design.xuan, design.zhong, design.bao, design.rows);
}

} // namespace wheel
