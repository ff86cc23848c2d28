#pragma once

#include <cstddef>
#include <cstdint>

// The Blowfish block cipher (64-bit blocks, 16 rounds, keys of 1 to 72 bytes). Each word carries a
// 32-bit cipher value in its low half; the high half may hold carries and is to be ignored.
struct BLOWFISH_CTX
{
    uint64_t P[18];
    uint64_t S[4][256];
};

void Blowfish_Init(BLOWFISH_CTX *ctx, const unsigned char *key, size_t keyLen);
// left is the block's first (most significant) 32 bits.
void Blowfish_Encrypt(const BLOWFISH_CTX *ctx, uint64_t *left, uint64_t *right);
void Blowfish_Decrypt(const BLOWFISH_CTX *ctx, uint64_t *left, uint64_t *right);
