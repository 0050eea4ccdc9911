#include "history/DrawImport.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace DrawImport {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isMark(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('|');
}

bool isSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';') || isMark(c);
}

bool allDigits(QStringView s)
{
    for (QChar c : s) {
        if (!isAsciiDigit(c))
            return false;
    }
    return !s.isEmpty();
}

bool isAscii(QStringView s)
{
    for (QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// A piece of a line as a message shows it: cut short when long.
QString shown(QStringView text, qsizetype most = 16)
{
    return text.size() > most ? text.left(most).toString() + QStringLiteral("…") : text.toString();
}

// The field starting at from (separators before it skipped), and where it ends.
QStringView fieldAt(QStringView s, qsizetype from, qsizetype *end)
{
    while (from < s.size() && isSeparator(s.at(from)))
        ++from;
    qsizetype e = from;
    while (e < s.size() && !isSeparator(s.at(e)))
        ++e;
    *end = e;
    return s.mid(from, e - from);
}

// "YYYY-MM-DD" as a valid day, or nothing.
std::optional<QString> dateOf(QStringView field)
{
    if (field.size() != 10 || field.at(4) != QLatin1Char('-') || field.at(7) != QLatin1Char('-'))
        return std::nullopt;
    if (!allDigits(field.left(4)) || !allDigits(field.mid(5, 2)) || !allDigits(field.mid(8, 2)))
        return std::nullopt;
    const QDate day(field.left(4).toInt(), field.mid(5, 2).toInt(), field.mid(8, 2).toInt());
    if (!day.isValid())
        return std::nullopt;
    return field.toString();
}

LineReading bad(const QString &reason)
{
    LineReading r;
    r.kind = LineKind::Bad;
    r.reason = reason;
    return r;
}

QString drawNumberText(qint64 issue)
{
    return QString::number(issue);
}

} // namespace

Decoded Decode(const QByteArray &bytes)
{
    Decoded d;
    const bool utf8Bom = bytes.startsWith("\xEF\xBB\xBF");
    const bool utf16Bom = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (utf16Bom) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        QString text = decoder(bytes);
        if (decoder.hasError() || text.contains(QChar(0))) {
            d.error = QStringLiteral("文件以 UTF-16 标记开头，但内容不是有效的 UTF-16 文本");
            return d;
        }
        d.text = std::move(text);
        d.encoding = QStringLiteral("UTF-16");
        return d;
    }
    if (bytes.contains('\0')) {
        d.error = QStringLiteral("文件含有二进制数据，不是文本文件：请选择每行一期开奖号码的 TXT 或 CSV 文件");
        return d;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        d.text = std::move(text);
        d.encoding = QStringLiteral("UTF-8");
        return d;
    }
    if (utf8Bom) {
        d.error = QStringLiteral("文件以 UTF-8 标记开头，但含有不是 UTF-8 的字节");
        return d;
    }
    QStringDecoder gb18030("GB18030");
    if (!gb18030.isValid()) {
        d.error = QStringLiteral("文件不是 UTF-8 编码，而本机无法读取 GB18030 (GBK) 编码");
        return d;
    }
    text = gb18030(bytes);
    if (gb18030.hasError()) {
        d.error = QStringLiteral("无法识别文件的编码：既不是 UTF-8，也不是 GB18030 (GBK)");
        return d;
    }
    d.text = std::move(text);
    d.encoding = QStringLiteral("GB18030");
    return d;
}

LineReading ReadLine(QStringView line, bool headerAllowed)
{
    QString plain;
    QStringView s = line;
    if (!isAscii(s)) {
        plain = DrawReader::Plain(s);
        s = plain;
    }
    s = s.trimmed();
    if (s.startsWith(QLatin1Char('#')))
        return {};
    // Blank, or only separators: the empty rows a spreadsheet writes into a CSV file.
    if (std::all_of(s.begin(), s.end(), isSeparator))
        return {};

    if (isSeparator(s.at(0)))
        return bad(QStringLiteral("行首缺少期号"));
    qsizetype end = 0;
    const QStringView first = fieldAt(s, 0, &end);
    if (!allDigits(first)) {
        if (headerAllowed && !isAsciiDigit(first.at(0)))
            return {}; // a header line
        return bad(QStringLiteral("期号“%1”应为数字").arg(shown(first)));
    }
    if (first.size() > MaxIssueDigits) {
        return bad(QStringLiteral("期号 %1 有 %2 位数字：期号最多 %3 位")
                       .arg(shown(first))
                       .arg(first.size())
                       .arg(MaxIssueDigits));
    }
    LineReading r;
    r.kind = LineKind::Draw;
    r.draw.issue = first.toLongLong();
    if (r.draw.issue <= 0)
        return bad(QStringLiteral("期号不能为 0"));

    qsizetype afterSecond = 0;
    const QStringView second = fieldAt(s, end, &afterSecond);
    if (second.contains(QLatin1Char('-')) || second.contains(QLatin1Char('/'))) {
        const std::optional<QString> date = dateOf(second);
        if (!date)
            return bad(QStringLiteral("日期“%1”不是 YYYY-MM-DD 形式的有效日期").arg(shown(second)));
        r.draw.date = *date;
        end = afterSecond;
    }

    QString numbers = s.mid(end).toString();
    bool anyDigit = false;
    int marks = 0;
    int pluses = 0;
    for (QChar c : numbers) {
        anyDigit = anyDigit || c.isDigit();
        marks += isMark(c) ? 1 : 0;
        pluses += c == QLatin1Char('+') ? 1 : 0;
    }
    if (!anyDigit)
        return bad(QStringLiteral("缺少开奖号码：期号之后应有 6 个红球和 1 个蓝球"));
    // "|" or "+" between every field: the blue is the last number, as without marks. A
    // single "+" among "|" fields still sets the blue apart.
    if (marks > 1) {
        for (QChar &c : numbers) {
            if (c == QLatin1Char('|') || (pluses != 1 && c == QLatin1Char('+')))
                c = QLatin1Char(',');
        }
    }
    const DrawReading reading = DrawReader::Read(numbers);
    if (!reading.draw)
        return bad(reading.error);
    r.draw.draw = *reading.draw;
    return r;
}

