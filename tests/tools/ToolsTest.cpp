// wheelgen, makedb and ballpics as a user runs them: exit status and message for each command
// line, and what they write.

#include "db/ADOHelper.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// QStringLiteral glues a prefix to its argument, so these macros must expand to string literals
// set by the build. The three strings live as long as the test program, which ToolCase relies on
// when it keeps a reference to one.
const QString kWheelgen = QStringLiteral(LOTTERY_WHEELGEN);
const QString kMakedb = QStringLiteral(LOTTERY_MAKEDB);
const QString kBallpics = QStringLiteral(LOTTERY_BALLPICS);

struct ToolRun
{
    // The tool's own exit code, or a negative number from run(): -1 if it did not finish, -2 if it
    // crashed. The tests expect 0, 1 or 2, so a negative status fails them.
    int status = -1;
    QString output; // stdout and stderr together
};

// `input` goes to the tool's standard input, which is then closed.
ToolRun run(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    QProcess process;
    // Merging must be set before the start. It lets a test look for a message without caring which
    // of the two streams carried it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    // If the program cannot be started, nothing is written, and waitForFinished() below returns
    // false straight away, so the caller gets -1 and not a long wait.
    if (process.waitForStarted()) {
        process.write(input);
        // Closing takes effect once the input has been written. Even with empty input it is
        // needed: a tool that reads to the end of standard input would otherwise wait until the
        // time limit.
        process.closeWriteChannel();
    }
    // Far longer than any of these runs needs; a tool that starts a long search instead of
    // failing at once is stopped here.
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waits for the killed process to be gone, so that readAll() can return what it printed up
        // to then and no process is left running behind the test.
        process.waitForFinished();
        return {-1, QStringLiteral("did not finish: ") + QString::fromUtf8(process.readAll())};
    }
    // exitCode() means something only after a normal exit, so a crash has to be sorted out first.
    if (process.exitStatus() != QProcess::NormalExit)
        return {-2, QStringLiteral("crashed: ") + QString::fromUtf8(process.readAll())};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

bool writeFile(const QString &path, const QByteArray &content)
{
    // Opening for writing empties an existing file. A short or failed write gives false, and the
    // destructor closes the file before the caller goes on to start a tool.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    // A file that is missing or cannot be opened reads as empty, so comparing the result with a
    // non-empty text also proves that the file exists.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray formula(const char *figures, const char *rows)
{
    return QByteArray("title=选7 中6保6 7注\n") + figures + rows;
}

const char kSevenFigures[] = "xuan=7\nzhong=6\nbao=6\n";
// The seven ways to take six of the numbers 1 to 7, each leaving out one number. A draw of six is
// thus itself one of the tickets, and 中6保6 holds. The sha256 in the certificate case depends on
// these rows, so changing them means computing it anew.
const char kSevenRows[] = "1 2 3 4 5 6\n1 2 3 4 5 7\n1 2 3 4 6 7\n1 2 3 5 6 7\n1 2 4 5 6 7\n1 3 4 5 6 7\n2 3 4 5 6 7\n";
const QByteArray kKeptContent("title=kept\n");

// A folder holding the files the command lines name: "%D" in an argument stands for it.
class ToolsTest : public testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running. gtest builds a new fixture for each
    // test, so one test's output files cannot reach the next.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
        ASSERT_TRUE(writeFile(path("good.txt"), formula(kSevenFigures, kSevenRows)));
        ASSERT_TRUE(writeFile(path("damaged.txt"), formula(kSevenFigures, "1 2 3 4 5\n")));
        ASSERT_TRUE(writeFile(path("kept.txt"), kKeptContent));
        // Each source is wrong in one chosen way. In xuan5.txt six numbers from 1 to 5 cannot all
        // differ, so the row has to repeat one, and the case expects the complaint about 选 and not
        // about the row. In bao6zhong5.txt both figures are in range and only their relation is
        // wrong. In repeat.txt the first row is good, which shows that rows are counted from 1.
        const struct
        {
            const char *name;
            const char *figures;
            const char *rows;
        } sources[] = {
            {"xuan5.txt", "xuan=5\nzhong=5\nbao=5\n", "1 2 3 4 5 5\n"},
            {"zhong7.txt", "xuan=7\nzhong=7\nbao=6\n", kSevenRows},
            {"bao0.txt", "xuan=7\nzhong=6\nbao=0\n", kSevenRows},
            {"bao6zhong5.txt", "xuan=7\nzhong=5\nbao=6\n", kSevenRows},
            {"repeat.txt", kSevenFigures, "1 2 3 4 5 6\n1 2 3 4 4 7\n"},
        };
        for (const auto &s : sources)
            ASSERT_TRUE(writeFile(path(s.name), formula(s.figures, s.rows)));
        // above the 64 MB a formula file may have (sparse: it takes no room on disk)
        QFile huge(path("huge.txt"));
        // 65 * 1024 * 1024 is 68157440 bytes, above 64 MB whether a megabyte is counted as 1000000
        // or 1048576 bytes.
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64 {65} * 1024 * 1024));
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    // Works on its own copy of the list, so the table entries keep their "%D". The folder's name
    // is known only while the test runs, so expected messages go through here as well as
    // arguments.
    QStringList expand(QStringList args) const
    {
        for (QString &arg : args)
            arg.replace(QStringLiteral("%D"), m_dir.path());
        return args;
    }
    QStringList entries() const
    {
        // Hidden names are included so that a leftover temporary file starting with a dot shows up
        // too. Sorting by name makes the joined list predictable. Subfolders are listed but not
        // entered.
        return QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
    }

    // Its destructor deletes the folder with whatever the tools left in it.
    QTemporaryDir m_dir;
};

