#include "logic/NumberText.h"

QString NumberText(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
