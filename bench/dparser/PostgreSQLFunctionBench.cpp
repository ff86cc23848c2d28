// Parse and walk of a large PostgreSQL script of PL/pgSQL functions by the SQL analysis engine's
// PostgreSQL dialect (each dollar-quoted body parsed again), through the flat kparser_ functions as the
// SQL editor calls them, with sqlglot (Debian's python3-sqlglot, read="postgres") parsing the same text
// in the same run as the reference, and pglast (Debian's python3-pglast) parsing the script and its
// function bodies as the second.
//
//   kparser_postgresql_function_bench [--lines=N] [--rounds=N]
//
// The script is generated (deterministic, about N lines: functions with DECLARE sections and cursors,
// FOR loops over queries, IF and CASE, nested blocks, DML with joins and RETURNING, queries with WITH)
// and written to $TMPDIR or /tmp together with its SQL statements, one a line. A second ratio compares
// sqlglot over those statements alone. Times are CPU times.
#include "Common/ConnType.h"
#include "bench/dparser/KParserBench.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using korvane::bench::Generated;
using korvane::bench::line;
using korvane::bench::sql;

// One function, about 45 lines; n varies names and constants.
void function(Generated &g, int n, bool last)
{
    const std::string p = std::to_string(n);
    line(g, "CREATE OR REPLACE FUNCTION hr.raise_" + p +
                "(p_dept integer, p_rate numeric) RETURNS integer AS $$");
    line(g, "DECLARE");
    line(g, "  v_total integer := 0;");
    line(g, "  v_name varchar(40);");
    // The FOR loop's target: the server takes a loop over a query's rows only into a record.
    line(g, "  r record;");
    line(g, "  c_emp_" + p + " CURSOR FOR SELECT e.employee_id, e.salary FROM employees e");
    line(g, "    JOIN departments d ON e.department_id = d.department_id WHERE d.location_id = " + p + ";");
    line(g, "BEGIN");
    line(g, "  FOR r IN SELECT e.employee_id, e.salary, j.max_salary FROM employees e");
    line(g, "      JOIN jobs j ON e.job_id = j.job_id WHERE e.department_id = p_dept LOOP");
    line(g, "    IF r.salary > " + p + " THEN");
    sql(g, "      ",
        "UPDATE employees e SET salary = e.salary * p_rate FROM jobs j WHERE e.job_id = j.job_id AND "
        "e.employee_id = r.employee_id RETURNING e.salary");
    line(g, "    ELSIF r.max_salary < " + p + " THEN");
    sql(g, "      ",
        "INSERT INTO job_history (employee_id, start_date, job_id) SELECT employee_id, now(), job_id "
        "FROM employees WHERE employee_id = r.employee_id");
    line(g, "    ELSE");
    line(g, "      v_total := v_total + 1;");
    line(g, "    END IF;");
    line(g, "    CASE r.employee_id % 3");
    line(g, "      WHEN 0 THEN");
    sql(g, "        ",
        "DELETE FROM job_history h USING employees e WHERE h.employee_id = e.employee_id AND "
        "h.end_date < now() AND e.department_id = " +
            p + " RETURNING h.employee_id");
    line(g, "      WHEN 1 THEN");
    sql(g, "        ", "SELECT last_name INTO v_name FROM employees WHERE employee_id = r.employee_id");
    line(g, "      ELSE");
    line(g, "        v_total := v_total - 1;");
    line(g, "    END CASE;");
    line(g, "  END LOOP;");
    line(g, "  WHILE v_total > " + p + " LOOP");
    line(g, "    DECLARE");
    line(g, "      v_count integer;");
    line(g, "    BEGIN");
    sql(g, "      ",
        "WITH paid AS (SELECT department_id, avg(salary) AS pay FROM employees GROUP BY department_id) "
        "SELECT count(*) INTO v_count FROM employees e LEFT OUTER JOIN paid p ON e.department_id = "
        "p.department_id WHERE e.salary > p.pay AND e.department_id = " +
            p);
    if (last) {
        g.body += "      v_total := v_total - ";
        g.caret = g.body.size();
        line(g, "v_count;");
    } else {
        line(g, "      v_total := v_total - v_count;");
    }
    line(g, "    END;");
    line(g, "  END LOOP;");
    line(g, "  RETURN v_total;");
    line(g, "END $$ LANGUAGE plpgsql;");
}

Generated generate(size_t lines)
{
    Generated g;
    Generated one;
    function(one, 0, false);
    const size_t count = std::max<size_t>(1, lines / one.lines);
    for (size_t n = 0; n < count; ++n)
        function(g, static_cast<int>(n), n + 1 == count);
    return g;
}

// pglast (Debian's python3-pglast, the server's own parser): parse_sql over the whole script, and
// parse_plpgsql over each function, the best of the rounds each; then the failures and its versions.
const char *const kPglastScript = R"PY(
import sys, time
import pglast
from pglast import parser
whole = open(sys.argv[1], encoding="utf-8").read()
rounds = int(sys.argv[2])
functions = parser.split(whole)
best_sql = best_bodies = None
failed = 0
for _ in range(rounds):
    start = time.process_time()
    parser.parse_sql(whole)
    took = time.process_time() - start
    best_sql = took if best_sql is None else min(best_sql, took)
    failed = 0
    start = time.process_time()
    for function in functions:
        try:
            parser.parse_plpgsql_json(function)
        except Exception:
            failed += 1
    took = time.process_time() - start
    best_bodies = took if best_bodies is None else min(best_bodies, took)
print(best_sql, best_bodies, len(functions), failed, pglast.__version__,
      ".".join(str(n) for n in parser.get_postgresql_version()))
)PY";

void pglastPeer(const std::string &bodyFile, int rounds, double engineSeconds)
{
    const std::string output = korvane::bench::runPython(bodyFile + ".pglast.py", kPglastScript,
                                                         "'" + bodyFile + "' " + std::to_string(rounds));
    double sqlSeconds = 0;
    double bodySeconds = 0;
    int functions = 0;
    int failed = 0;
    char version[64] = {0};
    char server[64] = {0};
    if (std::sscanf(output.c_str(), "%lf %lf %d %d %63s %63s", &sqlSeconds, &bodySeconds, &functions, &failed,
                    version, server) != 6 ||
        sqlSeconds <= 0) {
        std::printf("pglast: not available (/usr/bin/python3 with python3-pglast)\n");
        return;
    }
    std::printf("pglast %s (server parser %s) parse_sql over the script: %.1f ms; parse_plpgsql over its %d "
                "functions: %.1f ms, %d not parsed\n",
                version, server, sqlSeconds * 1000, functions, bodySeconds * 1000, failed);
    std::printf(
        "ratio pglast/kparser, parse_sql and parse_plpgsql against parse and walk with bodies: %.2f\n",
        (sqlSeconds + bodySeconds) / engineSeconds);
}

} // namespace

int main(int argc, char **argv)
{
    const korvane::bench::BenchOptions options = korvane::bench::readOptions(argc, argv);
    const korvane::bench::BenchSpec spec{ConnTypePostgreSQL,
                                         90600,
                                         "PostgreSQL",
                                         "script",
                                         "kparser_postgresql_function",
                                         "postgres",
                                         "function",
                                         "the whole script as one text"};
    return korvane::bench::runBench(spec, generate(options.lines), options, pglastPeer);
}
