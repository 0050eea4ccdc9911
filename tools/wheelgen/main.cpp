// wheelgen: command-line front end of the wheel generator and checker.
//
//   wheelgen generate --v 10 --m 6 --t 5 [--seconds 10] [--seed 1] [--target N] [--threads N] [--out file]
//   wheelgen improve  --v 16 --m 6 --t 5 --out file [--from formulas.txt] [--seconds 3600] ...
//   wheelgen check <formula source file>
//   wheelgen join --m 5 --t 3 --parts 13,12 --from formulas.txt [--out file]
//   wheelgen join --m 6 --t 3 --parts 8,16:4 --from formulas.txt (a part 中4保3 beside one 中3保3)
//   --perms "p1;p2;..." (generate/improve): generators of a symmetry group, each the images
//   of 1..V; only formulas the whole group maps onto themselves are searched.
//   wheelgen cover --points 20 --block 4 --zhong 4 --bao 3 [--seconds 2] [--seed 1] [--target N]
//                  [--from covers.txt] [--out file]
//   wheelgen cover-library --out file [--upto 20] [--seconds 20] [--jobs 8] [--from covers.txt]
//                  [--records cover-records.csv] [--which all|records|others|none] [--seed 1] [--fresh 1]
//   wheelgen cover-check <cover file>
//   wheelgen cover-table [--records cover-records.csv] [--from covers.txt]
//
// `generate` prints (or writes) the smallest formula found in the formula source format.
// `improve` writes the best formula to --out every time it improves, for long runs.
// `check` checks every formula of a file; the exit code is 1 when any fails.
// `join` builds 中m保t for the sum of the parts from the smallest 中t保t (or, for a part
// "size:k", 中k保t) formula of each part's size in --from (see wheel/Construction.h),
// checks it and prints (or writes) it.
// `cover` generates one cover (wheel/Cover.h), from the smallest good cover of its figures
// in --from when given, and prints (or writes) it in the cover library format.
// `cover-library` generates every case of the cover library (blocks of 3 to 5 numbers,
// points from block+1 to --upto, every 中/保 with 2 <= 保 < block, 保 <= 中 <= block), --jobs
// cases at a time, each for --seconds or until it reaches its best known size in --records
// (v,k,t,best_known,... lines) or its lower bound, starting from --from's cover (afresh with
// --fresh 1), the smaller one kept; --which records (中 = 保) or others (中 > 保) searches
// only those cases and keeps --from's cover for the rest (none: only joins --from's files,
// a comma-separated list, each case's smallest cover kept).
// `cover-check` checks every cover of a file and its title; exit code 1 when any fails.
// `cover-table` prints the library (or --from) case by case against --records.
//
// Numbers are read strictly: whole numbers in plain digits within their range (--v 6..33,
// --m and --t 1..6, --seed 0..2^64-1, ...), --seconds a finite time above 0 and at most a
// day (86400), --threads at most the number of cores (more is taken as that many, with a
// note). Anything else, an unknown option or a malformed --perms (one that is no symmetry
// group of 1..V as well) is a usage error: one line on stderr and exit code 2. Files that
// cannot be read, formula files above 64 MB (no formula has that many rows), and an --out
// that cannot be written (checked before the search starts), also end with exit code 2.

#include "wheel/Checker.h"
#include "wheel/Combinatorics.h"
#include "wheel/Construction.h"
#include "wheel/Cover.h"
#include "wheel/CoverSource.h"
#include "wheel/FormulaSource.h"
#include "wheel/Game.h"
#include "wheel/Generator.h"
#include "wheel/SymmetricSearch.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// A command line the tool cannot act on; what() is the one line shown for it.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

int usage()
{
    std::cerr
        << "usage:\n"
           "  wheelgen generate --v V --m M --t T [--seconds S] [--seed N] [--target N] [--threads N] [--out FILE]\n"
           "  wheelgen improve --v V --m M --t T --out FILE [--from FILE] [--seconds S] [--seed N] [--target N]\n"
           "  [--threads N]: searches side by side, the smallest formula kept (default and most: one per core)\n"
           "  wheelgen join --m M --t T --parts A[:k],B[:k][,...] --from FILE [--out FILE]\n"
           "  (either search: [--perms \"images of 1..V;...\"] searches only formulas kept by that symmetry group)\n"
           "  wheelgen check FILE\n"
           "  wheelgen cover --points V --block K --zhong M --bao T [--seconds S] [--seed N] [--target N]\n"
           "                 [--from FILE] [--out FILE]\n"
           "  wheelgen cover-library --out FILE [--upto V] [--seconds S] [--jobs N] [--from FILE,...] [--records CSV]\n"
           "                 [--which all|records|others|none] [--seed N] [--fresh 1]\n"
           "  wheelgen cover-check FILE\n"
           "  wheelgen cover-table [--records CSV] [--from FILE]\n";
    return 2;
}

