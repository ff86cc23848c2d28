#pragma once

// Materialized views of the stand-in server ("SNAPSHOT" below 9.0 too, "MATERIALIZED VIEW" from 8.1),
// kept in the SYS database and shown by ALL_MVIEWS, ALL_SNAPSHOTS, ALL_MVIEW_COMMENTS (from 10.0) and
// ALL_REFRESH; the container is a table of the view's name that the session fills from the query.
//   CREATE ... [owner.]name [ON PREBUILT TABLE [{WITH | WITHOUT} REDUCED PRECISION]] [container
//     clauses] [BUILD {IMMEDIATE | DEFERRED}] [USING INDEX [clauses] | USING NO INDEX] [REFRESH [FAST |
//     COMPLETE | FORCE] [ON {DEMAND | COMMIT}] [START WITH date] [NEXT date] [WITH {PRIMARY KEY |
//     ROWID}] [USING [DEFAULT] {MASTER | LOCAL} ROLLBACK SEGMENT [name]] [USING {ENFORCED | TRUSTED}
//     CONSTRAINTS] | NEVER REFRESH] [FOR UPDATE] [{ENABLE | DISABLE} QUERY REWRITE (from 8.1.5)] AS query;
//   ALTER ... [owner.]name with the container clauses (MOVE TABLESPACE too), the REFRESH clauses,
//     NEVER REFRESH, query rewrite, COMPILE or CONSIDER FRESH;
//   DROP ... [owner.]name; COMMENT ON MATERIALIZED VIEW [owner.]name IS 'text' (from 10.0; the
//     container's comment, as COMMENT ON TABLE writes it on earlier releases).
// Refused as the server refuses them: ORA-00955 (another object has the name), 12006 (a view has it),
// 12003 (no such view), 12059 (no prebuilt table), 12083 (DROP TABLE of a container).

#include "standins/server/DictionaryViews.h"
#include "standins/server/TableDefinition.h"
#include "standins/wire/OraErrors.h"

#include <functional>
#include <string>
#include <vector>

struct sqlite3;

namespace standin {

struct MaterializedViewStatement
{
    enum Kind { Create, Alter, Drop, Done } kind = Done; // Done: nothing is left for the session
    std::string owner, name;
    std::string query;           // CREATE: the defining query as written
    bool prebuilt = false;       // CREATE: the container exists; DROP: it stays
    bool deferred = false;       // CREATE: the container stays empty until a refresh
    std::string startWith, next; // the date expressions as written, for the session to evaluate
    TableSettings values;        // the view's own values by STORED_MVIEWS column
    TableSettings settings;      // the container's clauses
    OraError error;
};

bool createMaterializedViewStore(sqlite3 *sys, std::string *err);
// False when the statement is none of the above (a log's statement is not). A COMMENT or a refused
// statement is done here; the session builds, changes or drops the container of the others and then
// records them. storedTable answers the CREATE TABLE text a schema keeps for a table, empty for none.
bool parseMaterializedViewStatement(
    sqlite3 *sys, const std::string &schema, const std::string &sql, int version,
    const std::function<std::string(const std::string &owner, const std::string &table)> &storedTable,
    MaterializedViewStatement *statement);
// Records a created or altered view; startDate is the evaluated START WITH (or NEXT) date, `now` the
// server's time.
bool recordMaterializedView(sqlite3 *sys, const MaterializedViewStatement &statement,
                            const std::string &startDate, const std::string &now);
bool forgetMaterializedView(sqlite3 *sys, const std::string &owner, const std::string &name);
bool isMaterializedView(sqlite3 *sys, const std::string &owner, const std::string &name);
// The defining query of a view (empty when none), and the mark of a complete refresh.
std::string materializedViewQuery(sqlite3 *sys, const std::string &owner, const std::string &name);
bool markMaterializedViewRefreshed(sqlite3 *sys, const std::string &owner, const std::string &name,
                                   const std::string &now);
// A view's rows of ALL_MVIEWS, ALL_SNAPSHOTS and ALL_REFRESH (empty without a refresh group).
struct MaterializedViewRows
{
    DictionaryRow mview, snapshot, refresh;
};
std::vector<MaterializedViewRows> materializedViewRows(sqlite3 *sys);
// The view's CREATE text as the metadata package renders it; empty when there is none.
std::string materializedViewDDL(sqlite3 *sys, const std::string &owner, const std::string &name);

} // namespace standin
