#pragma once

// The seam through which a dialect's generated recognizers plug into its engine: one record per
// dialect code, held in one process-wide registry. The grammar libraries linked into the engine are
// installed from one list the first time the registry is asked (KParserGrammar.cpp); a test installs
// its own. An engine takes the record of its code when it is made; without one its parse answers false,
// as when no lexer can be made, and everything else works.
//
// Each "new" function answers null when it cannot make its recognizer; each "free" one releases it.
// The records are the grammar library's and live as long as the process.

#include "Common/ConnType.h"

#include <antlr3.h>

class KParser;

struct KParserGrammar
{
    void *(*newLexer)(pANTLR3_INPUT_STREAM input);
    pANTLR3_RECOGNIZER_SHARED_STATE (*lexerState)(void *lexer);
    pANTLR3_TOKEN_SOURCE (*tokenSource)(void *lexer);
    void (*freeLexer)(void *lexer);

    void *(*newParser)(pANTLR3_COMMON_TOKEN_STREAM tokens);
    pANTLR3_RECOGNIZER_SHARED_STATE (*parserState)(void *parser);
    // The parser's statements rule over the whole token stream: the syntax tree, or null.
    pANTLR3_BASE_TREE (*statements)(void *parser);
    void (*freeParser)(void *parser);

    void *(*newWalker)(pANTLR3_COMMON_TREE_NODE_STREAM nodes);
    pANTLR3_RECOGNIZER_SHARED_STATE (*walkerState)(void *walker);
    // The walker's statements rule: builds the model and hands each top-level statement to the engine.
    void (*walk)(void *walker, KParser *engine);
    void (*freeWalker)(void *walker);
};

// Binds a dialect code (1 to 5) to a record, replacing the one installed; other codes are ignored.
void kparserInstallGrammar(ConnType type, const KParserGrammar *grammar);
// The record installed for a code, or null.
const KParserGrammar *kparserGrammarFor(ConnType type);

// The record of three generated recognizers: <Lexer>New, <Parser>New with a rule statements, and
// <Walker>New with a rule statements[KParser *engine]. Used as `static const KParserGrammar g =
// KPARSER_GRAMMAR(MySQLLexer, MySQLParser, MySQLWalker);` in the grammar library's install function.
#define KPARSER_GRAMMAR(Lexer, Parser, Walker)                                                               \
    KParserGrammar                                                                                           \
    {                                                                                                        \
        [](pANTLR3_INPUT_STREAM input) -> void * { return Lexer##New(input); },                              \
            [](void *lexer) { return static_cast<p##Lexer>(lexer)->pLexer->rec->state; },                    \
            [](void *lexer) { return static_cast<p##Lexer>(lexer)->pLexer->rec->state->tokSource; },         \
            [](void *lexer) { static_cast<p##Lexer>(lexer)->free(static_cast<p##Lexer>(lexer)); },           \
            [](pANTLR3_COMMON_TOKEN_STREAM tokens) -> void * { return Parser##New(tokens); },                \
            [](void *parser) { return static_cast<p##Parser>(parser)->pParser->rec->state; },                \
            [](void *parser) {                                                                               \
                return static_cast<p##Parser>(parser)->statements(static_cast<p##Parser>(parser)).tree;      \
            },                                                                                               \
            [](void *parser) { static_cast<p##Parser>(parser)->free(static_cast<p##Parser>(parser)); },      \
            [](pANTLR3_COMMON_TREE_NODE_STREAM nodes) -> void * { return Walker##New(nodes); },              \
            [](void *walker) { return static_cast<p##Walker>(walker)->pTreeParser->rec->state; },            \
            [](void *walker, KParser *engine) {                                                              \
                static_cast<p##Walker>(walker)->statements(static_cast<p##Walker>(walker), engine);          \
            },                                                                                               \
            [](void *walker) { static_cast<p##Walker>(walker)->free(static_cast<p##Walker>(walker)); },      \
    }
