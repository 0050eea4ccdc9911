#pragma once

#include <QString>

// A red or blue number as every ticket, draw and ball picture writes it: two digits,
// "07" for 7.
namespace NumberText {

QString twoDigits(int n);

} // namespace NumberText
