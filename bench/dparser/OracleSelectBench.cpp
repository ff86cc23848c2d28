// Statements per second of the Oracle analyser over a file of a few thousand SELECTs, with the parse of
// the same file by sqlglot (Debian's python3-sqlglot) measured in the same run as the reference. Both
// in CPU time, which a busy machine disturbs less than the wall clock.
//
//   dparser_oracle_bench [--statements=FILE] [--count=N] [google benchmark flags]
//
// Without --statements the file is written first (to $TMPDIR or /tmp): SELECTs over the sample HR schema
// in a dozen shapes (joins of every kind, subqueries, aggregates, ORDER BY with NULLS, bind variables),
// one statement a line, varied by a counter so that no two are alike.
#include "DParser/src/common/dparser.h"
#include "bench/support/CpuTime.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Statements under test, one per element. main fills the list before any benchmark runs and
// nothing changes it afterwards, so the registered benchmark, which receives only its State, and
// the later ourRate passes work on identical input.
std::vector<std::string> g_statements;

const char *const kColumns[] = {"salary", "employee_id", "manager_id", "department_id", "commission_pct"};

// Builds the text from i alone, so the same count gives the same file. The remainders by 12, 5 and
// 7 pick the shape, column and alias separately: i = 12 gives shape 0 with manager_id and alias
// e5, hence "WHERE e5.manager_id > 12". Every shape embeds n, which keeps the statements distinct,
// and none may contain a line break, because readStatements takes each line as one statement.
std::string statement(int i)
{
    const std::string n = std::to_string(i);
    const std::string col = kColumns[i % 5];
    const std::string e = "e" + std::to_string(i % 7);
    switch (i % 12) {
    case 0:
        return "SELECT " + e + ".first_name, " + e +
               ".last_name AS name, d.department_name FROM hr.employees " + e + " JOIN hr.departments d ON " +
               e + ".department_id = d.department_id WHERE " + e + "." + col + " > " + n + " ORDER BY " + e +
               ".last_name NULLS LAST";
    case 1:
        return "SELECT department_id, COUNT(*), MAX(" + col +
               ") max_val FROM employees GROUP BY department_id "
               "HAVING COUNT(*) > " +
               n + " ORDER BY department_id DESC";
    case 2:
        return "SELECT * FROM employees " + e + " LEFT OUTER JOIN departments d ON " + e +
               ".department_id = d.department_id WHERE " + e + ".manager_id = :mgr" + n + " AND " + e +
               ".hire_date > DATE '2005-01-01'";
    case 3:
        return "SELECT \"EMPLOYEE_ID\", \"LAST_NAME\" AS \"Name\" FROM \"HR\".\"EMPLOYEES\" WHERE job_id IN "
               "('IT_PROG', 'SA_REP', 'J" +
               n + "') AND commission_pct IS NOT NULL";
    case 4:
        return "SELECT x.city FROM (SELECT city, country_id FROM locations WHERE location_id > " + n +
               ") x WHERE x.country_id IN (SELECT country_id FROM countries WHERE region_id = " +
               std::to_string(i % 4) + ")";
    case 5:
        return "SELECT " + e + ".last_name, j.job_title FROM employees " + e + ", jobs j WHERE " + e +
               ".job_id = j.job_id AND " + e + ".salary BETWEEN j.min_salary AND j.max_salary + " + n;
    case 6:
        return "SELECT CASE WHEN " + col + " > " + n +
               " THEN 'high' ELSE 'low' END band, NVL(commission_pct, 0) "
               "FROM employees WHERE last_name LIKE 'K%' ORDER BY 1 DESC NULLS FIRST";
    case 7:
        return "SELECT l.city, c.country_name FROM locations l CROSS JOIN countries c WHERE EXISTS (SELECT 1 FROM "
               "departments d WHERE d.location_id = l.location_id AND d.manager_id <> " +
               n + ")";
    case 8:
        return "SELECT DISTINCT d.department_name, l.city FROM departments d JOIN locations l USING (location_id) "
               "WHERE l.country_id = 'US' OR d.department_id = " +
               n;
    case 9:
        return "SELECT " + e + ".employee_id, (" + e + ".salary * 12 + " + n +
               ") / 100 AS yearly FROM employees " + e + " WHERE NOT " + e + ".salary < 1000 AND " + e +
               ".email IS NULL";
    case 10:
        return "SELECT d.department_id, SUM(" + e +
               ".salary) total FROM departments d INNER JOIN employees " + e + " ON d.department_id = " + e +
               ".department_id AND " + e + ".job_id NOT IN ('AD_PRES', 'X" + n +
               "') GROUP BY d.department_id";
    default:
        return "SELECT a.last_name, b.last_name manager FROM employees a RIGHT OUTER JOIN employees b ON "
               "a.manager_id = b.employee_id WHERE a.hire_date < SYSDATE - " +
               n + " ORDER BY 2, 1 DESC";
    }
}

// Replaces what the file held and hands the path back for main to keep. The stream closes on
// return, so the text is flushed before main reads it. A count of zero or less leaves an empty
// file.
std::string writeStatements(const std::string &path, int count)
{
    std::ofstream out(path);
    for (int i = 0; i < count; i++)
        out << statement(i) << "\n";
    return path;
}

