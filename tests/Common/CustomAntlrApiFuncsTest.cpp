// The tree walkers' missing-symbol hook: a placeholder copied from the nearest real node.
#include "Common/CustomAntlrApiFuncs.h"
#include "Common/AntlrTextRange.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Indexed by token type, so the order matters: the first four entries are ANTLR's reserved types,
// and the tests' own types start at 4. Type 5 is IDENT and type 6 is SEMI, the names expected in
// the placeholder texts.
pANTLR3_UINT8 tokenNames[] = {
    (pANTLR3_UINT8) "<invalid>", (pANTLR3_UINT8) "<EOR>", (pANTLR3_UINT8) "<DOWN>", (pANTLR3_UINT8) "<UP>",
    (pANTLR3_UINT8) "ROOT",      (pANTLR3_UINT8) "IDENT", (pANTLR3_UINT8) "SEMI",
};

// A tree parser over a node stream of the tree its builder makes with the adaptor.
class MissingSymbol : public testing::Test
{
protected:
    void SetUp() override
    {
        strings = antlr3StringFactoryNew(ANTLR3_ENC_8BIT);
        adaptor = ANTLR3_TREE_ADAPTORNew(strings);
    }
    // Users go before what they use: the parser reads the node stream, whose nodes come from the
    // adaptor, whose strings come from the factory. The first two are still null if a test never
    // called walk().
    void TearDown() override
    {
        if (parser)
            parser->free(parser);
        if (nodes)
            nodes->free(nodes);
        adaptor->free(adaptor);
        strings->close(strings);
    }
    pANTLR3_BASE_TREE node(ANTLR3_UINT32 type, const char *text)
    {
        return static_cast<pANTLR3_BASE_TREE>(adaptor->createTypeText(adaptor, type, (pANTLR3_UINT8)text));
    }
    // Call it once per test, since the fixture keeps one stream and one parser for TearDown to
    // free. The token names have to be set on the recognizer's state, because the hook takes the
    // name inside "<missing ...>" from them.
    pANTLR3_BASE_RECOGNIZER walk(pANTLR3_BASE_TREE tree)
    {
        nodes = antlr3CommonTreeNodeStreamNewTree(tree, ANTLR3_SIZE_HINT);
        parser = antlr3TreeParserNewStream(ANTLR3_SIZE_HINT, nodes, nullptr);
        parser->rec->state->tokenNames = tokenNames;
        return parser->rec;
    }
    pANTLR3_INT_STREAM input() { return nodes->tnstream->istream; }
    static std::string text(pANTLR3_BASE_TREE t)
    {
        pANTLR3_STRING s = t->getText(t);
        return s ? reinterpret_cast<const char *>(s->chars) : "";
    }

    pANTLR3_STRING_FACTORY strings = nullptr;
    pANTLR3_BASE_TREE_ADAPTOR adaptor = nullptr;
    pANTLR3_COMMON_TREE_NODE_STREAM nodes = nullptr;
    pANTLR3_TREE_PARSER parser = nullptr;
};

TEST_F(MissingSymbol, AtTheEndCopiesTheLastRealNode)
{
    pANTLR3_BASE_TREE root = node(4, "root");
    pANTLR3_BASE_TREE last = node(5, "a");
    root->addChild(root, last);
    pANTLR3_BASE_RECOGNIZER rec = walk(root);
    // The stream also holds the navigation nodes around the child, so the last node before the end
    // is an UP node. The hook has to look past it to reach the real node a.
    while (input()->_LA(input(), 1) != ANTLR3_TOKEN_EOF)
        input()->consume(input());

    auto *missing = static_cast<pANTLR3_BASE_TREE>(CustomGetMissingSymbol(rec, input(), nullptr, 6, nullptr));
    ASSERT_NE(missing, nullptr);
    EXPECT_NE(missing, last);
    // The type is that of the copied node, 5, while the text names the expected token, 6 (SEMI).
    EXPECT_EQ(missing->getType(missing), 5u);
    EXPECT_EQ(text(missing), "<missing SEMI>");
    // The copy has a token of its own: the real node keeps its text.
    EXPECT_EQ(text(last), "a");
}

TEST_F(MissingSymbol, MidStreamCopiesTheNodeAhead)
{
    pANTLR3_BASE_TREE root = node(4, "root");
    root->addChild(root, node(5, "a"));
    pANTLR3_BASE_RECOGNIZER rec = walk(root);
    // Nothing is consumed yet, so the node ahead is the root. The copy has its type 4, and the
    // text names the requested type 5, IDENT.
    auto *missing = static_cast<pANTLR3_BASE_TREE>(CustomGetMissingSymbol(rec, input(), nullptr, 5, nullptr));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getType(missing), 4u);
    EXPECT_EQ(text(missing), "<missing IDENT>");
}

TEST_F(MissingSymbol, EmptyStreamGivesNull)
{
    // A nil root without children leaves no real node in the stream to copy, so the answer is null
    // rather than an empty placeholder.
    pANTLR3_BASE_RECOGNIZER rec = walk(static_cast<pANTLR3_BASE_TREE>(adaptor->nilNode(adaptor)));
    EXPECT_EQ(CustomGetMissingSymbol(rec, input(), nullptr, 6, nullptr), nullptr);
}

TEST(AntlrTextRange, TokenOffsetsCountFromTheStreamStart)
{
    const std::string text = "SELECT 1";
    // The stream reads the string's own memory, so text must outlive it.
    pANTLR3_INPUT_STREAM input = korvane::antlr::newInPlaceStream(text.data(), text.size(), true);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->data, (void *)text.data()); // in place, no copy
    EXPECT_EQ(input->istream->_LA(input->istream, 1), 'S');
    pANTLR3_TOKEN_FACTORY factory = antlr3TokenFactoryNew(input);
    pANTLR3_COMMON_TOKEN token = factory->newToken(factory);
    // Start and stop are addresses of characters, both inclusive. Here both point at the 1, seven
    // characters into the text, so the stored range is 7 to 7.
    token->setStartIndex(token, reinterpret_cast<ANTLR3_MARKER>(text.data() + 7));
    token->setStopIndex(token, reinterpret_cast<ANTLR3_MARKER>(text.data() + 7));
    korvane::antlr::storeTokenRange(input, token);
    const korvane::antlr::TextRange r = korvane::antlr::storedTokenRange(token);
    EXPECT_EQ(r.start, 7u);
    EXPECT_EQ(r.end, 7u);
    // The token belongs to the factory and is released with it.
    factory->close(factory);
    input->close(input);
}

} // namespace
