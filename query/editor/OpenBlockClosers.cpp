#include "query/editor/OpenBlockClosers.h"

#include "Common/ServerType.h"
#include "query/editor/EditorSQLScanner.h"

#include <vector>

namespace {

enum class Opener {
    Declarations,
    UnitDeclarations,
    Begin,
    If,
    Loop,
    StatementCase,
    ExpressionCase,
    Parenthesis
};

struct OpenerWord
{
    std::string_view word;
    Opener opener;
};
constexpr OpenerWord kOpeners[] = {
    {"if", Opener::If},
    {"loop", Opener::Loop},
};

const char *closerOf(Opener opener)
{
    switch (opener) {
    case Opener::Declarations:
        return "BEGIN NULL; END;";
    case Opener::UnitDeclarations:
    case Opener::Begin:
        return "END;";
    case Opener::If:
        return "END IF;";
    case Opener::Loop:
        return "END LOOP;";
    case Opener::StatementCase:
        return "END CASE;";
    case Opener::ExpressionCase:
        return "END";
    case Opener::Parenthesis:
        return ")";
    }
    return "";
}

} // namespace

std::string ClosersOfOpenBlocks(std::string_view statement)
{
    std::vector<Opener> open;
    bool afterEnd = false;    // the last word was END (none after a ";")
    bool routineHead = false; // PROCEDURE or FUNCTION seen, its IS or AS not yet
    bool unitHead = false;    // PACKAGE or TYPE BODY seen after CREATE
    bool first = true;
    bool statementPlace = true; // the next word starts a PL/SQL statement
    // A word is lowered into this buffer, never copied to the heap: every word this reads is shorter, and
    // a longer one is none of them.
    constexpr size_t kLongestWord = 9;
    char lowered[kLongestWord];
    editorsql::Scan(
        statement, editorsql::State::Default, editorsql::DialectOfServerType(kServerTypeOracle),
        [&](const editorsql::Token &t) {
            if (t.kind == editorsql::Kind::Semicolon) {
                afterEnd = false;
                routineHead = false;
                statementPlace = true;
                // No parenthesis holds a statement's end: those left open were never closed.
                while (!open.empty() && open.back() == Opener::Parenthesis)
                    open.pop_back();
                return;
            }
            if (t.kind == editorsql::Kind::OpenParen) {
                open.push_back(Opener::Parenthesis);
            } else if (t.kind == editorsql::Kind::CloseParen) {
                // What the parenthesis holds ends with it: a CASE left open inside is given up too.
                while (!open.empty() && open.back() == Opener::ExpressionCase)
                    open.pop_back();
                if (!open.empty() && open.back() == Opener::Parenthesis)
                    open.pop_back();
            }
            if (t.kind != editorsql::Kind::Word) {
                if (t.kind != editorsql::Kind::Space && t.kind != editorsql::Kind::LineComment &&
                    t.kind != editorsql::Kind::BlockComment)
                    statementPlace = false;
                return;
            }
            std::string_view word;
            if (t.end - t.begin <= kLongestWord) {
                for (size_t i = t.begin; i < t.end; ++i) {
                    const char c = statement[i];
                    lowered[i - t.begin] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                }
                word = std::string_view(lowered, t.end - t.begin);
            }
            const bool head = first;
            first = false;
            const bool atStatement = statementPlace;
            statementPlace =
                word == "then" || word == "else" || word == "begin" || word == "loop" || word == "declare";
            if (word == "declare") {
                open.push_back(Opener::Declarations);
                routineHead = false;
            } else if (word == "procedure" || word == "function" || word == "trigger") {
                routineHead = true;
            } else if (word == "package" && !head) {
                unitHead = true;
            } else if ((word == "is" || word == "as") && (routineHead || unitHead)) {
                open.push_back(unitHead && !routineHead ? Opener::UnitDeclarations : Opener::Declarations);
                routineHead = unitHead = false;
                statementPlace = true;
            } else if (word == "begin") {
                routineHead = unitHead = false;
                if (!open.empty() &&
                    (open.back() == Opener::Declarations || open.back() == Opener::UnitDeclarations))
                    open.back() = Opener::Begin;
                else
                    open.push_back(Opener::Begin);
            } else if (word == "end") {
                if (!open.empty() && open.back() != Opener::Parenthesis)
                    open.pop_back();
            } else if (!afterEnd) {
                if (word == "case")
                    open.push_back(atStatement ? Opener::StatementCase : Opener::ExpressionCase);
                for (const OpenerWord &o : kOpeners)
                    if (word == o.word)
                        open.push_back(o.opener);
            }
            afterEnd = word == "end";
        });
    std::string closers;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        closers += std::string("\n") + closerOf(*it);
    return closers;
}
