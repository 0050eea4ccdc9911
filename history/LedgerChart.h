#pragma once

#include "history/LedgerSeries.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCategoryAxis;
class QChartView;
class QLabel;
class QLineSeries;
class QStackedLayout;
class QValueAxis;

// The running balance of the ledger's span as a line over its settled draws, the draw
// numbers along the bottom and a line at zero; or, with nothing to draw, a sentence saying
// why. Hovering the line shows the draw's figures (LedgerText::pointTip).
class BalanceChart final : public QWidget
{
    Q_OBJECT

public:
    explicit BalanceChart(QWidget *parent = nullptr);

    // Draws the points (at least one); the x axis names at most about ten draw numbers, so
    // that a thousand draws stay readable.
    void setPoints(const QList<LedgerSeries::Point> &points);
    // Shows the sentence instead of the chart.
    void showEmpty(const QString &text);

    const QList<LedgerSeries::Point> &points() const { return m_points; }
    bool isEmptyShown() const;
    QString emptyText() const;
    QChartView *view() const { return m_view; }
    QLineSeries *balanceLine() const { return m_line; }
    QLineSeries *zeroLine() const { return m_zero; }
    // The draw numbers written along the x axis, left to right.
    QStringList axisLabels() const;
    // Where a label of axisLabels stands: the place of its draw among the points, from 0.
    qreal axisPlace(const QString &label) const;

private:
    void hovered(const QPointF &point, bool on);

    QStackedLayout *m_stack = nullptr;
    QLabel *m_empty = nullptr;
    QChartView *m_view = nullptr;
    QLineSeries *m_line = nullptr;
    QLineSeries *m_zero = nullptr;
    QCategoryAxis *m_x = nullptr;
    QValueAxis *m_y = nullptr;
    QList<LedgerSeries::Point> m_points;
};
