#pragma once

// What the SQL analysis engine's benchmarks share: the engine's parse as the editor asks it, the files
// they write, the peak memory, and a reference script run by Debian's own python3 (which sees
// python3-sqlglot; a python3 earlier on PATH may not).

#include "MacOSX/parser/API/src/kparser.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace korvane::bench {

// $TMPDIR, or /tmp.
inline std::string benchFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

inline void writeFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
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

inline long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs a Python script (written beside the files it reads, removed after) with its arguments, each
// quoted; its standard output, empty when it could not run.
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

} // namespace korvane::bench
