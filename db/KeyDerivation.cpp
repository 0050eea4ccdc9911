#include "db/KeyDerivation.h"

// SHA1_Init/Update/Final are deprecated in OpenSSL 3 in favour of EVP, whose context
// copies allocate; their plain SHA_CTX can be copied by value, which is the point here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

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

QByteArray pbkdf2HmacSha1(const QByteArray &password, const QByteArray &salt, int iterations, int keyBytes)
{
    if (iterations < 1 || keyBytes < 1)
        return {};
    HmacStates states = keyedStates(password);
    // Block i of the key: U1 = HMAC(salt || i), Uj = HMAC(Uj-1), T = U1 ^ U2 ^ ... .
    const auto block = [&](quint32 index, unsigned char t[SHA_DIGEST_LENGTH]) {
        const unsigned char number[4]
            = {static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
                static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
        unsigned char u[SHA_DIGEST_LENGTH];
        hmac(states, reinterpret_cast<const unsigned char *>(salt.constData()), size_t(salt.size()), number,
            sizeof number, u);
        std::memcpy(t, u, SHA_DIGEST_LENGTH);
        for (int round = 1; round < iterations; ++round) {
            hmac(states, u, sizeof u, nullptr, 0, u);
            for (int i = 0; i < SHA_DIGEST_LENGTH; ++i)
                t[i] ^= u[i];
        }
        OPENSSL_cleanse(u, sizeof u);
    };
    const quint32 blocks = (quint32(keyBytes) + SHA_DIGEST_LENGTH - 1) / SHA_DIGEST_LENGTH;
    std::vector<std::array<unsigned char, SHA_DIGEST_LENGTH>> t(blocks);
    // The blocks do not depend on each other: the database's 32-byte key is two of them,
    // worked out side by side, which halves the wait for it where a second core is free.
    constexpr quint32 MostSideBySide = 4;
    std::vector<std::thread> helpers;
    for (quint32 i = 1; i < blocks; ++i) {
        bool started = false;
        if (i < MostSideBySide) {
            try {
                helpers.emplace_back(block, i + 1, t[i].data());
                started = true;
            } catch (const std::system_error &) {
                // no thread to be had: in turn, then
            }
        }
        if (!started)
            block(i + 1, t[i].data());
    }
    block(1, t[0].data());
    for (std::thread &helper : helpers)
        helper.join();
    QByteArray out(keyBytes, Qt::Uninitialized);
    for (quint32 i = 0, done = 0; i < blocks; ++i) {
        const quint32 n = std::min<quint32>(SHA_DIGEST_LENGTH, quint32(keyBytes) - done);
        std::memcpy(out.data() + done, t[i].data(), n);
        done += n;
        OPENSSL_cleanse(t[i].data(), SHA_DIGEST_LENGTH);
    }
    OPENSSL_cleanse(&states, sizeof states);
    return out;
}

} // namespace KeyDerivation
