#pragma once

#include "wheel/Cover.h"

#include <string>
#include <string_view>
#include <vector>

namespace wheel {

struct CoverParseResult
{
    std::vector<Cover> covers;
    std::vector<std::string> titles; // titles[i] belongs to covers[i]
    std::string error; // empty when the whole text was read
    int errorLine = 0; // 1-based line of the first fault
    bool ok() const { return error.empty(); }
};

// The cover library's format, like the formula source's, one block per cover, blocks
// separated by blank lines:
//
//   # a comment line
//   title=选5 3码 中2保2 4注
//   points=5
//   block=3
//   zhong=2
//   bao=2
//   1 2 3
//   ...
//
// The four figures come first, each once, then one row of `block` different whole
// numbers from 1 to points per block. Strict: any other line, missing or repeated
// figures, figures coverFiguresError refuses, or a cover without rows stop the reading
// with the line of the fault (nothing is kept then). Whether the title matches and the
// guarantee holds is checkCover's business, not the reader's. Text is UTF-8.
CoverParseResult parseCoverSource(std::string_view text);

// Writes covers back in that format; titles[i] (or coverTitle when missing) heads covers[i].
std::string writeCoverSource(const std::vector<Cover> &covers, const std::vector<std::string> &titles = {});

// Reads "选20 4码 中4保3 57注" back; false when the title does not have that shape.
bool parseCoverTitle(const std::string &title, CoverFigures &figures, int &blocks);

} // namespace wheel
