#pragma once

#include "history/DrawImport.h"

#include <QList>

#include <functional>
#include <optional>

// The stored draws (tb_Draw). Failures of the database are reported by the access layer
// (ADOHelper) and answered here by an empty or false result.
namespace DrawStore {

// Every stored draw, newest (largest number) first; nothing after a reported failure.
std::optional<QList<StoredDraw>> LoadAll();

// The draws by number, for an import's preview.
QHash<qint64, StoredDraw> ByIssue(const QList<StoredDraw> &draws);

// Stores draws in one transaction: all of them or, when any fails (a number already
// stored included), none. progress(done) is called between parts of the work. True
// when committed.
bool Store(const QList<StoredDraw> &draws, const std::function<void(qsizetype done)> &progress = {});

// Deletes the draws with these numbers in one transaction. True when committed.
bool Delete(const QList<qint64> &issues);

} // namespace DrawStore
