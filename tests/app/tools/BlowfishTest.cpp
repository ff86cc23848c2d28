#include "app/tools/Blowfish.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

struct Vector
{
    uint64_t key;
    uint64_t plain;
    uint64_t cipher;
};

// Published test vectors of the cipher's author (8-byte keys, big-endian).
const Vector kVectors[] = {
    {0x0000000000000000, 0x0000000000000000, 0x4EF997456198DD78},
    {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x51866FD5B85ECB8A},
    {0x3000000000000000, 0x1000000000000001, 0x7D856F9A613063F2},
    {0x1111111111111111, 0x1111111111111111, 0x2466DD878B963C9D},
    {0x0123456789ABCDEF, 0x1111111111111111, 0x61F9C3802281B096},
    {0xFEDCBA9876543210, 0x0123456789ABCDEF, 0x0ACEAB0FC6A0A28D},
    {0x7CA110454A1A6E57, 0x01A1D6D039776742, 0x59C68245EB05282B},
};

TEST(Blowfish, PublishedVectorsEncryptAndDecrypt)
{
    for (const Vector &v : kVectors) {
        SCOPED_TRACE(testing::Message() << std::hex << v.key);
        unsigned char key[8];
        for (int i = 0; i < 8; ++i)
            key[i] = static_cast<unsigned char>(v.key >> (56 - 8 * i));
        BLOWFISH_CTX ctx;
        Blowfish_Init(&ctx, key, sizeof key);
        uint64_t left = v.plain >> 32, right = v.plain & 0xFFFFFFFF;
        Blowfish_Encrypt(&ctx, &left, &right);
        EXPECT_EQ((left & 0xFFFFFFFF) << 32 | (right & 0xFFFFFFFF), v.cipher);
        Blowfish_Decrypt(&ctx, &left, &right);
        EXPECT_EQ((left & 0xFFFFFFFF) << 32 | (right & 0xFFFFFFFF), v.plain);
    }
}

TEST(Blowfish, TextKeyOfTheReferenceImplementation)
{
    const std::string key = "TESTKEY";
    BLOWFISH_CTX ctx;
    Blowfish_Init(&ctx, reinterpret_cast<const unsigned char *>(key.data()), key.size());
    uint64_t left = 1, right = 2;
    Blowfish_Encrypt(&ctx, &left, &right);
    EXPECT_EQ(left, 0xDF333FD2u);
    EXPECT_EQ(right, 0x30A71BB4u);
    Blowfish_Decrypt(&ctx, &left, &right);
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(right, 2u);
}

TEST(Blowfish, KeysRepeatCyclicallyAndOnly72BytesCount)
{
    const unsigned char one = 0x5A;
    unsigned char repeated[100];
    std::memset(repeated, one, sizeof repeated);
    BLOWFISH_CTX a, b, c;
    Blowfish_Init(&a, &one, 1);
    Blowfish_Init(&b, repeated, 72);
    Blowfish_Init(&c, repeated, sizeof repeated);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(std::memcmp(&b, &c, sizeof b), 0);
}

} // namespace
