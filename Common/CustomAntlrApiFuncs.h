#pragma once

#include <antlr3.h>

// Installed in every recognizer of the engine: recognition errors are never shown; recovery goes on.
void CustomNoDisplayError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8 *tokenNames);

// Installed in the tree walkers: a placeholder node copied from the nearest real node before the
// current position, with the text "<missing NAME>"; null when there is no such node.
void *CustomGetMissingSymbol(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_INT_STREAM istream,
                             pANTLR3_EXCEPTION e, ANTLR3_UINT32 expectedTokenType,
                             pANTLR3_BITSET_LIST follow);
