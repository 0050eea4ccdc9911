#pragma once

#include "wheel/Generator.h"

namespace wheel {

// Several generations side by side, one per thread (searchThreads(request.threads)), each
// with a seed and a first round of its own. They share their smallest formula
// (search::SharedBest): whenever one gets below the others' best, the others go on from its
// formula once they are stuck, so a step down that one search made is not searched for
// again by the rest.
//
// The caller sees one generation: progress and improvements come from the calling thread
// as the searches report them (the smallest size of all of them), the cancel flag stops
// all of them, reaching the target or the least possible size stops the others, and the
// smallest formula found (checked, as always) is the result.
GenerateResult generateInParallel(const GenerateRequest &request, const SearchTuning &tuning);

} // namespace wheel
