// How long a print of a large bet sheet takes: loading the template, laying out the
// tickets and writing the PDF. Target: 1,000 tickets in 500 ms or less.
#include "report/Report.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString kTemplate = QStringLiteral(LOTTERY_SOURCE_DIR "/Data/Print.fr3");

report::DataSet tickets(int count)
{
    report::DataSet data;
    data.userName = QStringLiteral("frxDs");
    data.fields
        = QStringList {QStringLiteral("zhu"), QStringLiteral("red1"), QStringLiteral("red2"), QStringLiteral("red3"),
            QStringLiteral("red4"), QStringLiteral("red5"), QStringLiteral("red6"), QStringLiteral("blue")};
    for (int i = 0; i < count; ++i) {
        QStringList record {QString::number(i + 1)};
        for (int b = 0; b < 6; ++b)
            record.append(QStringLiteral("%1").arg((i * 7 + b * 5) % 33 + 1, 2, 10, QLatin1Char('0')));
        record.append(QString());
        data.records.append(record);
    }
    return data;
}

// Everything a print does, from loading the template to the finished PDF file.
void BM_PrintSheetToPdf(benchmark::State &state)
{
    const report::DataSet data = tickets(int(state.range(0)));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.pdf"));
    for (auto _ : state) {
        report::Report report;
        report.clear();
        report.clearDataSets();
        report.loadFromFile(kTemplate);
        report.addDataSet(data);
        report.prepare(QDateTime::currentDateTime());
        if (!report.renderToPdf(file)) {
            state.SkipWithError("writing the PDF failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrintSheetToPdf)->Arg(29)->Arg(1000)->Unit(benchmark::kMillisecond);

// Layout alone, as the preview needs it before the first page is drawn.
void BM_PrepareSheet(benchmark::State &state)
{
    const report::DataSet data = tickets(int(state.range(0)));
    report::Report report;
    report.loadFromFile(kTemplate);
    report.addDataSet(data);
    for (auto _ : state) {
        report.prepare(QDateTime::currentDateTime());
        benchmark::DoNotOptimize(report.pageCount());
    }
}
BENCHMARK(BM_PrepareSheet)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
