#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Turns formula rows of ordinals into tickets of chosen red numbers: ordinal k stands
// for the k-th smallest chosen number.
namespace WheelExpansion {

// A fault found before anything is written: which ticket row (1-based) and which
// ordinal position (1..6) hold what text.
struct Fault
{
    int row = 0;
    int column = 0;
    QString text;
    QString message; // a sentence for the player
};

// Checks every cell of the ordinal rows (each row: the six ordinal texts) against the
// chosen numbers. Returns the first fault, or a Fault with row 0 when all are good.
Fault check(const QList<QStringList> &ordinalRows, const QList<int> &selectedReds);

// The ticket for one checked row, as the result grid shows it (plain decimal).
QStringList expandRow(const QStringList &ordinals, const QList<int> &selectedReds);

// "计算成功 hh:mm:ss\r共计 N 注|金额 2N 元"
QString resultCaption(const QString &time, int ticketCount);

} // namespace WheelExpansion
