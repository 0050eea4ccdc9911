#pragma once

#include "logic/Computation.h"
#include "logic/Conditions.h"
#include "logic/Formula.h"

#include <QList>

#include <atomic>
#include <cstdint>

// A formula's promise does not depend on which chosen red stands at which ordinal: any
// relabelling keeps it. This looks for the relabelling under which the most tickets pass the
// 缩水 conditions, so that a filtered bet keeps its whole guarantee while passing more.
namespace Assignment {

struct Request
{
    const Formula *formula = nullptr;
    QList<int> chosen; // as many as the formula's 选, any order
    Conditions::ConditionSet conditions; // without a problem()
    double seconds = 2.0; // the search stops at this budget ...
    std::uint64_t maxMoves = 0; // ... or after so many moves (0: no limit), for a repeatable search
    std::uint64_t seed = 1;
    const std::atomic<bool> *cancel = nullptr;
};

struct Result
{
    // The chosen red standing at each ordinal: order[k − 1] for ordinal k. The plain
    // assignment (ascending) when nothing better was found.
    QList<int> order;
    QList<Ticket> tickets; // every row of the formula under order, in the rows' order
    qsizetype passingBefore = 0; // tickets passing under the plain assignment
    qsizetype passingAfter = 0; // and under order
    std::uint64_t moves = 0;
    bool cancelled = false;
};

// Local search over swaps of two ordinals, from the plain assignment: a swap that does not
// lower the passing count is kept; now and then a worse one, so the search can leave a
// plateau. Returns the best assignment seen. Nothing (an empty order) for a formula without
// rows or reds that do not fit it.
Result search(const Request &request);

} // namespace Assignment
