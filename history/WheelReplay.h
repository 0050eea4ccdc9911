#pragma once

#include "drawcheck/DrawCheck.h"
#include "drawcheck/PrizeRules.h"
#include "history/DrawImport.h"
#include "logic/Bet.h"
#include "logic/Computation.h"
#include "logic/Formula.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A wheel played against past draws: for every draw the best ticket's red hits, the prize
// levels won with the blue played and whether the formula's 中/保 promise held.
namespace WheelReplay {

// The formula picked in the main window (null when none) with the reds chosen for it.
struct Pick
{
    const Formula *formula = nullptr;
    QList<int> chosen;
};

// The wheel's tickets for the chosen reds, or nothing with the reason in error (a sentence
// for the player): a formula with good rows and exactly 选 reds chosen.
std::optional<Computation> computationOf(const Pick &pick, QString *error);

struct DrawResult
{
    StoredDraw draw;
    int bestRedHits = 0;
    int drawnAmongChosen = 0; // k
    bool promised = false; // k >= m, and every banker drawn
    bool kept = true; // not promised, or some ticket hit t reds or more
    QList<DrawCheck::LevelTally> won; // the levels won, with their plays
    qint64 fixedWinnings = 0;
    qint64 floatingPlays = 0;
};

struct Result
{
    QList<DrawResult> draws; // in the order given
    QList<DrawCheck::LevelTally> levels; // every level of the table with its plays in all
    qint64 plays = 0;
    qint64 cost = 0; // yuan
    qint64 fixedWinnings = 0; // yuan; floating prizes are counted, never added
    qint64 floatingPlays = 0;
    int promised = 0; // draws where k >= m
    int kept = 0; // of those, the draws where the promise held
    bool cancelled = false;

    qint64 balance() const { return fixedWinnings - cost; }
};

// Called now and then with the draws done; false cancels (the result comes back
// cancelled, with the draws done so far). May run on a worker thread.
using Progress = std::function<bool(qsizetype done, qsizetype total)>;

// Plays every ticket of computation once with blue on every draw. Throws LotteryError
// rather than let a sum wrap (PrizeRules::sum).
Result replay(const Computation &computation, int blue, const QList<StoredDraw> &draws, const PrizeTable &prizes,
    const Progress &progress = {});
// Plays the bet as it was bought on every draw: each ticket once per blue of the bet (none:
// the red hits alone), its promise judged with its bankers.
Result replay(const Bet &bet, const QList<StoredDraw> &draws, const PrizeTable &prizes, const Progress &progress = {});

} // namespace WheelReplay
