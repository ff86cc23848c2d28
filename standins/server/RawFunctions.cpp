/*
 * Replaces the names of two UTL_RAW calls by the session's own functions and leaves their
 * arguments alone.
 */
#include "standins/server/RawFunctions.h"

namespace standin {

void rewriteRawFunctions(std::vector<Token> &t)
{
    const std::vector<size_t> s = solid(t);
    for (size_t k = 0; k + 3 < s.size(); ++k) {
        if (!isWord(t[s[k]], "UTL_RAW") || t[s[k + 1]].text != "." || t[s[k + 3]].text != "(" ||
            (k > 0 && t[s[k - 1]].text == "."))
            continue;
        const char *call = isWord(t[s[k + 2]], "CAST_TO_RAW")        ? "korvane_cast_to_raw"
                           : isWord(t[s[k + 2]], "CAST_TO_VARCHAR2") ? "korvane_cast_to_varchar2"
                                                                     : nullptr;
        if (!call)
            continue;
        // The tokens are blanked, not erased, so the indexes in s stay valid for the rest of the
        // scan.
        for (size_t j = s[k]; j <= s[k + 2]; ++j)
            t[j] = {Token::Space, ""};
        t[s[k]] = {Token::Word, call};
        k += 2;
    }
}

} // namespace standin
