/*
 * Turns the result grid into ticket masks and checks them against one draw. TicketsOfGrid()
 * decides whether the grid can be used and, when it can, hands over its tickets in row order.
 * Summarize() works out hits, cost and prizes from them, and CheckGuarantee() gathers what is
 * needed to judge the wheel's promise. Ticket positions in the results are indexes into that same
 * list, counted from 0.
 */
#include "logic/DrawCheck.h"

#include "wheel/Game.h"

#include <algorithm>
#include <bit>
#include <map>

namespace DrawCheck {

namespace {

// A cell's whole number as QString::toInt() reads it after trimming; plain digits, the
// grid's own form, are read directly, which is many times faster on a large grid.
int cellNumber(const QString &cell, bool *ok)
{
    const QStringView text = QStringView(cell).trimmed();
    // Four digits at most cannot overflow an int. Longer texts, signs and anything else fall
    // through to toInt(), which reports failure through ok.
    if (!text.isEmpty() && text.size() <= 4) {
        int n = 0;
        bool digits = true;
        for (QChar c : text) {
            digits = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            if (!digits)
                break;
            n = n * 10 + (c.unicode() - u'0');
        }
        if (digits) {
            *ok = true;
            return n;
        }
    }
    return text.toInt(ok);
}

} // namespace

// Takes 0 to 63, the range a shift allows, and not just valid reds. Repeated numbers merge into
// one bit.
TicketMask MaskOf(const QList<int> &reds)
{
    TicketMask mask = 0;
    for (int r : reds) {
        if (r >= 0 && r < 64)
            mask |= TicketMask(1) << r;
    }
    return mask;
}

// One bad row refuses the whole grid, so an index in the list is also the row's index in the grid.
// No rows at all give an empty list, not a refusal.
std::optional<QList<TicketMask>> TicketsFromRows(const QList<QStringList> &rows)
{
    QList<TicketMask> tickets;
    tickets.reserve(rows.size());
    for (const QStringList &row : rows) {
        if (row.size() != 6)
            return std::nullopt;
        TicketMask mask = 0;
        for (const QString &cell : row) {
            bool ok = false;
            const int n = cellNumber(cell, &ok);
            // The range is tested before the shift uses n. The last test catches a number already
            // in the row, so every accepted mask has exactly six bits.
            if (!ok || n < 1 || n > game::MaxRed || (mask >> n & 1))
                return std::nullopt;
            mask |= TicketMask(1) << n;
        }
        tickets << mask;
    }
    return tickets;
}

int RedHits(TicketMask ticket, const Draw &draw)
{
    return std::popcount(ticket & draw.redMask());
}

// The states are tested in order: blank, then rows that are not valid tickets, then rows that no
// longer follow from the ordinals and the chosen reds. Tickets are returned only with Ready.
GridTickets TicketsOfGrid(
    const QList<QStringList> &gridRows, const QList<QStringList> &ordinalRows, const QList<int> &chosen)
{
    // all_of is true for an empty list, so a grid without rows also counts as blank.
    const bool blank = std::all_of(gridRows.cbegin(), gridRows.cend(), [](const QStringList &row) {
        return std::all_of(
            row.cbegin(), row.cend(), [](const QString &cell) { return QStringView(cell).trimmed().isEmpty(); });
    });
    if (blank)
        return {GridState::Empty, {}};
    std::optional<QList<TicketMask>> tickets = TicketsFromRows(gridRows);
    if (!tickets)
        return {GridState::Incomplete, {}};
    // Besides showing a mismatch, this keeps tickets->at(r) below within range.
    if (ordinalRows.size() != tickets->size())
        return {GridState::Stale, {}};
    // Ordinal k stands for the k-th chosen number, as 开始计算 reads it (WheelExpansion).
    for (qsizetype r = 0; r < ordinalRows.size(); ++r) {
        // With 3, 8, 12 as the first chosen reds, ordinals 1 and 3 stand for 3 and 12. Whole masks
        // are compared, so the order within a row is free, but the order of the rows is not.
        TicketMask expected = 0;
        for (const QString &text : ordinalRows.at(r)) {
            bool ok = false;
            const int k = cellNumber(text, &ok);
            if (!ok || k < 1 || k > chosen.size() || chosen.at(k - 1) < 0 || chosen.at(k - 1) > 63)
                return {GridState::Stale, {}};
            expected |= TicketMask(1) << chosen.at(k - 1);
        }
        if (expected != tickets->at(r))
            return {GridState::Stale, {}};
    }
    return {GridState::Ready, *std::move(tickets)};
}

Summary Summarize(const QList<TicketMask> &tickets, const QList<int> &blues, const Draw &draw, const PrizeTable &prizes)
{
    Summary s;
    const TicketMask drawn = draw.redMask();
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        const int hits = std::popcount(tickets[i] & drawn);
        ++s.ticketsByRedHits[hits];
        // The strict comparison keeps the earliest of several equally good tickets.
        if (hits > s.bestRedHits) {
            s.bestRedHits = hits;
            s.bestTicket = int(i);
        }
    }
    // Every figure below goes through the checked sums: see PrizeRules::Sum.
    s.plays = PrizeRules::Product(tickets.size(), blues.size());
    s.cost = PrizeRules::Product(s.plays, game::PricePerPlay);
    // Without a blue there is no play to win a prize, so only the red hits are tallied and the
    // levels stay empty.
    if (blues.isEmpty())
        return s;

    // Every ticket is played with every blue. Ten tickets with the same red hits and four blues,
    // the drawn one among them, make 10 plays that hit the blue and 30 that miss it.
    const bool blueDrawnPlayed = blues.contains(draw.blue);
    const qint64 missBlues = blues.size() - (blueDrawnPlayed ? 1 : 0);
    // Keyed by level because different combinations of red and blue hits can win the same one.
    std::map<int, qint64> byLevel;
    for (int hits = 0; hits <= 6; ++hits) {
        const qint64 n = s.ticketsByRedHits[hits];
        if (!n)
            continue;
        auto add = [&](bool blueHit, qint64 plays) {
            const PrizeRule *rule = prizes.Find(hits, blueHit);
            if (!rule || !plays)
                return;
            qint64 &won = byLevel[rule->level];
            won = PrizeRules::Sum(won, plays);
            // A rule without an amount has a floating prize: its plays are counted, but no money
            // is added for them.
            if (rule->amount)
                s.fixedWinnings = PrizeRules::Sum(s.fixedWinnings, PrizeRules::Product(plays, *rule->amount));
            else
                s.floatingPlays = PrizeRules::Sum(s.floatingPlays, plays);
        };
        if (blueDrawnPlayed)
            add(true, n);
        add(false, PrizeRules::Product(n, missBlues));
    }
    // Levels nobody won are listed too, with 0 plays.
    for (const PrizeRule &level : prizes.Levels())
        s.levels.append({level, byLevel.count(level.level) ? byLevel.at(level.level) : 0});
    return s;
}

// Only gathers the figures and passes no verdict. The drawn reds are counted against all the
// chosen ones, while the best hits come from single tickets, the first one winning a tie.
Guarantee CheckGuarantee(
    const QList<int> &chosen, int zhong, int bao, const Draw &draw, const QList<TicketMask> &tickets)
{
    Guarantee g;
    g.zhong = zhong;
    g.bao = bao;
    g.drawnAmongChosen = std::popcount(MaskOf(chosen) & draw.redMask());
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        const int hits = RedHits(tickets[i], draw);
        if (hits > g.bestRedHits) {
            g.bestRedHits = hits;
            g.bestTicket = int(i);
        }
    }
    return g;
}

} // namespace DrawCheck
