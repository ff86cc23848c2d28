#include "standins/server/TypeMethods.h"

#include <set>

namespace standin {

void typeOf(const std::vector<Token> &item, size_t at, std::string *plsType, std::string *typeName)
{
    static const std::set<std::string> scalars = {"VARCHAR2",    "VARCHAR",        "CHAR",          "NCHAR",
                                                  "NVARCHAR2",   "NUMBER",         "INTEGER",       "INT",
                                                  "PLS_INTEGER", "BINARY_INTEGER", "BOOLEAN",       "DATE",
                                                  "TIMESTAMP",   "CLOB",           "BLOB",          "NCLOB",
                                                  "RAW",         "LONG",           "FLOAT",         "REAL",
                                                  "ROWID",       "BINARY_FLOAT",   "BINARY_DOUBLE", "NATURAL",
                                                  "POSITIVE",    "SIMPLE_INTEGER", "XMLTYPE"};
    if (at >= item.size())
        return;
    const std::string word = identifierName(item[at]);
    if (at + 1 < item.size() && item[at + 1].text == ".")
        *typeName = word; // a %TYPE or a qualified type: no PL/SQL type of its own
    else if (scalars.count(word))
        *plsType = word;
    else
        *typeName = word;
}

Argument argumentOf(const std::vector<Token> &item)
{
    Argument a;
    a.name = identifierName(item[0]);
    a.mode = "IN";
    size_t p = 1;
    if (p < item.size() && isWord(item[p], "IN")) {
        ++p;
        if (p < item.size() && isWord(item[p], "OUT")) {
            a.mode = "IN/OUT";
            ++p;
        }
    } else if (p < item.size() && isWord(item[p], "OUT")) {
        a.mode = "OUT";
        ++p;
    }
    if (p < item.size() && isWord(item[p], "NOCOPY"))
        ++p;
    typeOf(item, p, &a.plsType, &a.typeName);
    for (const Token &w : item)
        a.defaulted = a.defaulted || isWord(w, "DEFAULT") || w.text == ":";
    return a;
}

namespace {

struct PlacedToken
{
    Token token;
    int line, column;
};

// Blank tokens do not keep their text: each token is found again in the source for its place.
std::vector<PlacedToken> placedTokens(const std::string &source)
{
    std::vector<PlacedToken> out;
    int line = 1, column = 1;
    size_t offset = 0;
    for (const Token &t : tokenize(source)) {
        if (t.kind == Token::Space)
            continue;
        const size_t at = source.find(t.text, offset);
        if (at == std::string::npos)
            break;
        for (; offset < at; ++offset) {
            if (source[offset] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        out.push_back({t, line, column});
        offset += t.text.size();
        column += static_cast<int>(t.text.size());
    }
    return out;
}

bool wordAt(const std::vector<PlacedToken> &t, size_t at, const char *word)
{
    return at < t.size() && isWord(t[at].token, word);
}

// The method whose modifiers start at `at` (FINAL, INSTANTIABLE, OVERRIDING, MAP, ORDER, MEMBER,
// STATIC, CONSTRUCTOR); false when no FUNCTION or PROCEDURE follows them. `at` ends after the header.
bool readMethod(const std::vector<PlacedToken> &t, size_t &at, TypeMethod &method)
{
    bool seen = false;
    for (;; ++at) {
        if (wordAt(t, at, "NOT") && wordAt(t, at + 1, "FINAL")) {
            method.final = false;
            ++at;
        } else if (wordAt(t, at, "NOT") && wordAt(t, at + 1, "INSTANTIABLE")) {
            method.instantiable = false;
            ++at;
        } else if (wordAt(t, at, "FINAL")) {
            method.final = true;
        } else if (wordAt(t, at, "INSTANTIABLE")) {
            method.instantiable = true;
        } else if (wordAt(t, at, "OVERRIDING")) {
        } else if (wordAt(t, at, "MAP") || wordAt(t, at, "ORDER")) {
            method.methodType = upperCase(t[at].token.text);
        } else if (wordAt(t, at, "MEMBER") || wordAt(t, at, "STATIC") || wordAt(t, at, "CONSTRUCTOR")) {
            method.form = upperCase(t[at].token.text);
        } else {
            break;
        }
        seen = true;
    }
    if (!seen || !(wordAt(t, at, "FUNCTION") || wordAt(t, at, "PROCEDURE")) || at + 1 >= t.size())
        return false;
    method.kind = upperCase(t[at].token.text);
    method.name = identifierName(t[at + 1].token);
    method.line = t[at + 1].line;
    method.column = t[at + 1].column;
    at += 2;
    if (at < t.size() && t[at].token.text == "(") {
        std::vector<std::vector<Token>> items(1);
        int inner = 0;
        for (++at; at < t.size(); ++at) {
            const std::string &text = t[at].token.text;
            if (text == "(")
                ++inner;
            else if (text == ")" && inner-- == 0)
                break;
            if (text == "," && inner == 0)
                items.emplace_back();
            else
                items.back().push_back(t[at].token);
        }
        ++at;
        for (const std::vector<Token> &item : items)
            if (!item.empty() && identifierName(item[0]) != "SELF")
                method.arguments.push_back(argumentOf(item));
    }
    if (method.kind == "FUNCTION" && wordAt(t, at, "RETURN")) {
        if (wordAt(t, at + 1, "SELF")) {
            at += 4; // RETURN SELF AS RESULT
        } else if (at + 1 < t.size()) {
            const std::vector<Token> rest = {t[at + 1].token};
            typeOf(rest, 0, &method.returnPls, &method.returnTypeName);
            at += 2;
        }
    }
    return true;
}

bool sameMethod(const TypeMethod &a, const TypeMethod &b)
{
    return a.name == b.name && a.kind == b.kind && (a.form == "STATIC") == (b.form == "STATIC") &&
           a.arguments.size() == b.arguments.size();
}

plsql::CompileError methodError(int number, const TypeMethod &method, const std::string &before,
                                const std::string &after)
{
    char code[16];
    snprintf(code, sizeof code, "PLS-%05d: ", number);
    return {method.line, method.column, code + before + method.name + after, number};
}

bool isModifier(const std::vector<PlacedToken> &t, size_t at)
{
    if (wordAt(t, at, "NOT"))
        return wordAt(t, at + 1, "FINAL") || wordAt(t, at + 1, "INSTANTIABLE");
    for (const char *word :
         {"FINAL", "INSTANTIABLE", "OVERRIDING", "MAP", "ORDER", "MEMBER", "STATIC", "CONSTRUCTOR"})
        if (wordAt(t, at, word))
            return true;
    return false;
}

} // namespace

std::vector<TypeMethod> declaredTypeMethods(const std::string &typeSource)
{
    const std::vector<PlacedToken> t = placedTokens(typeSource);
    std::vector<TypeMethod> methods;
    int depth = 0;
    for (size_t at = 0; at < t.size(); ++at) {
        const std::string &text = t[at].token.text;
        if (text == "(") {
            ++depth;
            if (depth != 1)
                continue;
        } else if (text == ")") {
            --depth;
            continue;
        } else if (text != "," || depth != 1) {
            continue;
        }
        // An item of the object's list starts after "(" or ",".
        size_t from = at + 1;
        TypeMethod method;
        if (readMethod(t, from, method)) {
            methods.push_back(method);
            at = from - 1;
        }
    }
    return methods;
}

std::vector<TypeMethod> definedTypeMethods(const std::string &bodySource)
{
    const std::vector<PlacedToken> t = placedTokens(bodySource);
    std::vector<TypeMethod> methods;
    for (size_t at = 0; at < t.size(); ++at) {
        if (!isModifier(t, at) || (at > 0 && isModifier(t, at - 1)))
            continue;
        size_t from = at;
        TypeMethod method;
        if (readMethod(t, from, method)) {
            methods.push_back(method);
            at = from - 1;
        }
    }
    return methods;
}

std::vector<plsql::CompileError> typeBodyErrors(const std::string &typeSource, const std::string &bodySource)
{
    const std::vector<TypeMethod> declared = declaredTypeMethods(typeSource);
    const std::vector<TypeMethod> defined = definedTypeMethods(bodySource);
    std::vector<plsql::CompileError> errors;
    for (const TypeMethod &d : defined) {
        bool found = false;
        for (const TypeMethod &m : declared)
            found = found || sameMethod(d, m);
        if (!found)
            errors.push_back(methodError(539, d, "subprogram '",
                                         "' is declared in an object type body and must be defined in the "
                                         "object type declaration"));
    }
    for (const TypeMethod &m : declared) {
        bool found = false;
        for (const TypeMethod &d : defined)
            found = found || sameMethod(d, m);
        if (!found) {
            TypeMethod at = m;
            at.line = 1;
            at.column = 11; // the body's name: the server reports a missing method there
            errors.push_back(methodError(538, at, "subprogram or cursor '",
                                         "' is declared in an object type declaration and must be defined "
                                         "in the object type body"));
        }
    }
    return errors;
}

} // namespace standin
