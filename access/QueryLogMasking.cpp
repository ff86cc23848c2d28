// Secrets in a statement, found on its tokens with the comments left out, so that no comment, line
// break or missing blank between the words hides one: the values of IDENTIFIED BY (and REPLACE), the
// password arguments of the credential procedures, the password of a CONNECT user/password@database, and all
// of these inside string literals (dynamic SQL, its doubled quotes read as one), where a literal that ends
// before its value is known takes the next operand of its concatenation along.

#include "access/QueryLog.h"

#include "Common/OracleAltQuote.h"
#include "Common/ServerType.h"
#include "model/format/OracleCodeTokens.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

const QByteArray kMask = "********";

// An argument of a procedure call: its place when the arguments go by position, its name when named.
struct ArgumentPlace
{
    int position;
    std::initializer_list<const char *> names;
};
// The procedures that take a secret argument. A procedure that sets one of several attributes takes a
// secret only when its attribute argument is one of the literals named.
struct CredentialProcedure
{
    const char *package;
    const char *procedure;
    ArgumentPlace secret;
    ArgumentPlace attribute = {-1, {}};
    std::initializer_list<const char *> secretAttributes = {};
};
const CredentialProcedure kCredentialProcedures[] = {
    {"DBMS_CREDENTIAL", "CREATE_CREDENTIAL", {2, {"PASSWORD", "PRIVATE_KEY"}}},
    {"DBMS_CREDENTIAL", "UPDATE_CREDENTIAL", {2, {"VALUE"}}},
    {"DBMS_SCHEDULER", "CREATE_CREDENTIAL", {2, {"PASSWORD"}}},
    {"DBMS_SCHEDULER", "SET_ATTRIBUTE", {2, {"VALUE"}}, {1, {"ATTRIBUTE"}}, {"PASSWORD"}},
};
// Dynamic SQL inside dynamic SQL is looked into this deep.
constexpr int kLiteralDepth = 4;

struct Token
{
    QByteArray text;
    size_t start;
    size_t end;

    bool is(const char *word) const { return text.compare(word, Qt::CaseInsensitive) == 0; }
    // The length of the opener of a string literal: 1 for '...', 3 or 4 for q'[...]' and nq'[...]'.
    qsizetype literalOpener() const
    {
        if (text.startsWith('\''))
            return 1;
        const size_t quote = oraclequote::openerLength(text.cbegin(), text.cend());
        return quote > 0 && qsizetype(quote) < text.size() ? qsizetype(quote) + 1 : 0;
    }
    bool isLiteral() const { return literalOpener() > 0; }
    bool isQuoted() const { return text.startsWith('"') || isLiteral(); }
    // Whether the literal ends with its closing quote (the closing delimiter and quote of q'[...]').
    bool literalClosed() const
    {
        const qsizetype opener = literalOpener();
        if (opener == 1)
            return text.size() >= 2 && text.endsWith('\'');
        const char closer = char(oraclequote::closerOf(static_cast<unsigned char>(text[opener - 1])));
        return text.size() >= opener + 2 && text.endsWith(QByteArray(1, closer) + '\'');
    }
};

// The characters that end an unquoted value, also where no blank comes before them (the "]" of an
// alternative quote q'[...]').
bool EndsValue(const Token &token)
{
    for (const char *end : {";", ",", "(", ")", "|", "]"})
        if (token.is(end))
            return true;
    return false;
}

class SecretFinder
{
public:
    SecretFinder(const QByteArray &bytes, int depth) : m_depth(depth)
    {
        VisitOracleCodeTokens(bytes, kServerTypeOracle,
                              [this](const QByteArray &text, size_t start, size_t end) {
                                  m_tokens.push_back({text, start, end});
                                  return true;
                              });
    }

