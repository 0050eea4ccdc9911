#include "history/DrawHistoryCharts.h"

#include "db/Errors.h"
#include "widgets/LotteryApplication.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCursor>
#include <QPixmap>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>

BarChartView::BarChartView(const QString &title, const QColor &colour, QWidget *parent)
    : QChartView(parent)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSize(11);
    chart->setTitleFont(titleFont);
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);

    m_set = new QBarSet(title);
    m_set->setColor(colour);
    m_set->setBorderColor(colour.darker(120));
    auto *series = new QBarSeries;
    series->setBarWidth(0.7);
    series->append(m_set);
    chart->addSeries(series);

    m_categories = new QBarCategoryAxis;
    m_axis = new QValueAxis;
    m_axis->setLabelFormat(QStringLiteral("%d"));
    m_axis->setMin(0);
    chart->addAxis(m_categories, Qt::AlignBottom);
    chart->addAxis(m_axis, Qt::AlignLeft);
    series->attachAxis(m_categories);
    series->attachAxis(m_axis);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(180);

    connect(m_set, &QBarSet::hovered, this, [this](bool on, int index) { RunHandler([&] { hovered(on, index); }); });
}

void BarChartView::SetTitle(const QString &title)
{
    chart()->setTitle(title);
}

void BarChartView::SetBars(const QStringList &categories, const QList<int> &values)
{
    m_values = values;
    m_set->remove(0, m_set->count());
    QList<qreal> reals;
    for (int v : values)
        reals << v;
    m_set->append(reals);
    if (m_categories->categories() != categories) {
        m_categories->clear();
        m_categories->append(categories);
    }
    const int most = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    // Whole-number ticks: a top of at least 4, rounded up to a multiple of 4 steps.
    const int top = std::max(4, (most + 4) / 4 * 4);
    m_axis->setRange(0, top);
    m_axis->setTickCount(5);
}

void BarChartView::SavePng(const QString &path)
{
    const QPixmap picture = grab();
    if (!picture.save(path, "PNG"))
        throw FileError(QStringLiteral("无法保存图片：%1").arg(path));
}

void BarChartView::hovered(bool on, int index)
{
    if (!on || !m_tipText || index < 0 || index >= m_values.size()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QCursor::pos(), m_tipText(index), this);
}
