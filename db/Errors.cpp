/*
 * Keeps each failure's message for both Qt and standard handlers, and converts text or database
 * values to integers: strToInt throws on bad input, while storedWholeNumber returns nothing.
 */
#include "db/Errors.h"

#include <cmath>

LotteryError::LotteryError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

int Errors::strToInt(const QString &text)
{
    bool ok = false;
    // Empty text and overflow, such as 2147483648, also clear ok.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' 不是有效的整数").arg(text));
    return value;
}

std::optional<qint64> Errors::storedWholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toLongLong();
    case QMetaType::Double: {
        // 3000.0 equals its truncation and passes; NaN and infinity are refused, and so is exactly
        // -2^63.
        const double d = value.toDouble();
        // 2^63 is exact as a double; anything from it up does not fit.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9223372036854775808.0)
            return qint64(d);
        return std::nullopt;
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}
