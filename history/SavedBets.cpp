/*
 * Keeps bought bets in tb_SavedBet and their results per draw in tb_Settlement, and adds those
 * results up. A bet is written as text columns by insertOf and read back through savedOf, which
 * checks each value it takes and gives a reason when a row is no valid bet. Storing a draw, by
 * storeDraws or enterDraw, runs settle on the session of the same transaction, so that the draw
 * and the settlements of the bets covering it are kept or lost together. The ledger and the
 * summary text then work on the settlements alone, with sums made by PrizeRules::sum.
 */
#include "history/SavedBets.h"

#include "db/ADOHelper.h"
#include "db/DatabaseKind.h"
#include "db/Errors.h"
#include "drawcheck/DrawCheck.h"
#include "history/DrawStore.h"
#include "logic/NumberText.h"
#include "wheel/Game.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace SavedBets {

namespace {

// Shared by load and settle. savedOf fetches its fields by these names, so a column it reads must
// be listed here for both queries.
const QString BetColumns = QStringLiteral(
    "id, title, kind, chosen, bankers, blues, zhong, bao, conditions, tickets, cost, issue, draws, created");

// The numbers are written in the order given, while savedOf accepts only strictly ascending lists,
// so a bet has to be sorted before it is saved to be readable again.
QString numbersText(const QList<int> &numbers)
{
    QStringList parts;
    parts.reserve(numbers.size());
    for (int n : numbers)
        parts << NumberText::twoDigits(n);
    return parts.join(QLatin1Char(' '));
}

QString ticketsText(const QList<Ticket> &tickets)
{
    QString text;
    // A ticket takes 18 characters: six numbers of two digits, five spaces and a line break.
    text.reserve(tickets.size() * 18);
    for (const Ticket &t : tickets) {
        // The break goes between tickets, so the text does not end with one.
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        for (size_t i = 0; i < t.size(); ++i) {
            if (i)
                text += QLatin1Char(' ');
            text += NumberText::twoDigits(t[i]);
        }
    }
    return text;
}

// The numbers of a list as numbersText writes them, each from 1 to most; nothing when the
// text is no such list.
std::optional<QList<int>> readNumbers(QStringView text, int most)
{
    // An empty text gives an empty list and not nullopt, which lets a bet without bankers be read
    // back.
    QList<int> numbers;
    for (QStringView part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok || n < 1 || n > most)
            return std::nullopt;
        numbers << n;
    }
    return numbers;
}

// The tickets as ticketsText writes them: lines of six numbers from 1 to 33, ascending,
// separated by single spaces. Read by hand, without a list per line: a settlement reads a
// hundred thousand tickets at a time. Nothing when a line is no ticket; badLine says which.
std::optional<QList<Ticket>> readTickets(QStringView text, int *badLine)
{
    QList<Ticket> tickets;
    // The last line has no break, hence the 1: three tickets are 53 characters, and 53 / 18 + 1 is
    // 3.
    tickets.reserve(text.size() / 18 + 1);
    const QChar *c = text.data();
    const QChar *const end = c + text.size();
    int line = 0;
    while (c != end) {
        // Empty lines are passed over and not counted, so badLine numbers the lines that hold
        // something.
        if (*c == QLatin1Char('\n')) {
            ++c;
            continue;
        }
        ++line;
        Ticket t {};
        int n = 0;
        for (; c != end && *c != QLatin1Char('\n'); ++c) {
            if (*c == QLatin1Char(' '))
                continue;
            int value = 0;
            int digits = 0;
            // Stopping after three digits keeps value from overflowing. A fourth digit is then no
            // separator and the line is refused; "123" is read whole and fails the range check.
            for (; c != end && c->unicode() >= '0' && c->unicode() <= '9' && digits < 3; ++c, ++digits)
                value = value * 10 + (c->unicode() - '0');
            const bool separated = c == end || *c == QLatin1Char(' ') || *c == QLatin1Char('\n');
            // The test for a full ticket guards the write to t[n] below against a seventh number.
            // Comparing with the number before it refuses both a repeat and a wrong order, as in
            // "05 05" or "07 03".
            if (!digits || !separated || n == game::TicketSize || value < 1 || value > game::MaxRed
                || (n && value <= t[n - 1])) {
                *badLine = line;
                return std::nullopt;
            }
            t[n++] = value;
            // Leaves c on the line break or at the end. Without this the loop's own step would go
            // past the end of the text, or over the break and join the next line to this ticket.
            if (c == end || *c == QLatin1Char('\n'))
                break;
        }
        // Catches lines with too few numbers, and also a line of spaces alone, where n is still 0.
        if (n != game::TicketSize) {
            *badLine = line;
            return std::nullopt;
        }
        tickets << t;
    }
    return tickets;
}

