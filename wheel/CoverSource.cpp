/*
 * Reads and writes the text form of a cover library, and reads the figures back out of a cover's
 * title. The reader goes line by line and gathers one cover at a time; a blank line, the next
 * title or the end of the text closes it and moves it to the result. Figures must be complete and
 * accepted before the first row, because rows are checked against them as they are turned into
 * masks. The first fault ends the reading and drops the covers already gathered.
 */
#include "wheel/CoverSource.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <sstream>

namespace wheel {
namespace {

// The result is a view into the same text, so it lasts only as long as that text. Dropping \r lets
// files with Windows line ends read the same.
std::string_view trim(std::string_view s)
{
    const char *ws = " \t\r\n";
    const auto first = s.find_first_not_of(ws);
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(ws);
    return s.substr(first, last - first + 1);
}

// The number must fill the whole word: "12x" is refused, though out may already hold 12 then, so
// callers must not use out after a false.
bool toInt(std::string_view s, int &out)
{
    s = trim(s);
    if (s.empty())
        return false;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Figures a cover block names, in the order they are written.
constexpr const char *FigureKeys[] = {"points", "block", "zhong", "bao"};

} // namespace

CoverParseResult parseCoverSource(std::string_view text)
{
    CoverParseResult result;
    Cover current;
    std::string title;
    // Both arrays go by the index in FigureKeys; that order must also match the members of
    // CoverFigures, which are filled from them by position.
    int figures[4] = {};
    bool seen[4] = {};
    bool inBlock = false;
    int lineNo = 0;

    // lineNo is captured by reference, so the error carries the line being read at the time of the
    // call.
    auto fail = [&](const std::string &message) {
        result.error = message;
        result.errorLine = lineNo;
        result.covers.clear();
        result.titles.clear();
        return result;
    };
    auto allFigures = [&] { return std::all_of(std::begin(seen), std::end(seen), [](bool s) { return s; }); };
    // the error of the block that ends here, empty when it is complete
    auto finishBlock = [&]() -> std::string {
        // With no cover open there is nothing to close, so several blank lines in a row, or blank
        // lines at the end, do no harm.
        if (!inBlock)
            return {};
        if (!allFigures())
            return "a cover needs points=, block=, zhong= and bao=";
        if (current.blocks.empty())
            return "a cover without rows";
        result.covers.push_back(std::move(current));
        result.titles.push_back(std::move(title));
        // The moved-from cover must be replaced: later lines take empty blocks to mean that no row
        // has been read yet. The old figures may stay, since clearing seen forces all four to be
        // given again.
        current = Cover {};
        title.clear();
        std::fill(std::begin(seen), std::end(seen), false);
        inBlock = false;
        return {};
    };

    std::size_t pos = 0;
    // The last line sets pos to size + 1 to end the loop. A text ending in a newline therefore
    // yields one more, empty line, which closes the last cover.
    while (pos <= text.size()) {
        const auto end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos);
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNo;
        line = trim(line);
        // The byte order mark has to go before the tests below, or a comment or title on the first
        // line would not be recognised.
        if (lineNo == 1 && line.substr(0, 3) == "\xEF\xBB\xBF")
            line = trim(line.substr(3));
        // Comment lines are skipped before the blank-line test, so a comment in the middle of a
        // cover does not close it.
        if (!line.empty() && line.front() == '#')
            continue;
        if (line.empty()) {
            if (const std::string e = finishBlock(); !e.empty())
                return fail(e);
            continue;
        }
        const auto eq = line.find('=');
        if (eq != std::string_view::npos) {
            const auto key = trim(line.substr(0, eq));
            const auto value = trim(line.substr(eq + 1));
            if (key == "title") {
                // A new title also closes the cover before it, so the blank line between two
                // covers may be left out. This must come before title is set, because closing
                // moves the old title away.
                if (const std::string e = finishBlock(); !e.empty())
                    return fail(e);
                title = std::string(value);
                inBlock = true;
                continue;
            }
            if (!inBlock)
                return fail("a cover must start with title=");
            if (!current.blocks.empty())
                return fail("figures must come before the rows");
            const auto *key_it = std::find(std::begin(FigureKeys), std::end(FigureKeys), key);
            if (key_it == std::end(FigureKeys))
                return fail("unknown key: " + std::string(key));
            const auto index = static_cast<std::size_t>(key_it - std::begin(FigureKeys));
            if (seen[index])
                return fail(std::string(key) + "= given twice");
            int v = 0;
            if (!toInt(value, v))
                return fail("not a whole number: " + std::string(value));
            seen[index] = true;
            figures[index] = v;
            // The figures may come in any order; they are judged together once the fourth is in.
            // From then on points is at most 33, so a row's bits fit the mask.
            if (allFigures()) {
                current.figures = {figures[0], figures[1], figures[2], figures[3]};
                if (const std::string e = coverFiguresError(current.figures); !e.empty())
                    return fail(e);
            }
            continue;
        }
        if (!inBlock)
            return fail("a cover must start with title=");
        if (!allFigures())
            return fail("a cover needs points=, block=, zhong= and bao= before its rows");
        const CoverFigures &f = current.figures;
        const auto wrongRow = [&] { return "a row must hold " + std::to_string(f.block) + " whole numbers"; };
        std::uint64_t mask = 0;
        int count = 0;
        // the library has thousands of rows, read on the first lookup: no stream per row
        for (std::size_t at = 0; at < line.size();) {
            if (line[at] == ' ' || line[at] == '\t') {
                ++at;
                continue;
            }
            // For the last word the search finds nothing and gives npos, which min turns into the
            // end of the line.
            const std::size_t stop = std::min(line.find_first_of(" \t", at), line.size());
            const std::string_view word = line.substr(at, stop - at);
            at = stop;
            int v = 0;
            // The count is tested first, so a word too many is refused whatever it holds.
            if (count == f.block || !toInt(word, v))
                return fail(wrongRow());
            // This must come before the shift below, which v = 0 would make negative.
            if (v < 1 || v > f.points)
                return fail("point outside 1.." + std::to_string(f.points) + ": " + std::string(word));
            const std::uint64_t bit = std::uint64_t {1} << (v - 1);
            // A repeated point would vanish in the mask and leave a block with fewer points than
            // count says.
            if (mask & bit)
                return fail("point " + std::string(word) + " repeats in a row");
            mask |= bit;
            ++count;
        }
        if (count != f.block)
            return fail(wrongRow());
        current.blocks.push_back(mask);
    }
    // Closes a cover whose last row ends the text without a newline.
    if (const std::string e = finishBlock(); !e.empty())
        return fail(e);
    return result;
}

// The rows come from coverRows, so points are written ascending whatever order they were read in.
// A missing or empty title is replaced by one made from the figures and the number of blocks.
std::string writeCoverSource(const std::vector<Cover> &covers, const std::vector<std::string> &titles)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < covers.size(); ++i) {
        const Cover &c = covers[i];
        const CoverFigures &f = c.figures;
        if (i > 0)
            out << '\n';
        out << "title=" << (i < titles.size() && !titles[i].empty() ? titles[i] : coverTitle(f, c.blocks.size()))
            << '\n'
            << "points=" << f.points << '\n'
            << "block=" << f.block << '\n'
            << "zhong=" << f.zhong << '\n'
            << "bao=" << f.bao << '\n';
        for (const auto &row : coverRows(c)) {
            for (std::size_t j = 0; j < row.size(); ++j)
                out << (j ? " " : "") << row[j];
            out << '\n';
        }
    }
    return out.str();
}

