#pragma once

#include "logic/Formula.h"

#include <QList>

#include <array>

// Six red numbers in the order of the formula row they come from.
using Ticket = std::array<int, 6>;

// What 开始计算 makes of a formula and the chosen reds: one ticket per formula row, in the
// rows' order. Made only by WheelExpansion::expand; export, print and the checks take it.
struct Computation
{
    Formula formula;
    QList<int> chosen; // ascending, as many as the formula's 选
    QList<Ticket> tickets;

    qint64 price() const; // yuan, one play a ticket
    // The first ticket (from 0) holding a number twice, as a formula row that repeats an
    // ordinal makes it; -1 when every ticket is six different numbers.
    qsizetype firstRepeatingTicket() const;
};
