#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

// The failures the program raises. Every report shows className() on its own line,
// followed by message(), so each type names itself.
class LotteryError : public std::runtime_error
{
public:
    explicit LotteryError(const QString &message);
    QString message() const { return m_message; }
    virtual QString className() const { return QStringLiteral("LotteryError"); }

private:
    QString m_message;
};

// The database could not be opened or a statement failed.
class DatabaseError : public LotteryError
{
public:
    using LotteryError::LotteryError;
    QString className() const override { return QStringLiteral("DatabaseError"); }
};

// A connection string names a provider that this platform does not have.
class ProviderError : public LotteryError
{
public:
    using LotteryError::LotteryError;
    QString className() const override { return QStringLiteral("ProviderError"); }
};

// The settings file Data/Config.ini is missing, unreadable or lacks a value the
// database needs.
class SettingsError : public LotteryError
{
public:
    using LotteryError::LotteryError;
    QString className() const override { return QStringLiteral("SettingsError"); }
};

// A text that should hold a number does not.
class ConvertError : public LotteryError
{
public:
    using LotteryError::LotteryError;
    QString className() const override { return QStringLiteral("ConvertError"); }
};

// A file (picture, template, export) could not be read or written.
class FileError : public LotteryError
{
public:
    using LotteryError::LotteryError;
    QString className() const override { return QStringLiteral("FileError"); }
};

namespace Errors {

// Strict conversions used wherever a text is taken as a number: the whole text
// (blanks around it allowed) must be a signed 32-bit integer, else ConvertError.
int strToInt(const QString &text);

// A value read from the database as a whole number: an integer, a real without a fraction
// (within 64 bits) or a text of digits, as a table without types keeps what it was given.
// Nothing for anything else: NULL, 'abc', 3000.9.
std::optional<qint64> storedWholeNumber(const QVariant &value);

} // namespace Errors
