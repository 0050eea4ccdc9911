#include "logic/BankerWheel.h"

#include "logic/NumberText.h"
#include "wheel/Game.h"

#include <algorithm>

namespace BankerWheel {

namespace {

QList<int> distinctAscending(QList<int> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

} // namespace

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
    }
    return QString();
}

Made full(const QList<int> &chosenReds, const QList<int> &bankerReds)
{
    const QList<int> chosen = distinctAscending(chosenReds);
    const QList<int> bankers = distinctAscending(bankerReds);
    Made made;
    if (bankers.isEmpty()) {
        made.refusal = Refusal::NoBankers;
        return made;
    }
    if (bankers.size() >= game::TicketSize) {
        made.refusal = Refusal::TooManyBankers;
        return made;
    }
    for (int banker : bankers) {
        if (!chosen.contains(banker)) {
            made.refusal = Refusal::BankerNotChosen;
            made.number = banker;
            return made;
        }
    }
    QList<int> others;
    for (int red : chosen)
        if (!bankers.contains(red))
            others << red;
    const int take = game::TicketSize - int(bankers.size());
    if (chosen.size() < game::TicketSize || others.size() < take) {
        made.refusal = Refusal::TooFewReds;
        return made;
    }
    // Every take-subset of the 拖码 by index, in colex order.
    QList<Ticket> tickets;
    QList<int> index(take);
    for (int i = 0; i < take; ++i)
        index[i] = i;
    while (true) {
        Ticket ticket {};
        std::size_t k = 0;
        for (int banker : bankers)
            ticket[k++] = banker;
        for (int i : index)
            ticket[k++] = others.at(i);
        std::sort(ticket.begin(), ticket.end());
        tickets << ticket;
        int i = 0;
        while (i < take && (i + 1 == take ? index[i] + 1 >= others.size() : index[i] + 1 >= index[i + 1]))
            ++i;
        if (i == take)
            break;
        ++index[i];
        for (int j = 0; j < i; ++j)
            index[j] = j;
    }
    made.tickets = std::move(tickets);
    return made;
}

} // namespace BankerWheel
