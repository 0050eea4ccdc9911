#include "widgets/LotteryApplication.h"

#include "db/ADOHelper.h"
#include "db/Errors.h"
#include "widgets/Dialogs.h"

#include <QFile>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <utility>

namespace {

// The texts of Qt's own file dialogs that its Chinese translation leaves in English (the
// kind column names every folder "Folder").
class QtTextsTranslator final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const std::pair<const char *, const char *> Texts[] = {{"Folder", "文件夹"}, {"File Folder", "文件夹"},
            {"Drive", "驱动器"}, {"Shortcut", "快捷方式"}, {"Alias", "替身"}, {"Unknown", "未知"}};
        for (const auto &[english, chinese] : Texts)
            if (qstrcmp(sourceText, english) == 0)
                return QString::fromUtf8(chinese);
        return {};
    }
};

} // namespace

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
    installTranslator(new QtTextsTranslator(this));
    applyLook(*this);
    routeDatabaseReports();
}

namespace {
int escapedCount = 0;
} // namespace

bool LotteryApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ++escapedCount;
        ReportUnhandled(std::current_exception());
    }
    return false;
}

int LotteryApplication::escapedFailures()
{
    return escapedCount;
}

void LotteryApplication::applyLook(QApplication &app)
{
    QFile sheet(QStringLiteral(":/resources/style.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

void LotteryApplication::routeDatabaseReports()
{
    ADOHelper::setFailureReporter([](const QString &text) { Dialogs::showPlainMessage(text); });
}

void ReportUnhandled(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const LotteryError &e) {
        Dialogs::showErrorReport(e.message());
    } catch (const std::exception &e) {
        Dialogs::showErrorReport(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Dialogs::showErrorReport(QStringLiteral("发生未知错误"));
    }
}
