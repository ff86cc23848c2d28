#include "Common/CustomAntlrApiFuncs.h"

void CustomNoDisplayError(pANTLR3_BASE_RECOGNIZER, pANTLR3_UINT8 *) {}

namespace {

bool isSentinel(pANTLR3_COMMON_TREE_NODE_STREAM cns, pANTLR3_BASE_TREE node)
{
    return node == &cns->UP.baseTree || node == &cns->DOWN.baseTree || node == &cns->EOF_NODE.baseTree ||
           node == &cns->INVALID_NODE.baseTree;
}

} // namespace

void *CustomGetMissingSymbol(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_INT_STREAM istream,
                             pANTLR3_EXCEPTION, ANTLR3_UINT32 expectedTokenType, pANTLR3_BITSET_LIST)
{
    auto tns = static_cast<pANTLR3_TREE_NODE_STREAM>(istream->super);
    pANTLR3_COMMON_TREE_NODE_STREAM cns = tns->ctns;

    // Look back from the node ahead until a real node; the stream answers its invalid node for every
    // position before its first node, so the search ends there.
    pANTLR3_BASE_TREE node = static_cast<pANTLR3_BASE_TREE>(tns->_LT(tns, 1));
    for (ANTLR3_INT32 back = -1; node && isSentinel(cns, node); --back) {
        if (node == &cns->INVALID_NODE.baseTree)
            return nullptr;
        node = static_cast<pANTLR3_BASE_TREE>(tns->_LT(tns, back));
    }
    if (!node)
        return nullptr;

    auto *copy = static_cast<pANTLR3_BASE_TREE>(node->dupNode(node));
    pANTLR3_COMMON_TOKEN original = copy->getToken(copy);
    if (!original)
        return copy;
    // A copied node shares its token with the node it copies: the stand-in gets a token of its own (the
    // stream's adaptor frees it), so that naming it leaves the real node's text as it was.
    pANTLR3_COMMON_TOKEN token = cns->adaptor->createTokenFromToken(cns->adaptor, original);
    if (!token)
        return copy;
    token->strFactory = original->strFactory;
    token->input = original->input;
    token->setStartIndex(token, original->getStartIndex(original));
    token->setStopIndex(token, original->getStopIndex(original));
    token->user1 = original->user1;
    token->user2 = original->user2;
    token->user3 = original->user3;
    static_cast<pANTLR3_COMMON_TREE>(copy->super)->token = token;
    token->setText8(token, reinterpret_cast<pANTLR3_UINT8>(const_cast<char *>("<missing ")));
    pANTLR3_STRING text = token->getText(token);
    if (text) {
        if (recognizer->state->tokenNames)
            text->append8(text,
                          reinterpret_cast<const char *>(recognizer->state->tokenNames[expectedTokenType]));
        text->append8(text, ">");
    }
    return copy;
}
