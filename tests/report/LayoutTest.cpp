// Laying out the bet sheet: pagination, filled-in texts, missing template and data faults.
#include "ReportSupport.h"

#include <QDir>
#include <QFontMetricsF>
#include <QLocale>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace report;
using ::testing::HasSubstr;

namespace {

// Positions are sums of doubles, so they are compared within this tolerance rather than exactly.
constexpr double kEps = 1e-4;
constexpr double kTitleHeight = 68.03149606;
constexpr double kRowHeight = 26.45669291338583;
// Distance from the top of a band to the top of the texts in it. textsInRow adds it to the band's
// top to find a row.
constexpr double kFieldTop = 3.88976378;
// A fixed moment handed to prepare, so the printed date and time can be predicted.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

// Loads the template, binds the data and then prepares, in that order. A gtest ASSERT only works
// in a function returning void, so a failed load throws instead, which gtest reports as a failure
// of the calling test.
Report preparedSheet(int records)
{
    Report report;
    report.clear();
    report.clearDataSets();
    if (!report.loadFromFile(test::shippedTemplate()))
        throw std::runtime_error("shipped template missing");
    report.addDataSet(test::tickets(records));
    report.prepare(kNow);
    return report;
}

// The texts of the band at the given top, left to right.
QStringList textsInRow(const PreparedPage &page, double bandTop)
{
    QList<PlacedText> row;
    for (const PlacedText &text : page.texts) {
        if (std::abs(text.rect.top() - (bandTop + kFieldTop)) < kEps)
            row.append(text);
    }
    // Sorting by x makes the result independent of the order in which the texts were placed on the
    // page.
    std::sort(row.begin(), row.end(), [](const PlacedText &a, const PlacedText &b) { return a.rect.x() < b.rect.x(); });
    QStringList result;
    for (const PlacedText &text : row)
        result.append(text.text);
    return result;
}

} // namespace

TEST(ReportPagination, RowsPerPage)
{
    // The cases sit on both sides of each page break. 220 mm is about 831.5 units: after the title
    // (831.5 - 68.0) / 26.46 gives 28 whole rows, and a page without title holds 831.5 / 26.46, so
    // 31. Thus 59 records fill two pages and the 60th opens a third. Without records there is
    // still one page, with no data rows.
    const struct
    {
        int records;
        QList<int> rows;
    } cases[] = {
        {0, {0}},
        {1, {1}},
        {28, {28}},
        {29, {28, 1}},
        {59, {28, 31}},
        {60, {28, 31, 1}},
        {90, {28, 31, 31}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.records);
        const Report report = preparedSheet(c.records);
        QList<int> rows;
        for (const PreparedPage &page : report.pages())
            rows.append(page.dataRows());
        EXPECT_EQ(rows, c.rows);

        // Runs on across the pages without a reset, so a record skipped or printed twice at a page
        // break shows up as a wrong number.
        int next = 0;
        for (int p = 0; p < report.pageCount(); ++p) {
            SCOPED_TRACE(p);
            const PreparedPage &page = report.pages()[p];
            // Fatal, because front() below needs at least one band.
            ASSERT_FALSE(page.bands.isEmpty());
            // Only the first page has the title band; every page starts at the top margin.
            EXPECT_EQ(page.bands.front().kind, p == 0 ? Band::Kind::ReportTitle : Band::Kind::MasterData);
            EXPECT_EQ(page.bands.front().top, 0.0);
            double expectedTop = p == 0 ? kTitleHeight : 0.0;
            for (const PlacedBand &band : page.bands) {
                // The title band is passed over here, as its height is already in the starting
                // value of expectedTop.
                if (band.kind != Band::Kind::MasterData)
                    continue;
                EXPECT_EQ(band.record, next++);
                EXPECT_NEAR(band.top, expectedTop, kEps);
                expectedTop += kRowHeight;
            }
            // After the loop expectedTop is the bottom edge of the last row, which must lie within
            // the 220 mm. A full first page ends at 68.0 + 28 * 26.46, about 808.8 of 831.5.
            EXPECT_LE(expectedTop, 220 * kUnitsPerMm + kEps);
        }
        // Catches records missing at the end, which the numbering check inside the loop can't see.
        EXPECT_EQ(next, c.records);
    }
}

