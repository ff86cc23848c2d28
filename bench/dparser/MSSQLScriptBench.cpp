// The SQL analysis engine's SQL Server dialect over a large generated script in GO batches, through the
// flat kparser_ and ksplitter_ functions as the SQL editor calls them, with sqlglot (Debian's
// python3-sqlglot, read="tsql") over the same batches in the same run as the reference.
//
//   kparser_mssql_script_bench [--lines=N] [--procedure-lines=N] [--rounds=N]
//
// The script is generated from a fixed seed (about N lines: procedures and functions with BEGIN ... END
// bodies holding IF, WHILE, TRY ... CATCH, DECLARE and SET; queries with CTEs, joins and APPLY; INSERT,
// UPDATE, DELETE and MERGE with OUTPUT) and written to $TMPDIR or /tmp. It prints (1) every statement as
// the editor asks for it at version 100000: the split of the whole text, then each statement copied into
// the engine's buffer, parsed and asked for completion at its last character; (2) one procedure of about
// --procedure-lines lines: parse and walk, completion at a caret in its middle, and its outline; (3) the
// whole script parsed as one text: time and the growth of the peak memory. Times are CPU times.
#include "Common/ConnType.h"
#include "MacOSX/parser/API/src/kparser.h"
#include "MacOSX/parser/API/src/ksplitter.h"
#include "bench/dparser/EditorBench.h"
#include "bench/dparser/KParserBench.h"
#include "bench/support/CpuTime.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using korvane::bench::completeAt;
using korvane::bench::EditorRun;
using korvane::bench::editorRun;
using korvane::bench::line;
using korvane::bench::parseInEngine;
using korvane::bench::peakKilobytes;
using korvane::bench::processCpuSeconds;
using korvane::bench::SeededNumbers;

constexpr int kVersion = 100000;

struct MsScript : korvane::bench::ScriptText
{
    size_t batches = 0;
};

void msGo(MsScript &s)
{
    line(s, "GO");
    ++s.batches;
}

std::string msTable(unsigned n)
{
    return "dbo.t_" + std::to_string(n);
}

// One group of batches of about 60 lines over the tables of earlier groups.
void msGroup(MsScript &s, SeededNumbers &numbers, unsigned n)
{
    const std::string id = std::to_string(n);
    const std::string t = msTable(n);
    const std::string m = msTable(numbers.next(n + 1));
    const std::string k = msTable(numbers.next(n + 1));
    const std::string v = std::to_string(numbers.next(1000));
    line(s, "CREATE PROCEDURE dbo.p_" + id + " @from INT, @name VARCHAR(40) = NULL");
    line(s, "AS");
    line(s, "BEGIN");
    line(s, "  DECLARE @total INT, @i INT;");
    line(s, "  SET @i = 0;");
    line(s, "  IF @from > " + v);
    line(s, "    SELECT @total = count(*) FROM " + t + " x WHERE x.a > @from;");
    line(s, "  ELSE");
    line(s, "    SET @total = 0;");
    line(s, "  WHILE @i < @total");
    line(s, "  BEGIN");
    line(s, "    UPDATE " + m + " SET a = a + 1 WHERE id = @i;");
    line(s, "    SET @i = @i + 1;");
    line(s, "  END;");
    line(s, "  BEGIN TRY");
    line(s, "    INSERT INTO " + k + " (id, a, b) VALUES (@i, @total, @name);");
    line(s, "  END TRY");
    line(s, "  BEGIN CATCH");
    line(s, "    SELECT ERROR_NUMBER() AS number, ERROR_MESSAGE() AS message;");
    line(s, "  END CATCH;");
    line(s, "  RETURN @total;");
    line(s, "END;");
    msGo(s);
    line(s, "CREATE FUNCTION dbo.f_" + id + " (@a INT) RETURNS INT");
    line(s, "AS");
    line(s, "BEGIN");
    line(s, "  DECLARE @r INT;");
    line(s, "  SELECT @r = max(y.c) FROM " + m + " y WHERE y.a = @a;");
    line(s, "  RETURN @r;");
    line(s, "END;");
    msGo(s);
    line(s, "WITH recent (id, a) AS (SELECT id, a FROM " + t + " WHERE a > " + v + ")");
    line(s, "SELECT r.id, x.b, o.c");
    line(s, "  FROM recent r JOIN " + m + " x ON x.id = r.id");
    line(s, "  LEFT JOIN " + k + " z ON z.id = x.id AND z.a <> r.a");
    line(s, "  CROSS APPLY (SELECT TOP (1) c FROM " + k + " w WHERE w.a = r.a ORDER BY c DESC) o");
    line(s, "  WHERE x.b LIKE 'v%' AND r.a IN (SELECT a FROM " + t + ")");
    line(s, "  ORDER BY r.id;");
    line(s, "SELECT a, count(*) AS n FROM " + t + " GROUP BY a HAVING count(*) > 1;");
    line(s, "INSERT INTO " + t + " (id, a, b)");
    line(s, "  OUTPUT inserted.id, inserted.a");
    line(s, "  SELECT x.id + " + v + ", x.a, x.b FROM " + m + " x WHERE x.a < " + v + ";");
    line(s, "UPDATE " + t + " SET b = upper(b), c = c * 2");
    line(s, "  OUTPUT deleted.b, inserted.b");
    line(s, "  FROM " + t + " JOIN " + k + " u ON u.id = " + t + ".id");
    line(s, "  WHERE u.a = " + v + ";");
    line(s, "DELETE FROM " + t + " OUTPUT deleted.id WHERE id IN (SELECT id FROM " + k + " WHERE a < " + v +
                ");");
    line(s, "MERGE " + t + " AS target");
    line(s, "  USING (SELECT id, a, b FROM " + m + ") AS source ON target.id = source.id");
    line(s, "  WHEN MATCHED AND source.a > " + v + " THEN UPDATE SET target.a = source.a");
    line(s, "  WHEN NOT MATCHED THEN INSERT (id, a, b) VALUES (source.id, source.a, source.b)");
    line(s, "  OUTPUT $action, inserted.id;");
    msGo(s);
}

