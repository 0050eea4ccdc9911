#pragma once

#include "drawcheck/Draw.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// One past draw as the history keeps it (tb_Draw).
struct StoredDraw
{
    qint64 issue = 0; // the draw number, e.g. 2023001
    QString date; // "YYYY-MM-DD", or empty when the file gave none
    Draw draw;

    bool operator==(const StoredDraw &) const = default;
};

// Reads a history file a player brings: one draw a line, a draw number (digits), an
// optional date, six reds and a blue, fields separated by spaces, tabs, commas, "+" or
// "|". A date may be written 2024-01-02, 2024/1/2, 2024.01.02 or 2024年1月2日, with or
// without a weekday after it ("(二)", "周二", "星期二"); it is kept as YYYY-MM-DD. A
// five-digit number is the short form of the seven-digit one: 24001 is 2024001, the first
// draw of 2024. Blank lines, # comments and header lines before the first draw are
// skipped. Nothing here touches the database or shows anything: the caller passes the
// draws already stored and words the preview.
namespace DrawImport {

// A whole history is a few hundred kilobytes; anything far beyond it is not a history.
constexpr qint64 MaxFileBytes = qint64 {8} * 1024 * 1024;
// Draw numbers run to seven digits today; twelve leaves room for any other numbering.
constexpr int MaxIssueDigits = 12;

// The text of a file, or why it is not a readable text.
struct Decoded
{
    std::optional<QString> text;
    QString encoding; // "UTF-8", "UTF-16" or "GB18030"
    QString error; // a sentence for the player when text is empty
};

// UTF-8 with or without its byte-order mark; UTF-16 with its mark; anything else is read
// as GB18030 (which covers GBK and GB2312). Bytes that none of them reads, and NUL bytes
// outside UTF-16, are refused.
Decoded decode(const QByteArray &bytes);

enum class LineKind { Skipped, Draw, Bad };

struct LineReading
{
    LineKind kind = LineKind::Skipped;
    StoredDraw draw; // for LineKind::Draw
    // The number as the line writes it when it was read as another (24001 for 2024001), else 0.
    qint64 writtenIssue = 0;
    QString reason; // for LineKind::Bad
};

// Reads one line. headerAllowed: a line whose first field does not start with a digit is
// a header and skipped (only before the first draw of a file).
LineReading readLine(QStringView line, bool headerAllowed);

struct BadLine
{
    int line = 0; // 1-based
    QString text; // the line, cut short when long
    QString reason;
};

// What an import would do, worked out before anything is stored.
struct Preview
{
    QString fileError; // the whole file refused; nothing else is set then
    bool cancelled = false;
    QString encoding;
    int lines = 0;
    QList<StoredDraw> toStore; // new draws, in file order
    int alreadyStored = 0; // same number with the same numbers as a stored draw, or one below
    int storedUnderOtherNumber = 0; // of those: same date and numbers as a draw stored under another number
    int repeated = 0; // a line repeating an earlier draw of the same file
    int skipped = 0; // blank, comment and header lines
    QList<BadLine> bad; // unreadable lines and conflicts, in line order

    bool refused() const { return !fileError.isEmpty() || cancelled; }
};

// Called now and then with the lines read so far and the lines in all; false stops the
// reading (the preview comes back cancelled). May be called from any thread the reading
// runs on.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// What is stored, as a file is compared with it: every number the table holds is taken,
// whether its row is a valid draw or not.
struct Known
{
    Known() = default;
    Known(QHash<qint64, StoredDraw> valid) // implicit: most callers have only valid draws
        : draws(std::move(valid))
    {
    }

    QHash<qint64, StoredDraw> draws; // the valid draws by number
    QHash<qint64, QString> damaged; // numbers of rows that are no valid draw, with what is wrong
};

// A line whose number is stored counts as already stored when its numbers are the same and
// as a conflict otherwise; so does a five-digit number stored as written (a history made
// before 24001 was read as 2024001). A line with the date and numbers of a draw stored under
// another number is that draw, already stored. A number whose stored row is damaged is a
// conflict that names the damage. Pure: safe to run on a worker thread.
Preview prepareText(const QString &text, const Known &known, const Progress &progress = {});
// Reads, checks the size, decodes and prepares the file at path.
Preview prepareFile(const QString &path, const Known &known, const Progress &progress = {});

// The preview in sentences for the player: the counts, then at most maxBadShown bad lines.
QString previewText(const Preview &preview, int maxBadShown = 500);

} // namespace DrawImport
