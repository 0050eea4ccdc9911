#pragma once

#include "drawcheck/PrizeRules.h"
#include "history/DrawImport.h"
#include "logic/Bet.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class Session;

// The player's saved bets (方案, tb_SavedBet) and what each won on the draws it was for
// (tb_Settlement). A saved bet is what was bought: its own tickets, not a formula's id, so a
// formula changed or deleted later changes nothing. Failures of the database are reported by
// the access layer (ADOHelper) and answered here by an empty or false result.
namespace SavedBets {

struct Saved
{
    qint64 id = 0; // set when stored
    Bet bet;
    QString conditions; // the 缩水 conditions as ConditionText writes them; may be empty
    qint64 issue = 0; // the first draw the bet is for
    int draws = 1; // 守号: the bet is for issue, issue + 1, …, issue + draws − 1
    QString created; // "YYYY-MM-DD HH:MM:SS", set when stored
    qint64 cost() const { return bet.price(); } // yuan, per draw

    // True when the bet is for the draw of this number.
    bool covers(qint64 drawIssue) const { return issue <= drawIssue && drawIssue - issue < draws; }
};

// A row of tb_SavedBet that is no bet: named by its title (or id) with what is wrong.
struct DamagedRow
{
    qint64 id = 0;
    QString name;
    QString reason;
};

struct Contents
{
    QList<Saved> bets; // by id, oldest first
    QList<DamagedRow> damaged;
};

// Stores the bet (its id and created time are set here) and answers its id; nothing after a
// reported failure. The stored issue must be positive and draws at least 1; a bet breaking
// that throws std::invalid_argument, since the window checks both before.
std::optional<qint64> save(const Saved &saved);
// Every saved bet; nothing after a reported failure.
std::optional<Contents> load();
// Deletes the bet with its settlements in one transaction. True when committed.
bool remove(qint64 id);
// Stores a copy of the bet (without its settlements) as a new bet and answers its id.
std::optional<qint64> copy(qint64 id);
// The draw number a new bet is for by default: the newest stored draw + 1; nothing when no
// draw is stored or after a reported failure.
std::optional<qint64> nextIssue();

// "tb_SavedBet 中有 2 个方案无法读取：选10 中6保5（注码第 3 行无效）、#7（类型无效）".
QString damagedText(const QList<DamagedRow> &rows, int most = 10);

// What one bet won on one draw.
struct Settlement
{
    qint64 bet = 0;
    qint64 issue = 0;
    qint64 cost = 0; // yuan
    QMap<int, qint64> levels; // level → plays won, for the levels won
    qint64 fixedWinnings = 0; // yuan
    qint64 floatingPlays = 0;
    bool promised = false; // the bet's 中/保 applied to this draw
    bool kept = true; // and some ticket held it (always true when not promised)

    qint64 playsWon() const;
    bool operator==(const Settlement &) const = default;
};

// Inside the caller's transaction: checks every saved bet that covers the draw against it,
// stores the results (replacing those of an earlier store of the same number) and answers
// them. A damaged bet is not settled and is named in damaged. Throws like Session.
QList<Settlement> settle(
    Session &session, const StoredDraw &draw, const PrizeTable &prizes, QList<DamagedRow> *damaged = nullptr);

// What storing draws settled: per draw number, the settlements.
using Settled = QMap<qint64, QList<Settlement>>;

// Stores draws as DrawStore::store does, all or none, and settles the saved bets of each in
// the same transaction: a draw is never stored without its settlements, nor settlements
// without their draw. True when committed; settled then holds what was settled.
bool storeDraws(const QList<StoredDraw> &draws, const PrizeTable &prizes, Settled *settled = nullptr,
    const std::function<void(qsizetype done)> &progress = {});

// A draw the player typed in.
enum class Entry {
    Stored, // stored and settled
    AlreadyStored, // the same numbers were stored already: nothing done
    Conflict, // the number is stored with other numbers: refused, nothing done
    Failed, // reported by the access layer
};
Entry enterDraw(const StoredDraw &draw, const PrizeTable &prizes, QList<Settlement> *settled = nullptr);
// "第 2026150 期已存有不同的开奖号码：01 02 03 04 05 06 + 07" for a conflict.
QString conflictText(const StoredDraw &stored);

// Every stored settlement, by draw number then bet; nothing after a reported failure.
std::optional<QList<Settlement>> loadSettlements();

// "第 2026150 期已开奖：3 个方案，中奖 5 注，共 230 元" (with "，另有 1 注浮动奖" when a
// floating prize was won); empty when no bet was for the draw.
QString summaryText(qint64 issue, const QList<Settlement> &settlements);

// The ledger of one bet or of all.
struct LedgerRow
{
    qint64 bet = 0; // 0 for the total
    QString title;
    int draws = 0; // draws settled
    qint64 cost = 0; // yuan
    qint64 fixedWinnings = 0;
    qint64 floatingPlays = 0;
    QMap<int, qint64> levels; // level → plays won

    qint64 balance() const { return fixedWinnings - cost; }
    // fixedWinnings / cost; nothing without a cost.
    std::optional<double> returnRate() const;
};

struct Ledger
{
    QList<LedgerRow> bets; // the bets with a settlement in the span, by id
    LedgerRow total;
};

// The bets' titles by id, for the ledger: loadTitles reads them without the tickets; nothing
// after a reported failure.
QHash<qint64, QString> titlesOf(const QList<Saved> &bets);
std::optional<QHash<qint64, QString>> loadTitles();

// Over the settlements of draws fromIssue to toIssue (both included). A bet without a title
// (or no longer stored) is named "#id". Throws LotteryError rather than let a sum wrap.
Ledger ledger(
    const QHash<qint64, QString> &titles, const QList<Settlement> &settlements, qint64 fromIssue, qint64 toIssue);

// "45.0%", or "—" without a cost.
QString returnRateText(const LedgerRow &row);

} // namespace SavedBets