QString fileName(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Largest formula file read: every ticket of 选33 (1,107,568 rows) takes some 20 MB, and
// a device that never ends (/dev/zero) is refused after this much instead of filling memory.
constexpr qint64 kMaxFormulaFileBytes = qint64 {64} * 1024 * 1024;

bool readFile(const std::string &path, std::string &text, std::string &reason)
{
    QFile in(fileName(path));
    if (!in.open(QIODevice::ReadOnly)) {
        reason = in.errorString().toStdString();
        return false;
    }
    // read in pieces: a device or a pipe has no size to look at beforehand
    QByteArray bytes;
    constexpr qint64 kPiece = 1 << 20;
    while (bytes.size() <= kMaxFormulaFileBytes) {
        const QByteArray piece = in.read(kPiece);
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (in.error() != QFileDevice::NoError) {
        reason = in.errorString().toStdString();
        return false;
    }
    if (bytes.size() > kMaxFormulaFileBytes) {
        reason = "larger than 64 MB, too large for a formula file";
        return false;
    }
    text = bytes.toStdString();
    return true;
}

// Text from the command line or a file, shown within one line: control characters are
// written as escapes (\n, \x01).
std::string oneLine(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (u < 0x20 || u == 0x7F) {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else
            out += c;
    }
    return out;
}

// Writes through a temporary file that replaces the target only once complete, so the
// target holds either its old or its new content. Unbuffered, so that a write that fails
// (a full disk) is seen here and not lost while the file is closed.
bool writeFileAtomically(const std::string &path, const std::string &text, std::string &reason)
{
    QSaveFile out(fileName(path));
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (std::size_t done = 0; ok && done < text.size();) {
        const qint64 count = out.write(text.data() + done, qint64(text.size() - done));
        ok = count > 0;
        if (ok)
            done += std::size_t(count);
    }
    if (ok)
        ok = out.commit();
    if (!ok) {
        reason = out.errorString().toStdString();
        out.cancelWriting();
    }
    return ok;
}

// True when path can be written. The check opens a temporary file beside it that is
// dropped again, so an existing file keeps its content until a result is written.
bool canWrite(const std::string &path, std::string &reason)
{
    QSaveFile probe(fileName(path));
    if (!probe.open(QIODevice::WriteOnly)) {
        reason = probe.errorString().toStdString();
        return false;
    }
    probe.cancelWriting();
    return true;
}

// A whole number written in decimal digits alone (no sign, no blanks), from min to max.
bool parseWhole(std::string_view text, std::uint64_t min, std::uint64_t max, std::uint64_t &out)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}

// A finite number in decimal notation (an exponent allowed); no blanks, no "inf" or "nan".
bool parseReal(std::string_view text, double &out)
{
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// The --key value pairs of a command line, read strictly.
class Arguments
{
public:
    Arguments(int argc, char **argv, int first)
    {
        static const std::set<std::string> known = {"v", "m", "t", "seconds", "seed", "target", "threads", "t0", "t1",
            "cooling", "steps", "tries", "candidates", "tenure", "perms", "method", "out", "from", "quiet", "parts",
            "points", "block", "zhong", "bao", "upto", "jobs", "records", "which", "fresh"};
        for (int i = first; i < argc; ++i) {
            const std::string word = argv[i];
            if (word.rfind("--", 0) != 0)
                throw UsageError("unexpected \"" + word + "\" (options are written --name value)");
            const std::string key = word.substr(2);
            if (!known.count(key))
                throw UsageError("unknown option " + word);
            if (i + 1 >= argc)
                throw UsageError(word + " needs a value");
            m_values[key] = argv[++i];
        }
    }

    bool has(const std::string &key) const { return m_values.count(key) != 0; }
    std::string text(const std::string &key) const
    {
        const auto it = m_values.find(key);
        return it == m_values.end() ? std::string() : it->second;
    }

    std::uint64_t whole(const std::string &key, std::uint64_t fallback, std::uint64_t min, std::uint64_t max) const
    {
        if (!has(key))
            return fallback;
        std::uint64_t value = 0;
        if (!parseWhole(text(key), min, max, value))
            throw UsageError("--" + key + " needs a whole number from " + std::to_string(min) + " to "
                + std::to_string(max) + ", not \"" + text(key) + "\"");
        return value;
    }
    int wholeInt(const std::string &key, int fallback, int min, int max) const
    {
        return static_cast<int>(whole(key, static_cast<std::uint64_t>(fallback), static_cast<std::uint64_t>(min),
            static_cast<std::uint64_t>(max)));
    }

    // A number above `low` and at most `high` (below it when highIncluded is false).
    double real(const std::string &key, double fallback, double low, double high, bool highIncluded,
        const std::string &what) const
    {
        if (!has(key))
            return fallback;
        double value = 0;
        if (!parseReal(text(key), value) || !(value > low) || (highIncluded ? !(value <= high) : !(value < high)))
            throw UsageError("--" + key + " needs " + what + ", not \"" + text(key) + "\"");
        return value;
    }

private:
    std::map<std::string, std::string> m_values;
};

// --perms "2 3 1 4 5 6 7 8 9 10;1 2 3 5 6 4 7 8 9 10": generators of a symmetry group, each
// the images of 1..V separated by blanks or commas, the generators by ";". Whether they
// are permutations of 1..V is the generator's to say.
std::vector<std::vector<int>> parsePerms(const std::string &text)
{
    std::vector<std::vector<int>> group;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t semicolon = text.find(';', pos);
        const std::string item = text.substr(pos, semicolon == std::string::npos ? std::string::npos : semicolon - pos);
        std::vector<int> perm;
        std::size_t i = 0;
        for (;;) {
            while (i < item.size() && (item[i] == ' ' || item[i] == '\t' || item[i] == ','))
                ++i;
            if (i == item.size())
                break;
            std::size_t j = i;
            while (j < item.size() && item[j] != ' ' && item[j] != '\t' && item[j] != ',')
                ++j;
            const std::string word = item.substr(i, j - i);
            std::uint64_t x = 0;
            if (!parseWhole(word, 1, game::MaxRed, x))
                throw UsageError("--perms holds \"" + word + "\" where a number from 1 to "
                    + std::to_string(game::MaxRed) + " belongs");
            perm.push_back(static_cast<int>(x) - 1);
            i = j;
        }
        if (perm.empty())
            throw UsageError("--perms has an empty permutation (\"" + text + "\")");
        group.push_back(perm);
        if (semicolon == std::string::npos)
            return group;
        pos = semicolon + 1;
    }
}

// The formulas of a formula source file. On failure the reason is printed and the answer is
// empty; `misread` then tells a file that was read but not understood from one that was not read.
std::optional<std::vector<wheel::Design>> readFormulaFile(const std::string &path, bool &misread)
{
    std::string text;
    std::string reason;
    misread = false;
    if (!readFile(path, text, reason)) {
        std::cerr << "wheelgen: cannot read " << oneLine(path) << ": " << reason << "\n";
        return std::nullopt;
    }
    auto parsed = wheel::parseFormulaSource(text);
    if (!parsed.ok()) {
        std::cerr << oneLine(path) << ":" << parsed.errorLine << ": " << oneLine(parsed.error) << "\n";
        misread = true;
        return std::nullopt;
    }
    return std::move(parsed.designs);
}

// The formula with the fewest tickets among those of these figures that keep their
// guarantee; nullptr when there is none.
const wheel::Design *smallestGoodFormula(const std::vector<wheel::Design> &designs, int xuan, int zhong, int bao)
{
    const wheel::Design *smallest = nullptr;
    for (const auto &d : designs)
        if (d.xuan == xuan && d.zhong == zhong && d.bao == bao && (!smallest || d.rows.size() < smallest->rows.size())
            && wheel::check(d).ok())
            smallest = &d;
    return smallest;
}

// The rows as anyone can write them again: each ascending, sorted, "1 2 3 4 5 6" one a line.
std::string canonicalRows(const wheel::Design &d)
{
    std::vector<std::array<int, 6>> rows = d.rows;
    for (auto &row : rows)
        std::sort(row.begin(), row.end());
    std::sort(rows.begin(), rows.end());
    std::string text;
    for (const auto &row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            text += (i ? " " : "") + std::to_string(row[i]);
        text += '\n';
    }
    return text;
}

// What was checked, in a line anyone can check again: the figures, the tickets, every draw
// walked and the verdict, and the SHA-256 of the canonical rows (printf the rows one a line,
// each ascending, sorted, and pipe them to sha256sum) naming the very formula.
std::string certificate(const wheel::Design &d, const wheel::CheckReport &report)
{
    const std::string rows = canonicalRows(d);
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(rows), QCryptographicHash::Sha256);
    std::string line = "  certificate: 选" + std::to_string(d.xuan) + " 中" + std::to_string(d.zhong) + "保"
        + std::to_string(d.bao) + ", " + std::to_string(d.rows.size()) + " tickets";
    if (!report.error.empty())
        return line + "; not checked: " + report.error;
    line += ", all " + std::to_string(wheel::binom(d.xuan, d.zhong)) + " draws of " + std::to_string(d.zhong)
        + " of the " + std::to_string(d.xuan) + " numbers walked: ";
    line += report.ok() ? "each meets a ticket in " + std::to_string(d.bao) + " or more"
                        : "not all (" + report.summary() + ")";
    return line + "; rows sha256 " + digest.toHex().toStdString();
}

