/*
 * Rewrites a token list before parsing so that the parser sees no conditional directives.
 * conditionallyCompiled() returns at once when no word starts with a dollar sign; otherwise
 * Directives copies the tokens, with copy() and branch() calling each other for nested $IFs, and
 * Conditions evaluates each static condition by recursive descent. Errors travel as a thrown
 * Failed, which conditionallyCompiled() turns into its false result. The release that conditions
 * compare with is shared by the whole process, so setServerRelease() has to run before the
 * compiles that depend on it.
 */
#include "standins/server/plsql/Conditional.h"

#include "standins/server/plsql/Parser.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace plsql {

namespace {

// Atomic, because one thread may set the release while another evaluates a condition.
std::atomic<int> g_release{190000};

// Thrown from any depth of the recursion and caught only in conditionallyCompiled(), so it does
// not leave this namespace's public functions.
struct Failed
{
    CompileError error;
};

// A static expression's value: NULL, a BOOLEAN, a number or a text.
struct Static
{
    enum Kind { Null, Bool, Number, Text } kind = Null;
    bool truth = false;
    double number = 0;
    std::string text;
};

// Each grammar level calls the next tighter one: OR, AND, NOT, comparison, then primary. The range
// is half open, but the token at m_end must exist too, since peek() reads it for an error's
// position. Tokens and unit name are held by reference and must outlive the object.
class Conditions
{
public:
    Conditions(const std::vector<Token> &t, size_t from, size_t to, const std::string &unit)
        : m_t(t), m_i(from), m_end(to), m_unit(unit)
    {
    }
    bool holds()
    {
        // Remembered so that a condition with leftover tokens, or one that yields a number or
        // text, is reported at its first token and not where parsing stopped.
        const size_t from = m_i;
        const Static v = disjunction();
        if (m_i != m_end || v.kind == Static::Number || v.kind == Static::Text) {
            m_i = std::min(m_i, from);
            fail();
        }
        // A NULL condition counts as not holding, so its branch is dropped without an error.
        return v.kind == Static::Bool && v.truth;
    }

private:
    const Token &peek() const { return m_t[m_i < m_end ? m_i : m_end]; }
    bool accept(const char *text)
    {
        if (m_i >= m_end || !m_t[m_i].is(text))
            return false;
        ++m_i;
        return true;
    }
    [[noreturn]] void fail() const
    {
        throw Failed{plsError(174, {peek().line, peek().column}, "a static boolean expression must be used")};
    }
    static Static truth(bool b)
    {
        Static s;
        s.kind = Static::Bool;
        s.truth = b;
        return s;
    }
    // Three-valued OR: TRUE OR NULL is TRUE, while FALSE OR NULL stays NULL. The right side is
    // evaluated even when the left is already TRUE, because its tokens have to be consumed for
    // holds() to reach m_end.
    Static disjunction()
    {
        Static v = conjunction();
        while (accept("OR")) {
            const Static w = conjunction();
            v = (v.kind == Static::Bool && v.truth) || (w.kind == Static::Bool && w.truth) ? truth(true)
                : v.kind == Static::Null || w.kind == Static::Null                         ? Static{}
                                                                                           : truth(false);
        }
        return v;
    }
    // Three-valued AND: FALSE AND NULL is FALSE, TRUE AND NULL is NULL. As with OR, both sides are
    // parsed whatever the first one gives.
    Static conjunction()
    {
        Static v = negation();
        while (accept("AND")) {
            const Static w = negation();
            v = (v.kind == Static::Bool && !v.truth) || (w.kind == Static::Bool && !w.truth) ? truth(false)
                : v.kind == Static::Null || w.kind == Static::Null                           ? Static{}
                                                                                             : truth(true);
        }
        return v;
    }
    // NOT binds looser than a comparison, so NOT a = b negates the whole comparison. NOT NULL
    // remains NULL.
    Static negation()
    {
        if (!accept("NOT"))
            return relation();
        const Static v = negation();
        return v.kind == Static::Bool ? truth(!v.truth) : Static{};
    }
    // Takes at most one comparison. In a = b = c the second operator is left unread, and holds()
    // then rejects the condition because m_i has not reached the end.
    Static relation()
    {
        const Static a = primary();
        if (accept("IS")) {
            const bool negated = accept("NOT");
            if (!accept("NULL"))
                fail();
            return truth((a.kind == Static::Null) != negated);
        }
        static const char *const ops[] = {"=", "<>", "!=", "<=", ">=", "<", ">"};
        for (const char *op : ops)
            if (accept(op)) {
                const Static b = primary();
                // Comparing with NULL gives NULL, even for NULL = NULL; only IS NULL and IS NOT
                // NULL answer TRUE or FALSE for it.
                if (a.kind == Static::Null || b.kind == Static::Null)
                    return {};
                const int c = a.kind == Static::Number && b.kind == Static::Number
                                  ? (a.number < b.number   ? -1
                                     : a.number > b.number ? 1
                                                           : 0)
                                  : a.text.compare(b.text);
                const std::string o = op;
                return truth(o == "="                 ? c == 0
                             : o == "<>" || o == "!=" ? c != 0
                             : o == "<"               ? c < 0
                             : o == ">"               ? c > 0
                             : o == "<="              ? c <= 0
                                                      : c >= 0);
            }
        return a;
    }
    Static primary()
    {
        if (m_i >= m_end)
            fail();
        // The token is consumed before it is classified, so the final else steps back to make the
        // error point at the token that fits nowhere.
        const Token &t = m_t[m_i++];
        Static v;
        if (t.is("(")) {
            v = disjunction();
            if (!accept(")"))
                fail();
        } else if (t.kind == Token::Number) {
            v.kind = Static::Number;
            v.number = strtod(t.text.c_str(), nullptr);
        } else if (t.kind == Token::String) {
            // An empty literal is NULL here, as in the database, so '' IS NULL holds.
            v.kind = t.text.empty() ? Static::Null : Static::Text;
            v.text = t.text;
        } else if (t.is("TRUE") || t.is("FALSE")) {
            v = truth(t.is("TRUE"));
        } else if (t.is("NULL")) {
        } else if (t.kind == Token::Word && t.text == "$$PLSQL_UNIT") {
            // The two known inquiry names must be tested before the general $$ case below, which
            // would otherwise read them as NULL.
            v.kind = m_unit.empty() ? Static::Null : Static::Text;
            v.text = m_unit;
        } else if (t.kind == Token::Word && t.text == "$$PLSQL_LINE") {
            v.kind = Static::Number;
            v.number = t.line;
        } else if (t.kind == Token::Word && t.text.rfind("$$", 0) == 0) {
            // An inquiry directive nobody set reads NULL.
        } else if (t.is("DBMS_DB_VERSION") && accept(".") && m_i < m_end) {
            v = version(m_t[m_i++].text);
        } else {
            --m_i;
            fail();
        }
        return v;
    }
    // VERSION, RELEASE and VER_LE_v[_r] of the release the server reports.
    Static version(const std::string &name)
    {
        const int reported = g_release.load();
        // The release is loaded once so that both parts come from the same value. For 122000 the
        // major is 122000 / 10000 = 12 and the minor is 122 % 10 = 2; for 190000 they are 19 and
        // 0.
        const int major = reported / 10000, minor = (reported / 1000) % 10;
        Static v;
        if (name == "VERSION" || name == "RELEASE") {
            v.kind = Static::Number;
            v.number = name == "VERSION" ? major : minor;
            return v;
        }
        if (name.rfind("VER_LE_", 0) != 0)
            fail();
        const std::string rest = name.substr(7);
        // VER_LE_12 has no second underscore and compares the major alone. VER_LE_12_1 splits into
        // 12 and 1: release 12.2 fails it because the majors match and 2 is greater than 1, while
        // any release 11 passes on the major.
        const size_t cut = rest.find('_');
        const int vMajor = atoi(rest.substr(0, cut).c_str());
        if (cut == std::string::npos)
            return truth(major <= vMajor);
        const int vMinor = atoi(rest.substr(cut + 1).c_str());
        return truth(major < vMajor || (major == vMajor && minor <= vMinor));
    }

