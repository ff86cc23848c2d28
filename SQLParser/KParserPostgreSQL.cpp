#include "SQLParser/KParserPostgreSQL.h"

#include "Common/AntlrTextRange.h"
#include "SQLParser/PostgreSQL/PostgreSQLGrammar.h"
#include "SQLParser/ReservedWords.h"

#include <antlr3basetreeadaptor.h>
// Last: the generated header defines its token names as macros.
#include "SQLParser/PostgreSQL/PostgreSQLQuoteCutter.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr ANTLR3_UINT32 kSizeHint = 1025;

// The length of the opening quote a body's first token shows, 0 when it is no quote.
uint64_t openingQuoteLength(pANTLR3_COMMON_TOKEN first)
{
    if (!first)
        return 0;
    switch (first->getType(first)) {
    case QUOTE:
    case ESCAPE_QUOTE:
    case DOLLAR_TAG:
        return first->getStopIndex(first) - first->getStartIndex(first) + 1;
    default:
        return 0;
    }
}

// Put in a body parser's adaptor field before the parser is freed: the adaptor is the outer engine's.
ANTLR3_TREE_ADAPTOR borrowedAdaptor()
{
    ANTLR3_TREE_ADAPTOR adaptor{};
    adaptor.free = [](pANTLR3_BASE_TREE_ADAPTOR) {};
    return adaptor;
}

ANTLR3_TREE_ADAPTOR kBorrowedAdaptor = borrowedAdaptor();

// Put in a body parser's vector factory field in place of the factory it never draws from.
ANTLR3_VECTOR_FACTORY noVectors()
{
    ANTLR3_VECTOR_FACTORY factory{};
    factory.close = [](pANTLR3_VECTOR_FACTORY) {};
    return factory;
}

ANTLR3_VECTOR_FACTORY kNoVectors = noVectors();

} // namespace

KParserPostgreSQL::KParserPostgreSQL(const KParserGrammar *grammar)
    : KParserFrontEnd(ConnTypePostgreSQL, grammar)
{
}

KParserPostgreSQL::~KParserPostgreSQL()
{
    KParserPostgreSQL::freeResources();
    freeQsParserResources();
    std::free(dollarTag);
}

void KParserPostgreSQL::setVersion(int newVersion)
{
    KParser::setVersion(newVersion);
    ReservedWordLists lists = reservedWordsFor(connType, newVersion);
    reservedWords = std::move(lists.reserved);
    reservedWordsForFunc = std::move(lists.reservedForFunc);
    nonReservedWordsNotForFunc = std::move(lists.nonReservedNotForFunc);
}

std::vector<CodeScope *> *KParserPostgreSQL::getQuotedStringStmts()
{
    return qsParsers.empty() ? new std::vector<CodeScope *>
                             : new std::vector<CodeScope *>(qsParsers.back()->getStmts());
}

KParser *KParserPostgreSQL::tokenEngineAt(uint64_t offset)
{
    for (KParserPostgreSQL *nested : qsParsers) {
        if (!nested->input || !nested->tokens)
            continue;
        const uint64_t start = reinterpret_cast<uint64_t>(nested->input->data) - streamStartingPos;
        if (start <= offset && offset - start < nested->parsedLength)
            return nested->tokenEngineAt(offset);
    }
    return this;
}

void KParserPostgreSQL::setDollarTag(const char *tag)
{
    std::free(dollarTag);
    dollarTag = nullptr;
    if (!tag)
        return;
    const size_t length = std::strlen(tag);
    if ((dollarTag = static_cast<char *>(std::malloc(length + 1))))
        std::memcpy(dollarTag, tag, length + 1);
}

bool KParserPostgreSQL::parse(const char *text, uint64_t length, bool setStart)
{
    return runPipeline(text, length, setStart, true);
}

bool KParserPostgreSQL::parse(const char *text)
{
    return parse(text, std::strlen(text), true);
}

bool KParserPostgreSQL::parse(const char *text, uint64_t length)
{
    return parse(text, length, true);
}

bool KParserPostgreSQL::quotedStringParse(const char *text, uint64_t length)
{
    if (bodyDepth >= kMaxBodyDepth)
        return false;
    freeQsParserResources();
    if (!text || !(qsInput = korvane::antlr::newInPlaceStream(text, length, true)))
        return false;
    if (!(qsCutter = PostgreSQLQuoteCutterNew(qsInput)) ||
        !(qsTokens = antlr3CommonTokenStreamSourceNew(kSizeHint, qsCutter->pLexer->rec->state->tokSource))) {
        freeQsParserResources();
        return false;
    }
    qsCutter->pLexer->rec->state->userp = this;
    // The first look reads the whole text; only the first token matters.
    const uint64_t q = openingQuoteLength(qsTokens->tstream->_LT(qsTokens->tstream, 1));
    if (length < 2 * q)
        return false;

    auto *nested = new KParserPostgreSQL(grammar);
    qsParsers.push_back(nested);
    nested->bodyDepth = bodyDepth + 1;
    nested->setVersion(version);
    nested->setStreamStartingPos(streamStartingPos);
    nested->setSQLMemory(sqlMemory); // borrowed: the outer engine's buffer
    if (grammar == &postgresqlGrammar())
        nested->sharedAdaptor = sharedAdaptor ? sharedAdaptor : *postgresqlParserAdaptor(parser);
    const bool parsed = nested->parse(text + q, length - 2 * q, false);
    // The body's model points into its tree and tokens, never into the walk's node stream, whose
    // tree adaptor holds pools of its own.
    nested->freeNodeStream();
    return parsed;
}

void KParserPostgreSQL::freeResources()
{
    // The bodies' trees live in this engine's adaptor when it is the outermost.
    for (KParserPostgreSQL *nested : qsParsers) {
        nested->setSQLMemory(nullptr); // the buffer is the outer engine's
        delete nested;
    }
    qsParsers.clear();
    if (sharedAdaptor && parser)
        *postgresqlParserAdaptor(parser) = &kBorrowedAdaptor;
    KParserFrontEnd::freeResources();
}

void KParserPostgreSQL::parserMade()
{
    if (!sharedAdaptor)
        return;
    pANTLR3_BASE_TREE_ADAPTOR *field = postgresqlParserAdaptor(parser);
    (*field)->free(*field);
    *field = sharedAdaptor;
    pANTLR3_VECTOR_FACTORY *vectors = postgresqlParserVectors(parser);
    (*vectors)->close(*vectors);
    *vectors = &kNoVectors;
}

void KParserPostgreSQL::freeQsParserResources()
{
    releaseResource(qsTokens, [](auto *r) { r->free(r); });
    releaseResource(qsCutter, [](auto *r) { r->free(r); });
    releaseResource(qsInput, [](auto *r) { r->close(r); });
}
