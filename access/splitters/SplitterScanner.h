#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The scanning rules shared by the byte and the UTF-16 splitters, on code units of either width.
// Characters of 128 and above are always ordinary.
//
// Per server type:
//   1, 6 MySQL/MariaDB   ";"   ' " strings, ` quoted, # and -- line comments, /* */ comments
//   2, 4 PostgreSQL/SQLite ";" ' string, " quoted, -- line comments, /* */ comments
//   3 Oracle             none  ' " quoted (doubled quotes); comments, REM lines, "/" and "."
//                              terminator lines, ";" outside PL/SQL, by a token scanner
//   5 SQL Server         none  only "GO" lines split
//   other                none  nothing splits: the whole text is the rest
namespace splitter {

enum CharClass : uint8_t {
    Ordinary = 0,
    Delimiter,
    BlockComment,
    String,
    Quoted,
    LineComment,
};

struct Range
{
    size_t start = 0;
    size_t length = 0;
};

struct ScanResult
{
    std::vector<Range> statements;
    Range rest;
    bool hasRest = false;
    uint64_t lastEOS = ~uint64_t(0);
};

struct ScanOptions
{
    int32_t serverType = 0;
    CharClass classes[128] = {};
    std::u16string delimiter;
    char16_t escapeChar = u'\\';
    bool chopComments = false;
    bool stopOnThirdStatement = false;
    bool mySQLCommentStyle = false;
};

// Fills the classes and the delimiter of a server type.
void SetUpOptions(ScanOptions &options, int32_t serverType);
// Replaces the delimiter; a one-character ASCII delimiter whose class is free gets the delimiter class.
void SetDelimiter(ScanOptions &options, const std::u16string &delimiter);

ScanResult Scan(const ScanOptions &options, const char *text, size_t length, size_t begin = 0);
ScanResult Scan(const ScanOptions &options, const char16_t *text, size_t length, size_t begin = 0);

} // namespace splitter
