/*
 * Turns a bet and a draw into an Outcome, and that into sentences, table cells and a report. The
 * Outcome constructor does the counting once: tickets become masks, summarize and checkGuarantee
 * run on them, and the winning plays are listed by index. Plays are not stored; play() rebuilds
 * one from its index, the quotient by the number of blues giving the ticket and the remainder the
 * blue. reportText joins the statements, the level table and the play lines, which appendPlayLines
 * assembles from prepared pieces.
 */
#include "drawcheck/DrawCheckText.h"

#include "drawcheck/Draw.h"
#include "logic/ExportText.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace DrawCheckText {

namespace {

// Takes the lowest set bit first, so the reds come out ascending. A mask with fewer than six bits
// leaves zeros at the end: bits 3 and 8 give 3, 8, 0, 0, 0, 0. Bits after the sixth are dropped.
std::array<int, 6> redsOf(DrawCheck::TicketMask mask)
{
    std::array<int, 6> reds {};
    std::size_t i = 0;
    while (mask && i < reds.size()) {
        const int n = std::countr_zero(mask);
        reds[i++] = n;
        // Clears the lowest set bit and no other: 1100 & 1011 = 1000.
        mask &= mask - 1;
    }
    return reds;
}

QString redsText(DrawCheck::TicketMask mask)
{
    const std::array<int, 6> reds = redsOf(mask);
    return numbersText(QList<int>(reds.begin(), reds.end()));
}

QString yuan(qint64 amount)
{
    return QStringLiteral("%1 元").arg(amount);
}

// Whether a fixed-width font shows the character two columns wide: Chinese, Japanese and
// Korean characters and the full-width forms.
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF)
        || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
        || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F)
        || (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The columns text takes in a fixed-width font; marks that combine with the character
// before them and invisible format characters take none.
qsizetype displayWidth(QStringView text)
{
    qsizetype width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A character above U+FFFF takes two QChars, which are joined here to be counted once. An
        // unpaired surrogate goes through as it is and takes one column.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing:
        case QChar::Other_Format:
            break;
        default:
            width += isWide(c) ? 2 : 1;
        }
    }
    return width;
}

// The tables of the check's text: each column is two wider than its widest text, counted in
// the columns of a fixed-width font (a Chinese character takes two), and every text is
// centred in it, any odd space after it. So the columns line up in an editor, and two texts
// never stand closer than two spaces: "2  3000 元  6000 元", never "2 3000 元 6000 元".
void appendField(QString &out, const QString &text, qsizetype columnWidth)
{
    // In a column 5 wide, a text of 2 gets 5 + 2 - 2 = 5 spaces, 2 before it and 3 after. The
    // floor of 0 matters to appendPlayLines(), which also lays out line ends that had no say in
    // the widths.
    const qsizetype space = std::max<qsizetype>(0, columnWidth + 2 - displayWidth(text));
    out.append(QString(space / 2, QLatin1Char(' ')));
    out.append(text);
    out.append(QString(space - space / 2, QLatin1Char(' ')));
}

QString field(const QString &text, qsizetype columnWidth)
{
    QString out;
    appendField(out, text, columnWidth);
    return out;
}

QString tableLines(const QList<QStringList> &rows)
{
    qsizetype columns = 0;
    for (const QStringList &row : rows)
        columns = std::max(columns, row.size());
    // All widths must be known before the first row is written, as the last row may hold the
    // widest text.
    QList<qsizetype> widths(columns, 0);
    for (const QStringList &row : rows)
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths.at(c), displayWidth(row.at(c)));
    QString text;
    for (const QStringList &row : rows) {
        // Rows may differ in length: value(c) gives an empty text past a row's end, and the column
        // is still filled with spaces.
        for (qsizetype c = 0; c < columns; ++c)
            appendField(text, row.value(c), widths.at(c));
        text.append(QLatin1String("\r\n"));
    }
    return text;
}

