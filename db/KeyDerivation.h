#pragma once

#include <QByteArray>

namespace KeyDerivation {

// PBKDF2 with HMAC-SHA1 (RFC 8018), the derivation that opens the formula database.
// The same bytes as OpenSSL's PKCS5_PBKDF2_HMAC_SHA1, in about a third of its time:
// the keyed inner and outer hash states are computed once and copied for each round,
// where OpenSSL 3 sets up and frees an HMAC context per round. The program starts
// while this runs, so its cost is start-up time.
// Returns an empty array for iterations < 1 or keyBytes < 1.
QByteArray pbkdf2HmacSha1(const QByteArray &password, const QByteArray &salt, int iterations, int keyBytes);

} // namespace KeyDerivation
