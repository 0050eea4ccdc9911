/*
 * Turns a picked formula into tickets and plays them against a list of draws, one summary per
 * draw, adding the plays, cost and winnings into totals. The overload for a single blue wraps its
 * computation in a bet, so both ways of calling run through the same loop. That loop reports
 * progress as it goes and can be stopped between draws.
 */
#include "history/WheelReplay.h"

#include "logic/WheelExpansion.h"

#include <bit>

namespace WheelReplay {

std::optional<Computation> computationOf(const Pick &pick, QString *error)
{
    const WheelExpansion::Expansion e = WheelExpansion::expand(pick.formula, pick.chosen);
    if (e.computation)
        return e.computation;
    QString why;
    switch (e.refusal) {
    case WheelExpansion::Refusal::NoFormula:
    case WheelExpansion::Refusal::NoRows:
        why = QStringLiteral("请先在主窗口第一步选用一个旋转矩阵公式");
        break;
    case WheelExpansion::Refusal::TooFewReds:
    case WheelExpansion::Refusal::TooManyReds:
        // Reads pick.formula, so it relies on expand giving these two refusals only when there is
        // a formula.
        why = QStringLiteral("公式“%1”需要 %2 个红球，主窗口第二步已选 %3 个")
                  .arg(pick.formula->title)
                  .arg(pick.formula->xuan)
                  .arg(pick.chosen.size());
        break;
    default:
        why = e.reasonText();
        break;
    }
    if (error)
        *error = why;
    return std::nullopt;
}

Result replay(const Computation &computation, int blue, const QList<StoredDraw> &draws, const PrizeTable &prizes,
    const Progress &progress)
{
    return replay(Bet::of(computation, {blue}), draws, prizes, progress);
}

Result replay(const Bet &bet, const QList<StoredDraw> &draws, const PrizeTable &prizes, const Progress &progress)
{
    const QList<DrawCheck::TicketMask> tickets = DrawCheck::masksOf(bet.tickets);
    Result result;
    // One tally per prize level, starting at zero plays; the loop over s.levels below adds to them
    // by index, so both lists must keep the same order.
    for (const PrizeRule &level : prizes.levels())
        result.levels.append({level, 0});
    const QList<int> &blues = bet.blues;
    const DrawCheck::TicketMask chosen = DrawCheck::maskOf(bet.chosen);
    const DrawCheck::TicketMask bankers = DrawCheck::maskOf(bet.bankers);
    result.draws.reserve(draws.size());
    for (qsizetype i = 0; i < draws.size(); ++i) {
        // Asks at draws 0, 64, 128 and so on; on a cancel the totals cover exactly the draws
        // already appended.
        if (progress && (i & 63) == 0 && !progress(i, draws.size())) {
            result.cancelled = true;
            return result;
        }
        const StoredDraw &d = draws.at(i);
        const DrawCheck::Summary s = DrawCheck::summarize(tickets, blues, d.draw, prizes);
        DrawResult r;
        r.draw = d;
        r.bestRedHits = std::max(s.bestRedHits, 0);
        r.drawnAmongChosen = std::popcount(chosen & d.draw.redMask());
        // The bankers count towards drawnAmongChosen too, so zhong has to include them. Without
        // bankers the mask is 0 and that test holds by itself; a zhong of 0 means no promise is
        // judged.
        r.promised = bet.zhong > 0 && (bankers & d.draw.redMask()) == bankers && r.drawnAmongChosen >= bet.zhong;
        r.kept = !r.promised || s.bestRedHits >= bet.bao;
        r.fixedWinnings = s.fixedWinnings;
        r.floatingPlays = s.floatingPlays;
        for (qsizetype l = 0; l < s.levels.size(); ++l) {
            if (s.levels.at(l).plays > 0)
                r.won.append(s.levels.at(l));
            qint64 &plays = result.levels[l].plays;
            plays = PrizeRules::sum(plays, s.levels.at(l).plays);
        }
        // Sums over draws have no bound of their own: checked, like the check's (PrizeRules::sum).
        result.plays = PrizeRules::sum(result.plays, s.plays);
        result.cost = PrizeRules::sum(result.cost, s.cost);
        result.fixedWinnings = PrizeRules::sum(result.fixedWinnings, s.fixedWinnings);
        result.floatingPlays = PrizeRules::sum(result.floatingPlays, s.floatingPlays);
        result.promised += r.promised ? 1 : 0;
        // An unpromised draw has kept set as well, so both flags are tested; otherwise kept could
        // exceed promised.
        result.kept += r.promised && r.kept ? 1 : 0;
        result.draws.append(std::move(r));
    }
    // The closing report, made for an empty list too; its answer is ignored because nothing is
    // left to cancel.
    if (progress)
        progress(draws.size(), draws.size());
    return result;
}

} // namespace WheelReplay
