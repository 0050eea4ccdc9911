#pragma once
// The report template as read from its XML file (see Data/Bet.fr3 for the whole format;
// Data/Print.fr3 uses its older part).
//
// Lengths are report units of 1/96 inch (about 3.7795 per millimetre) unless a name says
// millimetres. x is measured from the left margin; y from the top of the object's band, or,
// for objects that belong to the page itself, from the top margin.

#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <stdexcept>

namespace report {

// Any fault the report engine reports; what() is a sentence meant for the user.
class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A template file that cannot be used: not XML, unknown elements or attributes, bad numbers.
class TemplateError : public Error
{
public:
    using Error::Error;
};

// The bound data does not match the template (a data set or field it names is missing).
class DataError : public Error
{
public:
    using Error::Error;
};

inline constexpr double kUnitsPerMm = 96.0 / 25.4;

// One piece of a text: plain characters, or something filled in when the report is prepared.
struct TextPart
{
    enum class Kind { Literal, Date, Time, Field, Page, TotalPages };
    Kind kind = Kind::Literal;
    QString value; // the characters of a literal, or the field name
    QString dataSet; // for a field: the data set it comes from
    friend bool operator==(const TextPart &, const TextPart &) = default;
};

// Splits a template text into its parts. "[Date]" and "[Time]" are the moment of printing,
// "[Set."field"]" is a field of the current record of data set Set, "[Page]" the number of
// the page the text lands on and "[TotalPages]" the number of pages of the whole report.
// Throws TemplateError (without a file name) for an unknown or unterminated expression.
QList<TextPart> parseText(const QString &text);

struct LineObject
{
    QString name;
    QPointF from; // (x, y)
    QPointF to; // (x + width, y + height)
    double penWidth = 1.0;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextObject
{
    QString name;
    QRectF rect;
    QString source; // the text as written in the template
    QList<TextPart> parts;
    QString fontFamily = QStringLiteral("Arial");
    int fontHeight = 13; // character height in report units (pixels at 96 dpi)
    bool bold = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool autoWidth = false; // the box takes the width of its text
    bool centerOnPage = false; // the box stays centred on the printable width
    bool wordWrap = false;
};

struct Band
{
    // ReportTitle prints once where it is written; MasterData once per record of its data
    // set; PageHeader at the top of every page (on the first page below the report titles
    // written before it); PageFooter at the bottom of every page; ReportSummary once, after
    // every other band of its page.
    enum class Kind { ReportTitle, MasterData, PageHeader, PageFooter, ReportSummary };
    QString name;
    Kind kind = Kind::ReportTitle;
    double height = 0.0;
    // The data set of a master data band, or the one whose first record a report summary
    // shows (optional there); empty for the other kinds.
    QString dataSet;
    QList<LineObject> lines;
    QList<TextObject> texts;
};

struct PageObjects
{
    enum class PrintOn { FirstPage, EveryPage };
    PrintOn printOn = PrintOn::FirstPage;
    QList<LineObject> lines;
    QList<TextObject> texts;
};

struct TemplatePage
{
    QString name;
    QSizeF paperMm {180.0, 240.0}; // as the sheet is seen in its orientation
    bool landscape = false;
    QMarginsF marginsMm {10.0, 10.0, 10.0, 10.0};
    QList<PageObjects> objects; // objects of the page itself, outside the bands
    QList<Band> bands;

    double printableWidth() const { return (paperMm.width() - marginsMm.left() - marginsMm.right()) * kUnitsPerMm; }
    double printableHeight() const { return (paperMm.height() - marginsMm.top() - marginsMm.bottom()) * kUnitsPerMm; }
};

struct Template
{
    QList<TemplatePage> pages;
};

// The largest template file read. The bet sheet takes a few kilobytes; a file of hundreds of
// megabytes would hold printing up for a long time and take far more memory than its size.
inline constexpr qint64 kMaxTemplateBytes = qint64 {1024} * 1024;

// Throws TemplateError naming fileName when a template of `bytes` bytes is too large to read.
void checkTemplateSize(qint64 bytes, const QString &fileName);

// Reads a template from XML text; fileName only labels the error messages. Text longer than
// kMaxTemplateBytes is refused (see checkTemplateSize).
Template parseTemplate(const QByteArray &xml, const QString &fileName);

} // namespace report
