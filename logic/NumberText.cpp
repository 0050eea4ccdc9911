/*
 * Two digits is a minimum width: 7 gives "07", while 123 would stay "123"; an empty list gives an
 * empty text.
 */
#include "logic/NumberText.h"

namespace NumberText {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString listed(const QList<int> &numbers)
{
    QStringList parts;
    parts.reserve(numbers.size());
    for (int n : numbers)
        parts << twoDigits(n);
    return parts.join(QLatin1Char(' '));
}

} // namespace NumberText
