#pragma once

// Flat interface of the parsing side of the SQL analysis engine: an engine per dialect, its server
// version and reserved words, its statement buffer, the parse of one statement, the completion
// candidates at an offset, outlines, and the readers of candidate and outline records. Records stay
// the engine's: candidates until its next parse, outline nodes until kparser_clear_outline_data.
// Offsets count bytes from the first character of the last parsed text. Every function accepts null
// and then answers null, 0 or false. kparser_parse throws the engine's std::invalid_argument
// ("KParser is not able to parse the statement.") when a parse fails by an exception: a C++ caller
// catches it.

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
class KParser;
struct PossibleIdents;
struct PossibleIdent;
struct CompoundStmtIdent;
struct VariableIdent;
extern "C" {
#else
typedef struct KParser KParser;
typedef struct PossibleIdents PossibleIdents;
typedef struct PossibleIdent PossibleIdent;
typedef struct CompoundStmtIdent CompoundStmtIdent;
typedef struct VariableIdent VariableIdent;
#endif

// A new engine for a dialect code: 1 MySQL (MariaDB too), 2 PostgreSQL, 3 Oracle, 4 SQLite, 5 SQL
// Server; null for any other code. Its version is 0 and its reserved-word list empty until set.
KParser *kparser_create(int dialect);
void kparser_set_version(KParser *engine, int version);
int kparser_get_version(KParser *engine);
// Resizes the engine's statement buffer to exactly size bytes, keeping its content; null when memory
// cannot be had (the engine then holds no buffer).
char *kparser_alloc_sql_memory(KParser *engine, unsigned long size);
// The whole text the statement of the next parse was taken from (the editor's text): a PostgreSQL
// trigger function finds its table in the script's CREATE TRIGGER statements that execute it. Read by
// the next parse only, which must find it alive and unchanged; null forgets it.
void kparser_set_script(KParser *engine, const char *text, unsigned long length);
// Parses a NUL-terminated text in place: it must stay alive and unchanged until the next parse or free.
bool kparser_parse(KParser *engine, const char *text);
// Parses, in place as kparser_parse does, what the candidates at an offset need: in an Oracle package
// body the members that do not hold the offset are first blanked (line ends kept, so every offset
// stays). The answers at that offset are those of the whole text; an outline wants kparser_parse.
bool kparser_parse_for_offset(KParser *engine, char *text, unsigned long offset);
// Blanks in place what kparser_parse_for_offset would blank for that offset (nothing outside an Oracle
// package body); answers the number of members blanked. Blanking the same text again blanks no more.
unsigned long kparser_blank_members_away_from(KParser *engine, char *text, unsigned long length,
                                              unsigned long offset);
// The complete members of an Oracle package body that kparser_blank_members_away_from blanks for an
// offset in none of them: their begin and one-past-end offsets in text order, two numbers a member, at
// most capacity members written to spans; answers how many there are (0 outside an Oracle package body).
unsigned long kparser_package_members(KParser *engine, const char *text, unsigned long length,
                                      unsigned long *spans, unsigned long capacity);
// The engine's reserved words in sorted order as a new malloc'ed array (the words stay the engine's);
// null for an empty list. count, when given, receives the number of words.
// The candidates for the word (may be null) at an offset of the last parsed text: a new handle (free it
// with free_possible_idents) on the engine's result list, which the next query refills and the next
// parse empties; do not read a handle after either.
PossibleIdents *kparser_find_possible_idents(KParser *engine, const char *word, unsigned long offset);
// The aliases the last parsed text declares, in every query of it, nested ones too (of a table, a
// derived table or a select item; name2 is the alias): a handle as above.
PossibleIdents *kparser_declared_aliases(KParser *engine);
void free_possible_idents(PossibleIdents *idents);
unsigned long number_of_possible_idents(PossibleIdents *idents);
// Null when the index is not below the count.
PossibleIdent *possible_ident_at(PossibleIdents *idents, unsigned long index);
char **kparser_get_reserved_words(KParser *engine, unsigned long *count);
void kparser_free_reserved_words(KParser *engine, char **words);
CompoundStmtIdent *kparser_get_outline(KParser *engine, unsigned long offset);
void kparser_clear_outline_data(KParser *engine);
void kparser_free(KParser *engine);

const char *possible_ident_name1(PossibleIdent *ident);
const char *possible_ident_name2(PossibleIdent *ident);
int possible_ident_mask(PossibleIdent *ident);
int possible_ident_desired_type(PossibleIdent *ident);

const char *compound_stmt_ident_name1(CompoundStmtIdent *node);
const char *compound_stmt_ident_name2(CompoundStmtIdent *node);
int compound_stmt_ident_mask(CompoundStmtIdent *node);
unsigned long compound_stmt_ident_position(CompoundStmtIdent *node);
unsigned long compound_stmt_ident_end_position(CompoundStmtIdent *node);
unsigned long compound_stmt_ident_declare_position(CompoundStmtIdent *node);
unsigned long compound_stmt_ident_end_declare_position(CompoundStmtIdent *node);
unsigned long compound_stmt_ident_number_of_parameters(CompoundStmtIdent *node);
VariableIdent *compound_stmt_ident_parameter_at(CompoundStmtIdent *node, unsigned long index);
unsigned long compound_stmt_ident_number_of_variables_declarations(CompoundStmtIdent *node);
VariableIdent *compound_stmt_ident_variable_at(CompoundStmtIdent *node, unsigned long index);
unsigned long compound_stmt_ident_number_of_methods_declarations(CompoundStmtIdent *node);
CompoundStmtIdent *compound_stmt_ident_method_at(CompoundStmtIdent *node, unsigned long index);
// A stored program whose body is one block answers that block; any other node answers itself.
CompoundStmtIdent *compound_stmt_ident_body(CompoundStmtIdent *node);
unsigned long compound_stmt_ident_body_number_of_blocks(CompoundStmtIdent *node);
CompoundStmtIdent *compound_stmt_ident_body_block_at(CompoundStmtIdent *node, unsigned long index);

const char *variable_ident_name1(VariableIdent *ident);
const char *variable_ident_name2(VariableIdent *ident);
const char *variable_ident_type(VariableIdent *ident);
int variable_ident_mask(VariableIdent *ident);
unsigned long variable_ident_position(VariableIdent *ident);

#ifdef __cplusplus
}
#endif
