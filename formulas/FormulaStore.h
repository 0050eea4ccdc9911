#pragma once

#include "db/ADOHelper.h"
#include "db/DatabaseKind.h"
#include "logic/Formula.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Reads and deletes the stored formulas. Reads go through the access layer, which reports
// its own failures: a read that fails answers nothing. Deletes of a formula's head and rows
// run in one transaction.
namespace FormulaStore {

struct FormulaList
{
    QList<Formula> heads; // newest (largest id) first, without rows
    // One line for every head whose figures are not whole numbers, such as
    // "5（选“x”不是整数）"; those heads are left out of heads.
    QStringList damaged;
};

// Every formula head. Nothing when the read failed (reported).
std::optional<FormulaList> listFormulas();
// The formula of head with its rows in the order of their ticket numbers; the head is
// taken as given. Nothing when the read failed (reported). Throws DatabaseError naming the
// ticket when a stored ordinal is not a whole number.
std::optional<Formula> readFormula(const Formula &head);
// Deletes formula id, head and rows together. True when committed.
bool deleteFormula(qint64 id);
// Deletes every formula. True when committed.
bool deleteAllFormulas();

// The texts of one stored row as a formula row: "第 2 注的序数2“x”不是整数" when a value
// is not a whole number (row counts from 1). Exposed for its test.
std::optional<FormulaRow> rowOf(const QVariantList &values, int row, QString *problem);

} // namespace FormulaStore
