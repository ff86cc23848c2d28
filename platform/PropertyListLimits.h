#pragma once

#include <cstddef>

// What a property list may hold before libplist reads it. libplist asserts on a string holding a
// NUL byte and recurses once per nested container, so such data is refused as corrupt before it
// gets there: an XML list holding a NUL byte or nested deeper than kPlistMaxDepth containers, a
// binary list whose object table does not hold together, refers in a cycle, nests deeper than
// kPlistMaxDepth or holds a string with a NUL character.
constexpr int kPlistMaxDepth = 512;

// nulInValues: a binary list's string values may hold a NUL (read by their length, for a reader that
// judges such a value itself); dictionary keys never may.
bool PlistWithinLimits(const char *data, size_t size, bool nulInValues = false);
