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
// Painting asks for the lines from the end of styling to the end of the view. Far ahead of what is styled
// (a jump to the end, a long paste) the lines shown are styled at once from the state a scan of the lines
// before them gives, a scan that writes nothing; those lines before are styled in slices between events,
// and then (after such a jump, or a text styled from its start) the text past what painting asked for.
// Readers of styles (colourise) style what they read first.
// Folding, when the "fold" property is "1": block openers and "(" raise the level of the following
// lines, END and ")" lower it; "fold.comment" folds block comments of several lines.

#include "query/editor/EditorSQLScanner.h"

#include <Qsci/qscilexercustom.h>

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <string>
#include <unordered_set>

class QTimer;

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
    // Painting's request (Scintilla's style-needed): at most kLinesStyledAtOnce lines styled at once.
    void styleText(int start, int end) override;
    // A reader's request (SCI_COLOURISE): start to end styled, and every line before end left unstyled.
    void colourise(int start, int end);
    // Lines wait to be styled in slices.
    bool hasPendingStyling() const;
    // The most lines one request styled (the stall a request may cause), since the last reset.
    int mostLinesStyledAtOnce() const { return m_mostLinesStyledAtOnce; }
    void resetMostLinesStyledAtOnce() { m_mostLinesStyledAtOnce = 0; }

    static constexpr int kLinesStyledAtOnce = 300;
    // Lower-case keyword sets are passed in as they stand.
    bool caseSensitive() const override { return false; }

    static int serverTypeOfLexer(int id);

private:
    struct Run;
    static constexpr int kSliceLines = 100;
    static constexpr int kSliceMs = 8;

    int styleOfWord(const std::string &lower) const;
    // The lines' text, from the first line's start with a look-ahead past the last.
    Run readLines(int firstLine, int lastLine) const;
    // Scans the run's lines from the state before them and answers the state after them; with styles,
    // collects the styles and sets line states and fold levels.
    int scanLines(const Run &run, int prior, QByteArray *styles);
    int priorState(int line) const;
    void styleLines(int firstLine, int lastLine, int prior);
    void clipUnstyled();
    void keepUnstyledFrom(int line);
    void fillUnstyled(int upToLine);
    void scheduleSlice();
    // Styles lines past the end of styling; false once the text is styled to its end.
    bool styleAhead();
    void styleSlice();

    int m_lexerId = 133;
    editorsql::Dialect m_dialect;
    std::unordered_set<std::string> m_sets[4];
    bool m_fold = true;
    bool m_foldComments = true;
    // Lines [from, to) Scintilla takes for styled that are not styled yet.
    int m_unstyledFrom = 0;
    int m_unstyledTo = 0;
    int m_mostLinesStyledAtOnce = 0;
    bool m_styleAhead = false; // slices go on past the end of styling
    QTimer *m_sliceTimer = nullptr;
};
