#include "standins/server/MergeStatements.h"

#include "standins/server/RewriterTokens.h"

#include <utility>

namespace standin {

namespace {

// A stretch of the statement as written, with the MERGE's binds it holds.
struct Piece
{
    std::string text;
    std::vector<size_t> binds;
    Piece &operator+=(const Piece &o)
    {
        text += o.text;
        binds.insert(binds.end(), o.binds.begin(), o.binds.end());
        return *this;
    }
    friend Piece operator+(Piece a, const Piece &b) { return a += b; }
    friend Piece operator+(Piece a, const char *b) { return a += Piece{b, {}}; }
    friend Piece operator+(const char *a, const Piece &b) { return Piece{a, {}} + b; }
};

class MergeReader
{
public:
    explicit MergeReader(const std::string &sql) : m_t(tokenize(sql)), m_s(solid(m_t))
    {
        size_t bind = 0;
        for (const Token &t : m_t)
            m_bindAt.push_back(t.kind == Token::Bind ? bind++ : bind);
    }

    bool isMerge() const { return m_s.size() > 1 && word(0, "MERGE") && word(1, "INTO"); }

    MergePlan plan()
    {
        MergePlan p;
        p.isMerge = true;
        m_k = 2;
        const Piece target = dottedName();
        const Piece targetAlias = alias("USING");
        if (target.text.empty() || !take("USING"))
            return missingKeyword();
        Piece source;
        if (at("(")) {
            const size_t close = pairOf(m_t, m_s, m_k, 1);
            if (close >= m_s.size())
                return missingKeyword();
            source = piece(m_k, close + 1);
            m_k = close + 1;
        } else {
            source = dottedName();
        }
        const Piece sourceAlias = alias("ON");
        if (source.text.empty())
            return missingKeyword();
        // The condition stands in parentheses; without them the server misses its ON.
        if (!take("ON") || !at("("))
            return {true, oraError(969), {}};
        const size_t close = pairOf(m_t, m_s, m_k, 1);
        if (close >= m_s.size())
            return missingKeyword();
        const Piece on = piece(m_k, close + 1);
        const Piece &targetName = targetAlias.text.empty() ? target : targetAlias;
        const std::vector<std::string> onNames = targetColumnsIn(m_k, close, lastName(targetName));
        m_k = close + 1;
        std::vector<std::pair<std::string, Piece>> sets;
        Piece updateWhere, columns, values, insertWhere;
        bool update = false, insert = false;
        while (take("WHEN")) {
            const bool notMatched = take("NOT");
            if (!take("MATCHED") || !take("THEN"))
                return missingKeyword();
            if (!notMatched && !update && take("UPDATE") && take("SET")) {
                update = true;
                do {
                    const size_t from = m_k;
                    while (m_k < m_s.size() && !at("="))
                        ++m_k;
                    if (m_k == from || !take("="))
                        return missingKeyword();
                    // SET alias.column: the column alone.
                    const std::string column = identifierName(m_t[m_s[m_k - 2]]);
                    for (const std::string &n : onNames)
                        if (n == column)
                            return columnOfOn(targetName, column);
                    sets.emplace_back(column, clause({",", "WHERE", "DELETE", "WHEN"}));
                } while (take(","));
                if (take("WHERE"))
                    updateWhere = "(" + clause({"DELETE", "WHEN"}) + ")";
                if (at("DELETE"))
                    return {true, oraError(3001), {}};
            } else if (notMatched && !insert && take("INSERT")) {
                insert = true;
                if (at("(")) {
                    const size_t end = pairOf(m_t, m_s, m_k, 1);
                    columns = " " + piece(m_k, end + 1);
                    m_k = end + 1;
                }
                if (!take("VALUES") || !at("("))
                    return missingKeyword();
                const size_t end = pairOf(m_t, m_s, m_k, 1);
                if (end >= m_s.size())
                    return missingKeyword();
                values = piece(m_k + 1, end);
                m_k = end + 1;
                if (take("WHERE"))
                    insertWhere = " AND (" + clause({"WHEN"}) + ")";
            } else {
                return missingKeyword();
            }
        }
        if (m_k != m_s.size() || (!update && !insert))
            return missingKeyword();
        const Piece targetRef = target + (targetAlias.text.empty() ? Piece{} : " " + targetAlias);
        const Piece fromSource = " FROM " + source + (sourceAlias.text.empty() ? Piece{} : " " + sourceAlias);
        const Piece matched = " WHERE " + on + (updateWhere.text.empty() ? Piece{} : " AND " + updateWhere);
        if (update) {
            p.steps.push_back(step(MergeStep::StableCheck, "SELECT COUNT(*) FROM " + targetRef +
                                                               " WHERE (SELECT COUNT(*)" + fromSource +
                                                               matched + ") > 1"));
            Piece sql = "UPDATE " + targetRef + " SET ";
            for (size_t i = 0; i < sets.size(); ++i)
                sql += Piece{(i ? ", " : "") + quotedIdentifier(sets[i].first) + " = (SELECT ", {}} +
                       sets[i].second + fromSource + matched + ")";
            p.steps.push_back(
                step(MergeStep::Update, sql + " WHERE EXISTS (SELECT 1" + fromSource + matched + ")"));
        }
        if (insert)
            p.steps.push_back(step(MergeStep::Insert, "INSERT INTO " + target + columns + " SELECT " +
                                                          values + fromSource +
                                                          " WHERE NOT EXISTS (SELECT 1 FROM " + targetRef +
                                                          " WHERE " + on + ")" + insertWhere));
        return p;
    }

private:
    static MergeStep step(MergeStep::Kind kind, const Piece &p) { return {kind, p.text, p.binds}; }
    static MergePlan missingKeyword() { return {true, oraError(905), {}}; }
    // The last name of a dotted name, as stored.
    static std::string lastName(const Piece &name)
    {
        const std::vector<Token> t = tokenize(name.text.substr(name.text.rfind('.') + 1));
        return t.empty() ? std::string() : identifierName(t.front());
    }
    static MergePlan columnOfOn(const Piece &table, const std::string &column)
    {
        return {true,
                {38104, "ORA-38104: Columns referenced in the ON Clause cannot be updated: " +
                            quotedIdentifier(lastName(table)) + "." + quotedIdentifier(column)},
                {}};
    }

