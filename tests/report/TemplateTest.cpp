// Reading templates: the shipped bet sheet, text expressions, and damaged files.
#include "ReportSupport.h"

#include <QTemporaryDir>

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace report;
using ::testing::HasSubstr;

namespace {

// Checks what the template reader makes of good and bad input. The shipped sheet is loaded from
// disk and its pages, bands, lines and texts are compared with known values, with bandNamed and
// verticalRuleXs picking out the parts and kRuleXs holding the column rules that both bands must
// share. Text expressions go straight to parseText. Damaged templates are mostly built by wrapping
// a fragment with inPage, then loaded in the expectation of a TemplateError whose message names
// the cause. Every test creates its own Report, so the tests can run in any order.
constexpr double kEps = 1e-4;

// Returns the first band of that name as a reference into the page, so the Report that owns the
// page must outlive it. An unknown name throws, which ends the calling test as a failure instead
// of handing back a dummy band.
const Band &bandNamed(const TemplatePage &page, const QString &name)
{
    for (const Band &band : page.bands) {
        if (band.name == name)
            return band;
    }
    throw std::runtime_error("no band " + name.toStdString());
}

// Keeps the order of the lines in the template, so a comparison with kRuleXs checks order as well
// as position. The exact test for equal x values is what leaves out the horizontal rules.
QList<double> verticalRuleXs(const Band &band)
{
    QList<double> xs;
    for (const LineObject &line : band.lines) {
        if (line.from.x() == line.to.x())
            xs.append(line.from.x());
    }
    return xs;
}

// Nine rules bound eight columns of 20 mm: 20 / 25.4 * 96 is about 75.5906 units, and the last
// rule is at 160 mm, or 604.7244. Some entries carry more decimals than others and must stay that
// way, because the lists of doubles are compared exactly, without kEps.
const QList<double> kRuleXs {
    0, 75.5906, 151.1812, 226.7718, 302.36220472, 377.953, 453.54330709, 529.1342, 604.72440945};

} // namespace

TEST(ReportShippedTemplate, PageHasTheSheetGeometry)
{
    Report report;
    // A missing file makes loadFromFile return false rather than throw, so the result has to be
    // checked before the layout is read.
    ASSERT_TRUE(report.loadFromFile(test::shippedTemplate()));
    const Template &t = report.layoutTemplate();
    // An ASSERT, not an EXPECT, because the next line indexes the list and must not run when it is
    // empty.
    ASSERT_EQ(t.pages.size(), 1);
    const TemplatePage &page = t.pages[0];
    EXPECT_EQ(page.name, QStringLiteral("Page1"));
    EXPECT_EQ(page.paperMm, QSizeF(180, 240));
    EXPECT_FALSE(page.landscape);
    EXPECT_EQ(page.marginsMm, QMarginsF(10, 10, 10, 10));
    // The 180 mm sheet less two margins of 10 mm leaves 160 mm, which is 604.7244 units. The
    // height works the same way: 240 - 20 = 220 mm.
    EXPECT_NEAR(page.printableWidth(), 604.7244, kEps);
    EXPECT_NEAR(page.printableHeight(), 220 * kUnitsPerMm, kEps);

    ASSERT_EQ(page.objects.size(), 1);
    EXPECT_EQ(page.objects[0].printOn, PageObjects::PrintOn::FirstPage);
    ASSERT_EQ(page.objects[0].texts.size(), 1);
    const TextObject &title = page.objects[0].texts[0];
    // The source is the raw text with its expressions unresolved, and the runs of blanks count in
    // the comparison.
    EXPECT_EQ(title.source, QStringLiteral("投   注   单   [Date]  [Time]"));
    EXPECT_EQ(title.rect, QRectF(109.60637, 0, 385.51206, 30.23624));
    EXPECT_EQ(title.fontHeight, 19);
    EXPECT_TRUE(title.bold);
    EXPECT_TRUE(title.autoWidth);
    EXPECT_TRUE(title.centerOnPage);
    EXPECT_EQ(title.hAlign, HAlign::Center);
    EXPECT_EQ(title.vAlign, VAlign::Center);
}

