/*
 * Turns a text file of lottery draws into a preview of what could be stored; nothing here writes
 * to the store. prepareFile checks and reads the file, decode finds its encoding, prepareText
 * takes the text line by line through readLine, and previewText words the outcome for the player.
 * Each line is counted or kept once by its outcome: skipped, bad, already stored, repeated or
 * ready to store. Which outcome a line gets depends on the stored draws and damaged rows the
 * caller passes in Known. Failures travel as texts inside the results.
 */
#include "history/DrawImport.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace DrawImport {

namespace {

// The size of the files is told to the player in MB.
constexpr qint64 BytesPerMb = qint64 {1024} * 1024;

// Only 0 to 9 count; QChar::isDigit would also accept the decimal digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The marks that can set the blue apart from the reds; readLine counts them to tell that use from
// plain column separators.
bool isMark(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('|');
}

// Marks separate fields too, so "2024001|2024-01-02|..." splits like a comma or space separated
// line.
bool isSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';') || isMark(c);
}

// Empty text is refused, so a missing field cannot pass for a number.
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
    // When no field is left, the result is empty and *end is the length of s, so a caller may ask
    // again from there.
    qsizetype e = from;
    while (e < s.size() && !isSeparator(s.at(e)))
        ++e;
    *end = e;
    return s.mid(from, e - from);
}

// The day of the week (1 for Monday) a weekday after a date names: 二, 周二 or 星期二, each
// also in brackets; nothing for anything else.
std::optional<int> weekdayOf(QStringView s)
{
    if (s.size() >= 2 && s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')')))
        s = s.mid(1, s.size() - 2);
    if (s.startsWith(u"星期"))
        s = s.mid(2);
    else if (s.startsWith(u"周") || s.startsWith(u"礼拜"))
        s = s.mid(s.startsWith(u"周") ? 1 : 2);
    // Exactly one character must be left after the brackets and the prefix: "(周二)" leaves 二, while
    // 周 alone leaves nothing and is refused.
    if (s.size() != 1)
        return std::nullopt;
    // Sunday has two names; 日 is found by the lookup below, at index 6, and gives 7 as well.
    if (s.at(0) == u'天')
        return 7;
    // The index counts from 0 and QDate::dayOfWeek from 1: 二 is at index 1 and gives 2, Tuesday.
    const qsizetype i = QStringView(u"一二三四五六日").indexOf(s.at(0));
    return i < 0 ? std::nullopt : std::optional<int>(int(i) + 1);
}

// day must be 1 to 7, as QDate::dayOfWeek and weekdayOf give it; it indexes the characters
// directly.
QString weekdayName(int day)
{
    return QStringLiteral("星期") + QStringView(u"一二三四五六日").at(day - 1);
}

struct DateReading
{
    std::optional<QDate> day;
    QString error; // when day is empty
};

