// makedb: builds the encrypted formula database from the plain-text formula source.
//
//   makedb --config <Config.ini> [--config-template <file>] --source <formulas.txt> --out <lottery.mdb>
//       Copies the template to --config when that file is missing, reads the database
//       password from it and creates --out with every formula of the source. An
//       existing database is never touched. Every formula must have figures the
//       generator accepts (选 6..33, 中 1..6 and at most 选, 保 1..中) and rows of six
//       different ordinals from 1 to 选, and the source at most 64 MB; otherwise nothing
//       is written.
//   makedb scramble --key <key> [--start <0..255>] < <file holding the text>
//       Prints text in the scrambled form that Config.ini keeps passwords in. The text (a
//       password) is read from standard input up to its end, as UTF-8, one line break at
//       its end dropped: on the command line every user of the computer could read it.
//       The form keeps one byte per character, so key and text may only hold characters
//       from U+0001 to U+00FF (Latin-1); others are refused.
//
// Exit status: 0 done, 1 failed (unreadable or faulty input, unwritable output),
// 2 a command line that cannot be used.

#include "db/ADOHelper.h"
#include "db/IniFile.h"
#include "db/Schema.h"
#include "wheel/FormulaSource.h"
#include "wheel/Generator.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <set>

namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

int fail(const QString &message, int status = kFailed)
{
    std::fprintf(stderr, "makedb: %s\n", qPrintable(message));
    return status;
}

int usageError(const QString &message)
{
    return fail(message, kUsageError);
}

const QString kScrambleUsage
    = QStringLiteral("usage: makedb scramble --key <key> [--start <0..255>] < <file holding the text>");

// Largest formula source read: every ticket of 选33 (1,107,568 rows) takes some 20 MB.
constexpr qint64 kMaxSourceBytes = qint64 {64} * 1024 * 1024;

// Most bytes of text read from standard input: a password, never a file's worth.
constexpr qint64 kMaxScrambledBytes = 4096;

// The text to scramble from standard input: UTF-8, one line break at its end dropped.
// Empty, with `error` set, when there is none or it is no text.
QString textFromStdin(QString &error)
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        error = QStringLiteral("scramble reads the text from standard input, which cannot be read: %1")
                    .arg(in.errorString());
        return {};
    }
    // up to the end of the input (a pipe may bring it in pieces; typed, Ctrl-D ends it)
    QByteArray bytes;
    while (bytes.size() <= kMaxScrambledBytes) {
        const QByteArray piece = in.read(kMaxScrambledBytes + 1 - bytes.size());
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > kMaxScrambledBytes) {
        error = QStringLiteral("the text on standard input is longer than %1 bytes").arg(kMaxScrambledBytes);
        return {};
    }
    QByteArray line = bytes;
    if (line.endsWith('\n'))
        line.chop(line.endsWith("\r\n") ? 2 : 1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(line);
    if (utf8.hasError()) {
        error = QStringLiteral("the text on standard input is not UTF-8");
        return {};
    }
    if (text.isEmpty())
        error = QStringLiteral("the text to scramble is empty (it is read from standard input)");
    else if (text.contains(QChar(0)))
        error = QStringLiteral("the text holds U+0000, which cannot be scrambled");
    return error.isEmpty() ? text : QString();
}
const QString kBuildUsage = QStringLiteral(
    "usage: makedb --config <Config.ini> [--config-template <file>] --source <formulas.txt> --out <lottery.mdb>");

// Reads "--name value" pairs of the given names; every other word is a positional
// argument. Returns false with `error` set for a name without its value.
bool readOptions(const QStringList &args, const QStringList &names, QHash<QString, QString> &options,
    QStringList &positional, QString &error)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &word = args.at(i);
        if (!names.contains(word)) {
            positional << word;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(word);
            return false;
        }
        options.insert(word, args.at(++i));
    }
    return true;
}

