#pragma once

#include "drawcheck/Draw.h"
#include "drawcheck/PrizeRules.h"
#include "logic/Computation.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Tickets checked against a draw: red hits, the blue numbers played and the prize levels
// won. Tickets are red masks (bit n for red n), so a check is one AND and a bit count.
namespace DrawCheck {

using TicketMask = quint64;

TicketMask maskOf(const QList<int> &reds);
// The computation's tickets as masks, in its order.
QList<TicketMask> masksOf(const Computation &computation);
QList<TicketMask> masksOf(const QList<Ticket> &tickets);

int redHits(TicketMask ticket, const Draw &draw);

// The count of plays won per level of the table, in the table's level order.
struct LevelTally
{
    PrizeRule rule; // the level's first rule: its name and amount
    qint64 plays = 0;
};

struct Summary
{
    qint64 plays = 0; // tickets x blues played
    qint64 cost = 0; // yuan
    QList<LevelTally> levels; // every level of the table, won or not
    qint64 fixedWinnings = 0; // yuan; floating prizes are counted, never added
    qint64 floatingPlays = 0;
    std::array<qint64, 7> ticketsByRedHits {}; // tickets with 0..6 red hits
    int bestRedHits = -1; // -1 without tickets
    int bestTicket = -1; // the first ticket with bestRedHits

    qint64 balance() const { return fixedWinnings - cost; }
};

// Every ticket counts once per blue played (blues: distinct numbers from 1 to 16). With no
// blue played only the red hits are counted: no plays, no cost, no levels won. Throws
// LotteryError rather than let a sum wrap (PrizeRules::sum).
Summary summarize(
    const QList<TicketMask> &tickets, const QList<int> &blues, const Draw &draw, const PrizeTable &prizes);

// What the bet's 中m保t promised on this draw for the chosen numbers: k of the drawn reds
// are among the chosen; with k >= m (and every banker drawn, for a 胆拖) some ticket must hit
// at least t reds.
struct Guarantee
{
    int zhong = 0; // m; 0: the bet promises nothing
    int bao = 0; // t
    int bankers = 0; // d
    int bankersDrawn = 0;
    int drawnAmongChosen = 0; // k
    int bestRedHits = -1;
    int bestTicket = -1;

    bool promised() const { return zhong > 0 && bankersDrawn == bankers && drawnAmongChosen >= zhong; }
    bool kept() const { return !promised() || bestRedHits >= bao; }
};

// chosen and bankers are the bet's (bankers among chosen, none for a wheel).
Guarantee checkGuarantee(const QList<int> &chosen, int zhong, int bao, const Draw &draw,
    const QList<TicketMask> &tickets, const QList<int> &bankers = {});

} // namespace DrawCheck
