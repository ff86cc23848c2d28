// Parse and walk of a large PL/SQL package body by the SQL analysis engine's Oracle dialect, through the
// flat kparser_ functions as the SQL editor calls them, with sqlglot (Debian's python3-sqlglot,
// read="oracle") parsing the same text in the same run as the reference.
//
//   kparser_oracle_package_bench [--lines=N] [--rounds=N] [--carets=N]
//
// The package body is generated (deterministic, about N lines: procedures with cursors, FOR loops over
// queries, IF and CASE, nested blocks, DML with joins) and written to $TMPDIR or /tmp together with the
// package's SQL statements, one a line. sqlglot does not parse PL/SQL units (it keeps them as raw
// commands), so its time over the package's bytes is shown as "same bytes", and a second ratio compares
// it over the SQL statements alone, which the engine parses one by one. Times are CPU times. Then the
// completion latency as the query editor asks it, at carets spread over the body, and over a body of the
// same size that uses conditional compilation.
#include "Common/ConnType.h"
#include "MacOSX/parser/API/src/ksplitter.h"
#include "bench/dparser/KParserBench.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using korvane::bench::Generated;
using korvane::bench::line;
using korvane::bench::sql;

// One procedure of about 40 lines; n varies names and constants. With conditional compilation a
// declaration and a statement each have branches, as code written for two server versions does.
void procedure(Generated &g, int n, bool last, bool conditional)
{
    const std::string p = std::to_string(n);
    line(g, "  PROCEDURE proc_" + p + "(p_dept IN NUMBER, p_limit IN NUMBER DEFAULT " + p + ") IS");
    line(g, "    v_total NUMBER := 0;");
    if (conditional) {
        line(g, "$IF DBMS_DB_VERSION.VER_LE_10 $THEN");
        line(g, "    v_name VARCHAR2(30);");
        line(g, "$ELSE");
        line(g, "    v_name employees.last_name%TYPE;");
        line(g, "$END");
    } else {
        line(g, "    v_name employees.last_name%TYPE;");
    }
    line(g, "    CURSOR c_emp_" + p +
                " IS SELECT e.employee_id, e.last_name, d.department_name FROM employees e");
    line(g, "      JOIN departments d ON e.department_id = d.department_id WHERE e.salary > " + p + ";");
    line(g, "  BEGIN");
    line(g, "    FOR r IN (SELECT e.employee_id, e.salary, j.job_title FROM employees e, jobs j");
    line(g, "              WHERE e.job_id = j.job_id AND e.department_id = p_dept) LOOP");
    line(g, "      IF r.salary > p_limit THEN");
    sql(g, "        ",
        "UPDATE employees SET salary = salary * 1.0" + std::to_string(n % 9) +
            " WHERE employee_id = r.employee_id");
    line(g, "      ELSIF r.salary < " + p + " THEN");
    sql(g, "        ",
        "INSERT INTO job_history (employee_id, start_date, job_id) SELECT employee_id, SYSDATE, "
        "job_id FROM employees WHERE employee_id = " +
            p);
    line(g, "      ELSE");
    line(g, "        v_total := v_total + r.salary;");
    line(g, "      END IF;");
    if (conditional) {
        line(g, "$IF $$debug $THEN");
        line(g, "      DBMS_OUTPUT.PUT_LINE('proc_" + p + " ' || v_total);");
        line(g, "$END");
    }
    line(g, "    END LOOP;");
    line(g, "    FOR c IN c_emp_" + p + " LOOP");
    line(g, "      CASE MOD(c.employee_id, 3)");
    line(g, "        WHEN 0 THEN");
    sql(g, "          ",
        "DELETE FROM job_history h WHERE h.employee_id = " + p + " AND h.end_date < ADD_MONTHS(SYSDATE, -" +
            p + ")");
    line(g, "        WHEN 1 THEN");
    line(g, "          v_name := c.last_name;");
    line(g, "        ELSE");
    line(g, "          NULL;");
    line(g, "      END CASE;");
    line(g, "    END LOOP;");
    line(g, "    DECLARE");
    line(g, "      v_count NUMBER;");
    line(g, "    BEGIN");
    sql(g, "      ",
        "SELECT COUNT(*) INTO v_count FROM employees e LEFT OUTER JOIN departments d ON "
        "e.department_id = d.department_id WHERE d.location_id = " +
            p);
    line(g, "      WHILE v_count > 0 LOOP");
    line(g, "        v_count := v_count - 1;");
    line(g, "      END LOOP;");
    if (last) {
        g.body += "      v_total := ";
        g.caret = g.body.size();
        line(g, "v_count;");
    }
    line(g, "    EXCEPTION");
    line(g, "      WHEN NO_DATA_FOUND THEN");
    line(g, "        v_total := 0;");
    line(g, "    END;");
    line(g, "  END proc_" + p + ";");
}

