#include "SQLParser/KParserFrontEnd.h"

#include "Common/AntlrTextRange.h"
#include "SQLParser/KParserGrammar.h"
#include "SQLParser/ReservedWords.h"

#include <cstring>
#include <stdexcept>

namespace {

constexpr ANTLR3_UINT32 kSizeHint = 1025;

} // namespace

KParserFrontEnd::KParserFrontEnd(ConnType type, const KParserGrammar *grammar) : grammar(grammar)
{
    connType = type;
}

KParserFrontEnd::~KParserFrontEnd()
{
    KParserFrontEnd::freeResources();
}

void KParserFrontEnd::setVersion(int newVersion)
{
    KParser::setVersion(newVersion);
    reservedWords = reservedWordsFor(connType, newVersion).reserved;
}

void KParserFrontEnd::beforeParse()
{
    KParser::beforeParse();
    freeResources();
}

bool KParserFrontEnd::parse(const char *text)
{
    return parse(text, std::strlen(text));
}

bool KParserFrontEnd::parse(const char *text, uint64_t length)
{
    return runPipeline(text, length, true, false);
}

bool KParserFrontEnd::runPipeline(const char *text, uint64_t length, bool setStart, bool startBeforeWalk)
{
    try {
        return pipeline(text, length, setStart, startBeforeWalk);
    } catch (...) {
        // What was made so far stays in the fields until the next parse or the destructor.
        throw std::invalid_argument("KParser is not able to parse the statement.");
    }
}

bool KParserFrontEnd::fail()
{
    freeResources();
    return false;
}

bool KParserFrontEnd::pipeline(const char *text, uint64_t length, bool setStart, bool startBeforeWalk)
{
    beforeParse();
    input = korvane::antlr::newInPlaceStream(text, length, true);
    if (!input)
        return false;
    if (!grammar || !(lexer = grammar->newLexer(input)))
        return fail();
    grammar->lexerState(lexer)->userp = this;
    if (!(tokens = antlr3CommonTokenStreamSourceNew(kSizeHint, grammar->tokenSource(lexer))))
        return fail();
    if (!(parser = grammar->newParser(tokens)))
        return fail();
    parserMade();
    grammar->parserState(parser)->userp = this;
    pANTLR3_BASE_TREE tree = grammar->statements(parser);
    if (!tree)
        return fail();
    if (!(nodes = antlr3CommonTreeNodeStreamNewTree(tree, kSizeHint)))
        return fail();
    if (!(walker = grammar->newWalker(nodes)))
        return fail();
    grammar->walkerState(walker)->userp = this;
    const auto start = reinterpret_cast<uint64_t>(input->data);
    if (startBeforeWalk) {
        if (setStart)
            streamStartingPos = start;
        parsedLength = length;
    }
    grammar->walk(walker, this);
    if (!startBeforeWalk) {
        if (setStart)
            streamStartingPos = start;
        parsedLength = length;
    }
    return true;
}

void KParserFrontEnd::freeNodeStream()
{
    releaseResource(nodes, [](auto *r) { r->free(r); });
}

void KParserFrontEnd::freeResources()
{
    freeNodeStream();
    releaseResource(parser, [this](void *r) { grammar->freeParser(r); });
    releaseResource(walker, [this](void *r) { grammar->freeWalker(r); });
    releaseResource(tokens, [](auto *r) { r->free(r); });
    releaseResource(lexer, [this](void *r) { grammar->freeLexer(r); });
    releaseResource(input, [](auto *r) { r->close(r); });
}
