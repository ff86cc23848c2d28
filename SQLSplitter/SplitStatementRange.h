#pragma once

#include <stdint.h>

// One statement of a split text: byte offsets of its first and last character in the whole text (end
// inclusive); an empty statement has end == start - 1 (all ones when start is 0).
struct SplitStatementRange
{
    uint64_t start;
    uint64_t end;
};