// Looks for a neighbouring pair whose first number is not smaller than the second. {3, 8, 8} has
// one and fails; an empty list or a single number has none and passes.
bool ascendingDistinct(const QList<int> &numbers)
{
    return std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<>()) == numbers.end();
}

// The bet of a row, or why the row is none.
QString savedOf(const Query &q, Saved *saved)
{
    const auto whole
        = [&](const char *column) { return Errors::storedWholeNumber(q.fieldValue(QLatin1String(column))); };
    const std::optional<qint64> kind = whole("kind");
    // The range is checked before the cast, because casting a number to Bet::Kind checks nothing.
    if (!kind || *kind < 0 || *kind > 2)
        return QStringLiteral("类型无效");
    saved->bet.kind = Bet::Kind(*kind);
    saved->bet.title = q.fieldText(QStringLiteral("title"));
    const std::optional<QList<int>> chosen = readNumbers(q.fieldText(QStringLiteral("chosen")), game::MaxRed);
    if (!chosen || !ascendingDistinct(*chosen))
        return QStringLiteral("所选红球无效");
    const std::optional<QList<int>> bankers = readNumbers(q.fieldText(QStringLiteral("bankers")), game::MaxRed);
    // Each banker must also be among the chosen reds, so chosen has to be read first. An empty
    // list passes, as a bet may have no bankers.
    if (!bankers || !ascendingDistinct(*bankers)
        || !std::all_of(bankers->begin(), bankers->end(), [&](int b) { return chosen->contains(b); }))
        return QStringLiteral("胆码无效");
    const std::optional<QList<int>> blues = readNumbers(q.fieldText(QStringLiteral("blues")), game::MaxBlue);
    if (!blues || !ascendingDistinct(*blues))
        return QStringLiteral("蓝球无效");
    saved->bet.chosen = *chosen;
    saved->bet.bankers = *bankers;
    saved->bet.blues = *blues;
    const std::optional<qint64> zhong = whole("zhong");
    const std::optional<qint64> bao = whole("bao");
    if (!zhong || !bao || *zhong < 0 || *zhong > game::TicketSize || *bao < 0 || *bao > game::TicketSize)
        return QStringLiteral("中保条件无效");
    saved->bet.zhong = int(*zhong);
    saved->bet.bao = int(*bao);
    saved->conditions = q.fieldText(QStringLiteral("conditions"));

    int badLine = 0;
    std::optional<QList<Ticket>> tickets = readTickets(q.fieldText(QStringLiteral("tickets")), &badLine);
    if (!tickets)
        return QStringLiteral("注码第 %1 行无效").arg(badLine);
    saved->bet.tickets = std::move(*tickets);
    const std::optional<qint64> cost = whole("cost");
    // price() works on the bet as filled in so far, so this check has to stay below the lines that
    // set its fields. It ties the stored cost to the stored tickets: a row that has lost a line of
    // them no longer matches.
    if (!cost || *cost != saved->bet.price())
        return QStringLiteral("金额与注数不符");
    const std::optional<qint64> issue = whole("issue");
    if (!issue || *issue <= 0)
        return QStringLiteral("期号无效");
    const std::optional<qint64> draws = whole("draws");
    // The upper bound belongs to the cast below, since draws is kept as an int.
    if (!draws || *draws < 1 || *draws > std::numeric_limits<int>::max())
        return QStringLiteral("守号期数无效");
    saved->issue = *issue;
    saved->draws = int(*draws);
    saved->created = q.fieldText(QStringLiteral("created"));
    return {};
}

// The thirteen values are bound by position and must keep the order of the column names. The id is
// left out for the database to assign.
SqlStatement insertOf(const Saved &saved)
{
    const Bet &b = saved.bet;
    return {QStringLiteral("insert into tb_SavedBet (title, kind, chosen, bankers, blues, zhong, bao, conditions,"
                           " tickets, cost, issue, draws, created) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {b.title, int(b.kind), numbersText(b.chosen), numbersText(b.bankers), numbersText(b.blues), b.zhong, b.bao,
            saved.conditions, ticketsText(b.tickets), saved.cost(), saved.issue, saved.draws, saved.created}};
}

