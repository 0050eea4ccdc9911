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

// A text object's parts joined for one record. fieldIndex maps each field part to the
// position of its value in the record.
QString resolve(const TextObject &text, const QList<int> &fieldIndex, const QStringList *record, const QString &date,
    const QString &time)
{
    if (text.parts.size() == 1 && text.parts.front().kind == TextPart::Kind::Literal)
        return text.parts.front().value;
    QString result;
    qsizetype field = 0;
    for (const TextPart &part : text.parts) {
        switch (part.kind) {
        case TextPart::Kind::Literal:
            result += part.value;
            break;
        case TextPart::Kind::Date:
            result += date;
            break;
        case TextPart::Kind::Time:
            result += time;
            break;
        case TextPart::Kind::Field:
            if (record)
                result += record->value(fieldIndex.value(field));
            ++field;
            break;
        }
    }
    return result;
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
    const QString date = locale.toString(now.date(), QLocale::ShortFormat);
    const QString time = locale.toString(now.time(), QLocale::ShortFormat);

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
        };
        QList<BandPlan> plans;
        for (const Band &band : tp.bands) {
            BandPlan plan {&band, nullptr, {}, {}};
            if (band.kind == Band::Kind::MasterData) {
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
            }
            plans.append(plan);
        }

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
        auto startPage = [&](bool first) {
            PreparedPage page;
            page.templatePage = t;
            for (const ObjectsPlan &plan : std::as_const(objectPlans)) {
                if (!first && plan.objects->printOn == PageObjects::PrintOn::FirstPage)
                    continue;
                for (const LineObject &line : plan.objects->lines)
                    page.lines.append({QLineF(line.from, line.to), line.penWidth});
                for (int i = 0; i < plan.objects->texts.size(); ++i) {
                    const TextObject &text = plan.objects->texts[i];
                    PlacedText placed {text.rect, resolve(text, {}, nullptr, date, time), plan.styles[i]};
                    const TextStyle &style = m_styles[placed.style];
                    if (text.autoWidth) {
                        const QFontMetricsF metrics(style.font);
                        placed.rect.setWidth(metrics.boundingRect(QRectF(), style.flags, placed.text).width());
                    }
                    if (text.centerOnPage)
                        placed.rect.moveLeft((pageWidth - placed.rect.width()) / 2.0);
                    page.texts.append(placed);
                }
            }
            m_pages.append(page);
            y = 0.0;
        };
        auto place = [&](const BandPlan &plan, int record) {
            const Band &band = *plan.band;
            if (y + band.height > pageHeight + kFitTolerance)
                startPage(false);
            PreparedPage &page = m_pages.back();
            page.bands.append({band.name, band.kind, y, record});
            const QPointF offset(0.0, y);
            for (const LineObject &line : band.lines)
                page.lines.append({QLineF(line.from + offset, line.to + offset), line.penWidth});
            const QStringList *values = record >= 0 ? &plan.data->records[record] : nullptr;
            for (int i = 0; i < band.texts.size(); ++i) {
                const TextObject &text = band.texts[i];
                page.texts.append({text.rect.translated(offset), resolve(text, plan.fieldIndex[i], values, date, time),
                    plan.styles[i]});
            }
            y += band.height;
        };

        startPage(true);
        for (const BandPlan &plan : std::as_const(plans)) {
            if (plan.band->kind == Band::Kind::MasterData) {
                for (int r = 0; r < plan.data->records.size(); ++r)
                    place(plan, r);
            } else {
                place(plan, -1);
            }
        }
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
