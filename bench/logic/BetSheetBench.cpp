// The bet sheet of the largest bet, 20,000 tickets with all 16 blues: its 320,000 plays laid
// out on some 9,700 pages, as the print preview needs them before the first page shows; and
// the drawing of a sheet into a PDF file, as printing does.
#include "logic/BetSheet.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString kTemplate = QStringLiteral(LOTTERY_SOURCE_DIR "/Data/Bet.fr3");
const QList<int> AllBlues = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

Bet betOf(int tickets)
{
    Bet bet;
    for (int i = 0; i < tickets; ++i)
        bet.tickets << Ticket {1 + i % 5, 7 + i % 4, 12 + i % 3, 16 + i % 5, 22 + i % 4, 27 + i % 7};
    bet.blues = AllBlues;
    return bet;
}

// Everything before the preview: the data sets built, the template read, the pages laid out.
void BM_BetSheetPrepare(benchmark::State &state)
{
    const Bet bet = betOf(int(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        const report::Report sheet
            = BetSheet::assembleBet(kTemplate, QDateTime::currentDateTime(), bet, QStringLiteral("选10 中6保5 14注"));
        pages = sheet.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["plays"] = double(bet.plays());
    state.counters["pages"] = pages;
}
BENCHMARK(BM_BetSheetPrepare)->Arg(20000)->Unit(benchmark::kMillisecond);

// The prepared sheet drawn into a PDF file.
void BM_BetSheetRenderToPdf(benchmark::State &state)
{
    const report::Report sheet = BetSheet::assembleBet(
        kTemplate, QDateTime::currentDateTime(), betOf(int(state.range(0))), QStringLiteral("选10 中6保5 14注"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bet.pdf"));
    for (auto _ : state) {
        if (!sheet.renderToPdf(file)) {
            state.SkipWithError("writing the PDF failed");
            break;
        }
    }
    state.counters["pages"] = sheet.pageCount();
}
BENCHMARK(BM_BetSheetRenderToPdf)->Arg(1000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
