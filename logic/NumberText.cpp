#include "logic/NumberText.h"

namespace NumberText {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace NumberText
