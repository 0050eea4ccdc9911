/*
 * Builds bets from a computed wheel or from every six of the chosen reds, counts and prices them,
 * and lays them out as text. Both builders pass the blues through Bet::bluesOf, and the play lines
 * count on that. In the comparison table the 复式 and full 胆拖 rows come from binomials without
 * making a ticket, while a bet's own row counts the tickets it holds. A bet's 中/保 figures include
 * the bankers, so the texts about the 拖码 subtract them first.
 */
#include "logic/Bet.h"

#include "logic/BankerWheel.h"
#include "logic/ExportText.h"
#include "logic/NumberText.h"
#include "wheel/Combinatorics.h"
#include "wheel/Game.h"

#include <algorithm>
#include <array>

qint64 Bet::plays() const
{
    return qint64(tickets.size()) * qint64(blues.size());
}

qint64 Bet::price() const
{
    return plays() * game::PricePerPlay;
}

QList<int> Bet::bluesOf(const QList<int> &blues)
{
    QList<int> kept;
    for (int blue : blues)
        if (blue >= 1 && blue <= game::MaxBlue && !kept.contains(blue))
            kept << blue;
    std::sort(kept.begin(), kept.end());
    return kept;
}

Bet Bet::of(const Computation &computation, const QList<int> &blues)
{
    Bet bet;
    bet.title = computation.formula.title;
    bet.chosen = computation.chosen;
    bet.zhong = computation.formula.zhong;
    bet.bao = computation.formula.bao;
    bet.tickets = computation.tickets;
    bet.blues = bluesOf(blues);
    return bet;
}

namespace FullBet {

std::optional<Bet> of(const QList<int> &chosenReds, const QList<int> &blues)
{
    QList<int> chosen = chosenReds;
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    const qint64 count = BetCounts::fullTickets(int(chosen.size()));
    // A count of 0 covers the empty list, so it must be tested before first() and last() are read.
    // With the list sorted, those two bound every number in it.
    if (count == 0 || count > MaxTickets || chosen.first() < 1 || chosen.last() > game::MaxRed)
        return std::nullopt;
    Bet bet;
    bet.kind = Bet::Kind::Full;
    bet.title = QStringLiteral("复式 %1 码").arg(chosen.size());
    bet.chosen = chosen;
    // Every six of the chosen: whatever is drawn among them is in some ticket in full.
    bet.zhong = game::TicketSize;
    bet.bao = game::TicketSize;
    bet.tickets = BankerWheel::everyTicket({}, chosen);
    bet.blues = Bet::bluesOf(blues);
    return bet;
}

} // namespace FullBet

