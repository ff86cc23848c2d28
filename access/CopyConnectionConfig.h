#pragma once

class SQLConnection;

// Gives target the connection settings of source: server type, version, case sensitivity, the address
// (shared, not copied), encoding, SSL, compression, time-out, SSH and HTTP tunnel settings, autocommit and
// the stream-result flag. The target's connection state is not touched.
void CopyConnectionConfig(SQLConnection *target, SQLConnection *source);
