#include "SQLSplitter/KSplitterSQLite.h"

#include "SQLSplitter/SQLite/SQLiteCutter.h"

void KSplitterSQLite::_splitStatements(const char *text, uint64_t length, uint64_t start)
{
    inputOrigin = 0;
    resetStatementState();
    run(text, length, start);
}

KSplitter::Cutter KSplitterSQLite::newCutter(pANTLR3_INPUT_STREAM input)
{
    return cutterOf(SQLiteCutterNew(input));
}

void KSplitterSQLite::resetStatementState()
{
    triggerState = 0;
    inTriggerBody = false;
    inSQLStmt = false;
}

void KSplitterSQLite::checkIsInPLSQLBlock(const char *word)
{
    if (inTriggerBody) {
        if (!inSQLStmt && (mystr_equal(word, "DELETE") || mystr_equal(word, "INSERT") ||
                           mystr_equal(word, "SELECT") || mystr_equal(word, "UPDATE")))
            inSQLStmt = true;
        if (!inSQLStmt && mystr_equal(word, "END")) {
            triggerState = 0;
            inTriggerBody = false;
        }
        return;
    }
    switch (triggerState) {
    case 0:
        if (mystr_equal(word, "CREATE"))
            triggerState = 1;
        break;
    case 1:
        if (mystr_equal(word, "TRIGGER"))
            triggerState = 2;
        break;
    case 2:
        if (mystr_equal(word, "BEGIN")) {
            inTriggerBody = true;
            triggerState = 0;
        }
        break;
    default:
        break;
    }
}
