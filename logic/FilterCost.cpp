/*
 * Measures what a set of conditions costs by plain enumeration. filter() splits the tickets into
 * kept and removed, guaranteeShare() walks the draws over the chosen reds and counts those that
 * some ticket still meets, and drawShare() walks all red draws against the conditions alone. Sets
 * of reds are 64-bit masks in which bit n is red n, so counting common reds is one AND and one
 * popcount.
 */
#include "logic/FilterCost.h"

#include "wheel/Combinatorics.h"
#include "wheel/Game.h"

#include <algorithm>
#include <bit>

namespace FilterCost {

namespace {

// A number outside 1..33 sets no bit, so it can never count as a hit.
std::uint64_t redMask(const Ticket &reds)
{
    std::uint64_t mask = 0;
    for (int n : reds)
        if (n >= 1 && n <= game::MaxRed)
            mask |= std::uint64_t {1} << n;
    return mask;
}

} // namespace

Filtered filter(const QList<Ticket> &tickets, const Conditions::ConditionSet &set)
{
    Filtered f;
    f.kept.reserve(tickets.size());
    for (const Ticket &t : tickets) {
        if (Conditions::passes(set, t))
            f.kept << t;
        else
            ++f.removed;
    }
    return f;
}

GuaranteeShare guaranteeShare(const QList<int> &chosenReds, const QList<int> &bankers, int zhong, int bao,
    const QList<Ticket> &tickets, int lostLimit)
{
    GuaranteeShare result;
    // Sorted and freed of duplicates first, so that a red given twice is drawn once and others
    // ascends. Bankers that are not among the chosen reds are ignored.
    QList<int> chosen = chosenReds;
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    std::uint64_t bankerMask = 0;
    QList<int> others; // the chosen reds that are no banker: the sets are drawn from them
    for (int red : chosen) {
        if (bankers.contains(red))
            bankerMask |= std::uint64_t {1} << red;
        else
            others << red;
    }
    const int take = zhong - std::popcount(bankerMask);
    // Returning here leaves sets at 0, which share() reads as 1.0. The size limit also keeps the
    // shift by places below 64.
    if (take < 0 || take > others.size() || bao < 1 || bao > zhong || chosen.size() > game::MaxRed)
        return result;
    QList<std::uint64_t> masks;
    masks.reserve(tickets.size());
    for (const Ticket &t : tickets)
        masks << redMask(t);
    // Each set of places among the others, then its reds as a mask.
    const auto places = int(others.size());
    // Bit i of set picks others[i], not red i. With 10 chosen reds, 2 bankers and zhong 6, take is
    // 4 of 8 others: set runs from 15 to 240, and the next value is past end = 256, after 70 sets.
    const std::uint64_t end = std::uint64_t {1} << places;
    std::uint64_t set = take == 0 ? 0 : (std::uint64_t {1} << take) - 1;
    while (true) {
        std::uint64_t drawn = bankerMask;
        for (std::uint64_t rest = set; rest != 0; rest &= rest - 1)
            drawn |= std::uint64_t {1} << others.at(std::countr_zero(rest));
        ++result.sets;
        const bool held = std::any_of(
            masks.cbegin(), masks.cend(), [&](std::uint64_t t) { return std::popcount(t & drawn) >= bao; });
        if (held) {
            ++result.held;
        } else if (result.lost.size() < lostLimit) {
            QList<int> reds;
            for (std::uint64_t rest = drawn; rest != 0; rest &= rest - 1)
                reds << std::countr_zero(rest);
            result.lost << reds;
        }
        // With nothing left to draw, the bankers are the one set, and an empty mask has no
        // successor.
        if (take == 0)
            break;
        set = wheel::nextSameSize(set);
        if (set >= end)
            break;
    }
    return result;
}

DrawShare drawShare(const Conditions::ConditionSet &set)
{
    DrawShare share;
    // Every six of 1..33 as masks of bits 1..33.
    const std::uint64_t end = std::uint64_t {1} << game::MaxRed;
    // Starts at 63, which the shift by one turns into reds 1 to 6.
    for (std::uint64_t places = (std::uint64_t {1} << game::TicketSize) - 1; places < end;
         places = wheel::nextSameSize(places)) {
        const std::uint64_t reds = places << 1;
        ++share.draws;
        if (Conditions::passes(set, reds, Conditions::figuresOf(reds)))
            ++share.passing;
    }
    return share;
}

} // namespace FilterCost