// The stored form of the levels, not the one for display: 1 play of level 5 and 2 of level 6
// become "5:1 6:2". readLevels reads it back.
QString levelsText(const QMap<int, qint64> &levels)
{
    QStringList parts;
    for (auto i = levels.begin(); i != levels.end(); ++i)
        parts << QStringLiteral("%1:%2").arg(i.key()).arg(i.value());
    return parts.join(QLatin1Char(' '));
}

std::optional<QMap<int, qint64>> readLevels(const QString &text)
{
    QMap<int, qint64> levels;
    for (QStringView part : QStringView(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        bool okLevel = false;
        bool okPlays = false;
        // Without a colon okLevel stays false, so a part such as "5" makes the whole text invalid
        // instead of counting as level 0.
        const int level = colon < 0 ? 0 : part.left(colon).toInt(&okLevel);
        const qint64 plays = colon < 0 ? 0 : part.mid(colon + 1).toLongLong(&okPlays);
        if (!okLevel || !okPlays || plays < 0)
            return std::nullopt;
        // A level named twice keeps the later count; the two are not added.
        levels.insert(level, plays);
    }
    return levels;
}

void addLevels(QMap<int, qint64> &to, const QMap<int, qint64> &from)
{
    // value() gives 0 for a level not yet in the map, so the first addition starts from nothing.
    for (auto i = from.begin(); i != from.end(); ++i)
        to[i.key()] = PrizeRules::sum(to.value(i.key()), i.value());
}

Settlement settlementOf(const Saved &saved, const StoredDraw &draw, const PrizeTable &prizes)
{
    // The masks are made once and serve both the prize count and the check of the promise.
    const QList<DrawCheck::TicketMask> masks = DrawCheck::masksOf(saved.bet.tickets);
    const DrawCheck::Summary summary = DrawCheck::summarize(masks, saved.bet.blues, draw.draw, prizes);
    Settlement s;
    s.bet = saved.id;
    s.issue = draw.issue;
    s.cost = summary.cost;
    // Levels with no plays are dropped, so a draw that won nothing has an empty map, which is
    // stored as an empty text and read back as an empty map.
    for (const DrawCheck::LevelTally &t : summary.levels) {
        if (t.plays > 0)
            s.levels.insert(t.rule.level, t.plays);
    }
    s.fixedWinnings = summary.fixedWinnings;
    s.floatingPlays = summary.floatingPlays;
    const DrawCheck::Guarantee g = DrawCheck::checkGuarantee(
        saved.bet.chosen, saved.bet.zhong, saved.bet.bao, draw.draw, masks, saved.bet.bankers);
    s.promised = g.promised();
    s.kept = g.kept();
    return s;
}

} // namespace

qint64 Settlement::playsWon() const
{
    qint64 plays = 0;
    for (qint64 n : levels)
        plays = PrizeRules::sum(plays, n);
    return plays;
}

std::optional<qint64> save(const Saved &saved)
{
    // A bet that makes no sense is the caller's mistake and throws, whereas a failed transaction
    // is reported by returning nullopt.
    if (saved.issue <= 0 || saved.draws < 1)
        throw std::invalid_argument("a saved bet needs a draw number and at least one draw");
    // The time of saving is set on a copy: whatever the caller has in created is not used, and its
    // object stays unchanged.
    Saved stored = saved;
    stored.created = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    qint64 id = 0;
    const bool ok = ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
        s.exec(insertOf(stored));
        // Asked for inside the transaction that inserts the row, so that another save cannot come
        // between the insert and the look for the highest id.
        id = s.MaxID(QStringLiteral("tb_SavedBet"), QStringLiteral("id"));
    });
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

std::optional<Contents> load()
{
    Query q;
    ADOHelper::GetQuery(
        q, {QStringLiteral("select %1 from tb_SavedBet order by id").arg(BetColumns), {}}, DatabaseKind);
    // A query that did not open gives nullopt, which callers can tell from a table without bets,
    // where Contents is empty.
    if (!q.active())
        return std::nullopt;
    Contents contents;
    for (q.first(); !q.eof(); q.next()) {
        Saved saved;
        saved.id = Errors::storedWholeNumber(q.fieldValue(QStringLiteral("id"))).value_or(0);
        const QString reason = savedOf(q, &saved);
        // A row that cannot be read goes to the damaged list with its reason and the loop goes on,
        // so one bad row does not hide the others. Without a title it is named by its id, such as
        // "#7".
        if (reason.isEmpty()) {
            contents.bets << std::move(saved);
            continue;
        }
        const QString title = q.fieldText(QStringLiteral("title"));
        contents.damaged << DamagedRow {
            saved.id, title.isEmpty() ? QStringLiteral("#%1").arg(saved.id) : title, reason};
    }
    return contents;
}

