#include "logic/ExportText.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A result grid like the main window's: header plus `count` tickets of six reds.
QList<QStringList> makeGrid(int count)
{
    QList<QStringList> rows {{QStringLiteral("注数"), QStringLiteral("红球1"), QStringLiteral("红球2"),
        QStringLiteral("红球3"), QStringLiteral("红球4"), QStringLiteral("红球5"), QStringLiteral("红球6")}};
    for (int i = 1; i <= count; ++i) {
        QStringList row {QString::number(i)};
        for (int r = 0; r < 6; ++r)
            row << QString::number((i * 7 + r * 5) % 33 + 1);
        rows << row;
    }
    return rows;
}

void BM_FormatGrid(benchmark::State &state)
{
    const QList<QStringList> rows = makeGrid(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportText::gridText(rows));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormatGrid)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The whole export as the player runs it: format 1,000 tickets and write the file.
// Target: at most 20 ms.
void BM_FormatAndWrite(benchmark::State &state)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const QList<QStringList> rows = makeGrid(int(state.range(0)));
    const QString fileName = ExportText::fileName(dir.path(), int(state.range(0)), QDateTime::currentDateTime());
    for (auto _ : state) {
        QString error;
        if (!ExportText::writeFile(fileName, ExportText::gridText(rows), &error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BM_FormatAndWrite)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
