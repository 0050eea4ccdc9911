/*
 * Works out a complete check of a computation against a draw and puts it into words, table rows
 * and a text report. The Outcome constructor does the calculation once, and the functions after it
 * only read from it. A play is one ticket with one blue, numbered ticket by ticket; play() turns
 * such a number back into its ticket and blue. When no blue is chosen each ticket still counts as
 * one play, but prizes and money are left out everywhere.
 */
#include "logic/DrawCheckText.h"

#include "logic/ExportText.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace DrawCheckText {

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Takes the lowest bit first, so the reds come out ascending. A mask with fewer than six bits
// leaves zeros at the end, and bits beyond the sixth are ignored.
std::array<int, 6> redsOf(DrawCheck::TicketMask mask)
{
    std::array<int, 6> reds {};
    std::size_t i = 0;
    while (mask && i < reds.size()) {
        const int n = std::countr_zero(mask);
        reds[i++] = n;
        mask &= mask - 1;
    }
    return reds;
}

QString redsText(DrawCheck::TicketMask mask)
{
    const std::array<int, 6> reds = redsOf(mask);
    return NumbersText(QList<int>(reds.begin(), reds.end()));
}

QString yuan(qint64 amount)
{
    return QStringLiteral("%1 元").arg(amount);
}

} // namespace

// Takes its own copies of the draw and the blues and shares the prize table, so play() can look up
// rules for as long as the outcome lives. The summary and the guarantee both use the ticket list
// stored in the computation, which keeps their ticket indexes valid for it.
Outcome::Outcome(Computation computation, const Draw &draw, QList<int> blues, std::shared_ptr<const PrizeTable> prizes)
    : m_computation(std::move(computation))
    , m_draw(draw)
    , m_blues(std::move(blues))
    , m_prizes(std::move(prizes))
{
    // The table is dereferenced just below and again in play(), so a missing one is refused here.
    if (!m_prizes)
        throw std::invalid_argument("Outcome without prize rules");
    const QList<DrawCheck::TicketMask> &tickets = m_computation.tickets;
    m_summary = DrawCheck::Summarize(tickets, m_blues, m_draw, *m_prizes);
    m_guarantee
        = DrawCheck::CheckGuarantee(m_computation.chosen, m_computation.zhong, m_computation.bao, m_draw, tickets);

    // With no blue nothing can win a level, and the list of winning plays stays empty.
    if (m_blues.isEmpty())
        return;
    // Whether a ticket of so many red hits wins with each blue: a lookup per ticket.
    std::array<QList<int>, 7> winningBlues; // [red hits] -> indexes into m_blues
    // A prize depends only on the red hits and on whether the blue matches, so the rules are
    // searched once for each of the seven hit counts and not for each play.
    for (int hits = 0; hits <= 6; ++hits)
        for (int b = 0; b < m_blues.size(); ++b)
            if (m_prizes->Find(hits, m_blues.at(b) == m_draw.blue))
                winningBlues[hits] << b;
    const quint64 drawn = m_draw.redMask();
    const int perTicket = int(m_blues.size());
    // Ticket t with blue b is play t * perTicket + b. With three blues, ticket 4 and blue 2 (both
    // from 0) give 14, and play() gets them back as 14 / 3 and 14 % 3. The winning plays come out
    // in ascending order.
    for (int t = 0; t < tickets.size(); ++t)
        for (int b : winningBlues[std::popcount(tickets.at(t) & drawn)])
            m_winning << t * perTicket + b;
}

// The minimum of 1 gives every ticket one play when no blue is chosen; play() uses the same
// divisor, and the two have to agree.
qsizetype Outcome::playCount() const
{
    return m_computation.tickets.size() * std::max<qsizetype>(1, m_blues.size());
}

// i runs from 0 to playCount() - 1. The number shown is the ticket's, counted from 1, so all plays
// of one ticket share it. Blue and prize rule are filled in only when blues were chosen.
Play Outcome::play(qsizetype i) const
{
    const qsizetype perTicket = std::max<qsizetype>(1, m_blues.size());
    const DrawCheck::TicketMask ticket = m_computation.tickets.at(i / perTicket);
    Play p;
    p.number = int(i / perTicket) + 1;
    p.reds = redsOf(ticket);
    p.redHits = DrawCheck::RedHits(ticket, m_draw);
    if (!m_blues.isEmpty()) {
        p.blue = m_blues.at(i % perTicket);
        p.blueHit = p.blue == m_draw.blue;
        p.rule = m_prizes->Find(p.redHits, p.blueHit);
    }
    return p;
}