// Appends the plays in the layout of tableLines(), the header first. The texts are
// playCell()'s, but a check of 320,000 plays is too large to lay out cell by cell: every
// field but a ticket's number takes one of a few texts, so each is laid out once, and a line
// is its ticket's number and reds followed by what its red hits and blue give.
void appendPlayLines(QString &text, const Outcome &outcome, bool onlyWinning)
{
    const QList<DrawCheck::TicketMask> &tickets = outcome.tickets();
    const QList<int> &blues = outcome.blues();
    // Without blues a ticket is still one play, and the 1 keeps the divisions by perTicket valid.
    const qsizetype perTicket = std::max<qsizetype>(1, blues.size());
    const qsizetype rows = onlyWinning ? outcome.winningPlays().size() : outcome.playCount();
    const auto playAt = [&](qsizetype row) { return onlyWinning ? outcome.winningPlays().at(row) : row; };

    // The end of a line for each count of red hits and each blue played (or none).
    std::array<QList<Play>, 7> ends;
    for (int hits = 0; hits <= 6; ++hits) {
        for (qsizetype b = 0; b < perTicket; ++b) {
            Play p;
            p.redHits = hits;
            // Without blues the single entry keeps blue 0 and no rule, the same as Outcome::play()
            // gives.
            if (!blues.isEmpty()) {
                p.blue = blues.at(b);
                p.blueHit = p.blue == outcome.draw().blue;
                p.rule = outcome.prizes().find(hits, p.blueHit);
            }
            ends[std::size_t(hits)] << p;
        }
    }

    QList<qsizetype> widths;
    for (const QString &header : playHeaders())
        widths << displayWidth(header);
    if (rows > 0) {
        // Plays ascend with or without the filter, so the last row has the highest ticket number.
        // With 3 blues, a last play of 20 belongs to ticket 20 / 3 + 1 = 7.
        Play last;
        last.number = int(playAt(rows - 1) / perTicket) + 1; // the largest number shown
        widths[NumberColumn] = std::max(widths.at(NumberColumn), displayWidth(playCell(last, NumberColumn)));
        for (int column = FirstRedColumn; column < FirstRedColumn + 6; ++column)
            widths[column] = std::max<qsizetype>(widths.at(column), 2);
        // Only the ends of the lines shown count.
        const std::array<qint64, 7> &byHits = outcome.summary().ticketsByRedHits;
        for (int hits = 0; hits <= 6; ++hits) {
            for (const Play &p : ends[std::size_t(hits)]) {
                // An end is in use if some ticket reached its hit count and, with onlyWinning, if
                // it has a rule. Without this test an unused text could make a column wider than
                // tableLines() would.
                if (!byHits[std::size_t(hits)] || (onlyWinning && !p.rule))
                    continue;
                for (int column = BlueColumn; column < PlayColumnCount; ++column)
                    widths[column] = std::max(widths.at(column), displayWidth(playCell(p, column)));
            }
        }
    }

    std::array<QStringList, 7> endText;
    // Unused ends are laid out too, so that a text's place in the list remains the index of its
    // blue, which endOf() relies on.
    for (int hits = 0; hits <= 6; ++hits) {
        for (const Play &p : ends[std::size_t(hits)]) {
            QString end;
            for (int column = BlueColumn; column < PlayColumnCount; ++column)
                appendField(end, playCell(p, column), widths.at(column));
            endText[std::size_t(hits)] << end + QLatin1String("\r\n");
        }
    }
    std::array<QString, 64> redText; // [red] -> its field; every red column is as wide
    // redsOf() gives bit positions, 0 to 63, or the 0 that fills a short ticket, so 64 fields
    // cover every index.
    for (int n = 0; n < 64; ++n)
        redText[std::size_t(n)] = field(NumberText::twoDigits(n), widths.at(FirstRedColumn));

    QString header;
    for (int column = 0; column < PlayColumnCount; ++column)
        appendField(header, playHeaders().at(column), widths.at(column));
    header += QLatin1String("\r\n");

    // The text is measured first and then written in place: appending 640,000 pieces costs more
    // than the copying. A line starts with its ticket's number and reds, all digits and spaces,
    // so every start is as long.
    const DrawCheck::TicketMask drawn = outcome.draw().redMask();
    // With 3 blues, play 7 is ticket 7 / 3 = 2 and blue 7 % 3 = 1, both counted from 0. The result
    // refers into endText, which must stay unchanged while lines are written.
    const auto endOf = [&](qsizetype play) -> const QString & {
        const qsizetype t = play / perTicket;
        return endText[std::size_t(std::popcount(tickets.at(t) & drawn))].at(play % perTicket);
    };
    // Digits and spaces are one QChar per column, so these widths are lengths too: with the header
    // widths 4 and 5 a start has 4 + 2 + 6 x (5 + 2) = 48 QChars. That does not hold for the line
    // ends, whose Chinese characters take two columns, so their size() is added instead.
    const qsizetype startSize = widths.at(NumberColumn) + 2 + 6 * (widths.at(FirstRedColumn) + 2);
    qsizetype size = header.size();
    for (qsizetype row = 0; row < rows; ++row)
        size += startSize + endOf(playAt(row)).size();
    const qsizetype from = text.size();
    text.resize(from + size);
    // Taken after resize(), which may move the buffer. Until the last line is written nothing else
    // may modify text, or out and end could point into a buffer it no longer uses.
    QChar *out = text.data() + from;
    const QChar *const end = text.constData() + text.size();
    const auto put = [&](const QString &piece) {
        // Tested before the copy, so a line longer than measured ends in an exception and not in a
        // write past the buffer.
        if (piece.size() > end - out)
            throw std::logic_error("play lines longer than measured");
        out = std::copy_n(piece.constData(), piece.size(), out);
    };
    put(header);
    QString start; // the number and reds of ticket t
    qsizetype t = -1;
    for (qsizetype row = 0; row < rows; ++row) {
        const qsizetype play = playAt(row);
        // A ticket's plays stand together, so its start is built once and reused for its other
        // blues. No play gives ticket -1, so the first row builds one as well.
        if (play / perTicket != t) {
            t = play / perTicket;
            Play p;
            p.number = int(t) + 1;
            start = field(playCell(p, NumberColumn), widths.at(NumberColumn));
            for (int red : redsOf(tickets.at(t)))
                start += redText[std::size_t(red)];
        }
        put(start);
        put(endOf(play));
    }
    text.resize(out - text.constData()); // no change, unless a line came out shorter than measured
}

} // namespace