struct ToolCase
{
    const char *name;
    // A reference, so it has to be bound to one of the constants at the top and not to a temporary
    // string.
    const QString &program;
    QStringList args;
    // In the table below, 2 stands for a refused command line and, with wheelgen, also for a file
    // that cannot be read or written. 1 stands for a damaged formula under "check" and for a
    // makedb build that fails after its command line was accepted.
    int status;
    const char *message; // part of the output
    QByteArray input = {}; // for standard input
};

// Starts from a complete command for 选10 中6保5 and puts the extra words after it, so the extra
// words are what a case is about. With {"--seed"} the option ends up last and lacks its value.
QStringList wheelArgs(std::initializer_list<const char *> extra)
{
    QStringList args {QStringLiteral("generate"), QStringLiteral("--v"), QStringLiteral("10"), QStringLiteral("--m"),
        QStringLiteral("6"), QStringLiteral("--t"), QStringLiteral("5")};
    for (const char *a : extra)
        args << QString::fromUtf8(a);
    return args;
}

QStringList words(std::initializer_list<const char *> list)
{
    QStringList args;
    for (const char *a : list)
        args << QString::fromUtf8(a);
    return args;
}

// The settings file the program ships, which makedb takes as its template.
const char kConfigTemplate[] = LOTTERY_SOURCE_DIR "/Data/Config.ini";

// The settings file to write lies in the test's folder, while the shipped one is passed as the
// template. SetUp does not create Config.ini, so its presence in the final listing comes from
// these runs.
QStringList build(const char *source, const char *out)
{
    return words({"--config", "%D/Config.ini", "--config-template", kConfigTemplate, "--source", source, "--out", out});
}