int runCheck(const std::string &path)
{
    bool misread = false;
    const auto designs = readFormulaFile(path, misread);
    if (!designs)
        return misread ? 1 : 2;
    int failures = 0;
    for (const auto &d : *designs) {
        const auto report = wheel::check(d);
        bool good = report.ok();
        std::string note;
        wheel::TitleFigures f;
        if (!wheel::parseFormulaTitle(d.title, f))
            note = " (title not in the form 选V 中M保T N注)";
        else if (f.xuan != d.xuan || f.zhong != d.zhong || f.bao != d.bao
            || f.tickets != static_cast<int>(d.rows.size())) {
            good = false;
            note = " (title does not match the figures or the row count)";
        }
        if (!good)
            ++failures;
        std::cout << (good ? "PASS " : "FAIL ") << d.title << ": " << report.summary() << note << "\n"
                  << certificate(d, report) << "\n";
    }
    std::cout << designs->size() << " formula(s), " << failures << " failed\n";
    return failures == 0 ? 0 : 1;
}

wheel::SearchMethod parseMethod(const std::string &name)
{
    if (name == "weighted")
        return wheel::SearchMethod::Weighted;
    if (name == "mixed")
        return wheel::SearchMethod::Mixed;
    if (name == "annealing")
        return wheel::SearchMethod::Annealing;
    if (name == "auto")
        return wheel::SearchMethod::Auto;
    throw UsageError("--method must be weighted, mixed, annealing or auto, not \"" + name + "\"");
}

