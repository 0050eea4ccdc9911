#pragma once

#include "logic/Computation.h"
#include "logic/Conditions.h"

#include <QList>

#include <cstdint>

// What 缩水 conditions cost a bet, counted exactly: the tickets they keep, the share of the
// promise that still holds over the chosen reds, and the share of all red draws they exclude.
namespace FilterCost {

// The tickets that pass, in their order, and how many were removed.
struct Filtered
{
    QList<Ticket> kept;
    qsizetype removed = 0;
};
Filtered filter(const QList<Ticket> &tickets, const Conditions::ConditionSet &set);

// Of the draws of zhong of the chosen reds that hold every banker (for a wheel: every
// zhong of the chosen), how many some ticket meets in at least bao reds.
struct GuaranteeShare
{
    std::uint64_t sets = 0;
    std::uint64_t held = 0;
    QList<QList<int>> lost; // the first sets not held, reds ascending, up to the limit asked

    double share() const { return sets ? double(held) / double(sets) : 1.0; }
};
// chosen: 6 to 33 reds; bankers among them; 1 <= bao <= zhong <= 6; zhong − bankers at most
// the other chosen reds. Walks every such set.
GuaranteeShare guaranteeShare(const QList<int> &chosen, const QList<int> &bankers, int zhong, int bao,
    const QList<Ticket> &tickets, int lostLimit = 0);

// Of all C(33, 6) = 1,107,568 red draws, how many pass the conditions.
struct DrawShare
{
    std::uint64_t draws = 0;
    std::uint64_t passing = 0;

    double excluded() const { return draws ? 1.0 - double(passing) / double(draws) : 0.0; }
};
DrawShare drawShare(const Conditions::ConditionSet &set);

} // namespace FilterCost
