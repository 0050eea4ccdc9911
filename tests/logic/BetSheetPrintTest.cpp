// The bet sheet on paper: drawn into a PDF file and read back with poppler's tools, and printed
// through a real CUPS queue (cups-pdf, set up by scripts/start-cups.sh) whose PDF is read back
// the same way. Where the tools or the queue are missing the tests skip and say why.
#include "logic/BetSheet.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The queue and its folder as scripts/start-cups.sh sets them up.
const QString kQueue = QStringLiteral("LotteryPDF");
const QString kQueueFolder = QStringLiteral("/var/spool/lottery-cups-pdf");
// How long CUPS may take to turn the job into its PDF file; it takes a few seconds.
constexpr int kPrintWaitMs = 60000;

const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

// 40 tickets with two blues: 80 plays on three pages.
Bet knownBet()
{
    Bet bet;
    for (int i = 0; i < 40; ++i)
        bet.tickets << Ticket {1 + i % 5, 7 + i % 4, 12 + i % 3, 16 + i % 5, 22 + i % 4, 33 - i % 7};
    bet.blues = {5, 12};
    return bet;
}

report::Report knownSheet()
{
    return BetSheet::assembleBet(
        QStringLiteral(LOTTERY_SOURCE_DIR "/Data/Bet.fr3"), kNow, knownBet(), QStringLiteral("选10 中6保5 14注"));
}

// The output of a poppler tool, or nothing when it cannot run or fails.
std::optional<QString> run(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool hasPoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The page count pdfinfo reads; -1 when it cannot read the file.
int pageCount(const QString &pdf)
{
    const std::optional<QString> info = run(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s*(\\d+)$"), QRegularExpression::MultilineOption);
    const auto match = info ? pages.match(*info) : QRegularExpressionMatch();
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The text of one page in reading order, every run of blanks one space.
QString pageText(const QString &pdf, int page)
{
    std::optional<QString> text = run(QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\x{3000}]+"));
    return text ? text->replace(blanks, QStringLiteral(" ")) : QString();
}

// The rows the first page must show, as the plays of the known bet are listed for a counter.
QStringList firstRows(int count)
{
    const QStringList plays = BetText::playLines(knownBet()).split(QStringLiteral("\r\n"));
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("%1 %2").arg(i + 1).arg(QString(plays[i]).replace(QLatin1Char('+'), QLatin1Char(' ')));
    return rows;
}

QString withoutBlanks(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks);
}

// What every way to paper keeps: the pages, the first plays row by row, the page numbers and
// the closing line. A PDF written by the program itself keeps the heads and the title in
// reading order as well; the one CUPS writes splits a text in several fonts into pieces.
void expectTheKnownSheet(const QString &pdf, bool whole)
{
    const report::Report sheet = knownSheet();
    ASSERT_EQ(sheet.pageCount(), 3);
    EXPECT_EQ(pageCount(pdf), 3);
    const QString first = pageText(pdf, 1);
    for (const QString &row : firstRows(5))
        EXPECT_TRUE(first.contains(row)) << row.toStdString() << "\n" << first.toStdString();
    EXPECT_TRUE(withoutBlanks(first).contains(QStringLiteral("第1页/共3页"))) << first.toStdString();
    const QString last = pageText(pdf, 3);
    EXPECT_TRUE(last.contains(QStringLiteral("共 80 注 金额 160 元"))) << last.toStdString();
    EXPECT_TRUE(withoutBlanks(last).contains(QStringLiteral("第3页/共3页"))) << last.toStdString();
    if (!whole)
        return;
    EXPECT_TRUE(first.contains(QStringLiteral("双色球投注单"))) << first.toStdString();
    for (const QString &page : {first, last})
        EXPECT_TRUE(withoutBlanks(page).contains(QStringLiteral("序号红球1红球2红球3红球4红球5红球6蓝球")))
            << page.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("方案：选10 中6保5 14注 胆码：无"))) << last.toStdString();
}

} // namespace

TEST(BetSheetPrint, PdfFileReadsBackAsThePlays)
{
    if (!hasPoppler())
        GTEST_SKIP() << "pdfinfo or pdftotext missing (Debian package poppler-utils): the PDF is not read back";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("bet.pdf"));
    QString error;
    ASSERT_TRUE(knownSheet().renderToPdf(pdf, &error)) << error.toStdString();
    expectTheKnownSheet(pdf, true);
}

TEST(BetSheetPrint, ThroughACupsQueueEveryPageComesOut)
{
    if (!hasPoppler())
        GTEST_SKIP() << "pdfinfo or pdftotext missing (Debian package poppler-utils): the print is not read back";
    if (QPrinterInfo::printerInfo(kQueue).isNull())
        GTEST_SKIP() << "no CUPS queue " << kQueue.toStdString()
                     << " (scripts/start-cups.sh sets it up as root): printing through CUPS is not tested";
    if (!QFileInfo(kQueueFolder).isDir())
        GTEST_SKIP() << "the queue's folder " << kQueueFolder.toStdString() << " is missing";

    // The job's title names its file: one of this run alone.
    const QString title = QStringLiteral("lottery-bet-%1-%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QDateTime::currentMSecsSinceEpoch());
    const report::Report sheet = knownSheet();
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(kQueue);
        ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
        printer.setDocName(title);
        printer.setFullPage(true);
        ASSERT_TRUE(sheet.render(printer));
    } // the job goes to CUPS when the printer is done

    // cups-pdf writes the file while converting; it is whole once pdfinfo reads all pages.
    QString pdf;
    const QDeadlineTimer deadline(kPrintWaitMs);
    while (!deadline.hasExpired()) {
        const QStringList found = QDir(kQueueFolder).entryList({title + QStringLiteral("*.pdf")}, QDir::Files);
        if (!found.isEmpty()) {
            pdf = QDir(kQueueFolder).filePath(found.front());
            if (pageCount(pdf) == sheet.pageCount())
                break;
        }
        QThread::msleep(200);
    }
    ASSERT_FALSE(pdf.isEmpty()) << "CUPS wrote no PDF for the job " << title.toStdString() << " into "
                                << kQueueFolder.toStdString() << " within " << kPrintWaitMs / 1000 << " s";
    expectTheKnownSheet(pdf, false);
    QFile::remove(pdf);
}
