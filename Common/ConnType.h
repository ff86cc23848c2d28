#pragma once

// Dialect codes of the SQL analysis engine, the same numbers the flat interfaces take.
typedef int ConnType;

enum : ConnType {
    ConnTypeMySQL = 1, // MariaDB text too
    ConnTypePostgreSQL = 2,
    ConnTypeOracle = 3,
    ConnTypeSQLite = 4,
    ConnTypeMSSQL = 5,
};
