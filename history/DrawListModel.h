/*
 * Holds the list of draws behind a Qt table view and answers the view's questions from it. The
 * list changes through setDraws, which wraps the change in a reset.
 */
#pragma once

#include "history/DrawImport.h"

#include <QAbstractTableModel>
#include <QList>

// The stored draws as the history window's list shows them: number, date, reds, blue.
class DrawListModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setDraws(QList<StoredDraw> draws);
    // Refers to the model's own list, so the next setDraws changes it.
    const QList<StoredDraw> &draws() const { return m_draws; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<StoredDraw> m_draws;
};
