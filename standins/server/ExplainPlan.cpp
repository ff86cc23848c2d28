/*
 * Turns a session's PLAN_TABLE statements into SQLite texts and builds the plan rows they work on.
 * parsePlanStatement sorts a statement into a PlanStatement, whose kind decides what follows:
 * deletePlanSql, planQuerySql or, for an explained statement, planRowsOf, then
 * estimatePlanFigures, then insertPlanRowSql row by row. The table of kPlanTableDDL must exist
 * before these texts run. estimatePlanFigures relies on the order planRowsOf gives, a parent ahead
 * of its children. Apart from the compiled patterns, nothing is kept between calls.
 */
#include "standins/server/ExplainPlan.h"

#include "standins/server/RewriterTokens.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace standin {

namespace {

// The patterns compile on first use, not at every server start: most sessions never send a plan
// statement.
const std::regex &deletePattern()
{
    // Group 1 is the statement id with its quotes still doubled; it stays unmatched when there is
    // no WHERE.
    static const std::regex pattern(
        R"(^\s*DELETE\s+(?:FROM\s+)?PLAN_TABLE(?:\s+WHERE\s+STATEMENT_ID\s*=\s*'((?:[^']|'')*)')?\s*;?\s*$)",
        std::regex::icase);
    return pattern;
}

// Only the head is matched: the explained statement can be long.
const std::regex &explainHeadPattern()
{
    static const std::regex pattern(
        R"(^\s*EXPLAIN\s+PLAN\s+(?:SET\s+STATEMENT_ID\s*=\s*'((?:[^']|'')*)'\s+)?FOR\s+)", std::regex::icase);
    return pattern;
}

const std::regex &planQueryPattern()
{
    // Groups 1 and 2 are the ids given for the root and for the children; parsePlanStatement
    // compares them.
    static const std::regex pattern(
        R"(^\s*SELECT\s+.+\s+FROM\s+PLAN_TABLE\s+START\s+WITH\s+ID\s*=\s*0(?:\s+AND\s+STATEMENT_ID\s*=\s*'((?:[^']|'')*)')?\s+CONNECT\s+BY\s+PRIOR\s+ID\s*=\s*PARENT_ID(?:\s+AND\s+STATEMENT_ID\s*=\s*'((?:[^']|'')*)')?\s*$)",
        std::regex::icase);
    return pattern;
}

// The select list the query window sends, column by column.
const std::regex &planColumnsPattern()
{
    // Matched to the letter, case and blanks included, because planQuerySql always answers with
    // these ten columns in this order; another select list must not get that answer.
    static const std::regex pattern(
        R"(LPAD\(' ', 2 \* \(LEVEL - 1\)\) \|\| OPERATION \|\| DECODE\(OPTIONS, NULL, NULL, ' \(' \|\| OPTIONS \|\| '\)'\) "Operation", OBJECT_NAME "Object", OPTIMIZER "Optimizer", COST "Cost", CARDINALITY "Cardinality", BYTES "Bytes", PARTITION_START "Partition Start", PARTITION_ID "Partition ID", ACCESS_PREDICATES "Access Predicates", FILTER_PREDICATES "Filter Predicates")");
    return pattern;
}

// Skips the second quote of each pair, so it''s becomes it's. stringLiteral makes a literal of the
// text again when it goes into a statement.
std::string undoubled(const std::string &quoted)
{
    std::string out;
    for (size_t i = 0; i < quoted.size(); ++i) {
        out += quoted[i];
        if (quoted[i] == '\'' && i + 1 < quoted.size() && quoted[i + 1] == '\'')
            ++i;
    }
    return out;
}

// The text begins with AND, so it can only follow a condition already there; without an id it is
// empty and plans of all ids qualify.
std::string idCondition(const PlanStatement &s, const char *column)
{
    return s.hasId ? std::string(" AND ") + column + " = " + stringLiteral(s.statementId) : std::string();
}

} // namespace

// IF NOT EXISTS lets the text run again in a session that has the table. No column is unique:
// plans with different statement ids share the table, each with its own row 0.
const char *const kPlanTableDDL =
    "CREATE TEMP TABLE IF NOT EXISTS PLAN_TABLE (STATEMENT_ID TEXT, ID INTEGER, PARENT_ID INTEGER, "
    "OPERATION TEXT, OPTIONS TEXT, OBJECT_NAME TEXT, OPTIMIZER TEXT, COST INTEGER, CARDINALITY INTEGER, "
    "BYTES INTEGER, PARTITION_START TEXT, PARTITION_ID INTEGER, ACCESS_PREDICATES TEXT, FILTER_PREDICATES TEXT)";

