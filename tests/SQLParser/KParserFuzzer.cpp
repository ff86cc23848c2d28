// libFuzzer target: random text through the parse of one dialect engine (the tests' grammar), then
// completion, outline and whole-text queries at offsets the input picks; every record is read.
// The first byte picks the dialect, the second the server version.
#include "MacOSX/parser/API/src/kparser.h"
#include "SQLParser/KParser.h"
#include "tests/SQLParser/toy/ToyGrammar.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// Gives each input a fresh engine, so no engine state carries over from one input to the next. The
// text is parsed from the engine's own buffer, then completion and outline are asked at five
// offsets. Returned names and types go through touch, whose strlen walks to the terminator and
// whose volatile g_sink keeps the optimizer from dropping the reads, so a sanitizer sees freed or
// unterminated text.
volatile size_t g_sink;

void touch(const char *text)
{
    if (text)
        g_sink = g_sink + std::strlen(text);
}

// Calls itself for nested methods and blocks; a null node ends the descent.
void readOutline(CompoundStmtIdent *node)
{
    if (!node)
        return;
    touch(compound_stmt_ident_name1(node));
    touch(compound_stmt_ident_name2(node));
    for (unsigned long i = 0; i < compound_stmt_ident_number_of_parameters(node); ++i)
        touch(variable_ident_type(compound_stmt_ident_parameter_at(node, i)));
    for (unsigned long i = 0; i < compound_stmt_ident_number_of_variables_declarations(node); ++i)
        touch(variable_ident_name2(compound_stmt_ident_variable_at(node, i)));
    for (unsigned long i = 0; i < compound_stmt_ident_number_of_methods_declarations(node); ++i)
        readOutline(compound_stmt_ident_method_at(node, i));
    for (unsigned long i = 0; i < compound_stmt_ident_body_number_of_blocks(node); ++i)
        readOutline(compound_stmt_ident_body_block_at(node, i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The static's initializer runs once per process, so the grammars are bound before the first
    // engine exists and not again per input.
    static const bool installed = [] {
        for (int dialect = 1; dialect <= 5; ++dialect)
            installToyGrammar(dialect);
        return true;
    }();
    (void)installed;
    if (size < 2)
        return 0;
    const int versions[] = {0, 30000, 40100, 50000, 70400, 80000, 80400, 100000};
    KParser *engine = kparser_create(1 + data[0] % 5);
    kparser_set_version(engine, versions[data[1] % 8]);
    const size_t length = size - 2;
    char *buffer = kparser_alloc_sql_memory(engine, length + 1);
    std::memcpy(buffer, data + 2, length);
    buffer[length] = '\0';
    try {
        kparser_parse(engine, buffer);
    } catch (const std::invalid_argument &) {
        // The tests' grammar throws on purpose for "RAISE" and "%%": the engine must stay usable.
    }
    // The last two bytes serve as text and as offset choice: with size 10 and last bytes 1 and 3,
    // (3 * 257 + 1) % 8 = 772 % 8 = 4. Empty text takes 0, since a modulo by zero is undefined.
    const unsigned long picked = length ? (data[size - 1] * 257u + data[size - 2]) % length : 0;
    // length is the terminator's offset and length + 7 lies past the buffer, so carets beyond the
    // text are asked too.
    for (unsigned long offset : {0ul, picked, length / 2, length, length + 7}) {
        PossibleIdents *idents = kparser_find_possible_idents(engine, offset % 3 ? nullptr : "x", offset);
        const unsigned long n = number_of_possible_idents(idents);
        for (unsigned long i = 0; i < n; ++i) {
            touch(possible_ident_name1(possible_ident_at(idents, i)));
            touch(possible_ident_name2(possible_ident_at(idents, i)));
        }
        // Index n is one past the last record and must answer null; abort turns anything else into
        // a crash libFuzzer reports.
        if (possible_ident_at(idents, n))
            std::abort();
        free_possible_idents(idents);
        readOutline(kparser_get_outline(engine, offset));
        engine->getPossibleVars(offset);
    }
    engine->getPossibleIdents();
    PossibleIdents *aliases = kparser_declared_aliases(engine);
    for (unsigned long i = 0, n = number_of_possible_idents(aliases); i < n; ++i)
        touch(possible_ident_name2(possible_ident_at(aliases, i)));
    free_possible_idents(aliases);
    kparser_clear_outline_data(engine);
    kparser_free(engine);
    return 0;
}
