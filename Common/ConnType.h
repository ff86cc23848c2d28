#pragma once

#include "Common/ServerType.h"

// Dialect codes of the SQL analysis engine, the same numbers the flat interfaces take.
typedef int ConnType;

enum : ConnType {
    ConnTypeMySQL = kServerTypeMySQL, // MariaDB text too
    ConnTypePostgreSQL = kServerTypePostgreSQL,
    ConnTypeOracle = kServerTypeOracle,
    ConnTypeSQLite = kServerTypeSQLite,
    ConnTypeMSSQL = kServerTypeSQLServer,
};
