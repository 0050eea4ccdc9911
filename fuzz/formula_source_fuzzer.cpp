// Fuzzes the formula source reader (wheel/FormulaSource.h) that makedb and wheelgen read
// formula files with.
//
// Properties checked for every input:
//  - a refused text gives no formulas and names a line of the text;
//  - every formula read has 选 from 1 to game::MaxRed, at least one row, and rows of six
//    ordinals from 1 to its 选;
//  - the checker's input rules agree with the generator's: the checker refuses the figures
//    of a formula exactly when generateParameterError does, and of figures both accept it
//    sets aside only rows in which an ordinal repeats, and its verdict agrees with the full
//    win distribution (small formulas, to keep runs fast);
//  - writing the formulas read and reading them again gives the same formulas.

#include "FuzzSupport.h"

#include "wheel/Checker.h"
#include "wheel/Combinatorics.h"
#include "wheel/FormulaSource.h"
#include "wheel/Game.h"
#include "wheel/Generator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace {

// The win distribution enumerates every draw; beyond these it takes too long for a fuzz run.
constexpr int kCheckedXuan = 10;
constexpr std::size_t kCheckedRows = 200;

bool sameDesign(const wheel::Design &a, const wheel::Design &b)
{
    return a.title == b.title && a.xuan == b.xuan && a.zhong == b.zhong && a.bao == b.bao && a.rows == b.rows;
}

std::string figures(const wheel::Design &d)
{
    return "\"" + d.title + "\" 选" + std::to_string(d.xuan) + " 中" + std::to_string(d.zhong) + " 保"
        + std::to_string(d.bao) + ", " + std::to_string(d.rows.size()) + " rows";
}

bool repeats(const std::array<int, 6> &row)
{
    return std::set<int>(row.begin(), row.end()).size() != row.size();
}

void checkAgainstChecker(const wheel::Design &d)
{
    const std::string figureError = wheel::generateParameterError(d.xuan, d.zhong, d.bao);
    if (d.xuan > kCheckedXuan || d.rows.size() > kCheckedRows)
        return;
    const wheel::CheckReport report = wheel::check(d);
    fuzz::require(report.error.empty() == figureError.empty(),
        "the checker refuses exactly the figures the generator refuses",
        figures(d) + ": checker \"" + report.error + "\", generator \"" + figureError + "\"");
    if (!figureError.empty())
        return;
    std::size_t repeating = 0;
    for (const auto &row : d.rows)
        repeating += repeats(row) ? 1 : 0;
    fuzz::require(report.invalidRows.size() == repeating,
        "the checker sets aside exactly the rows read in which an ordinal repeats", figures(d));
    for (const wheel::InvalidRow &invalid : report.invalidRows)
        fuzz::require(invalid.index >= 0 && std::size_t(invalid.index) < d.rows.size()
                && repeats(d.rows[std::size_t(invalid.index)]),
            "the checker sets aside only rows in which an ordinal repeats",
            figures(d) + ": row " + std::to_string(invalid.index) + ": " + invalid.reason);
    fuzz::require(std::size_t(report.validRows) + report.invalidRows.size() == d.rows.size(),
        "every row is either proper or set aside", figures(d));
    // the verdict passes over the draws extending a part already met; the full
    // distribution, which walks every draw, must say the same
    const wheel::WinDistribution distribution = wheel::winDistribution(report);
    if (const wheel::MatchTable *stated = distribution.table(d.zhong))
        fuzz::require((stated->strongestBao >= d.bao) == report.coverageHolds,
            "the verdict agrees with the win distribution", figures(d));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const wheel::ParseResult parsed = wheel::parseFormulaSource(text);

    if (!parsed.ok()) {
        const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
        fuzz::require(parsed.designs.empty(), "a refused text gives no formulas", parsed.error);
        fuzz::require(parsed.errorLine >= 1 && parsed.errorLine <= lines, "a refusal names a line of the text",
            "line " + std::to_string(parsed.errorLine) + " of " + std::to_string(lines));
        return 0;
    }

    for (const wheel::Design &d : parsed.designs) {
        fuzz::require(d.xuan >= 1 && d.xuan <= game::MaxRed, "a formula read has 选 from 1 to 33", figures(d));
        fuzz::require(!d.rows.empty(), "a formula read has rows", figures(d));
        for (const auto &row : d.rows)
            for (int ordinal : row)
                fuzz::require(ordinal >= 1 && ordinal <= d.xuan, "every ordinal read lies within 1..选",
                    figures(d) + ": ordinal " + std::to_string(ordinal));
        checkAgainstChecker(d);
    }

    const std::string written = wheel::writeFormulaSource(parsed.designs);
    const wheel::ParseResult again = wheel::parseFormulaSource(written);
    fuzz::require(
        again.ok(), "formulas written are read back", "line " + std::to_string(again.errorLine) + ": " + again.error);
    fuzz::require(again.designs.size() == parsed.designs.size(), "formulas written are read back, all of them");
    for (std::size_t i = 0; i < again.designs.size(); ++i)
        fuzz::require(sameDesign(again.designs[i], parsed.designs[i]), "formulas written are read back unchanged",
            figures(parsed.designs[i]) + " became " + figures(again.designs[i]));
    return 0;
}