// A file that cannot be opened yields an empty list, which main reports. In a file given by the
// user, a statement spread over several lines would be counted as several.
std::vector<std::string> readStatements(const std::string &path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Returns how many statements failed. Each gets its own parser, so creating and freeing it is part
// of the measured cost.
int analyseAll(const std::vector<std::string> &statements)
{
    int failed = 0;
    for (const std::string &s : statements) {
        DParser *p = dparser_create(3, s.c_str(), 0);
        // A statement with reported errors counts as failed without dparser_select being called;
        // otherwise a false result from that call makes it fail.
        if (dparser_number_of_error(p) != 0 || !dparser_select(p))
            failed++;
        dparser_free(p);
    }
    return failed;
}

void BM_OracleAnalyse(benchmark::State &state)
{
    // One iteration is a pass over the whole list; consuming the failure count keeps the compiler
    // from dropping the work.
    for (auto _ : state)
        benchmark::DoNotOptimize(analyseAll(g_statements));
    // Turns passes into statements: 10 iterations over 3000 statements report 30000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(g_statements.size()));
}
BENCHMARK(BM_OracleAnalyse)->Unit(benchmark::kMillisecond);

// Averages over all rounds rather than taking the best: 3000 statements in 5 rounds taking 0.1 s
// of CPU give 150000 per second.
double ourRate(int rounds)
{
    const double start = korvane::bench::processCpuSeconds();
    for (int r = 0; r < rounds; r++)
        analyseAll(g_statements);
    return static_cast<double>(g_statements.size()) * rounds / (korvane::bench::processCpuSeconds() - start);
}

// The clock starts after the import and the file read, so only parsing is timed. The four printed
// fields must keep the order that fscanf in sqlglotRate expects.
const char *const kSqlglotScript = R"PY(
import sys, time
import sqlglot
lines = [l.rstrip("\n") for l in open(sys.argv[1], encoding="utf-8") if l.strip()]
failed = 0
start = time.process_time()
for line in lines:
    try:
        sqlglot.parse_one(line, read="oracle")
    except Exception:
        failed += 1
took = time.process_time() - start
print(len(lines), took, failed, sqlglot.__version__)
)PY";

// Returns statements per second of sqlglot over the file, or 0 when it cannot run.
double sqlglotRate(const std::string &file, int *failed, std::string *version)
{
    std::string script = file + ".sqlglot.py";
    {
        // The inner scope closes the stream, so the script is complete on disk before Python opens
        // it.
        std::ofstream out(script);
        out << kSqlglotScript;
    }
    // With stderr discarded, a missing interpreter or module just produces no output, which the
    // field count below catches.
    std::string command = "/usr/bin/python3 '" + script + "' '" + file + "' 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return 0;
    long count = 0;
    double seconds = 0;
    char buffer[64] = {0};
    // The width 63 leaves room for the terminator in the 64-byte buffer.
    int read = std::fscanf(pipe, "%ld %lf %d %63s", &count, &seconds, failed, buffer);
    // Waits for Python to finish, so the script is removed only after use.
    pclose(pipe);
    std::remove(script.c_str());
    if (read != 4 || seconds <= 0)
        return 0;
    *version = buffer;
    return static_cast<double>(count) / seconds;
}

} // namespace

int main(int argc, char **argv)
{
    std::string file;
    int count = 3000;
    // Collects the arguments not handled here for the benchmark library, which expects the program
    // name first.
    std::vector<char *> rest = {argv[0]};
    for (int i = 1; i < argc; i++) {
        // 13 and 8 are the prefix lengths, so the value starts right after the equals sign.
        if (std::strncmp(argv[i], "--statements=", 13) == 0)
            file = argv[i] + 13;
        else if (std::strncmp(argv[i], "--count=", 8) == 0)
            count = std::atoi(argv[i] + 8);
        else
            rest.push_back(argv[i]);
    }
    if (file.empty()) {
        // An unset and an empty TMPDIR both fall back to /tmp.
        const char *tmp = std::getenv("TMPDIR");
        file =
            writeStatements(std::string(tmp && *tmp ? tmp : "/tmp") + "/dparser_oracle_selects.sql", count);
    }
    g_statements = readStatements(file);
    if (g_statements.empty()) {
        std::cerr << "no statements in " << file << "\n";
        return 1;
    }
    // Initialize takes the count by pointer and lowers it as it removes the flags it recognises.
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // An untimed pass to count failures, since ourRate discards them.
    int ourFailed = analyseAll(g_statements);
    double ours = ourRate(5);
    std::printf("\n%zu statements from %s\n", g_statements.size(), file.c_str());
    std::printf("dparser (Oracle): %.0f statements/s, %d not analysed\n", ours, ourFailed);
    int theirFailed = 0;
    std::string version;
    double theirs = sqlglotRate(file, &theirFailed, &version);
    // The reference is optional: without it the run still succeeds, and the division by theirs
    // below is never reached with zero.
    if (theirs <= 0) {
        std::printf("sqlglot: not available (/usr/bin/python3 with python3-sqlglot)\n");
        return 0;
    }
    std::printf("sqlglot %s (oracle): %.0f statements/s, %d not parsed\n", version.c_str(), theirs,
                theirFailed);
    // The aim is only printed; a lower ratio does not change the exit status.
    std::printf("ratio dparser/sqlglot: %.1f (aim: at least 100)\n", ours / theirs);
    return 0;
}