    const std::vector<Token> &m_t;
    size_t m_i, m_end;
    const std::string &m_unit;
};

// Needs a list that ends with the parser's End token. That token is never part of a branch; it is
// copied last and also serves as the error position when a directive runs off the end.
class Directives
{
public:
    // unit: the name $$PLSQL_UNIT reads where the text does not say it (a trigger's body).
    Directives(const std::vector<Token> &t, const std::string &unit)
        : m_t(t), m_unit(unit.empty() ? unitName() : unit)
    {
    }

    std::vector<Token> kept()
    {
        std::vector<Token> out;
        const size_t end = m_t.size() - 1; // the End token stays last
        copy(0, end, out);
        out.push_back(m_t[end]);
        return out;
    }

private:
    static bool directive(const Token &t, const char *name)
    {
        return t.kind == Token::Word && t.text == name;
    }
    [[noreturn]] void fail(size_t at, int number, const std::string &text) const
    {
        throw Failed{plsError(number, {m_t[at].line, m_t[at].column}, text)};
    }
    // The next $THEN, $ELSIF, $ELSE or $END of this $IF (nested ones skipped), from `from`.
    size_t next(size_t from, size_t end) const
    {
        // $ERROR raises the depth as well as $IF, because both are closed by an $END. Without it,
        // the $END of an $ERROR inside a branch would be taken for the end of the branch.
        int depth = 0;
        for (size_t k = from; k < end; ++k) {
            if (directive(m_t[k], "$IF") || directive(m_t[k], "$ERROR"))
                ++depth;
            else if (directive(m_t[k], "$END") && depth > 0)
                --depth;
            else if (depth == 0 && (directive(m_t[k], "$THEN") || directive(m_t[k], "$ELSIF") ||
                                    directive(m_t[k], "$ELSE") || directive(m_t[k], "$END")))
                return k;
        }
        fail(from < end ? from : end, 103,
             "Encountered the symbol \"end-of-file\" when expecting one of the following:\n\n   $END");
    }
    // Copies [from, to) with directives resolved. Only kept branches come through here, so an
    // $ERROR in a dropped branch does not fail the compile.
    void copy(size_t from, size_t to, std::vector<Token> &out)
    {
        for (size_t k = from; k < to;) {
            const Token &t = m_t[k];
            if (directive(t, "$IF")) {
                k = branch(k, to, out);
            } else if (directive(t, "$ERROR")) {
                size_t end = k + 1;
                std::string text;
                for (; end < to && !directive(m_t[end], "$END"); ++end)
                    text += m_t[end].kind == Token::String ? m_t[end].text : "";
                fail(k, 179, "$ERROR: " + text);
            } else if (directive(t, "$$PLSQL_LINE") || directive(t, "$$PLSQL_UNIT")) {
                // The replacement keeps the position of the directive's token, so later errors
                // still point at the source. Other $$ names outside a condition pass through
                // unchanged.
                Token v = t;
                const bool line = t.text == "$$PLSQL_LINE";
                v.kind = line ? Token::Number : Token::String;
                v.text = line ? std::to_string(t.line) : m_unit;
                out.push_back(v);
                ++k;
            } else {
                out.push_back(t);
                ++k;
            }
        }
    }
    // $IF at `at`: copies the branch kept; answers where the $IF's $END ends.
    size_t branch(size_t at, size_t to, std::vector<Token> &out)
    {
        bool taken = false;
        size_t k = at;
        for (;;) {
            const Token &head = m_t[k];
            bool holds = !taken;
            size_t body = k + 1;
            if (!directive(head, "$ELSE")) {
                const size_t then = next(k + 1, to);
                if (!directive(m_t[then], "$THEN"))
                    fail(then, 103,
                         "Encountered the symbol \"" + m_t[then].text +
                             "\" when expecting one of the following:\n\n   $THEN");
                // The short circuit leaves conditions after the taken branch unevaluated, though
                // their $THEN is still required.
                holds = holds && Conditions(m_t, k + 1, then, m_unit).holds();
                body = then + 1;
            }
            const size_t end = next(body, to);
            if (holds) {
                copy(body, end, out);
                taken = true;
            }
            if (directive(m_t[end], "$END"))
                return end + 1;
            // A second $THEN in one branch, or anything but $END after $ELSE, is malformed.
            if (directive(m_t[end], "$THEN") || directive(head, "$ELSE"))
                fail(end, 103,
                     "Encountered the symbol \"" + m_t[end].text +
                         "\" when expecting one of the following:\n\n   $END");
            k = end;
        }
    }
    // The stored unit's name ($$PLSQL_UNIT); empty for an anonymous block.
    std::string unitName() const
    {
        for (size_t k = 0; k + 1 < m_t.size(); ++k) {
            if (m_t[k].is("BEGIN") || m_t[k].is("DECLARE"))
                return {};
            if (m_t[k].is("PROCEDURE") || m_t[k].is("FUNCTION") || m_t[k].is("PACKAGE") ||
                m_t[k].is("TYPE")) {
                size_t n = k + 1;
                if (m_t[n].is("BODY"))
                    ++n;
                if (n + 2 < m_t.size() && m_t[n + 1].is("."))
                    n += 2;
                return m_t[n].text;
            }
        }
        return {};
    }

    // Must stay declared before m_unit: the constructor may call unitName() while initialising
    // m_unit, and that reads m_t.
    const std::vector<Token> &m_t;
    std::string m_unit;
};

} // namespace

// Zero or a negative number leaves the release as it was.
void setServerRelease(int versionOfBanner)
{
    if (versionOfBanner > 0)
        g_release = versionOfBanner;
}

bool conditionallyCompiled(std::vector<Token> &tokens, CompileError *error, const std::string &unit)
{
    const bool any = std::any_of(tokens.begin(), tokens.end(), [](const Token &t) {
        return t.kind == Token::Word && t.text.size() > 1 && t.text[0] == '$';
    });
    if (!any)
        return true;
    try {
        // kept() builds a separate list, and the assignment happens only after it succeeds. On an
        // error the caller's tokens are therefore unchanged.
        tokens = Directives(tokens, unit).kept();
        return true;
    } catch (const Failed &f) {
        *error = f.error;
        return false;
    }
}

} // namespace plsql
