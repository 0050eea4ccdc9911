#pragma once

#include "logic/Computation.h"

#include <QList>
#include <QString>

#include <optional>

// 胆拖: the bankers (胆码) stand in every ticket beside 6 − d of the other chosen reds (拖码).
namespace BankerWheel {

enum class Refusal {
    None,
    NoBankers,
    TooManyBankers, // more than five
    BankerNotChosen, // number says which
    TooFewReds, // fewer than six chosen in all, or no 拖码 left beside the bankers
};

struct Made
{
    std::optional<QList<Ticket>> tickets; // set when refusal is None
    Refusal refusal = Refusal::None;
    int number = 0; // BankerNotChosen: the banker

    // The refusal in a sentence for the player; empty without one.
    QString reasonText() const;
};

// Every ticket of the full 胆拖: the bankers with every 6 − d of the 拖码, in colex order of
// the 拖码 taken. chosen and bankers in any order; repeats count once.
Made full(const QList<int> &chosen, const QList<int> &bankers);

} // namespace BankerWheel
