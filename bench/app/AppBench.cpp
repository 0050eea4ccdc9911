// The main window's work as a player feels it: start-up to a shown window, loading the
// formula list, picking a large formula, computing it, a click on a ball, filling the
// scratch table for a print, and checking a large result against a draw. Runs on Qt's
// offscreen platform.
#include "app/Startup.h"
#include "app/ufrmAboutMatrix.h"
#include "app/ufrmMain.h"
#include "db/ADOHelper.h"
#include "db/AppPaths.h"
#include "db/IniFile.h"
#include "db/Schema.h"
#include "drawcheck/DrawCheckModel.h"
#include "drawcheck/DrawCheckWindow.h"
#include "formulas/ufrmEditMath.h"
#include "widgets/BallImage.h"
#include "widgets/StringGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A temporary application folder: settings, template, ball pictures, and a database with
// `formulas` formulas of 14 rows plus one of `bigRows` rows (the newest, listed first).
class BenchApp
{
public:
    BenchApp(int formulas, int bigRows)
    {
        const QString data = m_dir.path() + QStringLiteral("/Data/");
        QDir(m_dir.path()).mkpath(QStringLiteral("Data/balls"));
        QFile::copy(QStringLiteral(LOTTERY_SOURCE_DIR "/Data/Config.ini"), data + QStringLiteral("Config.ini"));
        QFile::copy(QStringLiteral(LOTTERY_SOURCE_DIR "/Data/Print.fr3"), data + QStringLiteral("Print.fr3"));
        for (int n = 1; n <= 33; ++n)
            for (const char *colour : {"red", "white", "blue"}) {
                if (n > 16 && qstrcmp(colour, "blue") == 0)
                    continue;
                QImage image(36, 36, QImage::Format_ARGB32);
                image.fill(Qt::gray);
                image.save(
                    data + QStringLiteral("balls/%1%2.png").arg(QLatin1String(colour)).arg(n, 2, 10, QLatin1Char('0')));
            }
        const IniFile settings(data + QStringLiteral("Config.ini"));
        const QString password
            = ADOHelper::DecryptString(settings.read(QStringLiteral("access"), QStringLiteral("Password")),
                settings.read(QStringLiteral("security"), QStringLiteral("PasswordKey")));
        QString error;
        Schema::createDatabase(
            data + QStringLiteral("lottery.mdb"), password,
            [&](Session &s) {
                const auto add = [&](int xuan, int rows) {
                    s.exec({QStringLiteral(
                                "insert into tb_MathTitle (title, xuan, zhong, bao, zhu) values (?, ?, 6, 5, ?)"),
                        {QStringLiteral("选%1 中6保5 %2注").arg(xuan).arg(rows), xuan, rows}});
                    const qint64 id = s.MaxID(QStringLiteral("tb_MathTitle"), QStringLiteral("id"));
                    for (int r = 1; r <= rows; ++r)
                        s.exec({QStringLiteral("insert into tb_MathContent values (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {id, r, 1 + r % xuan, 1 + (r + 1) % xuan, 1 + (r + 2) % xuan, 1 + (r + 3) % xuan,
                                1 + (r + 4) % xuan, 1 + (r + 5) % xuan}});
                };
                for (int i = 0; i < formulas; ++i)
                    add(10, 14);
                add(20, bigRows);
            },
            &error);
        AppPaths::setApplicationDirOverride(m_dir.path());
    }
    ~BenchApp() { AppPaths::setApplicationDirOverride(QString()); }

private:
    QTemporaryDir m_dir;
};

using Windows = ProgramWindows;

void pickFirst(TfrmMain &main)
{
    main.sgMathTitle->SetCurrentCell(1, 1);
    main.sgMathTitleClick();
}

void BM_StartToShownWindow(benchmark::State &state)
{
    BenchApp app(30, 14);
    for (auto _ : state) {
        Windows w;
        w.frmMain->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.frmMain->isVisible());
    }
}
BENCHMARK(BM_StartToShownWindow)->Unit(benchmark::kMillisecond);

void BM_LoadFormulaList1000(benchmark::State &state)
{
    BenchApp app(999, 14);
    Windows w;
    for (auto _ : state)
        w.frmMain->LoadFormulaList();
    state.counters["rows"] = w.frmMain->sgMathTitle->RowCount() - 1;
}
BENCHMARK(BM_LoadFormulaList1000)->Unit(benchmark::kMillisecond);

void BM_PickFormulaOf1000Rows(benchmark::State &state)
{
    BenchApp app(3, 1000);
    Windows w;
    for (auto _ : state)
        pickFirst(*w.frmMain);
    state.counters["rows"] = w.frmMain->sgMathContent->RowCount() - 1;
}
BENCHMARK(BM_PickFormulaOf1000Rows)->Unit(benchmark::kMillisecond);

void BM_ComputeFormulaOf1000Rows(benchmark::State &state)
{
    BenchApp app(3, 1000);
    Windows w;
    pickFirst(*w.frmMain);
    for (int n = 1; n <= 20; ++n)
        w.frmMain->imgRed01Click(n);
    for (auto _ : state)
        w.frmMain->btnComputeClick();
    state.counters["rows"] = w.frmMain->sgResult->RowCount() - 1;
}
BENCHMARK(BM_ComputeFormulaOf1000Rows)->Unit(benchmark::kMillisecond);

void BM_RedBallClick(benchmark::State &state)
{
    BenchApp app(3, 14);
    Windows w;
    pickFirst(*w.frmMain);
    for (auto _ : state)
        w.frmMain->imgRed01Click(7); // chooses and unchooses in turn
}
BENCHMARK(BM_RedBallClick)->Unit(benchmark::kMicrosecond);

void BM_PrintUpToThePreview1000(benchmark::State &state)
{
    BenchApp app(3, 1000);
    Windows w;
    pickFirst(*w.frmMain);
    for (int n = 1; n <= 20; ++n)
        w.frmMain->imgRed01Click(n);
    w.frmMain->btnComputeClick();
    for (auto _ : state)
        w.frmMain->btnPrintResultClick(); // empty and fill the scratch table, read it back, prepare the sheet
}
BENCHMARK(BM_PrintUpToThePreview1000)->Unit(benchmark::kMillisecond);

// The draw check opened from the main window on 20,000 computed tickets with all 16 blues
// played and a draw typed: the grid read and matched against the formula, every play
// checked, the window filled and painted.
void BM_DrawCheckOf20000Tickets(benchmark::State &state)
{
    BenchApp app(0, 20000);
    Windows w;
    TfrmMain &main = *w.frmMain;
    pickFirst(main);
    for (int n = 1; n <= 20; ++n)
        main.imgRed01Click(n);
    main.btnComputeClick();
    main.btnDrawCheckClick();
    DrawCheckWindow &window = *main.CheckDrawWindow();
    for (int n = 1; n <= int(window.imgBlue.size()); ++n)
        window.imgBlueClick(n);
    window.edtDraw->setText(QStringLiteral("03 07 11 15 18 20 + 09"));
    for (auto _ : state) {
        main.btnDrawCheckClick();
        QCoreApplication::processEvents();
    }
    state.counters["plays"] = window.model()->rowCount();
}
BENCHMARK(BM_DrawCheckOf20000Tickets)->Unit(benchmark::kMillisecond);

} // namespace
