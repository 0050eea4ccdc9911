// Fuzzes the bet-sheet template reader (report/Template.h) together with what the program
// does with a template it accepts: it lays the sheet out for a few records and draws it.
//
// Properties checked for every input:
//  - a template that is refused is refused with a TemplateError naming the file, nothing else;
//  - a template that is accepted, given data sets holding every field its texts name, lays
//    out without throwing: every band is placed, master-data bands once per record and in
//    order, report summaries after the rest, each within the printable height of its sheet,
//    a new sheet only when the band does not fit on the last one, every sheet with its page
//    footers at the bottom and every further sheet with its page headers at the top, and
//    every placed text has a text style;
//  - every prepared sheet draws without fault.

#include "FuzzSupport.h"

#include "report/Report.h"
#include "report/Template.h"

#include <QByteArray>
#include <QDateTime>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPicture>
#include <QStringList>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace {

const QString kLabel = QStringLiteral("fuzz.fr3");
constexpr int kRecords = 3;
// Report's own tolerance for a band that fits, plus room for nothing else.
constexpr double kFit = 1e-6 + 1e-9;

using report::Band;

// One data set per name a master-data band binds, with every field its texts name and
// kRecords records.
QHash<QString, report::DataSet> dataSetsFor(const report::Template &layout)
{
    QHash<QString, report::DataSet> sets;
    for (const report::TemplatePage &page : layout.pages) {
        for (const Band &band : page.bands) {
            if (band.dataSet.isEmpty()) // master data, or a report summary showing a record
                continue;
            report::DataSet &set = sets[band.dataSet];
            set.userName = band.dataSet;
            for (const report::TextObject &text : band.texts)
                for (const report::TextPart &part : text.parts)
                    if (part.kind == report::TextPart::Kind::Field && !set.fields.contains(part.value))
                        set.fields.append(part.value);
        }
    }
    for (report::DataSet &set : sets) {
        for (int r = 0; r < kRecords; ++r) {
            QStringList record;
            for (qsizetype f = 0; f < set.fields.size(); ++f)
                record.append(QStringLiteral("%1.%2").arg(r).arg(f));
            set.records.append(record);
        }
    }
    return sets;
}

std::string describe(const report::PlacedBand &band)
{
    return "band \"" + band.name.toStdString() + "\" record " + std::to_string(band.record) + " at "
        + std::to_string(band.top);
}

