// Drawing the prepared pages: PDF files, printers in PDF mode, and the page geometry in pixels.
#include "ReportSupport.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

Report preparedSheet(int records)
{
    Report report;
    if (!report.loadFromFile(test::shippedTemplate()))
        throw std::runtime_error("shipped template missing");
    report.addDataSet(test::tickets(records));
    report.prepare(kNow);
    return report;
}

// The page size a PDF declares, in points.
QSizeF pdfMediaBox(const QByteArray &pdf)
{
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    const auto match = box.match(QString::fromLatin1(pdf));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

constexpr double kPointsPerMm = 72.0 / 25.4;
// PDF pages are sized in whole points, so the sheet may be up to half a point smaller.
constexpr double kPaperTolerance = 0.5;

} // namespace

TEST(ReportPdfOutput, OnePdfPagePerPreparedPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        int records;
        int pages;
    } cases[] = {{0, 1}, {1, 1}, {28, 1}, {29, 2}, {59, 2}, {60, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.records);
        const Report report = preparedSheet(c.records);
        ASSERT_EQ(report.pageCount(), c.pages);
        const QString file = dir.filePath(QStringLiteral("sheet%1.pdf").arg(c.records));
        QString error;
        ASSERT_TRUE(report.renderToPdf(file, &error)) << error.toStdString();
        const QByteArray pdf = test::readFile(file);
        EXPECT_EQ(test::pdfPageCount(pdf), c.pages);
        const QSizeF size = pdfMediaBox(pdf);
        EXPECT_NEAR(size.width(), 180 * kPointsPerMm, kPaperTolerance);
        EXPECT_NEAR(size.height(), 240 * kPointsPerMm, kPaperTolerance);
    }
}

TEST(ReportPdfOutput, MissingTemplatePageIsWritten)
{
    QTemporaryDir dir;
    Report report;
    EXPECT_FALSE(report.loadFromFile(dir.filePath(QStringLiteral("none.fr3"))));
    report.prepare(kNow);
    const QString file = dir.filePath(QStringLiteral("missing.pdf"));
    ASSERT_TRUE(report.renderToPdf(file));
    EXPECT_EQ(test::pdfPageCount(test::readFile(file)), 1);
}

TEST(ReportPdfOutput, UnwritableFileIsReported)
{
    QTemporaryDir dir;
    const Report report = preparedSheet(1);
    const QString file = dir.filePath(QStringLiteral("no/such/folder/sheet.pdf"));
    QString error;
    EXPECT_FALSE(report.renderToPdf(file, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("sheet.pdf"))) << error.toStdString();
}

TEST(ReportPrinter, ConfigureSetsTheTemplatePaperOverTheWholeSheet)
{
    const Report report = preparedSheet(1);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    report.configure(printer);
    EXPECT_TRUE(printer.fullPage());
    const QPageLayout layout = printer.pageLayout();
    EXPECT_EQ(layout.orientation(), QPageLayout::Portrait);
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    EXPECT_NEAR(full.width(), 180, 0.01);
    EXPECT_NEAR(full.height(), 240, 0.01);
    EXPECT_EQ(layout.paintRect(QPageLayout::Millimeter).topLeft(), QPointF(0, 0));

    QPdfWriter writer(QStringLiteral("/dev/null"));
    report.configure(writer);
    EXPECT_NEAR(writer.pageLayout().fullRect(QPageLayout::Millimeter).width(), 180, 0.01);
    EXPECT_EQ(writer.pageLayout().mode(), QPageLayout::FullPageMode);
}

TEST(ReportPrinter, PrinterInPdfModeGetsEveryPage)
{
    QTemporaryDir dir;
    const Report report = preparedSheet(60);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(file);
    ASSERT_TRUE(report.render(printer));
    const QByteArray pdf = test::readFile(file);
    EXPECT_EQ(test::pdfPageCount(pdf), 3);
    EXPECT_NEAR(pdfMediaBox(pdf).width(), 180 * kPointsPerMm, kPaperTolerance);
}

namespace {

// Page 0 of a sheet drawn at 96 dots per inch: one pixel per report unit.
QImage pagePicture(const Report &report, int page)
{
    QImage image(qRound(180 * kUnitsPerMm), qRound(240 * kUnitsPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    report.paintPage(painter, page);
    return image;
}

bool isDark(const QImage &image, double x, double y)
{
    return qGray(image.pixel(int(x), int(y))) < 128;
}

// A thin line drawn at (x, y) lands on that pixel or one of its neighbours.
bool isDarkNear(const QImage &image, double x, double y)
{
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (isDark(image, x + dx, y + dy))
                return true;
        }
    }
    return false;
}

} // namespace

TEST(ReportPageGeometry, GridLinesLandOnTheTwentyMillimetreColumns)
{
    const Report report = preparedSheet(29);
    const double margin = 10 * kUnitsPerMm;
    const double mm = kUnitsPerMm;

    const QImage first = pagePicture(report, 0);
    // Header row: rules at 0, 20, ... 160 mm across, between 8.18 mm and 17.81 mm down.
    const double headerMiddle = margin + 13 * mm;
    for (int column = 0; column <= 8; ++column) {
        SCOPED_TRACE(column);
        const double x = margin + column * 20 * mm;
        EXPECT_TRUE(isDarkNear(first, x, headerMiddle));
        if (column < 8) { // between the rules, above the head text, is paper
            EXPECT_FALSE(isDark(first, x + 3 * mm, margin + 9 * mm));
        }
    }
    EXPECT_TRUE(isDarkNear(first, margin + 70 * mm, margin + 8.18 * mm));
    EXPECT_TRUE(isDarkNear(first, margin + 70 * mm, margin + 17.81 * mm));
    // Nothing above the header rule but the title, nothing left of the first rule.
    EXPECT_FALSE(isDark(first, margin + 2 * mm, margin + 4 * mm));
    EXPECT_FALSE(isDark(first, margin - 2 * mm, headerMiddle));
    // The rule under the 28th ticket sits 18 + 28 × 7 mm down, and nothing is below it.
    const double lastRule = margin + (18 + 28 * 7) * mm - 0.04 * mm;
    EXPECT_TRUE(isDarkNear(first, margin + 70 * mm, lastRule));
    EXPECT_FALSE(isDark(first, margin + 70 * mm, lastRule + 2 * mm));

    // Second page: one ticket row straight under the top margin, ruled underneath.
    const QImage second = pagePicture(report, 1);
    EXPECT_TRUE(isDarkNear(second, margin, margin + 3 * mm));
    EXPECT_TRUE(isDarkNear(second, margin + 70 * mm, margin + 7 * mm - 0.04 * mm));
    EXPECT_FALSE(isDark(second, margin + 70 * mm, margin + 9 * mm));
    EXPECT_FALSE(isDark(second, margin + 70 * mm, margin - 2 * mm));
}
