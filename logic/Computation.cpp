/*
 * Prices a computation at one play a ticket and finds repeated numbers by sorting a copy, where
 * equal numbers become neighbours for adjacent_find.
 */
#include "logic/Computation.h"

#include "wheel/Game.h"

#include <algorithm>

qint64 Computation::price() const
{
    return qint64(tickets.size()) * game::PricePerPlay;
}

qsizetype Computation::firstRepeatingTicket() const
{
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        Ticket sorted = tickets.at(i);
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.cbegin(), sorted.cend()) != sorted.cend())
            return i;
    }
    return -1;
}