namespace {

// The computation's bet with the blues kept as given.
Bet betOf(const Computation &computation, QList<int> blues)
{
    Bet bet = Bet::of(computation, {});
    bet.blues = std::move(blues);
    return bet;
}

} // namespace

Outcome::Outcome(
    const Computation &computation, const Draw &draw, QList<int> blues, std::shared_ptr<const PrizeTable> prizes)
    : Outcome(betOf(computation, std::move(blues)), draw, std::move(prizes))
{
}

// Members are initialised in the order the class declares them. m_bet has to stay declared ahead
// of m_tickets, which reads the member because the parameter has been moved from.
Outcome::Outcome(Bet bet, const Draw &draw, std::shared_ptr<const PrizeTable> prizes)
    : m_bet(std::move(bet))
    , m_tickets(DrawCheck::masksOf(m_bet.tickets))
    , m_draw(draw)
    , m_prizes(std::move(prizes))
{
    // Has to come before summarize(), which gets the table by dereferencing this pointer.
    if (!m_prizes)
        throw std::invalid_argument("Outcome without prize rules");
    const QList<DrawCheck::TicketMask> &tickets = m_tickets;
    const QList<int> &blues = m_bet.blues;
    m_summary = DrawCheck::summarize(tickets, blues, m_draw, *m_prizes);
    m_guarantee = DrawCheck::checkGuarantee(m_bet.chosen, m_bet.zhong, m_bet.bao, m_draw, tickets, m_bet.bankers);

    if (blues.isEmpty())
        return;
    // Whether a ticket of so many red hits wins with each blue: a lookup per ticket.
    std::array<QList<int>, 7> winningBlues; // [red hits] -> indexes into blues
    for (int hits = 0; hits <= 6; ++hits)
        for (int b = 0; b < blues.size(); ++b)
            if (m_prizes->find(hits, blues.at(b) == m_draw.blue))
                winningBlues[hits] << b;
    const quint64 drawn = m_draw.redMask();
    const int perTicket = int(blues.size());
    // Uses the numbering that play() takes apart: with 3 blues, ticket 4 and blue index 1 give 4 x
    // 3 + 1 = 13, and 13 / 3 and 13 % 3 lead back to them. Both loops count upwards, so the list
    // is ascending without a sort.
    for (int t = 0; t < tickets.size(); ++t)
        for (int b : winningBlues[std::popcount(tickets.at(t) & drawn)])
            m_winning << t * perTicket + b;
}

