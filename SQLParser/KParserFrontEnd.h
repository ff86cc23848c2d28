#pragma once

// The parse pipeline every dialect engine runs over its grammar's recognizers: an in-place stream with
// upper-cased look-ahead over the text, the lexer, a token stream, the parser (which builds a syntax
// tree), a tree node stream and the tree walker (which builds the model and hands each top-level
// statement to the engine). The six resources of the last successful parse stay until the next parse or
// the destructor: the model refers to the tree, the completion queries read the token stream.

#include "SQLParser/KParser.h"

struct KParserGrammar;

// Releases a resource that is there through the given operation and nulls its field.
template <class T, class Release> void releaseResource(T *&resource, Release release)
{
    if (resource) {
        release(resource);
        resource = nullptr;
    }
}

class KParserFrontEnd : public KParser
{
public:
    ~KParserFrontEnd() override;

    pANTLR3_COMMON_TOKEN_STREAM getTokenStream() override { return tokens; }
    // The dialect's reserved words for the version, rebuilt from the tables.
    void setVersion(int newVersion) override;
    void beforeParse() override;
    using KParser::parse;
    bool parse(const char *text) override;
    bool parse(const char *text, uint64_t length) override;

protected:
    KParserFrontEnd(ConnType type, const KParserGrammar *grammar);

    // The pipeline: true when the walker ran over a syntax tree. With setStart the text's address
    // becomes the stream starting position, before the walker runs when startBeforeWalk (the walker
    // then reads it), else after it.
    bool runPipeline(const char *text, uint64_t length, bool setStart, bool startBeforeWalk);
    // Releases the resources in the order nodes, parser, walker, tokens, lexer, input.
    virtual void freeResources();
    // Releases the tree node stream, which nothing reads once the walk is over (the walker stays: its
    // walk state owns what the model did not take).
    void freeNodeStream();
    // Called once the parser is made, before it parses.
    virtual void parserMade() {}

    const KParserGrammar *grammar; // null: no grammar installed for the dialect
    pANTLR3_INPUT_STREAM input = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
    pANTLR3_COMMON_TREE_NODE_STREAM nodes = nullptr;
    void *lexer = nullptr;
    void *parser = nullptr;
    void *walker = nullptr;

private:
    bool pipeline(const char *text, uint64_t length, bool setStart, bool startBeforeWalk);
    bool fail();
};
