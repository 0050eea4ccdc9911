#pragma once

#include "wheel/Generator.h"

namespace wheel {

// Looks for a small formula by local search over a fixed ticket count, lowering the count
// after each success: from the request's starting formula, or else from tickets chosen
// greedily, moves swap one number of a ticket for another until every draw is met.
// tuning.method picks the moves: simulated annealing with random swaps (Auto is taken as
// Annealing), the weighted search (the best swap by draw weights, with a short-term
// memory), or spells of both in turn. tuning.group is not looked at. The result is
// checked before it is handed out.
GenerateResult generateByAnnealing(const GenerateRequest &request, const SearchTuning &tuning);

} // namespace wheel
