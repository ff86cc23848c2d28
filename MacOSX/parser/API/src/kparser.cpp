/*
 * Forwards plain function calls to the C++ engine and turns its vectors into counts and indexed
 * reads. A caller creates an engine, parses a text, asks for candidates or an outline, and then
 * walks the records with the small readers further down. Candidate lists travel in a small handle
 * that only points at the engine's vector, so a handle is useful only while the engine and its
 * results last. Handles and the reserved-word array are allocated here with malloc and have their
 * own release functions, while the records and strings they lead to stay with the engine.
 */
#include "MacOSX/parser/API/src/kparser.h"

#include "Common/OutlineIdent_.h"
#include "Common/PossibleIdent.h"
#include "SQLParser/KParser.h"
#include "SQLParser/Oracle/OracleCaretMembers.h"

#include <cstdlib>
#include <cstring>

// The handle of a candidate query: the engine's result list itself, never a copy.
struct PossibleIdents
{
    // Because this is the vector's address, a later query that refills the vector shows through an
    // older handle too.
    const std::vector<PossibleIdent *> *list;
};

namespace {

// A list that was never created counts as empty, so callers need not tell the two apart.
template <class T> unsigned long countOf(const std::vector<T *> *list)
{
    return list ? list->size() : 0;
}

// The index is unsigned, so one upper bound is enough: a caller's -1 turns into a huge value and
// answers null.
template <class T> T *elementAt(const std::vector<T *> *list, unsigned long index)
{
    return list && index < list->size() ? (*list)[index] : nullptr;
}

// Compares the whole mask, not single bits, so a value that combines one of these with another bit
// does not match.
bool isStoredProgram(int32_t mask)
{
    switch (mask) {
    case OutlineMaskProcedure:
    case OutlineMaskFunction:
    case OutlineMaskPackage:
    case OutlineMaskType:
    case OutlineMaskTrigger:
        return true;
    default:
        return false;
    }
}

// Keeps the address of its argument, so it must be given a vector that outlives the call, never a
// temporary. The struct holds just a pointer, which is why malloc without a constructor is enough
// and free can release it.
PossibleIdents *handleOn(const std::vector<PossibleIdent *> &list)
{
    auto *idents = static_cast<PossibleIdents *>(std::malloc(sizeof(PossibleIdents)));
    if (idents)
        idents->list = &list;
    return idents;
}

// Its destructor drops the script on every way out of a parse, a thrown exception included. The
// engine must not be null, so it is created only after that check.
struct ForgetScript
{
    KParser *engine;
    ~ForgetScript() { engine->setScript({}); }
};

} // namespace

KParser *kparser_create(int dialect)
{
    return KParser::NewParser(dialect);
}

void kparser_set_version(KParser *engine, int version)
{
    if (engine)
        engine->setVersion(version);
}

int kparser_get_version(KParser *engine)
{
    return engine ? engine->getVersion() : 0;
}

char *kparser_alloc_sql_memory(KParser *engine, unsigned long size)
{
    return engine ? engine->allocSQLMemory(size) : nullptr;
}

void kparser_set_script(KParser *engine, const char *text, unsigned long length)
{
    // A null text becomes an empty view whatever length says, since a view of null with a length
    // above 0 is not valid. The view copies nothing.
    if (engine)
        engine->setScript(text ? std::string_view(text, length) : std::string_view());
}

bool kparser_parse(KParser *engine, const char *text)
{
    if (!engine)
        return false;
    // The script is the next parse's only, however that parse ends.
    const ForgetScript forget{engine};
    // The guard already exists when text is tested, so a call with null text also uses up the
    // script.
    return text && engine->parse(text);
}

