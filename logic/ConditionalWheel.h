#pragma once

#include "logic/Bet.h"
#include "logic/Conditions.h"
#include "logic/FilterCost.h"

#include <QList>
#include <QString>

#include <atomic>
#include <optional>

// 条件旋转矩阵: the smallest list of tickets found, all passing the conditions, such that every
// draw that passes them and has zhong of its reds among the chosen has a ticket with bao of
// them. Its guarantee holds over the passing draws only, so the bet it makes promises nothing
// on every draw (zhong and bao 0) and says what it does promise in words.
namespace ConditionalWheel {

// The most chosen reds a conditional wheel is made for.
inline constexpr int MaxChosen = 20;

struct Made
{
    std::optional<Bet> bet;
    QString problem; // why none was made, for the player
    std::uint64_t needed = 0; // draws of zhong chosen reds that some passing draw holds
    std::uint64_t unreachable = 0; // of those, none a passing ticket can meet: not covered
    FilterCost::GuaranteeShare unconditional; // over every zhong of the chosen
    bool cancelled = false;

    // What the bet guarantees, in a sentence.
    QString statement(int zhong, int bao) const;
};

// start: tickets of the chosen reds to build on (the plain wheel's), the passing ones taken first.
// threads: local searches side by side (0: one per core); only one repeats itself exactly.
Made make(const QList<int> &chosen, int zhong, int bao, const Conditions::ConditionSet &conditions,
    const QList<int> &blues, double seconds, const std::atomic<bool> *cancel = nullptr, const QList<Ticket> &start = {},
    int threads = 1);

} // namespace ConditionalWheel
