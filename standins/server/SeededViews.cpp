#include "standins/server/SeededViews.h"

#include "standins/server/Dictionary.h"
#include "standins/server/RewriterTokens.h"

namespace standin {

namespace {

// USER_SEGMENTS reads the session user through the session's own function. BYTES is a FLOAT so that
// dividing it gives a fraction, as NUMBER division does on the server.
const char *const kStores =
    "CREATE TABLE IF NOT EXISTS STORED_DEPENDENCIES (OWNER VARCHAR2(128) NOT NULL, NAME VARCHAR2(128) NOT NULL,"
    " TYPE VARCHAR2(19), REFERENCED_OWNER VARCHAR2(128), REFERENCED_NAME VARCHAR2(128),"
    " REFERENCED_TYPE VARCHAR2(19), REFERENCED_LINK_NAME VARCHAR2(128), DEPENDENCY_TYPE VARCHAR2(4));"
    "CREATE VIEW IF NOT EXISTS ALL_DEPENDENCIES AS SELECT OWNER, NAME, TYPE, REFERENCED_OWNER, REFERENCED_NAME,"
    " REFERENCED_TYPE, REFERENCED_LINK_NAME, DEPENDENCY_TYPE FROM STORED_DEPENDENCIES;"
    "CREATE VIEW IF NOT EXISTS DBA_DEPENDENCIES AS SELECT * FROM ALL_DEPENDENCIES;"
    "CREATE TABLE IF NOT EXISTS STORED_SEGMENTS (OWNER VARCHAR2(128) NOT NULL, SEGMENT_NAME VARCHAR2(128) NOT NULL,"
    " PARTITION_NAME VARCHAR2(128), SEGMENT_TYPE VARCHAR2(18), TABLESPACE_NAME VARCHAR2(30), BYTES FLOAT,"
    " BLOCKS NUMBER, EXTENTS NUMBER);"
    "CREATE VIEW IF NOT EXISTS DBA_SEGMENTS AS SELECT OWNER, SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE,"
    " TABLESPACE_NAME, BYTES, BLOCKS, EXTENTS FROM STORED_SEGMENTS;"
    "CREATE VIEW IF NOT EXISTS USER_SEGMENTS AS SELECT SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE,"
    " TABLESPACE_NAME, BYTES, BLOCKS, EXTENTS FROM STORED_SEGMENTS WHERE OWNER = korvane_user();";

bool namesOneOf(const std::string &sql, std::initializer_list<const char *> views)
{
    for (const Token &token : tokenize(sql)) {
        if (token.kind != Token::Word && token.kind != Token::Quoted)
            continue;
        const std::string name = identifierName(token);
        for (const char *view : views)
            if (name == view)
                return true;
    }
    return false;
}

} // namespace

bool createSeededViews(sqlite3 *sys, std::string *err)
{
    return runSql(sys, kStores, err);
}

bool namesSeededView(const std::string &sql)
{
    return namesOneOf(sql, {"ALL_DEPENDENCIES", "DBA_DEPENDENCIES", "USER_SEGMENTS", "DBA_SEGMENTS"});
}

} // namespace standin