TEST(ReportShippedTemplate, TitleBandHoldsTheRuledHeaderRow)
{
    Report report;
    ASSERT_TRUE(report.loadFromFile(test::shippedTemplate()));
    const TemplatePage &page = report.layoutTemplate().pages[0];
    ASSERT_EQ(page.bands.size(), 2);
    EXPECT_EQ(page.bands[0].name, QStringLiteral("ReportTitle1"));
    const Band &band = bandNamed(page, QStringLiteral("ReportTitle1"));
    EXPECT_EQ(band.kind, Band::Kind::ReportTitle);
    // The band is 18 mm high, about 68.03 units.
    EXPECT_NEAR(band.height, 18 * kUnitsPerMm, kEps);

    // The data band is held to the same list, so a column rule moved in one band alone fails one
    // of the two tests.
    EXPECT_EQ(verticalRuleXs(band), kRuleXs);
    QList<double> rows;
    for (const LineObject &line : band.lines) {
        // Any line that is not horizontal falls into the other branch and is taken for a column
        // rule, so a slanted line would fail there or in the comparison with kRuleXs.
        if (line.from.y() == line.to.y()) {
            rows.append(line.from.y());
            EXPECT_EQ(line.from.x(), 0.0);
            EXPECT_NEAR(line.to.x(), page.printableWidth(), kEps);
        } else {
            // The column rules start at the upper row rule and run 10 mm down, to about 68.69.
            // That is just past the lower row rule at 67.31 and the band's end at 68.03, so they
            // reach the rules of a row placed directly below.
            EXPECT_NEAR(line.from.y(), 30.8976378, kEps);
            EXPECT_NEAR(line.to.y() - line.from.y(), 10 * kUnitsPerMm, kEps);
        }
    }
    // Exactly two row rules, upper one first, at about 8.18 and 17.81 mm. The values are compared
    // without tolerance.
    EXPECT_EQ(rows, (QList<double> {30.89765, 67.31496063}));

    const QStringList heads {QStringLiteral("注数"), QStringLiteral("红球1"), QStringLiteral("红球2"),
        QStringLiteral("红球3"), QStringLiteral("红球4"), QStringLiteral("红球5"), QStringLiteral("红球6"),
        QStringLiteral("蓝球")};
    // The heads are about 75.51 units apart, slightly less than the 75.59 of a column, so each
    // sits a little further left in its column than the one before. The last still fits: 538.47 +
    // 56.69 = 595.17, between the rules at 529.13 and 604.72.
    const QList<double> xs {
        9.89765, 85.40838429, 160.91911857, 236.42985286, 311.94058714, 387.45132143, 462.96205571, 538.47279};
    // The loop indexes band.texts by the positions of heads, so the sizes must agree before it
    // starts.
    ASSERT_EQ(band.texts.size(), heads.size());
    for (int i = 0; i < heads.size(); ++i) {
        const TextObject &text = band.texts[i];
        SCOPED_TRACE(text.name.toStdString());
        EXPECT_EQ(text.source, heads[i]);
        EXPECT_EQ(text.rect, QRectF(xs[i], 42.67716535, 56.69291339, 18.89765));
        EXPECT_EQ(text.fontHeight, 16);
        EXPECT_TRUE(text.bold);
        EXPECT_EQ(text.hAlign, HAlign::Center);
        EXPECT_EQ(text.vAlign, VAlign::Center);
    }
}