qsizetype Outcome::playCount() const
{
    return m_tickets.size() * std::max<qsizetype>(1, m_bet.blues.size());
}

Play Outcome::play(qsizetype i) const
{
    const QList<int> &blues = m_bet.blues;
    // Must be the same divisor as in playCount() and in the winning list, or an index would lead
    // to another ticket.
    const qsizetype perTicket = std::max<qsizetype>(1, blues.size());
    const DrawCheck::TicketMask ticket = m_tickets.at(i / perTicket);
    Play p;
    p.number = int(i / perTicket) + 1;
    p.reds = redsOf(ticket);
    p.redHits = DrawCheck::redHits(ticket, m_draw);
    if (!blues.isEmpty()) {
        p.blue = blues.at(i % perTicket);
        p.blueHit = p.blue == m_draw.blue;
        p.rule = m_prizes->find(p.redHits, p.blueHit);
    }
    return p;
}

// Built at the first call and shared afterwards. The order has to follow PlayColumn, because
// headers are picked by column number.
const QStringList &playHeaders()
{
    static const QStringList headers = {QStringLiteral("注数"), QStringLiteral("红球1"), QStringLiteral("红球2"),
        QStringLiteral("红球3"), QStringLiteral("红球4"), QStringLiteral("红球5"), QStringLiteral("红球6"),
        QStringLiteral("蓝球"), QStringLiteral("红球命中"), QStringLiteral("蓝球命中"), QStringLiteral("奖级")};
    return headers;
}

// A play without a blue leaves the blue and blue-hit cells empty, while a blue that missed shows
// 0, so the two cases can be told apart.
QString playCell(const Play &play, int column)
{
    switch (column) {
    case NumberColumn:
        return QString::number(play.number);
    case BlueColumn:
        return play.blue ? NumberText::twoDigits(play.blue) : QString();
    case RedHitsColumn:
        return QString::number(play.redHits);
    case BlueHitColumn:
        return play.blue ? QString::number(play.blueHit ? 1 : 0) : QString();
    case LevelColumn:
        return play.rule ? play.rule->name : QString();
    default:
        if (column >= FirstRedColumn && column < FirstRedColumn + 6)
            return NumberText::twoDigits(play.reds[std::size_t(column - FirstRedColumn)]);
        return QString();
    }
}

bool isDrawnNumber(const Play &play, const Draw &draw, int column)
{
    if (column == BlueColumn)
        return play.blueHit;
    // The shift binds tighter than the &: the red's bit is moved to place 0 and tested, so red 5
    // counts as drawn if bit 5 of the mask is set.
    if (column >= FirstRedColumn && column < FirstRedColumn + 6)
        return draw.redMask() >> play.reds[std::size_t(column - FirstRedColumn)] & 1;
    return false;
}

QString numbersText(const QList<int> &numbers)
{
    return NumberText::listed(numbers);
}

