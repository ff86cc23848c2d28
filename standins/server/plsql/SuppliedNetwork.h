#pragma once

// UTL_HTTP, UTL_TCP and UTL_URL as a server answers a user it grants no network access list: a call
// that would open a connection fails with ORA-24247, so no request, response or connection is ever
// open, and a member given one answers ORA-29261. The session-wide settings take their arguments.

#include "standins/server/plsql/Value.h"

#include <vector>

namespace plsql::network {

using Args = std::vector<Value>;

Failure denied(Args &, Value *);    // UTL_HTTP.BEGIN_REQUEST, UTL_HTTP.REQUEST
Failure tcpDenied(Args &, Value *); // UTL_TCP.OPEN_CONNECTION
Failure notOpen(Args &, Value *);   // a member on a request, a response or a connection
Failure setting(Args &, Value *);   // a session-wide setting
// SET_PERSISTENT_CONN_SUPPORT and SET_TRANSFER_TIMEOUT: the session's form takes a BOOLEAN or a
// number, the request's form a request, which is never open.
Failure settingOrRequest(Args &, Value *);
Failure noConnections(Args &, Value *); // GET_PERSISTENT_CONN_COUNT: none can be open
Failure urlEscape(Args &, Value *);     // UTL_URL.ESCAPE

} // namespace plsql::network
