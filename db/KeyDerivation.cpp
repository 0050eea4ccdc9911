#include "db/KeyDerivation.h"

// SHA1_Init/Update/Final are deprecated in OpenSSL 3 in favour of EVP, whose context
// copies allocate; their plain SHA_CTX can be copied by value, which is the point here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>

namespace KeyDerivation {

namespace {

constexpr int BlockBytes = 64; // SHA-1's input block

struct HmacStates
{
    SHA_CTX inner;
    SHA_CTX outer;
};

HmacStates keyedStates(const QByteArray &password)
{
    unsigned char key[BlockBytes] = {};
    if (password.size() > BlockBytes)
        SHA1(reinterpret_cast<const unsigned char *>(password.constData()), size_t(password.size()), key);
    else
        std::memcpy(key, password.constData(), size_t(password.size()));
    unsigned char innerPad[BlockBytes];
    unsigned char outerPad[BlockBytes];
    for (int i = 0; i < BlockBytes; ++i) {
        innerPad[i] = key[i] ^ 0x36;
        outerPad[i] = key[i] ^ 0x5c;
    }
    HmacStates s;
    SHA1_Init(&s.inner);
    SHA1_Update(&s.inner, innerPad, BlockBytes);
    SHA1_Init(&s.outer);
    SHA1_Update(&s.outer, outerPad, BlockBytes);
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(innerPad, sizeof innerPad);
    OPENSSL_cleanse(outerPad, sizeof outerPad);
    return s;
}

// digest = HMAC(first || second), continuing from the keyed states.
void hmac(const HmacStates &s, const unsigned char *first, size_t firstBytes, const unsigned char *second,
    size_t secondBytes, unsigned char digest[SHA_DIGEST_LENGTH])
{
    SHA_CTX c = s.inner;
    SHA1_Update(&c, first, firstBytes);
    if (secondBytes > 0)
        SHA1_Update(&c, second, secondBytes);
    SHA1_Final(digest, &c);
    c = s.outer;
    SHA1_Update(&c, digest, SHA_DIGEST_LENGTH);
    SHA1_Final(digest, &c);
    OPENSSL_cleanse(&c, sizeof c);
}

} // namespace

QByteArray Pbkdf2HmacSha1(const QByteArray &password, const QByteArray &salt, int iterations, int keyBytes)
{
    if (iterations < 1 || keyBytes < 1)
        return {};
    HmacStates states = keyedStates(password);
    QByteArray out(keyBytes, Qt::Uninitialized);
    unsigned char u[SHA_DIGEST_LENGTH];
    unsigned char t[SHA_DIGEST_LENGTH];
    for (quint32 block = 1, done = 0; done < quint32(keyBytes); ++block) {
        const unsigned char index[4]
            = {static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
                static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        hmac(states, reinterpret_cast<const unsigned char *>(salt.constData()), size_t(salt.size()), index,
            sizeof index, u);
        std::memcpy(t, u, sizeof t);
        for (int round = 1; round < iterations; ++round) {
            hmac(states, u, sizeof u, nullptr, 0, u);
            for (int i = 0; i < SHA_DIGEST_LENGTH; ++i)
                t[i] ^= u[i];
        }
        const quint32 n = std::min<quint32>(SHA_DIGEST_LENGTH, quint32(keyBytes) - done);
        std::memcpy(out.data() + done, t, n);
        done += n;
    }
    OPENSSL_cleanse(&states, sizeof states);
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(t, sizeof t);
    return out;
}

} // namespace KeyDerivation
