#pragma once
// The bet-sheet report: reads a band template, lays its bands out on pages for the bound
// data sets, and draws the pages with QPainter on any paged device (print preview, printer,
// PDF). At each print the caller does:
//
//     report.clear();
//     report.clearDataSets();
//     report.loadFromFile(path);          // false: the file is missing (the report then says so)
//     report.addDataSet(tickets);         // named "frxDs": zhu, red1..red6, blue
//     report.prepare(QDateTime::currentDateTime());
//     report.configure(printer);          // paper of the template, drawing over the whole sheet
//     ... report.render(printer) from QPrintPreviewDialog::paintRequested, or renderToPdf().

#include "report/Template.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

namespace report {

struct DataSet
{
    QString userName; // the name the template uses, e.g. "frxDs"
    QStringList fields; // field names, in the order of each record's values
    QList<QStringList> records;
};

// One band as placed on a prepared page.
struct PlacedBand
{
    QString name;
    Band::Kind kind = Band::Kind::ReportTitle;
    double top = 0.0; // from the top margin, report units
    int record = -1; // index of the data record it shows, -1 for bands without data
};

struct PlacedLine
{
    QLineF line; // report units from the top-left margin corner
    double penWidth = 1.0;
};

struct PlacedText
{
    QRectF rect; // report units from the top-left margin corner
    QString text;
    int style = 0; // index into Report::textStyles()
};

struct TextStyle
{
    QFont font;
    int flags = 0; // Qt::AlignmentFlag | Qt::TextFlag
};

struct PreparedPage
{
    int templatePage = -1; // -1: the page saying the template file is missing
    QList<PlacedBand> bands;
    QList<PlacedLine> lines;
    QList<PlacedText> texts;

    int dataRows() const; // master data bands on this page
};

class Report
{
public:
    // Forgets the template and the prepared pages (the data sets stay).
    void clear();
    void clearDataSets();

    // Reads the template. Returns false when the file does not exist: the report is then
    // empty and prepare() makes a single page saying the template is missing. Throws
    // TemplateError, naming the file and the fault, when the file cannot be used.
    bool loadFromFile(const QString &path);
    // The same from XML text; label names the template in error messages.
    void loadFromData(const QByteArray &xml, const QString &label);

    // Binds a data set to the bands that name it (replacing one of the same name).
    void addDataSet(const DataSet &dataSet);

    // Lays out the pages; now fills [Date] and [Time], and once every page is laid out [Page]
    // and [TotalPages]. Throws DataError when a data set or field the template names is not
    // bound.
    void prepare(const QDateTime &now);

    int pageCount() const { return int(m_pages.size()); }
    const QList<PreparedPage> &pages() const { return m_pages; }
    const QList<TextStyle> &textStyles() const { return m_styles; }
    const Template &layoutTemplate() const { return m_template; }
    bool isTemplateMissing() const { return m_missing; }
    QString missingTemplateMessage() const;

    // The sheet of one prepared page (or of the template's first page): its paper, in full-page
    // mode with no device margins, as the engine draws the margins itself.
    QPageLayout pageLayout(int page = 0) const;

    // Sets the paper of the template on a printer or PDF writer. A printer must also be
    // told to let drawing cover the whole sheet (QPrinter::setFullPage). Call before
    // painting starts.
    void configure(QPagedPaintDevice &device) const;

    // Configures the device, paints every prepared page on it and ends. False when painting
    // cannot start (e.g. the printer or file cannot be opened).
    bool render(QPagedPaintDevice &device) const;
    // Paints every prepared page with a painter already active on the device.
    void render(QPainter &painter, QPagedPaintDevice &device) const;
    // Paints one prepared page; the painter works in report units (1/96 inch) with its origin
    // at the top-left corner of the sheet.
    void paintPage(QPainter &painter, int page) const;

    // Writes the prepared pages to a PDF file. On failure returns false with a message.
    bool renderToPdf(const QString &fileName, QString *error = nullptr) const;

private:
    int styleFor(const TextObject &text);
    void layoutPage(int templatePage);

    Template m_template;
    bool m_missing = false;
    QString m_path;
    QHash<QString, DataSet> m_dataSets;
    QList<PreparedPage> m_pages;
    QList<TextStyle> m_styles;
};

} // namespace report
