#pragma once

#include "logic/Computation.h"
#include "logic/Formula.h"

#include <QList>
#include <QString>

#include <optional>

// Turns a formula's rows of ordinals into tickets of chosen red numbers: ordinal k stands
// for the k-th smallest chosen number. The only place that maps ordinals to reds.
namespace WheelExpansion {

// Why a formula and the chosen reds make no computation.
enum class Refusal {
    None,
    NoFormula, // none picked
    NoRows, // the formula has no ticket
    TooFewReds,
    TooManyReds,
    OrdinalOutOfRange, // row, column and ordinal say where
};

struct Expansion
{
    std::optional<Computation> computation; // set when refusal is None
    Refusal refusal = Refusal::None;
    QString title; // the formula's
    int needed = 0; // 选 of the formula
    int chosen = 0; // reds chosen
    int row = 0; // OrdinalOutOfRange: the ticket (1-based), the position (1..6) and the ordinal
    int column = 0;
    int ordinal = 0;

    // The refusal as the main window words it; empty without one.
    QString reasonText() const;
};

// Checks every ordinal of the formula against the chosen reds before expanding any, so a
// refusal leaves nothing half done. formula may be null (none picked); chosen in any order.
Expansion expand(const Formula *formula, const QList<int> &chosen);

// "计算成功 hh:mm:ss\r共计 N 注|金额 2N 元"
QString resultCaption(const QString &time, const Computation &computation);

} // namespace WheelExpansion
