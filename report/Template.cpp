/*
 * Turns the XML of a report template into a Template: pages holding page objects and bands, which
 * in turn hold lines and texts split into parts. A single forward-only reader is the state shared
 * by the reading methods, which descend with the nesting of the elements; a method starts on its
 * element's start tag and must leave the reader on the matching end tag, or its caller's loop
 * loses its place. Faults end the run with a TemplateError, so a caller gets a whole template or
 * none. Sizes, data set bindings and room for bands are checked here because the layout in
 * Report::prepare relies on them.
 */
#include "report/Template.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>
#include <optional>

namespace report {

namespace {

// Lengths beyond this (about 26 m) are typing errors, not designs.
constexpr double kMaxLength = 100000.0;
// The rounding of lengths written with a few decimals, as the layout allows it.
constexpr double kRoomTolerance = 1e-6;

// Splits a text into literals and bracketed expressions, in order: "No. [Page]/[TotalPages]" gives
// the literal "No. ", Page, the literal "/" and TotalPages. A fault is reported by filling reason
// and returning no parts, so the caller can add the file and line. reason must point to an empty
// string, since its being filled is the sign of failure.
QList<TextPart> parseTextOrThrow(const QString &text, QString *reason)
{
    // Matches the text between the brackets as a whole: a plain identifier, a dot with optional
    // blanks around it, and a quoted name. frxDs."red1" gives the data set frxDs and the field
    // red1.
    static const QRegularExpression fieldRef(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*\\.\\s*\"([^\"]+)\"$"));
    QList<TextPart> parts;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('[')) {
            literal.append(c);
            ++i;
            continue;
        }
        // The first "]" ends the expression, so brackets cannot nest and a field name cannot
        // contain one. A "]" outside an expression is plain text.
        const qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
        if (close < 0) {
            *reason = QStringLiteral("文本“%1”中的“[”没有对应的“]”").arg(text);
            return {};
        }
        // With "a[Page]", i is 1 and close is 6, so the four characters from 2 on are taken.
        // Blanks just inside the brackets do not matter.
        const QString inner = text.mid(i + 1, close - i - 1).trimmed();
        TextPart part;
        if (inner == QLatin1String("Date")) {
            part.kind = TextPart::Kind::Date;
        } else if (inner == QLatin1String("Time")) {
            part.kind = TextPart::Kind::Time;
        } else if (inner == QLatin1String("Page")) {
            part.kind = TextPart::Kind::Page;
        } else if (inner == QLatin1String("TotalPages")) {
            part.kind = TextPart::Kind::TotalPages;
        } else if (const auto m = fieldRef.match(inner); m.hasMatch()) {
            part.kind = TextPart::Kind::Field;
            part.dataSet = m.captured(1);
            part.value = m.captured(2);
        } else {
            *reason = QStringLiteral("文本“%1”中有未知的表达式“[%2]”").arg(text, inner);
            return {};
        }
        // The literal collected so far stands before the expression, so it goes in first. Empty
        // ones are left out: a text that is just one field then has exactly one part, the case
        // resolve() in the report answers without joining strings.
        if (!literal.isEmpty()) {
            parts.append({TextPart::Kind::Literal, literal, {}});
            literal.clear();
        }
        parts.append(part);
        i = close + 1;
    }
    if (!literal.isEmpty())
        parts.append({TextPart::Kind::Literal, literal, {}});
    return parts;
}

// Reads one template; every fault becomes a TemplateError naming the file and the line.
class Parser
{
public:
    Parser(const QByteArray &xml, const QString &fileName)
        : m_xml(xml)
        , m_fileName(fileName)
    {
    }

    // Works once per Parser, because the reader cannot go back. The root must be <report>, and at
    // least one page must follow.
    Template run()
    {
        Template result;
        if (!nextElement())
            fail(QStringLiteral("文件中没有任何元素"));
        if (m_xml.name() != QLatin1String("report"))
            fail(QStringLiteral("根元素应为 <report>，却是 <%1>").arg(m_xml.name().toString()));
        // A missing version reads as an empty string and is refused like a wrong one.
        const Attributes attrs = attributes({QStringLiteral("version")});
        if (attrs.value(QStringLiteral("version")) != QLatin1String("1"))
            fail(QStringLiteral("<report> 的 version 应为 \"1\""));
        while (nextChild()) {
            if (m_xml.name() == QLatin1String("page"))
                result.pages.append(readPage());
            else
                unknownElement(QStringLiteral("report"));
        }
        // Anything after the root element (a second root, stray text) is an XML error.
        while (!m_xml.atEnd() && !m_xml.hasError())
            m_xml.readNext();
        // The loop above ends at an error as well as at the end of the document; this tells the
        // two apart.
        checkXml();
        if (result.pages.isEmpty())
            fail(QStringLiteral("模板中没有页面 <page>"));
        return result;
    }

private:
    using Attributes = QHash<QString, QString>;