int runSearch(const std::string &mode, const Arguments &args)
{
    constexpr int kManyMillions = 1'000'000'000;

    wheel::GenerateRequest request;
    // The figures' own ranges; generateParameterError below weighs them against each other.
    request.xuan = args.wholeInt("v", 0, game::TicketSize, game::MaxRed);
    request.zhong = args.wholeInt("m", 0, 1, game::TicketSize);
    request.bao = args.wholeInt("t", 0, 1, game::TicketSize);
    request.seconds = args.real("seconds", mode == "improve" ? 3600 : 10, 0, 86400, true,
        "a time in seconds above 0 and at most 86400 (a day)");
    request.seed = args.whole("seed", 1, 0, std::numeric_limits<std::uint64_t>::max());
    request.targetSize = args.wholeInt("target", 0, 0, kManyMillions);
    // one search per core unless told otherwise; a single search repeats itself exactly.
    // More searches than cores only share the cores (each with its own copy of the draws).
    constexpr int kMaxThreads = 1024;
    const int cores = wheel::searchThreads(0);
    request.threads = args.wholeInt("threads", cores, 1, kMaxThreads);
    if (request.threads > cores) {
        std::cerr << "wheelgen: --threads " << request.threads << " is more than the " << cores << " cores; running "
                  << cores << " searches\n";
        request.threads = cores;
    }

    wheel::SearchTuning tuning;
    const double noLimit = std::numeric_limits<double>::max();
    tuning.startTemperature = args.real("t0", tuning.startTemperature, 0, noLimit, true, "a number above 0");
    tuning.endTemperature = args.real("t1", tuning.endTemperature, 0, noLimit, true, "a number above 0");
    tuning.cooling = args.real("cooling", tuning.cooling, 0, 1, false, "a number above 0 and below 1");
    tuning.stepsPerTemperature = args.wholeInt("steps", 0, 0, kManyMillions);
    tuning.tries = args.wholeInt("tries", 1, 1, 1000);
    tuning.candidates = args.wholeInt("candidates", tuning.candidates, 1, kManyMillions);
    tuning.tabuTenure = args.wholeInt("tenure", tuning.tabuTenure, 0, kManyMillions);
    if (args.has("perms"))
        tuning.group = parsePerms(args.text("perms"));
    if (!args.has("method") && (args.has("t0") || args.has("t1")))
        tuning.method = wheel::SearchMethod::Annealing; // explicit temperatures: one annealing run
    if (args.has("method"))
        tuning.method = parseMethod(args.text("method"));

    const std::string out = args.text("out");
    if (mode == "improve" && out.empty())
        throw UsageError("improve needs --out FILE");
    if (const auto err = wheel::generateParameterError(request.xuan, request.zhong, request.bao); !err.empty())
        throw UsageError(err);
    // a group that cannot be used is a matter of the command line, said before any search
    if (!tuning.group.empty())
        if (const auto err = wheel::symmetryGroupError(request.xuan, tuning.group); !err.empty())
            throw UsageError("--perms: " + err);

    // A result that cannot be written is found out now, not at the end of a long search.
    std::string reason;
    if (!out.empty() && !canWrite(out, reason)) {
        std::cerr << "wheelgen: cannot write " << out << ": " << reason << "\n";
        return 2;
    }

    if (args.has("from")) {
        // start from the smallest formula with the same figures in the given file
        const std::string from = args.text("from");
        bool misread = false;
        const auto designs = readFormulaFile(from, misread);
        if (!designs)
            return 2;
        if (const wheel::Design *d = smallestGoodFormula(*designs, request.xuan, request.zhong, request.bao))
            request.start = d->rows;
        else
            std::cerr << "no usable formula in " << from << "; starting afresh\n";
    }

    if (mode == "improve") {
        request.onImproved = [&](const wheel::Design &d) {
            if (!wheel::check(d).ok())
                return;
            std::string why;
            if (writeFileAtomically(out, wheel::writeFormulaSource({d}), why))
                std::cerr << "  " << d.rows.size() << " tickets written\n";
            else
                std::cerr << "wheelgen: cannot write " << out << ": " << why << " (searching on)\n";
        };
    }
    const bool verbose = !args.has("quiet");
    request.onProgress = [&](const wheel::GenerateProgress &p) {
        if (verbose)
            std::cerr << "[" << p.elapsedSeconds << "s] best " << p.bestSize << ", working on " << p.workingSize << " ("
                      << p.uncovered << " draws missed)\n";
    };
    const auto result = wheel::generate(request, tuning);
    if (!result.error.empty()) {
        std::cerr << "wheelgen: " << oneLine(result.error) << "\n";
        return 2;
    }
    if (!result.found) {
        std::cerr << "no formula found in the time given\n";
        return 1;
    }
    std::cerr << result.moves << " moves in " << result.seconds << " s\n";
    std::cerr << result.design.title << " found after " << result.secondsToBest << " s\n";
    const std::string text = wheel::writeFormulaSource({result.design});
    if (out.empty())
        std::cout << text;
    else if (!writeFileAtomically(out, text, reason)) {
        std::cerr << "wheelgen: cannot write " << out << ": " << reason << "\n";
        return 2;
    }
    return 0;
}