bool remove(qint64 id)
{
    // Both deletes share one transaction. Settlements left behind without their bet would still
    // count in the ledger, under a bare "#id" for want of a title.
    return ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
        s.exec({QStringLiteral("delete from tb_Settlement where bet = ?"), {id}});
        s.exec({QStringLiteral("delete from tb_SavedBet where id = ?"), {id}});
    });
}

std::optional<qint64> copy(qint64 id)
{
    qint64 newId = 0;
    const QString created = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const bool ok = ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
        // Copied as stored, so that even a bet this program cannot read keeps every byte.
        const int rows = s.exec({QStringLiteral("insert into tb_SavedBet (title, kind, chosen, bankers, blues, zhong,"
                                                " bao, conditions, tickets, cost, issue, draws, created)"
                                                " select title, kind, chosen, bankers, blues, zhong, bao, conditions,"
                                                " tickets, cost, issue, draws, ? from tb_SavedBet where id = ?"),
            {created, id}});
        // An id that is not in the table copies 0 rows without an SQL error, so the row count
        // decides; newId then stays 0 and the caller gets nullopt. The settlements of the old bet
        // are not copied.
        newId = rows == 1 ? s.MaxID(QStringLiteral("tb_SavedBet"), QStringLiteral("id")) : 0;
    });
    return ok && newId > 0 ? std::optional<qint64>(newId) : std::nullopt;
}

std::optional<qint64> nextIssue()
{
    const qint64 newest = ADOHelper::GetMaxID(QStringLiteral("tb_Draw"), QStringLiteral("issue"), DatabaseKind);
    // Without a stored draw there is no number to count on from, so no guess is made.
    if (newest <= 0)
        return std::nullopt;
    return newest + 1;
}

QString damagedText(const QList<DamagedRow> &rows, int most)
{
    if (rows.isEmpty())
        return {};
    QStringList named;
    // Names at most the first rows but counts them all: 7 rows with most 3 give the count 7, three
    // names and "……".
    for (qsizetype i = 0; i < rows.size() && i < most; ++i)
        named << QStringLiteral("%1（%2）").arg(rows.at(i).name, rows.at(i).reason);
    QString text
        = QStringLiteral("tb_SavedBet 中有 %1 个方案无法读取：").arg(rows.size()) + named.join(QStringLiteral("、"));
    if (rows.size() > most)
        text += QStringLiteral("……");
    return text;
}

QList<Settlement> settle(Session &session, const StoredDraw &draw, const PrizeTable &prizes, QList<DamagedRow> *damaged)
{
    Query q;
    // Picks the bets whose span holds this draw. One from issue 100 with 3 draws is settled for
    // 100, 101 and 102; at 103 the difference is 3, which is no longer below draws.
    session.open(q,
        {QStringLiteral("select %1 from tb_SavedBet where issue <= ? and ? - issue < draws order by id")
                .arg(BetColumns),
            {draw.issue, draw.issue}});
    QList<Settlement> settled;
    for (q.first(); !q.eof(); q.next()) {
        Saved saved;
        saved.id = Errors::storedWholeNumber(q.fieldValue(QStringLiteral("id"))).value_or(0);
        const QString reason = savedOf(q, &saved);
        if (!reason.isEmpty()) {
            // damaged may be null. The row is skipped either way, so an unreadable bet does not
            // keep the rest from being settled.
            if (damaged) {
                const QString title = q.fieldText(QStringLiteral("title"));
                *damaged << DamagedRow {
                    saved.id, title.isEmpty() ? QStringLiteral("#%1").arg(saved.id) : title, reason};
            }
            continue;
        }
        const Settlement s = settlementOf(saved, draw, prizes);
        // A row that clashes on a unique key is replaced instead of failing the statement. The two
        // flags are written as 0 or 1, and loadSettlements takes a value other than 0 as true.
        session.exec({QStringLiteral("insert or replace into tb_Settlement (bet, issue, cost, levels, fixed, floating,"
                                     " promised, kept) values (?, ?, ?, ?, ?, ?, ?, ?)"),
            {s.bet, s.issue, s.cost, levelsText(s.levels), s.fixedWinnings, s.floatingPlays, int(s.promised),
                int(s.kept)}});
        settled << s;
    }
    return settled;
}