// The word must be given in capitals, as only the statement's letters are raised. Just the
// beginning is compared, so DELETED passes for DELETE; the pattern tried afterwards decides.
static bool startsWithWord(const std::string &sql, const char *word)
{
    size_t at = 0;
    while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at])))
        ++at;
    for (size_t k = 0; word[k]; ++k, ++at)
        if (at >= sql.size() || std::toupper(static_cast<unsigned char>(sql[at])) != word[k])
            return false;
    return true;
}

PlanStatement parsePlanStatement(const std::string &sql)
{
    PlanStatement s;
    std::smatch m;
    // Cheap checks first: the patterns are tried only on statements that name the plan.
    const bool deleting = startsWithWord(sql, "DELETE") && sql.size() < 400;
    const bool explaining = startsWithWord(sql, "EXPLAIN");
    std::string upper;
    // A statement of 2000 characters or more leaves upper empty, so it never counts as a plan
    // query and its whole text is kept from the pattern.
    if (sql.size() < 2000)
        for (char c : sql)
            upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool querying = startsWithWord(sql, "SELECT") && upper.find("CONNECT BY") != std::string::npos;
    if (deleting && std::regex_match(sql, m, deletePattern())) {
        s.kind = PlanStatement::DeletePlan;
        // An unmatched group reads as an empty string, so hasId alone tells a missing id from an
        // empty one.
        s.hasId = m[1].matched;
        s.statementId = undoubled(m[1].str());
    } else if (explaining && std::regex_search(sql, m, explainHeadPattern())) {
        s.kind = PlanStatement::Explain;
        s.hasId = m[1].matched;
        s.statementId = undoubled(m[1].str());
        // The match starts at the beginning of the statement, so its length is where the explained
        // statement starts.
        s.inner = sql.substr(static_cast<size_t>(m.length(0)));
    } else if (querying && std::regex_match(sql, m, planQueryPattern()) &&
               std::regex_search(sql, planColumnsPattern())) {
        // One statement id for the root and the children, or none at all.
        if (m[1].matched != m[2].matched || (m[1].matched && m[1].str() != m[2].str()))
            return s;
        // The kind is set only after the ids were compared: a query with differing ids returns
        // above as None, like any statement that is not about the plan.
        s.kind = PlanStatement::PlanQuery;
        s.hasId = m[1].matched;
        s.statementId = undoubled(m[1].str());
    }
    return s;
}

// Without an id the statement empties the table, removing the plans of all ids in the session.
std::string deletePlanSql(const PlanStatement &s)
{
    return "DELETE FROM temp.PLAN_TABLE" +
           (s.hasId ? " WHERE STATEMENT_ID = " + stringLiteral(s.statementId) : std::string());
}

// Each id adds eight digits to the path, so that text order is number order: 2 sorts before 10 as
// 00000002 and 00000010. A row at level 3 is indented by 2 * (3 - 1) = 4 blanks. Statement ids are
// compared with IS, since = would never join the rows of a plan stored without an id, and the CASE
// keeps a NULL in OPTIONS from turning the whole Operation text NULL.
std::string planQuerySql(const PlanStatement &s)
{
    // Depth first as CONNECT BY walks it: ordered by the path of ids from the root.
    return "WITH RECURSIVE PLAN_TREE(STATEMENT_ID, ID, LVL, PATH) AS (SELECT STATEMENT_ID, ID, 1, printf('%08d', ID) "
           "FROM temp.PLAN_TABLE WHERE ID = 0" +
           idCondition(s, "STATEMENT_ID") +
           " UNION ALL SELECT C.STATEMENT_ID, C.ID, T.LVL + 1, T.PATH || printf('%08d', C.ID) FROM temp.PLAN_TABLE C "
           "JOIN PLAN_TREE T ON C.PARENT_ID = T.ID AND C.STATEMENT_ID IS T.STATEMENT_ID" +
           idCondition(s, "C.STATEMENT_ID") +
           ") SELECT printf('%*s', 2 * (T.LVL - 1), '') || P.OPERATION || CASE WHEN P.OPTIONS IS NULL THEN '' ELSE ' (' || "
           "P.OPTIONS || ')' END AS "
           "\"Operation\", P.OBJECT_NAME AS \"Object\", P.OPTIMIZER AS \"Optimizer\", P.COST AS \"Cost\", "
           "P.CARDINALITY AS \"Cardinality\", P.BYTES AS \"Bytes\", P.PARTITION_START AS \"Partition Start\", "
           "P.PARTITION_ID AS \"Partition ID\", P.ACCESS_PREDICATES AS \"Access Predicates\", P.FILTER_PREDICATES AS "
           "\"Filter Predicates\" FROM PLAN_TREE T JOIN temp.PLAN_TABLE P ON P.ID = T.ID AND P.STATEMENT_ID IS "
           "T.STATEMENT_ID ORDER BY T.PATH";
}

