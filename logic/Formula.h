#pragma once

#include <QList>
#include <QString>

#include <array>
#include <vector>

namespace wheel {
struct Design;
}

// One ticket of a formula: its number (注) and six ordinals. Ordinal k stands for the k-th
// smallest of the chosen reds (WheelExpansion::expand is the one place that says so).
struct FormulaRow
{
    int zhu = 0;
    std::array<int, 6> ordinals {};
};

// A wheel formula as the player stores it: its head (title, 选, 中, 保, 注数) and, once read,
// its rows in the order of their numbers. A value: windows show it and never keep another copy.
struct Formula
{
    qint64 id = 0; // 0 while not stored
    QString title;
    int xuan = 0;
    int zhong = 0; // m of 中m保t
    int bao = 0; // t
    int zhu = 0; // the head's 注数; a sound formula has as many rows
    QList<FormulaRow> rows;

    // Title and figures equal; the rows are not compared.
    bool sameHead(const Formula &other) const;
    // The ordinals of every row, as the checker reads them.
    std::vector<std::array<int, 6>> ordinalRows() const;

    // A generated design as a formula that is not stored yet, rows numbered from 1.
    static Formula fromDesign(const wheel::Design &design);
};
