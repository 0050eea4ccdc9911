/*
 * Makes tickets that all hold the same bankers and fill their remaining places from the other
 * chosen reds. The fill is either every combination or a list of bit masks, which can come from a
 * shipped cover or a generated one. Masks speak of positions among the others in ascending order,
 * not of red numbers, so the same masks serve any choice of reds with the same counts. The result
 * can then be wrapped in a bet whose promise counts the bankers in.
 */
#include "logic/BankerWheel.h"

#include "logic/NumberText.h"
#include "wheel/Combinatorics.h"
#include "wheel/Cover.h"
#include "wheel/Game.h"

#include <algorithm>
#include <bit>

namespace BankerWheel {

namespace {

QList<int> distinctAscending(QList<int> numbers)
{
    // Sorting has to come first, as std::unique drops only neighbouring repeats.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

} // namespace

// The text for the refusal, empty when there is none. number means a red for BankerNotChosen but
// the size of a group for WrongBlocks.
QString Made::reasonText() const
{
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::NoBankers:
        return QStringLiteral("请先在所选的红球中选定 1 到 5 个胆码");
    case Refusal::TooManyBankers:
        return QStringLiteral("胆码最多 5 个：每注 6 个红球中至少要留一个给拖码");
    case Refusal::BankerNotChosen:
        return QStringLiteral("胆码 %1 不在所选的红球中").arg(NumberText::twoDigits(number));
    case Refusal::TooFewReds:
        return QStringLiteral("胆码加拖码至少要有 6 个红球，且胆码之外至少要有一个拖码");
    case Refusal::GuaranteeCannotHold:
        return QStringLiteral("这个拖码保证做不到：保几个不能多于中几个，中几个不能多于每注留给拖码的个数和拖码的个数");
    case Refusal::WrongBlocks:
        return QStringLiteral("拖码的组合有误：每组必须是拖码中的 %1 个").arg(number);
    }
    return QString();
}

// Gives no tickets when fixed already fills a ticket or others are too few. The two lists must not
// share a number, which is not checked here. With 2 fixed and 6 others, 4 places are left, giving
// 15 tickets.
QList<Ticket> everyTicket(const QList<int> &fixed, const QList<int> &others)
{
    const int take = game::TicketSize - int(fixed.size());
    if (take < 1 || others.size() < take)
        return {};
    // Every take-subset of the others by index, in colex order.
    QList<Ticket> tickets;
    tickets.reserve(qsizetype(wheel::binom(int(others.size()), take)));
    QList<int> index(take);
    for (int i = 0; i < take; ++i)
        index[i] = i;
    while (true) {
        Ticket ticket {};
        std::size_t k = 0;
        for (int number : fixed)
            ticket[k++] = number;
        for (int i : index)
            ticket[k++] = others.at(i);
        std::sort(ticket.begin(), ticket.end());
        tickets << ticket;
        // Finds the lowest position that can move up without meeting the next one or, for the
        // last, the end of others. Taking 2 of 3 goes {0,1}, {0,2}, {1,2}; then i reaches take and
        // the loop ends.
        int i = 0;
        while (i < take && (i + 1 == take ? index[i] + 1 >= others.size() : index[i] + 1 >= index[i + 1]))
            ++i;
        if (i == take)
            break;
        ++index[i];
        // The positions below the one moved go back to their smallest values, so no combination is
        // skipped.
        for (int j = 0; j < i; ++j)
            index[j] = j;
    }
    return tickets;
}

namespace {

// The bankers and the 拖码 of chosen, or the refusal in made.
struct Split
{
    QList<int> bankers;
    QList<int> others;
    int take = 0; // 拖码 a ticket holds
};

// Repeats are removed before anything is counted. The checks run in order and the first that fails
// sets the refusal, so a caller must read made when nothing comes back.
std::optional<Split> split(const QList<int> &chosenReds, const QList<int> &bankerReds, Made &made)
{
    const QList<int> chosen = distinctAscending(chosenReds);
    Split s;
    s.bankers = distinctAscending(bankerReds);
    if (s.bankers.isEmpty()) {
        made.refusal = Refusal::NoBankers;
        return std::nullopt;
    }
    if (s.bankers.size() >= game::TicketSize) {
        made.refusal = Refusal::TooManyBankers;
        return std::nullopt;
    }
    for (int banker : s.bankers) {
        if (!chosen.contains(banker)) {
            made.refusal = Refusal::BankerNotChosen;
            // Bankers are ascending, so this is the smallest one missing from the chosen reds.
            made.number = banker;
            return std::nullopt;
        }
    }
    for (int red : chosen)
        if (!s.bankers.contains(red))
            s.others << red;
    s.take = game::TicketSize - int(s.bankers.size());
    // Every banker is among the chosen here, so both tests agree: 5 chosen with 2 bankers leave 3
    // others where 4 are needed.
    if (chosen.size() < game::TicketSize || s.others.size() < s.take) {
        made.refusal = Refusal::TooFewReds;
        return std::nullopt;
    }
    return s;
}

} // namespace

// On a refusal tickets stays unset and split has left the reason in made.
Made full(const QList<int> &chosen, const QList<int> &bankers)
{
    Made made;
    if (const std::optional<Split> s = split(chosen, bankers, made))
        made.tickets = everyTicket(s->bankers, s->others);
    return made;
}

// Turns each mask into one ticket: bit i picks the i-th of the others, counted from 0 in ascending
// order. An empty list of blocks gives an empty list of tickets, not a refusal.
Made withBlocks(const QList<int> &chosen, const QList<int> &bankers, const std::vector<std::uint64_t> &blocks)
{
    Made made;
    const std::optional<Split> s = split(chosen, bankers, made);
    if (!s)
        return made;
    const std::uint64_t places = (std::uint64_t {1} << s->others.size()) - 1; // at most 32 拖码
    // Collected apart and moved into made only after the last block, so a refusal midway hands out
    // no partial list.
    QList<Ticket> tickets;
    tickets.reserve(qsizetype(blocks.size()));
    for (std::uint64_t block : blocks) {
        // Exactly take bits fill the ticket without running past its end, and no bit may lie
        // beyond the others: with 8 of them places is 0xFF, so bit 8 is refused.
        if (std::popcount(block) != s->take || (block & ~places) != 0) {
            made.refusal = Refusal::WrongBlocks;
            made.number = s->take;
            return made;
        }
        Ticket ticket {};
        std::size_t k = 0;
        for (int banker : s->bankers)
            ticket[k++] = banker;
        // Each step takes the lowest set bit and clears it: block 1011 in binary picks others 0, 1
        // and 3.
        for (std::uint64_t rest = block; rest != 0; rest &= rest - 1)
            ticket[k++] = s->others.at(std::countr_zero(rest));
        std::sort(ticket.begin(), ticket.end());
        tickets << ticket;
    }
    made.tickets = std::move(tickets);
    return made;
}

// Lists the pairs from the largest zhong down, and within each from the largest bao down. With 2
// bankers and 6 others they run from 4/4, 4/3, 4/2, 4/1, 3/3 to 1/1, ten in all. Counts that
// cannot fill a ticket give an empty list.
QList<TuoGuarantee> guaranteesFor(int bankers, int tuo)
{
    QList<TuoGuarantee> result;
    if (bankers < 1 || bankers >= game::TicketSize || tuo < 1)
        return result;
    const int most = std::min(game::TicketSize - bankers, tuo);
    if (bankers + tuo < game::TicketSize)
        return result;
    for (int m = most; m >= 1; --m)
        for (int t = m; t >= 1; --t)
            result << TuoGuarantee {m, t};
    return result;
}

bool canHold(int bankers, int tuo, TuoGuarantee guarantee)
{
    // Asks the list itself, so what is offered and what is accepted cannot drift apart.
    return guaranteesFor(bankers, tuo).contains(guarantee);
}

QString guaranteeText(int bankers, TuoGuarantee guarantee)
{
    return BetCounts::bankerGuarantee(bankers, guarantee.zhong, guarantee.bao);
}

QString guaranteeName(TuoGuarantee guarantee)
{
    return QStringLiteral("拖码中%1保%2").arg(guarantee.zhong).arg(guarantee.bao);
}

// When bao equals the places left beside the bankers, any such set of others must itself be a
// ticket, so every combination is needed. With 2 bankers that is a bao of 4.
bool isFull(int bankers, TuoGuarantee guarantee)
{
    return guarantee.bao == game::TicketSize - bankers;
}

std::optional<std::vector<std::uint64_t>> shippedBlocks(int bankers, int tuo, TuoGuarantee guarantee)
{
    if (!canHold(bankers, tuo, guarantee))
        return std::nullopt;
    const int take = game::TicketSize - bankers;
    // With 4 others for 4 places the single mask is 15, so no cover has to be looked up.
    if (tuo == take) // one ticket holds every 拖码
        return std::vector<std::uint64_t> {(std::uint64_t {1} << tuo) - 1};
    // Nothing comes back both for a guarantee that cannot hold and for one without a shipped
    // cover; canHold tells them apart.
    if (const wheel::Cover *cover = wheel::findShippedCover({tuo, take, guarantee.zhong, guarantee.bao}))
        return cover->blocks;
    return std::nullopt;
}

Generated generateBlocks(int bankers, int tuo, TuoGuarantee guarantee, double seconds, const std::atomic<bool> *cancel)
{
    Generated g;
    if (!canHold(bankers, tuo, guarantee)) {
        // A Made is built only to borrow its wording for this refusal.
        g.error = Made {std::nullopt, Refusal::GuaranteeCannotHold, 0}.reasonText();
        return g;
    }
    wheel::CoverRequest request;
    // The cover is over the others alone: the bankers are left out of all four figures, and its
    // block size is the places they leave.
    request.figures = {tuo, game::TicketSize - bankers, guarantee.zhong, guarantee.bao};
    request.seconds = seconds;
    request.cancel = cancel;
    const wheel::CoverResult result = wheel::generateCover(request);
    if (!result.error.empty()) {
        g.error = QStringLiteral("这种拖码组合无法生成：%1").arg(QString::fromStdString(result.error));
        return g;
    }
    // After a cancel too, whatever cover the generator returned is passed on, so read found and
    // cancelled along with blocks.
    g.found = result.found;
    g.cancelled = result.cancelled;
    g.blocks = result.cover.blocks;
    return g;
}

Bet betOf(const QList<int> &chosen, const QList<int> &bankers, TuoGuarantee guarantee, QList<Ticket> tickets,
    const QList<int> &blues)
{
    Bet bet;
    bet.kind = Bet::Kind::Banker;
    bet.chosen = distinctAscending(chosen);
    bet.bankers = distinctAscending(bankers);
    // Counted after repeats are removed, so the title and the promise use the real number of
    // bankers.
    const auto d = int(bet.bankers.size());
    bet.title = QStringLiteral("胆拖 %1 胆 %2 拖 %3")
                    .arg(d)
                    .arg(bet.chosen.size() - d)
                    .arg(isFull(d, guarantee) ? QStringLiteral("全部组合") : guaranteeName(guarantee));
    // Every ticket is to hold all bankers, so they add to both sides: 2 bankers with 3/2 among the
    // others become 5/4 over all chosen reds, given that all bankers are drawn.
    bet.zhong = d + guarantee.zhong;
    bet.bao = d + guarantee.bao;
    bet.tickets = std::move(tickets);
    bet.blues = Bet::bluesOf(blues);
    return bet;
}

} // namespace BankerWheel
