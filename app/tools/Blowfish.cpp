#include "app/tools/Blowfish.h"

#include <utility>

namespace {

#include "app/tools/BlowfishTables.inc"

constexpr uint64_t kLow32 = 0xFFFFFFFFu;

uint64_t F(const BLOWFISH_CTX *ctx, uint64_t x)
{
    const unsigned a = (x >> 24) & 0xFF, b = (x >> 16) & 0xFF, c = (x >> 8) & 0xFF, d = x & 0xFF;
    return ((ctx->S[0][a] + ctx->S[1][b]) ^ ctx->S[2][c]) + ctx->S[3][d];
}

} // namespace

void Blowfish_Init(BLOWFISH_CTX *ctx, const unsigned char *key, size_t keyLen)
{
    for (int box = 0; box < 4; ++box)
        for (int i = 0; i < 256; ++i)
            ctx->S[box][i] = ORIG_S[box][i];
    size_t k = 0;
    for (int i = 0; i < 18; ++i) {
        uint64_t data = 0;
        for (int j = 0; j < 4; ++j) {
            data = (data << 8) | (keyLen ? key[k] : 0);
            if (keyLen && ++k >= keyLen)
                k = 0;
        }
        ctx->P[i] = ORIG_P[i] ^ data;
    }
    uint64_t left = 0, right = 0;
    for (int i = 0; i < 18; i += 2) {
        Blowfish_Encrypt(ctx, &left, &right);
        ctx->P[i] = left;
        ctx->P[i + 1] = right;
    }
    for (int box = 0; box < 4; ++box) {
        for (int i = 0; i < 256; i += 2) {
            Blowfish_Encrypt(ctx, &left, &right);
            ctx->S[box][i] = left;
            ctx->S[box][i + 1] = right;
        }
    }
}

void Blowfish_Encrypt(const BLOWFISH_CTX *ctx, uint64_t *left, uint64_t *right)
{
    uint64_t l = *left & kLow32, r = *right & kLow32;
    for (int i = 0; i < 16; ++i) {
        l = (l ^ ctx->P[i]) & kLow32;
        r = (r ^ F(ctx, l)) & kLow32;
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= ctx->P[16];
    l ^= ctx->P[17];
    *left = l & kLow32;
    *right = r & kLow32;
}

void Blowfish_Decrypt(const BLOWFISH_CTX *ctx, uint64_t *left, uint64_t *right)
{
    uint64_t l = *left & kLow32, r = *right & kLow32;
    for (int i = 17; i > 1; --i) {
        l = (l ^ ctx->P[i]) & kLow32;
        r = (r ^ F(ctx, l)) & kLow32;
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= ctx->P[1];
    l ^= ctx->P[0];
    *left = l & kLow32;
    *right = r & kLow32;
}
