#include "standins/server/NumberOperands.h"

#include <map>

namespace standin {

namespace {

bool isPunct(const Token &t, std::initializer_list<const char *> texts)
{
    if (t.kind != Token::Punct)
        return false;
    for (const char *text : texts)
        if (t.text == text)
            return true;
    return false;
}

bool arithmeticOperator(const Token &t)
{
    return isPunct(t, {"+", "-", "*", "/"});
}

bool comparisonOperator(const Token &t)
{
    return isPunct(t, {"=", "<>", "!=", "^=", "<", ">", "<=", ">="});
}

// A number literal at solid k, its sign included, reading in the direction step.
bool numberAt(const std::vector<Token> &t, const std::vector<size_t> &s, size_t k, int step)
{
    if (k >= s.size())
        return false;
    if (step > 0 && isPunct(t[s[k]], {"-", "+"}))
        ++k;
    return k < s.size() && t[s[k]].kind == Token::Number;
}

// The text literal at solid k is where a number belongs. A typed literal (DATE '...', INTERVAL '1'
// DAY) is none.
bool textAsNumber(const std::vector<Token> &t, const std::vector<size_t> &s, size_t k)
{
    if (t[s[k]].kind != Token::String)
        return false;
    const bool hasBefore = k > 0, hasAfter = k + 1 < s.size();
    if (hasBefore &&
        (isWord(t[s[k - 1]], "DATE") || isWord(t[s[k - 1]], "TIMESTAMP") || isWord(t[s[k - 1]], "INTERVAL")))
        return false;
    if (hasAfter && t[s[k + 1]].kind == Token::Word &&
        (isWord(t[s[k + 1]], "DAY") || isWord(t[s[k + 1]], "YEAR") || isWord(t[s[k + 1]], "MONTH") ||
         isWord(t[s[k + 1]], "HOUR") || isWord(t[s[k + 1]], "MINUTE") || isWord(t[s[k + 1]], "SECOND")))
        return false;
    if ((hasBefore && arithmeticOperator(t[s[k - 1]])) || (hasAfter && arithmeticOperator(t[s[k + 1]])))
        return true;
    if (hasBefore && comparisonOperator(t[s[k - 1]]) && k >= 2 && numberAt(t, s, k - 2, -1))
        return true;
    return hasAfter && comparisonOperator(t[s[k + 1]]) && numberAt(t, s, k + 2, 1);
}

const char *const kCastNumberTypes[] = {"NUMBER",  "INTEGER", "INT",  "SMALLINT",      "DECIMAL",
                                        "NUMERIC", "FLOAT",   "REAL", "BINARY_DOUBLE", "BINARY_FLOAT"};

// CAST(operand AS a number type) at solid k: the solid range of the operand, or false.
bool castOperand(const std::vector<Token> &t, const std::vector<size_t> &s, size_t k, size_t *first,
                 size_t *last)
{
    if (!isWord(t[s[k]], "CAST") || k + 1 >= s.size() || t[s[k + 1]].text != "(")
        return false;
    const size_t close = pairOf(t, s, k + 1, 1);
    if (close >= s.size())
        return false;
    int depth = 0;
    for (size_t j = k + 2; j < close; ++j) {
        depth += t[s[j]].text == "(" ? 1 : t[s[j]].text == ")" ? -1 : 0;
        if (depth != 0 || !isWord(t[s[j]], "AS") || j + 1 >= close || j == k + 2)
            continue;
        for (const char *type : kCastNumberTypes)
            if (isWord(t[s[j + 1]], type)) {
                *first = k + 2;
                *last = j - 1;
                return true;
            }
        return false;
    }
    return false;
}

} // namespace

void rewriteNumberOperands(std::vector<Token> &t)
{
    const std::vector<size_t> s = solid(t);
    std::map<size_t, int> opens; // token index: wrappers opening before it
    CallEnds closes;             // token index: wrappers closing after it
    for (size_t k = 0; k < s.size(); ++k) {
        size_t first = 0, last = 0;
        if (textAsNumber(t, s, k)) {
            ++opens[s[k]];
            closes[s[k]].emplace_back();
        } else if (castOperand(t, s, k, &first, &last)) {
            ++opens[s[first]];
            closes[s[last]].emplace_back();
        }
    }
    wrapInCalls(t, kNumberOperandFunction, opens, closes);
}

} // namespace standin
