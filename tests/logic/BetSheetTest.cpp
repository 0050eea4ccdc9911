// The bet sheet of a Bet: its two data sets, and the shipped template Data/Bet.fr3 laid out over
// them (heads on every page, the closing line after the last play, the page numbers).
#include "logic/BetSheet.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace report;

namespace {

// The source directory macro must expand to a string literal, since it is pasted to the next
// literal at compile time. The tests thus read the shipped template itself, wherever they are
// started from.
const QString kTemplate = QStringLiteral(LOTTERY_SOURCE_DIR "/Data/Bet.fr3");
// A fixed moment, passed in wherever a sheet is assembled, so that the printed title can be
// compared exactly.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

// Fills the fields directly instead of going through Bet::of, so blues and bankers stay just as a
// case lists them and need no Computation.
Bet betOf(const QList<Ticket> &tickets, const QList<int> &blues, const QList<int> &bankers = {})
{
    Bet bet;
    bet.tickets = tickets;
    bet.blues = blues;
    bet.bankers = bankers;
    return bet;
}

// The records as lines of their values, one space apart.
QStringList lines(const DataSet &data)
{
    QStringList result;
    for (const QStringList &record : data.records)
        result.append(record.join(QLatin1Char(' ')));
    return result;
}

// Expected lines are written as UTF-8 literals because some hold Chinese text; they are decoded
// here so that they compare as QStrings.
QStringList linesOf(const QList<const char *> &lines)
{
    QStringList result;
    for (const char *line : lines)
        result.append(QString::fromUtf8(line));
    return result;
}

} // namespace

