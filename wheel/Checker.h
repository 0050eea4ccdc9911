#pragma once

#include "wheel/FormulaSource.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace wheel {

// How the tickets of a formula fare against every draw of `zhong` numbers out of 选.
struct MatchTable
{
    int zhong = 0;
    std::uint64_t draws = 0; // C(选, zhong)
    int strongestBao = 0; // largest 保 every one of those draws reaches
    // bestMatch[k] = number of draws whose best ticket shares exactly k numbers with
    // them, k = 0..zhong.
    std::vector<std::uint64_t> bestMatch;

    // Share (0..1) of the draws whose best ticket shares at least `bao` numbers.
    double shareReaching(int bao) const;
};

// A row that is not a proper ticket (six different ordinals from 1..选). Such rows
// take no part in the coverage.
struct InvalidRow
{
    int index = 0; // 0-based row index in the formula
    std::string reason; // e.g. "ordinal 3 repeats", "ordinal 12 outside 1..10"
};

struct CheckReport
{
    // Non-empty when the figures themselves are unusable (选 out of range, 保 > 中, no
    // rows, ...: see Figures.h); nothing else is filled in then.
    std::string error;

    int xuan = 0;
    int zhong = 0;
    int bao = 0;

    // The stated 中/保 holds: every row is a proper ticket and every draw of 中
    // numbers shares at least 保 numbers with some ticket.
    bool holds = false;
    // The proper tickets alone keep the stated 中/保 (differs from `holds` only when
    // some rows are invalid).
    bool coverageHolds = false;
    // When coverageHolds is false: one draw of 中 ordinals (1..选, ascending) that no
    // proper ticket meets in 保 numbers.
    std::vector<int> counterExample;

    std::vector<InvalidRow> invalidRows;
    std::vector<int> duplicateRows; // 0-based rows repeating an earlier ticket (harmless)
    int validRows = 0;
    // The distinct proper tickets (bit i: ordinal i+1), for winDistribution().
    std::vector<std::uint64_t> tickets;

    bool ok() const { return error.empty() && holds; }
    // One line for people, e.g. "中6保5 holds" or "中6保5 fails: 1 2 3 4 5 6".
    std::string summary() const;
};

// Checks a formula's own guarantee: walks the draws of its 中 numbers in lexicographic
// order, passing over every draw that extends a part already meeting a ticket in 保
// numbers, up to the first draw it misses. Cheap enough for every verdict (the library,
// the editor, the generator's last word on a formula); the win distribution is
// winDistribution()'s.
CheckReport check(const Design &design);
CheckReport check(int xuan, int zhong, int bao, const std::vector<std::array<int, 6>> &rows);

// The same check for tickets of `block` numbers out of 1..points given as bit masks (bit
// i: number i+1), as the covers of Cover.h hold them. The figures follow
// describeCoverProblem (Figures.h) and at least one block is needed; a block that is not
// `block` different numbers from 1..points is reported in invalidRows.
CheckReport checkBlocks(int points, int block, int zhong, int bao, const std::vector<std::uint64_t> &blocks);

// How the proper tickets of a checked formula fare for every 中 from 2 to min(6, 选).
struct WinDistribution
{
    std::vector<MatchTable> tables; // by 中, ascending; empty when the report holds an error
    const MatchTable *table(int zhong) const;
};

// Enumerates every draw of up to six numbers (1.3 million for 选33) against the report's
// tickets: for showing the distribution, not for deciding whether a formula holds.
WinDistribution winDistribution(const CheckReport &report);

// The usual title of a formula, e.g. "选10 中6保5 14注".
std::string formulaTitle(int xuan, int zhong, int bao, std::size_t tickets);

// Reads "选10 中6保5 14注" back; false when the title does not have that shape.
struct TitleFigures
{
    int xuan = 0, zhong = 0, bao = 0, tickets = 0;
};
bool parseFormulaTitle(const std::string &title, TitleFigures &out);

} // namespace wheel
