#pragma once

#include <QString>

// The database every part of the program works on: the encrypted formula file.
inline const QString DatabaseKind = QStringLiteral("access");
