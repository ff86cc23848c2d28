#include "standins/server/plsql/SuppliedCrypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <cmath>

namespace plsql::crypto {

namespace {

Failure badArgument(int n)
{
    return {6502, "ORA-06502: PL/SQL: numeric or value error: invalid argument " + std::to_string(n)};
}

bool integerArg(const std::vector<Value> &a, size_t i, int *out)
{
    double d = 0;
    if (i >= a.size() || a[i].isNull() || toNumber(a[i], &d))
        return false;
    *out = static_cast<int>(std::lround(d));
    return true;
}

// Single DES and MD4 live in OpenSSL's legacy provider, loaded beside the default one and unloaded
// when the process ends.
void loadLegacyAlgorithms()
{
    struct Providers
    {
        OSSL_PROVIDER *legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER *standard = OSSL_PROVIDER_load(nullptr, "default");
        ~Providers()
        {
            for (OSSL_PROVIDER *p : {legacy, standard})
                if (p)
                    OSSL_PROVIDER_unload(p);
        }
    };
    static const Providers loaded;
}

const EVP_MD *digestOf(int type, bool mac)
{
    loadLegacyAlgorithms();
    // The HMAC numbers run one below the hash numbers of the same digest; MD4 has no HMAC.
    switch (mac ? type + 1 : type) {
    case 1:
        return mac ? nullptr : EVP_md4();
    case 2:
        return EVP_md5();
    case 3:
        return EVP_sha1();
    case 4:
        return EVP_sha256();
    case 5:
        return EVP_sha384();
    case 6:
        return EVP_sha512();
    }
    return nullptr;
}

// The cipher of an ENCRYPT type: its algorithm in the low byte, chaining in the next, padding above.
const EVP_CIPHER *cipherOf(int type, bool *padded)
{
    const int algorithm = type & 0xFF, chaining = type & 0xF00, padding = type & 0xF000;
    *padded = padding == 0x1000;
    if (padding != 0x1000 && padding != 0x2000)
        return nullptr;
    const bool ecb = chaining == 0x300;
    if (chaining != 0x100 && !ecb)
        return nullptr;
    loadLegacyAlgorithms();
    switch (algorithm) {
    case 1:
        return ecb ? EVP_des_ecb() : EVP_des_cbc();
    case 2:
        return ecb ? EVP_des_ede_ecb() : EVP_des_ede_cbc();
    case 3:
        return ecb ? EVP_des_ede3_ecb() : EVP_des_ede3_cbc();
    case 6:
        return ecb ? EVP_aes_128_ecb() : EVP_aes_128_cbc();
    case 7:
        return ecb ? EVP_aes_192_ecb() : EVP_aes_192_cbc();
    case 8:
        return ecb ? EVP_aes_256_ecb() : EVP_aes_256_cbc();
    }
    return nullptr;
}

Failure cipher(const std::vector<Value> &a, size_t at, bool encrypting, Value *out)
{
    int type = 0;
    if (!integerArg(a, at + 1, &type))
        return badArgument(2);
    bool padded = false;
    const EVP_CIPHER *c = cipherOf(type, &padded);
    if (!c)
        return {28827, "ORA-28827: invalid cipher type passed"};
    const std::string src = asText(a[at]), key = asText(a.size() > at + 2 ? a[at + 2] : Value{});
    std::string iv = a.size() > at + 3 ? asText(a[at + 3]) : std::string();
    if (key.size() < static_cast<size_t>(EVP_CIPHER_key_length(c)))
        return {28234, "ORA-28234: key length too short"};
    iv.resize(static_cast<size_t>(EVP_CIPHER_iv_length(c)), '\0');
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    std::string result(src.size() + static_cast<size_t>(EVP_CIPHER_block_size(c)), '\0');
    int n = 0, tail = 0;
    const bool ok =
        EVP_CipherInit_ex(ctx, c, nullptr, reinterpret_cast<const unsigned char *>(key.data()),
                          reinterpret_cast<const unsigned char *>(iv.data()), encrypting ? 1 : 0) == 1 &&
        EVP_CIPHER_CTX_set_padding(ctx, padded ? 1 : 0) == 1 &&
        EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char *>(result.data()), &n,
                         reinterpret_cast<const unsigned char *>(src.data()),
                         static_cast<int>(src.size())) == 1 &&
        EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char *>(result.data()) + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return {28817, "ORA-28817: PL/SQL function returned an error."};
    result.resize(static_cast<size_t>(n + tail));
    *out = Value::str(result);
    return {};
}

} // namespace

Failure hash(std::vector<Value> &a, Value *out)
{
    int type = 0;
    if (!integerArg(a, 1, &type) || !digestOf(type, false))
        return badArgument(2);
    const std::string src = asText(a[0]);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(src.data(), src.size(), md, &length, digestOf(type, false), nullptr);
    *out = Value::str(std::string(reinterpret_cast<char *>(md), length));
    return {};
}

Failure mac(std::vector<Value> &a, Value *out)
{
    int type = 0;
    if (!integerArg(a, 1, &type) || !digestOf(type, true))
        return badArgument(2);
    const std::string src = asText(a[0]), key = a.size() > 2 ? asText(a[2]) : std::string();
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(digestOf(type, true), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char *>(src.data()), src.size(), md, &length);
    *out = Value::str(std::string(reinterpret_cast<char *>(md), length));
    return {};
}

Failure encrypt(std::vector<Value> &a, Value *out)
{
    return cipher(a, 0, true, out);
}

Failure decrypt(std::vector<Value> &a, Value *out)
{
    return cipher(a, 0, false, out);
}

Failure encryptInto(std::vector<Value> &a, Value *)
{
    return cipher(a, 1, true, &a[0]);
}

Failure decryptInto(std::vector<Value> &a, Value *)
{
    return cipher(a, 1, false, &a[0]);
}

Failure randomBytes(std::vector<Value> &a, Value *out)
{
    int n = 0;
    if (!integerArg(a, 0, &n) || n < 1 || n > 4096)
        return badArgument(1);
    std::string bytes(static_cast<size_t>(n), '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), n);
    *out = Value::str(bytes);
    return {};
}

} // namespace plsql::crypto
