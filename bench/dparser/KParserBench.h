#pragma once

// What the engine's benchmarks over a generated script share: the script with its SQL statements and
// a caret, CPU time and peak memory, the editor's parse through the flat kparser_ functions, the
// completion at the caret, and sqlglot (Debian's python3-sqlglot) parsing the same bytes and the same
// statements in the same run as the reference. Times are CPU times: the machine may be busy.

#include "MacOSX/parser/API/src/kparser.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace korvane::bench {

struct Generated
{
    std::string body;                    // the whole script
    std::vector<std::string> statements; // its SQL statements, each on one line
    size_t lines = 0;
    size_t caret = 0; // inside the last unit's innermost block
};

// Appends a line of SQL to the body and keeps the statement for the reference parse.
inline void sql(Generated &g, const std::string &indent, const std::string &statement)
{
    g.body += indent + statement + ";\n";
    g.statements.push_back(statement);
    ++g.lines;
}

inline void line(Generated &g, const std::string &text)
{
    g.body += text + "\n";
    ++g.lines;
}

inline void writeFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// $TMPDIR, or /tmp.
inline std::string benchFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// The editor's parse: the text copied into the engine's buffer with a NUL after it.
inline bool parseInEngine(KParser *engine, const char *text, size_t length)
{
    char *buffer = kparser_alloc_sql_memory(engine, length + 1);
    if (!buffer)
        return false;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return kparser_parse(engine, buffer);
}

inline bool parseText(KParser *engine, const std::string &text)
{
    return parseInEngine(engine, text.data(), text.size());
}

// Runs a Python script (written beside the files it reads, removed after) with its arguments, each
// quoted; its standard output, empty when it could not run. Debian's own python3 sees python3-sqlglot
// (a python3 earlier on PATH may not).
inline std::string runPython(const std::string &scriptPath, const char *script, const std::string &arguments)
{
    writeFile(scriptPath, script);
    const std::string command = "/usr/bin/python3 '" + scriptPath + "' " + arguments + " 2>/dev/null";
    std::string output;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char chunk[256];
        while (std::fgets(chunk, sizeof chunk, pipe))
            output += chunk;
        pclose(pipe);
    }
    std::remove(scriptPath.c_str());
    return output;
}

inline long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

inline const char *const kSqlglotScript = R"PY(
import sys, time
import sqlglot
from sqlglot import ErrorLevel
whole = open(sys.argv[1], encoding="utf-8").read()
lines = [l.rstrip("\n") for l in open(sys.argv[2], encoding="utf-8") if l.strip()]
rounds = int(sys.argv[3])
dialect = sys.argv[4]
# Its time over the whole text grows with the square of the length: one round, or none when asked.
best_whole = 0
if sys.argv[5] == "whole":
    start = time.process_time()
    try:
        sqlglot.parse(whole, read=dialect, error_level=ErrorLevel.IGNORE)
        best_whole = time.process_time() - start
    except Exception:
        # Some scripts make it raise even with errors ignored: no figure for the whole text.
        best_whole = -1
best_lines = None
failed = 0
for _ in range(rounds):
    start = time.process_time()
    failed = 0
    for line in lines:
        try:
            sqlglot.parse_one(line, read=dialect)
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

inline Reference sqlglot(const std::string &bodyFile, const std::string &statementFile, int rounds,
                         const std::string &dialect, bool wholeText)
{
    Reference ref;
    const std::string output =
        runPython(bodyFile + ".sqlglot.py", kSqlglotScript,
                  "'" + bodyFile + "' '" + statementFile + "' " + std::to_string(rounds) + " " + dialect +
                      (wholeText ? " whole" : " statements"));
    char version[64] = {0};
    const int read = std::sscanf(output.c_str(), "%lf %lf %d %63s", &ref.wholeSeconds, &ref.statementSeconds,
                                 &ref.failed, version);
    ref.ran = read == 4 && ref.statementSeconds > 0;
    ref.version = version;
    return ref;
}

// How one benchmark names its engine, its script and its reference.
struct BenchSpec
{
    int dialect;
    int version;
    const char *engineName;        // "Oracle"
    const char *scriptKind;        // "package body"
    const char *fileStem;          // "kparser_oracle_package": the files in $TMPDIR or /tmp
    const char *sqlglotRead;       // "oracle"
    const char *unitKind;          // "procedure": where the caret stands
    const char *bytesNote;         // what sqlglot makes of the script's bytes
    const char *peakAim = nullptr; // printed beside the peak memory, when there is one
};

