#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace wheel {

// One wheel formula as it is kept in the plain-text formula source: a title, the
// figures 选 (xuan), 中 (zhong), 保 (bao), and one row of six ordinals per ticket.
struct Design
{
    std::string title;
    int xuan = 0;
    int zhong = 0;
    int bao = 0;
    std::vector<std::array<int, 6>> rows;
};

struct ParseResult
{
    std::vector<Design> designs;
    std::string error; // empty when the whole text was read
    int errorLine = 0; // 1-based line of the first fault
    bool ok() const { return error.empty(); }
};

// The source format, one block per formula, blocks separated by blank lines:
//
//   # a comment line
//   title=选7 中6保6 7注
//   xuan=7
//   zhong=6
//   bao=6
//   1 2 3 4 5 6
//   1 2 3 4 5 7
//
// Every row holds six whole numbers from 1 to xuan. The ticket count (注数) is the
// number of rows. Text is UTF-8.
ParseResult parseFormulaSource(std::string_view text);
std::string writeFormulaSource(const std::vector<Design> &designs);

} // namespace wheel
