#include "logic/Bet.h"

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

Bet Bet::of(const Computation &computation, const QList<int> &blues)
{
    Bet bet;
    bet.tickets = computation.tickets;
    for (int blue : blues)
        if (blue >= 1 && blue <= game::MaxBlue && !bet.blues.contains(blue))
            bet.blues << blue;
    std::sort(bet.blues.begin(), bet.blues.end());
    return bet;
}

namespace BetCounts {

qint64 fullTickets(int chosen)
{
    if (chosen < game::TicketSize || chosen > game::MaxRed)
        return 0;
    return qint64(wheel::binom(chosen, game::TicketSize));
}

QString bankerGuarantee(int bankers)
{
    return QStringLiteral("胆码全中且拖码中 %1 个时，至少一注中 %2 个红球")
        .arg(game::TicketSize - bankers)
        .arg(game::TicketSize);
}

qint64 bankerTickets(int chosen, int bankers)
{
    if (bankers < 1 || bankers >= game::TicketSize || chosen < game::TicketSize || chosen > game::MaxRed)
        return 0;
    return qint64(wheel::binom(chosen - bankers, game::TicketSize - bankers));
}

QList<Way> ways(const Computation &computation, int blueCount, int bankerCount)
{
    const qint64 blues = std::max(1, blueCount);
    const int chosen = int(computation.chosen.size());
    const Formula &f = computation.formula;
    const qint64 full = fullTickets(chosen) * blues;
    const qint64 wheel = qint64(computation.tickets.size()) * blues;
    QList<Way> result {
        {QStringLiteral("复式"), full, full * game::PricePerPlay,
            QStringLiteral("开出的 6 个红球都在所选的 %1 个之中时，必有一注中 6 个红球").arg(chosen)},
    };
    if (const qint64 banker = bankerTickets(chosen, bankerCount) * blues; banker > 0) {
        result << Way {QStringLiteral("胆拖（%1 胆 %2 拖）").arg(bankerCount).arg(chosen - bankerCount), banker,
            banker * game::PricePerPlay, bankerGuarantee(bankerCount)};
    }
    result << Way {QStringLiteral("旋转矩阵（%1）").arg(f.title), wheel, wheel * game::PricePerPlay,
        QStringLiteral("所选红球中开出 %1 个时，至少一注中 %2 个红球（中%1保%2）").arg(f.zhong).arg(f.bao)};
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
