// The SQL analysis engine's SQLite dialect over a large generated script, through the flat kparser_
// and ksplitter_ functions as the SQL editor calls them, with the SQLite library (sqlite3_prepare_v2 and
// finalize on an in-memory database holding the script's tables, never stepped) and sqlglot (Debian's
// python3-sqlglot, read="sqlite") over the same statements in the same run as references.
//
//   kparser_sqlite_script_bench [--lines=N] [--trigger-lines=N] [--rounds=N]
//
// The script is generated from a fixed seed (about N lines: CREATE TABLE, CREATE TRIGGER with bodies,
// INSERT with VALUES and with SELECT, compound SELECTs with joins and sub-queries, UPDATE, DELETE) and
// written to $TMPDIR or /tmp. It prints (1) every statement as the editor asks for it: the split of
// the whole text, then each statement copied into the engine's buffer, parsed and asked for completion
// at its last character; (2) one CREATE TRIGGER of about --trigger-lines lines: parse and walk, and
// completion at a caret in its middle; (3) the whole script parsed as one text: time and the growth of
// the peak memory. Times are CPU times.
#include "Common/ConnType.h"
#include "MacOSX/parser/API/src/kparser.h"
#include "MacOSX/parser/API/src/ksplitter.h"
#include "bench/dparser/EditorBench.h"
#include "bench/dparser/KParserBench.h"
#include "bench/support/CpuTime.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using korvane::bench::parseInEngine;
using korvane::bench::peakKilobytes;
using korvane::bench::processCpuSeconds;
using Numbers = korvane::bench::SeededNumbers;
using Script = korvane::bench::ScriptText;
using Statement = korvane::bench::StatementSpan;
using korvane::bench::completeAt;
using korvane::bench::EditorRun;
using korvane::bench::line;

std::string table(unsigned n)
{
    return "t_" + std::to_string(n);
}

// One group of statements of about 30 lines over the tables made so far.
void group(Script &s, Numbers &numbers, unsigned n)
{
    const std::string t = table(n);
    const std::string m = table(numbers.next(n + 1));
    const std::string k = table(numbers.next(n + 1));
    const std::string v = std::to_string(numbers.next(1000));
    line(s, "CREATE TABLE IF NOT EXISTS " + t + " (");
    line(s, "  id INTEGER PRIMARY KEY,");
    line(s, "  a INT NOT NULL DEFAULT 0,");
    line(s, "  b TEXT,");
    line(s, "  c REAL CHECK (c >= 0)");
    line(s, ");");
    line(s, "CREATE TRIGGER IF NOT EXISTS tr_" + std::to_string(n) + " AFTER INSERT ON " + t +
                " FOR EACH ROW WHEN new.a > " + v + " BEGIN");
    line(s, "  UPDATE " + m + " SET a = a + 1, b = coalesce(new.b, b) WHERE id = new.id;");
    line(s, "  INSERT INTO " + k + " (a, b) SELECT x.a, x.b FROM " + m + " x WHERE x.id = new.id;");
    line(s, "  DELETE FROM " + t + " WHERE a < new.a - " + v + ";");
    line(s, "END;");
    line(s, "INSERT INTO " + t + " (a, b, c) VALUES (" + v + ", 'v" + v + "', " + v + ".5);");
    line(s, "INSERT OR REPLACE INTO " + t + " (a, b)");
    line(s, "  SELECT x.a, y.b FROM " + m + " x JOIN " + k + " y ON x.id = y.id WHERE x.a > " + v + ";");
    line(s, "SELECT a.id, b.b, (SELECT max(c) FROM " + k + " WHERE " + k + ".a = a.a) AS top,");
    line(s, "       CASE WHEN a.c > " + v + " THEN 'high' WHEN a.c > 0 THEN 'low' ELSE 'none' END AS band");
    line(s, "  FROM " + t + " a LEFT JOIN " + m + " b ON a.id = b.id");
    line(s, "  WHERE a.a IN (SELECT a FROM " + k + " WHERE b LIKE 'v%') AND a.b IS NOT NULL");
    line(s, "UNION ALL");
    line(s, "SELECT id, b, c, 'other' FROM " + m + " WHERE id NOT IN (SELECT id FROM " + t + ")");
    line(s, "  ORDER BY 1 DESC LIMIT 10;");
    line(s, "SELECT count(*), sum(x.a), group_concat(DISTINCT y.b)");
    line(s, "  FROM " + t + " x, " + m + " y, (SELECT id, a FROM " + k + " WHERE a > " + v + ") z");
    line(s, "  WHERE x.id = y.id AND y.id = z.id GROUP BY x.b HAVING count(*) > 1;");
    line(s, "UPDATE " + t + " SET b = upper(b), c = c * 2");
    line(s, "  WHERE a = " + v + " AND id IN (SELECT id FROM " + m + ");");
    line(s, "DELETE FROM " + t + " WHERE id IN (SELECT id FROM " + k + " WHERE a < " + v + ");");
}