MsScript msGenerateScript(size_t lines)
{
    MsScript s;
    SeededNumbers numbers;
    for (unsigned n = 0; s.lines < lines; ++n)
        msGroup(s, numbers, n);
    return s;
}

// One procedure whose body holds about lines statements, one a line, and the offset of the character
// before a caret after "q." in the statement in its middle.
struct Procedure
{
    MsScript script;
    size_t caret = 0;
};

Procedure generateProcedure(size_t lines)
{
    Procedure p;
    line(p.script, "CREATE PROCEDURE dbo.big @id INT, @name VARCHAR(40)");
    line(p.script, "AS");
    line(p.script, "BEGIN");
    const size_t body = lines > 4 ? lines - 4 : 1;
    for (size_t i = 0; i < body; ++i) {
        const std::string n = std::to_string(i);
        if (i == body / 2) {
            p.script.text += "  SELECT q.";
            p.caret = p.script.text.size() - 1;
            line(p.script, "a FROM dbo.t_1 q WHERE q.id = @id;");
        } else if (i % 4 == 0) {
            line(p.script, "  DECLARE @v" + n + " INT = " + n + ";");
        } else if (i % 4 == 1) {
            line(p.script, "  UPDATE dbo.t_" + n + " SET a = @id + " + n + " WHERE id = @id;");
        } else if (i % 4 == 2) {
            line(p.script, "  INSERT INTO dbo.t_" + n + " (a, b) VALUES (@id, @name);");
        } else {
            line(p.script,
                 "  IF @id > " + n + " DELETE FROM dbo.t_" + n + " WHERE a IN (SELECT a FROM dbo.t_0);");
        }
    }
    line(p.script, "END;");
    return p;
}

// What the outline at an offset holds: its nodes, their parameters and their variables.
struct OutlineCount
{
    unsigned long nodes = 0;
    unsigned long parameters = 0;
    unsigned long variables = 0;
};

void countOutline(CompoundStmtIdent *node, OutlineCount &count)
{
    if (!node)
        return;
    ++count.nodes;
    count.parameters += compound_stmt_ident_number_of_parameters(node);
    count.variables += compound_stmt_ident_number_of_variables_declarations(node);
    for (unsigned long i = 0; i < compound_stmt_ident_number_of_methods_declarations(node); ++i)
        countOutline(compound_stmt_ident_method_at(node, i), count);
    CompoundStmtIdent *body = compound_stmt_ident_body(node);
    if (body && body != node)
        countOutline(body, count);
    for (unsigned long i = 0; i < compound_stmt_ident_body_number_of_blocks(node); ++i)
        countOutline(compound_stmt_ident_body_block_at(node, i), count);
}

// sqlglot parses each GO batch of the file (it does not read GO itself).
const char *const kMsSqlglotScript = R"PY(
import sys, time, re
import sqlglot
from sqlglot import ErrorLevel
whole = open(sys.argv[1], encoding="utf-8").read()
batches = [b for b in re.split(r"(?im)^[ \t]*GO[ \t]*$", whole) if b.strip()]
start = time.process_time()
parsed = 0
failed = 0
for batch in batches:
    try:
        parsed += len(sqlglot.parse(batch, read="tsql", error_level=ErrorLevel.IGNORE))
    except Exception:
        failed += 1
took = time.process_time() - start
print(took, len(batches), parsed, failed, sqlglot.__version__)
)PY";

struct MsReference
{
    bool ran = false;
    double seconds = 0;
    int batches = 0;
    int statements = 0;
    int failed = 0;
    std::string version;
};

