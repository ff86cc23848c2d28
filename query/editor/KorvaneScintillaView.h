#pragma once

// The code editor framework view: QScintilla with the framework's own layer on top. Every message goes
// through SendScintilla; the layer answers its own ones there (lexers 128 to 133 for 4001 SCI_SETLEXER,
// keyword sets for 4005 SCI_SETKEYWORDS, 10011 identifier names, 10012 format, 10013 upper-case
// keywords, 10014 quote the selection) and passes every other message to Scintilla unchanged.
// Positions are byte offsets in the UTF-8 text. Notifications reach notification() as one record:
// Scintilla's update, margin click, dwell and character-added notifications, and the framework's own
// 2030 (the pointer hovers over the fold margin, with the text position of its line), 2031 (it left the
// margin) and 72022 (Escape or a mouse click: stop a pending completion).

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>
#include <cstdint>

class KorvaneSQLLexer;

// Scintilla's notification layout, the fields the editor reads filled.
struct KorvaneScintillaNotification
{
    int code = 0;
    intptr_t position = -1;
    int ch = 0;
    int modifiers = 0;
    int modificationType = 0;
    const char *text = nullptr;
    intptr_t length = 0;
    intptr_t linesAdded = 0;
    int message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    intptr_t line = 0;
    int foldLevelNow = 0;
    int foldLevelPrev = 0;
    int margin = 0;
    int listType = 0;
    int x = 0;
    int y = 0;
    int token = 0;
    intptr_t annotationLinesAdded = 0;
    int updated = 0;
};

// The record of message 10011: the parts of the dotted name that ends at the caret.
struct KorvaneIdentifierNames
{
    static constexpr int kBufferSize = 1000;
    char *names[4];
    int32_t count;
};

struct KorvaneRange
{
    intptr_t location = 0;
    intptr_t length = 0;
    intptr_t end() const { return location + length; }
    bool operator==(const KorvaneRange &) const = default;
};

enum KorvaneScintillaMessage : unsigned int {
    KRV_GETIDENTIFIERNAMES = 10011,
    KRV_FORMATSQL = 10012,
    KRV_UPPERCASEKEYWORDS = 10013,
    KRV_QUOTESELECTION = 10014,
};
enum KorvaneScintillaNotificationCode : int {
    // Scintilla's own codes (its signals carry the same names).
    kScnCharAdded = 2001,
    kScnUpdateUI = 2007,
    kScnMarginClick = 2010,
    kScnDwellStart = 2016,
    kScnDwellEnd = 2017,
    KRVN_FOLDBLOCKHOVER = 2030,
    KRVN_FOLDBLOCKLEAVE = 2031,
    KRVN_STOPAUTOCOMPLETION = 72022,
};

class KorvaneScintillaView : public QsciScintilla
{
    Q_OBJECT
public:
    explicit KorvaneScintillaView(QWidget *parent = nullptr);
    ~KorvaneScintillaView() override;

    using QsciScintillaBase::SendScintilla;
    long SendScintilla(unsigned int msg, unsigned long wParam = 0, long lParam = 0) const;
    long SendScintilla(unsigned int msg, unsigned long wParam, void *lParam) const;
    long SendScintilla(unsigned int msg, uintptr_t wParam, const char *lParam) const;
    long SendScintilla(unsigned int msg, long wParam) const
    {
        return SendScintilla(msg, static_cast<unsigned long>(wParam), 0L);
    }
    long SendScintilla(unsigned int msg, int wParam) const
    {
        return SendScintilla(msg, static_cast<unsigned long>(wParam), 0L);
    }

    // Property messages
    void setGeneralProperty(unsigned int msg, long parameter, long value)
    {
        SendScintilla(msg, static_cast<unsigned long>(parameter), value);
    }
    void setGeneralProperty(unsigned int msg, long value)
    {
        SendScintilla(msg, static_cast<unsigned long>(value), 0L);
    }
    long getGeneralProperty(unsigned int msg) const { return SendScintilla(msg); }
    long getGeneralProperty(unsigned int msg, long parameter) const
    {
        return SendScintilla(msg, static_cast<unsigned long>(parameter), 0L);
    }
    long getGeneralProperty(unsigned int msg, long parameter, long extra) const
    {
        return SendScintilla(msg, static_cast<unsigned long>(parameter), extra);
    }
    long getGeneralPropertyRef(unsigned int msg, void *record) const
    {
        return SendScintilla(msg, 0UL, record);
    }
    void setColorProperty(unsigned int msg, long parameter, const QColor &color);
    void setColorPropertyFromHTML(unsigned int msg, long parameter, const QString &html);
    void setReferenceProperty(unsigned int msg, long parameter, const char *value)
    {
        SendScintilla(msg, static_cast<uintptr_t>(parameter), value);
    }
    void setStringProperty(unsigned int msg, long parameter, const QString &value);
    void setLexerProperty(const QString &name, const QString &value);
    QString lexerProperty(const QString &name) const;