bool kparser_parse_for_offset(KParser *engine, char *text, unsigned long offset)
{
    if (!engine)
        return false;
    const ForgetScript forget{engine};
    if (!text)
        return false;
    // Blanking has to come before the parse and writes into the caller's buffer, which keeps the
    // blanks afterwards. The length is taken with strlen, so the text must end with a NUL.
    if (engine->getConnType() == ConnTypeOracle)
        OracleBlankMembersAwayFrom(text, std::strlen(text), offset);
    return engine->parse(text);
}

// Does the blanking step alone: nothing is parsed and a script that was set stays set.
unsigned long kparser_blank_members_away_from(KParser *engine, char *text, unsigned long length,
                                              unsigned long offset)
{
    if (!engine || !text || engine->getConnType() != ConnTypeOracle)
        return 0;
    return static_cast<unsigned long>(OracleBlankMembersAwayFrom(text, length, offset));
}

unsigned long kparser_package_members(KParser *engine, const char *text, unsigned long length,
                                      unsigned long *spans, unsigned long capacity)
{
    if (!engine || !text || engine->getConnType() != ConnTypeOracle)
        return 0;
    const std::vector<std::pair<size_t, size_t>> members = OracleBlankableMembers(text, length);
    // Writes no more than capacity pairs, but the full count is still answered. With 3 members and
    // a capacity of 2, spans[0] to spans[3] are filled and the answer is 3. A first call with null
    // spans gives the count, and the array then needs twice that many numbers.
    for (size_t i = 0; i < members.size() && i < capacity && spans; ++i) {
        spans[2 * i] = static_cast<unsigned long>(members[i].first);
        spans[2 * i + 1] = static_cast<unsigned long>(members[i].second);
    }
    return static_cast<unsigned long>(members.size());
}

// No candidates still gives a handle, with a count of 0; null means there was no engine or no
// memory.
PossibleIdents *kparser_find_possible_idents(KParser *engine, const char *word, unsigned long offset)
{
    return engine ? handleOn(engine->findPossibleIdents(word, offset)) : nullptr;
}

PossibleIdents *kparser_declared_aliases(KParser *engine)
{
    return engine ? handleOn(engine->getDeclaredAliases()) : nullptr;
}

// Releases the handle alone; the list and its records are untouched.
void free_possible_idents(PossibleIdents *idents)
{
    std::free(idents);
}

unsigned long number_of_possible_idents(PossibleIdents *idents)
{
    return idents ? countOf(idents->list) : 0;
}

PossibleIdent *possible_ident_at(PossibleIdents *idents, unsigned long index)
{
    return idents ? elementAt(idents->list, index) : nullptr;
}

char **kparser_get_reserved_words(KParser *engine, unsigned long *count)
{
    // Cleared first so that each early null answer below leaves a count of 0.
    if (count)
        *count = 0;
    if (!engine)
        return nullptr;
    const std::vector<const char *> &words = engine->getReservedWords();
    if (words.empty())
        return nullptr;
    auto **array = static_cast<char **>(std::malloc(words.size() * sizeof(char *)));
    if (!array)
        return nullptr;
    // The cast only fits the char pointer signature; the words are still the engine's and must not
    // be written to or freed.
    for (size_t i = 0; i < words.size(); ++i)
        array[i] = const_cast<char *>(words[i]);
    if (count)
        *count = words.size();
    return array;
}

// Frees just the array and does not look at the engine, so it also works after the engine is gone.
void kparser_free_reserved_words(KParser *, char **words)
{
    std::free(words);
}

CompoundStmtIdent *kparser_get_outline(KParser *engine, unsigned long offset)
{
    return engine ? engine->getOutline(offset) : nullptr;
}

void kparser_clear_outline_data(KParser *engine)
{
    if (engine)
        engine->clearOutlineData();
}

// Deleting null does nothing, so no check is needed. Handles still held must not be read after
// this, though they can still be freed.
void kparser_free(KParser *engine)
{
    delete engine;
}

const char *possible_ident_name1(PossibleIdent *ident)
{
    return ident ? ident->name1 : nullptr;
}

const char *possible_ident_name2(PossibleIdent *ident)
{
    return ident ? ident->name2 : nullptr;
}

