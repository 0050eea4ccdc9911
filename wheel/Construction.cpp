/*
 * Lays smaller formulas side by side to make one larger formula. The figures asked for and each
 * part are checked first, then the ordinals of each part are shifted past those of the parts
 * before it, and the rows go into one sorted list. The joined rows are not tested draw by draw
 * here: the guarantee rests on the sum that is checked before a row is copied.
 */
#include "wheel/Construction.h"

#include "wheel/Checker.h"
#include "wheel/Combinatorics.h"
#include "wheel/Game.h"

#include <algorithm>

namespace wheel {

Design joinParts(const std::vector<Design> &parts, int zhong, int bao, std::string &error)
{
    Design joined;
    if (bao < 2 || zhong <= bao) {
        error = "joining parts needs 中 above 保 and 保 at least 2";
        return joined;
    }
    // Each part has a 中k of at least 保, so it adds at least 保 - 1 to a sum that may reach 中 - 1 at
    // most: 中6保3 allows 5 / 2 = 2 parts.
    const std::size_t allowed = static_cast<std::size_t>((zhong - 1) / (bao - 1));
    if (allowed < 2) {
        error = "中" + std::to_string(zhong) + "保" + std::to_string(bao) + " cannot be joined from parts";
        return joined;
    }
    if (parts.size() < 2 || parts.size() > allowed) {
        error = "中" + std::to_string(zhong) + "保" + std::to_string(bao) + " can be joined from 2 to "
            + std::to_string(allowed) + " parts, not " + std::to_string(parts.size());
        return joined;
    }
    int shortOfEveryPart = 0; // the most drawn numbers that can miss every part's 中
    for (const Design &part : parts) {
        if (part.bao != bao || part.zhong < bao || part.zhong >= zhong || part.xuan < game::TicketSize) {
            error = "a part must be a formula 中k保" + std::to_string(bao) + " (k from " + std::to_string(bao) + " to "
                + std::to_string(zhong - 1) + ") of at least 6 numbers, not \"" + part.title + "\"";
            return {};
        }
        shortOfEveryPart += part.zhong - 1;
    }
    // For 中6保3, parts with k 3 and 4 give 2 + 3 = 5 and pass; two parts with k 4 give 6, since
    // three drawn numbers in each would reach neither k.
    if (shortOfEveryPart >= zhong) {
        error = "the parts' 中k less one add up to " + std::to_string(shortOfEveryPart) + ", not below "
            + std::to_string(zhong) + ": the drawn numbers can fall short of 中k in every part";
        return {};
    }
    int offset = 0;
    for (const Design &part : parts) {
        // The loop takes a copy of the row, so the shift leaves the caller's parts as they are.
        for (auto row : part.rows) {
            for (int &n : row)
                n += offset;
            joined.rows.push_back(row);
        }
        offset += part.xuan;
    }
    if (offset > game::MaxRed) {
        error = "the parts hold " + std::to_string(offset) + " numbers, more than " + std::to_string(game::MaxRed);
        return {};
    }
    joined.xuan = offset;
    joined.zhong = zhong;
    joined.bao = bao;
    std::sort(joined.rows.begin(), joined.rows.end());
    joined.title = formulaTitle(joined.xuan, zhong, bao, joined.rows.size());
    return joined;
}

} // namespace wheel