std::vector<PlanRow> planRowsOf(const std::string &oracleStatement, const std::vector<QueryPlanStep> &steps,
                                const PlanObjectNames &objectName)
{
    // Skips what stands before the first letter, so "(select" still gives the word SELECT.
    size_t at = 0;
    while (at < oracleStatement.size() && !std::isalpha(static_cast<unsigned char>(oracleStatement[at])))
        ++at;
    std::string word;
    while (at < oracleStatement.size() && std::isalpha(static_cast<unsigned char>(oracleStatement[at])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(oracleStatement[at++])));
    // A WITH clause introduces a query, so its row reads SELECT STATEMENT too.
    if (word == "WITH")
        word = "SELECT";
    // Calling an empty std::function throws, so without a naming function SQLite's names are shown
    // as they are.
    const auto named = [&objectName](const std::string &name) {
        return objectName ? objectName(name) : name;
    };
    std::vector<PlanRow> rows{{0, -1, word + " STATEMENT", "", "", ""}};
    // The scan pattern lets further text follow, while the two search patterns must match to the
    // end. A detail that fits none of them, such as USE TEMP B-TREE FOR ORDER BY, becomes the
    // operation of a row itself.
    static const std::regex kScan(R"(^SCAN (\S+)(?: USING (?:COVERING )?INDEX (\S+))?.*$)");
    static const std::regex kSearchIndex(R"(^SEARCH (\S+) USING (COVERING )?INDEX (\S+)(?: \((.*)\))?$)");
    static const std::regex kSearchKey(R"(^SEARCH (\S+) USING INTEGER PRIMARY KEY(?: \((.*)\))?$)");
    // SQLite's step ids to ours: a step's children hang under the row that stands for it.
    std::vector<std::pair<int, int>> ids{{0, 0}};
    // A parent id not met so far falls back to row 0, so a row's parent always stands before it in
    // the list.
    const auto ourId = [&ids](int sqliteId) {
        for (const auto &[theirs, ours] : ids)
            if (theirs == sqliteId)
                return ours;
        return 0;
    };
    for (const QueryPlanStep &step : steps) {
        const int parent = ourId(step.parent);
        // A row's id is its index in rows; a step that adds two rows must therefore number them id
        // and id + 1.
        const int id = static_cast<int>(rows.size());
        std::smatch m;
        if (std::regex_match(step.detail, m, kSearchIndex)) {
            const std::string table = named(m[1].str());
            // A key's index compared with = on each of its columns finds one row.
            const bool unique = m[3].str().rfind("sqlite_autoindex_", 0) == 0 &&
                                m[4].str().find_first_of("<>") == std::string::npos;
            // A covering index answers alone and makes one row. Otherwise a step reaching id 5
            // makes row 5 for the table and row 6, its child, for the index.
            if (m[2].matched) {
                rows.push_back(
                    {id, parent, "INDEX", "RANGE SCAN", named(m[3].str()), m[4].str(), table, unique});
            } else {
                rows.push_back({id, parent, "TABLE ACCESS", "BY INDEX ROWID", table, "", table});
                rows.push_back(
                    {id + 1, id, "INDEX", "RANGE SCAN", named(m[3].str()), m[4].str(), table, unique});
            }
        } else if (std::regex_match(step.detail, m, kSearchKey)) {
            const std::string table = named(m[1].str());
            // An = on the integer key finds one row at most; a < or > in the condition makes it a
            // range.
            rows.push_back({id, parent, "TABLE ACCESS", "BY INDEX ROWID", table, m[2].str(), table,
                            m[2].str().find_first_of("<>") == std::string::npos});
        } else if (std::regex_match(step.detail, m, kScan)) {
            const std::string table = named(m[1].str());
            rows.push_back(m[2].matched
                               ? PlanRow{id, parent, "INDEX", "FULL SCAN", named(m[2].str()), "", table}
                               : PlanRow{id, parent, "TABLE ACCESS", "FULL", table, "", table});
        } else {
            rows.push_back({id, parent, step.detail, "", "", ""});
        }
        // Where a step made two rows, its children hang under the first, the table access, and not
        // under the index.
        ids.emplace_back(step.id, id);
    }
    return rows;
}