// The order has to match the column constants PlayCell() goes by, since the report takes each
// heading by its column number.
const QStringList &PlayHeaders()
{
    static const QStringList headers = {QStringLiteral("注数"), QStringLiteral("红球1"), QStringLiteral("红球2"),
        QStringLiteral("红球3"), QStringLiteral("红球4"), QStringLiteral("红球5"), QStringLiteral("红球6"),
        QStringLiteral("蓝球"), QStringLiteral("红球命中"), QStringLiteral("蓝球命中"), QStringLiteral("奖级")};
    return headers;
}

// A blue of 0 means none was chosen and leaves both blue cells blank, while a chosen blue that
// missed shows 0 as its hits. A play without a prize and an unknown column give an empty text.
QString PlayCell(const Play &play, int column)
{
    switch (column) {
    case NumberColumn:
        return QString::number(play.number);
    case BlueColumn:
        return play.blue ? twoDigits(play.blue) : QString();
    case RedHitsColumn:
        return QString::number(play.redHits);
    case BlueHitColumn:
        return play.blue ? QString::number(play.blueHit ? 1 : 0) : QString();
    case LevelColumn:
        return play.rule ? play.rule->name : QString();
    default:
        if (column >= FirstRedColumn && column < FirstRedColumn + 6)
            return twoDigits(play.reds[std::size_t(column - FirstRedColumn)]);
        return QString();
    }
}

// Tells whether the cell holds a number that was drawn. The red is used as a shift into the draw's
// mask, and columns other than reds and blue are never drawn numbers.
bool IsDrawnNumber(const Play &play, const Draw &draw, int column)
{
    if (column == BlueColumn)
        return play.blueHit;
    if (column >= FirstRedColumn && column < FirstRedColumn + 6)
        return draw.redMask() >> play.reds[std::size_t(column - FirstRedColumn)] & 1;
    return false;
}

QString NumbersText(const QList<int> &numbers)
{
    QStringList parts;
    parts.reserve(numbers.size());
    for (int n : numbers)
        parts << twoDigits(n);
    return parts.join(QLatin1Char(' '));
}

QString GuaranteeStatement(const Outcome &outcome)
{
    const DrawCheck::Guarantee &g = outcome.guarantee();
    // No best ticket means there is nothing to name, and the empty text makes ReportText() leave
    // the sentence out.
    if (g.bestTicket < 0)
        return QString();
    const QString best = QStringLiteral("中得最多的一注是第 %1 注（%2），中 %3 个红球")
                             .arg(g.bestTicket + 1)
                             .arg(redsText(outcome.computation().tickets.at(g.bestTicket)))
                             .arg(g.bestRedHits);
    const qsizetype chosen = outcome.computation().chosen.size();
    // Too few of the drawn reds were among the chosen, so the wheel owed nothing this time; the
    // best ticket is still named.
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
    // The promise applied, so the best ticket decides whether it was kept. The sentence after this
    // covers the case where it fell short.
    if (g.kept())
        return promise + best + QStringLiteral("，保证兑现。");
    return promise + best
        + QStringLiteral("，少于保证的 %1 个：保证没有兑现，这组号码不符合公式的中%2保%3。")
              .arg(g.bao)
              .arg(g.zhong)
              .arg(g.bao);
}

// Lists the tickets for every hit count from 6 down to 0, zeros included, then the money if any
// blue was chosen. Floating prizes are mentioned by their number of plays, as their amount is not
// known here.
QString MoneyStatement(const Outcome &outcome)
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
    // A gain gets an explicit plus sign; a loss brings its own minus and zero stays bare.
    const QString balance = s.balance() > 0 ? QStringLiteral("+%1 元").arg(s.balance()) : yuan(s.balance());
    return redLine
        + QStringLiteral("投注 %1 注 × %2 个蓝球 = %3 注，花费 %4；固定奖金 %5%6；盈亏 %7。")
              .arg(outcome.computation().tickets.size())
              .arg(outcome.blues().size())
              .arg(s.plays)
              .arg(yuan(s.cost), yuan(s.fixedWinnings), floating, balance);
}

