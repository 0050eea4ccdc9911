// The bands that frame the pages (page header and footer), the report summary, and the page
// numbers [Page] and [TotalPages].
#include "ReportSupport.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// Checks where bands land on the prepared pages and which page numbers they print. The tests join
// band strings into template XML with smallPage, and placedTexts loads it, adds the data sets D
// and S, runs prepare and flattens the placed texts into strings. These are compared with short
// literal lists converted by pagesOf. Because a page holds 40 mm and an ordinary band takes 10 mm,
// an expected entry such as r1@20 can be worked out by hand.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

// A page with 40 mm of printable height: four bands of 10 mm fill it.
QByteArray smallPage(const QByteArray &bands)
{
    return QByteArray(R"(<report version="1">
  <page name="P" paperWidthMm="50" paperHeightMm="50" leftMarginMm="5" topMarginMm="5"
        rightMarginMm="5" bottomMarginMm="5">
)") + bands
        + "  </page>\n</report>\n";
}

// Bands of 10 mm with one text each.
#define LOTTERY_BAND(kind, attrs, text)                                                                                \
    "<band kind=\"" kind "\" " attrs                                                                                   \
    " height=\"37.795275591\"><text x=\"0\" y=\"0\" width=\"100\" height=\"10\">" text "</text></band>\n"
// The height of 37.795275591 units is 10 mm at 96 units per inch. The text sits at y 0 in its
// band, so the top of the text is also the top of the band.
const char kRows[] = LOTTERY_BAND("masterData", "dataSet=\"D\"", "r[D.\"n\"]");
const char kHeads[] = LOTTERY_BAND("pageHeader", "", "H[Page]");
const char kFoot[] = LOTTERY_BAND("pageFooter", "", "F[Page]/[TotalPages]");
const char kSummary[] = LOTTERY_BAND("reportSummary", "dataSet=\"S\"", "S[S.\"x\"]");
const char kTitle[] = LOTTERY_BAND("reportTitle", "", "T");
#undef LOTTERY_BAND
// Twice the ordinary height, 20 mm, so two of these fill the 40 mm exactly and leave no room for a
// page header.
const char kTallTitle[] = R"(<band kind="reportTitle" height="75.590551181"><text x="0" y="0" width="100" )"
                          R"(height="10">T</text></band>)";

// Each page's texts in the order placed, as "text@top" with the top in millimetres, joined by " | ".
QStringList placedTexts(const QByteArray &xml, int rows, bool summaryRecord = true)
{
    Report report;
    report.loadFromData(xml, QStringLiteral("bands.fr3"));
    DataSet data {QStringLiteral("D"), {QStringLiteral("n")}, {}};
    for (int i = 0; i < rows; ++i)
        data.records.append({QString::number(i)});
    report.addDataSet(data);
    // S is added whether or not the template has a summary band. With summaryRecord false it is
    // present but has no records, which is a different case from a data set that was not added.
    DataSet summary {QStringLiteral("S"), {QStringLiteral("x")}, {}};
    if (summaryRecord)
        summary.records.append({QStringLiteral("总")});
    report.addDataSet(summary);
    // The data sets have to be added before this call, which throws DataError when a band's data
    // set is absent.
    report.prepare(kNow);
    QStringList pages;
    for (const PreparedPage &page : report.pages()) {
        QStringList texts;
        for (const PlacedText &text : page.texts)
            texts.append(QStringLiteral("%1@%2").arg(text.text).arg(qRound(text.rect.top() / kUnitsPerMm)));
        pages.append(texts.join(QStringLiteral(" | ")));
    }
    return pages;
}

QStringList pagesOf(const QList<const char *> &pages)
{
    QStringList result;
    for (const char *page : pages)
        result.append(QString::fromUtf8(page));
    return result;
}

} // namespace

