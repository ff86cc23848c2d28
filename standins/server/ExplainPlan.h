#pragma once

// The session's PLAN_TABLE: DELETE PLAN_TABLE [WHERE STATEMENT_ID = '…'], EXPLAIN PLAN [SET
// STATEMENT_ID = '…'] FOR <statement> (filled from SQLite's EXPLAIN QUERY PLAN of the rewritten
// statement, under a row with ID 0 for the statement itself), and the hierarchical plan query of the
// query window (START WITH ID = 0 ... CONNECT BY PRIOR ID=PARENT_ID) answered by a recursive CTE.
// The table is a TEMP table of the session's SQLite connection, so sessions never see each other's rows.

#include <functional>
#include <optional>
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
    std::string table = {};    // the table the step reads (named as the plan shows it); empty: none
    bool uniqueLookup = false; // a search that finds at most one row (a key compared whole with =)
    // The optimizer's figures; -1: NULL.
    long long cost = -1, cardinality = -1, bytes = -1;
};
// What the stand-in knows of a table for the figures: its rows and the bytes of an average row.
struct TableFigures
{
    long long rows = 0;
    long long rowBytes = 1;
};
using PlanTableFigures = std::function<std::optional<TableFigures>(const std::string &table)>;
// The stand-in has no optimizer: its figures come from the tables as they are. A full scan reads every
// row (cost: two plus a block of 8 KB read); a unique search one row, another search a tenth of the rows;
// a row read by an index's ROWIDs takes its index's rows; a row above others joins them (the product of
// their rows, the sum of their costs). A step over a table the stand-in cannot measure stays NULL.
void estimatePlanFigures(std::vector<PlanRow> &rows, const PlanTableFigures &figures);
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