void estimatePlanFigures(std::vector<PlanRow> &rows, const PlanTableFigures &figures)
{
    // Children come after their parent: a walk from the end has every child's figures first.
    for (size_t i = rows.size(); i-- > 0;) {
        PlanRow &row = rows[i];
        std::vector<const PlanRow *> children;
        // Children without figures are left out, as their -1 would spoil the product. The pointers
        // stay valid because rows does not grow during the walk.
        for (size_t k = i + 1; k < rows.size(); ++k)
            if (rows[k].parentId == row.id && rows[k].cardinality >= 0)
                children.push_back(&rows[k]);
        const std::optional<TableFigures> table =
            row.table.empty() || !figures ? std::nullopt : figures(row.table);
        // With 1000 rows of 100 bytes this gives 100000 bytes and a cost of 2 + 100000 / 8192 =
        // 14. An unmeasured table leaves the figures at -1, stored as NULL.
        if (row.operation == "TABLE ACCESS" && row.options == "FULL") {
            if (!table)
                continue;
            row.cardinality = table->rows;
            row.bytes = table->rows * table->rowBytes;
            row.cost = 2 + row.bytes / 8192;
        } else if (children.empty()) {
            if (!table)
                continue;
            // Adding 9 rounds the tenth up, so a table of 25 rows gives 3 and only an empty one
            // gives 0. The minimum gives a unique search 0 rows on an empty table.
            row.cardinality = row.uniqueLookup ? std::min<long long>(1, table->rows) : (table->rows + 9) / 10;
            row.bytes = row.cardinality * table->rowBytes;
            row.cost = 1 + row.cardinality / 100;
        } else {
            long long cardinality = 1, rowBytes = 0, cost = 0;
            for (const PlanRow *child : children) {
                cardinality *= child->cardinality;
                // Widths add up as rows are joined: children of 10 rows at 100 bytes and 3 rows at
                // 20 give 30 rows of 120 bytes. A child without rows adds no width, which also
                // avoids dividing by zero.
                rowBytes += child->cardinality > 0 ? child->bytes / child->cardinality : 0;
                cost += child->cost;
            }
            // A row read by its index's ROWIDs has the table's width and a block visit per row.
            if (table && row.options == "BY INDEX ROWID") {
                // For a table of 1000 rows the index row has 100 rows at cost 2, so the table row
                // above it costs 2 + 100 = 102.
                rowBytes = table->rowBytes;
                cost += cardinality;
            }
            row.cardinality = cardinality;
            row.bytes = cardinality * rowBytes;
            row.cost = cost;
        }
    }
}

// Turns the markers of a PlanRow into NULL: an empty text, a negative figure, the parent -1 of the
// statement row. Only row 0 names an optimizer, and the partition and filter columns are not
// listed, so they stay NULL.
std::string insertPlanRowSql(const PlanStatement &s, const PlanRow &row)
{
    auto orNull = [](const std::string &text) {
        return text.empty() ? std::string("NULL") : stringLiteral(text);
    };
    auto number = [](long long value) { return value < 0 ? std::string("NULL") : std::to_string(value); };
    return "INSERT INTO temp.PLAN_TABLE (STATEMENT_ID, ID, PARENT_ID, OPERATION, OPTIONS, OBJECT_NAME, OPTIMIZER, "
           "COST, CARDINALITY, BYTES, ACCESS_PREDICATES) VALUES (" +
           (s.hasId ? stringLiteral(s.statementId) : std::string("NULL")) + ", " + std::to_string(row.id) +
           ", " + (row.parentId < 0 ? std::string("NULL") : std::to_string(row.parentId)) + ", " +
           stringLiteral(row.operation) + ", " + orNull(row.options) + ", " + orNull(row.objectName) + ", " +
           (row.id == 0 ? stringLiteral("ALL_ROWS") : "NULL") + ", " + number(row.cost) + ", " +
           number(row.cardinality) + ", " + number(row.bytes) + ", " + orNull(row.accessPredicates) + ")";
}

} // namespace standin
