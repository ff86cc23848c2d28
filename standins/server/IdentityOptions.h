#pragma once

// The sequence options of an identity clause, GENERATED ... AS IDENTITY (options), as CREATE TABLE and
// ALTER TABLE ... MODIFY write them: each option given is kept, so that a MODIFY changes only those.

#include "standins/server/RewriterTokens.h"
#include "standins/wire/OraErrors.h"

#include <optional>
#include <string>
#include <vector>

namespace standin {

struct IdentityOptions
{
    std::optional<std::string> start, increment, minValue, maxValue, cache;
    std::optional<bool> cycle, order;
    bool limitValue = false; // START WITH LIMIT VALUE: after the highest value the column holds
};

// Reads the options between the parentheses at s[open] and s[close]; `alter` takes START WITH LIMIT VALUE,
// which only ALTER TABLE may write. Code 0, or the error the server answers.
OraError readIdentityOptions(const std::vector<Token> &t, const std::vector<size_t> &s, size_t open,
                             size_t close, bool alter, IdentityOptions *out);

} // namespace standin