void checkLayout(const report::Report &sheet, const QHash<QString, report::DataSet> &sets)
{
    const report::Template &layout = sheet.layoutTemplate();
    qsizetype p = 0;
    for (qsizetype t = 0; t < layout.pages.size(); ++t) {
        const report::TemplatePage &tp = layout.pages[t];
        const double height = tp.printableHeight();

        struct Placement
        {
            const Band *band;
            int record;
        };
        // The bands that flow down the sheets, report summaries last; the headers and footers
        // that frame every sheet.
        QList<Placement> expected;
        QList<Placement> summaries;
        QList<const Band *> headers;
        QList<const Band *> footers;
        double headerHeight = 0.0;
        double footerHeight = 0.0;
        for (const Band &band : tp.bands) {
            if (band.kind == Band::Kind::MasterData) {
                for (int r = 0; r < sets.value(band.dataSet).records.size(); ++r)
                    expected.append({&band, r});
            } else if (band.kind == Band::Kind::ReportSummary) {
                summaries.append(
                    {&band, band.dataSet.isEmpty() || sets.value(band.dataSet).records.isEmpty() ? -1 : 0});
            } else if (band.kind == Band::Kind::PageHeader) {
                headers.append(&band);
                headerHeight += band.height;
            } else if (band.kind == Band::Kind::PageFooter) {
                footers.append(&band);
                footerHeight += band.height;
            } else {
                expected.append({&band, -1});
            }
        }
        expected.append(summaries);
        const double bottom = height - footerHeight;

        fuzz::require(p < sheet.pageCount() && sheet.pages()[p].templatePage == t,
            "every template page gives at least one sheet", "template page " + std::to_string(t));
        qsizetype next = 0;
        double lastSheetEnd = 0.0;
        bool lastSheetHadHeaders = true;
        for (bool first = true; p < sheet.pageCount() && sheet.pages()[p].templatePage == t; ++p, first = false) {
            const report::PreparedPage &page = sheet.pages()[p];
            fuzz::require(first || !page.bands.isEmpty(), "a further sheet starts only for a band that did not fit");
            double y = 0.0;
            double footerTop = bottom;
            qsizetype headersSeen = 0;
            qsizetype footersSeen = 0;
            bool firstFlowBand = true;
            for (const report::PlacedBand &placed : page.bands) {
                const bool isHeader = placed.kind == Band::Kind::PageHeader;
                if (placed.kind == Band::Kind::PageFooter) {
                    // The footers close the sheet, in the order written, ending at its bottom.
                    fuzz::require(footersSeen < footers.size() && placed.name == footers[footersSeen]->name,
                        "every sheet carries its page footers once, in order", describe(placed));
                    fuzz::require(
                        std::abs(placed.top - footerTop) < 1e-6, "page footers stand at the bottom", describe(placed));
                    footerTop += footers[footersSeen++]->height;
                    continue;
                }
                fuzz::require(footersSeen == 0, "nothing follows the page footers", describe(placed));
                const Band *band = nullptr;
                if (isHeader) {
                    fuzz::require(headersSeen < headers.size() && placed.name == headers[headersSeen]->name,
                        "a sheet carries its page headers at most once, in order", describe(placed));
                    band = headers[headersSeen++];
                } else {
                    fuzz::require(
                        next < expected.size(), "no band is placed more often than it prints", describe(placed));
                    const Placement &e = expected[next++];
                    fuzz::require(
                        placed.name == e.band->name && placed.kind == e.band->kind && placed.record == e.record,
                        "bands are placed in template order, master-data bands once per record, summaries last",
                        describe(placed));
                    band = e.band;
                    if (!first && firstFlowBand && lastSheetHadHeaders)
                        fuzz::require(lastSheetEnd + band->height > bottom + 1e-6,
                            "a new sheet starts only when the band does not fit on the last", describe(placed));
                    if (!first && firstFlowBand)
                        fuzz::require(headersSeen == headers.size(), "a further sheet starts with its page headers",
                            describe(placed));
                    firstFlowBand = false;
                }
                fuzz::require(placed.top == y, "bands follow each other down the sheet", describe(placed));
                fuzz::require(placed.top + band->height <= bottom + kFit, "a band fits above the page footers",
                    describe(placed) + " height " + std::to_string(band->height) + " of " + std::to_string(bottom));
                y += band->height;
            }
            fuzz::require(footersSeen == footers.size(), "every sheet carries its page footers");
            fuzz::require(first || headersSeen == headers.size(), "every further sheet carries its page headers");
            // The first sheet's headers wait below its titles; they go on only when those leave no room.
            if (!first && !lastSheetHadHeaders)
                fuzz::require(lastSheetEnd + headerHeight > bottom + 1e-6,
                    "the page headers leave the first sheet only when they do not fit below the titles");
            lastSheetEnd = y;
            lastSheetHadHeaders = headersSeen == headers.size();
            for (const report::PlacedText &text : page.texts)
                fuzz::require(
                    text.style >= 0 && text.style < sheet.textStyles().size(), "every placed text has a text style");
        }
        fuzz::require(next == expected.size(), "every band is placed, master-data bands once per record");
    }
    fuzz::require(p == sheet.pageCount(), "sheets follow the template pages in order");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Laying out measures text, which needs a QGuiApplication; it lives as long as the process.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_template";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    report::Report sheet;
    try {
        sheet.loadFromData(xml, kLabel);
    } catch (const report::TemplateError &e) {
        fuzz::require(
            QString::fromUtf8(e.what()).contains(kLabel), "a refused template is named in the message", e.what());
        return 0;
    } catch (const std::exception &e) {
        fuzz::fail("reading a template throws nothing but TemplateError", e.what());
    }

    const QHash<QString, report::DataSet> sets = dataSetsFor(sheet.layoutTemplate());
    for (const report::DataSet &set : sets)
        sheet.addDataSet(set);
    try {
        sheet.prepare(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    } catch (const std::exception &e) {
        fuzz::fail("an accepted template lays out with the data sets it names", e.what());
    }
    checkLayout(sheet, sets);

    QPicture picture;
    QPainter painter(&picture);
    for (int i = 0; i < sheet.pageCount(); ++i) {
        fuzz::require(sheet.pageLayout(i).isValid(), "every sheet has a valid paper layout");
        sheet.paintPage(painter, i);
    }
    painter.end();
    return 0;
}