Generated generate(size_t lines, bool conditional)
{
    Generated g;
    line(g, "CREATE OR REPLACE PACKAGE BODY hr.bench_pkg AS");
    line(g, "  g_calls NUMBER := 0;");
    Generated one;
    procedure(one, 0, false, conditional);
    const size_t procedures = std::max<size_t>(1, (lines > 6 ? lines - 6 : 0) / one.lines);
    for (size_t n = 0; n < procedures; ++n)
        procedure(g, static_cast<int>(n), n + 1 == procedures, conditional);
    line(g, "BEGIN");
    line(g, "  g_calls := 1;");
    line(g, "END bench_pkg;");
    return g;
}

// WHERE x1 = 1 AND (x2 = 2 OR (x3 = 3 AND (...))): `depth` parenthesised groups, each holding the next.
std::string nestedConditions(int depth)
{
    std::string text = "SELECT a FROM t WHERE x1 = 1";
    for (int i = 2; i <= depth + 1; ++i)
        text +=
            std::string(i % 2 == 0 ? " AND (x" : " OR (x") + std::to_string(i) + " = " + std::to_string(i);
    return text + std::string(static_cast<size_t>(depth), ')');
}

// (c = (c = (... (c = a = b)))): comparisons nested `depth` deep.
std::string nestedComparisons(int depth)
{
    std::string text = "SELECT a FROM t WHERE ";
    for (int i = 0; i < depth; ++i)
        text += "(c = ";
    return text + "a = b" + std::string(static_cast<size_t>(depth), ')');
}

// Parse time of nested groups must grow with the text, not with a power of the depth.
void printNestedRows()
{
    KParser *engine = kparser_create(ConnTypeOracle);
    kparser_set_version(engine, 110200);
    for (const auto &[name, make] :
         {std::pair{"conditions", &nestedConditions}, std::pair{"comparisons", &nestedComparisons}})
        for (const int depth : {8, 20}) {
            const std::string text = make(depth);
            const double start = korvane::bench::cpuSeconds();
            const bool parsed = korvane::bench::parseText(engine, text);
            std::printf("nested %s, %d groups (%zu bytes): %.2f ms%s\n", name, depth, text.size(),
                        (korvane::bench::cpuSeconds() - start) * 1000,
                        parsed ? "" : ", parse answered false");
        }
    kparser_free(engine);
}

// Bytes of the heap in use.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// The candidates' names and masks, one text.
std::string answerOf(KParser *engine, unsigned long offset)
{
    PossibleIdents *idents = kparser_find_possible_idents(engine, nullptr, offset);
    std::string names;
    for (unsigned long i = 0; i < number_of_possible_idents(idents); ++i) {
        PossibleIdent *c = possible_ident_at(idents, i);
        const char *name = possible_ident_name2(c);
        names += std::string(name ? name : "-") + " " + std::to_string(possible_ident_mask(c)) + ", ";
    }
    free_possible_idents(idents);
    return names;
}

