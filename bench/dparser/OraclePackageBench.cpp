// Parse and walk of a large PL/SQL package body by the SQL analysis engine's Oracle dialect, through the
// flat kparser_ functions as the SQL editor calls them, with sqlglot (Debian's python3-sqlglot,
// read="oracle") parsing the same text in the same run as the reference.
//
//   kparser_oracle_package_bench [--lines=N] [--rounds=N]
//
// The package body is generated (deterministic, about N lines: procedures with cursors, FOR loops over
// queries, IF and CASE, nested blocks, DML with joins) and written to $TMPDIR or /tmp together with the
// package's SQL statements, one a line. sqlglot does not parse PL/SQL units (it keeps them as raw
// commands), so its time over the package's bytes is shown as "same bytes", and a second ratio compares
// it over the SQL statements alone, which the engine parses one by one. Times are CPU times.
#include "Common/ConnType.h"
#include "MacOSX/parser/API/src/kparser.h"
#include "bench/dparser/EngineBench.h"
#include "bench/support/CpuTime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using korvane::bench::peakKilobytes;
using korvane::bench::writeFile;

// CPU time of the process: the machine the benchmark runs on may be busy with other work.
double cpuSeconds()
{
    return korvane::bench::processCpuSeconds();
}

bool parseText(KParser *engine, const std::string &text)
{
    return korvane::bench::parseInEngine(engine, text.data(), text.size());
}

struct Generated
{
    std::string body;                    // the package body
    std::vector<std::string> statements; // its SQL statements, each on one line
    size_t lines = 0;
    size_t caret = 0; // inside the last procedure's innermost block
};

// Appends a line of SQL to the body and keeps the statement for the reference parse.
void sql(Generated &g, const std::string &indent, const std::string &statement)
{
    g.body += indent + statement + ";\n";
    g.statements.push_back(statement);
    ++g.lines;
}

void line(Generated &g, const std::string &text)
{
    g.body += text + "\n";
    ++g.lines;
}

// One procedure of about 40 lines; n varies names and constants.
void procedure(Generated &g, int n, bool last)
{
    const std::string p = std::to_string(n);
    line(g, "  PROCEDURE proc_" + p + "(p_dept IN NUMBER, p_limit IN NUMBER DEFAULT " + p + ") IS");
    line(g, "    v_total NUMBER := 0;");
    line(g, "    v_name employees.last_name%TYPE;");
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

Generated generate(size_t lines)
{
    Generated g;
    line(g, "CREATE OR REPLACE PACKAGE BODY hr.bench_pkg AS");
    line(g, "  g_calls NUMBER := 0;");
    Generated one;
    procedure(one, 0, false);
    const size_t procedures = std::max<size_t>(1, (lines > 6 ? lines - 6 : 0) / one.lines);
    for (size_t n = 0; n < procedures; ++n)
        procedure(g, static_cast<int>(n), n + 1 == procedures);
    line(g, "BEGIN");
    line(g, "  g_calls := 1;");
    line(g, "END bench_pkg;");
    return g;
}

const char *const kSqlglotScript = R"PY(
import sys, time
import sqlglot
from sqlglot import ErrorLevel
whole = open(sys.argv[1], encoding="utf-8").read()
lines = [l.rstrip("\n") for l in open(sys.argv[2], encoding="utf-8") if l.strip()]
rounds = int(sys.argv[3])
# Its time over the whole text grows with the square of the length: one round.
start = time.process_time()
sqlglot.parse(whole, read="oracle", error_level=ErrorLevel.IGNORE)
best_whole = time.process_time() - start
best_lines = None
failed = 0
for _ in range(rounds):
    start = time.process_time()
    failed = 0
    for line in lines:
        try:
            sqlglot.parse_one(line, read="oracle")
        except Exception:
            failed += 1
    took = time.process_time() - start
    best_lines = took if best_lines is None else min(best_lines, took)
print(best_whole, best_lines, failed, sqlglot.__version__)
)PY";

struct Reference
{
    bool ran = false;
    double wholeSeconds = 0;
    double statementSeconds = 0;
    int failed = 0;
    std::string version;
};

