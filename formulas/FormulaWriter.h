#pragma once

#include "db/ADOHelper.h"
#include "db/DatabaseKind.h"
#include "logic/Formula.h"

#include <QList>
#include <QString>

#include <array>

// Writes formulas to tb_MathTitle and tb_MathContent. Values are always bound to "?"
// placeholders. The Session steps throw on any failure, so that the transaction around
// them rolls back as a whole.
namespace FormulaWriter {

// Inserts the head and answers the new formula's key, learned as the table's largest key
// inside the same transaction.
qint64 InsertFormulaHead(Session &session, const Formula &draft);
// Inserts every ticket under titleId; a ticket that is not written fails the whole store.
void InsertFormulaRows(Session &session, qint64 titleId, const QList<FormulaRow> &rows);
int DeleteFormulaHead(Session &session, qint64 id);
int DeleteFormulaRows(Session &session, qint64 id);
// Empties both formula tables, heads first.
void deleteAllFormulas(Session &session);

// The work of one store inside a transaction; both answer the new key.
qint64 StoreNewFormula(Session &session, const Formula &draft);
qint64 StoreReplacement(Session &session, qint64 oldId, const Formula &draft);

// Stores a new formula, head and rows in one transaction. True with the new key when
// everything was committed; otherwise the failure has been reported and nothing changed.
bool addFormula(const Formula &draft, qint64 *newId, const QString &kind = DatabaseKind);

// Replaces formula oldId by draft in one transaction: the old head and rows are deleted
// and draft is stored under a new, largest key. On failure nothing changed, the old
// formula included.
bool replaceFormula(qint64 oldId, const Formula &draft, qint64 *newId, const QString &kind = DatabaseKind);

} // namespace FormulaWriter
