#pragma once

// Code-completion candidates and the identifier text functions every completion query relies on: the
// word at the caret and the names read from the model are dequoted by the same rules and compared the
// way the dialect compares names.

#include "Common/ConnType.h"

#include <cstdint>

// Candidate kinds (mask) and expected kinds at the caret (desired_type).
enum : int32_t {
    PossibleIdentPlaceholder = 0,
    PossibleIdentSchema = 1,
    PossibleIdentColumn = 2,
    PossibleIdentTable = 4,
    PossibleIdentSchemaOrTable = 5,
    PossibleIdentTableAlias = 8,
    PossibleIdentVariable = 16,
    PossibleIdentRowSet = 128,
};

// One candidate; each text is an array of its own (new[]) owned by the record.
struct PossibleIdent
{
    char *name1;  // qualifier
    char *name2;  // name
    char *alias;  // not readable through the flat interface
    int32_t mask; // kind
    int32_t desired_type;
};

// Texts null, mask and desired_type 2 (column).
PossibleIdent *newPossibleIdent();
void deletePossibleIdent(PossibleIdent *ident);

// A new[] copy; null for a null or empty text.
char *newIdentFromIdent(const char *text);

// Copies first..last (both included) to out, a doubled quote standing for one, and ends out with a NUL.
void readEscapedString(char quote, const char *first, const char *last, char *out);

// Removes one pair of enclosing quotes of text into out (room for strlen(text) + 1); true when it did,
// otherwise out holds the whole text. False, writing nothing, when out or text is null.
bool dequote(char *out, const char *text, char quote);
bool dequote(char *out, const char *text, char open, char close);

// The dequoted new[] copy of an identifier (alias false) or alias for a dialect; null for null.
char *dequote(const char *text, ConnType type, bool alias);

// Identifier equality of a dialect: byte for byte for Oracle, else ignoring ASCII case; false for null.
bool mystr_equal_cs(const char *a, const char *b, ConnType type);
// Equality in any ASCII letter case (mystr_equal_cs with no dialect): keywords, and candidates.
bool mystr_equal(const char *a, const char *b);

#include <memory>

// dequote's copy, freed with its owner.
inline std::unique_ptr<char[]> dequoted(const char *text, ConnType type, bool alias)
{
    return std::unique_ptr<char[]>(dequote(text, type, alias));
}
