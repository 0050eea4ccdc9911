#include "history/LedgerChart.h"

#include "history/LedgerText.h"
#include "widgets/Look.h"
#include "widgets/LotteryApplication.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLabel>
#include <QLineSeries>
#include <QPen>
#include <QStackedLayout>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// At most this many draw numbers along the x axis: more would overlap in a window of
// ordinary width.
constexpr qsizetype MostLabels = 10;
// Up to this many draws each point is marked; beyond, the line alone reads better.
constexpr qsizetype MarkedPoints = 60;

} // namespace

BalanceChart::BalanceChart(QWidget *parent)
    : QWidget(parent)
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_empty = new QLabel(LedgerText::NothingSettled, this);
    m_empty->setObjectName(QStringLiteral("lblChartEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    QFont font = m_empty->font();
    font.setPointSize(12);
    m_empty->setFont(font);
    m_empty->setStyleSheet(QStringLiteral("color: #808080;"));
    m_stack->addWidget(m_empty);

    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("累计盈亏（元）"));
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSize(11);
    chart->setTitleFont(titleFont);
    chart->legend()->hide();
    // Room on the right for half of the last draw number, which stands at the very end.
    chart->setMargins(QMargins(4, 4, 28, 4));
    chart->setBackgroundRoundness(0);

    m_zero = new QLineSeries;
    m_zero->setName(QStringLiteral("零线"));
    QPen zeroPen(QColor(0x80, 0x80, 0x80));
    zeroPen.setStyle(Qt::DashLine);
    zeroPen.setWidthF(1.0);
    m_zero->setPen(zeroPen);
    m_line = new QLineSeries;
    m_line->setName(QStringLiteral("累计盈亏"));
    QPen linePen(Look::BlueBall);
    linePen.setWidthF(2.0);
    m_line->setPen(linePen);
    chart->addSeries(m_zero);
    chart->addSeries(m_line);

    m_x = new QCategoryAxis;
    m_x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_x->setTitleText(QStringLiteral("期号"));
    m_y = new QValueAxis;
    m_y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(m_x, Qt::AlignBottom);
    chart->addAxis(m_y, Qt::AlignLeft);
    for (QLineSeries *s : {m_zero, m_line}) {
        s->attachAxis(m_x);
        s->attachAxis(m_y);
    }

    m_view = new QChartView(this);
    m_view->setObjectName(QStringLiteral("cvBalance"));
    // The view starts with a chart of its own, which setChart hands back to the caller.
    QChart *const initial = m_view->chart();
    m_view->setChart(chart);
    delete initial;
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumHeight(200);
    m_stack->addWidget(m_view);
    m_stack->setCurrentWidget(m_empty);

    connect(m_line, &QLineSeries::hovered, this,
        [this](const QPointF &point, bool on) { RunHandler([&] { hovered(point, on); }); });
}

void BalanceChart::setPoints(const QList<LedgerSeries::Point> &points)
{
    if (points.isEmpty()) {
        showEmpty(LedgerText::NothingSettled);
        return;
    }
    m_points = points;
    const qsizetype n = points.size();
    QList<QPointF> line;
    line.reserve(n);
    qint64 low = 0;
    qint64 high = 0;
    for (qsizetype i = 0; i < n; ++i) {
        line << QPointF(qreal(i), qreal(points.at(i).balance));
        low = std::min(low, points.at(i).balance);
        high = std::max(high, points.at(i).balance);
    }
    m_line->replace(line);
    m_line->setPointsVisible(n <= MarkedPoints);

    // One draw alone still gets some width either side.
    const qreal left = n == 1 ? -1.0 : 0.0;
    const qreal right = n == 1 ? 1.0 : qreal(n - 1);
    m_zero->replace(QList<QPointF> {{left, 0.0}, {right, 0.0}});

    for (const QString &label : m_x->categoriesLabels())
        m_x->remove(label);
    m_x->setStartValue(left);
    const qsizetype step = std::max<qsizetype>(1, (n + MostLabels - 1) / MostLabels);
    for (qsizetype i = 0; i < n; i += step) {
        // The last draw is always named; a label just before it would overlap it.
        if (i != n - 1 && n - 1 - i < (step + 1) / 2)
            continue;
        m_x->append(QString::number(points.at(i).issue), qreal(i));
    }
    if ((n - 1) % step != 0)
        m_x->append(QString::number(points.last().issue), qreal(n - 1));
    m_x->setRange(left, right);

    // Zero is always in sight and never on the chart's edge, where the frame would hide it.
    const qreal room = low == high ? 10.0 : qreal(high - low) * 0.05;
    m_y->setRange(qreal(low) - room, qreal(high) + room);
    m_y->applyNiceNumbers();
    m_stack->setCurrentWidget(m_view);
}

void BalanceChart::showEmpty(const QString &text)
{
    m_points.clear();
    m_line->clear();
    m_zero->clear();
    m_empty->setText(text);
    m_stack->setCurrentWidget(m_empty);
}

bool BalanceChart::isEmptyShown() const
{
    return m_stack->currentWidget() == m_empty;
}

QString BalanceChart::emptyText() const
{
    return m_empty->text();
}

QStringList BalanceChart::axisLabels() const
{
    return m_x->categoriesLabels();
}

qreal BalanceChart::axisPlace(const QString &label) const
{
    return m_x->endValue(label);
}

void BalanceChart::hovered(const QPointF &point, bool on)
{
    const qsizetype i = qsizetype(std::lround(point.x()));
    if (!on || i < 0 || i >= m_points.size()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QCursor::pos(), LedgerText::pointTip(m_points.at(i)), this);
}
