/*
 * Turns formula text into designs and designs back into text. The reader keeps one open design and
 * fills it line by line; a blank line, the next title or the end of the text closes it, and only
 * then is its 选 held against the allowed range. A fault on the way clears the designs already read
 * and reports the line reached. The writer puts the figures before the rows and a blank line
 * between formulas, as the reader expects.
 */
#include "wheel/FormulaSource.h"

#include "wheel/Game.h"

#include <charconv>
#include <sstream>

namespace wheel {
namespace {

// Gives back part of the same text without copying, so the view must not outlive it.
std::string_view trim(std::string_view s)
{
    const char *ws = " \t\r\n";
    const auto first = s.find_first_not_of(ws);
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(ws);
    return s.substr(first, last - first + 1);
}

// Succeeds only when the digits, with an optional minus, fill the whole trimmed word; "6 7" or
// "+6" fail.
bool toInt(std::string_view s, int &out)
{
    s = trim(s);
    if (s.empty())
        return false;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

} // namespace

ParseResult parseFormulaSource(std::string_view text)
{
    ParseResult result;
    Design current;
    bool inBlock = false;
    int lineNo = 0;

    const std::string badBlock = "formula without rows or with 选 outside 1.." + std::to_string(game::MaxRed);
    auto fail = [&](const std::string &message) {
        result.error = message;
        result.errorLine = lineNo;
        result.designs.clear();
        return result;
    };
    // Only 选 and the presence of rows are judged here. 中 and 保 are kept as read, so code that
    // needs them in range has to test them itself, as formulaProblem does.
    auto finishBlock = [&]() -> bool {
        if (!inBlock)
            return true;
        if (current.xuan < 1 || current.xuan > game::MaxRed || current.rows.empty())
            return false;
        result.designs.push_back(std::move(current));
        // Starts the next formula from default figures, so nothing carries over from the one just
        // moved out.
        current = Design {};
        inBlock = false;
        return true;
    };

    std::size_t pos = 0;
    while (pos <= text.size()) {
        const auto end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos);
        // Past the last line pos becomes size + 1, which ends the loop; size itself still counts
        // as the start of an empty line.
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNo;
        line = trim(line);
        if (lineNo == 1 && line.substr(0, 3) == "\xEF\xBB\xBF")
            line = trim(line.substr(3));
        if (!line.empty() && line.front() == '#')
            continue;
        if (line.empty()) {
            if (!finishBlock())
                return fail(badBlock);
            continue;
        }
        const auto eq = line.find('=');
        if (eq != std::string_view::npos) {
            const auto key = trim(line.substr(0, eq));
            const auto value = trim(line.substr(eq + 1));
            if (key == "title") {
                // The open formula must be closed before its title is overwritten by the new one.
                if (inBlock && !finishBlock())
                    return fail(badBlock);
                current.title = std::string(value);
                inBlock = true;
                continue;
            }
            if (!inBlock)
                return fail("a formula must start with title=");
            // Rows are checked against 选 as they are read, so a figure changed after them would
            // leave them unchecked.
            if (!current.rows.empty())
                return fail("figures must come before the rows");
            int v = 0;
            if (!toInt(value, v))
                return fail("not a whole number: " + std::string(value));
            if (key == "xuan")
                current.xuan = v;
            else if (key == "zhong")
                current.zhong = v;
            else if (key == "bao")
                current.bao = v;
            else
                return fail("unknown key: " + std::string(key));
            continue;
        }
        if (!inBlock)
            return fail("a formula must start with title=");
        std::array<int, 6> row {};
        std::istringstream in {std::string(line)};
        std::string word;
        int count = 0;
        while (in >> word) {
            int v = 0;
            // The count test also guards the array: a seventh word is refused before it could be
            // written past row[5].
            if (count == 6 || !toInt(word, v))
                return fail("a row must hold six whole numbers");
            // This uses the 选 read so far, so xuan= has to stand above the first row.
            if (v < 1 || v > current.xuan)
                return fail("ordinal outside 1.." + std::to_string(current.xuan) + ": " + word);
            row[count++] = v;
        }
        if (count != 6)
            return fail("a row must hold six whole numbers");
        // The six ordinals are stored in the order written; neither sorting nor a test for repeats
        // happens here.
        current.rows.push_back(row);
    }
    // The last formula may end with the text itself, without a blank line after it.
    if (!finishBlock())
        return fail(badBlock);
    return result;
}

// Titles and figures are written as they are, without a check, so a design that the reader would
// refuse can still be written.
std::string writeFormulaSource(const std::vector<Design> &designs)
{
    std::ostringstream out;
    bool first = true;
    for (const auto &d : designs) {
        if (!first)
            out << '\n';
        first = false;
        out << "title=" << d.title << '\n'
            << "xuan=" << d.xuan << '\n'
            << "zhong=" << d.zhong << '\n'
            << "bao=" << d.bao << '\n';
        for (const auto &r : d.rows)
            out << r[0] << ' ' << r[1] << ' ' << r[2] << ' ' << r[3] << ' ' << r[4] << ' ' << r[5] << '\n';
    }
    return out.str();
}

} // namespace wheel
