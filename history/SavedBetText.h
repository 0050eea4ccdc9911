#pragma once

#include "history/SavedBets.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What the list of saved bets (我的方案) and the notice of a settled draw say, without widgets.
namespace SavedBetText {

// "旋转矩阵", "胆拖", "复式".
QString kindText(Bet::Kind kind);
// "第 2026150 期", or "第 2026150–2026154 期（守号 5 期）".
QString spanText(const SavedBets::Saved &saved);
// "五等奖 1 注、六等奖 2 注" (levels 1 to 6 by their usual names), empty for none.
QString levelsText(const QMap<int, qint64> &levels);
// One draw's result: "第 2026150 期：中奖 3 注（五等奖 1 注、六等奖 2 注），奖金 20 元，保证成立"
// or "第 2026150 期：未中奖"; the promise is named only where it applied.
QString settlementLine(const SavedBets::Settlement &settlement);
// The bet's winnings so far over its settlements: "20 元", "20 元，另有 1 注浮动奖", "未中奖",
// or "—" before its first draw. Throws LotteryError rather than let a sum wrap.
QString wonText(const QList<SavedBets::Settlement> &settlements);
// "已开 2 / 5 期".
QString progressText(const SavedBets::Saved &saved, qsizetype settled);
// What the bet window shows above a saved bet.
QString caption(const SavedBets::Saved &saved);

// The draws settled since the last notice.
struct Notice
{
    qint64 newest = 0; // the newest draw number noticed now (0: nothing new)
    QStringList lines; // summaryText per draw, oldest first
};
// The settlements of draws after lastNoticed, one summary line per draw; at most `most` of
// the newest, the older ones counted in a first line.
Notice noticeSince(const QList<SavedBets::Settlement> &settlements, qint64 lastNoticed, int most = 5);

} // namespace SavedBetText