// What a run is asked: --lines=N, --rounds=N, and --no-peer-whole-text to leave out sqlglot's parse of
// the whole script (its time grows with the square of the length).
struct BenchOptions
{
    size_t lines = 10000;
    int rounds = 5;
    bool peerWholeText = true;
};

// A second reference a benchmark may add: called with the script's file, the rounds and the engine's
// best time over the whole script, after sqlglot's figures; it prints its own.
using ExtraPeer = std::function<void(const std::string &bodyFile, int rounds, double engineSeconds)>;

// Parses the script rounds times (the best time counts), asks the completion at its caret, parses its
// statements one by one, runs sqlglot over both (and the extra peer, when there is one) and prints the
// figures and the ratios.
inline int runBench(const BenchSpec &spec, const Generated &g, const BenchOptions &options,
                    const ExtraPeer &extraPeer = {})
{
    const int rounds = options.rounds;
    const std::string folder = benchFolder();
    const std::string bodyFile = folder + "/" + spec.fileStem + ".sql";
    const std::string statementFile = folder + "/" + spec.fileStem + "_statements.sql";
    writeFile(bodyFile, g.body);
    std::string statementLines;
    for (const std::string &s : g.statements)
        statementLines += s + "\n";
    writeFile(statementFile, statementLines);

    KParser *engine = kparser_create(spec.dialect);
    kparser_set_version(engine, spec.version);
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

    std::printf("%s %s: %zu lines, %zu bytes, %zu SQL statements in %s\n", spec.scriptKind, bodyFile.c_str(),
                g.lines, g.body.size(), g.statements.size(), statementFile.c_str());
    std::printf("CPU times; sqlglot in the same run.\n");
    std::printf("kparser (%s) parse and walk: %.1f ms (best of %d), %.0f lines/s%s\n", spec.engineName,
                best * 1000, rounds, static_cast<double>(g.lines) / best,
                parsed ? "" : ", parse answered false");
    std::printf("peak memory: %ld KB, %.1f MiB (%ld KB before the first parse)%s%s\n", peak,
                static_cast<double>(peak) / 1024, before, spec.peakAim ? "; aim: " : "",
                spec.peakAim ? spec.peakAim : "");
    std::printf("completion at offset %zu in the last %s: %.2f ms, %lu candidates: %s\n", g.caret - 1,
                spec.unitKind, completion * 1000, candidates, names.c_str());
    std::printf("kparser over the %zu SQL statements one by one: %.1f ms\n", g.statements.size(),
                statementsBest * 1000);
    const Reference ref = sqlglot(bodyFile, statementFile, rounds, spec.sqlglotRead, options.peerWholeText);
    if (!ref.ran) {
        std::printf("sqlglot: not available (/usr/bin/python3 with python3-sqlglot)\n");
    } else if (options.peerWholeText && ref.wholeSeconds < 0) {
        std::printf("sqlglot %s (%s, errors ignored) raised an exception over the %s's bytes: no ratio\n",
                    ref.version.c_str(), spec.sqlglotRead, spec.scriptKind);
    } else if (options.peerWholeText) {
        std::printf("sqlglot %s (%s, errors ignored) over the %s's bytes: %.1f ms\n", ref.version.c_str(),
                    spec.sqlglotRead, spec.scriptKind, ref.wholeSeconds * 1000);
        std::printf("ratio sqlglot/kparser, same bytes (%s): %.1f\n", spec.bytesNote,
                    ref.wholeSeconds / best);
    } else {
        std::printf("sqlglot %s (%s): the whole %s left out (--no-peer-whole-text)\n", ref.version.c_str(),
                    spec.sqlglotRead, spec.scriptKind);
    }
    if (ref.ran) {
        std::printf("sqlglot over the SQL statements: %.1f ms, %d not parsed\n", ref.statementSeconds * 1000,
                    ref.failed);
        std::printf("ratio sqlglot/kparser over the SQL statements: %.1f\n",
                    ref.statementSeconds / statementsBest);
    }
    if (extraPeer)
        extraPeer(bodyFile, rounds, best);
    return 0;
}

// --lines=N and --rounds=N.
inline BenchOptions readOptions(int argc, char **argv)
{
    BenchOptions options;
    for (int i = 1; i < argc; i++) {
        if (std::strncmp(argv[i], "--lines=", 8) == 0)
            options.lines = static_cast<size_t>(std::atol(argv[i] + 8));
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            options.rounds = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strcmp(argv[i], "--no-peer-whole-text") == 0)
            options.peerWholeText = false;
    }
    return options;
}

} // namespace korvane::bench
