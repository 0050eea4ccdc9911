#pragma once

#include "wheel/Generator.h"

namespace wheel {

// Several independent generations side by side, one per thread (searchThreads(request.threads)),
// each with a seed of its own: the spread of the time a search takes to find a small
// formula is wide, so the first of several to get there usually comes much sooner.
//
// The caller sees one generation: progress and improvements come from the calling thread
// as the searches report them (the smallest size of all of them), the cancel flag stops
// all of them, reaching the target or the least possible size stops the others, and the
// smallest formula found (checked, as always) is the result.
GenerateResult generateInParallel(const GenerateRequest &request, const SearchTuning &tuning);

} // namespace wheel