// One part of --parts: its size and the 中 of its formula (0: 中t, the default).
struct PartSpec
{
    int xuan = 0;
    int zhong = 0;
};

// The parts of --parts: "13,12" or "8,16:4", each a size from 6 to 33, optionally with
// ":k" for a part formula 中k保t instead of 中t保t.
std::vector<PartSpec> parseParts(const std::string &text)
{
    std::vector<PartSpec> parts;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        const std::string word = text.substr(at, end - at);
        const std::size_t colon = word.find(':');
        std::uint64_t xuan = 0;
        std::uint64_t zhong = 0;
        if (!parseWhole(word.substr(0, colon), game::TicketSize, game::MaxRed, xuan)
            || (colon != std::string::npos && !parseWhole(word.substr(colon + 1), 1, game::TicketSize, zhong)))
            throw UsageError("--parts needs sizes from " + std::to_string(game::TicketSize) + " to "
                + std::to_string(game::MaxRed) + " separated by commas, each optionally with :k for a part 中k, not \""
                + text + "\"");
        parts.push_back({static_cast<int>(xuan), static_cast<int>(zhong)});
        at = end + 1;
    }
    return parts;
}

int runJoin(const Arguments &args)
{
    const int zhong = args.wholeInt("m", 0, 1, game::TicketSize);
    const int bao = args.wholeInt("t", 0, 1, game::TicketSize);
    if (!args.has("parts") || !args.has("from"))
        throw UsageError("join needs --parts and --from");
    const std::vector<PartSpec> specs = parseParts(args.text("parts"));
    const std::string from = args.text("from");
    const std::string out = args.text("out");
    bool misread = false;
    const auto designs = readFormulaFile(from, misread);
    if (!designs)
        return 2;
    std::vector<wheel::Design> parts;
    for (const PartSpec &spec : specs) {
        const int partZhong = spec.zhong ? spec.zhong : bao;
        const wheel::Design *smallest = smallestGoodFormula(*designs, spec.xuan, partZhong, bao);
        if (!smallest) {
            std::cerr << "wheelgen: no good formula 选" << spec.xuan << " 中" << partZhong << "保" << bao << " in "
                      << from << "\n";
            return 2;
        }
        parts.push_back(*smallest);
    }
    std::string error;
    const wheel::Design joined = wheel::joinParts(parts, zhong, bao, error);
    if (!error.empty())
        throw UsageError(error);
    const auto report = wheel::check(joined);
    if (!report.ok()) {
        std::cerr << "wheelgen: the joined formula fails its check: " << report.summary() << "\n";
        return 1;
    }
    std::cerr << joined.title << ": " << report.summary() << "\n";
    const std::string source = wheel::writeFormulaSource({joined});
    std::string reason;
    if (out.empty())
        std::cout << source;
    else if (!writeFileAtomically(out, source, reason)) {
        std::cerr << "wheelgen: cannot write " << out << ": " << reason << "\n";
        return 2;
    }
    return 0;
}

