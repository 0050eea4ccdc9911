/*
 * Turns a typed draw into a checked Draw, and a Draw back into text or a bit mask. Reading runs in
 * stages: make the characters plain, cut them into digit runs, sort the runs into reds and blue,
 * then check count, range and repeats. The first stage to fail returns its message and no draw.
 */
#include "drawcheck/Draw.h"

#include <QStringList>

#include <algorithm>

quint64 Draw::redMask() const
{
    quint64 mask = 0;
    // The shift must be done in 64 bits because reds go beyond 31. Reds 3 and 8 give 8 + 256 =
    // 264.
    for (int r : reds)
        mask |= quint64(1) << r;
    return mask;
}

QString Draw::text() const
{
    QStringList parts;
    for (int r : reds)
        parts << NumberText::twoDigits(r);
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" + ") + NumberText::twoDigits(blue);
}

namespace DrawReader {

namespace {

bool isAsciiDigit(QChar c)
{
    // QChar::isDigit() would also accept the digits of other scripts, which must be refused.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';');
}

bool isBlueMark(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('|');
}

// A number as written, cut short when it is absurdly long so that a message stays readable.
QString shown(QStringView digits)
{
    return digits.size() > 12 ? digits.left(12).toString() + QStringLiteral("…") : digits.toString();
}

// The value of a run of digits, or -1 when it has more than two significant digits (out of
// every range here, whatever its length).
int smallValue(QStringView digits)
{
    int value = 0;
    int significant = 0;
    for (QChar c : digits) {
        value = value * 10 + c.digitValue();
        // Leading zeros do not count: "007" gives 7, while "123" stops at its third digit with -1.
        // Stopping there also keeps a long run from overflowing value.
        if (value > 0 && ++significant > 2)
            return -1;
    }
    return value;
}

struct Token
{
    // A view into the plain text, which must outlive the token.
    QStringView digits;
    bool afterMark = false; // written after "+" or "|"
};

DrawReading refuse(const QString &error)
{
    return {std::nullopt, error};
}

} // namespace

QString plain(QStringView text)
{
    QString plain = text.toString();
    for (QChar &c : plain) {
        const char16_t u = c.unicode();
        // The two ranges run in parallel, so one subtraction is enough: U+FF10 becomes U+0030, the
        // digit 0.
        if (u >= 0xFF01 && u <= 0xFF5E) // the full-width forms of ASCII's signs, letters and digits
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000) // ideographic space
            c = QLatin1Char(' ');
        else if (u == 0x3001) // 、
            c = QLatin1Char(',');
    }
    return plain;
}

// The index must lie inside the text, since at() does not accept one past the end.
QString unknownCharacter(QStringView text, qsizetype at)
{
    const QChar c = text.at(at);
    char32_t code = c.unicode();
    qsizetype units = 1;
    // A high surrogate with no low one after it stays a single unit and is then shown by its code
    // point only.
    if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
        code = QChar::surrogateToUcs4(c, text.at(at + 1));
        units = 2;
    }
    const QString point = QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    // Spaces, controls, format characters (zero-width ones among them) and unassigned
    // points show nothing between quotes.
    const QChar::Category category = QChar::category(code);
    const bool visible = !QChar::isSpace(code) && category != QChar::Other_Control && category != QChar::Other_Format
        && category != QChar::Other_Surrogate && category != QChar::Other_NotAssigned
        && category != QChar::Other_PrivateUse && category != QChar::Mark_NonSpacing
        && category != QChar::Mark_Enclosing;
    if (!visible)
        return QStringLiteral("无法识别的字符 %1").arg(point);
    return QStringLiteral("无法识别的字符“%1”（%2）").arg(text.mid(at, units).toString(), point);
}

DrawReading read(QStringView text)
{
    if (text.size() > MaxTextLength) {
        return refuse(
            QStringLiteral("开奖号码的文字太长（超过 %1 个字符）：请只输入一期开奖号码，例如 03 08 12 17 21 25 + 09")
                .arg(MaxTextLength));
    }
    const QString plain = DrawReader::plain(text);
    QList<Token> tokens;
    int marks = 0;
    for (qsizetype i = 0; i < plain.size();) {
        const QChar c = plain.at(i);
        if (isAsciiDigit(c)) {
            qsizetype end = i;
            while (end < plain.size() && isAsciiDigit(plain.at(end)))
                ++end;
            // Numbers before the mark are reds and those after it blues; the flag is fixed when
            // the run is read.
            tokens.append({QStringView(plain).mid(i, end - i), marks > 0});
            i = end;
        } else if (isBlueMark(c)) {
            if (++marks > 1)
                return refuse(QStringLiteral("蓝球前的“+”或“|”只能有一个"));
            ++i;
        } else if (isSeparator(c)) {
            ++i;
        } else {
            // Plain text keeps each character's place, so i also finds the character in the
            // original, and the message shows what was typed.
            return refuse(QStringLiteral("开奖号码中有%1：只能写数字、空格、逗号和“+”").arg(unknownCharacter(text, i)));
        }
    }
    if (tokens.isEmpty())
        return refuse(QStringLiteral("请输入开奖号码：6 个红球和 1 个蓝球，例如 03 08 12 17 21 25 + 09"));

    QList<QStringView> reds;
    QList<QStringView> blues;
    // Without a mark everything lands in reds for now, and the count below decides.
    for (const Token &t : tokens)
        (marks ? (t.afterMark ? blues : reds) : reds).append(t.digits);
    if (!marks) {
        if (reds.size() == game::TicketSize)
            return refuse(QStringLiteral("缺少蓝球：请在 6 个红球之后写上蓝球"));
        if (reds.size() != game::TicketSize + 1) {
            return refuse(QStringLiteral("读到 %1 个号码：开奖号码应为 6 个红球和 1 个蓝球").arg(reds.size()));
        }
        // With seven unmarked numbers the last is the blue, so only the reds may be written in any
        // order.
        blues.append(reds.takeLast());
    }
    if (reds.size() != game::TicketSize)
        return refuse(QStringLiteral("红球应为 6 个，读到 %1 个").arg(reds.size()));
    // Reached only with six reds: "3,8,12,17,21,25+" has no blue, and two numbers after the mark
    // are one too many.
    if (blues.size() != 1)
        return refuse(blues.isEmpty() ? QStringLiteral("缺少蓝球：请在“+”之后写上蓝球")
                                      : QStringLiteral("蓝球应为 1 个，读到 %1 个").arg(blues.size()));

    Draw draw;
    for (int i = 0; i < game::TicketSize; ++i) {
        const int value = smallValue(reds[i]);
        // The lower bound also catches the -1 that smallValue returns for an overlong number.
        if (value < 1 || value > game::MaxRed)
            return refuse(QStringLiteral("红球 %1 不在 1 到 %2 之间").arg(shown(reds[i])).arg(game::MaxRed));
        draw.reds[i] = value;
    }
    const int blue = smallValue(blues[0]);
    if (blue < 1 || blue > game::MaxBlue)
        return refuse(QStringLiteral("蓝球 %1 不在 1 到 %2 之间").arg(shown(blues[0])).arg(game::MaxBlue));
    draw.blue = blue;

    // Sorting gives the ascending order that Draw promises and brings equal reds side by side,
    // which adjacent_find relies on.
    std::sort(draw.reds.begin(), draw.reds.end());
    const auto repeated = std::adjacent_find(draw.reds.begin(), draw.reds.end());
    if (repeated != draw.reds.end())
        return refuse(QStringLiteral("红球 %1 重复").arg(NumberText::twoDigits(*repeated)));
    return {draw, {}};
}

} // namespace DrawReader
