#pragma once

#include "logic/Bet.h"
#include "logic/Computation.h"

#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

// 胆拖: the bankers (胆码) stand in every ticket beside 6 − d of the other chosen reds (拖码).
namespace BankerWheel {

enum class Refusal {
    None,
    NoBankers,
    TooManyBankers, // more than five
    BankerNotChosen, // number says which
    TooFewReds, // fewer than six chosen in all, or no 拖码 left beside the bankers
    GuaranteeCannotHold, // the 拖码 guarantee asks more than a ticket or a draw can give
    WrongBlocks, // a block of the wheel over the 拖码 is not 6 − d of them
};

// What the player asks of the wheel over the 拖码: when every banker is drawn and zhong
// (m') of the 拖码, some ticket holds bao (t') of those. zhong == bao == 6 − d is the full
// 胆拖.
struct TuoGuarantee
{
    int zhong = 0;
    int bao = 0;
    bool operator==(const TuoGuarantee &) const = default;
};

// The guarantees that can be asked beside so many bankers (1 to 5) and 拖码: 1 <= t' <= m'
// <= min(6 − d, 拖码), by m' and then t' from the largest (the full 胆拖 leads); none when
// the figures leave no ticket.
QList<TuoGuarantee> guaranteesFor(int bankers, int tuo);
// Whether guarantee is one of guaranteesFor(bankers, tuo).
bool canHold(int bankers, int tuo, TuoGuarantee guarantee);
// "胆码全中且拖码中 m' 个时，至少一注中 d + t' 个红球".
QString guaranteeText(int bankers, TuoGuarantee guarantee);
// Its short name, "拖码中4保3".
QString guaranteeName(TuoGuarantee guarantee);
// Whether it is the full 胆拖: t' = 6 − d.
bool isFull(int bankers, TuoGuarantee guarantee);

struct Made
{
    std::optional<QList<Ticket>> tickets; // set when refusal is None
    Refusal refusal = Refusal::None;
    int number = 0; // BankerNotChosen: the banker

    // The refusal in a sentence for the player; empty without one.
    QString reasonText() const;
};

// The fixed numbers with every 6 − fixed of the others, a ticket each (ascending), in colex
// order of the others taken: the full 胆拖, or with nothing fixed the 复式. Both lists
// ascending and apart, 0 to 5 fixed, at least 6 numbers in all.
QList<Ticket> everyTicket(const QList<int> &fixed, const QList<int> &others);

// Every ticket of the full 胆拖: the bankers with every 6 − d of the 拖码, in colex order of
// the 拖码 taken. chosen and bankers in any order; repeats count once.
Made full(const QList<int> &chosen, const QList<int> &bankers);

// The bankers beside every block of a wheel over the 拖码: blocks are bit masks of the 拖码's
// places (bit i: the (i + 1)-th smallest 拖码), each of 6 − d places. Refuses as full does,
// and with WrongBlocks for a block of another size or beyond the 拖码.
Made withBlocks(const QList<int> &chosen, const QList<int> &bankers, const std::vector<std::uint64_t> &blocks);

// The wheel over the 拖码 for guarantee from the shipped library, as withBlocks takes it;
// nothing where the library lacks it (the full 胆拖 needs none: full makes it).
std::optional<std::vector<std::uint64_t>> shippedBlocks(int bankers, int tuo, TuoGuarantee guarantee);

// A wheel over the 拖码 made on the spot.
struct Generated
{
    std::vector<std::uint64_t> blocks; // checked to keep the guarantee
    bool found = false;
    bool cancelled = false;
    QString error; // for figures that cannot be generated
};

// Generates the wheel over the 拖码 the library lacks: the greedy wheel first, then smaller
// ones within seconds; a cancel ends with the best checked wheel so far. May run on a
// worker thread.
Generated generateBlocks(
    int bankers, int tuo, TuoGuarantee guarantee, double seconds, const std::atomic<bool> *cancel = nullptr);

// The bet of tickets made for chosen and bankers with guarantee, played with blues: its
// title names the 胆拖 and the guarantee, its promise is 中(d + m')保(d + t') with every
// banker drawn.
Bet betOf(const QList<int> &chosen, const QList<int> &bankers, TuoGuarantee guarantee, QList<Ticket> tickets,
    const QList<int> &blues);

} // namespace BankerWheel