    // The byte ranges to mask, and whether the text ended where a secret was still to come.
    std::vector<std::pair<size_t, size_t>> find(bool *dangling)
    {
        for (size_t i = 0; i < m_tokens.size(); ++i) {
            if (isStatementStart(i) && (at(i).is("CONNECT") || at(i).is("CONN")))
                connectPassword(i + 1);
            if (at(i).is("IDENTIFIED") && at(i + 1).is("BY"))
                identifiedBy(i + 2);
            if (at(i + 1).is(".") && at(i + 3).is("("))
                for (const CredentialProcedure &procedure : kCredentialProcedures)
                    if (at(i).is(procedure.package) && at(i + 2).is(procedure.procedure))
                        credentialArguments(i + 2, procedure);
            if (at(i).isLiteral())
                i = literal(i);
        }
        if (dangling)
            *dangling = m_dangling;
        return m_ranges;
    }

private:
    const Token &at(size_t i) const
    {
        static const Token none{{}, 0, 0};
        return i < m_tokens.size() ? m_tokens[i] : none;
    }
    bool exists(size_t i) const { return i < m_tokens.size(); }
    bool adjacent(size_t i) const { return exists(i) && i > 0 && m_tokens[i].start == m_tokens[i - 1].end; }
    bool isStatementStart(size_t i) const { return i == 0 || at(i - 1).is(";"); }

    // Masks the value starting at token i: one quoted token, or the run of tokens with no blank
    // between them; answers the token after it.
    size_t value(size_t i)
    {
        if (!exists(i) || EndsValue(at(i))) {
            m_dangling = m_dangling || !exists(i);
            return i;
        }
        size_t last = i;
        if (!at(i).isQuoted()) {
            while (adjacent(last + 1) && !EndsValue(at(last + 1)))
                ++last;
        } else if (at(i).isLiteral() ? !at(i).literalClosed()
                                     : at(i).text.size() < 2 || !at(i).text.endsWith(at(i).text.front())) {
            m_dangling = true; // a quote the text does not close
        }
        m_ranges.emplace_back(at(i).start, at(last).end);
        return last + 1;
    }

    void identifiedBy(size_t i)
    {
        // VALUES before a literal is the clause's older form; otherwise it is the password itself.
        if (at(i).is("VALUES") && at(i + 1).isLiteral())
            ++i;
        const size_t after = value(i);
        if (at(after).is("REPLACE"))
            value(after + 1);
    }

    void connectPassword(size_t i)
    {
        while (exists(i) && !at(i).is("/") && !at(i).is(";"))
            ++i;
        if (!at(i).is("/") || !adjacent(i + 1) || at(i + 1).is("@"))
            return;
        size_t last = i + 1;
        if (!at(last).isQuoted()) {
            while (adjacent(last + 1) && !at(last + 1).is("@") && !EndsValue(at(last + 1)))
                ++last;
        }
        m_ranges.emplace_back(at(i + 1).start, at(last).end);
    }

    // One argument of a call: the tokens of its value, and its name when it is given by name.
    struct Argument
    {
        int position;
        const Token *name;
        size_t first;
        size_t end;

        bool isAt(const ArgumentPlace &place) const
        {
            if (!name)
                return position == place.position;
            return std::any_of(place.names.begin(), place.names.end(),
                               [this](const char *word) { return name->is(word); });
        }
    };

    // The arguments of a credential procedure, by position or by name.
    void credentialArguments(size_t name, const CredentialProcedure &procedure)
    {
        std::vector<Argument> arguments;
        int depth = 0;
        size_t first = name + 2;
        size_t i = name + 1;
        for (; exists(i); ++i) {
            if (at(i).is("("))
                ++depth;
            const bool closes = at(i).is(")") && --depth == 0;
            if ((at(i).is(",") && depth == 1) || closes) {
                arguments.push_back(argument(first, i, int(arguments.size())));
                first = i + 1;
            }
            if (closes || depth == 0)
                break;
        }
        if (!exists(i))
            arguments.push_back(argument(first, m_tokens.size(), int(arguments.size())));
        if (!setsSecretAttribute(arguments, procedure))
            return;
        for (const Argument &argument : arguments)
            if (argument.isAt(procedure.secret) && argument.first < argument.end) {
                m_ranges.emplace_back(at(argument.first).start, at(argument.end - 1).end);
                if (argument.end == argument.first + 1 && !at(argument.first).isQuoted())
                    valuesGivenTo(at(argument.first));
            }
    }

    // A variable handed over as the secret holds it from where it is given its value: ":=" or
    // DEFAULT after its name in its declaration (its type between) or in an assignment.
    void valuesGivenTo(const Token &variable)
    {
        constexpr size_t kDeclarationTokens = 12;
        for (size_t k = 0; k < m_tokens.size(); ++k) {
            if (!at(k).is(variable.text.constData()) || at(k - 1).is(".") || (k > 0 && at(k - 1).is("=")))
                continue;
            for (size_t j = k + 1; exists(j) && j <= k + kDeclarationTokens; ++j) {
                if (at(j).is(";") || at(j).is("=") || at(j).is(",") || at(j).is("|") || at(j).isLiteral())
                    break;
                const size_t assigned = at(j).is(":=")                       ? j + 1
                                        : at(j).is(":") && at(j + 1).is("=") ? j + 2
                                        : at(j).is("DEFAULT")                ? j + 1
                                                                             : 0;
                if (assigned != 0) {
                    value(assigned);
                    break;
                }
            }
        }
    }

