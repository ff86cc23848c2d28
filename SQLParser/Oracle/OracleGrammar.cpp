#include "SQLParser/Oracle/OracleGrammar.h"

#include "SQLParser/KParserGrammar.h"
#include "SQLParser/Oracle/OracleLexer.h"
#include "SQLParser/Oracle/OracleParser.h"
#include "SQLParser/Oracle/OracleWalker.h"

namespace {

// The stream of the parsed text: ranges on the tree are offsets from its first character.
pANTLR3_INPUT_STREAM textStream(KParser *engine)
{
    pANTLR3_COMMON_TOKEN_STREAM tokens = engine ? engine->getTokenStream() : nullptr;
    if (!tokens || !tokens->tstream || !tokens->tstream->tokenSource)
        return nullptr;
    auto *lexer = static_cast<pANTLR3_LEXER>(tokens->tstream->tokenSource->super);
    return lexer ? lexer->input : nullptr;
}

void *newWalker(pANTLR3_COMMON_TREE_NODE_STREAM nodes)
{
    pOracleWalker walker = OracleWalkerNew(nodes);
    if (walker)
        walker->walkState = new OracleWalkState;
    return walker;
}

void walk(void *walker, KParser *engine)
{
    auto *w = static_cast<pOracleWalker>(walker);
    w->walkState->input = textStream(engine);
    w->walkState->base = w->walkState->input ? reinterpret_cast<uint64_t>(w->walkState->input->data) : 0;
    w->statements(w, engine);
}

void freeWalker(void *walker)
{
    auto *w = static_cast<pOracleWalker>(walker);
    delete w->walkState;
    w->free(w);
}

} // namespace

const KParserGrammar &oracleGrammar()
{
    static const KParserGrammar grammar = [] {
        KParserGrammar g = KPARSER_GRAMMAR(OracleLexer, OracleParser, OracleWalker);
        g.newWalker = newWalker;
        g.walk = walk;
        g.freeWalker = freeWalker;
        return g;
    }();
    return grammar;
}

void installOracleGrammar()
{
    kparserInstallGrammar(ConnTypeOracle, &oracleGrammar());
}
