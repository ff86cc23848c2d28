#pragma once

// Temporary LOBs of each session: the client library reports each one it makes and frees, the session's
// V$TEMPORARY_LOBS row shows what is left, and a session's LOBs go with it.

#include "standins/wire/Wire.h"

#include <cstdint>

struct sqlite3;

namespace standin {

// Answers one TemporaryLob request of session `sid`.
void answerTemporaryLob(uint64_t sid, Reader &in, Writer &out);
void forgetTemporaryLobs(uint64_t sid);
// The session's "V$TEMPORARY_LOBS" view (SID, CACHE_LOBS, NOCACHE_LOBS, ABSTRACT_LOBS) on its connection.
void installTemporaryLobView(sqlite3 *db, uint64_t sid);

} // namespace standin