    // View settings
    void setFont(const QFont &font);
    void setFoldingColor(const QColor &color);
    void setShowLineNumber(bool show);
    void setCommonColor(const QColor &color, bool bold, int languageType);
    void setKeywordColor(const QColor &color, bool bold, int languageType);
    void setNumberColor(const QColor &color, bool bold, int languageType);
    void setStringColor(const QColor &color, bool bold, int languageType);
    void setCommentColor(const QColor &color, bool bold, int languageType);
    void setBackgroundColor(const QColor &color, int languageType);
    // The language type whose lexer is installed (the lexer table of the editor), 0 for none.
    int currentLexer() const { return m_lexerId; }
    KorvaneSQLLexer *sqlLexer() const { return m_sqlLexer; }

    // Text
    virtual QString string() const { return text(); }
    virtual void setString(const QString &text);
    // Replaces the whole text as one step the user can undo (setString forgets the history).
    virtual void replaceString(const QString &text);
    QString selectedString() const { return selectedText(); }
    KorvaneRange selectedRange() const;
    void setSelectedRange(const KorvaneRange &range);
    virtual void setEditable(bool editable) { setReadOnly(!editable); }
    bool isEditable() const { return !isReadOnly(); }
    QString currentCharacter() const;
    // The word being typed before the caret; null when the caret does not end a word.
    QString autoCompletionWord() const;
    QString wordAtPosition(intptr_t position) const;
    QByteArray textBytes() const;

    // Find and replace; each answers whether it found a match (selected and scrolled to).
    bool findAndHighlightText(const QString &text, bool matchCase, bool wholeWord, bool scrollTo, bool wrap,
                              bool backwards = false);
    bool findAndHighlightRegex(const QString &text, bool matchCase, bool wholeWord, bool scrollTo, bool wrap,
                               bool backwards);
    // Answers the number of replacements.
    int findAndReplaceText(const QString &text, const QString &by, bool matchCase, bool wholeWord,
                           bool doAll);
    int findAndReplaceRegex(const QString &text, const QString &by, bool matchCase, bool wholeWord,
                            bool doAll);

    void resetZoomLevel() { zoomTo(0); }
    void scrollToSelectedString();

    // The framework's notification entry: the default handles nothing more.
    virtual void notification(const KorvaneScintillaNotification &record) { (void)record; }
    // Entry point of the framework's completion timer.
    virtual void _autoCompleteTimerFired() {}

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Called after a character was typed; the editor starts its completion timer here.
    virtual void characterTyped(int ch) { (void)ch; }

private:
    long dispatch(unsigned int msg, uintptr_t wParam, intptr_t lParam) const;
    void selectLexer(int id);
    // Styled again as painting (or a reader of styles) asks: restyling a long text at once would stall the
    // window (a new language, new keywords, folding switched).
    void restyleAsShown();
    // One colour slot of a language type, which becomes the language whose colours were set last.
    void setLanguageColour(int language, int slot, const QColor &c, bool bold);
    void applyLanguageColours();
    void applyForeignLexerColours();
    void fillIdentifierNames(KorvaneIdentifierNames *record) const;
    void formatSelection(const struct KorvaneFormatRequest *request);
    void upperCaseKeywordsOfSelection();
    char *quoteSelection(int tag) const;
    void post(const KorvaneScintillaNotification &record) { notification(record); }
    int foldMarginLeft() const;
    bool findBytes(const QByteArray &pattern, int flags, bool scrollTo, bool wrap, bool backwards);
    int replaceBytes(const QByteArray &pattern, const QByteArray &by, int flags, bool doAll);

    KorvaneSQLLexer *m_sqlLexer;
    int m_lexerId = 0;
    bool m_overFoldMargin = false;
    struct StyleColour
    {
        QColor colour;
        bool bold = false;
        bool set = false;
    };
    // Per language type: common, keyword, number, string, comment, background.
    QHash<int, QList<StyleColour>> m_languageColours;
    // The language whose colours were set last: Scintilla's own lexers (Java, XML) take them.
    int m_colourLanguage = 0;
    QFont m_font;
};

// The framework's utility functions.
class KorvaneScintillaUtils
{
public:
    // A new malloc'ed RGBA buffer of the image's pixels at its size; the caller frees it.
    static void createPixelRGBABytes(unsigned char **out, const QImage &image);
};
