/*
 * Draws one whole-number figure per category as a bar chart, with a tooltip for each bar and a PNG
 * export. The constructor builds one bar set and two axes, and setBars refills these in place. The
 * figures are also kept as plain integers, because hovered checks the bar index against them
 * before it asks for a tooltip text.
 */
#include "history/DrawHistoryCharts.h"

#include "db/Errors.h"
#include "logic/ExportText.h"
#include "widgets/LotteryApplication.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QCursor>
#include <QDir>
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

    // Appending the set to the series and adding the series to the chart passes ownership along,
    // so the member pointers are used but not deleted here.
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
    // The view starts with a chart of its own, which setChart hands back to the caller.
    QChart *const initial = this->chart();
    setChart(chart);
    delete initial;
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(180);

    connect(m_set, &QBarSet::hovered, this, [this](bool on, int index) { RunHandler([&] { hovered(on, index); }); });
}

void BarChartView::setTitle(const QString &title)
{
    chart()->setTitle(title);
}

void BarChartView::setBars(const QStringList &categories, const QList<int> &values)
{
    m_values = values;
    m_set->remove(0, m_set->count());
    QList<qreal> reals;
    for (int v : values)
        reals << v;
    m_set->append(reals);
    // Categories that have not changed are left alone, so a refresh with new figures replaces just
    // the bars.
    if (m_categories->categories() != categories) {
        m_categories->clear();
        m_categories->append(categories);
    }
    // Whole-number ticks in steps of 1, 2 or 5 times a power of ten, at most five of them.
    const int most = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    // With a highest figure of 37 the steps 1, 2 and 5 reach only 4, 8 and 20, so the next scale
    // is tried and 10 fits, since 40 covers 37.
    int step = 1;
    for (int scale = 1; step * 4 < most; scale *= 10) {
        for (int factor : {1, 2, 5}) {
            step = factor * scale;
            if (step * 4 >= most)
                break;
        }
    }
    // Rounds up to whole steps: 37 at step 10 gives 4 intervals, a range of 0 to 40 and 5 ticks.
    // With no bars, or just zeros, the minimum of 1 keeps the range at 0 to 1 instead of empty.
    const int ticks = std::max(1, (most + step - 1) / step);
    m_axis->setRange(0, ticks * step);
    m_axis->setTickCount(ticks + 1);
}

void BarChartView::savePng(const QString &path)
{
    // The picture is encoded in memory first, so a failed grab throws before the target path is
    // touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!grab().save(&buffer, "PNG"))
        throw FileError(QStringLiteral("无法生成图片：%1").arg(QDir::toNativeSeparators(path)));
    // Written beside the file and moved over it only when whole: a full disk or a folder
    // that refuses the write leaves an earlier picture as it was.
    QString error;
    if (!ExportText::writeFile(path, bytes, &error))
        throw FileError(error);
}

void BarChartView::hovered(bool on, int index)
{
    // Leaving a bar, having no tip function or an index outside the current figures hides the tip,
    // so m_tipText is not called with a stale index.
    if (!on || !m_tipText || index < 0 || index >= m_values.size()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QCursor::pos(), m_tipText(index), this);
}