Preview PrepareText(const QString &text, const QHash<qint64, StoredDraw> &known, const Progress &progress)
{
    Preview p;
    struct Seen
    {
        Draw draw;
        int line;
    };
    QHash<qint64, Seen> inFile;
    const QStringView all(text);
    const qint64 total = all.size();
    bool headerAllowed = true;
    int lineNo = 0;
    for (qsizetype from = 0; from < all.size();) {
        qsizetype to = all.indexOf(QLatin1Char('\n'), from);
        if (to < 0)
            to = all.size();
        const QStringView line = all.mid(from, to - from);
        from = to + 1;
        ++lineNo;
        if (progress && (lineNo & 1023) == 0 && !progress(from, total)) {
            Preview cancelled;
            cancelled.cancelled = true;
            return cancelled;
        }

        const LineReading r = ReadLine(line, headerAllowed);
        if (r.kind == LineKind::Skipped) {
            ++p.skipped;
            continue;
        }
        headerAllowed = false;
        if (r.kind == LineKind::Bad) {
            p.bad.append({lineNo, shown(line.trimmed(), 80), r.reason});
            continue;
        }
        const StoredDraw &d = r.draw;
        if (const auto stored = known.constFind(d.issue); stored != known.constEnd()) {
            if (stored->draw == d.draw) {
                ++p.alreadyStored;
            } else {
                p.bad.append({lineNo, shown(line.trimmed(), 80),
                    QStringLiteral("与已存的第 %1 期冲突：已存号码为 %2")
                        .arg(drawNumberText(d.issue), stored->draw.text())});
            }
            continue;
        }
        if (const auto earlier = inFile.constFind(d.issue); earlier != inFile.constEnd()) {
            if (earlier->draw == d.draw) {
                ++p.repeated;
            } else {
                p.bad.append({lineNo, shown(line.trimmed(), 80),
                    QStringLiteral("第 %1 期与文件第 %2 行冲突：那里的号码为 %3")
                        .arg(drawNumberText(d.issue))
                        .arg(earlier->line)
                        .arg(earlier->draw.text())});
            }
            continue;
        }
        inFile.insert(d.issue, {d.draw, lineNo});
        p.toStore.append(d);
    }
    p.lines = lineNo;
    if (progress)
        progress(total, total);
    return p;
}

Preview PrepareFile(const QString &path, const QHash<qint64, StoredDraw> &known, const Progress &progress)
{
    Preview p;
    const QFileInfo info(path);
    if (info.isDir()) {
        p.fileError = QStringLiteral("%1 是文件夹，不是开奖历史文件").arg(path);
        return p;
    }
    if (info.exists() && info.size() > MaxFileBytes) {
        p.fileError = QStringLiteral("文件太大（%1 MB）：开奖历史文件最多 %2 MB，请检查是否选错了文件")
                          .arg(double(info.size()) / (1024 * 1024), 0, 'f', 1)
                          .arg(MaxFileBytes / (1024 * 1024));
        return p;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        p.fileError = QStringLiteral("无法读取文件 %1：%2").arg(path, file.errorString());
        return p;
    }
    // Read no more than the limit, whatever the size said: the file may grow meanwhile.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        p.fileError = QStringLiteral("无法读取文件 %1：%2").arg(path, file.errorString());
        return p;
    }
    if (bytes.size() > MaxFileBytes) {
        p.fileError = QStringLiteral("文件太大：开奖历史文件最多 %1 MB，请检查是否选错了文件")
                          .arg(MaxFileBytes / (1024 * 1024));
        return p;
    }
    Decoded decoded = Decode(bytes);
    if (!decoded.text) {
        p.fileError = decoded.error;
        return p;
    }
    p = PrepareText(*decoded.text, known, progress);
    p.encoding = decoded.encoding;
    return p;
}

QString PreviewText(const Preview &preview, int maxBadShown)
{
    if (!preview.fileError.isEmpty())
        return preview.fileError;
    if (preview.cancelled)
        return QStringLiteral("已取消读取文件");
    QStringList lines;
    lines << QStringLiteral("可导入 %1 期；已存有相同号码而跳过 %2 期；有问题的行 %3 行。")
                 .arg(preview.toStore.size())
                 .arg(preview.alreadyStored)
                 .arg(preview.bad.size());
    if (preview.repeated > 0)
        lines << QStringLiteral("文件中重复出现的相同开奖 %1 行，只导入一次。").arg(preview.repeated);
    if (!preview.encoding.isEmpty())
        lines << QStringLiteral("文件共 %1 行，编码 %2。").arg(preview.lines).arg(preview.encoding);
    if (!preview.bad.isEmpty()) {
        lines << QString() << QStringLiteral("有问题的行（不会导入）：");
        const qsizetype n = std::min<qsizetype>(preview.bad.size(), maxBadShown);
        for (qsizetype i = 0; i < n; ++i) {
            const BadLine &b = preview.bad.at(i);
            lines << QStringLiteral("第 %1 行：%2\n        %3").arg(b.line).arg(b.reason, b.text);
        }
        if (preview.bad.size() > n)
            lines << QStringLiteral("……另有 %1 行有问题，未逐一列出。").arg(preview.bad.size() - n);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace DrawImport
