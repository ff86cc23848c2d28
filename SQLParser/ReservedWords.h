#pragma once

// The reserved words of each dialect for a server version (major * 10000 + minor * 100 + patch), from
// fixed tables with version thresholds, and the grammars' keyword helpers. Lists are sorted in
// case-insensitive byte order (the order of strcasecmp: the underscore sorts before letters) so that a
// lookup can search them by halving; the words belong to constant tables and live as long as the process.

#include "Common/ConnType.h"

#include <antlr3.h>

#include <vector>

struct ReservedWordLists
{
    std::vector<const char *> reserved;
    // PostgreSQL only: reserved words that may still name a function, and non-reserved words that may not.
    std::vector<const char *> reservedForFunc;
    std::vector<const char *> nonReservedNotForFunc;
};

// The lists of a dialect at a version; empty lists for a code other than 1 to 5.
ReservedWordLists reservedWordsFor(ConnType type, int version);

// The comparison the lists are sorted by: true when a sorts before b ignoring ASCII case.
bool mystrcasecmp(const char *a, const char *b);

// Whether a sorted list holds the word, ignoring case; false for null.
bool isWordInSortedList(const std::vector<const char *> &sorted, const char *word);

// Despite its name an equality test: the token's text equals text ignoring case. The grammars use it for
// words that are keywords only in some places.
bool strcasecmpLT(pANTLR3_COMMON_TOKEN token, const char *text);

// Adds each token type of the list (ended by -1) to the bitset; nothing for a null bitset.
void addKeywordsToSet(pANTLR3_BITSET set, ...);