int possible_ident_mask(PossibleIdent *ident)
{
    return ident ? ident->mask : 0;
}

int possible_ident_desired_type(PossibleIdent *ident)
{
    return ident ? ident->desired_type : 0;
}

const char *compound_stmt_ident_name1(CompoundStmtIdent *node)
{
    return node ? node->name1 : nullptr;
}

const char *compound_stmt_ident_name2(CompoundStmtIdent *node)
{
    return node ? node->name2 : nullptr;
}

int compound_stmt_ident_mask(CompoundStmtIdent *node)
{
    return node ? node->mask : 0;
}

unsigned long compound_stmt_ident_position(CompoundStmtIdent *node)
{
    return node ? node->position : 0;
}

unsigned long compound_stmt_ident_end_position(CompoundStmtIdent *node)
{
    return node ? node->end_position : 0;
}

unsigned long compound_stmt_ident_declare_position(CompoundStmtIdent *node)
{
    return node ? node->declare_position : 0;
}

unsigned long compound_stmt_ident_end_declare_position(CompoundStmtIdent *node)
{
    return node ? node->end_declare_position : 0;
}

// Counts the same vector that the reader below indexes, so valid indexes run from 0 to this count
// less one. The variable, method and block pairs work alike.
unsigned long compound_stmt_ident_number_of_parameters(CompoundStmtIdent *node)
{
    return node ? countOf(node->parameters) : 0;
}

VariableIdent *compound_stmt_ident_parameter_at(CompoundStmtIdent *node, unsigned long index)
{
    return node ? elementAt(node->parameters, index) : nullptr;
}

unsigned long compound_stmt_ident_number_of_variables_declarations(CompoundStmtIdent *node)
{
    return node ? countOf(node->variables) : 0;
}

VariableIdent *compound_stmt_ident_variable_at(CompoundStmtIdent *node, unsigned long index)
{
    return node ? elementAt(node->variables, index) : nullptr;
}

unsigned long compound_stmt_ident_number_of_methods_declarations(CompoundStmtIdent *node)
{
    return node ? countOf(node->methods) : 0;
}

CompoundStmtIdent *compound_stmt_ident_method_at(CompoundStmtIdent *node, unsigned long index)
{
    return node ? elementAt(node->methods, index) : nullptr;
}

CompoundStmtIdent *compound_stmt_ident_body(CompoundStmtIdent *node)
{
    // The count is tested before front(), which is undefined on an empty vector. A function with
    // one block answers that block; one with no blocks or two answers itself, so its blocks remain
    // reachable through the same calls.
    if (node && isStoredProgram(node->mask) && countOf(node->blocks) == 1)
        return node->blocks->front();
    return node;
}

// Counts the children of exactly the node it is given. For a procedure with a single block,
// passing the procedure gives 1, while passing the result of compound_stmt_ident_body gives the
// number of blocks inside that block.
unsigned long compound_stmt_ident_body_number_of_blocks(CompoundStmtIdent *node)
{
    return node ? countOf(node->blocks) : 0;
}

CompoundStmtIdent *compound_stmt_ident_body_block_at(CompoundStmtIdent *node, unsigned long index)
{
    return node ? elementAt(node->blocks, index) : nullptr;
}

const char *variable_ident_name1(VariableIdent *ident)
{
    return ident ? ident->name1 : nullptr;
}

const char *variable_ident_name2(VariableIdent *ident)
{
    return ident ? ident->name2 : nullptr;
}

const char *variable_ident_type(VariableIdent *ident)
{
    return ident ? ident->type : nullptr;
}

int variable_ident_mask(VariableIdent *ident)
{
    return ident ? ident->mask : 0;
}

// 0 is also the offset of the first character, so it does not by itself tell that ident was null.
unsigned long variable_ident_position(VariableIdent *ident)
{
    return ident ? ident->position : 0;
}