// The first row holds the headings and the last the totals, with one row for each level between
// them. Without blues the result has no rows at all, not even headings, and ReportText() then
// drops the table.
QList<QStringList> LevelRows(const Outcome &outcome)
{
    if (outcome.blues().isEmpty())
        return {};
    const DrawCheck::Summary &s = outcome.summary();
    QList<QStringList> rows {{QStringLiteral("奖级"), QStringLiteral("中奖条件"), QStringLiteral("注数"),
        QStringLiteral("单注奖金"), QStringLiteral("奖金")}};
    qint64 won = 0;
    for (const DrawCheck::LevelTally &level : s.levels) {
        QStringList conditions;
        // Collects every combination that wins this level, written as red hits + blue hit, such as
        // 5+1 or 5+0.
        for (const PrizeRule &rule : outcome.prizes().Rules())
            if (rule.level == level.rule.level)
                conditions << QStringLiteral("%1+%2").arg(rule.red).arg(rule.blue ? 1 : 0);
        // Three cases: a floating prize that was won has no figure to show, one that was not won
        // shows 0, and a fixed prize shows its plays times the amount.
        const QString total = !level.rule.amount ? (level.plays ? QStringLiteral("浮动") : yuan(0))
                                                 : yuan(level.plays * *level.rule.amount);
        rows << QStringList {level.rule.name, conditions.join(QStringLiteral("、")), QString::number(level.plays),
            PrizeRules::AmountText(level.rule), total};
        won += level.plays;
    }
    rows << QStringList {QStringLiteral("合计"), QString(), QString::number(won), QString(),
        yuan(s.fixedWinnings) + (s.floatingPlays ? QStringLiteral(" + 浮动") : QString())};
    return rows;
}

// Puts together the heading, the statements, the level table if there is one, and the list of
// plays. onlyWinning changes just that list and the line announcing it; the statements and totals
// still cover every ticket.
QString ReportText(const Outcome &outcome, bool onlyWinning)
{
    const Computation &c = outcome.computation();
    const QString crlf = QStringLiteral("\r\n");
    const QStringList head = {
        QStringLiteral("开奖号码：") + outcome.draw().text(),
        QStringLiteral("旋转矩阵：%1（中%2保%3）").arg(c.title, QString::number(c.zhong), QString::number(c.bao)),
        QStringLiteral("所选红球：") + NumbersText(c.chosen),
        QStringLiteral("投注蓝球：")
            + (outcome.blues().isEmpty() ? QStringLiteral("未选") : NumbersText(outcome.blues())),
    };
    const auto grid = [](const QList<QStringList> &rows) {
        // The column count comes from the first row, so an empty table has to be caught before
        // first() is called.
        return exportGridLines(rows.size(), rows.isEmpty() ? 0 : rows.first().size(),
            [&rows](qsizetype r, qsizetype col) { return rows.at(r).at(col); });
    };

    QString text = QStringLiteral("双色球开奖核对") + crlf + crlf + head.join(crlf) + crlf + crlf;
    for (const QString &statement : {GuaranteeStatement(outcome), MoneyStatement(outcome)})
        if (!statement.isEmpty())
            text += statement + crlf;
    if (const QList<QStringList> levels = LevelRows(outcome); !levels.isEmpty())
        text += crlf + grid(levels);
    text += crlf;
    if (onlyWinning)
        text += QStringLiteral("只列出中奖的 %1 注：").arg(outcome.winningPlays().size()) + crlf;

    // Counts the plays without the header, which is why the grid below asks for one row more.
    const qsizetype rows = onlyWinning ? outcome.winningPlays().size() : outcome.playCount();
    // Row 0 is the header. The cells are asked for row by row, so the last play worked out
    // serves its whole row.
    qsizetype lastRow = -1;
    Play last;
    text += exportGridLines(rows + 1, PlayColumnCount, [&](qsizetype r, qsizetype col) {
        if (r == 0)
            return PlayHeaders().at(col);
        if (r != lastRow) {
            // Row 1 is the first play, hence r - 1. In the short list that is a position among the
            // winning plays, whose entry is the play's real index.
            last = outcome.play(onlyWinning ? outcome.winningPlays().at(r - 1) : r - 1);
            lastRow = r;
        }
        return PlayCell(last, int(col));
    });
    return text;
}

// The time is written with hyphens because Windows does not allow colons in file names.
QString ExportFileName(const QString &folder, const QDateTime &when)
{
    return exportPathInFolder(folder,
        QStringLiteral("双色球开奖核对") + when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"))
            + QStringLiteral(".txt"));
}

// Ready gives the empty text, meaning the check can go ahead. Leaving out a default case lets the
// compiler warn when a new state is not handled.
QString GridProblem(DrawCheck::GridState state)
{
    switch (state) {
    case DrawCheck::GridState::Empty:
        return QStringLiteral("还没有可以核对的号码：请先在主窗口选好公式和红球，按【开始计算】。");
    case DrawCheck::GridState::Incomplete:
        return QStringLiteral("缩水计算结果中有的注不是 6 个不同的红球号码（可能是换用公式后留下的），"
                              "请先按【开始计算】。");
    case DrawCheck::GridState::Stale:
        return QStringLiteral("缩水计算结果与当前选用的公式或所选的红球不一致，请先按【开始计算】。");
    case DrawCheck::GridState::Ready:
        break;
    }
    return QString();
}

} // namespace DrawCheckText