Script generateScript(size_t lines)
{
    Script s;
    Numbers numbers;
    for (unsigned n = 0; s.lines < lines; ++n)
        group(s, numbers, n);
    return s;
}

// One trigger whose body holds about lines statements, one a line, and the offset of the character
// before a caret after "q." in the statement in its middle.
struct Trigger
{
    Script script;
    size_t caret = 0;
};

Trigger generateTrigger(size_t lines)
{
    Trigger g;
    line(g.script, "CREATE TRIGGER big AFTER UPDATE ON t_0 FOR EACH ROW BEGIN");
    const size_t body = lines > 2 ? lines - 2 : 1;
    for (size_t i = 0; i < body; ++i) {
        const std::string n = std::to_string(i);
        if (i == body / 2) {
            g.script.text += "  SELECT q.";
            g.caret = g.script.text.size() - 1;
            line(g.script, "a FROM t_1 q WHERE q.id = new.id;");
        } else if (i % 3 == 0) {
            line(g.script, "  UPDATE t_" + n + " SET a = new.a + " + n + " WHERE id = old.id;");
        } else if (i % 3 == 1) {
            line(g.script, "  INSERT INTO t_" + n + " (a, b) VALUES (new.a, '" + n + "');");
        } else {
            line(g.script, "  DELETE FROM t_" + n + " WHERE a = old.a AND b IN (SELECT b FROM t_0);");
        }
    }
    line(g.script, "END;");
    return g;
}

struct LibraryRun
{
    double seconds = 0;
    size_t refused = 0;
    std::string firstRefusal;
};

LibraryRun libraryRun(const std::string &text, const std::vector<Statement> &statements)
{
    LibraryRun run;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    // The script's tables exist first (made outside the timing), so that every statement compiles whole
    // instead of stopping at its first unknown table.
    for (const Statement &s : statements) {
        const std::string statement = text.substr(s.start, s.length);
        const size_t first = statement.find_first_not_of(" \t\r\n");
        if (first != std::string::npos && statement.compare(first, 12, "CREATE TABLE") == 0)
            sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr);
    }
    const double start = processCpuSeconds();
    for (const Statement &s : statements) {
        sqlite3_stmt *compiled = nullptr;
        if (sqlite3_prepare_v2(db, text.data() + s.start, static_cast<int>(s.length), &compiled, nullptr) !=
            SQLITE_OK) {
            if (run.refused++ == 0)
                run.firstRefusal = sqlite3_errmsg(db);
        }
        sqlite3_finalize(compiled);
    }
    run.seconds = processCpuSeconds() - start;
    sqlite3_close(db);
    return run;
}

const char *const kSqlglotScript = R"PY(
import sys, time
import sqlglot
from sqlglot import ErrorLevel
whole = open(sys.argv[1], encoding="utf-8").read()
start = time.process_time()
parsed = sqlglot.parse(whole, read="sqlite", error_level=ErrorLevel.IGNORE)
took = time.process_time() - start
print(took, len(parsed), sqlglot.__version__)
)PY";

struct Reference
{
    bool ran = false;
    double seconds = 0;
    int statements = 0;
    std::string version;
};

Reference sqlglot(const std::string &scriptFile)
{
    Reference ref;
    const std::string output =
        korvane::bench::runPython(scriptFile + ".sqlglot.py", kSqlglotScript, "'" + scriptFile + "'");
    char version[64] = {0};
    const int read = std::sscanf(output.c_str(), "%lf %d %63s", &ref.seconds, &ref.statements, version);
    ref.ran = read == 3 && ref.seconds > 0;
    ref.version = version;
    return ref;
}

} // namespace

