/*
 * Compares formulas by their head and converts rows between the generator's bare ordinals and the
 * numbered rows of a Formula.
 */
#include "logic/Formula.h"

#include "wheel/FormulaSource.h"

// The id counts as well: two formulas with the same title and figures but different ids do not
// match.
bool Formula::sameHead(const Formula &other) const
{
    return id == other.id && title == other.title && xuan == other.xuan && zhong == other.zhong && bao == other.bao
        && zhu == other.zhu;
}

std::vector<std::array<int, 6>> Formula::ordinalRows() const
{
    std::vector<std::array<int, 6>> result;
    result.reserve(std::size_t(rows.size()));
    for (const FormulaRow &row : rows)
        result.push_back(row.ordinals);
    return result;
}

// id stays 0, and zhu is taken from the rows, so the head and the row count agree from the start.
Formula Formula::fromDesign(const wheel::Design &design)
{
    Formula formula;
    formula.title = QString::fromStdString(design.title);
    formula.xuan = design.xuan;
    formula.zhong = design.zhong;
    formula.bao = design.bao;
    formula.zhu = int(design.rows.size());
    formula.rows.reserve(qsizetype(design.rows.size()));
    int zhu = 0;
    for (const std::array<int, 6> &ordinals : design.rows)
        formula.rows.append({++zhu, ordinals});
    return formula;
}
