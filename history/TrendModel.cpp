/*
 * Answers a table view's questions about one chart table, as draw cells or as figures by m_part,
 * with the picked reds laid over either. Finished texts go out through the display and tooltip
 * roles, raw values through ValueRole and PickedRole for custom painting. setTable and
 * setPickedReds work apart from each other, so a new table keeps the picks; both send the signals
 * that make a view read again.
 */
#include "history/TrendModel.h"

#include "history/TrendPainter.h"
#include "logic/NumberText.h"
#include "widgets/Look.h"

TrendModel::TrendModel(Part part, QObject *parent)
    : QAbstractTableModel(parent)
    , m_part(part)
    , m_table(std::make_shared<const TrendTable::Table>())
{
}

void TrendModel::setTable(std::shared_ptr<const TrendTable::Table> table)
{
    beginResetModel();
    // A null table is replaced by an empty one, so the rest of the class dereferences m_table
    // untested.
    m_table = table ? std::move(table) : std::make_shared<const TrendTable::Table>();
    endResetModel();
}

void TrendModel::setPickedReds(const QSet<int> &reds)
{
    m_pickedReds = reds;
    // Without rows there is no last index to name. Only red columns are reported, as a blue is
    // never picked.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, TrendTable::RedColumns - 1));
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, TrendTable::RedColumns - 1);
}

int TrendModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The figures rows are there even over an empty table.
    return m_part == Part::Draws ? int(m_table->rows.size()) : TrendPainter::StatisticsRows;
}

int TrendModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TrendTable::Columns;
}

bool TrendModel::picked(int column) const
{
    // The colour is tested first because a blue shares its number with a red: with red 1 picked,
    // the column of blue 01 must answer false.
    return !TrendTable::isBlue(column) && m_pickedReds.contains(TrendTable::numberOf(column));
}

QVariant TrendModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= TrendTable::Columns)
        return {};
    const int column = index.column();
    const int number = TrendTable::numberOf(column);
    const QString name = (TrendTable::isBlue(column) ? QStringLiteral("蓝球 ") : QStringLiteral("红球 "))
        + NumberText::twoDigits(number);
    if (m_part == Part::Statistics) {
        const int value = TrendPainter::statisticsValue(m_table->statistics.at(std::size_t(column)), index.row());
        switch (role) {
        case Qt::DisplayRole:
            return QString::number(value);
        case ValueRole:
            return value;
        case PickedRole:
            return picked(column);
        case Qt::ToolTipRole:
            return QStringLiteral("%1　%2：%3").arg(name, TrendPainter::statisticsName(index.row())).arg(value);
        default:
            return {};
        }
    }
    const int value = m_table->at(index.row(), column);
    switch (role) {
    case Qt::DisplayRole:
        // Hit is a marker, not a count, so the drawn number itself is shown in its place.
        return value == TrendTable::Hit ? NumberText::twoDigits(number) : QString::number(value);
    case ValueRole:
        return value;
    case PickedRole:
        return picked(column);
    case Qt::ToolTipRole:
        return value == TrendTable::Hit
            ? QStringLiteral("%1 期　%2 开出").arg(m_table->rows.at(index.row()).issue).arg(name)
            : QStringLiteral("%1 期　%2 已遗漏 %3 期").arg(m_table->rows.at(index.row()).issue).arg(name).arg(value);
    default:
        return {};
    }
}

QVariant TrendModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        // Column heads do not depend on the table, so they are answered even when there are no
        // rows.
        if (section < 0 || section >= TrendTable::Columns)
            return {};
        const bool blue = TrendTable::isBlue(section);
        switch (role) {
        case Qt::DisplayRole:
            return NumberText::twoDigits(TrendTable::numberOf(section));
        case PickedRole:
            return picked(section);
        case Qt::ToolTipRole:
            return blue
                ? QStringLiteral("蓝球 %1").arg(NumberText::twoDigits(TrendTable::numberOf(section)))
                : QStringLiteral("单击选入或取消红球 %1").arg(NumberText::twoDigits(TrendTable::numberOf(section)));
        default:
            return {};
        }
    }
    if (section < 0 || section >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_part == Part::Draws ? TrendPainter::rowHead(m_table->rows.at(section))
                                     : TrendPainter::statisticsName(section);
    return {};
}