int main(int argc, char **argv)
{
    size_t lines = 10000;
    size_t triggerLines = 2000;
    int rounds = 3;
    for (int i = 1; i < argc; i++) {
        if (std::strncmp(argv[i], "--lines=", 8) == 0)
            lines = static_cast<size_t>(std::atol(argv[i] + 8));
        else if (std::strncmp(argv[i], "--trigger-lines=", 16) == 0)
            triggerLines = static_cast<size_t>(std::atol(argv[i] + 16));
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
    }
    const Script script = generateScript(lines);
    const std::string scriptFile = korvane::bench::benchFolder() + "/kparser_sqlite_script.sql";
    korvane::bench::writeFile(scriptFile, script.text);
    KParser *engine = kparser_create(ConnTypeSQLite);
    kparser_set_version(engine, 30000);

    // (3) first, so that the peak it grows from is the program's own before any parse.
    const long before = peakKilobytes();
    double wholeStart = processCpuSeconds();
    const bool wholeParsed = parseInEngine(engine, script.text.data(), script.text.size());
    const double whole = processCpuSeconds() - wholeStart;
    const long growth = peakKilobytes() - before;

    // (2) one long trigger.
    const Trigger trigger = generateTrigger(triggerLines);
    double triggerParse = 0;
    double triggerCompletion = 0;
    unsigned long triggerCandidates = 0;
    for (int r = 0; r < rounds; ++r) {
        double start = processCpuSeconds();
        parseInEngine(engine, trigger.script.text.data(), trigger.script.text.size());
        const double parsed = processCpuSeconds() - start;
        start = processCpuSeconds();
        triggerCandidates = completeAt(engine, static_cast<unsigned long>(trigger.caret));
        const double completed = processCpuSeconds() - start;
        triggerParse = r == 0 ? parsed : std::min(triggerParse, parsed);
        triggerCompletion = r == 0 ? completed : std::min(triggerCompletion, completed);
    }

    // (1) every statement as the editor asks for it.
    EditorRun best;
    for (int r = 0; r < rounds; ++r) {
        const EditorRun run = korvane::bench::editorRun(engine, ConnTypeSQLite, script.text);
        if (r == 0 || run.seconds < best.seconds)
            best = run;
    }
    kparser_free(engine);
    const std::vector<Statement> statements = korvane::bench::splitStatements(ConnTypeSQLite, script.text);
    LibraryRun library;
    for (int r = 0; r < rounds; ++r) {
        const LibraryRun run = libraryRun(script.text, statements);
        if (r == 0 || run.seconds < library.seconds)
            library = run;
    }

    std::printf("script %s: %zu lines, %zu bytes, %zu statements\n", scriptFile.c_str(), script.lines,
                script.text.size(), best.statements);
    std::printf("CPU times, best of %d; the SQLite library and sqlglot in the same run.\n", rounds);
    std::printf("(1) kparser (SQLite), every statement split, copied, parsed and completed at its end: "
                "%.1f ms, %.0f statements/s, %.0f lines/s%s\n",
                best.seconds * 1000, static_cast<double>(best.statements) / best.seconds,
                static_cast<double>(script.lines) / best.seconds,
                best.falseParses ? ", some parses answered false" : "");
    std::printf("    SQLite library, sqlite3_prepare_v2 and finalize of the same statements on the script's "
                "tables: %.1f ms (%zu refused%s%s), ratio kparser/library %.1f\n",
                library.seconds * 1000, library.refused, library.refused ? ", first: " : "",
                library.firstRefusal.c_str(), best.seconds / library.seconds);
    const Reference ref = sqlglot(scriptFile);
    if (ref.ran)
        std::printf("    sqlglot %s (sqlite, errors ignored) parse of the file: %.1f ms (%d statements), "
                    "ratio sqlglot/kparser %.1f\n",
                    ref.version.c_str(), ref.seconds * 1000, ref.statements, ref.seconds / best.seconds);
    else
        std::printf("    sqlglot: not available (/usr/bin/python3 with python3-sqlglot)\n");
    std::printf("(2) one CREATE TRIGGER of %zu lines: parse and walk %.1f ms, completion at offset %zu in "
                "its middle %.2f ms (%lu candidates)\n",
                trigger.script.lines, triggerParse * 1000, trigger.caret, triggerCompletion * 1000,
                triggerCandidates);
    std::printf("(3) the whole script as one text: parse and walk %.1f ms%s, peak memory growth %.1f MiB "
                "(%ld KB before)\n",
                whole * 1000, wholeParsed ? "" : " (parse answered false)",
                static_cast<double>(growth) / 1024.0, before);
    return 0;
}