// The covers of a cover file, as readFormulaFile reads formulas.
std::optional<wheel::CoverParseResult> readCoverFile(const std::string &path, bool &misread)
{
    std::string text;
    std::string reason;
    misread = false;
    if (!readFile(path, text, reason)) {
        std::cerr << "wheelgen: cannot read " << oneLine(path) << ": " << reason << "\n";
        return std::nullopt;
    }
    auto parsed = wheel::parseCoverSource(text);
    if (!parsed.ok()) {
        std::cerr << oneLine(path) << ":" << parsed.errorLine << ": " << oneLine(parsed.error) << "\n";
        misread = true;
        return std::nullopt;
    }
    return parsed;
}

// The covers of --from, or the shipped library without it; nullopt (reported) when unreadable.
std::optional<std::vector<wheel::Cover>> coversFrom(const Arguments &args)
{
    if (!args.has("from"))
        return wheel::shippedCovers();
    std::vector<wheel::Cover> covers;
    const std::string list = args.text("from");
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        bool misread = false;
        auto parsed = readCoverFile(list.substr(at, comma - at), misread);
        if (!parsed)
            return std::nullopt;
        covers.insert(covers.end(), parsed->covers.begin(), parsed->covers.end());
        at = comma + 1;
    }
    return covers;
}

// The smallest cover of these figures that keeps its guarantee; nullptr when there is none.
const wheel::Cover *smallestGoodCover(const std::vector<wheel::Cover> &covers, const wheel::CoverFigures &figures)
{
    const wheel::Cover *smallest = nullptr;
    for (const auto &c : covers)
        if (c.figures == figures && (!smallest || c.blocks.size() < smallest->blocks.size())
            && wheel::checkCover(c).holds)
            smallest = &c;
    return smallest;
}

using RecordKey = std::tuple<int, int, int>; // v, k, t

// The best known sizes C(v,k,t) of a records file: lines "v,k,t,best_known,..." after a
// header; a line that does not start with four whole numbers is a usage error.
std::map<RecordKey, int> readRecords(const std::string &path)
{
    std::string text;
    std::string reason;
    if (!readFile(path, text, reason))
        throw UsageError("cannot read " + path + ": " + reason);
    std::map<RecordKey, int> records;
    std::size_t pos = 0;
    for (int line = 1; pos < text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string row = text.substr(pos, end - pos);
        pos = end + 1;
        if (!row.empty() && row.back() == '\r')
            row.pop_back();
        if (line == 1 || row.empty())
            continue;
        std::uint64_t n[4] = {};
        std::size_t at = 0;
        for (std::uint64_t &x : n) {
            const std::size_t comma = std::min(row.find(',', at), row.size());
            if (!parseWhole(std::string_view(row).substr(at, comma - at), 0, 1'000'000'000, x))
                throw UsageError(path + ":" + std::to_string(line) + ": not v,k,t,best_known,...");
            at = comma + 1;
        }
        records[{static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2])}] = static_cast<int>(n[3]);
    }
    return records;
}

// The best known size of a case when the records list it (中 = 保 only), else 0.
int bestKnown(const std::map<RecordKey, int> &records, const wheel::CoverFigures &f)
{
    if (f.zhong != f.bao)
        return 0;
    const auto it = records.find({f.points, f.block, f.bao});
    return it == records.end() ? 0 : it->second;
}

wheel::CoverFigures coverFiguresOf(const Arguments &args)
{
    wheel::CoverFigures f;
    f.points = args.wholeInt("points", 0, 2, game::MaxRed);
    f.block = args.wholeInt("block", 0, 1, game::TicketSize);
    f.zhong = args.wholeInt("zhong", 0, 1, game::TicketSize);
    f.bao = args.wholeInt("bao", 0, 1, game::TicketSize);
    if (const auto err = wheel::coverFiguresError(f); !err.empty())
        throw UsageError(err);
    return f;
}

double secondsOf(const Arguments &args, double fallback)
{
    return args.real("seconds", fallback, 0, 86400, true, "a time in seconds above 0 and at most 86400 (a day)");
}

int writeOrPrint(const std::string &out, const std::string &text)
{
    std::string reason;
    if (out.empty())
        std::cout << text;
    else if (!writeFileAtomically(out, text, reason)) {
        std::cerr << "wheelgen: cannot write " << out << ": " << reason << "\n";
        return 2;
    }
    return 0;
}

