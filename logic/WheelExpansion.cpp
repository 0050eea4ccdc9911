/*
 * Turns a formula and the chosen reds into tickets, or into a refusal that reasonText() can word
 * for the player. expand() tests its input in a fixed order and stops at the first problem,
 * filling in the figures that the matching sentence needs. Only when every test has passed does it
 * build the tickets and store the computation. resultCaption() then sums up such a computation in
 * a short caption.
 */
#include "logic/WheelExpansion.h"

#include <algorithm>

namespace WheelExpansion {

QString Expansion::reasonText() const
{
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::NoFormula:
        return QStringLiteral("请执行 第一步: 选择旋转矩阵公式");
    case Refusal::NoRows:
        return QStringLiteral("公式“%1”没有任何一注，没有可以计算的号码，请选用其他公式").arg(title);
    case Refusal::TooFewReds:
        // With 8 needed and 6 chosen, this asks for 2 more.
        return QStringLiteral("请继续选择: %1 个红球").arg(needed - chosen);
    case Refusal::TooManyReds:
        return QStringLiteral("您选择的旋转矩阵公式只需要: %1 个红球").arg(needed);
    case Refusal::OrdinalOutOfRange:
        return QStringLiteral("第 %1 注的序数%2 为 %3，超出了 1 到 %4 的范围，无法计算")
            .arg(row)
            .arg(column)
            .arg(ordinal)
            .arg(chosen);
    }
    return QString();
}

Expansion expand(const Formula *formula, const QList<int> &chosen)
{
    Expansion e;
    // Set before any refusal, because the sentences about too few reds and bad ordinals use it.
    e.chosen = int(chosen.size());
    if (!formula) {
        e.refusal = Refusal::NoFormula;
        return e;
    }
    e.title = formula->title;
    e.needed = formula->xuan;
    if (formula->rows.isEmpty()) {
        e.refusal = Refusal::NoRows;
        return e;
    }
    if (e.chosen != formula->xuan) {
        e.refusal = e.chosen < formula->xuan ? Refusal::TooFewReds : Refusal::TooManyReds;
        return e;
    }
    // Every ordinal is checked before the first ticket is built, so the lookup below cannot leave
    // the list and no partial result arises. Here e.chosen equals the formula's xuan, so it serves
    // as the upper limit. Row and column are reported counting from 1.
    for (qsizetype r = 0; r < formula->rows.size(); ++r) {
        const std::array<int, 6> &ordinals = formula->rows.at(r).ordinals;
        for (std::size_t c = 0; c < ordinals.size(); ++c) {
            if (ordinals[c] < 1 || ordinals[c] > e.chosen) {
                e.refusal = Refusal::OrdinalOutOfRange;
                e.row = int(r) + 1;
                e.column = int(c) + 1;
                e.ordinal = ordinals[c];
                return e;
            }
        }
    }
    Computation computation;
    computation.formula = *formula;
    computation.chosen = chosen;
    // Ordinals refer to the reds in ascending order, so the copy is sorted and the caller's list
    // keeps its order. With 3 8 12 20 25 31 33 chosen, the ordinals 1 2 3 5 6 7 give 3 8 12 25 31
    // 33.
    std::sort(computation.chosen.begin(), computation.chosen.end());
    computation.tickets.reserve(formula->rows.size());
    // One ticket per row in row order: ExportText::computationText() pairs tickets and formula
    // rows by position.
    for (const FormulaRow &row : formula->rows) {
        Ticket ticket {};
        for (std::size_t c = 0; c < ticket.size(); ++c)
            ticket[c] = computation.chosen.at(row.ordinals[c] - 1);
        computation.tickets << ticket;
    }
    e.computation = std::move(computation);
    return e;
}

QString resultCaption(const QString &time, const Computation &computation)
{
    return QStringLiteral("计算成功 ") + time + QStringLiteral("\r") + QStringLiteral("共计 ")
        + QString::number(computation.tickets.size()) + QStringLiteral(" 注|金额 ")
        + QString::number(computation.price()) + QStringLiteral(" 元");
}

} // namespace WheelExpansion
