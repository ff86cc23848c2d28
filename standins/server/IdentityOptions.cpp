/*
 * Reads the options of an identity clause in one pass over the tokens and sets a field for an
 * option that carries a setting. Numbers stay text and are not checked for range here. An unknown
 * word ends the reading with ORA-00933 and a missing number with ORA-02000, in which case the
 * output may already hold the options read before it.
 */
#include "standins/server/IdentityOptions.h"

namespace standin {

OraError readIdentityOptions(const std::vector<Token> &t, const std::vector<size_t> &s, size_t open,
                             size_t close, bool alter, IdentityOptions *out)
{
    // The positions index s, not t. A pass takes at least one token, so the loop ends, and an
    // option written twice keeps its last value.
    for (size_t o = open + 1; o < close;) {
        // Takes an optional sign and a number: - 5 is kept as "-5", + 5 as "5". When no number
        // follows, the field stays as it was.
        const auto number = [&](std::optional<std::string> *value) {
            std::string n;
            if (o < close && (t[s[o]].text == "-" || t[s[o]].text == "+"))
                n = t[s[o++]].text == "-" ? "-" : "";
            if (o >= close || t[s[o]].kind != Token::Number)
                return false;
            *value = n + t[s[o++]].text;
            return true;
        };
        const Token &option = t[s[o++]];
        bool ok = true;
        if (isWord(option, "START") && o < close && isWord(t[s[o]], "WITH")) {
            ++o;
            if (o + 1 < close && isWord(t[s[o]], "LIMIT") && isWord(t[s[o + 1]], "VALUE")) {
                if (!alter)
                    return oraError(933);
                out->limitValue = true;
                o += 2;
            } else {
                ok = number(&out->start);
            }
        } else if (isWord(option, "INCREMENT") && o < close && isWord(t[s[o]], "BY")) {
            ++o, ok = number(&out->increment);
        } else if (isWord(option, "MAXVALUE")) {
            ok = number(&out->maxValue);
        } else if (isWord(option, "MINVALUE")) {
            ok = number(&out->minValue);
        } else if (isWord(option, "CACHE")) {
            ok = number(&out->cache);
        } else if (isWord(option, "NOCACHE")) {
            out->cache = "0";
        } else if (isWord(option, "CYCLE") || isWord(option, "NOCYCLE")) {
            out->cycle = isWord(option, "CYCLE");
        } else if (isWord(option, "ORDER") || isWord(option, "NOORDER")) {
            // START without WITH and INCREMENT without BY match no branch above and end in the
            // ORA-00933 below.
            out->order = isWord(option, "ORDER");
        } else if (!isWord(option, "NOMAXVALUE") && !isWord(option, "NOMINVALUE") &&
                   !isWord(option, "KEEP") && !isWord(option, "NOKEEP") && !isWord(option, "SCALE") &&
                   !isWord(option, "NOSCALE") && !isWord(option, "EXTEND") && !isWord(option, "NOEXTEND")) {
            // KEEP, SCALE and EXTEND (from 18c) change nothing a single session sees.
            return oraError(933);
        }
        if (!ok)
            return oraError(2000, {"number"});
    }
    return {};
}

} // namespace standin
