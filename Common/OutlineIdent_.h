#pragma once

// The outline records of a stored program: one node per block or routine with its parameters, declared
// variables, methods and nested blocks. A tree is freed from its root alone: every text is a new[] array
// of its record, every list a heap vector owned with its elements by its record.

#include <cstdint>
#include <vector>

// Outline kinds (mask).
enum : int32_t {
    OutlineMaskUnknownCreate = 0,
    OutlineMaskVariable = 16,
    OutlineMaskBlock = 32,
    OutlineMaskProcedure = 64,
    OutlineMaskFunction = 128,
    OutlineMaskPackage = 256,
    OutlineMaskType = 512,
    OutlineMaskTrigger = 1024,
};

// One parameter or declared variable.
struct VariableIdent
{
    char *name1; // last qualifier, or null
    char *name2;
    char *type; // data type text
    int32_t mask;
    uint64_t position; // offset of the name (or its first qualifier) in the parsed text
};

// One block or stored program. Offsets count from the first character of the parsed text.
struct CompoundStmtIdent
{
    char *name1; // last qualifier of a routine's name
    char *name2; // the routine's name, or "krv_block_N" for a nested block
    char *type;  // return type of a function
    int32_t mask;
    uint64_t position;
    uint64_t end_position;
    uint64_t declare_position;
    uint64_t end_declare_position;
    std::vector<VariableIdent *> *parameters;
    std::vector<VariableIdent *> *variables;
    std::vector<CompoundStmtIdent *> *methods;
    std::vector<CompoundStmtIdent *> *blocks; // the body blocks
};

// Texts null, mask 2, position 0.
VariableIdent *newVariableIdent();
void deleteVariableIdent(VariableIdent *ident);
void deleteVariableIdentVector(std::vector<VariableIdent *> *list);

// Texts null, mask 2, offsets 0, four new empty lists.
CompoundStmtIdent *newCompoundStmtIdent();
void deleteCompoundStmtIdent(CompoundStmtIdent *ident);
void deleteCompoundStmtIdentVector(std::vector<CompoundStmtIdent *> *list);

// Frees what a record text holds and takes the new text (already a new[] copy, or null).
void replaceIdentText(char *&field, char *text);
