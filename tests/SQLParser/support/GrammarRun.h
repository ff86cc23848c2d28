#pragma once

// A dialect's generated lexer and parser over one text as the engine's pipeline runs them: an in-place
// stream with upper-cased look-ahead, the lexer with the engine in its state, a token stream, the parser
// with the engine. A dialect's parse class makes the run with its recognizers and calls the rule it
// starts from; what every dialect reads of the run (tree, errors, dump, token types) is here.

#include "Common/AntlrTextRange.h"
#include "tests/SQLParser/support/GrammarParse.h"

#include <antlr3.h>

#include <string>
#include <vector>

class KParser;

namespace korvane::test::grammar {

// A generated lexer over the text with the engine in its state: what read makes of its token source;
// errors, when given, receives the recognition errors the lexer counted.
template <typename Lexer, typename Read>
auto withLexer(Lexer (*newLexer)(pANTLR3_INPUT_STREAM), const std::string &text, KParser *engine, Read read,
               unsigned *errors = nullptr)
{
    pANTLR3_INPUT_STREAM input = korvane::antlr::newInPlaceStream(text.data(), text.size(), true);
    Lexer lexer = newLexer(input);
    lexer->pLexer->rec->state->userp = engine;
    auto out = read(lexer->pLexer->rec->state->tokSource);
    if (errors)
        *errors = lexer->pLexer->rec->state->errorCount;
    lexer->free(lexer);
    input->close(input);
    return out;
}

// Every token a generated lexer makes of the text (dumpTokens).
template <typename Lexer>
std::string lexWith(const Vocabulary &vocabulary, Lexer (*newLexer)(pANTLR3_INPUT_STREAM),
                    const std::string &text, KParser *engine, unsigned *errors = nullptr)
{
    return withLexer(
        newLexer, text, engine, [&](pANTLR3_TOKEN_SOURCE source) { return dumpTokens(vocabulary, source); },
        errors);
}

class GrammarRun
{
public:
    GrammarRun(const GrammarRun &) = delete;
    GrammarRun &operator=(const GrammarRun &) = delete;

    pANTLR3_BASE_TREE tree() const { return root; }
    // Recognition errors the parser counted.
    unsigned errors() const { return runtime->rec->state->errorCount; }
    // The runtime parser, for the grammar's look-ahead helpers.
    pANTLR3_PARSER runtimeParser() const { return runtime; }
    // The tree as dumpTree writes it.
    std::string dump() const { return dumpTree(dumpVocabulary, root); }
    // The types of every token of the token stream, hidden ones included.
    std::vector<ANTLR3_UINT32> streamTypes() const { return grammar::streamTypes(tokens); }

protected:
    // Lexer and Parser: the generated recognizers, made by newLexer and newParser.
    template <typename Lexer, typename Parser>
    GrammarRun(const Vocabulary &vocabulary, const std::string &source, KParser *engine,
               Lexer (*newLexer)(pANTLR3_INPUT_STREAM), Parser (*newParser)(pANTLR3_COMMON_TOKEN_STREAM))
        : text(source), dumpVocabulary(vocabulary)
    {
        input = korvane::antlr::newInPlaceStream(text.data(), text.size(), true);
        Lexer madeLexer = newLexer(input);
        lexer = madeLexer;
        madeLexer->pLexer->rec->state->userp = engine;
        tokens = antlr3CommonTokenStreamSourceNew(kSizeHint, madeLexer->pLexer->rec->state->tokSource);
        Parser madeParser = newParser(tokens);
        parser = madeParser;
        runtime = madeParser->pParser;
        runtime->rec->state->userp = engine;
        freeLexer = [](void *made) { static_cast<Lexer>(made)->free(static_cast<Lexer>(made)); };
        freeParser = [](void *made) { static_cast<Parser>(made)->free(static_cast<Parser>(made)); };
    }
    ~GrammarRun()
    {
        freeParser(parser);
        tokens->free(tokens);
        freeLexer(lexer);
        input->close(input);
    }

    // The generated parser or lexer, as the type its constructor made.
    template <typename Parser> Parser generatedParser() const { return static_cast<Parser>(parser); }
    template <typename Lexer> Lexer generatedLexer() const { return static_cast<Lexer>(lexer); }

    const std::string text;
    const Vocabulary &dumpVocabulary;
    pANTLR3_INPUT_STREAM input = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
    pANTLR3_BASE_TREE root = nullptr;

private:
    static constexpr ANTLR3_UINT32 kSizeHint = 1025;

    void *lexer = nullptr;
    void *parser = nullptr;
    pANTLR3_PARSER runtime = nullptr;
    void (*freeLexer)(void *) = nullptr;
    void (*freeParser)(void *) = nullptr;
};

} // namespace korvane::test::grammar