QString guaranteeStatement(const Outcome &outcome)
{
    const DrawCheck::Guarantee &g = outcome.guarantee();
    // Without tickets bestTicket is -1, which must not reach the tickets().at() below.
    if (g.bestTicket < 0)
        return QString();
    const QString best = QStringLiteral("中得最多的一注是第 %1 注（%2），中 %3 个红球")
                             .arg(g.bestTicket + 1)
                             .arg(redsText(outcome.tickets().at(g.bestTicket)))
                             .arg(g.bestRedHits);
    const Bet &bet = outcome.bet();
    const qsizetype chosen = bet.chosen.size();
    // The bankers are among the chosen reds, so d is taken off both counts to speak of the other
    // numbers alone. With 2 bankers, both drawn, m = 5 and 4 drawn among the chosen, 2 of the
    // others came out where 3 are needed.
    if (bet.kind == Bet::Kind::Banker) {
        const int d = g.bankers;
        if (!g.promised()) {
            // A missing banker has to be tested first, because the second wording says that all
            // bankers were drawn.
            const QString why = g.bankersDrawn < d
                ? QStringLiteral("胆码 %1 个只开出 %2 个").arg(d).arg(g.bankersDrawn)
                : QStringLiteral("胆码全中，拖码只开出 %1 个，不到 %2 个").arg(g.drawnAmongChosen - d).arg(g.zhong - d);
            return QStringLiteral("%1，这一次胆拖没有保证。%2。").arg(why, best);
        }
        const QString promise = QStringLiteral("胆码全中且拖码开出 %1 个，达到拖码中%2：保证至少有一注中 %3 个红球。")
                                    .arg(g.drawnAmongChosen - d)
                                    .arg(g.zhong - d)
                                    .arg(g.bao);
        if (g.kept())
            return promise + best + QStringLiteral("，保证兑现。");
        return promise + best + QStringLiteral("，少于保证的 %1 个：保证没有兑现。").arg(g.bao);
    }
    if (!g.promised()) {
        return QStringLiteral("开出的红球只有 %1 个在所选的 %2 个号码之中，不到中%3，这一次公式没有保证。%4。")
            .arg(g.drawnAmongChosen)
            .arg(chosen)
            .arg(g.zhong)
            .arg(best);
    }
    const QString promise
        = QStringLiteral("开出的红球有 %1 个在所选的 %2 个号码之中，达到中%3：公式保证至少有一注中 %4 个红球。")
              .arg(g.drawnAmongChosen)
              .arg(chosen)
              .arg(g.zhong)
              .arg(g.bao);
    // promised() holds from here on, so kept() comes down to bestRedHits >= bao: a promise of 5
    // with a best ticket of 4 goes on to the last sentence.
    if (g.kept())
        return promise + best + QStringLiteral("，保证兑现。");
    return promise + best
        + QStringLiteral("，少于保证的 %1 个：保证没有兑现，这组号码不符合公式的中%2保%3。")
              .arg(g.bao)
              .arg(g.zhong)
              .arg(g.bao);
}

QString moneyStatement(const Outcome &outcome)
{
    const DrawCheck::Summary &s = outcome.summary();
    QStringList hits;
    for (int n = 6; n >= 0; --n)
        hits << QStringLiteral("中 %1 个 %2 注").arg(n).arg(s.ticketsByRedHits[std::size_t(n)]);
    const QString redLine = QStringLiteral("红球：") + hits.join(QStringLiteral("，")) + QStringLiteral("。");
    if (outcome.blues().isEmpty())
        return redLine + QStringLiteral("没有选择蓝球：只核对红球，不计奖级和奖金。");
    const QString floating
        = s.floatingPlays ? QStringLiteral("（另中浮动奖金 %1 注，未计入）").arg(s.floatingPlays) : QString();
    // A gain needs its plus added; a loss brings the minus with its number, and 0 stays without a
    // sign.
    const QString balance = s.balance() > 0 ? QStringLiteral("+%1 元").arg(s.balance()) : yuan(s.balance());
    // The three single arg() calls fill %1 to %3, so the four texts of the last call go to %4 to
    // %7. A new placeholder has to keep this order.
    return redLine
        + QStringLiteral("投注 %1 注 × %2 个蓝球 = %3 注，花费 %4；固定奖金 %5%6；盈亏 %7。")
              .arg(outcome.tickets().size())
              .arg(outcome.blues().size())
              .arg(s.plays)
              .arg(yuan(s.cost), yuan(s.fixedWinnings), floating, balance);
}

QList<QStringList> levelRows(const Outcome &outcome)
{
    if (outcome.blues().isEmpty())
        return {};
    const DrawCheck::Summary &s = outcome.summary();
    QList<QStringList> rows {{QStringLiteral("奖级"), QStringLiteral("中奖条件"), QStringLiteral("注数"),
        QStringLiteral("单注奖金"), QStringLiteral("奖金")}};
    qint64 won = 0;
    // A tally holds just the first rule of its level, so the conditions are collected from the
    // whole table. A level reached by 5 reds without the blue and by 4 reds with it shows
    // "5+0、4+1".
    for (const DrawCheck::LevelTally &level : s.levels) {
        QStringList conditions;
        for (const PrizeRule &rule : outcome.prizes().rules())
            if (rule.level == level.rule.level)
                conditions << QStringLiteral("%1+%2").arg(rule.red).arg(rule.blue ? 1 : 0);
        rows << QStringList {level.rule.name, conditions.join(QStringLiteral("、")), QString::number(level.plays),
            PrizeRules::amountText(level.rule), PrizeRules::levelTotalText(level.rule, level.plays)};
        won = PrizeRules::sum(won, level.plays);
    }
    // The money comes from the summary, which leaves floating prizes out; the suffix marks the
    // total as incomplete when such plays were won.
    rows << QStringList {QStringLiteral("合计"), QString(), QString::number(won), QString(),
        yuan(s.fixedWinnings) + (s.floatingPlays ? QStringLiteral(" + 浮动") : QString())};
    return rows;
}

