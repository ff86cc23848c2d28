#pragma once

// The code editor's SQL lexers 128 to 133 (MySQL, SQL Server, MariaDB, SQLite, PostgreSQL, Oracle) over
// the editor scanner, styled line by line. Each line's state (the open construct and the block depth at
// its end) is kept as the Scintilla line state, so styling resumes at any line.
//
// Styles: 0 default, 1 block comment, 2 line comment, 3 number, 4 keyword (set 0), 5 string,
// 6 operator, 7 identifier, 8 quoted identifier, 9 function (set 1), 10 aggregate (set 2),
// 11 known identifier (set 7, ahead of the keyword sets), 20 a ";" that ends a statement: one outside
// strings and comments and outside a BEGIN ... END, CASE ... END (and, in Oracle, IF and LOOP) block.
// A qualifier and the member after its dot are identifiers even when they are keywords.
// Folding, when the "fold" property is "1": block openers and "(" raise the level of the following
// lines, END and ")" lower it; "fold.comment" folds block comments of several lines.

#include "query/editor/EditorSQLScanner.h"

#include <Qsci/qscilexercustom.h>

#include <QHash>
#include <QSet>
#include <string>
#include <unordered_set>

class KorvaneSQLLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    enum Style {
        Default = 0,
        BlockComment = 1,
        LineComment = 2,
        Number = 3,
        Keyword = 4,
        String = 5,
        Operator = 6,
        Identifier = 7,
        QuotedIdentifier = 8,
        Function = 9,
        Aggregate = 10,
        KnownIdentifier = 11,
        StatementEnd = 20,
    };
    static constexpr int kFirstLexer = 128;
    static constexpr int kLastLexer = 133;

    explicit KorvaneSQLLexer(QObject *parent = nullptr);

    // 128 to 133; the server type whose rules apply follows from it. Scintilla never sees it: to Scintilla
    // this lexer is the container lexer (the inherited lexerId()), so painting asks styleText for styles.
    void setLexerId(int id);
    int dialectLexerId() const { return m_lexerId; }
    // Keyword sets 0, 1, 2 and 7: words separated by blanks or line feeds, matched without case. True when
    // the set's words changed.
    bool setKeywordSet(int set, const std::string &words);
    bool isKeyword(const std::string &lowerWord) const { return m_sets[0].count(lowerWord) != 0; }
    const std::unordered_set<std::string> &keywordSet(int set) const { return m_sets[set == 7 ? 3 : set]; }
    void setFolding(bool fold, bool foldComments);

    const char *language() const override { return "SQL"; }
    QString description(int style) const override;
    void styleText(int start, int end) override;
    // Lower-case keyword sets are passed in as they stand.
    bool caseSensitive() const override { return false; }

    static int serverTypeOfLexer(int id);

private:
    int styleOfWord(const std::string &lower) const;

    int m_lexerId = 133;
    editorsql::Dialect m_dialect;
    std::unordered_set<std::string> m_sets[4];
    bool m_fold = true;
    bool m_foldComments = true;
};