// Takes out every block no draw needs (a search that stops at its target or its deadline
// may end on a cover with one to spare): one pass over the draws of 中 points with how many
// blocks meet each, then the blocks whose draws all have another.
wheel::Cover pruned(wheel::Cover cover)
{
    const wheel::CoverFigures &f = cover.figures;
    std::vector<std::uint64_t> draws;
    for (std::uint64_t d = (std::uint64_t {1} << f.zhong) - 1; d < (std::uint64_t {1} << f.points);) {
        draws.push_back(d);
        const std::uint64_t low = d & (~d + 1), ripple = d + low;
        d = ripple | (((d ^ ripple) >> 2) / low);
    }
    std::vector<int> count(draws.size(), 0);
    for (std::uint64_t b : cover.blocks)
        for (std::size_t i = 0; i < draws.size(); ++i)
            count[i] += std::popcount(b & draws[i]) >= f.bao;
    std::vector<std::uint64_t> kept;
    for (std::uint64_t b : cover.blocks) {
        bool spare = true;
        for (std::size_t i = 0; i < draws.size() && spare; ++i)
            spare = !(std::popcount(b & draws[i]) >= f.bao && count[i] == 1);
        if (!spare) {
            kept.push_back(b);
            continue;
        }
        for (std::size_t i = 0; i < draws.size(); ++i)
            count[i] -= std::popcount(b & draws[i]) >= f.bao;
    }
    cover.blocks = std::move(kept);
    return cover;
}

