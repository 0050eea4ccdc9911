#pragma once

#include "wheel/Generator.h"

#include <cstddef>
#include <string>
#include <vector>

namespace wheel {

// A permutation of the numbers 0..选-1: perm[x] is the image of x.
using Permutation = std::vector<int>;

// Empty when the generators are permutations of 0..xuan-1 whose group stays small
// enough to search with, else why not.
std::string symmetryGroupError(int xuan, const std::vector<Permutation> &generators);

// Every element of the group the generators produce (the identity first), or nothing
// when it has more than `limit` elements.
std::vector<Permutation> closeGroup(const std::vector<Permutation> &generators, std::size_t limit);

// Looks for a small formula that the whole group of `generators` maps onto itself. Such a formula is a
// union of ticket orbits, and a draw orbit is met as soon as one of its draws is, so
// the search becomes a much smaller set cover: draw orbits to meet, ticket orbits
// (costing their size in tickets) to choose. It runs a weighted local search on it
// (row weights rise while a draw orbit stays missed). The result is checked before it
// is handed out.
GenerateResult generateSymmetric(const GenerateRequest &request, const std::vector<Permutation> &generators);

} // namespace wheel
