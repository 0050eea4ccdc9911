#pragma once

#include <QList>
#include <QString>

// A red or blue number as every ticket, draw and ball picture writes it: two digits,
// "07" for 7.
namespace NumberText {

QString twoDigits(int n);
// The numbers in the order given, two digits each, one space apart: "03 08 12".
QString listed(const QList<int> &numbers);

} // namespace NumberText