    // Without a line the reader's present position is named. Checks made after the reader has
    // moved on pass the line they noted earlier. It never returns, so callers need no value or
    // branch after it.
    [[noreturn]] void fail(const QString &reason, qint64 line = -1) const
    {
        if (line < 0)
            line = m_xml.lineNumber();
        const QString message
            = QStringLiteral("报表模板文件有误：%1（第 %2 行）：%3").arg(m_fileName).arg(line).arg(reason);
        throw TemplateError(message.toStdString());
    }

    // The XML reader records an error as a state instead of throwing, so this must follow a read
    // before its result is used.
    void checkXml() const
    {
        if (m_xml.hasError())
            fail(QStringLiteral("不是有效的 XML：%1").arg(m_xml.errorString()));
    }

    // Call it while the reader is still on the start tag of the unknown element, whose name goes
    // into the message.
    [[noreturn]] void unknownElement(const QString &parent) const
    {
        fail(QStringLiteral("<%1> 中有未知的元素 <%2>").arg(parent, m_xml.name().toString()));
    }

    // Moves to the next start element of the document (the root).
    bool nextElement()
    {
        // atEnd() is also true after an error, so malformed XML leaves the loop too and is
        // reported by checkXml() below.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                return true;
        }
        checkXml();
        return false;
    }

    // Moves to the next child element of the current element; false at its end. Text
    // between elements must be blank.
    bool nextChild()
    {
        // The reader must be on the parent's start tag or on the end tag of the child just read.
        // Only then does the next end tag belong to the parent and mean that there are no more
        // children.
        for (;;) {
            m_xml.readNext();
            checkXml();
            switch (m_xml.tokenType()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace())
                    fail(QStringLiteral("元素之间有多余的文字“%1”").arg(m_xml.text().toString().trimmed()));
                break;
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::Invalid:
                fail(QStringLiteral("文件意外结束"));
            default:
                break; // comments, processing instructions
            }
        }
    }

    // For elements that hold nothing: blanks and comments may stand inside, but a child or other
    // text is a fault. Leaves the reader on the end tag.
    void skipToEnd()
    {
        if (nextChild())
            unknownElement(m_xml.name().toString());
    }

    // Copies the attributes of the current start tag, so it has to run before any child is read. A
    // name outside allowed is a fault; a misspelt optional attribute would otherwise quietly take
    // its default.
    Attributes attributes(const QList<QString> &allowed) const
    {
        Attributes result;
        for (const QXmlStreamAttribute &a : m_xml.attributes()) {
            const QString name = a.qualifiedName().toString();
            if (!allowed.contains(name))
                fail(QStringLiteral("<%1> 不认识属性 %2").arg(m_xml.name().toString(), name));
            result.insert(name, a.value().toString());
        }
        return result;
    }

    // Asks only that the attribute is there; an empty value passes, and callers that need more
    // check it themselves.
    QString required(const Attributes &attrs, const QString &name) const
    {
        const auto it = attrs.find(name);
        if (it == attrs.end())
            fail(QStringLiteral("<%1> 缺少属性 %2").arg(m_xml.name().toString(), name));
        return *it;
    }

    // An empty fallback makes the attribute mandatory. The fallback itself is returned without a
    // range check, so it must lie within min and max, which are both allowed values.
    double number(const Attributes &attrs, const QString &name, std::optional<double> fallback,
        double min = -kMaxLength, double max = kMaxLength) const
    {
        if (!attrs.contains(name) && fallback)
            return *fallback;
        const QString text = required(attrs, name);
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value))
            fail(QStringLiteral("<%1> 的属性 %2=\"%3\" 不是数字").arg(m_xml.name().toString(), name, text));
        if (value < min || value > max)
            fail(QStringLiteral("<%1> 的属性 %2=\"%3\" 超出范围（%4 至 %5）")
                     .arg(m_xml.name().toString(), name, text)
                     .arg(min)
                     .arg(max));
        return value;
    }

    // Only the exact lower-case words count: "True" or "1" is a fault, not a silent false.
    bool boolean(const Attributes &attrs, const QString &name, bool fallback) const
    {
        const auto it = attrs.find(name);
        if (it == attrs.end())
            return fallback;
        if (*it == QLatin1String("true"))
            return true;
        if (*it == QLatin1String("false"))
            return false;
        fail(QStringLiteral("<%1> 的属性 %2=\"%3\" 应为 true 或 false").arg(m_xml.name().toString(), name, *it));
    }

    // One of the given words; the first is the default when the attribute is absent.
    int choice(const Attributes &attrs, const QString &name, const QStringList &words) const
    {
        const auto it = attrs.find(name);
        if (it == attrs.end())
            return 0;
        // Callers cast this index to an enum or compare it with 0 or 1, so reordering a word list
        // changes its meaning. The match is case-sensitive.
        const int index = int(words.indexOf(*it));
        if (index < 0)
            fail(QStringLiteral("<%1> 的属性 %2=\"%3\" 应为 %4 之一")
                     .arg(m_xml.name().toString(), name, *it, words.join(QStringLiteral("、"))));
        return index;
    }

    TemplatePage readPage()
    {
        // Noted now because the check of the bands runs when the reader already stands at the end
        // of the page element.
        const qint64 line = m_xml.lineNumber();
        const Attributes attrs = attributes({QStringLiteral("name"), QStringLiteral("paperWidthMm"),
            QStringLiteral("paperHeightMm"), QStringLiteral("orientation"), QStringLiteral("leftMarginMm"),
            QStringLiteral("topMarginMm"), QStringLiteral("rightMarginMm"), QStringLiteral("bottomMarginMm")});
        TemplatePage page;
        page.name = attrs.value(QStringLiteral("name"));
        const double width = number(attrs, QStringLiteral("paperWidthMm"), {}, 1.0, 10000.0);
        const double height = number(attrs, QStringLiteral("paperHeightMm"), {}, 1.0, 10000.0);
        page.paperMm = QSizeF(width, height);
        page.landscape
            = choice(attrs, QStringLiteral("orientation"), {QStringLiteral("portrait"), QStringLiteral("landscape")})
            == 1;
        // Width and height are given as the sheet is held, so 297 by 210 must say landscape and a
        // square sheet counts as portrait. The page layout later sorts the two sides and goes by
        // the flag alone, so a mismatch would turn the sheet.
        if (page.landscape != (width > height))
            fail(QStringLiteral("<page> 的纸张宽 %1 mm、高 %2 mm 与方向 %3 不符")
                     .arg(width)
                     .arg(height)
                     .arg(page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")));
        page.marginsMm = QMarginsF(number(attrs, QStringLiteral("leftMarginMm"), 10.0, 0.0, 10000.0),
            number(attrs, QStringLiteral("topMarginMm"), 10.0, 0.0, 10000.0),
            number(attrs, QStringLiteral("rightMarginMm"), 10.0, 0.0, 10000.0),
            number(attrs, QStringLiteral("bottomMarginMm"), 10.0, 0.0, 10000.0));
        // Margins can each be in range and still leave nothing together, such as 110 mm left and
        // 110 mm right on paper 210 mm wide.
        if (page.printableWidth() <= 0.0 || page.printableHeight() <= 0.0)
            fail(QStringLiteral("<page> 的页边距比纸张还大"), line);

        while (nextChild()) {
            if (m_xml.name() == QLatin1String("pageObjects"))
                page.objects.append(readPageObjects());
            else if (m_xml.name() == QLatin1String("band"))
                page.bands.append(readBand(page));
            else
                unknownElement(QStringLiteral("page"));
        }
        // Has to wait for the last band, as a header or footer may be written after the bands it
        // takes room from.
        checkRoomForBands(page, line);
        return page;
    }

    // Every page carries its headers and footers, so each other band must fit between them;
    // otherwise a band could never be placed and the pages would never end.
    void checkRoomForBands(const TemplatePage &page, qint64 line) const
    {
        double frame = 0.0;
        for (const Band &band : page.bands) {
            if (band.kind == Band::Kind::PageHeader || band.kind == Band::Kind::PageFooter)
                frame += band.height;
        }
        // Without headers and footers the whole printable height is free, and readBand() has
        // already checked each band against that.
        if (frame == 0.0)
            return;
        // With a printable height of 1000, a header of 60 and a footer of 40, the room is 900: a
        // band of 900 passes and one of 901 is refused.
        const double room = page.printableHeight() - frame;
        if (room < -kRoomTolerance)
            fail(
                QStringLiteral("页眉和页脚带区共高 %1，超过页面可打印的高度 %2").arg(frame).arg(page.printableHeight()),
                line);
        for (const Band &band : page.bands) {
            if (band.kind == Band::Kind::PageHeader || band.kind == Band::Kind::PageFooter)
                continue;
            if (band.height > room + kRoomTolerance)
                fail(QStringLiteral("带区 %1 高 %2，放不进页眉和页脚之间（只有 %3）")
                         .arg(band.name)
                         .arg(band.height)
                         .arg(room),
                    line);
        }
    }

    // Objects drawn on the page itself belong to no record, so their texts are read with an empty
    // data set name and a field in them is refused. Without printOn they appear on the first page
    // only.
    PageObjects readPageObjects()
    {
        const Attributes attrs = attributes({QStringLiteral("printOn")});
        PageObjects objects;
        objects.printOn
            = choice(attrs, QStringLiteral("printOn"), {QStringLiteral("firstPage"), QStringLiteral("everyPage")}) == 0
            ? PageObjects::PrintOn::FirstPage
            : PageObjects::PrintOn::EveryPage;
        while (nextChild()) {
            if (m_xml.name() == QLatin1String("line"))
                objects.lines.append(readLine());
            else if (m_xml.name() == QLatin1String("text"))
                objects.texts.append(readText(QString()));
            else
                unknownElement(QStringLiteral("pageObjects"));
        }
        return objects;
    }

    // Needs the paper and margins of page to be set already, since the height of the band is
    // measured against them.
    Band readBand(const TemplatePage &page)
    {
        const Attributes attrs = attributes(
            {QStringLiteral("name"), QStringLiteral("kind"), QStringLiteral("height"), QStringLiteral("dataSet")});
        Band band;
        band.name = attrs.value(QStringLiteral("name"));
        // choice() would take a missing kind for the first word, reportTitle; this makes it a
        // fault instead.
        required(attrs, QStringLiteral("kind"));
        // In the order of Band::Kind.
        band.kind = Band::Kind(choice(attrs, QStringLiteral("kind"),
            {QStringLiteral("reportTitle"), QStringLiteral("masterData"), QStringLiteral("pageHeader"),
                QStringLiteral("pageFooter"), QStringLiteral("reportSummary")}));
        band.height = number(attrs, QStringLiteral("height"), {}, 0.0);
        if (band.height > page.printableHeight() + 1e-6)
            fail(QStringLiteral("带区 %1 高 %2，超过页面可打印的高度 %3")
                     .arg(band.name)
                     .arg(band.height)
                     .arg(page.printableHeight()));
        // The layout reads the records of a master data band without asking whether it has a data
        // set, so a name is compulsory here. A summary may do without one, and the other kinds may
        // not have one.
        if (band.kind == Band::Kind::MasterData) {
            band.dataSet = required(attrs, QStringLiteral("dataSet"));
            if (band.dataSet.isEmpty())
                fail(QStringLiteral("数据带区 %1 的 dataSet 为空").arg(band.name));
        } else if (band.kind == Band::Kind::ReportSummary && attrs.contains(QStringLiteral("dataSet"))) {
            band.dataSet = attrs.value(QStringLiteral("dataSet"));
            if (band.dataSet.isEmpty())
                fail(QStringLiteral("总结带区 %1 的 dataSet 为空").arg(band.name));
        } else if (attrs.contains(QStringLiteral("dataSet"))) {
            fail(QStringLiteral("只有 masterData 和 reportSummary 带区才能绑定数据集"));
        }
        // The data set must be settled before the texts are read, as they are checked against it.
        while (nextChild()) {
            if (m_xml.name() == QLatin1String("line"))
                band.lines.append(readLine());
            else if (m_xml.name() == QLatin1String("text"))
                band.texts.append(readText(band.dataSet));
            else
                unknownElement(QStringLiteral("band"));
        }
        return band;
    }

    LineObject readLine()
    {
        const Attributes attrs = attributes({QStringLiteral("name"), QStringLiteral("x"), QStringLiteral("y"),
            QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("penWidth")});
        LineObject line;
        line.name = attrs.value(QStringLiteral("name"));
        const double x = number(attrs, QStringLiteral("x"), {});
        const double y = number(attrs, QStringLiteral("y"), {});
        line.from = QPointF(x, y);
        // Width and height are distances from the start point and may be negative. With x 10,
        // width 50 and no height, the line runs level from 10 to 60.
        line.to = QPointF(
            x + number(attrs, QStringLiteral("width"), 0.0), y + number(attrs, QStringLiteral("height"), 0.0));
        // Zero is allowed: Qt draws such a pen one device pixel wide at any scale.
        line.penWidth = number(attrs, QStringLiteral("penWidth"), 1.0, 0.0, 100.0);
        skipToEnd();
        return line;
    }

    // dataSet: the data set whose current record fields may name, empty where there is none.
    TextObject readText(const QString &dataSet)
    {
        const Attributes attrs = attributes({QStringLiteral("name"), QStringLiteral("x"), QStringLiteral("y"),
            QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("font"), QStringLiteral("fontHeight"),
            QStringLiteral("bold"), QStringLiteral("align"), QStringLiteral("valign"), QStringLiteral("autoWidth"),
            QStringLiteral("centerOnPage"), QStringLiteral("wordWrap")});
        TextObject text;
        text.name = attrs.value(QStringLiteral("name"));
        // The position may be negative, the size may not. Width is required even with autoWidth,
        // where the layout replaces it by the measured width.
        text.rect = QRectF(number(attrs, QStringLiteral("x"), {}), number(attrs, QStringLiteral("y"), {}),
            number(attrs, QStringLiteral("width"), {}, 0.0), number(attrs, QStringLiteral("height"), {}, 0.0));
        text.fontFamily = attrs.value(QStringLiteral("font"), QStringLiteral("Arial"));
        // An empty name names no font, and the print preview cannot record text in a font
        // without a family (Qt crashes).
        if (text.fontFamily.isEmpty())
            fail(QStringLiteral("文本 %1 的 font 为空").arg(text.name));
        // Fonts take a whole pixel size, so 12.5 becomes 13. The range is checked before rounding,
        // which keeps the result at 1 or more.
        text.fontHeight = int(std::lround(number(attrs, QStringLiteral("fontHeight"), 13.0, 1.0, 1000.0)));
        text.bold = boolean(attrs, QStringLiteral("bold"), false);
        // The index is cast straight to the enum, so the words must stay in the order of its
        // values; the same goes for valign.
        text.hAlign = HAlign(choice(attrs, QStringLiteral("align"),
            {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")}));
        text.vAlign = VAlign(choice(attrs, QStringLiteral("valign"),
            {QStringLiteral("top"), QStringLiteral("center"), QStringLiteral("bottom")}));
        text.autoWidth = boolean(attrs, QStringLiteral("autoWidth"), false);
        text.centerOnPage = boolean(attrs, QStringLiteral("centerOnPage"), false);
        text.wordWrap = boolean(attrs, QStringLiteral("wordWrap"), false);

        // Taken before the content is read, so that faults in a text of several lines name the
        // line where it starts.
        const qint64 line = m_xml.lineNumber();
        // A child element becomes a reader error, which checkXml() reports. On success the reader
        // is left on the end tag, as nextChild() expects. Blanks around the text are kept.
        text.source = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        checkXml();
        QString reason;
        text.parts = parseTextOrThrow(text.source, &reason);
        // An empty list of parts is no sign of a fault, because an empty text gives one too.
        if (!reason.isEmpty())
            fail(reason, line);
        for (const TextPart &part : std::as_const(text.parts)) {
            if (part.kind != TextPart::Kind::Field)
                continue;
            if (dataSet.isEmpty())
                fail(QStringLiteral("文本“%1”引用了数据集 %2，但它不在绑定数据集的带区中")
                         .arg(text.source, part.dataSet),
                    line);
            // The layout looks a field up by its name alone, in the data set of the band. Without
            // this check, a text naming another data set would print the value of a field of the
            // same name from the wrong one.
            if (part.dataSet != dataSet)
                fail(QStringLiteral("文本“%1”引用了数据集 %2，而它所在的带区绑定的是 %3")
                         .arg(text.source, part.dataSet, dataSet),
                    line);
        }
        return text;
    }

    // Its position is what the reading methods share; the const helpers look at the current
    // element without moving it.
    QXmlStreamReader m_xml;
    QString m_fileName;
};

} // namespace

// For a text on its own: the error carries only the reason, with no file or line.
QList<TextPart> parseText(const QString &text)
{
    QString reason;
    QList<TextPart> parts = parseTextOrThrow(text, &reason);
    if (!reason.isEmpty())
        throw TemplateError(reason.toStdString());
    return parts;
}

// Exactly the limit still passes. Report::loadFromFile() calls this before reading and then reads
// at most one byte over the limit, so an oversized file is still caught when the data comes
// through parseTemplate().
void checkTemplateSize(qint64 bytes, const QString &fileName)
{
    if (bytes > kMaxTemplateBytes)
        throw TemplateError(
            QStringLiteral("报表模板文件有误：%1：文件太大，模板文件不能超过 1 MB").arg(fileName).toStdString());
}

// The size is checked before any parsing, for data that did not come from a file as well. The
// Parser is made for this one run and dropped.
Template parseTemplate(const QByteArray &xml, const QString &fileName)
{
    checkTemplateSize(xml.size(), fileName);
    return Parser(xml, fileName).run();
}

} // namespace report
