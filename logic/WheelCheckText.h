#pragma once

#include "wheel/Checker.h"
#include "wheel/Figures.h"
#include "wheel/Generator.h"

#include <QList>
#include <QString>
#include <QStringList>

// The words and figures the check window shows for a formula's check report.
namespace WheelCheckText {

// "中6保5 成立" or why it does not hold (a draw it misses, rows that are no proper tickets),
// or why the figures cannot be checked at all.
QString verdict(const wheel::CheckReport &report);

// The win distribution as a table: one row per 中 m (2 .. min(6, 选)), one column per
// 保 t (1 .. 6); a cell holds the share of all draws of m numbers that meet some ticket
// in t or more of them, as a percentage ("100%", "87.5%"), or "" where t > m. Walks every
// draw of up to six numbers (wheel::winDistribution): for showing, not for verdicts.
struct Table
{
    QStringList rowHeaders; // "中2" ..
    QStringList columnHeaders; // "保1" .. "保6"
    QList<QStringList> cells;
};
Table distribution(const wheel::CheckReport &report);

// Why a formula of these figures cannot be checked or generated, in the player's words;
// empty when the figures are usable. rows < 0 skips the test for an empty formula.
QString figuresProblem(int xuan, int zhong, int bao, int rows = -1);

// A problem with the figures (wheel::figuresProblem) in the player's words; empty for None.
QString figuresProblemText(wheel::FiguresProblem problem, int xuan, int zhong, int bao);

// Figures of a formula in the editor or list, checked the way the checker wants them.
wheel::CheckReport checkRows(int xuan, int zhong, int bao, const QList<QStringList> &ordinalRows);

// What 生成公式 tells the player when it ends without a formula, or when the player stopped
// it (the best formula found until then, checked, opens in the editor); empty when it
// ran its course and found one, or was refused (figuresProblem says why).
QString generationOutcome(const wheel::GenerateResult &result);

} // namespace WheelCheckText