    Argument argument(size_t first, size_t end, int position) const
    {
        if (end - first > 3 && at(first + 1).is("=") && at(first + 2).is(">"))
            return {position, &at(first), first + 3, end};
        return {position, nullptr, first, end};
    }

    // Whether the attribute argument, where the procedure has one, names a secret; an attribute that is
    // no literal (a variable) may name one too.
    bool setsSecretAttribute(const std::vector<Argument> &arguments,
                             const CredentialProcedure &procedure) const
    {
        if (procedure.attribute.position < 0)
            return true;
        for (const Argument &argument : arguments) {
            if (!argument.isAt(procedure.attribute))
                continue;
            const Token &value = at(argument.first);
            if (argument.end != argument.first + 1 || value.literalOpener() != 1 || !value.literalClosed())
                return true;
            const QByteArray attribute = value.text.mid(1, value.text.size() - 2).trimmed();
            return std::any_of(
                procedure.secretAttributes.begin(), procedure.secretAttributes.end(),
                [&attribute](const char *word) { return attribute.compare(word, Qt::CaseInsensitive) == 0; });
        }
        return true;
    }

    // A literal is searched as a text of its own; one that ends before its secret is known hands
    // the secret on to the operand after the next ||. A quote written twice inside '...' comes as the
    // end of one literal token and the start of the next with no blank between: the run is one
    // literal, and each doubled quote one quote of its text. Answers the literal's last token.
    size_t literal(size_t i)
    {
        size_t last = i;
        const qsizetype opener = at(i).literalOpener();
        if (opener == 1) {
            while (adjacent(last + 1) && at(last + 1).text.startsWith('\''))
                ++last;
        }
        if (m_depth >= kLiteralDepth)
            return last;
        QByteArray text;
        for (size_t k = i; k <= last; ++k)
            text += at(k).text;
        const Token token{text, at(i).start, at(last).end};
        const qsizetype closer = token.literalClosed() ? (opener == 1 ? 1 : 2) : 0;
        // origin maps each byte of the literal's text, and its end, back to the statement.
        QByteArray inner;
        std::vector<size_t> origin;
        const qsizetype end = token.text.size() - closer;
        for (qsizetype k = opener; k < end; ++k) {
            origin.push_back(token.start + size_t(k));
            inner += token.text[k];
            if (opener == 1 && token.text[k] == '\'' && k + 1 < end && token.text[k + 1] == '\'')
                ++k;
        }
        origin.push_back(token.start + size_t(end));
        bool innerDangling = false;
        for (const auto &[from, to] : SecretFinder(inner, m_depth + 1).find(&innerDangling))
            m_ranges.emplace_back(origin[from], origin[to]);
        if (innerDangling && at(last + 1).is("|") && at(last + 2).is("|"))
            value(last + 3);
        return last;
    }

    std::vector<Token> m_tokens;
    std::vector<std::pair<size_t, size_t>> m_ranges;
    int m_depth;
    bool m_dangling = false;
};

bool MayHoldSecret(const QString &statement)
{
    for (const char *word : {"identified", "credential", "conn", "password", "set_attribute"})
        if (statement.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QString MaskSecretsInStatement(const QString &statement)
{
    if (!MayHoldSecret(statement))
        return statement;
    const QByteArray bytes = statement.toUtf8();
    std::vector<std::pair<size_t, size_t>> ranges = SecretFinder(bytes, 0).find(nullptr);
    if (ranges.empty())
        return statement;
    // A literal's own secrets lie inside a value masked whole: ranges that overlap mask once.
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<size_t, size_t>> merged;
    for (const auto &range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    QByteArray masked;
    size_t last = 0;
    for (const auto &[from, to] : merged) {
        masked += bytes.mid(qsizetype(last), qsizetype(from - last)) + kMask;
        last = to;
    }
    masked += bytes.mid(qsizetype(last));
    return QString::fromUtf8(masked);
}