// A date as players write it: 2024-01-02, 2024/1/2, 2024.01.02 or 2024年1月2日 (日 may be
// left out), then perhaps the weekday (see weekdayOf), which must be the day's.
DateReading dateOf(QStringView field, QStringView weekdayField)
{
    // The reading position, shared by both lambdas below: each moves it past what it accepted, so
    // the order of their calls is the order of the parts in the date.
    qsizetype i = 0;
    // The value of 1 to `most` digits at i, or -1.
    const auto number = [&](qsizetype least, qsizetype most) {
        const qsizetype from = i;
        while (i < field.size() && i - from < most && isAsciiDigit(field.at(i)))
            ++i;
        // A longer run of digits is cut at most, and the rest stays for the next step:
        // "20240-01-02" gives the year 2024, then a 0 where a separator is due, and is refused.
        return i - from < least ? -1 : field.mid(from, i - from).toInt();
    };
    const auto take = [&](QChar c) {
        if (i >= field.size() || field.at(i) != c)
            return false;
        ++i;
        return true;
    };
    const QString forms = QStringLiteral("：可写作 2024-01-02、2024/1/2 或 2024年1月2日");
    DateReading invalid {std::nullopt, QStringLiteral("日期“%1”不是有效的日期").arg(shown(field)) + forms};
    const int year = number(4, 4);
    if (year < 0 || i >= field.size())
        return invalid;
    int month = -1;
    int dayOfMonth = -1;
    const QChar separator = field.at(i);
    // Whichever separator comes first must come again: in "2024-01/02" the take fails, dayOfMonth
    // stays -1 and the date is refused.
    if (separator == QLatin1Char('-') || separator == QLatin1Char('/') || separator == QLatin1Char('.')) {
        ++i;
        month = number(1, 2);
        if (month >= 0 && take(separator))
            dayOfMonth = number(1, 2);
    } else if (take(u'年')) {
        month = number(1, 2);
        if (month >= 0 && take(u'月')) {
            dayOfMonth = number(1, 2);
            if (dayOfMonth >= 0)
                take(u'日');
        }
    }
    // QDate checks the calendar, so 2024-02-30 is refused although its form is right.
    const QDate day(year, month, dayOfMonth);
    if (dayOfMonth < 0 || !day.isValid())
        return invalid;
    // Text attached to the date goes before the separate field. It must be a weekday, which also
    // catches surplus digits: "2024-01-023" leaves "3" and is refused.
    const QStringView rest = field.mid(i);
    if (rest.isEmpty() && weekdayField.isEmpty())
        return {day, {}};
    const std::optional<int> weekday = weekdayOf(rest.isEmpty() ? weekdayField : rest);
    if (!weekday)
        return invalid;
    // A wrong weekday points to a typing error in the date, so the line is refused: 2024-01-02 is
    // a Tuesday (2), and 周三 after it gives 3.
    if (*weekday != day.dayOfWeek()) {
        return {std::nullopt,
            QStringLiteral("日期“%1”有误：%2 是%3，不是%4")
                .arg(shown(field), day.toString(Qt::ISODate), weekdayName(day.dayOfWeek()), weekdayName(*weekday))};
    }
    return {day, {}};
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

// The key by which prepareText finds a draw stored under another number. Both sides must build it
// here, and it matches only if the dates are spelled alike; readLine writes them in ISO form.
QString dayAndNumbers(const StoredDraw &d)
{
    return d.date + QLatin1Char(' ') + d.draw.text();
}

} // namespace

// Sets text and encoding on success, or only error on failure. The order of the tests matters:
// UTF-16 text is normally full of zero bytes, so its mark is looked for before the test for binary
// data, and GB18030 comes last because many UTF-8 sequences are valid in it too and would be read
// as wrong characters.
Decoded decode(const QByteArray &bytes)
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
    // This also refuses UTF-16 without a mark, since its ASCII digits contain zero bytes.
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
    // The mark declares UTF-8, so a bad byte here means damage, and trying GB18030 would only
    // produce wrong characters.
    if (utf8Bom) {
        d.error = QStringLiteral("文件以 UTF-8 标记开头，但含有不是 UTF-8 的字节");
        return d;
    }
    // Qt finds this codec by name and may not have it on every system, hence the test before use.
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