// Checks that the row has the same columns as the header and that each column prints exactly one
// field.
TEST(ReportShippedTemplate, DataBandShowsOneTicketPerRow)
{
    Report report;
    ASSERT_TRUE(report.loadFromFile(test::shippedTemplate()));
    const TemplatePage &page = report.layoutTemplate().pages[0];
    const Band &band = bandNamed(page, QStringLiteral("MasterData1"));
    EXPECT_EQ(band.kind, Band::Kind::MasterData);
    EXPECT_EQ(band.dataSet, QStringLiteral("frxDs"));
    EXPECT_NEAR(band.height, 7 * kUnitsPerMm, kEps);

    EXPECT_EQ(verticalRuleXs(band), kRuleXs);
    int rules = 0;
    for (const LineObject &line : band.lines) {
        if (line.from.y() == line.to.y()) {
            ++rules;
            // The row is 7 mm or about 26.46 units high, so its rule lies about 0.16 units above
            // the lower edge and stays inside the band.
            EXPECT_NEAR(line.from.y(), 26.2992126, kEps);
            EXPECT_NEAR(line.to.x() - line.from.x(), page.printableWidth(), kEps);
        } else {
            // The column rules span the whole band from 0 to its height, so the rules of
            // consecutive rows join without a gap.
            EXPECT_EQ(line.from.y(), 0.0);
            EXPECT_NEAR(line.to.y(), band.height, kEps);
        }
    }
    // One rule per row, at the bottom. A second one at the top would double the line between
    // neighbouring rows.
    EXPECT_EQ(rules, 1);

    const QStringList fields {QStringLiteral("zhu"), QStringLiteral("red1"), QStringLiteral("red2"),
        QStringLiteral("red3"), QStringLiteral("red4"), QStringLiteral("red5"), QStringLiteral("red6"),
        QStringLiteral("blue")};
    // These steps are about 75.62 units, not those of the heads, so the two lists can't be merged.
    // The last text ends at 534.91 + 64.25 = 599.17, still left of the final rule at 604.72.
    const QList<double> xs {
        5.55906, 81.18115571, 156.80325143, 232.42534714, 308.04744286, 383.66953857, 459.29163429, 534.91373};
    ASSERT_EQ(band.texts.size(), fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        const TextObject &text = band.texts[i];
        SCOPED_TRACE(text.name.toStdString());
        // The whole text must be a single field part: a stray blank around the brackets in the
        // template would add a literal part and fail here.
        EXPECT_EQ(text.parts, (QList<TextPart> {{TextPart::Kind::Field, fields[i], QStringLiteral("frxDs")}}));
        EXPECT_EQ(text.rect, QRectF(xs[i], 3.88976378, 64.25201, 18.89765));
        EXPECT_EQ(text.fontHeight, 16);
        // Only the first column is bold in the data rows, whereas all the heads are.
        EXPECT_EQ(text.bold, i == 0);
    }
}

