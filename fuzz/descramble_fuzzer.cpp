// Fuzzes the descrambling of passwords kept in Data/Config.ini (ADOHelper::DecryptString).
// An input is a settings text: its first line is the key, the rest the scrambled text, both
// read as UTF-8 as the settings reader reads them.
//
// Properties checked for every input:
//  - descrambling reports at most one failure, and gives an empty result exactly when it
//    reported one;
//  - with a key of characters up to U+00FF (every key makedb accepts, ASCII included) every
//    character descrambled lies within U+0000..U+00FF, as the scrambled form keeps one byte
//    per character.

#include "FuzzSupport.h"

#include "db/ADOHelper.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

QStringList &reports()
{
    static QStringList list;
    return list;
}

bool latin1(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ADOHelper::setFailureReporter([](const QString &report) { reports().append(report); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf(QLatin1Char('\n'));
    const QString key = newline < 0 ? input : input.left(newline);
    const QString scrambled = newline < 0 ? QString() : input.mid(newline + 1);

    reports().clear();
    const QString plain = ADOHelper::DecryptString(scrambled, key);
    fuzz::require(reports().size() <= 1, "descrambling reports a failure once");
    fuzz::require(plain.isEmpty() == (reports().size() == 1), "descrambling gives nothing exactly when it fails",
        reports().isEmpty() ? std::string() : reports().first().toStdString());
    if (latin1(key))
        fuzz::require(
            latin1(plain), "with a Latin-1 key every character descrambled is a byte", scrambled.toStdString());
    return 0;
}