// The first character of text above U+00FF, described for a message, or nothing. The
// scrambled form keeps one byte per character (ADOHelper::DecryptString reads every byte
// back as a character code 0..255), so such characters cannot be kept in it.
std::optional<QString> firstBeyondLatin1(const QString &text)
{
    for (char32_t c : text.toUcs4())
        if (c > 0xFF)
            return QStringLiteral("\"%1\" (U+%2)")
                .arg(QString::fromUcs4(&c, 1),
                    QString::number(quint32(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    return std::nullopt;
}

int scramble(const QStringList &args)
{
    QHash<QString, QString> options;
    QStringList texts;
    QString error;
    if (!readOptions(args, {QStringLiteral("--key"), QStringLiteral("--start")}, options, texts, error))
        return usageError(error + QStringLiteral("; ") + kScrambleUsage);
    const QString key = options.value(QStringLiteral("--key"));
    if (key.isEmpty())
        return usageError(QStringLiteral("scramble needs --key; ") + kScrambleUsage);
    if (!texts.isEmpty())
        return usageError(
            QStringLiteral("scramble reads the text from standard input, not the command line; ") + kScrambleUsage);

    int startValue = 0x5A;
    if (options.contains(QStringLiteral("--start"))) {
        const QString start = options.value(QStringLiteral("--start"));
        bool digits = !start.isEmpty();
        for (QChar c : start)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        bool ok = false;
        startValue = digits ? start.toInt(&ok) : -1;
        if (!ok || startValue < 0 || startValue > 255)
            return usageError(QStringLiteral("--start needs a whole number from 0 to 255, not \"%1\"").arg(start));
    }
    if (const auto c = firstBeyondLatin1(key))
        return usageError(QStringLiteral("the key can hold only characters up to U+00FF; %1 cannot be used").arg(*c));
    const QString text = textFromStdin(error);
    if (text.isEmpty())
        return usageError(error);
    if (const auto c = firstBeyondLatin1(text))
        return usageError(
            QStringLiteral("the scrambled form keeps only characters up to U+00FF; %1 cannot be scrambled").arg(*c));

    std::printf("%s\n", qPrintable(ADOHelper::encryptString(text, key, startValue)));
    return 0;
}

// Why a formula of the source cannot be stored, or nothing: the figures as the generator
// accepts them, and every row six different ordinals from 1 to 选.
QString formulaFault(const wheel::Design &d)
{
    if (const std::string error = wheel::generateParameterError(d.xuan, d.zhong, d.bao); !error.empty())
        return QString::fromStdString(error);
    for (std::size_t r = 0; r < d.rows.size(); ++r) {
        std::set<int> seen;
        for (int ordinal : d.rows[r]) {
            if (ordinal < 1 || ordinal > d.xuan)
                return QStringLiteral("row %1: ordinal %2 outside 1..%3").arg(r + 1).arg(ordinal).arg(d.xuan);
            if (!seen.insert(ordinal).second)
                return QStringLiteral("row %1: ordinal %2 repeats").arg(r + 1).arg(ordinal);
        }
    }
    return {};
}

int build(const QStringList &args)
{
    const QString configName = QStringLiteral("--config");
    const QString templName = QStringLiteral("--config-template");
    const QString sourceName = QStringLiteral("--source");
    const QString outName = QStringLiteral("--out");
    QHash<QString, QString> options;
    QStringList unexpected;
    QString error;
    if (!readOptions(args, {configName, templName, sourceName, outName}, options, unexpected, error))
        return usageError(error + QStringLiteral("; ") + kBuildUsage);
    if (!unexpected.isEmpty())
        return usageError(QStringLiteral("unexpected \"%1\"; ").arg(unexpected.first()) + kBuildUsage);
    const QString config = options.value(configName);
    const QString templ = options.value(templName);
    const QString source = options.value(sourceName);
    const QString out = options.value(outName);
    if (config.isEmpty() || source.isEmpty() || out.isEmpty())
        return usageError(kBuildUsage);

    const QFileInfo outInfo(out);
    if (outInfo.isDir())
        return fail(QStringLiteral("--out %1 is a folder, not a database file").arg(out));

    if (!QFileInfo::exists(config)) {
        if (templ.isEmpty() || !QFile::copy(templ, config))
            return fail(QStringLiteral("cannot write %1").arg(config));
        QFile(config).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    if (QFileInfo::exists(out)) {
        std::printf("makedb: %s exists, left unchanged\n", qPrintable(out));
        return 0;
    }

    const IniFile settings(config);
    const QString scrambled = settings.read(QStringLiteral("access"), QStringLiteral("Password"));
    const QString key = settings.read(QStringLiteral("security"), QStringLiteral("PasswordKey"));
    if (scrambled.isEmpty() || key.isEmpty())
        return fail(QStringLiteral("%1 holds no database password").arg(config));
    const QString password = ADOHelper::DecryptString(scrambled, key);
    if (password.isEmpty())
        return fail(QStringLiteral("the database password in %1 cannot be read").arg(config));

    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(source, file.errorString()));
    // in pieces, up to a bound: a device that never ends (/dev/zero) has no size to look at
    QByteArray text;
    while (text.size() <= kMaxSourceBytes) {
        const QByteArray piece = file.read(1 << 20);
        if (piece.isEmpty())
            break;
        text += piece;
    }
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot read %1: %2").arg(source, file.errorString()));
    if (text.size() > kMaxSourceBytes)
        return fail(QStringLiteral("cannot read %1: larger than 64 MB, too large for a formula source").arg(source));
    const wheel::ParseResult parsed
        = wheel::parseFormulaSource(std::string_view(text.constData(), size_t(text.size())));
    if (!parsed.ok())
        return fail(
            QStringLiteral("%1:%2: %3").arg(source).arg(parsed.errorLine).arg(QString::fromStdString(parsed.error)));
    for (std::size_t i = 0; i < parsed.designs.size(); ++i) {
        const wheel::Design &d = parsed.designs[i];
        if (const QString fault = formulaFault(d); !fault.isEmpty())
            return fail(QStringLiteral("%1: formula %2 (%3): %4")
                            .arg(source)
                            .arg(i + 1)
                            .arg(QString::fromStdString(d.title), fault));
    }

    const bool ok = Schema::createDatabase(
        out, password,
        [&](Session &s) {
            // The list shows the newest formula first: storing the file's formulas in
            // reverse makes the list read in the file's order.
            for (auto it = parsed.designs.rbegin(); it != parsed.designs.rend(); ++it) {
                const wheel::Design &d = *it;
                s.exec(
                    {QStringLiteral("insert into tb_MathTitle (title, xuan, zhong, bao, zhu) values (?, ?, ?, ?, ?)"),
                        {QString::fromStdString(d.title), d.xuan, d.zhong, d.bao, int(d.rows.size())}});
                const qint64 id = s.MaxID(QStringLiteral("tb_MathTitle"), QStringLiteral("id"));
                int zhu = 0;
                for (const auto &r : d.rows)
                    s.exec(
                        {QStringLiteral("insert into tb_MathContent (TitleID, zhu, red1, red2, red3, red4, red5, red6)"
                                        " values (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {id, ++zhu, r[0], r[1], r[2], r[3], r[4], r[5]}});
            }
        },
        &error);
    if (!ok)
        return fail(error);
    std::printf("makedb: wrote %s with %d formulas\n", qPrintable(out), int(parsed.designs.size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (!args.isEmpty() && args.first() == QStringLiteral("scramble"))
        return scramble(args.mid(1));
    return build(args);
}
