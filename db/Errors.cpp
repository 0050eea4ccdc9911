#include "db/Errors.h"

LotteryError::LotteryError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

int StrToInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' 不是有效的整数").arg(text));
    return value;
}
