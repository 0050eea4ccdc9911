#pragma once

#include "history/DrawImport.h"
#include "wheel/Game.h"

#include <QList>

#include <array>

// How often each number came over the last draws, and how long since it last came.
namespace DrawStatistics {

struct NumberFigures
{
    int count = 0; // times drawn within the window
    int gap = 0; // draws since it last came, over the whole history; 0: in the newest draw
    bool seen = false; // came at all in the history; when not, gap is the number of draws
};

struct Figures
{
    int window = 0; // draws counted
    int total = 0; // draws in the history
    std::array<NumberFigures, game::MaxRed + 1> red {}; // [1..33]
    std::array<NumberFigures, game::MaxBlue + 1> blue {}; // [1..16]
};

// newestFirst: the history, newest draw first (as DrawStore::loadAll gives it). last: the
// newest draws to count, 0 or more than there are for all of them.
Figures compute(const QList<StoredDraw> &newestFirst, int last);

// The n reds drawn most (fewest) often in the window, ascending. Ties go to the number
// that came more (less) recently, then to the smaller number.
QList<int> hottestReds(const Figures &figures, int n);
QList<int> coldestReds(const Figures &figures, int n);

} // namespace DrawStatistics
