/*
 * Checks PBKDF2 with HMAC-SHA1 from three sides: fixed vectors, agreement with OpenSSL over a grid
 * of password and key lengths, and an empty result for counts below one. The tests share no state
 * and compare keys as hex text, so a failure prints readable values.
 */
#include "db/KeyDerivation.h"

#include <QString>

#include <openssl/evp.h>

#include <gtest/gtest.h>

namespace {

TEST(KeyDerivationTest, PublishedVectors)
{
    // RFC 6070, including the one with NUL bytes inside password and salt.
    struct Case
    {
        // A QByteArray carries its own length. The last case passes 9 and 5 explicitly, because
        // construction from a plain literal would stop at the first NUL and leave just "pass" and
        // "sa".
        QByteArray password;
        QByteArray salt;
        int iterations;
        int keyBytes;
        const char *hex;
    };
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
            "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            KeyDerivation::pbkdf2HmacSha1(c.password, c.salt, c.iterations, c.keyBytes).toHex(), QByteArray(c.hex))
            << c.password.constData() << " / " << c.iterations;
}

TEST(KeyDerivationTest, SameBytesAsOpenSsl)
{
    // The database's own shape (16-byte salt, 32-byte key, two output blocks), a password
    // longer than a hash block (hashed first), an empty one, and Chinese text.
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray passwords[] = {QByteArray(), QByteArray("a"), QByteArray(64, 'x'), QByteArray(65, 'x'),
        QByteArray(200, 'k'), QStringLiteral("双色球旋转矩阵").toUtf8()};
    // SHA-1 yields 20 bytes a block, so these key lengths take 1, 1, 2, 2 and 4 blocks; 64 is
    // three whole blocks and 4 bytes of the fourth.
    for (const QByteArray &pw : passwords)
        for (const int keyBytes : {1, 20, 21, 32, 64}) {
            QByteArray expected(keyBytes, '\0');
            // OpenSSL returns 1 on success; the assertion stops the test before a buffer of zeros
            // is taken for the expected key.
            ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(pw.constData(), int(pw.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), 1000, keyBytes,
                          reinterpret_cast<unsigned char *>(expected.data())),
                1);
            EXPECT_EQ(KeyDerivation::pbkdf2HmacSha1(pw, salt, 1000, keyBytes).toHex(), expected.toHex())
                << pw.size() << "-byte password, " << keyBytes << " bytes";
        }
}

TEST(KeyDerivationTest, NothingForMeaninglessFigures)
{
    for (const auto &[iterations, keyBytes] : {std::pair {0, 32}, {-1, 32}, {1, 0}, {1, -5}})
        EXPECT_TRUE(KeyDerivation::pbkdf2HmacSha1("pw", "salt", iterations, keyBytes).isEmpty());
}

} // namespace