// Reads the draw number, then a date if there is one, then the numbers; end marks how far the line
// has been used up. headerAllowed lets a first field that does not begin with a digit pass as a
// header instead of an error.
LineReading readLine(QStringView line, bool headerAllowed)
{
    // Owns the converted text that s then views, so it must live as long as s and the fields cut
    // from it.
    QString plain;
    QStringView s = line;
    if (!isAscii(s)) {
        plain = DrawReader::plain(s);
        s = plain;
    }
    // Lines are split at the line feed only, so this also removes the carriage return of Windows
    // files.
    s = s.trimmed();
    if (s.startsWith(QLatin1Char('#')))
        return {};
    // Blank, or only separators: the empty rows a spreadsheet writes into a CSV file.
    if (std::all_of(s.begin(), s.end(), isSeparator))
        return {};

    // s has at least one character here, because the test above is also true for empty text. A
    // separator in front means an empty first column, as in ",2024-01-02,01".
    if (isSeparator(s.at(0)))
        return bad(QStringLiteral("行首缺少期号"));
    qsizetype end = 0;
    const QStringView first = fieldAt(s, 0, &end);
    if (!allDigits(first)) {
        if (headerAllowed && !isAsciiDigit(first.at(0)))
            return {}; // a header line
        return bad(QStringLiteral("期号“%1”应为数字").arg(shown(first)));
    }
    // Tested before the conversion: toLongLong gives 0 on overflow, which would be reported as
    // draw number 0. Leading zeros count as digits.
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
    // 24001: the first draw of 2024, which the program stores, as the lottery numbers it,
    // as 2024001.
    // Five digits as written ("03001") or as a value ("0024001"): either way the number
    // written out again reads the same.
    std::optional<int> yearOfNumber;
    // "03001" has the value 3001 and qualifies by its length, "0024001" by its value 24001. The
    // last five characters are then year and draw: 24 and 001 give 2024 * 1000 + 1 = 2024001. The
    // number as written is kept in writtenIssue, so that prepareText can look for both.
    if (first.size() == 5 || (r.draw.issue >= 10000 && r.draw.issue <= 99999)) {
        const QStringView shortForm = first.right(5);
        const int drawOfYear = shortForm.mid(2).toInt();
        if (drawOfYear == 0)
            return bad(QStringLiteral("期号 %1 有误：五位期号的后三位是当年的第几期，从 001 起").arg(first));
        yearOfNumber = 2000 + shortForm.left(2).toInt();
        r.writtenIssue = r.draw.issue;
        r.draw.issue = qint64(*yearOfNumber) * 1000 + drawOfYear;
    }

    qsizetype afterSecond = 0;
    const QStringView second = fieldAt(s, end, &afterSecond);
    // The second field is a date only if it has a date's separator; otherwise, as with "01", it is
    // the first red, and end stays before it.
    const bool looksLikeDate = std::any_of(second.begin(), second.end(),
        [](QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.') || c == u'年'; });
    if (looksLikeDate) {
        // A weekday may stand apart after the date: "2024-01-02 (二)".
        qsizetype afterThird = 0;
        QStringView third = fieldAt(s, afterSecond, &afterThird);
        // A third field that is no weekday is already one of the numbers, so it is dropped here
        // and left for the reading below.
        if (!weekdayOf(third))
            third = {};
        const DateReading date = dateOf(second, third);
        if (!date.day)
            return bad(date.error);
        r.draw.date = date.day->toString(Qt::ISODate);
        end = third.isEmpty() ? afterSecond : afterThird;
        // Only a short number is compared with the date, because its year was inferred: 24001
        // dated 2023-01-03 is refused.
        if (yearOfNumber && date.day->year() != *yearOfNumber) {
            return bad(QStringLiteral("期号 %1 是 %2 年的第 %3 期（即 %4 期），日期却是 %5")
                           .arg(first)
                           .arg(*yearOfNumber)
                           .arg(first.right(3))
                           .arg(r.draw.issue)
                           .arg(r.draw.date));
        }
    }

    QString numbers = s.mid(end).toString();
    bool anyNumber = false; // or anything the draw reader is to name
    int marks = 0;
    int pluses = 0;
    for (QChar c : numbers) {
        anyNumber = anyNumber || !isSeparator(c);
        marks += isMark(c) ? 1 : 0;
        pluses += c == QLatin1Char('+') ? 1 : 0;
    }
    if (!anyNumber)
        return bad(QStringLiteral("缺少开奖号码：期号之后应有 6 个红球和 1 个蓝球"));
    // "|" or "+" between every field: the blue is the last number, as without marks. A
    // single "+" among "|" fields still sets the blue apart.
    if (marks > 1) {
        // The separator after the draw number or date counts as a mark too.
        // "|01|02|03|04|05|06|07" has seven marks and becomes commas throughout;
        // "|01|02|03|04|05|06+07" keeps its single "+"; "01 02 03 04 05 06+07" has one mark and is
        // not touched.
        for (QChar &c : numbers) {
            if (c == QLatin1Char('|') || (pluses != 1 && c == QLatin1Char('+')))
                c = QLatin1Char(',');
        }
    }
    const DrawReading reading = DrawReader::read(numbers);
    if (!reading.draw)
        return bad(reading.error);
    r.draw.draw = *reading.draw;
    return r;
}

// Sorts the lines of a text into a preview. The first check that applies decides a line:
// unreadable, stored under its number, held by a damaged row, stored under another number, or seen
// earlier in the file. What passes them all is to be stored.
Preview prepareText(const QString &text, const Known &known, const Progress &progress)
{
    Preview p;
    // The stored draws that carry a date, by date and numbers.
    QHash<QString, qint64> byDayAndNumbers;
    for (const StoredDraw &d : known.draws) {
        if (!d.date.isEmpty())
            byDayAndNumbers.insert(dayAndNumbers(d), d.issue);
    }
    struct Seen
    {
        Draw draw;
        int line;
    };
    // Holds only accepted lines, so a conflict message names a line whose draw is in toStore.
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
        // A line feed at the end of the text starts no further line: "a\nb\n" counts as two.
        from = to + 1;
        ++lineNo;
        // Asked once in 1024 lines to keep the cost low. On false an empty preview is returned, so
        // a half-read file cannot be stored.
        if (progress && (lineNo & 1023) == 0 && !progress(from, total)) {
            Preview cancelled;
            cancelled.cancelled = true;
            return cancelled;
        }

        const LineReading r = readLine(line, headerAllowed);
        if (r.kind == LineKind::Skipped) {
            ++p.skipped;
            continue;
        }
        // A skipped line leaves this set, so several headings, blanks and remarks may come before
        // the first draw or bad line.
        headerAllowed = false;
        if (r.kind == LineKind::Bad) {
            p.bad.append({lineNo, shown(line.trimmed(), 80), r.reason});
            continue;
        }
        const StoredDraw &d = r.draw;
        auto stored = known.draws.constFind(d.issue);
        // The draw may have been stored under the short number: for 24001, 2024001 is looked up
        // first and then 24001.
        if (stored == known.draws.constEnd() && r.writtenIssue)
            stored = known.draws.constFind(r.writtenIssue);
        if (stored != known.draws.constEnd()) {
            // Only the numbers are compared; a different date alone is no conflict.
            if (stored->draw == d.draw) {
                ++p.alreadyStored;
            } else {
                p.bad.append({lineNo, shown(line.trimmed(), 80),
                    QStringLiteral("与已存的第 %1 期冲突：已存号码为 %2")
                        .arg(drawNumberText(stored->issue), stored->draw.text())});
            }
            continue;
        }
        // A damaged row still occupies its number, under either spelling, and its numbers cannot
        // be compared, so the line is refused until the row is deleted.
        auto damaged = known.damaged.constFind(d.issue);
        if (damaged == known.damaged.constEnd() && r.writtenIssue)
            damaged = known.damaged.constFind(r.writtenIssue);
        if (damaged != known.damaged.constEnd()) {
            p.bad.append({lineNo, shown(line.trimmed(), 80),
                QStringLiteral("第 %1 期已存在，但存着的那一行无效（%2）：请先在开奖记录中删除无效的行")
                    .arg(drawNumberText(damaged.key()), damaged.value())});
            continue;
        }
        // Applies to dated lines only, since equal numbers without a date do not prove the same
        // draw. Such a line is counted in both totals, and previewText words the second as part of
        // the first.
        if (!d.date.isEmpty() && byDayAndNumbers.contains(dayAndNumbers(d))) {
            ++p.alreadyStored;
            ++p.storedUnderOtherNumber;
            continue;
        }
        // Compared by the full number, so 24001 and 2024001 in one file are the same draw.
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
    // Reports the end; the answer is ignored, as nothing is left to cancel.
    if (progress)
        progress(total, total);
    return p;
}

Preview prepareFile(const QString &path, const Known &known, const Progress &progress)
{
    Preview p;
    const QFileInfo info(path);
    if (info.isDir()) {
        p.fileError = QStringLiteral("%1 是文件夹，不是开奖历史文件").arg(path);
        return p;
    }
    // A missing file passes this test and fails at open, which supplies the system's reason.
    if (info.exists() && info.size() > MaxFileBytes) {
        p.fileError = QStringLiteral("文件太大（%1 MB）：开奖历史文件最多 %2 MB，请检查是否选错了文件")
                          .arg(double(info.size()) / BytesPerMb, 0, 'f', 1)
                          .arg(MaxFileBytes / BytesPerMb);
        return p;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        p.fileError = QStringLiteral("无法读取文件 %1：%2").arg(path, file.errorString());
        return p;
    }
    // Read no more than the limit, whatever the size said: the file may grow meanwhile.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    // A failed read can return empty or partial data, which would otherwise pass for a shorter
    // file.
    if (file.error() != QFileDevice::NoError) {
        p.fileError = QStringLiteral("无法读取文件 %1：%2").arg(path, file.errorString());
        return p;
    }
    // One byte more than the limit was asked for, so a larger size proves the file is too big
    // without reading it all.
    if (bytes.size() > MaxFileBytes) {
        p.fileError
            = QStringLiteral("文件太大：开奖历史文件最多 %1 MB，请检查是否选错了文件").arg(MaxFileBytes / BytesPerMb);
        return p;
    }
    Decoded decoded = decode(bytes);
    if (!decoded.text) {
        p.fileError = decoded.error;
        return p;
    }
    // This replaces the whole preview, so the encoding has to be set afterwards.
    p = prepareText(*decoded.text, known, progress);
    p.encoding = decoded.encoding;
    return p;
}

// A file error or a cancelled reading is the whole message, as the counts mean nothing then. At
// most maxBadShown bad lines are listed, and the rest are counted.
QString previewText(const Preview &preview, int maxBadShown)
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
    if (preview.storedUnderOtherNumber > 0) {
        lines << QStringLiteral("其中 %1 期的日期和号码与已存的某一期相同，只是期号写法不同，视为已存。")
                     .arg(preview.storedUnderOtherNumber);
    }
    if (preview.repeated > 0)
        lines << QStringLiteral("文件中重复出现的相同开奖 %1 行，只导入一次。").arg(preview.repeated);
    // The encoding is empty when the preview came straight from prepareText, and the line is then
    // left out.
    if (!preview.encoding.isEmpty())
        lines << QStringLiteral("文件共 %1 行，编码 %2。").arg(preview.lines).arg(preview.encoding);
    if (!preview.bad.isEmpty()) {
        lines << QString() << QStringLiteral("有问题的行（不会导入）：");
        const qsizetype n = std::min<qsizetype>(preview.bad.size(), maxBadShown);
        for (qsizetype i = 0; i < n; ++i) {
            const BadLine &b = preview.bad.at(i);
            // Reason and text go in by one arg call, so a "%3" inside the reason is not taken for
            // a placeholder.
            lines << QStringLiteral("第 %1 行：%2\n        %3").arg(b.line).arg(b.reason, b.text);
        }
        // With 25 bad lines and maxBadShown 20, this tells of 5 more.
        if (preview.bad.size() > n)
            lines << QStringLiteral("……另有 %1 行有问题，未逐一列出。").arg(preview.bad.size() - n);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace DrawImport