MsReference msSqlglot(const std::string &scriptFile)
{
    MsReference ref;
    const std::string output =
        korvane::bench::runPython(scriptFile + ".sqlglot.py", kMsSqlglotScript, "'" + scriptFile + "'");
    char version[64] = {0};
    const int read = std::sscanf(output.c_str(), "%lf %d %d %d %63s", &ref.seconds, &ref.batches,
                                 &ref.statements, &ref.failed, version);
    ref.ran = read == 5 && ref.seconds > 0;
    ref.version = version;
    return ref;
}

} // namespace

int main(int argc, char **argv)
{
    size_t lines = 10000;
    size_t procedureLines = 2000;
    int rounds = 3;
    for (int i = 1; i < argc; i++) {
        if (std::strncmp(argv[i], "--lines=", 8) == 0)
            lines = static_cast<size_t>(std::atol(argv[i] + 8));
        else if (std::strncmp(argv[i], "--procedure-lines=", 18) == 0)
            procedureLines = static_cast<size_t>(std::atol(argv[i] + 18));
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
    }
    const MsScript script = msGenerateScript(lines);
    const std::string scriptFile = korvane::bench::benchFolder() + "/kparser_mssql_script.sql";
    korvane::bench::writeFile(scriptFile, script.text);
    KParser *engine = kparser_create(ConnTypeMSSQL);
    kparser_set_version(engine, kVersion);

    // (3) first, so that the peak it grows from is the program's own before any parse.
    const long before = peakKilobytes();
    const double wholeStart = processCpuSeconds();
    const bool wholeParsed = parseInEngine(engine, script.text.data(), script.text.size());
    const double whole = processCpuSeconds() - wholeStart;
    const long growth = peakKilobytes() - before;

    // (2) one long procedure.
    const Procedure procedure = generateProcedure(procedureLines);
    double procedureParse = 0;
    double procedureCompletion = 0;
    double procedureOutline = 0;
    unsigned long candidates = 0;
    OutlineCount outline;
    for (int r = 0; r < rounds; ++r) {
        double start = processCpuSeconds();
        parseInEngine(engine, procedure.script.text.data(), procedure.script.text.size());
        const double parsed = processCpuSeconds() - start;
        start = processCpuSeconds();
        candidates = completeAt(engine, static_cast<unsigned long>(procedure.caret));
        const double completed = processCpuSeconds() - start;
        start = processCpuSeconds();
        outline = OutlineCount{};
        countOutline(kparser_get_outline(engine, static_cast<unsigned long>(procedure.caret)), outline);
        const double outlined = processCpuSeconds() - start;
        kparser_clear_outline_data(engine);
        procedureParse = r == 0 ? parsed : std::min(procedureParse, parsed);
        procedureCompletion = r == 0 ? completed : std::min(procedureCompletion, completed);
        procedureOutline = r == 0 ? outlined : std::min(procedureOutline, outlined);
    }

    // (1) every statement as the editor asks for it.
    EditorRun best;
    for (int r = 0; r < rounds; ++r) {
        const EditorRun run = editorRun(engine, ConnTypeMSSQL, script.text);
        if (r == 0 || run.seconds < best.seconds)
            best = run;
    }
    kparser_free(engine);

    std::printf("script %s: %zu lines, %zu bytes, %zu GO batches, %zu statements\n", scriptFile.c_str(),
                script.lines, script.text.size(), script.batches, best.statements);
    std::printf("CPU times, best of %d, version %d; sqlglot in the same run.\n", rounds, kVersion);
    std::printf("(1) kparser (SQL Server), every statement split, copied, parsed and completed at its end: "
                "%.1f ms, %.0f statements/s, %.0f lines/s%s\n",
                best.seconds * 1000, static_cast<double>(best.statements) / best.seconds,
                static_cast<double>(script.lines) / best.seconds,
                best.falseParses ? ", some parses answered false" : "");
    const MsReference ref = msSqlglot(scriptFile);
    if (ref.ran)
        std::printf("    sqlglot %s (tsql, errors ignored) parse of the %d batches: %.1f ms (%d statements, "
                    "%d batches raised), ratio sqlglot/kparser %.1f\n",
                    ref.version.c_str(), ref.batches, ref.seconds * 1000, ref.statements, ref.failed,
                    ref.seconds / best.seconds);
    else
        std::printf("    sqlglot: not available (/usr/bin/python3 with python3-sqlglot)\n");
    std::printf("(2) one CREATE PROCEDURE of %zu lines: parse and walk %.1f ms, completion at offset %zu in "
                "its middle %.2f ms (%lu candidates), outline %.2f ms (%lu nodes, %lu parameters, %lu "
                "variables)\n",
                procedure.script.lines, procedureParse * 1000, procedure.caret, procedureCompletion * 1000,
                candidates, procedureOutline * 1000, outline.nodes, outline.parameters, outline.variables);
    std::printf("(3) the whole script as one text: parse and walk %.1f ms%s, peak memory growth %.1f MiB "
                "(%ld KB before)\n",
                whole * 1000, wholeParsed ? "" : " (parse answered false)",
                static_cast<double>(growth) / 1024.0, before);
    return 0;
}
