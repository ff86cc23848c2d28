#pragma once

#include "query/FieldsTokenizer.h"
#include "query/NamedValue.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class FormatContext;

// Recognises a text against a grammar of rule texts in a BNF-like notation into a tree of NamedValue
// nodes. Matching is ordered choice: a symbol's alternatives are tried in the order added and the first
// match wins, without backtracking into a symbol that matched. The alternatives of one symbol share a
// ParseTrace, so a later one resumes after the nodes an earlier one matched for the same leading text.
//
// Rule texts: "<name>::=" alternatives separated by "|". In an alternative a line feed demands no blank,
// a form feed skips blanks, a run of white space demands a blank (leaf "string" " "), "<!>" commits the
// symbol to this alternative, "<!word>" rejects a following word, "<name>" refers to a symbol, anything
// else is a literal that may follow blanks (leaf "string" holding the rule's own text). Symbols named
// "?..." hold small anchored patterns; "&lt;" and "&gt;" match one angle bracket. A symbol whose name
// begins with an upper-case letter compares its literals without regard to case.
//
// Positions are UTF-16 code units. A parser serves one parse at a time.
class BNFParser
{
public:
    BNFParser();

    // The shared parser with the default grammar (one SELECT statement) for the caller's server type.
    static BNFParser &GetDefaultParser(const FormatContext *context);

    void addSyntax(const QString &alternative, const QString &symbol);
    void addProductionRule(const QString &rule);
    // Square brackets mark optional parts.
    void addProductionRuleEx(const QString &rule);
    // The symbol must begin with "?"; the right-hand side is one pattern.
    void addProductionRuleRegEx(const QString &rule);
    void clearAllRules() { m_asRules.clear(); }
    // Every symbol of the other parser replaces this parser's entry of that name.
    void addRulesFrom(const BNFParser &other);
    // The alternatives of a symbol, in order.
    QStringList alternativesOf(const QString &symbol) const;

    // The root node ("root", the start expression's nodes as children), or null when nothing matched.
    NamedValuePtr parseSentence(const QString &sentence, const QString &startExpression);
    bool parseMatchedWholeSentence() const { return m_uiLastIndex >= uint64_t(m_sSentence.size()); }
    uint64_t getLastIndex() const { return m_uiLastIndex; }

    // The matched range from the position, or (not found, 0). Anchored, greedy, never backtracks.
    static TextRange parseRegExpr(const QString &pattern, const QString &text, qsizetype index);
    struct CharsetGroup
    {
        enum Kind { Members, Range, Blanks } kind = Members;
        QString members;
        QChar first, last;
    };
    // The class at the "[" at index: its groups go to *groups, *inverted tells "[^"; answers the index
    // of its closing "]" (-1 when it has none), or the index unchanged when no "[" stands there.
    static qsizetype extractCharsetFromRegExpr(const QString &pattern, qsizetype index,
                                               std::vector<CharsetGroup> *groups, bool *inverted);

    static QString stringValueOfParseTree(const NamedValuePtr &tree);
    static QString sparseStringValueOfParseTree(const NamedValuePtr &tree);
    static QString debugStringForParseTree(const NamedValuePtr &tree, int level);

    // Symbols nested deeper than this fail the parse instead of exhausting the stack.
    static constexpr int kMaxDepth = 2400;

private:
    struct ParseTrace;
    struct Memo
    {
        NamedValuePtr node;
        uint64_t lastIndex = 0;
    };

    NamedValuePtr parseForSymbol(const QString &symbol, uint64_t index);
    NamedValuePtr parseSymbolUncached(const QString &symbol, uint64_t index);
    bool parseForExpr(const QString &expr, uint64_t index, bool caseInsensitive, ParseTrace &trace,
                      NamedValueList *nodes);
    QString readSymbolName(const QString &text, qsizetype at, qsizetype *end);

    QHash<QString, NamedValueList> m_asRules;
    QString m_sSentence;
    uint64_t m_uiLastIndex = 0;
    QString m_sLastNTSymbol;
    FieldsTokenizer m_tagFinder;

    // Per parse: each symbol's result per position (same answers, linear cost), the nesting depth and
    // whether the depth limit cut the parse.
    QHash<QPair<QString, uint64_t>, Memo> m_memo;
    int m_depth = 0;
    bool m_tooDeep = false;
    bool m_parsing = false;
};
