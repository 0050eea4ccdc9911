/*
 * Reads the command line in two passes and filters Qt's messages while the application object is
 * being created. Both passes build the same Parser and so know the same options: the first takes
 * the raw arguments and passes over parse errors, the second takes the argument list it is given
 * and rejects them. DisplayGuard routes messages through guardHandler(), which keeps some of them
 * in the file-wide list until the guard is destroyed. The handler and that list are shared
 * globals, so guards must not overlap.
 */
#include "app/CommandLine.h"

#include "db/AppPaths.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace CommandLine {
namespace {

const QString QuitWhenShown = QStringLiteral("quit-when-shown");

struct Parser
{
    Parser()
    {
        // "-platform xcb" and Qt's other single-dash options stay whole words.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(
            QStringLiteral("岚川易组 双色球旋转矩阵 - wheel formulas for the Double Color Ball lottery"));
        parser.addHelpOption();
        parser.addVersionOption();
        QCommandLineOption quit(QuitWhenShown, QStringLiteral("End once the main window has been shown."));
        quit.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(quit);
    }

    bool asks(const char *name) const { return parser.isSet(QLatin1String(name)); }

    QCommandLineParser parser;
};

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

std::optional<int> answerInformation(int argc, char **argv)
{
    if (argc < 2)
        return std::nullopt;
    Parser p;
    // Unknown words are left for read(): Qt's own options are only known to the application.
    p.parser.parse(argumentsOf(argc, argv));
    // Version is tested first, so "-v -h" prints the version line alone.
    if (p.asks("version")) {
        std::printf("lottery (%s) %s\n", qPrintable(AppPaths::packageName()), LOTTERY_VERSION);
        return 0;
    }
    if (p.asks("help") || p.asks("help-all")) {
        // The usage line names the program as it was started, which needs an application object.
        std::optional<QCoreApplication> application;
        // Qt allows one application object at a time. The optional keeps a temporary one alive
        // until helpText() has been printed.
        if (!QCoreApplication::instance())
            application.emplace(argc, argv);
        std::fputs(qPrintable(p.parser.helpText()), stdout);
        return 0;
    }
    return std::nullopt;
}

std::optional<Options> read(const QStringList &arguments)
{
    Parser p;
    // Stays empty when the parse succeeds and no positional argument is left, so emptiness below
    // means success. A parse error takes precedence over a stray word.
    QString error;
    if (!p.parser.parse(arguments))
        error = p.parser.errorText();
    else if (!p.parser.positionalArguments().isEmpty())
        error = QStringLiteral("unexpected argument '%1'").arg(p.parser.positionalArguments().constFirst());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "lottery: %s (lottery --help lists the options)\n", qPrintable(error));
        return std::nullopt;
    }
    Options options;
    options.quitWhenShown = p.parser.isSet(QuitWhenShown);
    return options;
}

} // namespace CommandLine

namespace {

// File, line and function are not kept, so the replay passes null and 0 for them.
struct HeldMessage
{
    QtMsgType type;
    const char *category; // categories are static names
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> held;

bool isWindowSystemCategory(const char *category)
{
    // Only the first six characters count: "qt.qpa.xcb" matches, "qt.widgets" does not.
    return category && std::strncmp(category, "qt.qpa", 6) == 0;
}

void guardHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg && text.contains(QStringLiteral("platform plugin"))) {
        std::fputs("lottery: no display available (没有可用的图形显示); start the program in a desktop session "
                   "(DISPLAY or WAYLAND_DISPLAY names no display that can be opened)\n",
            stderr);
        // Returning from a fatal message would let Qt abort the process. _Exit() ends it with the
        // status and runs no destructors or exit handlers.
        std::_Exit(DisplayGuard::NoDisplayStatus);
    }
    if (type != QtFatalMsg && isWindowSystemCategory(context.category)) {
        held.append({type, context.category, text});
        return;
    }
    // Passed on at once, so such a message can appear before held ones that were raised earlier.
    previousHandler(type, context, text);
}

} // namespace

DisplayGuard::DisplayGuard()
{
    previousHandler = qInstallMessageHandler(guardHandler);
}

DisplayGuard::~DisplayGuard()
{
    // Restored before the replay; otherwise guardHandler() would catch the replayed messages and
    // append them to the list being walked.
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &message : std::as_const(held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category);
        qt_message_output(message.type, context, message.text);
    }
    held.clear();
}
