/*
 * Turns the tokens of a PARTITION BY clause into flat settings: the method, the key columns, the
 * number of partitions and, under keys from partitionKey, the values of each partition.
 * readPartitioning checks the clause from left to right and hands each entry of a partition list
 * to readPartition with its position, counted from 1. An error ends the reading at once; settings
 * can then be partly filled, and *next is set only on success.
 */
#include "standins/server/TablePartitions.h"

#include <cstdio>

namespace standin {

namespace {

// The text of the solid tokens s[first, last] with the blanks between them as written.
std::string writtenText(const std::vector<Token> &t, const std::vector<size_t> &s, size_t first, size_t last)
{
    std::string text;
    // s holds indexes into t, so walking t itself brings back the Space tokens between the solid
    // ones; each counts as one blank, whatever its text.
    for (size_t i = s[first]; i <= s[last]; ++i)
        text += t[i].kind == Token::Space ? std::string(" ") : t[i].text;
    return text;
}

// One partition of the list, solid s[from, end): PARTITION [name] [VALUES LESS THAN (...) | VALUES
// (...)] and its segment clauses.
OraError readPartition(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from, size_t end,
                       const std::string &method, int position, TableSettings *settings)
{
    const auto word = [&](size_t k, const char *w) { return k < end && isWord(t[s[k]], w); };
    if (!word(from, "PARTITION"))
        return oraError(14004);
    size_t k = from + 1;
    std::string name;
    // VALUES and TABLESPACE begin the next clause and are not taken as the name, so the third
    // partition, when written without one, becomes SYS_P3.
    if (k < end && isName(t[s[k]]) && !word(k, "VALUES") && !word(k, "TABLESPACE")) {
        name = identifierName(t[s[k]]);
        ++k;
    } else {
        name = "SYS_P" + std::to_string(position);
    }
    std::string high;
    if (method == "RANGE") {
        if (!word(k, "VALUES") || !word(k + 1, "LESS") || !word(k + 2, "THAN"))
            return oraError(905);
        k += 3;
    } else if (method == "LIST") {
        if (!word(k, "VALUES"))
            return oraError(905);
        ++k;
    }
    if (method != "HASH") {
        if (k >= end || t[s[k]].text != "(")
            return oraError(906);
        const size_t close = closingParenthesis(t, s, k);
        if (close >= end)
            return oraError(907);
        // Empty parentheses are refused here, which also gives writtenText a first token that is
        // not past the last.
        if (close == k + 1)
            return oraError(936);
        high = writtenText(t, s, k + 1, close - 1);
        k = close + 1;
    }
    // The clauses are read into a map of their own, so a bad one leaves no keys of this partition
    // behind, and only the five columns listed below are carried over.
    TableSettings segment;
    if (const OraError e = readTableClauses(t, s, k, end, false, &segment); e.code)
        return e;
    (*settings)[partitionKey(position, "PARTITION_NAME")] = name;
    (*settings)[partitionKey(position, "HIGH_VALUE")] = high;
    for (const char *column : {"TABLESPACE_NAME", "LOGGING", "COMPRESSION", "PCT_FREE", "INI_TRANS"})
        if (segment.count(column))
            (*settings)[partitionKey(position, column)] = segment[column];
    return {};
}

} // namespace

std::string partitionKey(int position, const char *column)
{
    // The position is padded to three digits so that keys sort in partition order up to 999:
    // position 2 gives PARTITION.002.HIGH_VALUE, which comes before PARTITION.010.HIGH_VALUE.
    char key[64];
    snprintf(key, sizeof key, "PARTITION.%03d.%s", position, column);
    return key;
}

OraError readPartitioning(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from, size_t end,
                          TableSettings *settings, size_t *next)
{
    const auto word = [&](size_t k, const char *w) { return k < end && isWord(t[s[k]], w); };
    size_t k = from;
    std::string method;
    for (const char *m : {"RANGE", "LIST", "HASH"})
        if (word(k, m))
            method = m;
    if (method.empty())
        return word(k, "REFERENCE") || word(k, "SYSTEM") ? oraError(3001) : oraError(922);
    ++k;
    if (k >= end || t[s[k]].text != "(")
        return oraError(906);
    const size_t keyClose = closingParenthesis(t, s, k);
    if (keyClose >= end)
        return oraError(907);
    std::string key;
    int keys = 0;
    for (size_t j = k + 1; j < keyClose; ++j) {
        // Anything but names and commas, such as the parenthesis of a function call, answers 904
        // with that token.
        if (t[s[j]].text == ",")
            continue;
        if (!isName(t[s[j]]))
            return oraError(904, {t[s[j]].text});
        key += (key.empty() ? "" : ",") + identifierName(t[s[j]]);
        ++keys;
    }
    if (keys == 0 || (method == "LIST" && keys > 16))
        return oraError(936);
    (*settings)["PARTITIONED"] = "YES";
    (*settings)["PARTITION.TYPE"] = method;
    (*settings)["PARTITION.KEY"] = key;
    k = keyClose + 1;
    if (method == "RANGE" && word(k, "INTERVAL")) {
        if (k + 1 >= end || t[s[k + 1]].text != "(")
            return oraError(906);
        const size_t close = closingParenthesis(t, s, k + 1);
        if (close >= end)
            return oraError(907);
        (*settings)["PARTITION.INTERVAL"] = writtenText(t, s, k + 2, close - 1);
        k = close + 1;
    }
    if (word(k, "SUBPARTITION"))
        return oraError(3001);
    int count = 0;
    if (method == "HASH" && word(k, "PARTITIONS")) {
        if (k + 1 >= end || t[s[k + 1]].kind != Token::Number)
            return oraError(2000, {"number"});
        count = std::stoi(t[s[k + 1]].text);
        for (int p = 1; p <= count; ++p)
            (*settings)[partitionKey(p, "PARTITION_NAME")] = "SYS_P" + std::to_string(p);
        k += 2;
        if (word(k, "STORE") && word(k + 1, "IN")) {
            const size_t close = closingParenthesis(t, s, k + 2);
            if (close >= end)
                return oraError(907);
            // The tablespaces go round the partitions.
            std::vector<std::string> spaces;
            for (size_t j = k + 3; j < close; ++j)
                if (isName(t[s[j]]))
                    spaces.push_back(identifierName(t[s[j]]));
            // With four partitions and STORE IN (A, B), p - 1 runs from 0 to 3 and the remainder
            // by 2 gives A, B, A, B.
            for (int p = 1; p <= count && !spaces.empty(); ++p)
                (*settings)[partitionKey(p, "TABLESPACE_NAME")] = spaces[size_t(p - 1) % spaces.size()];
            k = close + 1;
        }
    } else if (k < end && t[s[k]].text == "(") {
        const size_t close = closingParenthesis(t, s, k);
        if (close >= end)
            return oraError(907);
        size_t item = k + 1;
        int depth = 0;
        // Only commas at depth 0 part the entries, so the one in VALUES (1, 2) does not. The last
        // entry has no comma after it; the list's own closing parenthesis takes depth to -1, hence
        // the separate test for j == close.
        for (size_t j = k + 1; j <= close; ++j) {
            depth += t[s[j]].text == "(" ? 1 : t[s[j]].text == ")" ? -1 : 0;
            if ((depth == 0 && t[s[j]].text == ",") || j == close) {
                if (const OraError e = readPartition(t, s, item, j, method, ++count, settings); e.code)
                    return e;
                item = j + 1;
            }
        }
        k = close + 1;
    } else if (method == "HASH") {
        count = 1; // one partition when none is named
        (*settings)[partitionKey(1, "PARTITION_NAME")] = "SYS_P1";
    } else {
        // RANGE and LIST need a written partition list; only HASH can do without.
        return oraError(906);
    }
    (*settings)["PARTITION.COUNT"] = std::to_string(count);
    *next = k;
    return {};
}

} // namespace standin
