#include "widgets/LotteryApplication.h"

#include "db/ADOHelper.h"
#include "db/Errors.h"
#include "widgets/Dialogs.h"

#include <QFile>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

LotteryApplication::LotteryApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("lottery"));
    // No display name: window managers would add it to every caption ("提示 — …"), and
    // each window and box carries its own caption.
    // Qt's own dialogs (print preview, folder picker) speak Chinese where translations exist.
    auto *qtTranslator = new QTranslator(this);
    if (qtTranslator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTranslator);
    applyLook(*this);
    routeDatabaseReports();
}

namespace {
int escapedFailures = 0;
} // namespace

bool LotteryApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ++escapedFailures;
        ReportUnhandled(std::current_exception());
    }
    return false;
}

int LotteryApplication::EscapedFailures()
{
    return escapedFailures;
}

void LotteryApplication::applyLook(QApplication &app)
{
    QFile sheet(QStringLiteral(":/resources/style.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

void LotteryApplication::routeDatabaseReports()
{
    ADOHelper::SetFailureReporter([](const QString &text) { ShowPlainMessage(text); });
}

void ReportUnhandled(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const LotteryError &e) {
        ShowErrorReport(e.message());
    } catch (const std::exception &e) {
        ShowErrorReport(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorReport(QStringLiteral("发生未知错误"));
    }
}
