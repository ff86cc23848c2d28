#pragma once

/* Server types as the whole system numbers them: connections, settings, the splitters and the
 * dialect codes of the SQL analysis engine. This program serves kServerTypeOracle. Plain C, so the
 * engine folders can use it too; in C++ each name is an int constant. */
#ifdef __cplusplus
#define KORVANE_SERVER_TYPE(name, number) inline constexpr int name = number;
#else
#define KORVANE_SERVER_TYPE(name, number) enum { name = number };
#endif

KORVANE_SERVER_TYPE(kServerTypeMySQL, 1)
KORVANE_SERVER_TYPE(kServerTypePostgreSQL, 2)
KORVANE_SERVER_TYPE(kServerTypeOracle, 3)
KORVANE_SERVER_TYPE(kServerTypeSQLite, 4)
KORVANE_SERVER_TYPE(kServerTypeSQLServer, 5)
KORVANE_SERVER_TYPE(kServerTypeMariaDB, 6)
KORVANE_SERVER_TYPE(kServerTypeAllDatabases, 50) /* the all-databases edition */

#undef KORVANE_SERVER_TYPE

#ifdef __cplusplus
// MySQL and MariaDB speak one protocol and one dialect; many rules hold for both.
inline constexpr bool IsMySQLFamily(int serverType)
{
    return serverType == kServerTypeMySQL || serverType == kServerTypeMariaDB;
}
#endif
