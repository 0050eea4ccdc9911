#pragma once

#include "history/DrawImport.h"

#include <QList>
#include <QVariantList>

#include <functional>
#include <optional>

class Session;

// The stored draws (tb_Draw). Failures of the database are reported by the access layer
// (ADOHelper) and answered here by an empty or false result.
namespace DrawStore {

// A row of tb_Draw that is no valid draw: a value missing, not a whole number or out of
// range, reds repeated or out of order. A table the program made refuses such rows; one
// made elsewhere may hold them.
struct DamagedRow
{
    QVariantList values; // the row as stored: issue, drawdate, red1 to red6, blue
    std::optional<qint64> issue; // its draw number, when the row has one
    QString name; // the number; without one, the reason
    QString reason; // what is wrong, e.g. "红球 05 重复"

    bool operator==(const DamagedRow &) const = default;
};

struct Contents
{
    QList<StoredDraw> draws; // the valid rows, newest (largest number) first
    QList<DamagedRow> damaged; // the other rows, by number
};

// Every row of tb_Draw; nothing after a reported failure.
std::optional<Contents> load();
// Every valid stored draw, newest (largest number) first; nothing after a reported failure.
std::optional<QList<StoredDraw>> loadAll();

// The draws by number, for an import's preview.
QHash<qint64, StoredDraw> byIssue(const QList<StoredDraw> &draws);
// Every number stored, valid or not, for an import's preview.
DrawImport::Known knownOf(const Contents &contents);

// "tb_Draw 中有 2 行无效，未计入开奖记录：2024001（红球 05 重复）、2024007（蓝球为空）"; at
// most `most` rows are named.
QString damagedText(const QList<DamagedRow> &rows, int most = 10);

// Deletes these rows, each matched by all its values, in one transaction. True when committed.
bool deleteDamaged(const QList<DamagedRow> &rows);

// Stores draws in one transaction: all of them or, when any fails (a number already
// stored included), none. progress(done) is called between parts of the work; then, when
// given, runs in the same transaction after the draws are in, and what it throws undoes
// them too. True when committed.
bool store(const QList<StoredDraw> &draws, const std::function<void(qsizetype done)> &progress = {},
    const std::function<void(Session &)> &then = {});

// Deletes the draws with these numbers, and what the saved bets won on them, in one
// transaction. True when committed.
bool deleteDraws(const QList<qint64> &issues);

} // namespace DrawStore
