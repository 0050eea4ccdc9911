#pragma once

#include "drawcheck/PrizeRules.h"
#include "history/LedgerSeries.h"
#include "history/SavedBets.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The words and figures of the ledger window (盈亏账本): its rows, the tip of a point of the
// balance chart and why a span shows nothing.
namespace LedgerText {

// The levels won, the top level first, with their plays: "五等奖 3 注，六等奖 12 注"; "未中奖"
// when nothing was won. A level the prize table no longer names is called "第 7 级奖".
QString levelsText(const QMap<int, qint64> &levels, const PrizeTable &prizes);

// A sum of yuan with its sign, for a column headed in yuan: "+214", "0", "-16".
QString signedNumber(qint64 yuan);

// The texts of a row in the ledger's columns: 方案, 期数, 投入, 固定奖金, 盈亏, 返还率, 中奖等级,
// 浮动奖 (plays). The total row is named "合计".
QStringList rowTexts(const SavedBets::LedgerRow &row, const PrizeTable &prizes, bool total = false);

// The tip over a point of the chart: "第 2026150 期：投入 24 元，固定奖金 230 元，累计盈亏 +206 元".
QString pointTip(const LedgerSeries::Point &point);

// Why a span from a later draw to an earlier one shows nothing.
QString reversedSpanText(qint64 fromIssue, qint64 toIssue);

// Why a span without a settled draw shows nothing, when other draws are settled.
QString emptySpanText(qint64 fromIssue, qint64 toIssue);

// Why the ledger shows nothing at all.
inline const QString NothingSettled = QStringLiteral("还没有已开奖的方案");

} // namespace LedgerText