// Walks the title once from left to right, with pos moving past each piece that matches. The
// outputs are set only after the whole title has matched, so a false leaves them untouched. Only
// the shape is judged, not whether the figures can be covered.
bool parseCoverTitle(const std::string &title, CoverFigures &figures, int &blocks)
{
    std::size_t pos = 0;
    auto expect = [&](std::string_view word) {
        if (title.compare(pos, word.size(), word) != 0)
            return false;
        pos += word.size();
        return true;
    };
    // Takes at most seven digits, so the value stays below 10,000,000 and fits an int; an eighth
    // digit makes the number fail instead of being cut off.
    auto number = [&](int &value) {
        const std::size_t start = pos;
        long long v = 0;
        while (pos < title.size() && title[pos] >= '0' && title[pos] <= '9' && pos - start < 7)
            v = v * 10 + (title[pos++] - '0');
        value = static_cast<int>(v);
        return pos > start && !(pos < title.size() && title[pos] >= '0' && title[pos] <= '9');
    };
    CoverFigures f;
    int n = 0;
    if (!expect("选") || !number(f.points) || !expect(" ") || !number(f.block) || !expect("码 中") || !number(f.zhong)
        || !expect("保") || !number(f.bao) || !expect(" ") || !number(n) || !expect("注") || pos != title.size())
        return false;
    figures = f;
    blocks = n;
    return true;
}

} // namespace wheel
