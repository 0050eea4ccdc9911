/*
 * Presents a list of draws to Qt's views as a table with one row a draw. setDraws swaps the whole
 * list inside a model reset; the view then asks for the counts, the cells and the headings as it
 * paints. Rows keep the order of the list, so row i is draw i of draws().
 */
#include "history/DrawListModel.h"

#include "drawcheck/Draw.h"
#include "widgets/Look.h"

#include <QBrush>
#include <QStringList>

namespace {

// Columns stands last so that its value, 4, is the column count. A new column goes before it and
// needs a case in both data and headerData.
enum Column { Issue, Date, Reds, Blue, Columns };

} // namespace

// The reset invalidates the indexes and selection a view holds, so callers must find their row
// again afterwards.
void DrawListModel::setDraws(QList<StoredDraw> draws)
{
    beginResetModel();
    m_draws = std::move(draws);
    endResetModel();
}

int DrawListModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children: under a valid parent a table must report zero rows.
    return parent.isValid() ? 0 : int(m_draws.size());
}

int DrawListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant DrawListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_draws.size())
        return {};
    const StoredDraw &d = m_draws.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role == Qt::ForegroundRole && index.column() == Reds)
        return QBrush(Look::RedNumber);
    if (role == Qt::ForegroundRole && index.column() == Blue)
        return QBrush(Look::BlueNumber);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Issue:
        return QString::number(d.issue);
    case Date:
        return d.date;
    case Reds: {
        QStringList reds;
        for (int r : d.draw.reds)
            reds << NumberText::twoDigits(r);
        return reds.join(QLatin1Char(' '));
    }
    case Blue:
        return NumberText::twoDigits(d.draw.blue);
    default:
        return {};
    }
}

QVariant DrawListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Issue:
        return QStringLiteral("期号");
    case Date:
        return QStringLiteral("开奖日期");
    case Reds:
        return QStringLiteral("红球");
    case Blue:
        return QStringLiteral("蓝球");
    default:
        return {};
    }
}
