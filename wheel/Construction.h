#pragma once

#include "wheel/FormulaSource.h"

#include <string>
#include <vector>

namespace wheel {

// A formula 中m保t from smaller formulas on disjoint parts of the numbers (part i takes
// the next parts[i].xuan numbers), part i a formula 中k_i保t: when the k_i - 1 added up
// over the parts come to less than m, m drawn numbers cannot stay below k_i in every part,
// so one part holds k_i of them and its formula has a ticket with t of those. The result
// has as many tickets as the parts together. With every part 中t保t that allows
// (m-1)/(t-1) parts: two parts of about 选/2 numbers each for 中5保3. For 中6保3 a part
// 中3保3 beside a part 中4保3 does it, the first small (选8 中3保3 has 4 tickets).
//
// Empty, with `error` saying why, when the parts cannot be joined that way: a part that
// is not 中k保t with k from t to m-1, holds fewer than six numbers, parts whose k_i - 1 add
// up to m or more, or more than 33 numbers in all. The result is titled in the usual
// style; check() confirms it.
Design joinParts(const std::vector<Design> &parts, int zhong, int bao, std::string &error);

} // namespace wheel
