#pragma once

// Character sets of the stand-in client library: the server keeps standard UTF-8; a handle declares the
// program's side as "AL32UTF8" (the same bytes) or "UTF8", which is CESU-8 (a character above U+FFFF as
// two 3-byte surrogates). Anything that is not valid in the source set becomes U+FFFD, as the client
// library's conversion does.

#include <cstdint>
#include <string>

namespace standin {

bool knownCharset(uint16_t id);
// The program's bytes in character set `id` as the server's UTF-8.
std::string clientToServer(uint16_t id, const std::string &bytes);
// The server's UTF-8 in character set `id`.
std::string serverToClient(uint16_t id, const std::string &bytes);

} // namespace standin