bool storeDraws(const QList<StoredDraw> &draws, const PrizeTable &prizes, Settled *settled,
    const std::function<void(qsizetype done)> &progress)
{
    // Gathered locally and handed over only after the store succeeded, so a failure leaves the
    // caller's settled as it was.
    Settled made;
    const bool ok = DrawStore::store(draws, progress, [&](Session &s) {
        for (const StoredDraw &d : draws) {
            const QList<Settlement> one = settle(s, d, prizes);
            // Draws that no readable bet covers get no entry, so a missing key means nothing was
            // settled.
            if (!one.isEmpty())
                made.insert(d.issue, one);
        }
    });
    if (ok && settled)
        *settled = std::move(made);
    return ok;
}

Entry enterDraw(const StoredDraw &draw, const PrizeTable &prizes, QList<Settlement> *settled)
{
    Entry entry = Entry::Stored;
    QList<Settlement> made;
    // The look for the number is in the same transaction as the store, so that another copy
    // of the program storing it meanwhile cannot slip between them.
    const bool ok = ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
        Query q;
        s.open(q,
            {QStringLiteral("select red1, red2, red3, red4, red5, red6, blue from tb_Draw where issue = ?"),
                {draw.issue}});
        // An existing row is compared by its numbers and not by its date. The return leaves just
        // the lambda, before anything is written, and entry carries the outcome out.
        q.first();
        if (!q.eof()) {
            Draw stored;
            for (int i = 0; i < game::TicketSize; ++i)
                stored.reds[i] = q.fieldValue(QStringLiteral("red%1").arg(i + 1)).toInt();
            stored.blue = q.fieldValue(QStringLiteral("blue")).toInt();
            entry = stored == draw.draw ? Entry::AlreadyStored : Entry::Conflict;
            return;
        }
        s.exec({QStringLiteral("insert into tb_Draw (issue, drawdate, red1, red2, red3, red4, red5, red6, blue)"
                               " values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {draw.issue, draw.date, draw.draw.reds[0], draw.draw.reds[1], draw.draw.reds[2], draw.draw.reds[3],
                draw.draw.reds[4], draw.draw.reds[5], draw.draw.blue}});
        // settle works from the draw passed in and does not read tb_Draw; running it here makes
        // the new draw and its settlements one unit.
        made = settle(s, draw, prizes);
    });
    // Tested first, because entry starts as Stored and may still say so when the transaction has
    // failed.
    if (!ok)
        return Entry::Failed;
    if (entry == Entry::Stored && settled)
        *settled = std::move(made);
    return entry;
}

QString conflictText(const StoredDraw &stored)
{
    return QStringLiteral("第 %1 期已存有不同的开奖号码：%2").arg(stored.issue).arg(stored.draw.text());
}

std::optional<QList<Settlement>> loadSettlements()
{
    Query q;
    ADOHelper::GetQuery(q,
        {QStringLiteral("select bet, issue, cost, levels, fixed, floating, promised, kept from tb_Settlement"
                        " order by issue, bet"),
            {}},
        DatabaseKind);
    if (!q.active())
        return std::nullopt;
    QList<Settlement> settlements;
    settlements.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        Settlement s;
        // Unlike load, which sets bad rows aside, this throws on the first value that is missing,
        // negative or not whole, so totals are not built on part of the settlements.
        const auto whole = [&](const char *column) {
            const std::optional<qint64> n = Errors::storedWholeNumber(q.fieldValue(QLatin1String(column)));
            if (!n || *n < 0)
                throw DatabaseError(QStringLiteral("tb_Settlement 中的 %1 无效").arg(QLatin1String(column)));
            return *n;
        };
        s.bet = whole("bet");
        s.issue = whole("issue");
        s.cost = whole("cost");
        s.fixedWinnings = whole("fixed");
        s.floatingPlays = whole("floating");
        s.promised = whole("promised") != 0;
        s.kept = whole("kept") != 0;
        std::optional<QMap<int, qint64>> levels = readLevels(q.fieldText(QStringLiteral("levels")));
        if (!levels)
            throw DatabaseError(QStringLiteral("tb_Settlement 中的 levels 无效"));
        s.levels = std::move(*levels);
        settlements << std::move(s);
    }
    return settlements;
}