TEST_F(ToolsTest, CommandLinesGiveTheirStatusAndMessage)
{
    // Several values sit just past a limit: 86401 seconds, --start 256, and the seed
    // 18446744073709551616, which is 2^64. The cases with an unwritable --out ask for 86400
    // seconds, so a tool that searched before trying the file would hit the limit in run() and
    // give -1. /dev/zero has no end, so the tool has to stop reading by itself. QByteArray("a\0b",
    // 3) names its length because the text would otherwise end at the zero byte.
    const ToolCase cases[] = {
        // wheelgen: numbers
        {"v with a fraction", kWheelgen, words({"generate", "--v", "10.7", "--m", "6", "--t", "5"}), 2,
            "--v needs a whole number from 6 to 33, not \"10.7\""},
        {"v beyond any integer", kWheelgen,
            words({"generate", "--v", "99999999999999999999999", "--m", "6", "--t", "5"}), 2,
            "--v needs a whole number"},
        {"v with a sign", kWheelgen, words({"generate", "--v", "+10", "--m", "6", "--t", "5"}), 2, "--v needs"},
        {"m beyond six", kWheelgen, words({"generate", "--v", "10", "--m", "7", "--t", "5"}), 2, "--m needs"},
        {"t beyond m", kWheelgen, words({"generate", "--v", "10", "--m", "5", "--t", "6"}), 2,
            "保 (6) cannot exceed 中 (5)"},
        {"huge seconds", kWheelgen, wheelArgs({"--seconds", "1e100"}), 2, "--seconds needs"},
        {"infinite seconds", kWheelgen, wheelArgs({"--seconds", "inf"}), 2, "--seconds needs"},
        {"nan seconds", kWheelgen, wheelArgs({"--seconds", "nan"}), 2, "--seconds needs"},
        {"no seconds", kWheelgen, wheelArgs({"--seconds", "0"}), 2, "--seconds needs"},
        {"negative seconds", kWheelgen, wheelArgs({"--seconds", "-5"}), 2, "--seconds needs"},
        {"more than a day", kWheelgen, wheelArgs({"--seconds", "86401"}), 2, "at most 86400"},
        {"seconds with a unit", kWheelgen, wheelArgs({"--seconds", "10s"}), 2, "--seconds needs"},
        {"join without parts", kWheelgen, words({"join", "--m", "5", "--t", "3", "--from", "x"}), 2,
            "join needs --parts"},
        {"join with a part too small", kWheelgen,
            words({"join", "--m", "5", "--t", "3", "--parts", "12,5", "--from", "x"}), 2, "--parts needs"},
        {"join with junk parts", kWheelgen, words({"join", "--m", "5", "--t", "3", "--parts", "12,,12", "--from", "x"}),
            2, "--parts needs"},
        {"join with a part's 中 not a number", kWheelgen,
            words({"join", "--m", "6", "--t", "3", "--parts", "8,16:x", "--from", "x"}), 2, "--parts needs"},
        {"join with a part's 中 left empty", kWheelgen,
            words({"join", "--m", "6", "--t", "3", "--parts", "8:,16", "--from", "x"}), 2, "--parts needs"},
        {"no threads", kWheelgen, wheelArgs({"--threads", "0"}), 2, "--threads needs"},
        {"threads beyond reason", kWheelgen, wheelArgs({"--threads", "100000"}), 2, "--threads needs"},
        {"negative seed", kWheelgen, wheelArgs({"--seed", "-1"}), 2, "--seed needs a whole number"},
        {"seed beyond 64 bits", kWheelgen, wheelArgs({"--seed", "18446744073709551616"}), 2, "--seed needs"},
        {"negative target", kWheelgen, wheelArgs({"--target", "-1"}), 2, "--target needs"},
        {"cooling of one", kWheelgen, wheelArgs({"--cooling", "1"}), 2, "--cooling needs"},
        {"no tries", kWheelgen, wheelArgs({"--tries", "0"}), 2, "--tries needs"},
        {"junk after perms", kWheelgen, wheelArgs({"--perms", "2 3 4 5 6 7 8 9 10 1x"}), 2, "\"1x\""},
        {"junk generator", kWheelgen, wheelArgs({"--perms", "2 3 4 5 6 7 8 9 10 1;x"}), 2, "\"x\""},
        {"empty generator", kWheelgen, wheelArgs({"--perms", "2 3 4 5 6 7 8 9 10 1;"}), 2, "empty permutation"},
        {"zero in perms", kWheelgen, wheelArgs({"--perms", "0 3 4 5 6 7 8 9 10 1"}), 2, "\"0\""},
        {"perms of too few numbers", kWheelgen, wheelArgs({"--perms", "2 3 1"}), 2,
            "--perms: a symmetry must move the numbers 1..10"},
        {"perms that is no permutation", kWheelgen, wheelArgs({"--perms", "1 2 3 4 5 6 7 8 9 9"}), 2,
            "--perms: a symmetry must take each of the numbers 1..10 to a different one"},
        {"perms with a line break", kWheelgen, wheelArgs({"--perms", "2 3\n4"}), 2, "\"3\\n4\""},
        // wheelgen: the command line itself
        {"unknown option", kWheelgen, wheelArgs({"--sed", "1"}), 2, "unknown option --sed"},
        {"option without value", kWheelgen, wheelArgs({"--seed"}), 2, "--seed needs a value"},
        {"stray word", kWheelgen, wheelArgs({"fast"}), 2, "unexpected \"fast\""},
        {"unknown method", kWheelgen, wheelArgs({"--method", "magic"}), 2, "--method must be"},
        {"improve without out", kWheelgen, words({"improve", "--v", "10", "--m", "6", "--t", "5"}), 2, "--out"},
        // wheelgen: files
        {"check a folder", kWheelgen, words({"check", "%D/folder"}), 2, "cannot read %D/folder"},
        {"check a missing file", kWheelgen, words({"check", "%D/missing.txt"}), 2, "cannot read %D/missing.txt"},
        {"check a damaged file", kWheelgen, words({"check", "%D/damaged.txt"}), 1,
            "%D/damaged.txt:5: a row must hold six"},
        {"check a good file", kWheelgen, words({"check", "%D/good.txt"}), 0, "1 formula(s), 0 failed"},
        // sha256 of the seven rows above, one a line: anyone can rerun it with sha256sum
        {"check prints a certificate", kWheelgen, words({"check", "%D/good.txt"}), 0,
            "certificate: 选7 中6保6, 7 tickets, all 7 draws of 6 of the 7 numbers walked: each meets a ticket in 6 or "
            "more; rows sha256 d46540e831e98542ab0375770815b7815cf977c4f5cb1babda3838d3e221f1a1"},
        {"check a file above 64 MB", kWheelgen, words({"check", "%D/huge.txt"}), 2,
            "cannot read %D/huge.txt: larger than 64 MB"},
        {"check a device without end", kWheelgen, words({"check", "/dev/zero"}), 2,
            "cannot read /dev/zero: larger than 64 MB"},
        {"from a file above 64 MB", kWheelgen,
            words({"improve", "--v", "7", "--m", "6", "--t", "6", "--out", "%D/kept.txt", "--from", "%D/huge.txt"}), 2,
            "cannot read %D/huge.txt: larger than 64 MB"},
        {"more threads than cores", kWheelgen, wheelArgs({"--threads", "1024", "--target", "100", "--quiet", "1"}), 0,
            "is more than the"},
        {"out is a folder", kWheelgen, wheelArgs({"--seconds", "86400", "--out", "%D/folder"}), 2,
            "cannot write %D/folder"},
        {"out in a missing folder", kWheelgen, wheelArgs({"--seconds", "86400", "--out", "%D/missing/out.txt"}), 2,
            "cannot write %D/missing/out.txt"},
        // No one, the super-user included, creates files in /proc.
        {"out in a read-only place", kWheelgen, wheelArgs({"--seconds", "86400", "--out", "/proc/wheelgen-out.txt"}), 2,
            "cannot write /proc/wheelgen-out.txt"},
        {"from a folder", kWheelgen,
            words({"improve", "--v", "7", "--m", "6", "--t", "6", "--out", "%D/kept.txt", "--from", "%D/folder"}), 2,
            "cannot read %D/folder"},
        {"from a damaged file", kWheelgen,
            words({"improve", "--v", "7", "--m", "6", "--t", "6", "--out", "%D/kept.txt", "--from", "%D/damaged.txt"}),
            2, "%D/damaged.txt:5:"},

        // makedb scramble: the text comes on standard input
        {"scramble without text", kMakedb, words({"scramble", "--key", "K"}), 2, "empty"},
        {"scramble a text on the command line", kMakedb, words({"scramble", "--key", "K", "secret"}), 2,
            "reads the text from standard input, not the command line", "secret"},
        {"scramble without key", kMakedb, words({"scramble"}), 2, "needs --key", "secret"},
        {"scramble a line break alone", kMakedb, words({"scramble", "--key", "K"}), 2, "empty", "\n"},
        {"scramble a text beyond a password's size", kMakedb, words({"scramble", "--key", "K"}), 2,
            "longer than 4096 bytes", QByteArray(5000, 'p')},
        {"scramble a text that is not UTF-8", kMakedb, words({"scramble", "--key", "K"}), 2, "not UTF-8", "\xff\xfe"},
        {"start beyond a byte", kMakedb, words({"scramble", "--key", "K", "--start", "256"}), 2,
            "--start needs a whole number from 0 to 255", "x"},
        {"negative start", kMakedb, words({"scramble", "--key", "K", "--start", "-1"}), 2, "--start needs", "x"},
        {"start in exponent form", kMakedb, words({"scramble", "--key", "K", "--start", "1e2"}), 2, "--start needs",
            "x"},
        {"start with junk", kMakedb, words({"scramble", "--key", "K", "--start", "12x"}), 2, "--start needs", "x"},
        {"chinese password", kMakedb, words({"scramble", "--key", "K"}), 2, "\"密\" (U+5BC6) cannot be scrambled",
            "密码"},
        {"password beyond U+FFFF", kMakedb, words({"scramble", "--key", "K"}), 2, "U+1F600", "ab😀"},
        {"password with U+0000", kMakedb, words({"scramble", "--key", "K"}), 2, "U+0000", QByteArray("a\0b", 3)},
        {"cyrillic key", kMakedb, words({"scramble", "--key", "ключ"}), 2, "the key can hold only", "x"},
        // makedb build
        {"no arguments", kMakedb, {}, 2, "usage: makedb"},
        {"stray word", kMakedb, build("%D/good.txt", "%D/a.mdb") << QStringLiteral("extra"), 2, "unexpected \"extra\""},
        {"out is a folder", kMakedb, build("%D/good.txt", "%D/folder"), 1, "--out %D/folder is a folder"},
        {"xuan below six", kMakedb, build("%D/xuan5.txt", "%D/a.mdb"), 1,
            "formula 1 (选7 中6保6 7注): 选 must be from 6 to 33"},
        {"zhong beyond six", kMakedb, build("%D/zhong7.txt", "%D/a.mdb"), 1, "中 must be from 1 to 6, not 7"},
        {"bao zero", kMakedb, build("%D/bao0.txt", "%D/a.mdb"), 1, "保 must be at least 1"},
        {"bao beyond zhong", kMakedb, build("%D/bao6zhong5.txt", "%D/a.mdb"), 1, "保 (6) cannot exceed 中 (5)"},
        {"repeated ordinal", kMakedb, build("%D/repeat.txt", "%D/a.mdb"), 1, "row 2: ordinal 4 repeats"},
        {"missing source", kMakedb, build("%D/missing.txt", "%D/a.mdb"), 1, "cannot read %D/missing.txt"},
        {"source above 64 MB", kMakedb, build("%D/huge.txt", "%D/a.mdb"), 1,
            "cannot read %D/huge.txt: larger than 64 MB"},
        {"source without end", kMakedb, build("/dev/zero", "%D/a.mdb"), 1, "cannot read /dev/zero: larger than 64 MB"},
    };
    // The runs share one folder and follow one another, so the checks after the loop cover the
    // traces of all of them together.
    for (const ToolCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = run(c.program, expand(c.args), c.input);
        // expand() takes a list, so the message goes in as a list of one and is taken out again.
        const QString message = expand({QString::fromUtf8(c.message)}).first();
        EXPECT_EQ(r.status, c.status) << r.output.toStdString();
        EXPECT_TRUE(r.output.contains(message)) << r.output.toStdString();
        // A refusal must fit on one line. This is why the --perms case with a line break expects
        // it printed as the two characters \n.
        if (c.status == 2) {
            EXPECT_EQ(r.output.trimmed().count(QLatin1Char('\n')), 0) << "not one line: " << r.output.toStdString();
        }
    }
    // Nothing was written: no database, no temporary file, and the --out of the runs that
    // failed keeps its content.
    EXPECT_EQ(entries().join(QLatin1Char(' ')).toStdString(),
        "Config.ini bao0.txt bao6zhong5.txt damaged.txt folder good.txt huge.txt kept.txt repeat.txt xuan5.txt "
        "zhong7.txt");
    // The failing "improve" runs named this file as --out while their --from could not be used, so
    // a tool that opened the output first and emptied it would be caught here.
    EXPECT_EQ(readFile(path("kept.txt")), kKeptContent);
    // The folder was itself given as --out to both tools, and entries() does not look inside it,
    // so it needs a check of its own.
    EXPECT_TRUE(QDir(path("folder")).isEmpty());
}

