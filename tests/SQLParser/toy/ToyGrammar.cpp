/*
 * Builds the toy grammar record once, on first call, and registers its address under a dialect
 * code.
 */
#include "tests/SQLParser/toy/ToyGrammar.h"

#include "SQLParser/KParserGrammar.h"
#include "tests/SQLParser/toy/ToyLexer.h"
#include "tests/SQLParser/toy/ToyParser.h"
#include "tests/SQLParser/toy/ToyWalker.h"

const KParserGrammar &toyGrammar()
{
    // Static storage keeps the address passed to kparserInstallGrammar valid after the return.
    static const KParserGrammar grammar = KPARSER_GRAMMAR(ToyLexer, ToyParser, ToyWalker);
    return grammar;
}

void installToyGrammar(ConnType type)
{
    kparserInstallGrammar(type, &toyGrammar());
}
