/*
 * Scores tickets against a draw by comparing bit masks instead of number lists. maskOf and masksOf
 * build the masks, and a score is then an AND with the draw's red mask and a bit count. summarize
 * groups the tickets by red hits first and prices whole groups, so the prize table is searched at
 * most twice per hit count, however many tickets there are. checkGuarantee gathers the counts from
 * which Guarantee tells whether a promise applied and was kept.
 */
#include "drawcheck/DrawCheck.h"

#include "wheel/Game.h"

#include <algorithm>
#include <bit>
#include <map>

namespace DrawCheck {

TicketMask maskOf(const QList<int> &reds)
{
    TicketMask mask = 0;
    for (int r : reds) {
        // Shifting by a negative count or by 64 and more is undefined in C++, so such numbers are
        // left out. A repeated number sets the same bit and counts once.
        if (r >= 0 && r < 64)
            mask |= TicketMask(1) << r;
    }
    return mask;
}

QList<TicketMask> masksOf(const Computation &computation)
{
    return masksOf(computation.tickets);
}

QList<TicketMask> masksOf(const QList<Ticket> &tickets)
{
    QList<TicketMask> result;
    result.reserve(tickets.size());
    for (const Ticket &ticket : tickets) {
        TicketMask mask = 0;
        for (int r : ticket)
            if (r >= 0 && r < 64)
                mask |= TicketMask(1) << r;
        result << mask;
    }
    return result;
}

int redHits(TicketMask ticket, const Draw &draw)
{
    return std::popcount(ticket & draw.redMask());
}

Summary summarize(const QList<TicketMask> &tickets, const QList<int> &blues, const Draw &draw, const PrizeTable &prizes)
{
    Summary s;
    const TicketMask drawn = draw.redMask();
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        // hits indexes an array of seven, so a ticket and the draw may share at most six reds.
        const int hits = std::popcount(tickets[i] & drawn);
        ++s.ticketsByRedHits[hits];
        // The strict comparison keeps the earliest of equal tickets, and the start at -1 lets a
        // ticket without hits become the best.
        if (hits > s.bestRedHits) {
            s.bestRedHits = hits;
            s.bestTicket = int(i);
        }
    }
    // Every figure below goes through the checked sums: see PrizeRules::sum.
    s.plays = PrizeRules::product(tickets.size(), blues.size());
    s.cost = PrizeRules::product(s.plays, game::PricePerPlay);
    if (blues.isEmpty())
        return s;

    const bool blueDrawnPlayed = blues.contains(draw.blue);
    // With 3 blues played and one of them drawn, 10 tickets of equal red hits give 10 plays with
    // the blue hit and 10 x 2 = 20 without.
    const qint64 missBlues = blues.size() - (blueDrawnPlayed ? 1 : 0);
    std::map<int, qint64> byLevel;
    for (int hits = 0; hits <= 6; ++hits) {
        const qint64 n = s.ticketsByRedHits[hits];
        if (!n)
            continue;
        auto add = [&](bool blueHit, qint64 plays) {
            const PrizeRule *rule = prizes.find(hits, blueHit);
            if (!rule || !plays)
                return;
            // Several rules may share a level, so their plays add up under the level's number.
            qint64 &won = byLevel[rule->level];
            won = PrizeRules::sum(won, plays);
            if (rule->amount)
                s.fixedWinnings = PrizeRules::sum(s.fixedWinnings, PrizeRules::product(plays, *rule->amount));
            else
                s.floatingPlays = PrizeRules::sum(s.floatingPlays, plays);
        };
        if (blueDrawnPlayed)
            add(true, n);
        add(false, PrizeRules::product(n, missBlues));
    }
    for (const PrizeRule &level : prizes.levels())
        s.levels.append({level, byLevel.count(level.level) ? byLevel.at(level.level) : 0});
    return s;
}

Guarantee checkGuarantee(const QList<int> &chosen, int zhong, int bao, const Draw &draw,
    const QList<TicketMask> &tickets, const QList<int> &bankers)
{
    Guarantee g;
    g.zhong = zhong;
    g.bao = bao;
    g.bankers = int(bankers.size());
    g.bankersDrawn = std::popcount(maskOf(bankers) & draw.redMask());
    g.drawnAmongChosen = std::popcount(maskOf(chosen) & draw.redMask());
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        const int hits = redHits(tickets[i], draw);
        if (hits > g.bestRedHits) {
            g.bestRedHits = hits;
            g.bestTicket = int(i);
        }
    }
    return g;
}

} // namespace DrawCheck