TEST_F(ToolsTest, ToolsDoTheirWorkWithGoodCommandLines)
{
    const ToolRun generated = run(kWheelgen,
        expand(wheelArgs(
            {"--seconds", "60", "--target", "30", "--threads", "2", "--quiet", "1", "--out", "%D/kept.txt"})));
    EXPECT_EQ(generated.status, 0) << generated.output.toStdString();
    // The file held "title=kept" before, so this beginning proves that it was replaced. The
    // comparison stops before the ticket count, because a search with two threads need not end at
    // the same count each time.
    EXPECT_TRUE(readFile(path("kept.txt")).startsWith("title=选10 中6保5 "))
        << readFile(path("kept.txt")).toStdString();

    const ToolRun built = run(kMakedb, expand(build("%D/good.txt", "%D/a.mdb")));
    EXPECT_EQ(built.status, 0) << built.output.toStdString();
    EXPECT_TRUE(built.output.contains(QStringLiteral("with 1 formulas"))) << built.output.toStdString();
    // Only the existence of the database is checked here; its content is not opened.
    EXPECT_TRUE(QFileInfo::exists(path("a.mdb")));
}

// Every picture the number panels load: chosen reds, unchosen balls, chosen blues.
TEST(Ballpics, DrawsEveryBallPicture)
{
    QTemporaryDir dir;
    const ToolRun r = run(kBallpics, {dir.path()});
    // Without a successful run the checks below would just repeat the same failure for one picture
    // after another.
    ASSERT_EQ(r.status, 0) << r.output.toStdString();
    struct Kind
    {
        const char *prefix;
        // Numbers run from 1 to this count: 33 for red and white, 16 for blue.
        int count;
        bool bluish; // the ball's body, right of the number
    };
    for (const Kind &k : {Kind {"red", 33, false}, Kind {"white", 33, false}, Kind {"blue", 16, true}}) {
        for (int n = 1; n <= k.count; ++n) {
            // The number is padded to two digits, so 7 gives "red07.png" and 16 gives
            // "blue16.png".
            const QString name
                = QStringLiteral("%1%2.png").arg(QLatin1String(k.prefix)).arg(n, 2, 10, QLatin1Char('0'));
            SCOPED_TRACE(name.toStdString());
            const QImage image(dir.filePath(name));
            // An image that is missing or cannot be decoded loads as a null image of size 0 x 0,
            // so this also proves that the file exists. It must stop the test before a pixel
            // outside the image is asked for.
            ASSERT_EQ(image.size(), QSize(36, 36));
            // Half way down the 36 pixels and 11 to the right of the middle.
            const QColor body = image.pixelColor(29, 18);
            // Blue has to lead red by more than 60. On a white ball the two are nearly equal, so
            // white and red both count as not bluish, and this check does not tell them apart.
            EXPECT_EQ(body.blue() > body.red() + 60, k.bluish);
        }
    }
    // 33 + 33 + 16 = 82, so a stray extra file fails the test too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 82);
}