TEST(ReportPagination, TitleOnlyOnTheFirstPage)
{
    // 29 records are the fewest that give a second page.
    const Report report = preparedSheet(29);
    ASSERT_EQ(report.pageCount(), 2);
    // Matched by its beginning only, since the date and time follow in the same text.
    const auto titles = [](const PreparedPage &page) {
        return std::count_if(page.texts.begin(), page.texts.end(),
            [](const PlacedText &t) { return t.text.startsWith(QStringLiteral("投   注   单")); });
    };
    EXPECT_EQ(titles(report.pages()[0]), 1);
    EXPECT_EQ(titles(report.pages()[1]), 0);
    // The second page carries its one ticket row: 9 rules, the line under it, 8 fields.
    EXPECT_EQ(report.pages()[1].lines.size(), 10);
    EXPECT_EQ(report.pages()[1].texts.size(), 8);
}

TEST(ReportPagination, EmptySheetShowsTitleAndHeaderRow)
{
    const Report report = preparedSheet(0);
    ASSERT_EQ(report.pageCount(), 1);
    const PreparedPage &page = report.pages()[0];
    EXPECT_EQ(page.bands.size(), 1);
    EXPECT_EQ(page.lines.size(), 11);
    // The column heads are part of the title band, which is why they show without any record.
    // textsInRow adds kFieldTop to the band's top, so it is taken off here to look for texts at
    // exactly 42.677.
    EXPECT_EQ(textsInRow(page, 42.67716535 - kFieldTop),
        (QStringList {QStringLiteral("注数"), QStringLiteral("红球1"), QStringLiteral("红球2"), QStringLiteral("红球3"),
            QStringLiteral("红球4"), QStringLiteral("红球5"), QStringLiteral("红球6"), QStringLiteral("蓝球")}));
}

TEST(ReportFields, EachColumnShowsItsFieldOfTheRecord)
{
    Report report;
    ASSERT_TRUE(report.loadFromFile(test::shippedTemplate()));
    // Fields and records are set anew below, so only the rest of the data set, such as the name it
    // is bound by, comes from the helper.
    DataSet data = test::tickets(0);
    // Fields in another order than the columns, and a value that looks like an expression.
    data.fields
        = QStringList {QStringLiteral("blue"), QStringLiteral("red6"), QStringLiteral("red5"), QStringLiteral("red4"),
            QStringLiteral("red3"), QStringLiteral("red2"), QStringLiteral("red1"), QStringLiteral("zhu")};
    // Values belong to the field at the same position, so the first one is blue and prints in the
    // last column. The value [Date] must appear literally, so inserted values are not evaluated
    // again. The record with the single value 7 fills blue and leaves the other seven columns
    // empty.
    data.records = {
        {QString(), QStringLiteral("33"), QStringLiteral("28"), QStringLiteral("20"), QStringLiteral("12"),
            QStringLiteral("05"), QStringLiteral("01"), QStringLiteral("1")},
        {QStringLiteral("[Date]"), QStringLiteral("32"), QStringLiteral("27"), QStringLiteral("19"),
            QStringLiteral("11"), QStringLiteral("04"), QStringLiteral("02"), QStringLiteral("2")},
        {QStringLiteral("7")}, // short record: the missing values print empty
    };
    report.addDataSet(data);
    report.prepare(kNow);
    ASSERT_EQ(report.pageCount(), 1);
    const PreparedPage &page = report.pages()[0];
    EXPECT_EQ(textsInRow(page, kTitleHeight),
        (QStringList {QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("05"), QStringLiteral("12"),
            QStringLiteral("20"), QStringLiteral("28"), QStringLiteral("33"), QString()}));
    EXPECT_EQ(textsInRow(page, kTitleHeight + kRowHeight),
        (QStringList {QStringLiteral("2"), QStringLiteral("02"), QStringLiteral("04"), QStringLiteral("11"),
            QStringLiteral("19"), QStringLiteral("27"), QStringLiteral("32"), QStringLiteral("[Date]")}));
    EXPECT_EQ(textsInRow(page, kTitleHeight + 2 * kRowHeight),
        (QStringList {
            QString(), QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("7")}));
}

TEST(ReportFields, ZhuIsBoldAndBallsRegular)
{
    const Report report = preparedSheet(1);
    const PreparedPage &page = report.pages()[0];
    for (const PlacedText &text : page.texts) {
        // Leaves only the first data row; the title and the column heads have other tops.
        if (std::abs(text.rect.top() - (kTitleHeight + kFieldTop)) > kEps)
            continue;
        const QFont &font = report.textStyles()[text.style].font;
        // Tells the ticket number from the balls by its text, so a ball written as a plain 1 in
        // the helper's first ticket would break this check.
        EXPECT_EQ(font.bold(), text.text == QStringLiteral("1")) << text.text.toStdString();
        EXPECT_EQ(font.pixelSize(), 16);
        // Qt::AlignCenter combines the horizontal and vertical flags. Comparing with the whole
        // value demands both, where a test for non-zero would pass with just one.
        EXPECT_EQ(report.textStyles()[text.style].flags & Qt::AlignCenter, int(Qt::AlignCenter));
    }
}

