#pragma once

// Flat interface of the statement splitters: the only way into them from the rest of the program.

#include "SQLSplitter/SplitStatementRange.h"

#include <stdint.h>

#ifdef __cplusplus
class KSplitter;
extern "C" {
#else
typedef struct KSplitter KSplitter;
typedef struct SplitStatementRange SplitStatementRange;
#endif

// Dialect codes: 1 MySQL (and MariaDB), 2 PostgreSQL, 3 Oracle, 4 SQLite, 5 SQL Server.
typedef int ConnType;

// A new splitter for the dialect, or null for any other code. Free it with ksplitter_free.
KSplitter *ksplitter_create(ConnType type);
void ksplitter_free(KSplitter *s);

// Full split. The text need only live during the call; ranges hold byte offsets into it.
void ksplitter_split_statements(KSplitter *s, const char *text, uint64_t length);
// Re-split after an edit at pos: statements before the one holding pos are kept as they are.
void ksplitter_split_statements_from_pos(KSplitter *s, const char *text, uint64_t length, uint64_t pos);

uint64_t ksplitter_number_of_statements(KSplitter *s);
// Ranges stay valid until the next split or ksplitter_free; null past the end.
SplitStatementRange *ksplitter_statement_at(KSplitter *s, uint64_t index);
// The statement holding pos (a position between statements belongs to the one before); null before the
// first statement and past the end of the text.
SplitStatementRange *ksplitter_statement_at_position(KSplitter *s, uint64_t pos);

// MySQL only: push a delimiter in force from offset 0 on (empty text ignored), and the delimiter on top
// (";" when none). Other dialects ignore the push and answer ";".
void ksplitter_add_delimiter(KSplitter *s, const char *delimiter);
const char *ksplitter_current_delimiter(KSplitter *s);

#ifdef __cplusplus
}
#endif