// The scrambled form must read back as the program reads it (ADOHelper::DecryptString),
// for every character a password may hold: codes 1..255.
TEST(MakedbScramble, EveryLatin1PasswordReadsBack)
{
    QString everyLatin1;
    // Starts at 1 because makedb refuses U+0000, as a case above shows. The counter is wider than
    // a byte, so it can step past 0xFF and end the loop.
    for (char16_t c = 1; c <= 0xFF; ++c)
        everyLatin1 += QChar(c);
    const struct
    {
        QString text;
        QString key;
        // Kept as text because it goes on the command line. The cases use both ends of the allowed
        // range, 0 and 255; the last one pairs 255 with a key whose one character also has code
        // 255.
        const char *start;
    } cases[] = {
        {QStringLiteral("secret"), QStringLiteral("Lc#Wheel!2015"), "90"},
        {QStringLiteral("pässwörd ÿ"), QStringLiteral("Lc#Wheel!2015"), "90"},
        {QStringLiteral("pässwörd"), QStringLiteral("Schlüssel"), "0"},
        {everyLatin1, QStringLiteral("Lc#Wheel!2015"), "0"},
        {everyLatin1, QStringLiteral("Lc#Wheel!2015"), "90"},
        {everyLatin1, QStringLiteral("ÿ"), "255"},
    };
    for (const auto &c : cases) {
        // Twelve characters are enough to tell the texts apart without putting all 255 codes into
        // the trace.
        SCOPED_TRACE(c.text.left(12).toStdString() + " / " + c.key.toStdString() + " / " + c.start);
        // The added line break stands for the one that ends typed input, and it must not become
        // part of the password. The text with all codes holds a line break of its own at code 10,
        // which has to survive.
        const ToolRun r = run(kMakedb,
            {QStringLiteral("scramble"), QStringLiteral("--key"), c.key, QStringLiteral("--start"),
                QString::fromUtf8(c.start)},
            c.text.toUtf8() + "\n");
        ASSERT_EQ(r.status, 0) << r.output.toStdString();
        // The start value is not passed here, so whatever decoding needs of it must be in the
        // scrambled text. trimmed() takes off the line end that the tool prints.
        EXPECT_EQ(ADOHelper::DecryptString(r.output.trimmed(), c.key).toStdString(), c.text.toStdString());
    }
}

} // namespace