// A row is one ticket with one blue, numbered through the whole sheet: three tickets with two
// blues give rows 1 to 6. Without a blue each ticket still gets its row, so the same tickets give
// rows 1 to 3.
TEST(BetSheetPlays, EveryTicketWithEachBlueInOrder)
{
    const QList<Ticket> three {{25, 3, 17, 8, 21, 12}, {1, 2, 3, 4, 5, 6}, {33, 30, 28, 10, 9, 7}};
    const struct
    {
        const char *name;
        Bet bet;
        QList<const char *> rows;
    } cases[] = {
        {"three tickets, two blues: ticket by ticket, reds ascending, blues ascending", betOf(three, {7, 16}),
            {"1 03 08 12 17 21 25 07", "2 03 08 12 17 21 25 16", "3 01 02 03 04 05 06 07", "4 01 02 03 04 05 06 16",
                "5 07 09 10 28 30 33 07", "6 07 09 10 28 30 33 16"}},
        {"no blue: every ticket once, the blue left empty", betOf(three, {}),
            {"1 03 08 12 17 21 25 ", "2 01 02 03 04 05 06 ", "3 07 09 10 28 30 33 "}},
        {"no ticket: no row", betOf({}, {1, 2}), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DataSet plays = BetSheet::playRows(c.bet);
        EXPECT_EQ(plays.userName, QStringLiteral("Plays"));
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        EXPECT_EQ(plays.fields,
            (QStringList {QStringLiteral("no"), QStringLiteral("red1"), QStringLiteral("red2"), QStringLiteral("red3"),
                QStringLiteral("red4"), QStringLiteral("red5"), QStringLiteral("red6"), QStringLiteral("blue")}));
        // An empty blue is still a value of the record, so the join leaves a trailing space; that
        // is why the expected rows without a blue end in one.
        EXPECT_EQ(lines(plays), linesOf(c.rows));
    }
}

// The counts follow the rows of the sheet: 14 tickets with two blues are 28 plays at 2 yuan, 56 in
// all. Without a blue the 14 tickets still count as 14 plays and 28 yuan, whereas Bet::plays()
// gives 0 for such a bet (see BetTest).
TEST(BetSheetClosingLine, SaysWhatIsPlayedAndWhatItCosts)
{
    // Round brackets choose the constructor taking a size and a value: 14 equal tickets. Only
    // their number matters to the closing line.
    const QList<Ticket> fourteen(14, Ticket {1, 2, 3, 4, 5, 6});
    const struct
    {
        const char *name;
        Bet bet;
        const char *description;
        const char *record; // description | bankers | blues | plays | price
    } cases[] = {
        {"wheel with two blues", betOf(fourteen, {3, 11}), "选10 中6保5 14注", "选10 中6保5 14注|无|03 11|28|56"},
        {"banker wheel with one blue", betOf(QList<Ticket>(3, Ticket {1, 2, 3, 4, 5, 6}), {16}, {2, 9}),
            "胆拖（2 胆 5 拖）", "胆拖（2 胆 5 拖）|02 09|16|3|6"},
        {"no blue: the rows of the sheet, the blue still to choose", betOf(fourteen, {}), "选10 中6保5 14注",
            "选10 中6保5 14注|无|未选|14|28"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DataSet line = BetSheet::closingLine(c.bet, QString::fromUtf8(c.description));
        EXPECT_EQ(line.userName, QStringLiteral("Bet"));
        EXPECT_EQ(line.fields,
            (QStringList {QStringLiteral("description"), QStringLiteral("bankers"), QStringLiteral("blues"),
                QStringLiteral("plays"), QStringLiteral("price")}));
        // Stops the case here when there is no record, as front() needs at least one.
        ASSERT_EQ(line.records.size(), 1);
        EXPECT_EQ(line.records.front().join(QLatin1Char('|')), QString::fromUtf8(c.record));
    }
}

namespace {

// Tolerance for comparing positions, which are sums of doubles and need not match to the last bit.
constexpr double kEps = 1e-3;

// The texts placed in the band at the given top, left to right.
QStringList textsOfBand(const PreparedPage &page, const PlacedBand &band, double bandHeight)
{
    // A page holds its texts in one flat list, so a text is matched to a band by position: its
    // whole rectangle must lie between the band's top and top plus height. The caller supplies the
    // height; with too small a value, texts would drop out of the result.
    QList<PlacedText> inBand;
    for (const PlacedText &text : page.texts) {
        if (text.rect.top() >= band.top - kEps && text.rect.bottom() <= band.top + bandHeight + kEps)
            inBand.append(text);
    }
    // Orders by line first and by x within a line, tops closer than kEps counting as one line. The
    // closing band needs this, having three lines of text; a row of plays has one.
    std::stable_sort(inBand.begin(), inBand.end(), [](const PlacedText &a, const PlacedText &b) {
        return std::abs(a.rect.top() - b.rect.top()) > kEps ? a.rect.top() < b.rect.top() : a.rect.x() < b.rect.x();
    });
    QStringList result;
    for (const PlacedText &text : inBand)
        result.append(text.text);
    return result;
}

// Gives the first band of that name, or null when the page has none, which the layout test uses to
// check absence too. The pointer leads into the page's own list, so the page must outlive it.
const PlacedBand *bandNamed(const PreparedPage &page, const QString &name)
{
    const auto it
        = std::find_if(page.bands.begin(), page.bands.end(), [&](const PlacedBand &band) { return band.name == name; });
    return it == page.bands.end() ? nullptr : &*it;
}

// The description is printed as given and not derived from the bet, so a bet of two tickets may
// still read "14注" under the default.
Report sheetOf(const Bet &bet, const QString &description = QStringLiteral("选10 中6保5 14注"))
{
    return BetSheet::assembleBet(kTemplate, kNow, bet, description);
}

// Expected positions below are written in millimetres and multiplied by this to get report units.
constexpr double kMm = kUnitsPerMm;

} // namespace

// With the footer at 212 mm, the first page has room for (212 − 22) / 6, so 31 rows, and a later
// one for (212 − 10) / 6, so 33. The closing line must fit as well: 28 rows end at 190 mm and
// leave room for its 20 mm, but 29 end at 196 mm, so it moves to a page of its own with 0 rows. 80
// plays split into 31, 33 and 16.
TEST(BetSheetLayout, RowsPerPageWithTheClosingLineAfterTheLast)
{
    // 220 mm a page less the 8 mm footer: the first page has the 12 mm title and the 10 mm
    // heads above its 6 mm rows, the others the heads only; the closing line takes 20 mm.
    const struct
    {
        int plays;
        QList<int> rows;
    } cases[] = {
        {0, {0}},
        {1, {1}},
        {28, {28}},
        {29, {29, 0}},
        {31, {31, 0}},
        {32, {31, 1}},
        {64, {31, 33, 0}},
        {80, {31, 33, 16}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plays);
        // One blue makes the number of rows equal to the number of tickets.
        const Report sheet = sheetOf(betOf(QList<Ticket>(c.plays, Ticket {1, 2, 3, 4, 5, 6}), {9}));
        QList<int> rows;
        for (const PreparedPage &page : sheet.pages())
            rows.append(page.dataRows());
        EXPECT_EQ(rows, c.rows);

        const int pages = sheet.pageCount();
        for (int p = 0; p < pages; ++p) {
            SCOPED_TRACE(p);
            const PreparedPage &page = sheet.pages()[p];
            ASSERT_GE(page.bands.size(), 2);
            // The title opens the first page; the column heads stand under it and at the top
            // of every other page.
            EXPECT_EQ(bandNamed(page, QStringLiteral("Title")) != nullptr, p == 0);
            const PlacedBand *heads = bandNamed(page, QStringLiteral("ColumnHeads"));
            ASSERT_NE(heads, nullptr);
            EXPECT_NEAR(heads->top, p == 0 ? 12 * kMm : 0.0, kEps);
            EXPECT_EQ(textsOfBand(page, *heads, 10 * kMm),
                (QStringList {QStringLiteral("序号"), QStringLiteral("红球1"), QStringLiteral("红球2"),
                    QStringLiteral("红球3"), QStringLiteral("红球4"), QStringLiteral("红球5"), QStringLiteral("红球6"),
                    QStringLiteral("蓝球")}));
            // The closing line only after the last play.
            EXPECT_EQ(bandNamed(page, QStringLiteral("Closing")) != nullptr, p == pages - 1);
            // The page number at the foot of every page.
            const PlacedBand *footer = bandNamed(page, QStringLiteral("PageNumbers"));
            ASSERT_NE(footer, nullptr);
            // The footer stands at the bottom even on a page with few rows: 220 − 8 = 212 mm.
            EXPECT_NEAR(footer->top, 212 * kMm, kEps);
            EXPECT_EQ(textsOfBand(page, *footer, 8 * kMm),
                QStringList {QStringLiteral("第 %1 页 / 共 %2 页").arg(p + 1).arg(pages)});
        }
    }
}

// Three tickets with two blues fit on one page, so the title, the rows and the closing line can
// all be read from it.
TEST(BetSheetLayout, TitleRowsAndClosingLineShowTheBet)
{
    const QList<Ticket> tickets {{25, 3, 17, 8, 21, 12}, {1, 2, 3, 4, 5, 6}, {33, 30, 28, 10, 9, 7}};
    const Report sheet = sheetOf(betOf(tickets, {7, 16}, {3}), QStringLiteral("胆拖（1 胆 9 拖）"));
    ASSERT_EQ(sheet.pageCount(), 1);
    const PreparedPage &page = sheet.pages()[0];

    // The date and time are expected in the system locale's short format, so the comparison holds
    // whatever locale the machine uses.
    const QLocale locale = QLocale::system();
    EXPECT_EQ(textsOfBand(page, *bandNamed(page, QStringLiteral("Title")), 12 * kMm),
        QStringList {QStringLiteral("双色球投注单   ") + locale.toString(kNow.date(), QLocale::ShortFormat)
            + QStringLiteral("  ") + locale.toString(kNow.time(), QLocale::ShortFormat)});

    // Rows are picked by band kind, which leaves out title, heads, closing line and footer.
    QStringList rows;
    for (const PlacedBand &band : page.bands) {
        if (band.kind == Band::Kind::MasterData)
            rows.append(textsOfBand(page, band, 6 * kMm).join(QLatin1Char(' ')));
    }
    EXPECT_EQ(rows,
        linesOf({"1 03 08 12 17 21 25 07", "2 03 08 12 17 21 25 16", "3 01 02 03 04 05 06 07", "4 01 02 03 04 05 06 16",
            "5 07 09 10 28 30 33 07", "6 07 09 10 28 30 33 16"}));

    const PlacedBand *closing = bandNamed(page, QStringLiteral("Closing"));
    ASSERT_NE(closing, nullptr);
    // The closing line follows directly on the last row: 12 mm of title, 10 mm of heads and six
    // rows of 6 mm put it at 58 mm.
    EXPECT_NEAR(closing->top, (12 + 10 + 6 * 6) * kMm, kEps);
    EXPECT_EQ(textsOfBand(page, *closing, 20 * kMm),
        linesOf({"方案：胆拖（1 胆 9 拖）    胆码：03", "蓝球：07 16", "共 6 注    金额 12 元"}));
}

// The reds are given in descending order and must print ascending. The "|" at the end of each
// expected row shows that the blue is placed as an empty text, not left out.
TEST(BetSheetLayout, WithoutBlueEveryTicketStandsOnceWithAnEmptyBlue)
{
    const Report sheet = sheetOf(betOf(QList<Ticket>(2, Ticket {6, 5, 4, 3, 2, 1}), {}));
    const PreparedPage &page = sheet.pages()[0];
    QStringList rows;
    for (const PlacedBand &band : page.bands) {
        if (band.kind == Band::Kind::MasterData)
            rows.append(textsOfBand(page, band, 6 * kMm).join(QLatin1Char('|')));
    }
    EXPECT_EQ(rows, linesOf({"1|01|02|03|04|05|06|", "2|01|02|03|04|05|06|"}));
    EXPECT_EQ(textsOfBand(page, *bandNamed(page, QStringLiteral("Closing")), 20 * kMm),
        linesOf({"方案：选10 中6保5 14注    胆码：无", "蓝球：未选", "共 2 注    金额 4 元"}));
}

// A template that cannot be found still yields a report of one page, flagged by
// isTemplateMissing() and holding no play rows, so a caller has something to display.
TEST(BetSheetLayout, MissingTemplateGivesThePageThatSaysSo)
{
    const Report sheet = BetSheet::assembleBet(
        QStringLiteral(LOTTERY_SOURCE_DIR "/no/such/Bet.fr3"), kNow, betOf({{1, 2, 3, 4, 5, 6}}, {1}), QString());
    EXPECT_TRUE(sheet.isTemplateMissing());
    ASSERT_EQ(sheet.pageCount(), 1);
    EXPECT_EQ(sheet.pages()[0].dataRows(), 0);
}
