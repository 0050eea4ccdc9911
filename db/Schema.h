#pragma once

#include "db/ADOHelper.h"

#include <QString>
#include <QStringList>

#include <functional>

// The tables of Data/lottery.mdb: the formula heads (tb_MathTitle), their ticket rows
// (tb_MathContent) and the scratch table of the last print (tb_TempResult).
namespace Schema {

constexpr int Version = 1;

QStringList CreateStatements();

// Creates a new encrypted database file at path (never replacing an existing one),
// with the tables above, and lets fill add rows in the same transaction. The file is
// written beside path first and moved into place only when complete. False with a
// reason in error when anything fails; nothing is left behind then.
bool CreateDatabase(
    const QString &path, const QString &password, const std::function<void(Session &)> &fill, QString *error);

} // namespace Schema
