#pragma once

#include "db/ADOHelper.h"

#include <QString>
#include <QStringList>

#include <functional>

// The tables of Data/lottery.mdb: the formula heads (tb_MathTitle), their ticket rows
// (tb_MathContent), the scratch table of the last print (tb_TempResult), the prize rules
// (tb_PrizeLevel), the past draws (tb_Draw) and the player's sets of 缩水 conditions
// (tb_ConditionSet), the saved bets (tb_SavedBet) and their settlements against the draws
// (tb_Settlement). The file's schema version is SQLite's user_version.
//
// Version 1: formulas and the scratch table. Version 2: prize rules (seeded with today's
// levels) and past draws. Version 3: sets of 缩水 conditions. Version 4: saved bets and their settlements.
namespace Schema {

constexpr int Version = 4;

QStringList createStatements();

// The scratch table's columns that a bet sheet writes and reads, in their order: the
// ticket's number zhu, its reds red1 to red6 and its blue.
QStringList scratchFields();

// The scratch table's definition; temporary: a table of one connection's own, which
// hides the file's table of the same name for as long as the connection is open.
QString scratchTableStatement(bool temporary);

// The statements that bring a file of version `from` to Version; none for a current file
// or one written by a newer program (whose extra tables are left alone).
QStringList upgradeStatements(int from);

// The file's schema version.
int fileVersion(Session &session);

// Brings the open file to Version inside the caller's transaction. True when it changed.
bool upgrade(Session &session);

// Brings the database of kind to Version at start; a file that can only be read is left
// as it is. Failures are reported like those of any operation. True when the step ran.
bool upgradeDatabase(const QString &kind);

// Creates a new encrypted database file at path (never replacing an existing one),
// with the tables above, and lets fill add rows in the same transaction. The file is
// written beside path first and moved into place only when complete. False with a
// reason in error when anything fails; nothing is left behind then.
bool createDatabase(
    const QString &path, const QString &password, const std::function<void(Session &)> &fill, QString *error);

} // namespace Schema