namespace BetCounts {

qint64 fullTickets(int chosen)
{
    if (chosen < game::TicketSize || chosen > game::MaxRed)
        return 0;
    return qint64(wheel::binom(chosen, game::TicketSize));
}

QString bankerGuarantee(int bankers)
{
    return bankerGuarantee(bankers, game::TicketSize - bankers, game::TicketSize - bankers);
}

QString bankerGuarantee(int bankers, int tuoZhong, int tuoBao)
{
    return QStringLiteral("胆码全中且拖码中 %1 个时，至少一注中 %2 个红球").arg(tuoZhong).arg(bankers + tuoBao);
}

qint64 bankerTickets(int chosen, int bankers)
{
    if (bankers < 1 || bankers >= game::TicketSize || chosen < game::TicketSize || chosen > game::MaxRed)
        return 0;
    // 10 reds with 2 bankers: C(8, 4) = 70 tickets.
    return qint64(wheel::binom(chosen - bankers, game::TicketSize - bankers));
}

Way fullWay(int chosen, int blueCount)
{
    // With 10 reds and no blue yet this is 210 × 1 plays; with 3 blues, 630.
    const qint64 plays = fullTickets(chosen) * std::max(1, blueCount);
    return {QStringLiteral("复式"), plays, plays * game::PricePerPlay,
        QStringLiteral("开出的 6 个红球都在所选的 %1 个之中时，必有一注中 6 个红球").arg(chosen)};
}

Way wayOf(const Bet &bet, int blueCount)
{
    const qint64 plays = qint64(bet.tickets.size()) * std::max(1, blueCount);
    const auto d = int(bet.bankers.size());
    switch (bet.kind) {
    case Bet::Kind::Full:
        break;
    case Bet::Kind::Banker: {
        // At bao 6 the name leaves out the 拖码 guarantee. Otherwise d comes off both figures: 2
        // bankers with zhong 6 and bao 5 read 拖码中4保3.
        const bool full = bet.bao == game::TicketSize;
        const QString guarantee
            = full ? QString() : QStringLiteral("，拖码中%1保%2").arg(bet.zhong - d).arg(bet.bao - d);
        return {QStringLiteral("胆拖（%1 胆 %2 拖%3）").arg(d).arg(bet.chosen.size() - d).arg(guarantee), plays,
            plays * game::PricePerPlay, bankerGuarantee(d, bet.zhong - d, bet.bao - d)};
    }
    case Bet::Kind::Wheel:
        return {QStringLiteral("旋转矩阵（%1）").arg(bet.title), plays, plays * game::PricePerPlay,
            QStringLiteral("所选红球中开出 %1 个时，至少一注中 %2 个红球（中%1保%2）").arg(bet.zhong).arg(bet.bao)};
    }
    // Kind::Full breaks out of the switch to here. fullWay gives its name and guarantee, but plays
    // and price are replaced by those of the tickets in the bet.
    Way way = fullWay(int(bet.chosen.size()), blueCount);
    way.plays = plays;
    way.price = plays * game::PricePerPlay;
    return way;
}

QList<Way> ways(const Computation &computation, int blueCount, int bankerCount)
{
    const int chosen = int(computation.chosen.size());
    QList<Way> result {fullWay(chosen, blueCount)};
    // bankerTickets gives 0 for a count outside 1 to 5, the default 0 included, which leaves the
    // row out.
    if (const qint64 banker = bankerTickets(chosen, bankerCount) * std::max(1, blueCount); banker > 0) {
        result << Way {QStringLiteral("胆拖（%1 胆 %2 拖）").arg(bankerCount).arg(chosen - bankerCount), banker,
            banker * game::PricePerPlay, bankerGuarantee(bankerCount)};
    }
    // The blues can be empty because wayOf counts by blueCount, not by bet.blues.
    result << wayOf(Bet::of(computation, {}), blueCount);
    return result;
}

} // namespace BetCounts

namespace BetText {

QString playLines(const Bet &bet)
{
    // "01 02 03 04 05 06+07\r\n": 22 characters a play. A bet of 320,000 plays is laid out
    // from the two-digit texts once, straight into the reserved text.
    constexpr qsizetype LineLength = 22;
    std::array<QString, game::MaxRed + 1> digits;
    for (int n = 1; n <= game::MaxRed; ++n)
        digits[std::size_t(n)] = NumberText::twoDigits(n);
    QString text;
    text.reserve(bet.plays() * LineLength);
    for (const Ticket &ticket : bet.tickets) {
        Ticket reds = ticket;
        std::sort(reds.begin(), reds.end());
        QString head;
        // Six two-digit numbers, five spaces and the plus: 12 + 5 + 1 = 18; the blue and CR LF
        // make up the 22.
        head.reserve(18);
        for (std::size_t i = 0; i < reds.size(); ++i) {
            if (i > 0)
                head += QLatin1Char(' ');
            const int n = reds[i];
            head += n >= 1 && n <= game::MaxRed ? digits[std::size_t(n)] : NumberText::twoDigits(n);
        }
        head += QLatin1Char('+');
        for (int blue : bet.blues) {
            text += head;
            // Blues index the table directly, so they must lie within it, as bluesOf ensures.
            text += digits[std::size_t(blue)];
            text += QLatin1String("\r\n");
        }
    }
    return text;
}

QByteArray playFile(const Bet &bet)
{
    return ExportText::fileBytes(playLines(bet));
}

} // namespace BetText