Reference sqlglot(const std::string &bodyFile, const std::string &statementFile, int rounds)
{
    Reference ref;
    const std::string output =
        korvane::bench::runPython(bodyFile + ".sqlglot.py", kSqlglotScript,
                                  "'" + bodyFile + "' '" + statementFile + "' " + std::to_string(rounds));
    char version[64] = {0};
    const int read = std::sscanf(output.c_str(), "%lf %lf %d %63s", &ref.wholeSeconds, &ref.statementSeconds,
                                 &ref.failed, version);
    ref.ran = read == 4 && ref.wholeSeconds > 0 && ref.statementSeconds > 0;
    ref.version = version;
    return ref;
}

} // namespace

int main(int argc, char **argv)
{
    size_t lines = 10000;
    int rounds = 5;
    for (int i = 1; i < argc; i++) {
        if (std::strncmp(argv[i], "--lines=", 8) == 0)
            lines = static_cast<size_t>(std::atol(argv[i] + 8));
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
    }
    const Generated g = generate(lines);
    const std::string folder = korvane::bench::benchFolder();
    const std::string bodyFile = folder + "/kparser_oracle_package.sql";
    const std::string statementFile = folder + "/kparser_oracle_package_statements.sql";
    writeFile(bodyFile, g.body);
    std::string statementLines;
    for (const std::string &s : g.statements)
        statementLines += s + "\n";
    writeFile(statementFile, statementLines);

    KParser *engine = kparser_create(ConnTypeOracle);
    kparser_set_version(engine, 110200);
    const long before = peakKilobytes();
    double best = 0;
    bool parsed = true;
    for (int r = 0; r < rounds; ++r) {
        const double start = cpuSeconds();
        parsed = parseText(engine, g.body) && parsed;
        const double took = cpuSeconds() - start;
        best = r == 0 ? took : std::min(best, took);
    }
    const long peak = peakKilobytes();

    // The editor's completion request at the caret: the character before it, nothing typed.
    const double start = cpuSeconds();
    PossibleIdents *idents =
        kparser_find_possible_idents(engine, "", static_cast<unsigned long>(g.caret - 1));
    const double completion = cpuSeconds() - start;
    std::string names;
    for (unsigned long i = 0; i < number_of_possible_idents(idents); ++i) {
        PossibleIdent *c = possible_ident_at(idents, i);
        const char *name = possible_ident_name2(c);
        names += std::string(i ? ", " : "") + (name ? name : "-") + " (" +
                 std::to_string(possible_ident_mask(c)) + ")";
    }
    const unsigned long candidates = number_of_possible_idents(idents);
    free_possible_idents(idents);

    double statementsBest = 0;
    for (int r = 0; r < rounds; ++r) {
        const double begin = cpuSeconds();
        for (const std::string &s : g.statements)
            parseText(engine, s);
        const double took = cpuSeconds() - begin;
        statementsBest = r == 0 ? took : std::min(statementsBest, took);
    }
    kparser_free(engine);

    std::printf("package body %s: %zu lines, %zu bytes, %zu SQL statements in %s\n", bodyFile.c_str(),
                g.lines, g.body.size(), g.statements.size(), statementFile.c_str());
    std::printf("CPU times; sqlglot in the same run.\n");
    std::printf("kparser (Oracle) parse and walk: %.1f ms (best of %d), %.0f lines/s%s\n", best * 1000,
                rounds, static_cast<double>(g.lines) / best, parsed ? "" : ", parse answered false");
    std::printf("peak memory: %ld KB (%ld KB before the first parse)\n", peak, before);
    std::printf("completion at offset %zu in the last procedure: %.2f ms, %lu candidates: %s\n", g.caret - 1,
                completion * 1000, candidates, names.c_str());
    std::printf("kparser over the %zu SQL statements one by one: %.1f ms\n", g.statements.size(),
                statementsBest * 1000);
    const Reference ref = sqlglot(bodyFile, statementFile, rounds);
    if (!ref.ran) {
        std::printf("sqlglot: not available (/usr/bin/python3 with python3-sqlglot)\n");
        return 0;
    }
    std::printf("sqlglot %s (oracle, errors ignored) over the package's bytes: %.1f ms\n",
                ref.version.c_str(), ref.wholeSeconds * 1000);
    std::printf("ratio sqlglot/kparser, same bytes (sqlglot keeps PL/SQL as raw commands): %.1f\n",
                ref.wholeSeconds / best);
    std::printf("sqlglot over the SQL statements: %.1f ms, %d not parsed\n", ref.statementSeconds * 1000,
                ref.failed);
    std::printf("ratio sqlglot/kparser over the SQL statements: %.1f\n",
                ref.statementSeconds / statementsBest);
    return 0;
}
