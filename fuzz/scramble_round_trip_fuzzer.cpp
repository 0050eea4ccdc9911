// Fuzzes scrambling a password (ADOHelper::encryptString, used by `makedb scramble`) and
// descrambling it again (ADOHelper::DecryptString, used when the database is opened).
// An input gives the scrambled form's first byte, a key and a password, each of characters
// up to U+00FF as makedb accepts them; the password has no U+0000 (the scrambled form cannot
// keep it apart from U+00FF).
//
// Properties checked for every input:
//  - the scrambled form is two upper-case hexadecimal digits per password character, after
//    the two of the first byte;
//  - descrambling it with the same key gives the password back, without a failure report.

#include "FuzzSupport.h"

#include "db/ADOHelper.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

QStringList &reports()
{
    static QStringList list;
    return list;
}

bool upperHex(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ADOHelper::setFailureReporter([](const QString &report) { reports().append(report); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const int start = in.ConsumeIntegral<std::uint8_t>();
    const std::string keyBytes = in.ConsumeRandomLengthString(64);
    std::string plainBytes = in.ConsumeRemainingBytesAsString();
    plainBytes.erase(std::remove(plainBytes.begin(), plainBytes.end(), '\0'), plainBytes.end());
    if (keyBytes.empty() || plainBytes.empty())
        return 0; // makedb refuses an empty key or password before scrambling
    const QString key = QString::fromLatin1(keyBytes.data(), qsizetype(keyBytes.size()));
    const QString plain = QString::fromLatin1(plainBytes.data(), qsizetype(plainBytes.size()));

    const QString scrambled = ADOHelper::encryptString(plain, key, start);
    fuzz::require(scrambled.size() == 2 * (plain.size() + 1) && upperHex(scrambled),
        "the scrambled form is two upper-case hexadecimal digits per character", scrambled.toStdString());
    fuzz::require(scrambled.left(2).toInt(nullptr, 16) == start, "the scrambled form starts with its first byte",
        scrambled.toStdString());

    reports().clear();
    const QString back = ADOHelper::DecryptString(scrambled, key);
    fuzz::require(reports().isEmpty(), "a scrambled password descrambles without failure",
        reports().isEmpty() ? std::string() : reports().first().toStdString());
    fuzz::require(back == plain, "a scrambled password descrambles to itself",
        scrambled.toStdString() + " gave " + back.toStdString());
    return 0;
}