    bool word(size_t k, const char *w) const { return k < m_s.size() && isWord(m_t[m_s[k]], w); }
    bool at(const char *w) const
    {
        return m_k < m_s.size() && (isWord(m_t[m_s[m_k]], w) || m_t[m_s[m_k]].text == w);
    }
    bool take(const char *w)
    {
        if (!at(w))
            return false;
        ++m_k;
        return true;
    }
    // The statement from solid token `from` to before `to`, blanks as written.
    Piece piece(size_t from, size_t to) const
    {
        Piece p;
        if (from >= to)
            return p;
        for (size_t i = m_s[from]; i <= m_s[to - 1]; ++i) {
            p.text += m_t[i].written.empty() ? m_t[i].text : m_t[i].written;
            if (m_t[i].kind == Token::Bind)
                p.binds.push_back(m_bindAt[i]);
        }
        return p;
    }
    Piece dottedName()
    {
        const size_t from = m_k;
        while (m_k < m_s.size() && isName(m_t[m_s[m_k]]) && !at("USING") && !at("ON")) {
            ++m_k;
            if (!take("."))
                break;
        }
        return piece(from, m_k);
    }
    Piece alias(const char *next)
    {
        if (m_k >= m_s.size() || !isName(m_t[m_s[m_k]]) || at(next))
            return {};
        ++m_k;
        return piece(m_k - 1, m_k);
    }
    // A clause up to the next of the words at the top level of parentheses, or the end.
    Piece clause(std::initializer_list<const char *> words)
    {
        const size_t from = m_k;
        int depth = 0;
        for (; m_k < m_s.size(); ++m_k) {
            const std::string &text = m_t[m_s[m_k]].text;
            depth += text == "(" ? 1 : text == ")" ? -1 : 0;
            if (depth != 0)
                continue;
            bool ends = false;
            for (const char *w : words)
                ends = ends || at(w);
            if (ends)
                break;
        }
        return piece(from, m_k);
    }
    // The target's columns a condition names: unqualified, or qualified by the target's name.
    std::vector<std::string> targetColumnsIn(size_t from, size_t to, const std::string &target) const
    {
        std::vector<std::string> names;
        for (size_t k = from; k < to; ++k) {
            if (!isName(m_t[m_s[k]]) || (k + 1 < to && m_t[m_s[k + 1]].text == "."))
                continue;
            const bool qualified = k >= from + 2 && m_t[m_s[k - 1]].text == ".";
            if (!qualified || identifierName(m_t[m_s[k - 2]]) == target)
                names.push_back(identifierName(m_t[m_s[k]]));
        }
        return names;
    }

    std::vector<Token> m_t;
    std::vector<size_t> m_s;
    std::vector<size_t> m_bindAt; // per token: the binds before it
    size_t m_k = 0;
};

} // namespace

MergePlan planMerge(const std::string &sql)
{
    MergeReader reader(sql);
    if (!reader.isMerge())
        return {};
    return reader.plan();
}

} // namespace standin
