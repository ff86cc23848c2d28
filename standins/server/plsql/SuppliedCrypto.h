#pragma once

// DBMS_CRYPTO's hashes, MACs and AES encryption and UTL_I18N's text conversions, for the supplied
// package catalog (Supplied.cpp). RAW values are texts of their bytes.

#include "standins/server/plsql/Value.h"

#include <vector>

namespace plsql::crypto {

// HASH(src, typ): HASH_MD5 (2), HASH_SH1 (3), HASH_SH256 (4), HASH_SH384 (5), HASH_SH512 (6).
Failure hash(std::vector<Value> &args, Value *out);
// MAC(src, typ, key): HMAC_MD5 (1), HMAC_SH1 (2), HMAC_SH256 (3), HMAC_SH384 (4), HMAC_SH512 (5).
Failure mac(std::vector<Value> &args, Value *out);
// ENCRYPT and DECRYPT(src, typ, key [, iv]) as functions; as procedures (dst, src, typ, key [, iv]).
// AES128, AES192 and AES256 with CBC or ECB chaining and PKCS5 or no padding.
Failure encrypt(std::vector<Value> &args, Value *out);
Failure decrypt(std::vector<Value> &args, Value *out);
Failure encryptInto(std::vector<Value> &args, Value *out);
Failure decryptInto(std::vector<Value> &args, Value *out);
// RANDOMBYTES(n)
Failure randomBytes(std::vector<Value> &args, Value *out);

} // namespace plsql::crypto
