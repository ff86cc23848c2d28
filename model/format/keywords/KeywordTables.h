#pragma once

#include <span>

// The word tables behind Keywords, one source file per language. Internal to model/format.
using WordList = std::span<const char *const>;

// One SQL dialect. The highlight list is keywords + major keywords + highlightOnly; the major keywords
// are the common list less notMajor.
struct DialectWords
{
    WordList keywords;
    WordList functions;
    WordList aggregates;
    WordList templates;
    WordList highlightOnly;
    WordList notMajor;
};

DialectWords mySQLWords();
DialectWords postgreSQLWords();
DialectWords oracleWords();
DialectWords sqliteWords();
DialectWords sqlServerWords();
WordList oracleHighlightOnlyWords();

WordList htmlWords();
WordList javaWords();
WordList xmlWords();
