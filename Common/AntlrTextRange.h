#pragma once

// How the engine uses the ANTLR 3 C runtime (libantlr3c 3.4), decided once for every grammar and walker:
// - Input: antlr3StringStreamNew(text, ANTLR3_ENC_8BIT, size, name) reads the caller's buffer in place
//   (no copy); parsers get an upper-cased look-ahead of our own that folds ASCII letters only (the
//   runtime's setUcaseLA calls the locale's toupper, and in a Turkish locale "i" is no "I"), cutters keep
//   the look-ahead case-sensitive.
// - A character index (ANTLR3_MARKER) of an 8-bit stream is the character's address. Token user fields
//   are only 32 bits wide, so positions are never stored there as pointers: every grammar and walker
//   converts markers with the helpers below into byte offsets from the start of the stream's text
//   (streams are shorter than 4 GiB, so such an offset fits a user field).
// - Ranges and flags: a grammar stores an inclusive range on any token (SCOPE tokens included) through
//   storeRange (user1 = start, user2 = end) and an implicit-alias flag through storeFlag (user3). An end
//   not known yet is kOpenEnd, kept as all ones in the 32-bit field and widened back to all ones of 64
//   bits by storedTokenRange.
// - The 3.4 runtime has no consume-until-set macro: recovery code calls the recognizer's
//   consumeUntilSet(recognizer, set) directly.
// - Grammars are generated at build time (cmake/Antlr3.cmake); token numbers that callers depend on
//   come from a tokens file, never from declaration order.

#include <antlr3.h>

#include <cstdint>

namespace korvane::antlr {

// An inclusive byte range of the text; an empty range has end == start - 1.
struct TextRange
{
    uint64_t start = 0;
    uint64_t end = 0;
};

// Opens an in-place 8-bit stream over text[0, length); null when it cannot be created or the length
// does not fit the runtime's 32-bit count.
pANTLR3_INPUT_STREAM newInPlaceStream(const char *text, uint64_t length, bool upperCaseLookAhead);

// Offset of a character index from the first character of the stream.
inline uint64_t offsetOf(pANTLR3_INPUT_STREAM input, ANTLR3_MARKER marker)
{
    return static_cast<uint64_t>(marker - reinterpret_cast<ANTLR3_MARKER>(input->data));
}

// Offset range of a token (start to stop index, inclusive).
inline TextRange tokenRange(pANTLR3_INPUT_STREAM input, pANTLR3_COMMON_TOKEN token)
{
    return {offsetOf(input, token->getStartIndex(token)), offsetOf(input, token->getStopIndex(token))};
}

// Keeps a token's offsets in its 32-bit user fields (user1 = start, user2 = stop) for later walkers.
inline void storeTokenRange(pANTLR3_INPUT_STREAM input, pANTLR3_COMMON_TOKEN token)
{
    const TextRange r = tokenRange(input, token);
    token->user1 = static_cast<ANTLR3_UINT32>(r.start);
    token->user2 = static_cast<ANTLR3_UINT32>(r.end);
}

// The end of a range whose construct has not been read to its end.
constexpr uint64_t kOpenEnd = ~uint64_t{0};
constexpr ANTLR3_UINT32 kOpenEndField = ~ANTLR3_UINT32{0};

inline void storeRange(pANTLR3_COMMON_TOKEN token, uint64_t start, uint64_t end)
{
    token->user1 = static_cast<ANTLR3_UINT32>(start);
    token->user2 = end == kOpenEnd ? kOpenEndField : static_cast<ANTLR3_UINT32>(end);
}

inline TextRange storedTokenRange(pANTLR3_COMMON_TOKEN token)
{
    return {token->user1, token->user2 == kOpenEndField ? kOpenEnd : uint64_t{token->user2}};
}

inline void storeFlag(pANTLR3_COMMON_TOKEN token, uint32_t flag)
{
    token->user3 = flag;
}

inline uint32_t storedFlag(pANTLR3_COMMON_TOKEN token)
{
    return token->user3;
}

} // namespace korvane::antlr
