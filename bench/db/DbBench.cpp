// One access-layer operation: open a connection to the encrypted file, run one insert,
// commit, close. Every statement of the program pays this.
#include "bench/common/BenchDatabase.h"
#include "db/ADOHelper.h"
#include "db/AppPaths.h"
#include "db/DatabaseKind.h"
#include "db/IniFile.h"
#include "db/KeyDerivation.h"
#include "db/Schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_OneInsertOperation(benchmark::State &state)
{
    BenchDatabase db;
    const SqlStatement insert {
        QStringLiteral(
            "insert into tb_TempResult (zhu,red1, red2, red3, red4, red5, red6, blue) values (?,?,?,?,?,?,?,?)"),
        {1, QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("12"), QStringLiteral("20"), QStringLiteral("28"),
            QStringLiteral("33"), QString()}};
    ADOHelper::ExecInsert(insert, DatabaseKind); // the one key derivation of the run
    for (auto _ : state)
        benchmark::DoNotOptimize(ADOHelper::ExecInsert(insert, DatabaseKind));
}
BENCHMARK(BM_OneInsertOperation)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OneQueryOperation(benchmark::State &state)
{
    BenchDatabase db;
    for (auto _ : state) {
        Query q;
        ADOHelper::GetQuery(
            q, {QStringLiteral(" select * \r\n from tb_MathTitle \r\n order by id desc \r\n"), {}}, DatabaseKind);
        benchmark::DoNotOptimize(q.active());
    }
}
BENCHMARK(BM_OneQueryOperation)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The key that opening the formula database needs, derived once per start beside the
// building of the windows (64,000 rounds, 16-byte salt, 32-byte key).
void BM_DatabaseKeyDerivation(benchmark::State &state)
{
    const QByteArray salt = QByteArray::fromHex("8f1c2d3e4a5b6c7d8e9fa0b1c2d3e4f5");
    for (auto _ : state)
        benchmark::DoNotOptimize(KeyDerivation::pbkdf2HmacSha1("password", salt, 64000, 32));
}
BENCHMARK(BM_DatabaseKeyDerivation)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