// Expects the settlements of one draw: issue is only printed and not compared with theirs. The
// size of the list is given as the number of bets, so a bet should appear once.
QString summaryText(qint64 issue, const QList<Settlement> &settlements)
{
    if (settlements.isEmpty())
        return {};
    qint64 plays = 0;
    qint64 money = 0;
    qint64 floating = 0;
    for (const Settlement &s : settlements) {
        plays = PrizeRules::sum(plays, s.playsWon());
        money = PrizeRules::sum(money, s.fixedWinnings);
        floating = PrizeRules::sum(floating, s.floatingPlays);
    }
    QString text = QStringLiteral("第 %1 期已开奖：%2 个方案，中奖 %3 注，共 %4 元")
                       .arg(issue)
                       .arg(settlements.size())
                       .arg(plays)
                       .arg(money);
    if (floating > 0)
        text += QStringLiteral("，另有 %1 注浮动奖").arg(floating);
    return text;
}

std::optional<double> LedgerRow::returnRate() const
{
    // Nothing was spent, so there is no rate; this also keeps the division from a zero cost.
    // Otherwise 50 won for a cost of 200 gives 0.25.
    if (cost <= 0)
        return std::nullopt;
    return double(fixedWinnings) / double(cost);
}

QHash<qint64, QString> titlesOf(const QList<Saved> &bets)
{
    QHash<qint64, QString> titles;
    titles.reserve(bets.size());
    for (const Saved &b : bets)
        titles.insert(b.id, b.bet.title);
    return titles;
}

// Reads the two columns without checking the rest of the row, so a bet that load calls damaged
// still has its title here, while titlesOf knows just the bets it is given. A row whose id is no
// whole number is left out.
std::optional<QHash<qint64, QString>> loadTitles()
{
    Query q;
    ADOHelper::GetQuery(q, {QStringLiteral("select id, title from tb_SavedBet"), {}}, DatabaseKind);
    if (!q.active())
        return std::nullopt;
    QHash<qint64, QString> titles;
    titles.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        if (const std::optional<qint64> id = Errors::storedWholeNumber(q.fieldValue(QStringLiteral("id"))))
            titles.insert(*id, q.fieldText(QStringLiteral("title")));
    }
    return titles;
}

Ledger ledger(
    const QHash<qint64, QString> &titles, const QList<Settlement> &settlements, qint64 fromIssue, qint64 toIssue)
{
    // Keyed by bet id, so the rows of the ledger come out in ascending id order whatever the order
    // of the settlements.
    QMap<qint64, LedgerRow> rows;
    Ledger result;
    // Used for the bet's row and for the total alike, so the two cannot drift apart. draws counts
    // settlements: two bets settled on one draw add 2 to the total.
    const auto add = [](LedgerRow &row, const Settlement &s) {
        ++row.draws;
        row.cost = PrizeRules::sum(row.cost, s.cost);
        row.fixedWinnings = PrizeRules::sum(row.fixedWinnings, s.fixedWinnings);
        row.floatingPlays = PrizeRules::sum(row.floatingPlays, s.floatingPlays);
        addLevels(row.levels, s.levels);
    };
    for (const Settlement &s : settlements) {
        // Both bounds belong to the range; fromIssue equal to toIssue selects a single draw.
        if (s.issue < fromIssue || s.issue > toIssue)
            continue;
        LedgerRow &row = rows[s.bet];
        row.bet = s.bet;
        add(row, s);
        add(result.total, s);
    }
    for (LedgerRow &row : rows) {
        // A bet missing from titles, or one with an empty title, is shown by its id, such as "#7".
        row.title = titles.value(row.bet);
        if (row.title.isEmpty())
            row.title = QStringLiteral("#%1").arg(row.bet);
        result.bets << std::move(row);
    }
    return result;
}

QString returnRateText(const LedgerRow &row)
{
    const std::optional<double> rate = row.returnRate();
    // The last percent sign has no digit after it and so stays as text: a rate of 0.25 becomes
    // "25.0%".
    return rate ? QStringLiteral("%1%").arg(*rate * 100.0, 0, 'f', 1) : QStringLiteral("—");
}

} // namespace SavedBets