// What one request at a caret costs as the query editor's worker runs it: the statement holding the
// character before the caret split out of the whole text, copied into the engine and parsed for that
// offset, and the candidates asked with nothing typed. The carets stand after `count` of the body's
// ":= ", evenly spread; p50 and p99 of the CPU times. Every tenth answer is checked against the one
// the whole statement's parse gives.
void printCompletionLatency(const Generated &g, size_t count, const char *what)
{
    std::vector<size_t> assignments;
    for (size_t at = g.body.find(":= "); at != std::string::npos; at = g.body.find(":= ", at + 3))
        assignments.push_back(at + 3);
    if (assignments.empty() || count == 0)
        return;
    const size_t heapBefore = heapInUse();
    KParser *engine = kparser_create(ConnTypeOracle);
    kparser_set_version(engine, 110200);
    KParser *whole = kparser_create(ConnTypeOracle);
    kparser_set_version(whole, 110200);
    KSplitter *splitter = ksplitter_create(ConnTypeOracle);
    std::vector<double> times;
    size_t checked = 0, same = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t caret = assignments[i * assignments.size() / count];
        const double start = korvane::bench::cpuSeconds();
        ksplitter_split_statements_from_pos(splitter, g.body.data(), g.body.size(), 0);
        const SplitStatementRange *statement = ksplitter_statement_at_position(splitter, caret - 1);
        if (!statement)
            continue;
        const auto length = static_cast<size_t>(statement->end - statement->start + 1);
        const auto offset = static_cast<unsigned long>(caret - statement->start - 1);
        char *buffer = kparser_alloc_sql_memory(engine, length + 1);
        std::memcpy(buffer, g.body.data() + statement->start, length);
        buffer[length] = '\0';
        kparser_parse_for_offset(engine, buffer, offset);
        const std::string answer = answerOf(engine, offset);
        times.push_back(korvane::bench::cpuSeconds() - start);
        if (i % 10 == 0) {
            // An engine of its own: freeing its whole-body model would count in the next request.
            korvane::bench::parseInEngine(whole, g.body.data() + statement->start, length);
            ++checked;
            same += answerOf(whole, offset) == answer ? 1 : 0;
        }
    }
    ksplitter_free(splitter);
    // What each engine's last parse holds on the heap: the whole body's model, the caret's.
    const size_t withBoth = heapInUse();
    kparser_free(whole);
    const size_t wholeHeld = withBoth - std::min(withBoth, heapInUse());
    const size_t caretHeld = heapInUse() - std::min(heapInUse(), heapBefore);
    kparser_free(engine);
    std::printf("heap an engine holds after its parse: %.1f MB for a caret, %.1f MB for the whole body\n",
                static_cast<double>(caretHeld) / 1e6, static_cast<double>(wholeHeld) / 1e6);
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    const size_t p99 = std::min(n - 1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n))) - 1);
    std::printf(
        "completion as the editor asks it at %zu carets in the package body%s (%zu lines; split, copy, parse "
        "for the caret, candidates): p50 %.1f ms, p99 %.1f ms (aim: p99 under 30 ms); the whole body's "
        "answer at %zu of %zu carets checked\n",
        n, what, g.lines, times[n / 2] * 1000, times[p99] * 1000, same, checked);
}

} // namespace

int main(int argc, char **argv)
{
    const korvane::bench::BenchOptions options = korvane::bench::readOptions(argc, argv);
    const korvane::bench::BenchSpec spec{ConnTypeOracle,
                                         110200,
                                         "Oracle",
                                         "package body",
                                         "kparser_oracle_package",
                                         "oracle",
                                         "procedure",
                                         "sqlglot keeps PL/SQL as raw commands",
                                         "at most 100 MB at 10,000 lines, growing linearly"};
    const Generated g = generate(options.lines, false);
    const int status = korvane::bench::runBench(spec, g, options);
    printNestedRows();
    size_t carets = 200;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--carets=", 9) == 0)
            carets = static_cast<size_t>(std::atol(argv[i] + 9));
    printCompletionLatency(g, carets, "");
    // The same requests in a body of the same size whose members use conditional compilation.
    printCompletionLatency(generate(options.lines, true), carets, " with conditional compilation");
    return status;
}
