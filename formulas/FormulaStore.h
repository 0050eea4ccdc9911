#pragma once

#include "db/ADOHelper.h"
#include "db/DatabaseKind.h"

#include <QList>
#include <QString>
#include <QStringList>

// Reads and deletes the stored formulas for the formula list. Reads go through the
// access layer, which reports its own failures: a failed read leaves the query closed.
// Deletes of a formula's head and rows run in one transaction.
namespace FormulaStore {

// Every formula head, newest (largest id) first.
void ListFormulas(Query &query);
// The rows of formula id in the order of their ticket numbers.
void FormulaRows(Query &query, qint64 id);
// Deletes formula id, head and rows together. True when committed.
bool DeleteFormula(qint64 id);
// Deletes every formula. True when committed.
bool DeleteAllFormulas();

} // namespace FormulaStore
