#pragma once

#include "wheel/FormulaSource.h"

#include <string>
#include <vector>

namespace wheel {

// A formula 中m保t from smaller formulas 中t保t on disjoint parts of the numbers (part i
// takes the next parts[i].xuan numbers): when m drawn numbers fall into at most
// (m-1)/(t-1) parts, one part holds t of them, and that part's formula has a ticket with
// those t. So joining q such parts keeps 中m保t when q <= (m-1)/(t-1), with as many
// tickets as the parts together; for 中5保3 two parts of about 选/2 numbers each.
//
// Empty, with `error` saying why, when the parts cannot be joined that way: a part that
// is not 中t保t, holds fewer than six numbers, more parts than the rule allows, or more
// than 33 numbers in all. The result is titled in the usual style; check() confirms it.
Design joinParts(const std::vector<Design> &parts, int zhong, int bao, std::string &error);

} // namespace wheel