// Parts come back in reading order, and no empty literal appears between neighbours: "[Ds . \"a
// b\"][Date]" gives just a field and a date. Blanks directly inside the brackets and around the
// dot are dropped, but those inside the quoted field name and in literal text are kept. Empty text
// gives no parts, and a closing bracket without an opening one is plain text.
TEST(ReportTextExpressions, SplitIntoParts)
{
    using K = TextPart::Kind;
    const struct
    {
        const char *text;
        QList<TextPart> parts;
    } cases[] = {
        {"", {}},
        {"蓝球", {{K::Literal, QStringLiteral("蓝球"), {}}}},
        {"[Date]", {{K::Date, {}, {}}}},
        {"at [ Time ]!",
            {{K::Literal, QStringLiteral("at "), {}}, {K::Time, {}, {}}, {K::Literal, QStringLiteral("!"), {}}}},
        {"[frxDs.\"red1\"]", {{K::Field, QStringLiteral("red1"), QStringLiteral("frxDs")}}},
        {"[Ds . \"a b\"][Date]", {{K::Field, QStringLiteral("a b"), QStringLiteral("Ds")}, {K::Date, {}, {}}}},
        {"a]b", {{K::Literal, QStringLiteral("a]b"), {}}}},
        {"第 [Page] 页 / 共 [ TotalPages ] 页",
            {{K::Literal, QStringLiteral("第 "), {}}, {K::Page, {}, {}}, {K::Literal, QStringLiteral(" 页 / 共 "), {}},
                {K::TotalPages, {}, {}}, {K::Literal, QStringLiteral(" 页"), {}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The cases contain Chinese text, so both the input here and the literals expected above
        // have to be decoded as Unicode.
        EXPECT_EQ(parseText(QString::fromUtf8(c.text)), c.parts);
    }
}

// Expression names are matched exactly, including case, so [page] fails where [Page] is accepted.
// A field needs a quoted, non-empty name after its data set, and an opening bracket needs its
// closing one, even after valid literal text as in "x [Date".
TEST(ReportTextExpressions, RejectUnknownOrUnterminated)
{
    for (const char *text :
        {"[Datum]", "[]", "[frxDs.zhu]", "[frxDs.\"\"]", "[frxDs.\"zhu\"", "x [Date", "[page]", "[Pages]"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseText(QString::fromUtf8(text)), TemplateError);
    }
}

namespace {

const char kPageOpen[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page name="P" paperWidthMm="180" paperHeightMm="240">
)";
const char kPageClose[] = "  </page>\n</report>\n";

// Adds the surroundings without checking the fragment, so malformed bodies pass through unchanged.
QByteArray inPage(const char *body)
{
    return QByteArray(kPageOpen) + body + kPageClose;
}

// One broken template and the evidence expected in its error message. The XML is held as complete
// bytes because some cases need a different root, or none at all.
struct DamagedCase
{
    const char *what;
    QByteArray xml;
    const char *reason; // part of the message
};

} // namespace

// Runs each broken template through loadFromFile and checks the message, then checks that the
// failed report prepares no pages.
TEST(ReportDamagedTemplate, LoadingNamesTheFileAndTheFault)
{
    // The limits follow from the 831.5 units of printable height. A band of 900 is too tall, and
    // so are a header of 500 and a footer of 400 together. With 400 each they fit, but only about
    // 31.5 remain between them, too little for the band Rows of 100. In the margin case the
    // default margins of 10 mm on each side use up the whole 20 mm of paper.
    const DamagedCase cases[] = {
        {"empty file", "", "不是有效的 XML"},
        {"not XML", "just some words", "不是有效的 XML"},
        {"cut off", QByteArray(kPageOpen) + "<band kind=\"reportTitle\" height=\"10\">", "不是有效的 XML"},
        {"mismatched tags", inPage("<band kind=\"reportTitle\" height=\"10\"></page>"), "不是有效的 XML"},
        {"two roots", "<report version=\"1\"/><report version=\"1\"/>", "不是有效的 XML"},
        {"other root", "<sheet version=\"1\"/>", "根元素应为 <report>"},
        {"other version", "<report version=\"2\"><page paperWidthMm=\"1\" paperHeightMm=\"2\"/></report>", "version"},
        {"no page", "<report version=\"1\"/>", "没有页面"},
        {"unknown element", inPage("<band kind=\"reportTitle\" height=\"10\"><image/></band>"), "未知的元素 <image>"},
        {"unknown attribute",
            inPage("<band kind=\"reportTitle\" height=\"10\"><line x=\"0\" y=\"0\" colour=\"red\"/></band>"),
            "不认识属性 colour"},
        {"element in a line",
            inPage(
                "<band kind=\"reportTitle\" height=\"10\"><line x=\"0\" y=\"0\"><line x=\"0\" y=\"0\"/></line></band>"),
            "未知的元素 <line>"},
        {"stray text", inPage("hello<band kind=\"reportTitle\" height=\"10\"/>"), "多余的文字"},
        {"missing attribute", inPage("<band kind=\"reportTitle\"/>"), "缺少属性 height"},
        {"word for number", inPage("<band kind=\"reportTitle\" height=\"tall\"/>"), "不是数字"},
        {"nan", inPage("<band kind=\"reportTitle\" height=\"10\"><line x=\"nan\" y=\"0\"/></band>"), "不是数字"},
        {"infinity", inPage("<band kind=\"reportTitle\" height=\"10\"><line x=\"0\" y=\"inf\"/></band>"), "不是数字"},
        {"negative height", inPage("<band kind=\"reportTitle\" height=\"-1\"/>"), "超出范围"},
        {"huge length", inPage("<band kind=\"reportTitle\" height=\"10\"><line x=\"1e300\" y=\"0\"/></band>"),
            "超出范围"},
        {"band taller than the page", inPage("<band kind=\"reportTitle\" height=\"900\"/>"), "超过页面可打印的高度"},
        {"margins wider than paper", "<report version=\"1\"><page paperWidthMm=\"20\" paperHeightMm=\"240\"/></report>",
            "页边距"},
        {"orientation against the paper",
            "<report version=\"1\"><page paperWidthMm=\"240\" paperHeightMm=\"180\"/></report>", "不符"},
        {"unknown band kind", inPage("<band kind=\"groupHeader\" height=\"10\"/>"), "kind"},
        {"data band without data set", inPage("<band kind=\"masterData\" height=\"10\"/>"), "缺少属性 dataSet"},
        {"title band with data set", inPage("<band kind=\"reportTitle\" dataSet=\"frxDs\" height=\"10\"/>"),
            "masterData"},
        {"page header with data set", inPage("<band kind=\"pageHeader\" dataSet=\"D\" height=\"10\"/>"),
            "masterData 和 reportSummary"},
        {"page footer with data set", inPage("<band kind=\"pageFooter\" dataSet=\"D\" height=\"10\"/>"),
            "masterData 和 reportSummary"},
        {"summary with empty data set", inPage("<band kind=\"reportSummary\" dataSet=\"\" height=\"10\"/>"),
            "dataSet 为空"},
        {"header and footer taller than the page",
            inPage("<band kind=\"pageHeader\" height=\"500\"/><band kind=\"pageFooter\" height=\"400\"/>"),
            "页眉和页脚带区共高 900"},
        {"data band with no room between header and footer",
            inPage("<band kind=\"pageHeader\" height=\"400\"/><band name=\"Rows\" kind=\"masterData\" "
                   "dataSet=\"D\" height=\"100\"/><band kind=\"pageFooter\" height=\"400\"/>"),
            "带区 Rows 高 100，放不进页眉和页脚之间"},
        {"field in a page header",
            inPage("<band kind=\"pageHeader\" height=\"10\"><text x=\"0\" y=\"0\" width=\"1\" "
                   "height=\"1\">[D.\"a\"]</text></band>"),
            "不在绑定数据集的带区"},
        {"summary field of another data set",
            inPage("<band kind=\"reportSummary\" dataSet=\"S\" height=\"10\"><text x=\"0\" y=\"0\" "
                   "width=\"1\" height=\"1\">[D.\"a\"]</text></band>"),
            "绑定的是 S"},
        {"bad boolean",
            inPage("<band kind=\"reportTitle\" height=\"10\"><text x=\"0\" y=\"0\" width=\"1\" height=\"1\" "
                   "bold=\"yes\">a</text></band>"),
            "true 或 false"},
        {"empty font name",
            inPage("<band kind=\"reportTitle\" height=\"10\"><text x=\"0\" y=\"0\" width=\"1\" height=\"1\" "
                   "font=\"\">a</text></band>"),
            "font 为空"},
        {"bad alignment",
            inPage("<band kind=\"reportTitle\" height=\"10\"><text x=\"0\" y=\"0\" width=\"1\" height=\"1\" "
                   "align=\"middle\">a</text></band>"),
            "align"},
        {"element in a text",
            inPage("<band kind=\"reportTitle\" height=\"10\"><text x=\"0\" y=\"0\" width=\"1\" "
                   "height=\"1\"><b>a</b></text></band>"),
            "不是有效的 XML"},
        {"unknown expression",
            inPage("<band kind=\"reportTitle\" height=\"10\"><text x=\"0\" y=\"0\" width=\"1\" "
                   "height=\"1\">[PageCount]</text></band>"),
            "未知的表达式"},
        {"unterminated expression",
            inPage("<band kind=\"masterData\" dataSet=\"D\" height=\"10\"><text x=\"0\" y=\"0\" width=\"1\" "
                   "height=\"1\">[D.\"a\"</text></band>"),
            "没有对应"},
        {"field outside a data band",
            inPage("<band kind=\"reportTitle\" height=\"10\"><text x=\"0\" y=\"0\" width=\"1\" "
                   "height=\"1\">[D.\"a\"]</text></band>"),
            "不在绑定数据集的带区"},
        {"field of another data set",
            inPage("<band kind=\"masterData\" dataSet=\"D\" height=\"10\"><text x=\"0\" y=\"0\" width=\"1\" "
                   "height=\"1\">[E.\"a\"]</text></band>"),
            "绑定的是 D"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The same path is rewritten for each case, and its full text is looked for in the message.
    const QString path = dir.filePath(QStringLiteral("Print.fr3"));
    for (const DamagedCase &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test::writeFile(path, c.xml));
        Report report;
        // A try block instead of EXPECT_THROW, because the message itself has to be examined.
        try {
            report.loadFromFile(path);
            // ADD_FAILURE records the failure and carries on, where FAIL would leave the test and
            // skip the remaining cases.
            ADD_FAILURE() << "loaded without complaint";
        } catch (const TemplateError &e) {
            EXPECT_THAT(e.what(), HasSubstr(path.toStdString()));
            EXPECT_THAT(e.what(), HasSubstr(c.reason));
        }
        // A report whose template failed to load prepares nothing and does not claim it is missing.
        report.prepare(QDateTime::currentDateTime());
        // No pages at all, unlike a report whose template file does not exist, which prepares one
        // page.
        EXPECT_EQ(report.pageCount(), 0);
        EXPECT_FALSE(report.isTemplateMissing());
    }
}

TEST(ReportDamagedTemplate, MessageGivesTheLine)
{
    Report report;
    try {
        report.loadFromData(inPage("<band kind=\"reportTitle\" height=\"10\">\n<line x=\"0\" y=\"oops\"/></band>"),
            QStringLiteral("t.fr3"));
        FAIL() << "loaded without complaint";
    } catch (const TemplateError &e) {
        EXPECT_THAT(e.what(), HasSubstr("第 5 行"));
    }
}

// A path that does not exist just returns false, but one that exists and can't be read as a
// template file must throw, so that it isn't taken for a missing template.
TEST(ReportDamagedTemplate, FolderInsteadOfFileIsAnError)
{
    QTemporaryDir dir;
    Report report;
    EXPECT_THROW(report.loadFromFile(dir.path()), TemplateError);
}

// Checks the limit from both sides, for files and for bytes in memory. XML allows blanks after the
// root element, so size is the only thing wrong with the refused inputs.
TEST(ReportDamagedTemplate, OversizedFileIsRefusedWithItsName)
{
    // A valid template padded with blanks after its root element, then (for the huge file)
    // stretched to its size without writing the bytes.
    const struct
    {
        const char *what;
        // The size of the file on disk. The bytes held in memory stop at one more than the limit,
        // even for the largest case.
        qint64 size;
        bool loads;
    } cases[] = {
        {"exactly the largest size", kMaxTemplateBytes, true},
        {"one byte more", kMaxTemplateBytes + 1, false},
        {"hundreds of megabytes", qint64(400) * 1024 * 1024, false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Print.fr3"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A page without bands is a valid template, as the case that loads confirms.
        QByteArray xml = inPage("");
        // Pads to the wanted size but never beyond the limit plus one. The first two cases get
        // exactly their own size; the 400 MB case gets the same bytes as the second and is
        // stretched on disk afterwards.
        xml.append(QByteArray(std::min(c.size, kMaxTemplateBytes + 1) - xml.size(), ' '));
        ASSERT_TRUE(test::writeFile(path, xml));
        // Must follow the write, since it works on the existing file. It changes nothing in the
        // first two cases, where the file already has that size.
        ASSERT_TRUE(QFile::resize(path, c.size));
        Report report;
        if (c.loads) {
            EXPECT_NO_THROW(report.loadFromFile(path));
            // The limit is inclusive for loadFromData too. The path passed here serves as the name
            // of the data.
            EXPECT_NO_THROW(report.loadFromData(xml, path));
            continue;
        }
        try {
            report.loadFromFile(path);
            ADD_FAILURE() << "loaded without complaint";
        } catch (const TemplateError &e) {
            // The message has to name the file and give its size as the reason, so that an XML
            // error caused by the padding would not pass.
            EXPECT_THAT(e.what(), HasSubstr(path.toStdString()));
            EXPECT_THAT(e.what(), HasSubstr("文件太大"));
        }
        // In both refused cases xml is one byte over the limit, so this checks the in-memory limit
        // at its edge, whatever the size on disk.
        EXPECT_THROW(report.loadFromData(xml, path), TemplateError);
    }
}
