#include "report/Report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include <algorithm>

namespace report {

namespace {

// A band fits while its bottom is within this much of the printable height; absorbs the
// rounding of lengths written with a few decimals.
constexpr double kFitTolerance = 1e-6;

int alignmentFlags(const TextObject &text)
{
    int flags = Qt::TextDontClip;
    switch (text.hAlign) {
    case HAlign::Left:
        flags |= Qt::AlignLeft;
        break;
    case HAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    case HAlign::Right:
        flags |= Qt::AlignRight;
        break;
    }
    switch (text.vAlign) {
    case VAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case VAlign::Center:
        flags |= Qt::AlignVCenter;
        break;
    case VAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    }
    if (text.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

QFont makeFont(const QString &family, int pixelHeight, bool bold)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif); // another sans-serif face where the named one is missing
    font.setPixelSize(pixelHeight); // in report units: the painter scales it with the page
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting); // the same widths at every resolution
    return font;
}

// What a text is filled in with besides the record: the moment of printing and the page.
struct Fill
{
    QString date;
    QString time;
    int page = 0; // counts from 1 over the whole report
    int totalPages = 0;
};

// A text object's parts joined for one record. fieldIndex maps each field part to the
// position of its value in the record.
QString resolve(const TextObject &text, const QList<int> &fieldIndex, const QStringList *record, const Fill &fill)
{
    // The texts of a data row are mostly a single field: its value is shared, not copied.
    if (text.parts.size() == 1) {
        const TextPart &only = text.parts.front();
        if (only.kind == TextPart::Kind::Literal)
            return only.value;
        if (only.kind == TextPart::Kind::Field)
            return record ? record->value(fieldIndex.value(0)) : QString();
    }
    QString result;
    qsizetype field = 0;
    for (const TextPart &part : text.parts) {
        switch (part.kind) {
        case TextPart::Kind::Literal:
            result += part.value;
            break;
        case TextPart::Kind::Date:
            result += fill.date;
            break;
        case TextPart::Kind::Time:
            result += fill.time;
            break;
        case TextPart::Kind::Field:
            if (record)
                result += record->value(fieldIndex.value(field));
            ++field;
            break;
        case TextPart::Kind::Page:
            result += QString::number(fill.page);
            break;
        case TextPart::Kind::TotalPages:
            result += QString::number(fill.totalPages);
            break;
        }
    }
    return result;
}

bool needsTotalPages(const TextObject &text)
{
    return std::any_of(text.parts.begin(), text.parts.end(),
        [](const TextPart &part) { return part.kind == TextPart::Kind::TotalPages; });
}

QPageLayout layoutOf(const TemplatePage &page)
{
    const QSizeF portrait(
        std::min(page.paperMm.width(), page.paperMm.height()), std::max(page.paperMm.width(), page.paperMm.height()));
    const QPageSize size(portrait, QPageSize::Millimeter,
        QStringLiteral("%1 × %2 mm").arg(page.paperMm.width()).arg(page.paperMm.height()), QPageSize::ExactMatch);
    QPageLayout layout(
        size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

} // namespace

int PreparedPage::dataRows() const
{
    return int(std::count_if(
        bands.begin(), bands.end(), [](const PlacedBand &b) { return b.kind == Band::Kind::MasterData; }));
}

void Report::clear()
{
    m_template = {};
    m_missing = false;
    m_path.clear();
    m_pages.clear();
    m_styles.clear();
}

void Report::clearDataSets()
{
    m_dataSets.clear();
}

bool Report::loadFromFile(const QString &path)
{
    clear();
    m_path = path;
    QFileInfo info(path);
    if (!info.exists()) {
        m_missing = true;
        return false;
    }
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        throw TemplateError(QStringLiteral("报表模板文件无法读取：%1（%2）")
                                .arg(path, info.isDir() ? QStringLiteral("这是一个文件夹") : file.errorString())
                                .toStdString());
    // Refused before reading: a huge file would take long and much memory to read whole.
    checkTemplateSize(file.size(), path);
    // At most one byte more than a template may have, so that a file that grew meanwhile (or
    // a device without a size) is refused as well instead of being read without end.
    loadFromData(file.read(kMaxTemplateBytes + 1), path);
    return true;
}

void Report::loadFromData(const QByteArray &xml, const QString &label)
{
    clear();
    m_path = label;
    m_template = parseTemplate(xml, label);
}

void Report::addDataSet(const DataSet &dataSet)
{
    m_dataSets.insert(dataSet.userName, dataSet);
}

QString Report::missingTemplateMessage() const
{
    return QStringLiteral("找不到报表模板文件：%1").arg(QDir::toNativeSeparators(m_path));
}

int Report::styleFor(const TextObject &text)
{
    const int flags = alignmentFlags(text);
    const QFont font = makeFont(text.fontFamily, text.fontHeight, text.bold);
    for (int i = 0; i < m_styles.size(); ++i) {
        if (m_styles[i].flags == flags && m_styles[i].font == font)
            return i;
    }
    m_styles.append({font, flags});
    return int(m_styles.size() - 1);
}

void Report::prepare(const QDateTime &now)
{
    m_pages.clear();
    m_styles.clear();

    if (m_missing) {
        PreparedPage page;
        const TemplatePage paper;
        TextObject message;
        message.hAlign = HAlign::Center;
        message.vAlign = VAlign::Center;
        message.wordWrap = true;
        message.fontHeight = 16;
        message.bold = true;
        page.texts.append({QRectF(0, 0, paper.printableWidth(), paper.printableHeight()), missingTemplateMessage(),
            styleFor(message)});
        m_pages.append(page);
        return;
    }

    const QLocale locale = QLocale::system();
    Fill fill;
    fill.date = locale.toString(now.date(), QLocale::ShortFormat);
    fill.time = locale.toString(now.time(), QLocale::ShortFormat);

    // Texts naming [TotalPages] are filled in once every page is laid out.
    struct Deferred
    {
        int page;
        qsizetype text;
        const TextObject *object;
        QList<int> fieldIndex;
        const QStringList *record;
        double pageWidth; // > 0 for objects of the page itself, which may size themselves
    };
    QList<Deferred> deferred;

    // The box of an object of the page itself once its text is known.
    const auto shapePageText = [this](PlacedText &placed, const TextObject &text, double pageWidth) {
        const TextStyle &style = m_styles[placed.style];
        if (text.autoWidth) {
            const QFontMetricsF metrics(style.font);
            placed.rect.setWidth(metrics.boundingRect(QRectF(), style.flags, placed.text).width());
        }
        if (text.centerOnPage)
            placed.rect.moveLeft((pageWidth - placed.rect.width()) / 2.0);
    };

    for (int t = 0; t < m_template.pages.size(); ++t) {
        const TemplatePage &tp = m_template.pages[t];
        const double pageHeight = tp.printableHeight();
        const double pageWidth = tp.printableWidth();

        // Styles and field positions are worked out once per object, not per record.
        struct BandPlan
        {
            const Band *band;
            const DataSet *data = nullptr;
            QList<int> styles;
            QList<QList<int>> fieldIndex; // per text
            QList<bool> deferred; // per text: it names [TotalPages]
            int written = 0; // its place among the bands of the template page
        };
        QList<BandPlan> plans;
        for (const Band &band : tp.bands) {
            BandPlan plan {&band, nullptr, {}, {}, {}, int(plans.size())};
            if (!band.dataSet.isEmpty()) {
                const auto it = m_dataSets.constFind(band.dataSet);
                if (it == m_dataSets.constEnd())
                    throw DataError(QStringLiteral("报表的带区 %1 需要数据集 %2，但没有提供")
                                        .arg(band.name, band.dataSet)
                                        .toStdString());
                plan.data = &*it;
            }
            for (const TextObject &text : band.texts) {
                plan.styles.append(styleFor(text));
                QList<int> indexes;
                for (const TextPart &part : text.parts) {
                    if (part.kind != TextPart::Kind::Field)
                        continue;
                    const int index = plan.data ? int(plan.data->fields.indexOf(part.value)) : -1;
                    if (index < 0)
                        throw DataError(
                            QStringLiteral("数据集 %1 没有字段 %2").arg(part.dataSet, part.value).toStdString());
                    indexes.append(index);
                }
                plan.fieldIndex.append(indexes);
                plan.deferred.append(needsTotalPages(text));
            }
            plans.append(plan);
        }

        // Headers and footers frame every page; the rest flows down the pages in the order
        // written, the report summaries last.
        QList<const BandPlan *> headers;
        QList<const BandPlan *> footers;
        QList<const BandPlan *> flow;
        QList<const BandPlan *> summaries;
        double headerHeight = 0.0;
        double footerHeight = 0.0;
        for (const BandPlan &plan : std::as_const(plans)) {
            switch (plan.band->kind) {
            case Band::Kind::PageHeader:
                headers.append(&plan);
                headerHeight += plan.band->height;
                break;
            case Band::Kind::PageFooter:
                footers.append(&plan);
                footerHeight += plan.band->height;
                break;
            case Band::Kind::ReportSummary:
                summaries.append(&plan);
                break;
            case Band::Kind::ReportTitle:
            case Band::Kind::MasterData:
                flow.append(&plan);
                break;
            }
        }
        flow.append(summaries);
        const int firstHeader = headers.isEmpty() ? -1 : headers.front()->written;
        const double bottom = pageHeight - footerHeight;

        struct ObjectsPlan
        {
            const PageObjects *objects;
            QList<int> styles;
        };
        QList<ObjectsPlan> objectPlans;
        for (const PageObjects &objects : tp.objects) {
            ObjectsPlan plan {&objects, {}};
            for (const TextObject &text : objects.texts)
                plan.styles.append(styleFor(text));
            objectPlans.append(plan);
        }

        double y = 0.0;
        bool headerDue = false; // on the first page the headers wait for the titles above them

        auto placeBand = [&](const BandPlan &plan, int record, double top) {
            PreparedPage &page = m_pages.back();
            fill.page = int(m_pages.size());
            const Band &band = *plan.band;
            page.bands.append({band.name, band.kind, top, record});
            const QPointF offset(0.0, top);
            for (const LineObject &line : band.lines)
                page.lines.append({QLineF(line.from + offset, line.to + offset), line.penWidth});
            const QStringList *values = record >= 0 ? &plan.data->records[record] : nullptr;
            for (int i = 0; i < band.texts.size(); ++i) {
                const TextObject &text = band.texts[i];
                if (plan.deferred[i]) {
                    deferred.append(
                        {int(m_pages.size() - 1), page.texts.size(), &text, plan.fieldIndex[i], values, 0.0});
                    page.texts.append({text.rect.translated(offset), QString(), plan.styles[i]});
                    continue;
                }
                page.texts.append(
                    {text.rect.translated(offset), resolve(text, plan.fieldIndex[i], values, fill), plan.styles[i]});
            }
        };
        auto placeHeaders = [&] {
            headerDue = false;
            for (const BandPlan *header : std::as_const(headers)) {
                placeBand(*header, -1, y);
                y += header->band->height;
            }
        };
        auto finishPage = [&] {
            double top = bottom;
            for (const BandPlan *footer : std::as_const(footers)) {
                placeBand(*footer, -1, top);
                top += footer->band->height;
            }
        };
        auto startPage = [&](bool first) {
            if (!first)
                finishPage();
            PreparedPage page;
            page.templatePage = t;
            fill.page = int(m_pages.size() + 1);
            if (!first) {
                // A page that follows holds about as much as the one before: room for that at
                // once keeps a sheet of thousands of pages from growing each list step by step.
                const PreparedPage &previous = m_pages.back();
                page.bands.reserve(previous.bands.size());
                page.lines.reserve(previous.lines.size());
                page.texts.reserve(previous.texts.size());
            }
            for (const ObjectsPlan &plan : std::as_const(objectPlans)) {
                if (!first && plan.objects->printOn == PageObjects::PrintOn::FirstPage)
                    continue;
                for (const LineObject &line : plan.objects->lines)
                    page.lines.append({QLineF(line.from, line.to), line.penWidth});
                for (int i = 0; i < plan.objects->texts.size(); ++i) {
                    const TextObject &text = plan.objects->texts[i];
                    if (needsTotalPages(text)) {
                        deferred.append({int(m_pages.size()), page.texts.size(), &text, {}, nullptr, pageWidth});
                        page.texts.append({text.rect, QString(), plan.styles[i]});
                        continue;
                    }
                    PlacedText placed {text.rect, resolve(text, {}, nullptr, fill), plan.styles[i]};
                    shapePageText(placed, text, pageWidth);
                    page.texts.append(placed);
                }
            }
            m_pages.append(page);
            y = 0.0;
            if (first)
                headerDue = !headers.isEmpty();
            else
                placeHeaders();
        };
        // The headers of the first page, on the next page when the titles left no room.
        auto placeDueHeaders = [&] {
            if (y + headerHeight > bottom + kFitTolerance)
                startPage(false);
            else
                placeHeaders();
        };
        auto place = [&](const BandPlan &plan, int record) {
            const Band &band = *plan.band;
            if (headerDue && (band.kind != Band::Kind::ReportTitle || plan.written > firstHeader))
                placeDueHeaders();
            if (y + band.height > bottom + kFitTolerance)
                startPage(false);
            placeBand(plan, record, y);
            y += band.height;
        };

        startPage(true);
        for (const BandPlan *plan : std::as_const(flow)) {
            if (plan->band->kind == Band::Kind::MasterData) {
                for (int r = 0; r < plan->data->records.size(); ++r)
                    place(*plan, r);
            } else {
                // A report summary shows the first record of its data set, if it has one.
                place(*plan, plan->data && !plan->data->records.isEmpty() ? 0 : -1);
            }
        }
        if (headerDue)
            placeDueHeaders();
        finishPage();
    }

    fill.totalPages = int(m_pages.size());
    for (const Deferred &d : std::as_const(deferred)) {
        fill.page = d.page + 1;
        PlacedText &placed = m_pages[d.page].texts[d.text];
        placed.text = resolve(*d.object, d.fieldIndex, d.record, fill);
        if (d.pageWidth > 0.0)
            shapePageText(placed, *d.object, d.pageWidth);
    }
}

QPageLayout Report::pageLayout(int page) const
{
    if (page >= 0 && page < m_pages.size() && m_pages[page].templatePage >= 0)
        return layoutOf(m_template.pages[m_pages[page].templatePage]);
    if (!m_missing && !m_template.pages.isEmpty())
        return layoutOf(m_template.pages.front());
    return layoutOf(TemplatePage {});
}

void Report::configure(QPagedPaintDevice &device) const
{
    device.setPageLayout(pageLayout(0));
}

void Report::paintPage(QPainter &painter, int index) const
{
    if (index < 0 || index >= m_pages.size())
        return;
    const PreparedPage &page = m_pages[index];
    static const TemplatePage defaultPaper;
    const TemplatePage &paper = page.templatePage >= 0 ? m_template.pages[page.templatePage] : defaultPaper;

    painter.save();
    painter.translate(paper.marginsMm.left() * kUnitsPerMm, paper.marginsMm.top() * kUnitsPerMm);
    QPen pen(Qt::black);
    pen.setCapStyle(Qt::FlatCap);
    double penWidth = -1.0; // no line has it, so the first line sets the pen
    for (const PlacedLine &line : page.lines) {
        if (line.penWidth != penWidth) {
            penWidth = line.penWidth;
            pen.setWidthF(penWidth);
            painter.setPen(pen);
        }
        painter.drawLine(line.line);
    }
    painter.setPen(Qt::black);
    int style = -1;
    for (const PlacedText &text : page.texts) {
        if (text.text.isEmpty())
            continue;
        if (text.style != style) {
            style = text.style;
            painter.setFont(m_styles[style].font);
        }
        painter.drawText(text.rect, m_styles[style].flags, text.text);
    }
    painter.restore();
}

void Report::render(QPainter &painter, QPagedPaintDevice &device) const
{
    const QTransform base = painter.worldTransform();
    const double sx = device.logicalDpiX() / 96.0;
    const double sy = device.logicalDpiY() / 96.0;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (i > 0) {
            const QPageLayout wanted = pageLayout(i);
            if (!wanted.isEquivalentTo(device.pageLayout()))
                device.setPageLayout(wanted);
            device.newPage();
        }
        // Where the device puts the painter's origin: the sheet's corner in full-page mode,
        // otherwise the corner of its own margins.
        const QPointF origin = device.pageLayout().paintRect(QPageLayout::Millimeter).topLeft() * kUnitsPerMm;
        QTransform page = QTransform::fromScale(sx, sy);
        page.translate(-origin.x(), -origin.y());
        painter.setWorldTransform(page * base);
        paintPage(painter, i);
    }
    painter.setWorldTransform(base);
}

bool Report::render(QPagedPaintDevice &device) const
{
    configure(device);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    render(painter, device);
    return painter.end();
}

bool Report::renderToPdf(const QString &fileName, QString *error) const
{
    QPdfWriter writer(fileName);
    writer.setTitle(QStringLiteral("投注单"));
    writer.setCreator(QStringLiteral("双色球旋转矩阵"));
    writer.setResolution(600);
    if (!render(writer)) {
        if (error)
            *error = QStringLiteral("无法写入 PDF 文件：%1").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    return true;
}

} // namespace report