TEST(ReportFields, TitleShowsDateAndTimeCentred)
{
    const Report report = preparedSheet(3);
    // The expected text uses the system locale, as the report must, so the test doesn't depend on
    // the date format of the machine it runs on.
    const QLocale locale = QLocale::system();
    const QString expected = QStringLiteral("投   注   单   ") + locale.toString(kNow.date(), QLocale::ShortFormat)
        + QStringLiteral("  ") + locale.toString(kNow.time(), QLocale::ShortFormat);
    const PreparedPage &page = report.pages()[0];
    const auto title
        = std::find_if(page.texts.begin(), page.texts.end(), [&](const PlacedText &t) { return t.text == expected; });
    // Stops here if no text matches, since title is dereferenced below.
    ASSERT_NE(title, page.texts.end());
    // The middle of the 604.72 wide printable area, about 302.36.
    EXPECT_NEAR(title->rect.center().x(), 604.72440945 / 2, kEps);
    EXPECT_EQ(title->rect.top(), 0.0);
    EXPECT_NEAR(title->rect.height(), 30.23624, kEps);
    // The box follows the text: as wide as it is, inside the page.
    const QFontMetricsF metrics(report.textStyles()[title->style].font);
    EXPECT_NEAR(title->rect.width(), metrics.horizontalAdvance(expected), 1.0);
    EXPECT_GT(title->rect.left(), 0.0);
    EXPECT_EQ(report.textStyles()[title->style].font.pixelSize(), 19);
    EXPECT_TRUE(report.textStyles()[title->style].font.bold());
}

TEST(ReportMissingTemplate, PreparesOnePageThatSaysSo)
{
    QTemporaryDir dir;
    // The temporary folder is new and holds no Data folder, so loading is bound to fail.
    const QString path = dir.filePath(QStringLiteral("Data/Print.fr3"));
    Report report;
    EXPECT_FALSE(report.loadFromFile(path));
    EXPECT_TRUE(report.isTemplateMissing());
    EXPECT_TRUE(report.layoutTemplate().pages.isEmpty());
    // Forty records would need two pages with the template. None of them may be laid out here,
    // only the one page with the message.
    report.addDataSet(test::tickets(40));
    report.prepare(kNow);
    ASSERT_EQ(report.pageCount(), 1);
    const PreparedPage &page = report.pages()[0];
    // -1 marks a page that comes from no page of a template.
    EXPECT_EQ(page.templatePage, -1);
    EXPECT_EQ(page.dataRows(), 0);
    ASSERT_EQ(page.texts.size(), 1);
    EXPECT_EQ(page.texts[0].text, QStringLiteral("找不到报表模板文件：") + QDir::toNativeSeparators(path));
}

TEST(ReportReloading, EachLoadStartsAfresh)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Print.fr3"));
    Report report;
    // Bound once only: the later loads must keep the data set, or preparing would fail for want of
    // it.
    report.addDataSet(test::tickets(40));

    ASSERT_TRUE(test::writeFile(path, test::readFile(test::shippedTemplate())));
    ASSERT_TRUE(report.loadFromFile(path));
    report.prepare(kNow);
    // 40 records split into 28 and 12.
    EXPECT_EQ(report.pageCount(), 2);

    // The file changed between two prints: the next load sees the change.
    QByteArray taller = test::readFile(test::shippedTemplate());
    // Doubles the height of the data rows. The first page then holds 14 and later ones 15, so 40
    // records make 14 + 15 + 11 on three pages. The text must match the template exactly;
    // otherwise nothing is replaced and the count stays at 2.
    taller.replace("height=\"26.45669291338583\">", "height=\"52.91338582677166\">");
    ASSERT_TRUE(test::writeFile(path, taller));
    ASSERT_TRUE(report.loadFromFile(path));
    report.prepare(kNow);
    EXPECT_EQ(report.pageCount(), 3);

    ASSERT_TRUE(QFile::remove(path));
    // A failed load must also drop the template loaded before, or the report would go on printing
    // the old layout.
    EXPECT_FALSE(report.loadFromFile(path));
    report.prepare(kNow);
    EXPECT_TRUE(report.isTemplateMissing());
    EXPECT_EQ(report.pages()[0].templatePage, -1);

    // clear() also ends the missing state: with no template and no failed load there is nothing to
    // print, not even the page with the message.
    report.clear();
    report.prepare(kNow);
    EXPECT_EQ(report.pageCount(), 0);
    EXPECT_FALSE(report.isTemplateMissing());
}

