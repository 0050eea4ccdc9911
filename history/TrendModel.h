#pragma once

#include "history/TrendTable.h"

#include <QAbstractTableModel>
#include <QSet>

#include <memory>

// The 走势图 as a table view shows it: one column a number, 33 reds then 16 blues, and
// either the draw rows of the span, oldest first, headed by number and date, or the four
// rows of figures over the span. The picked reds are marked in their column heads.
class TrendModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class Part { Draws, Statistics };
    // A cell's number for painting: TrendTable::Hit or the 遗漏 in a draw row, the figure in
    // a figures row.
    static constexpr int ValueRole = Qt::UserRole;
    // True on the cells and the head of a picked red's column.
    static constexpr int PickedRole = Qt::UserRole + 1;

    TrendModel(Part part, QObject *parent = nullptr);

    // Shows table afresh (a reset); the two parts of one chart share it.
    void setTable(std::shared_ptr<const TrendTable::Table> table);
    void setPickedReds(const QSet<int> &reds);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool picked(int column) const;

    Part m_part;
    std::shared_ptr<const TrendTable::Table> m_table;
    QSet<int> m_pickedReds;
};