int runCover(const Arguments &args)
{
    wheel::CoverRequest request;
    request.figures = coverFiguresOf(args);
    request.seconds = secondsOf(args, 2);
    request.seed = args.whole("seed", 1, 0, std::numeric_limits<std::uint64_t>::max());
    request.targetSize = args.wholeInt("target", 0, 0, 1'000'000'000);
    const std::string out = args.text("out");
    std::string reason;
    if (!out.empty() && !canWrite(out, reason)) {
        std::cerr << "wheelgen: cannot write " << out << ": " << reason << "\n";
        return 2;
    }
    if (args.has("from")) {
        const auto covers = coversFrom(args);
        if (!covers)
            return 2;
        if (const wheel::Cover *c = smallestGoodCover(*covers, request.figures))
            request.start = c->blocks;
        else
            std::cerr << "no usable cover in " << args.text("from") << "; starting afresh\n";
    }
    const bool verbose = !args.has("quiet");
    request.onImproved = [&](const wheel::Cover &c) {
        if (verbose)
            std::cerr << "  " << c.blocks.size() << " blocks\n";
    };
    const auto result = wheel::generateCover(request);
    if (!result.error.empty()) {
        std::cerr << "wheelgen: " << oneLine(result.error) << "\n";
        return 2;
    }
    if (!result.found) {
        std::cerr << "no cover found\n";
        return 1;
    }
    const wheel::Cover cover = pruned(result.cover);
    std::cerr << wheel::coverTitle(request.figures, cover.blocks.size()) << " in " << result.seconds
              << " s (lower bound " << wheel::coverLowerBound(request.figures) << ")\n";
    return writeOrPrint(out, wheel::writeCoverSource({cover}));
}

// Every case of the cover library up to `upto` points, in the order the file keeps them.
std::vector<wheel::CoverFigures> libraryCases(int upto)
{
    std::vector<wheel::CoverFigures> cases;
    for (int k = 3; k <= 5; ++k)
        for (int t = 2; t < k; ++t)
            for (int m = t; m <= k; ++m)
                for (int v = k + 1; v <= upto; ++v)
                    cases.push_back({v, k, m, t});
    return cases;
}

int runCoverLibrary(const Arguments &args)
{
    const std::string out = args.text("out");
    if (out.empty())
        throw UsageError("cover-library needs --out FILE");
    const int upto = args.wholeInt("upto", 20, 4, game::MaxRed);
    const double seconds = secondsOf(args, 20);
    const int jobs = args.wholeInt("jobs", 8, 1, 1024);
    const std::uint64_t seed = args.whole("seed", 1, 0, std::numeric_limits<std::uint64_t>::max());
    const bool fresh = args.wholeInt("fresh", 0, 0, 1) == 1;
    const std::string which = args.has("which") ? args.text("which") : "all";
    if (which != "all" && which != "records" && which != "others" && which != "none")
        throw UsageError("--which must be all, records, others or none, not \"" + which + "\"");
    const auto records = args.has("records") ? readRecords(args.text("records")) : std::map<RecordKey, int> {};
    std::string reason;
    if (!canWrite(out, reason)) {
        std::cerr << "wheelgen: cannot write " << out << ": " << reason << "\n";
        return 2;
    }
    std::vector<wheel::Cover> known;
    if (args.has("from")) {
        const auto covers = coversFrom(args);
        if (!covers)
            return 2;
        known = *covers;
    }
    const auto cases = libraryCases(upto);
    std::vector<wheel::Cover> made(cases.size());
    std::mutex mutex;
    std::size_t next = 0;
    auto work = [&] {
        for (;;) {
            std::size_t i = 0;
            {
                const std::lock_guard lock(mutex);
                if (next == cases.size())
                    return;
                i = next++;
            }
            wheel::CoverRequest request;
            request.figures = cases[i];
            request.seconds = seconds;
            request.seed = seed;
            request.targetSize = bestKnown(records, cases[i]);
            const wheel::Cover *old = smallestGoodCover(known, cases[i]);
            const bool listed = cases[i].zhong == cases[i].bao;
            const bool chosen = which == "all" || (which == "records" && listed) || (which == "others" && !listed);
            const bool atBest
                = request.targetSize > 0 && old && static_cast<int>(old->blocks.size()) <= request.targetSize;
            if (old && (atBest || !chosen)) {
                made[i] = pruned(*old);
            } else {
                if (old && !fresh)
                    request.start = old->blocks;
                const auto result = wheel::generateCover(request);
                if (result.found)
                    made[i] = pruned(result.cover);
                if (old && (!result.found || old->blocks.size() <= made[i].blocks.size()))
                    made[i] = pruned(*old);
            }
            const std::lock_guard lock(mutex);
            std::cerr << wheel::coverTitle(cases[i], made[i].blocks.size()) << "\n";
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(jobs));
    for (int j = 0; j < jobs; ++j)
        threads.emplace_back(work);
    for (auto &t : threads)
        t.join();
    std::vector<wheel::Cover> kept;
    for (auto &c : made)
        if (!c.blocks.empty() && wheel::checkCover(c).ok())
            kept.push_back(std::move(c));
    return writeOrPrint(out,
        "# The shipped cover library (see README.md): made by wheelgen cover-library, checked by the tests.\n\n"
            + wheel::writeCoverSource(kept));
}

int runCoverCheck(const std::string &path)
{
    bool misread = false;
    const auto parsed = readCoverFile(path, misread);
    if (!parsed)
        return misread ? 1 : 2;
    int failures = 0;
    for (std::size_t i = 0; i < parsed->covers.size(); ++i) {
        const wheel::Cover &c = parsed->covers[i];
        const std::string &title = parsed->titles[i];
        const auto report = wheel::checkCover(c);
        bool good = report.ok();
        std::string note;
        wheel::CoverFigures f;
        int blocks = 0;
        if (!wheel::parseCoverTitle(title, f, blocks) || !(f == c.figures)
            || blocks != static_cast<int>(c.blocks.size())) {
            good = false;
            note = " (title does not match the figures or the row count)";
        }
        if (!good)
            ++failures;
        std::cout << (good ? "PASS " : "FAIL ") << title << ": " << report.summary() << note << "\n";
    }
    std::cout << parsed->covers.size() << " cover(s), " << failures << " failed\n";
    return failures == 0 ? 0 : 1;
}

int runCoverTable(const Arguments &args)
{
    const auto records = args.has("records") ? readRecords(args.text("records")) : std::map<RecordKey, int> {};
    const auto covers = coversFrom(args);
    if (!covers)
        return 2;
    std::cout << "case\tsize\tlower bound\tbest known\tratio\n";
    for (const wheel::Cover &c : *covers) {
        const int best = bestKnown(records, c.figures);
        std::cout << wheel::coverTitle(c.figures, c.blocks.size()) << '\t' << c.blocks.size() << '\t'
                  << wheel::coverLowerBound(c.figures) << '\t';
        if (best > 0) {
            char ratio[16];
            std::snprintf(ratio, sizeof ratio, "%.3f", static_cast<double>(c.blocks.size()) / best);
            std::cout << best << '\t' << ratio << '\n';
        } else {
            std::cout << "-\t-\n";
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const std::string mode = argv[1];
    try {
        if (mode == "check") {
            if (argc != 3)
                throw UsageError("check needs exactly one file");
            return runCheck(argv[2]);
        }
        if (mode == "join")
            return runJoin(Arguments(argc, argv, 2));
        if (mode == "cover")
            return runCover(Arguments(argc, argv, 2));
        if (mode == "cover-library")
            return runCoverLibrary(Arguments(argc, argv, 2));
        if (mode == "cover-check") {
            if (argc != 3)
                throw UsageError("cover-check needs exactly one file");
            return runCoverCheck(argv[2]);
        }
        if (mode == "cover-table")
            return runCoverTable(Arguments(argc, argv, 2));
        if (mode != "generate" && mode != "improve")
            return usage();
        return runSearch(mode, Arguments(argc, argv, 2));
    } catch (const UsageError &e) {
        std::cerr << "wheelgen: " << oneLine(e.what()) << "\n";
        return 2;
    }
}