// A head or footer takes 10 of the 40 mm, leaving room for three rows: seven rows under a head
// split 3, 3 and 1. The footer keeps its place at 30 mm on a part-filled page too, as in "r4@10 |
// F2/2@30".
TEST(ReportPageBands, FrameEveryPageAndCloseTheLast)
{
    const struct
    {
        const char *name;
        QByteArray xml;
        int rows;
        QList<const char *> pages;
    } cases[] = {
        {"heads at the top of every page", smallPage(QByteArray(kHeads) + kRows), 7,
            {"H1@0 | r0@10 | r1@20 | r2@30", "H2@0 | r3@10 | r4@20 | r5@30", "H3@0 | r6@10"}},
        {"footer at the bottom of every page with the page of the total", smallPage(QByteArray(kRows) + kFoot), 5,
            {"r0@0 | r1@10 | r2@20 | F1/2@30", "r3@0 | r4@10 | F2/2@30"}},
        {"summary after the last row", smallPage(QByteArray(kRows) + kSummary), 2, {"r0@0 | r1@10 | S总@20"}},
        {"summary on a page of its own when the last is full", smallPage(QByteArray(kRows) + kSummary), 4,
            {"r0@0 | r1@10 | r2@20 | r3@30", "S总@0"}},
        {"summary written first still closes the report", smallPage(QByteArray(kSummary) + kRows), 1,
            {"r0@0 | S总@10"}},
        {"title above the heads on the first page only", smallPage(QByteArray(kTitle) + kHeads + kRows), 5,
            {"T@0 | H1@10 | r0@20 | r1@30", "H2@0 | r2@10 | r3@20 | r4@30"}},
        {"heads written before the title stand above it", smallPage(QByteArray(kHeads) + kTitle + kRows), 1,
            {"H1@0 | T@10 | r0@20"}},
        {"titles filling the first page send the heads on",
            smallPage(QByteArray(kTallTitle) + kTallTitle + kHeads + kRows), 1, {"T@0 | T@20", "H2@0 | r0@10"}},
        {"no rows: heads, summary and footer", smallPage(QByteArray(kHeads) + kRows + kSummary + kFoot), 0,
            {"H1@0 | S总@10 | F1/1@30"}},
        {"page numbers in page objects and data rows", smallPage(R"(<pageObjects printOn="everyPage">
      <text x="0" y="0" width="100" height="10">[Page]/[TotalPages]</text>
    </pageObjects>
    <band kind="masterData" dataSet="D" height="37.795275591"><text x="0" y="0" width="100" height="10">r[D."n"] p[Page]</text></band>
)"),
            5, {"1/2@0 | r0 p1@0 | r1 p1@10 | r2 p1@20 | r3 p1@30", "2/2@0 | r4 p2@0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placedTexts(c.xml, c.rows), pagesOf(c.pages));
    }
}

TEST(ReportPageBands, SummaryOfAnEmptyDataSetLeavesItsFieldsBlank)
{
    // The band is still printed, and its literal S stays; just the field turns into empty text.
    EXPECT_EQ(placedTexts(smallPage(QByteArray(kRows) + kSummary), 1, false), pagesOf({"r0@0 | S@10"}));
}

TEST(ReportPageBands, SummaryNeedsItsDataSet)
{
    Report report;
    report.loadFromData(smallPage(QByteArray(kRows) + kSummary), QStringLiteral("bands.fr3"));
    // D is present with the column the rows ask for, so the absent S is what makes prepare throw.
    report.addDataSet({QStringLiteral("D"), {QStringLiteral("n")}, {}});
    EXPECT_THROW(report.prepare(kNow), DataError);
}

TEST(ReportPageBands, TotalPagesCountsEveryPageOfTheReport)
{
    // Two template pages: the count runs on over both.
    const QByteArray secondPage
        = QByteArray("  </page>\n  <page name=\"Q\" paperWidthMm=\"50\" paperHeightMm=\"50\">\n") + kFoot;
    // secondPage starts with the end tag of the first page, and the ending added by smallPage
    // closes the second. Page Q has no rows yet still yields a page. It sets no margins, and the
    // footer top of 20 mm fits margins of 10 mm: 50 - 20 - 10 = 20.
    const QByteArray xml = smallPage(QByteArray(kRows) + kFoot + secondPage);
    EXPECT_EQ(placedTexts(xml, 4), pagesOf({"r0@0 | r1@10 | r2@20 | F1/3@30", "r3@0 | F2/3@30", "F3/3@20"}));
}
