#include "standins/server/DatetimeCasts.h"

namespace standin {

void rewriteDatetimeCasts(std::vector<Token> &t)
{
    const std::vector<size_t> s = solid(t);
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        if (!isWord(t[s[k]], "CAST") || t[s[k + 1]].text != "(")
            continue;
        const size_t close = pairOf(t, s, k + 1, 1);
        if (close >= s.size())
            continue;
        // The AS at the CAST's own level: the type runs from after it to the closing parenthesis.
        int depth = 0;
        size_t as = 0;
        for (size_t j = k + 2; j < close && !as; ++j) {
            depth += t[s[j]].text == "(" ? 1 : t[s[j]].text == ")" ? -1 : 0;
            if (depth == 0 && isWord(t[s[j]], "AS"))
                as = j;
        }
        if (!as || as + 1 >= close || !isWord(t[s[as + 1]], "TIMESTAMP"))
            continue;
        t[s[as + 1]].text = "TEXT";
        for (size_t i = s[as + 1] + 1; i < s[close]; ++i)
            t[i].text.clear();
    }
}

} // namespace standin
