#pragma once

#include "logic/Conditions.h"

#include <QString>

#include <optional>

// A set of 缩水 conditions as the database keeps it: one "key=value" line a condition that is
// set, e.g. "sum=70-130", "zones=1-3,1-3,0-2", "noEmptyZone=1", "consecutive=1",
// "excluded=02 17". The name and the last draw are not part of it.
namespace ConditionText {

QString write(const Conditions::ConditionSet &set);
// The set the text holds, or nothing with the fault (its line) in error: an unknown key, a
// value that is not of its form, a key twice.
std::optional<Conditions::ConditionSet> read(const QString &text, QString *error);

} // namespace ConditionText

// The player's named sets of conditions in the database (tb_ConditionSet).
namespace ConditionStore {

struct Stored
{
    QList<Conditions::ConditionSet> sets; // by name
    QStringList damaged; // names of rows that cannot be read, with why
};
// Nothing after a failure that has been reported.
std::optional<Stored> load();
// Stores set under its name, replacing a set of the same name. False after a reported failure.
bool save(const Conditions::ConditionSet &set);
bool remove(const QString &name);

} // namespace ConditionStore
