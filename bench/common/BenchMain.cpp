#include "bench/common/BenchMain.h"

#include "widgets/Dialogs.h"
#include "widgets/LotteryApplication.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Answers every dialog at once: yes to a question, cancel to a picker.
class SilentDialogs final : public DialogHandler
{
public:
    QMessageBox::StandardButton message(Icon, const QString &, const QString &, QMessageBox::StandardButtons) override
    {
        return QMessageBox::Yes;
    }
    QString existingDirectory(const QString &) override { return {}; }
    void printPreview(const std::function<void(QPrinter &)> &, const std::function<void(QPrinter *)> &) override { }
    bool openUrl(const QUrl &) override { return true; }
};

// Filled while static objects are constructed, before main reads it.
std::vector<std::pair<const char *, BenchHelperProcess::Run>> &helpers()
{
    static std::vector<std::pair<const char *, BenchHelperProcess::Run>> registered;
    return registered;
}

} // namespace

BenchHelperProcess::BenchHelperProcess(const char *argument, Run run)
{
    helpers().emplace_back(argument, run);
}

int main(int argc, char **argv)
{
    if (argc > 1)
        for (const auto &[argument, run] : helpers())
            if (std::strcmp(argv[1], argument) == 0)
                return run(argc, argv);
    const bool platformNamed = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!platformNamed)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    LotteryApplication app(argc, argv);
    // The programs a benchmark starts see the caller's environment: the cold starts use the
    // display when there is one.
    if (!platformNamed)
        qunsetenv("QT_QPA_PLATFORM");
    Dialogs::setHandler(std::make_unique<SilentDialogs>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
