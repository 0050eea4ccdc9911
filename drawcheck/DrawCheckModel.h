#pragma once

#include "drawcheck/DrawCheckText.h"

#include <QAbstractTableModel>
#include <QFont>

#include <optional>

// The plays of a check as a table (the columns of DrawCheckText::playHeaders), drawn
// numbers in red. Cells are worked out when the view asks for them, so a check of many
// thousand plays fills the view at once; showing only the winning plays swaps the row
// list and rebuilds nothing.
class DrawCheckModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DrawCheckModel(QObject *parent = nullptr);

    // A new check, or none.
    void setOutcome(std::optional<DrawCheckText::Outcome> outcome);
    const std::optional<DrawCheckText::Outcome> &currentOutcome() const { return m_outcome; }

    // Drawn numbers are shown in the bold form of font.
    void setFont(const QFont &font);

    void setOnlyWinning(bool onlyWinning);
    bool onlyWinning() const { return m_onlyWinning; }

    // The play shown in row.
    DrawCheckText::Play playAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::optional<DrawCheckText::Outcome> m_outcome;
    bool m_onlyWinning = false;
    QFont m_drawnFont;
};
