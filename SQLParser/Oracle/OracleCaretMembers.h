#pragma once

// What a completion at an offset of an Oracle package body needs of the text: the package's own
// declarations and the member that holds the offset. The candidates at an offset come from the scopes
// around it, and another member's procedures, functions and variables are never among them, so every
// other complete member can be left out of the parse. They are blanked in place (every byte but a line
// end becomes a blank), so every offset of the text stays where it was.

#include <cstddef>
#include <utility>
#include <vector>

// Blanks the complete members of a package body (CREATE [OR REPLACE] [EDITIONABLE | NONEDITIONABLE]
// PACKAGE BODY) that do not hold the offset; a forward declaration is left alone, and so is any text
// whose blocks the scan cannot pair (it then blanks nothing). Conditional compilation words are read as
// the grammar reads them, every branch's text after the other; a member that starts in one branch and
// ends in another blanks nothing. Text after the body's END (a statement typed after it, no "/" between)
// blanks every member for an offset in that text and nothing for one before it. Answers the number of
// members blanked.
size_t OracleBlankMembersAwayFrom(char *text, size_t length, size_t offset);

// The members OracleBlankMembersAwayFrom blanks for an offset in none of them, as begin and one-past-end
// offsets in text order; none when it would blank nothing there (text after the body's END included).
std::vector<std::pair<size_t, size_t>> OracleBlankableMembers(const char *text, size_t length);
