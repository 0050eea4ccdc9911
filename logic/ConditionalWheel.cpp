/*
 * Asks a search for a wheel whose tickets meet the player's conditions and which is judged on the
 * draws that can meet them. make checks the input, hands the search two tests as callbacks and
 * turns the masks it returns into a Bet; statement words the result. Two kinds of mask are in
 * play: the search works with places among the chosen reds, the conditions with red numbers, and
 * redsOf leads from the first to the second.
 */
#include "logic/ConditionalWheel.h"

#include "wheel/Combinatorics.h"
#include "wheel/ConditionalSearch.h"
#include "wheel/Game.h"

#include <algorithm>
#include <bit>

namespace ConditionalWheel {

namespace {

// The reds of ordinals (bit i: the (i + 1)-th chosen red), as a red mask.
std::uint64_t redsOf(std::uint64_t ordinals, const QList<int> &chosen)
{
    // Each turn takes the lowest set bit and clears it. With 3, 7 and 12 chosen, ordinals 0b101
    // give bits 3 and 12: red n sits at bit n, so bit 0 stays unused.
    std::uint64_t reds = 0;
    for (std::uint64_t rest = ordinals; rest != 0; rest &= rest - 1)
        reds |= std::uint64_t {1} << chosen.at(std::countr_zero(rest));
    return reds;
}

bool passes(const Conditions::ConditionSet &set, std::uint64_t reds)
{
    return Conditions::passes(set, reds, Conditions::figuresOf(reds));
}

// Whether some draw of six reds holding reds passes the conditions.
bool someDrawPasses(const Conditions::ConditionSet &set, std::uint64_t reds)
{
    const int more = game::TicketSize - std::popcount(reds);
    if (more == 0)
        return passes(set, reds);
    // Every red outside the mask may fill up the draw, chosen ones included. Holding 5 reds leaves
    // 28 picks to try; holding 4 leaves C(29, 2) = 406.
    QList<int> others;
    for (int n = 1; n <= game::MaxRed; ++n)
        if (!(reds >> n & 1))
            others << n;
    const std::uint64_t end = std::uint64_t {1} << others.size();
    for (std::uint64_t pick = (std::uint64_t {1} << more) - 1; pick < end; pick = wheel::nextSameSize(pick)) {
        std::uint64_t draw = reds;
        for (std::uint64_t rest = pick; rest != 0; rest &= rest - 1)
            draw |= std::uint64_t {1} << others.at(std::countr_zero(rest));
        if (passes(set, draw))
            return true;
    }
    return false;
}

} // namespace

QString Made::statement(int zhong, int bao) const
{
    QString text = QStringLiteral(
        "条件旋转矩阵：开奖号码符合条件、且所选红球开出 %1 个时，至少一注中 %2 个红球（对符合条件的开奖 100% 成立")
                       .arg(zhong)
                       .arg(bao);
    // This lands inside the bracket opened above, which the next piece closes.
    if (unreachable > 0)
        text += QStringLiteral("，另有 %1 种情形没有符合条件的注能中").arg(unreachable);
    text += QStringLiteral("）；不论条件，所选红球开出 %1 个的 %2 种情形中有 %3 种保证成立（%4%）。")
                .arg(zhong)
                .arg(unconditional.sets)
                .arg(unconditional.held)
                .arg(QString::number(unconditional.share() * 100, 'f', 1));
    return text;
}

Made make(const QList<int> &chosenReds, int zhong, int bao, const Conditions::ConditionSet &conditions,
    const QList<int> &blues, double seconds, const std::atomic<bool> *cancel, const QList<Ticket> &start, int threads)
{
    Made made;
    QList<int> chosen = chosenReds;
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    // Counted after repeats are gone: six entries with one of them twice are five reds and are
    // refused.
    if (chosen.size() < game::TicketSize || chosen.size() > MaxChosen) {
        made.problem
            = QStringLiteral("条件旋转矩阵要选 6 到 %1 个红球，现在选了 %2 个").arg(MaxChosen).arg(chosen.size());
        return made;
    }
    if (const QString problem = Conditions::problem(conditions); !problem.isEmpty()) {
        made.problem = QStringLiteral("缩水条件有误：") + problem;
        return made;
    }
    wheel::ConditionalRequest request;
    request.xuan = int(chosen.size());
    request.zhong = zhong;
    request.bao = bao;
    // Both tests hold chosen and conditions by reference, so the request must not outlive this
    // call. A ticket is judged as it stands; a draw of fewer than six reds counts as needed when
    // some completion passes.
    request.ticketAllowed = [&](std::uint64_t ticket) { return passes(conditions, redsOf(ticket, chosen)); };
    request.drawNeeded = [&](std::uint64_t draw) { return someDrawPasses(conditions, redsOf(draw, chosen)); };
    for (const Ticket &t : start) {
        std::uint64_t ordinals = 0;
        for (int red : t)
            if (const qsizetype at = chosen.indexOf(red); at >= 0)
                ordinals |= std::uint64_t {1} << at;
        // A start ticket with a red outside chosen, or with a red twice, has fewer than six bits
        // and is left out.
        if (std::popcount(ordinals) == game::TicketSize)
            request.start.push_back(ordinals);
    }
    request.seconds = seconds;
    request.threads = threads;
    request.cancel = cancel;
    const wheel::ConditionalResult r = wheel::generateConditional(request);
    if (!r.error.empty()) {
        made.problem = QStringLiteral("无法生成条件旋转矩阵：%1").arg(QString::fromStdString(r.error));
        return made;
    }
    // Copied before the empty check so that a run without tickets still reports them. A cancelled
    // run that has tickets goes on to a bet.
    made.cancelled = r.cancelled;
    made.needed = r.needed;
    made.unreachable = r.unreachable;
    if (r.tickets.empty()) {
        made.problem = r.cancelled
            ? QStringLiteral("生成已取消，还没有结果。")
            : QStringLiteral("条件太严：没有一注红球符合条件，生成不了条件旋转矩阵，请放宽条件。");
        return made;
    }
    Bet bet;
    bet.kind = Bet::Kind::Wheel;
    bet.title = QStringLiteral("条件旋转矩阵 选%1 中%2保%3 %4注")
                    .arg(chosen.size())
                    .arg(zhong)
                    .arg(bao)
                    .arg(r.tickets.size());
    bet.chosen = chosen;
    for (std::uint64_t ticket : r.tickets) {
        Ticket t {};
        std::size_t k = 0;
        // Bits come lowest first and chosen is ascending, so the ticket's reds are ascending too.
        for (std::uint64_t rest = ticket; rest != 0 && k < t.size(); rest &= rest - 1)
            t[k++] = chosen.at(std::countr_zero(rest));
        bet.tickets << t;
    }
    bet.blues = Bet::bluesOf(blues);
    made.unconditional = FilterCost::guaranteeShare(chosen, {}, zhong, bao, bet.tickets);
    // The promise holds over the passing draws only: on every draw, none.
    bet.zhong = 0;
    bet.bao = 0;
    made.bet = std::move(bet);
    return made;
}

} // namespace ConditionalWheel
