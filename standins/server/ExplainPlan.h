#pragma once

// The session's PLAN_TABLE: DELETE PLAN_TABLE [WHERE STATEMENT_ID = '…'], EXPLAIN PLAN [SET
// STATEMENT_ID = '…'] FOR <statement> (filled from SQLite's EXPLAIN QUERY PLAN of the rewritten
// statement, under a row with ID 0 for the statement itself), and the hierarchical plan query of the
// query window (START WITH ID = 0 ... CONNECT BY PRIOR ID=PARENT_ID) answered by a recursive CTE.
// The table is a TEMP table of the session's SQLite connection, so sessions never see each other's rows.

#include <functional>
#include <string>
#include <vector>

namespace standin {

struct PlanStatement
{
    enum Kind { None, DeletePlan, Explain, PlanQuery } kind = None;
    bool hasId = false;
    std::string statementId; // the text inside the quotes, '' undoubled
    std::string inner;       // Explain: the statement explained
};

PlanStatement parsePlanStatement(const std::string &oracleSql);

extern const char *const kPlanTableDDL;
// SQLite texts (the statement id as a literal).
std::string deletePlanSql(const PlanStatement &statement);
std::string planQuerySql(const PlanStatement &statement);

// One row of EXPLAIN QUERY PLAN and the PLAN_TABLE row made of it.
struct QueryPlanStep
{
    int id;
    int parent;
    std::string detail;
};
struct PlanRow
{
    int id;
    int parentId; // -1: none (the statement row)
    std::string operation;
    std::string options; // empty: NULL
    std::string objectName;
    std::string accessPredicates;
};
// The name an Oracle plan shows for a name of SQLite's plan (a table's alias, an index SQLite made for a
// key): the table's, the key's index's.
using PlanObjectNames = std::function<std::string(const std::string &)>;
// The statement row (ID 0, "<FIRST WORD> STATEMENT") and one row per step, numbered depth first from 1;
// a search through an index that does not cover the query reads the table by the index's ROWIDs, a row
// above the index's.
std::vector<PlanRow> planRowsOf(const std::string &oracleStatement, const std::vector<QueryPlanStep> &steps,
                                const PlanObjectNames &objectName = {});
std::string insertPlanRowSql(const PlanStatement &statement, const PlanRow &row);

} // namespace standin
