// The 走势图 over 3,500 draws (every draw since 2003): shown afresh (the grid computed, the
// views reset and the first screenful painted) and a screenful painted while scrolling.
#include "history/DrawImport.h"
#include "history/TrendChart.h"
#include "history/TrendTable.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

constexpr int DrawCount = 3500;

// Made-up draws, newest first, the same on every run.
QList<StoredDraw> madeUpHistory(int count)
{
    std::mt19937 random(20030223);
    std::array<int, 33> all {};
    std::iota(all.begin(), all.end(), 1);
    QList<StoredDraw> draws;
    for (int i = 0; i < count; ++i) {
        std::shuffle(all.begin(), all.end(), random);
        StoredDraw d;
        d.issue = 2003001 + count - 1 - i;
        d.date = QStringLiteral("2020-01-01");
        std::copy_n(all.begin(), 6, d.draw.reds.begin());
        std::sort(d.draw.reds.begin(), d.draw.reds.end());
        d.draw.blue = int(random() % 16) + 1;
        draws << d;
    }
    return draws;
}

// The chart at the size the history window gives it, every draw shown.
struct ShownChart
{
    TrendChart chart;
    QImage screen;

    ShownChart()
    {
        chart.resize(1160, 720);
        chart.cbTrendSpan->setCurrentIndex(chart.cbTrendSpan->count() - 1); // 全部
        chart.show();
        QApplication::processEvents();
        screen = QImage(chart.tvTrend->viewport()->size(), QImage::Format_RGB32);
    }

    void paint() { chart.tvTrend->viewport()->render(&screen); }
};

void BM_TrendGridOfThreeAndAHalfThousandDraws(benchmark::State &state)
{
    const QList<StoredDraw> draws = madeUpHistory(DrawCount);
    for (auto _ : state)
        benchmark::DoNotOptimize(TrendTable::compute(draws, 0).cells.data());
}
BENCHMARK(BM_TrendGridOfThreeAndAHalfThousandDraws)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_TrendChartOfThreeAndAHalfThousandDrawsShown(benchmark::State &state)
{
    const QList<StoredDraw> draws = madeUpHistory(DrawCount);
    ShownChart shown;
    for (auto _ : state) {
        shown.chart.setDraws(draws);
        shown.paint();
    }
    if (shown.chart.tvTrend->model()->rowCount() != DrawCount)
        state.SkipWithError("not every draw shown");
}
BENCHMARK(BM_TrendChartOfThreeAndAHalfThousandDrawsShown)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A screenful painted at another place of the grid each time, as scrolling paints it.
void BM_TrendChartScreenfulPainted(benchmark::State &state)
{
    ShownChart shown;
    shown.chart.setDraws(madeUpHistory(DrawCount));
    QScrollBar *bar = shown.chart.tvTrend->verticalScrollBar();
    int at = 0;
    for (auto _ : state) {
        at = (at + 997) % std::max(1, bar->maximum());
        bar->setValue(at);
        shown.paint();
    }
}
BENCHMARK(BM_TrendChartScreenfulPainted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
