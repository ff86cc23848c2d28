// Table-driven grammar tests: one row per text, compared by the canonical model dump.
#pragma once

#include <vector>

struct DParserCase
{
    const char *name;
    const char *text;
    const char *dump;              // expected DumpModels text of every model built
    int errors = 0;                // expected dparser_number_of_error
    const char *message = nullptr; // expected dparser_last_error_msg when not null
    int statements = -1;           // expected statement count (via kind and multi flag) when >= 0
};

// Runs every row through dparser_create(dialect, text, 0); a failure names the row.
void RunDParserCases(int dialect, const std::vector<DParserCase> &rows);
