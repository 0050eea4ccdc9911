/*
 * Walks the history once from the newest draw back, counting how often each number came in the
 * window and how many draws ago it last came. The resulting Figures are all that the ranking of
 * the reds works from, so compute comes first.
 */
#include "history/DrawStatistics.h"

#include "wheel/Game.h"

#include <algorithm>

namespace DrawStatistics {

Figures compute(const QList<StoredDraw> &newestFirst, int last)
{
    Figures f;
    f.total = int(newestFirst.size());
    // With 120 draws, last 30 gives 30, while 0 or 500 gives 120.
    f.window = last <= 0 ? f.total : std::min(last, f.total);
    int redsUnseen = game::MaxRed;
    int bluesUnseen = game::MaxBlue;
    for (int i = 0; i < f.total; ++i) {
        const Draw &d = newestFirst.at(i).draw;
        const bool counted = i < f.window;
        // The arrays are indexed unchecked, so the draws must already hold numbers within the
        // game's range.
        for (int r : d.reds) {
            NumberFigures &n = f.red[r];
            n.count += counted ? 1 : 0;
            if (!n.seen) {
                n.seen = true;
                // Going backwards, the first sighting is the latest one, so i is the number of
                // draws since.
                n.gap = i;
                --redsUnseen;
            }
        }
        NumberFigures &b = f.blue[d.blue];
        b.count += counted ? 1 : 0;
        if (!b.seen) {
            b.seen = true;
            b.gap = i;
            --bluesUnseen;
        }
        // Past the window only the gaps are left to find.
        if (!counted && redsUnseen == 0 && bluesUnseen == 0)
            break;
    }
    for (int n = 1; n <= game::MaxRed; ++n)
        f.red[n].gap = f.red[n].seen ? f.red[n].gap : f.total;
    for (int n = 1; n <= game::MaxBlue; ++n)
        f.blue[n].gap = f.blue[n].seen ? f.blue[n].gap : f.total;
    return f;
}

namespace {

QList<int> pick(const Figures &f, int n, bool hottest)
{
    QList<int> numbers;
    for (int r = 1; r <= game::MaxRed; ++r)
        numbers << r;
    // The numbers start ascending and the sort is stable, so a full tie leaves the smaller number
    // first.
    std::stable_sort(numbers.begin(), numbers.end(), [&](int a, int b) {
        const NumberFigures &x = f.red[a];
        const NumberFigures &y = f.red[b];
        if (x.count != y.count)
            return hottest ? x.count > y.count : x.count < y.count;
        return hottest ? x.gap < y.gap : x.gap > y.gap;
    });
    // Asking for 40 gives all the reds, and a negative n gives none.
    numbers.resize(std::clamp(n, 0, int(numbers.size())));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

QList<int> hottestReds(const Figures &figures, int n)
{
    return pick(figures, n, true);
}

QList<int> coldestReds(const Figures &figures, int n)
{
    return pick(figures, n, false);
}

} // namespace DrawStatistics