TEST(ReportDataFaults, UnboundDataSetOrFieldIsReported)
{
    // reason is the name the error must mention: the data set the template asks for, or the field
    // it can't find.
    const struct
    {
        const char *what;
        DataSet data;
        const char *reason;
    } cases[] = {
        {"nothing bound", DataSet {}, "frxDs"},
        {"other name",
            [] {
                DataSet d = test::tickets(1);
                d.userName = QStringLiteral("tickets");
                return d;
            }(),
            "frxDs"},
        {"field missing",
            [] {
                DataSet d = test::tickets(1);
                // The error is expected to name blue, so this relies on the helper listing blue as
                // its last field.
                d.fields.removeLast();
                return d;
            }(),
            "blue"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Report report;
        ASSERT_TRUE(report.loadFromFile(test::shippedTemplate()));
        // An empty name stands for the case where no data set is bound at all.
        if (!c.data.userName.isEmpty())
            report.addDataSet(c.data);
        // Caught by hand rather than with EXPECT_THROW because the message is checked too.
        // ADD_FAILURE is reached only if prepare returns normally.
        try {
            report.prepare(kNow);
            ADD_FAILURE() << "prepared without complaint";
        } catch (const DataError &e) {
            EXPECT_THAT(e.what(), HasSubstr(c.reason));
        }
    }
}

TEST(ReportDataFaults, ClearDataSetsUnbinds)
{
    Report report;
    ASSERT_TRUE(report.loadFromFile(test::shippedTemplate()));
    report.addDataSet(test::tickets(3));
    report.clearDataSets();
    // The failed prepare must not spoil the report: after binding data again, the same object
    // prepares normally below.
    EXPECT_THROW(report.prepare(kNow), DataError);
    report.addDataSet(test::tickets(2));
    report.addDataSet(test::tickets(5)); // same name: replaces
    report.prepare(kNow);
    EXPECT_EQ(report.pages()[0].dataRows(), 5);
}

TEST(ReportOtherTemplates, LandscapePageWithObjectsOnEveryPage)
{
    Report report;
    // The paper is 50 mm high with margins of 5 mm above and below, which leaves 40 mm for the
    // rows. The page objects sit outside the band, so they repeat on each page whatever rows it
    // holds.
    report.loadFromData(R"(<report version="1">
  <page name="Wide" paperWidthMm="100" paperHeightMm="50" orientation="landscape"
        leftMarginMm="5" topMarginMm="5" rightMarginMm="5" bottomMarginMm="5">
    <pageObjects printOn="everyPage">
      <line x="0" y="0" width="10"/>
      <text x="0" y="0" width="50" height="10">[Date]</text>
    </pageObjects>
    <band name="Rows" kind="masterData" dataSet="D" height="37.795275591">
      <text x="0" y="0" width="50" height="10">n=[D."n"]</text>
    </band>
  </page>
</report>)",
        QStringLiteral("wide.fr3"));
    // The name must equal the dataSet attribute of the band, and the field the one quoted in its
    // expression.
    DataSet data {QStringLiteral("D"), {QStringLiteral("n")}, {}};
    for (int i = 0; i < 9; ++i)
        data.records.append({QString::number(i)});
    report.addDataSet(data);
    report.prepare(kNow);

    // 40 mm printable height holds four 10 mm rows (the fourth exactly).
    ASSERT_EQ(report.pageCount(), 3);
    const QString date = QLocale::system().toString(kNow.date(), QLocale::ShortFormat);
    for (const PreparedPage &page : report.pages()) {
        EXPECT_EQ(page.lines.size(), 1);
        // The page objects' text comes first in the list, before the texts of the rows.
        EXPECT_EQ(page.texts.front().text, date);
    }
    EXPECT_EQ(report.pages()[0].dataRows(), 4);
    EXPECT_EQ(report.pages()[2].dataRows(), 1);
    // The last record, counted from 0, with fixed text and expression joined in one field.
    EXPECT_EQ(report.pages()[2].texts.back().text, QStringLiteral("n=8"));

    // The template gives the sizes as they are after turning, so landscape must not swap them: the
    // full page stays 100 mm wide and 50 mm high.
    const QPageLayout layout = report.pageLayout(2);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(layout.fullRect(QPageLayout::Millimeter).width(), 100, 0.01);
    EXPECT_NEAR(layout.fullRect(QPageLayout::Millimeter).height(), 50, 0.01);
}