QString reportText(const Outcome &outcome, bool onlyWinning)
{
    const Bet &bet = outcome.bet();
    const QString crlf = QStringLiteral("\r\n");
    QStringList head = {QStringLiteral("开奖号码：") + outcome.draw().text()};
    switch (bet.kind) {
    case Bet::Kind::Wheel:
        // The values go in with one arg() call, which replaces them in a single pass: a title that
        // itself contains %2 stays as it is. Chained calls would put the next value into it.
        head << QStringLiteral("旋转矩阵：%1（中%2保%3）")
                    .arg(bet.title, QString::number(bet.zhong), QString::number(bet.bao));
        break;
    case Bet::Kind::Full:
        head << QStringLiteral("复式：") + bet.title;
        break;
    case Bet::Kind::Banker:
        head << QStringLiteral("胆拖：") + bet.title << QStringLiteral("胆码：") + numbersText(bet.bankers);
        break;
    }
    head << QStringLiteral("所选红球：") + numbersText(bet.chosen)
         << QStringLiteral("投注蓝球：")
            + (outcome.blues().isEmpty() ? QStringLiteral("未选") : numbersText(outcome.blues()));
    QString text = QStringLiteral("双色球开奖核对") + crlf + crlf + head.join(crlf) + crlf + crlf;
    // Without tickets the guarantee statement is empty, and skipping it avoids a blank line.
    for (const QString &statement : {guaranteeStatement(outcome), moneyStatement(outcome)})
        if (!statement.isEmpty())
            text += statement + crlf;
    if (const QList<QStringList> levels = levelRows(outcome); !levels.isEmpty())
        text += crlf + tableLines(levels);
    text += crlf;
    if (onlyWinning)
        text += QStringLiteral("只列出中奖的 %1 注：").arg(outcome.winningPlays().size()) + crlf;

    // The header line is appended with nothing before it, so text has to end with a line break at
    // this point.
    appendPlayLines(text, outcome, onlyWinning);
    return text;
}

// Windows allows no colon in a file name, so the parts of the time are joined by hyphens. The name
// is exact to the second: two calls with times in the same second give the same path.
QString exportFileName(const QString &folder, const QDateTime &when)
{
    return ExportText::pathInFolder(folder,
        QStringLiteral("双色球开奖核对") + when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"))
            + QStringLiteral(".txt"));
}

QString noComputationText(NoComputation why)
{
    // There is no default, so a compiler can warn about an enumerator without a text. The return
    // after the switch covers values outside the enum.
    switch (why) {
    case NoComputation::NotComputed:
        return QStringLiteral("还没有可以核对的号码：请先在主窗口选好公式和红球，按【开始计算】。");
    case NoComputation::Outdated:
        return QStringLiteral("缩水计算结果与当前选用的公式或所选的红球不一致，请先按【开始计算】。");
    case NoComputation::RepeatedNumbers:
        return QStringLiteral("缩水计算结果中有的注不是 6 个不同的红球号码（可能是换用公式后留下的），"
                              "请先按【开始计算】。");
    }
    return QString();
}

QString betLine(const Bet &bet)
{
    // A wheel leaves the switch for the return at the end, the one wording that names 中 and 保. As
    // in reportText(), the single arg() calls keep percent signs in the title from being replaced.
    switch (bet.kind) {
    case Bet::Kind::Wheel:
        break;
    case Bet::Kind::Full:
        return QStringLiteral("%1，共 %2 注；所选红球：%3")
            .arg(bet.title, QString::number(bet.tickets.size()), numbersText(bet.chosen));
    case Bet::Kind::Banker:
        return QStringLiteral("%1，共 %2 注；胆码：%3；所选红球：%4")
            .arg(bet.title, QString::number(bet.tickets.size()), numbersText(bet.bankers), numbersText(bet.chosen));
    }
    return QStringLiteral("%1（中%2保%3），共 %4 注；所选红球：%5")
        .arg(bet.title, QString::number(bet.zhong), QString::number(bet.bao), QString::number(bet.tickets.size()),
            numbersText(bet.chosen));
}

} // namespace DrawCheckText
