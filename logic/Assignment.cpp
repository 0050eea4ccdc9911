/*
 * Searches by random swaps for the placing of the chosen reds on a formula's ordinals that lets
 * the most rows pass the conditions. The search keeps a pass flag for each row, so a swap re-tests
 * only the rows that hold one of the two ordinals. It walks from the ascending order, remembers
 * the best order met and builds the tickets from that one at the end.
 */
#include "logic/Assignment.h"

#include "wheel/Game.h"

#include <QElapsedTimer>

#include <algorithm>

namespace Assignment {

namespace {

// splitmix64: the same seed, the same search on every machine.
class Rng
{
public:
    explicit Rng(std::uint64_t seed)
        : m_state(seed)
    {
    }
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // n must be above 0, since it is the divisor.
    int below(int n) { return int(next() % std::uint64_t(n)); }

private:
    std::uint64_t m_state;
};

// Between calls, passing[r] must agree with order for every row, because swap works out its change
// from the old flags. rows and conditions are references, so the request and its formula must
// outlive the search.
struct Search
{
    const QList<FormulaRow> &rows;
    const Conditions::ConditionSet &conditions;
    QList<int> order;
    QList<QList<int>> rowsOf; // [ordinal − 1]: the rows holding it
    QList<char> passing; // per row, under order

    bool passes(const FormulaRow &row) const
    {
        std::uint64_t mask = 0;
        // Bit r stands for red r itself, so bit 0 stays clear and red 33 needs the 64-bit one.
        for (int o : row.ordinals)
            mask |= std::uint64_t {1} << order.at(o - 1);
        return Conditions::passes(conditions, mask, Conditions::figuresOf(mask));
    }

    // The change of the passing count if ordinals a and b swapped their reds; the swap is made.
    qsizetype swap(int a, int b, QList<int> &touched)
    {
        // a and b are positions from 0, one less than the ordinals they stand for.
        std::swap(order[a], order[b]);
        touched = rowsOf.at(a);
        for (int r : rowsOf.at(b))
            if (!touched.contains(r))
                touched << r;
        qsizetype delta = 0;
        for (int r : touched) {
            const bool now = passes(rows.at(r));
            delta += int(now) - int(passing.at(r));
            passing[r] = char(now);
        }
        return delta;
    }
};

} // namespace

Result search(const Request &request)
{
    Result result;
    const Formula *formula = request.formula;
    QList<int> chosen = request.chosen;
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    // Duplicates are gone by now, so 7 reds with one repeated count as 6 and do not fit a formula
    // for 7.
    if (!formula || formula->rows.isEmpty() || chosen.size() != formula->xuan || chosen.first() < 1
        || chosen.last() > game::MaxRed)
        return result;
    // Ordinals index order and rowsOf without a further check, so one bad ordinal gives up the
    // whole request.
    for (const FormulaRow &row : formula->rows)
        for (int o : row.ordinals)
            if (o < 1 || o > formula->xuan)
                return result;

    Search s {formula->rows, request.conditions, chosen, QList<QList<int>>(chosen.size()), {}};
    s.passing.reserve(formula->rows.size());
    qsizetype count = 0;
    for (int r = 0; r < formula->rows.size(); ++r) {
        for (int o : formula->rows.at(r).ordinals)
            if (!s.rowsOf[o - 1].contains(r))
                s.rowsOf[o - 1] << r;
        const bool p = s.passes(formula->rows.at(r));
        s.passing << char(p);
        count += p;
    }
    result.passingBefore = count;
    QList<int> best = s.order;
    qsizetype bestCount = count;

    Rng rng(request.seed);
    QElapsedTimer clock;
    clock.start();
    const auto n = int(chosen.size());
    QList<int> touched;
    while (bestCount < formula->rows.size()) {
        if (request.maxMoves && result.moves >= request.maxMoves)
            break;
        // The cancel flag and the clock are looked at once every 256 moves, beginning before the
        // first. With maxMoves set the clock is left out, so the same seed gives the same result
        // unless cancelled.
        if ((result.moves & 255) == 0) {
            if (request.cancel && request.cancel->load()) {
                result.cancelled = true;
                break;
            }
            if (!request.maxMoves && clock.elapsed() >= qint64(request.seconds * 1000))
                break;
        }
        ++result.moves;
        const int a = rng.below(n);
        // Draws from one value fewer and steps over a, so the two always differ: with n = 7 and a
        // = 3, draws of 3, 4 and 5 become 4, 5 and 6.
        int b = rng.below(n - 1);
        b += b >= a ? 1 : 0;
        const qsizetype delta = s.swap(a, b, touched);
        // Keep a swap that loses nothing; one in 16 worse ones, to leave a plateau.
        if (delta >= 0 || rng.below(16) == 0) {
            // count follows the current order and may drop below bestCount after a worse swap,
            // which is why best is a separate copy.
            count += delta;
            if (count > bestCount) {
                bestCount = count;
                best = s.order;
            }
        } else {
            // The same swap again restores the order and, by testing the touched rows anew, their
            // flags; the returned change is not needed as count was never altered.
            s.swap(a, b, touched);
        }
    }
    result.order = best;
    result.passingAfter = bestCount;
    result.tickets.reserve(formula->rows.size());
    for (const FormulaRow &row : formula->rows) {
        // The numbers stand in the order of the row's ordinals, which need not be ascending under
        // a shuffled order.
        Ticket t {};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = best.at(row.ordinals[i] - 1);
        result.tickets << t;
    }
    return result;
}

} // namespace Assignment
