/*
 * Serves the plays of an Outcome to a Qt view, one row per play, without storing cell texts.
 * data() turns a row into a play through playAt() and leaves the text, and whether a number was
 * drawn, to DrawCheckText. rowCount() and playAt() must go by the same list, all plays or the
 * winning ones, so a change of outcome or filter resets the model.
 */
#include "drawcheck/DrawCheckModel.h"

#include "widgets/Look.h"

DrawCheckModel::DrawCheckModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    m_drawnFont.setBold(true);
}

void DrawCheckModel::setFont(const QFont &font)
{
    m_drawnFont = font;
    // The assignment replaces the whole font, the bold setting included, so bold has to be set
    // again.
    m_drawnFont.setBold(true);
}

void DrawCheckModel::setOutcome(std::optional<DrawCheckText::Outcome> outcome)
{
    beginResetModel();
    m_outcome = std::move(outcome);
    endResetModel();
}

void DrawCheckModel::setOnlyWinning(bool onlyWinning)
{
    if (onlyWinning == m_onlyWinning)
        return;
    beginResetModel();
    m_onlyWinning = onlyWinning;
    endResetModel();
}

DrawCheckText::Play DrawCheckModel::playAt(int row) const
{
    // Needs an outcome and a row below rowCount(). With the filter on and winning plays 4 and 9,
    // row 1 shows play 9.
    return m_outcome->play(m_onlyWinning ? m_outcome->winningPlays().at(row) : row);
}

int DrawCheckModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a table have no rows below them.
    if (parent.isValid() || !m_outcome)
        return 0;
    return int(m_onlyWinning ? m_outcome->winningPlays().size() : m_outcome->playCount());
}

int DrawCheckModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : DrawCheckText::PlayColumnCount;
}

QVariant DrawCheckModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_outcome)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return DrawCheckText::playCell(playAt(index.row()), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::ForegroundRole:
        if (DrawCheckText::isDrawnNumber(playAt(index.row()), m_outcome->draw(), index.column()))
            return Look::RedNumber;
        return {};
    case Qt::FontRole:
        if (DrawCheckText::isDrawnNumber(playAt(index.row()), m_outcome->draw(), index.column()))
            return m_drawnFont;
        return {};
    default:
        return {};
    }
}

QVariant DrawCheckModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < DrawCheckText::PlayColumnCount)
        return DrawCheckText::playHeaders().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
