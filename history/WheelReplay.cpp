#include "history/WheelReplay.h"

#include "logic/WheelExpansion.h"

#include <algorithm>
#include <bit>

namespace WheelReplay {

std::optional<QList<DrawCheck::TicketMask>> TicketsOf(const Wheel &wheel, QString *error)
{
    const auto refuse = [&](const QString &why) -> std::optional<QList<DrawCheck::TicketMask>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (wheel.xuan <= 0 || wheel.ordinalRows.isEmpty())
        return refuse(QStringLiteral("请先在主窗口第一步选用一个旋转矩阵公式"));
    if (wheel.chosen.size() != wheel.xuan) {
        return refuse(QStringLiteral("公式“%1”需要 %2 个红球，主窗口第二步已选 %3 个")
                          .arg(wheel.title)
                          .arg(wheel.xuan)
                          .arg(wheel.chosen.size()));
    }
    // Ordinal k stands for the k-th smallest chosen red, however the reds were listed.
    QList<int> chosen = wheel.chosen;
    std::sort(chosen.begin(), chosen.end());
    const WheelExpansion::Fault fault = WheelExpansion::check(wheel.ordinalRows, chosen);
    if (fault.row > 0)
        return refuse(fault.message);
    QList<DrawCheck::TicketMask> tickets;
    tickets.reserve(wheel.ordinalRows.size());
    for (const QStringList &row : wheel.ordinalRows) {
        QList<int> reds;
        for (const QString &cell : WheelExpansion::expandRow(row, chosen))
            reds << cell.toInt();
        tickets << DrawCheck::MaskOf(reds);
    }
    return tickets;
}

Result Replay(const QList<DrawCheck::TicketMask> &tickets, const Wheel &wheel, int blue, const QList<StoredDraw> &draws,
    const PrizeTable &prizes, const Progress &progress)
{
    Result result;
    for (const PrizeRule &level : prizes.Levels())
        result.levels.append({level, 0});
    const QList<int> blues {blue};
    const DrawCheck::TicketMask chosen = DrawCheck::MaskOf(wheel.chosen);
    result.draws.reserve(draws.size());
    for (qsizetype i = 0; i < draws.size(); ++i) {
        if (progress && (i & 63) == 0 && !progress(i, draws.size())) {
            result.cancelled = true;
            return result;
        }
        const StoredDraw &d = draws.at(i);
        const DrawCheck::Summary s = DrawCheck::Summarize(tickets, blues, d.draw, prizes);
        DrawResult r;
        r.draw = d;
        r.bestRedHits = std::max(s.bestRedHits, 0);
        r.drawnAmongChosen = std::popcount(chosen & d.draw.redMask());
        r.promised = r.drawnAmongChosen >= wheel.zhong;
        r.kept = !r.promised || s.bestRedHits >= wheel.bao;
        r.fixedWinnings = s.fixedWinnings;
        r.floatingPlays = s.floatingPlays;
        for (qsizetype l = 0; l < s.levels.size(); ++l) {
            if (s.levels.at(l).plays > 0)
                r.won.append(s.levels.at(l));
            qint64 &plays = result.levels[l].plays;
            plays = PrizeRules::Sum(plays, s.levels.at(l).plays);
        }
        // Sums over draws have no bound of their own: checked, like the check's (PrizeRules::Sum).
        result.plays = PrizeRules::Sum(result.plays, s.plays);
        result.cost = PrizeRules::Sum(result.cost, s.cost);
        result.fixedWinnings = PrizeRules::Sum(result.fixedWinnings, s.fixedWinnings);
        result.floatingPlays = PrizeRules::Sum(result.floatingPlays, s.floatingPlays);
        result.promised += r.promised ? 1 : 0;
        result.kept += r.promised && r.kept ? 1 : 0;
        result.draws.append(std::move(r));
    }
    if (progress)
        progress(draws.size(), draws.size());
    return result;
}

} // namespace WheelReplay
