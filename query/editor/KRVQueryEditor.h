#pragma once

// The code editor view of the whole program: one framework view (KorvaneScintillaView) with the lexer and
// keyword lists of its language, colours and fonts from the user preferences, folding, brace and
// fold-block marks, range highlighting, statement operations, the find and replace bars, completion,
// formatting and editing commands and the context menu. KRVQueryViewer is the read-only variant.
// Main thread only.

#include "query/editor/KorvaneScintillaView.h"
#include "ui/dialogs/SQLFormatOption.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class EngineCandidateRuns;
struct EngineCandidatesKey;
class KParser;
class KSplitter;
class KRVQueryEditor;
class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

// What an owner that supplies identifier names answers (the query window does).
class KRVQueryEditorSuggestionListSource
{
public:
    virtual ~KRVQueryEditorSuggestionListSource() = default;
    virtual bool queryEditorShowsLanguageKeywordsWithParsingIdentifierLevelCount(KRVQueryEditor *editor,
                                                                                 int64_t count) = 0;
    virtual bool queryEditorShowsIdentifierKeywordsWithParsingIdentifierLevelCount(KRVQueryEditor *editor,
                                                                                   int64_t count) = 0;
    // Entries: a name, optionally followed by character 1 and an image number.
    virtual QStringList queryEditorIdentifierKeywordsWithParsingIdentifiers(KRVQueryEditor *editor,
                                                                            const QStringList &names) = 0;
};

// The breakpoint notifications: the editor as object, the line (from 0) under "line".
extern const QString KRVQueryEditorWillAddBreakPointNotification;
extern const QString KRVQueryEditorWillDeleteBreakPointNotification;
extern const QString KRVQueryEditorDidAddBreakPointNotification;
extern const QString KRVQueryEditorDidRemoveBreakPointNotification;

// What the debugger answers for the call tip over a word: the text, or a null string for none.
class KRVQueryeditorDelegate
{
public:
    virtual ~KRVQueryeditorDelegate() = default;
    virtual QString queryEditorCallTipStringForString(KRVQueryEditor *editor, const QString &word,
                                                      int64_t style) = 0;
};

class __KRVQueryEditorScintillaView : public KorvaneScintillaView
{
    Q_OBJECT
public:
    explicit __KRVQueryEditorScintillaView(QWidget *parent = nullptr);
    ~__KRVQueryEditorScintillaView() override;

    KRVQueryEditor *owner() const { return m_owner; }
    void setOwner(KRVQueryEditor *owner) { m_owner = owner; }
    bool autoCompleteEnabled() const { return m_autoCompleteEnabled; }
    void setAutoCompleteEnabled(bool enabled) { m_autoCompleteEnabled = enabled; }
    bool viewOnly() const { return _viewOnly; }
    void setViewOnly(bool viewOnly);

    void setString(const QString &text) override;
    void replaceString(const QString &text) override;
    void setEditable(bool editable) override { KorvaneScintillaView::setEditable(editable); }
    void notification(const KorvaneScintillaNotification &record) override;
    void _autoCompleteTimerFired() override;
    void showAutocompletion(bool force);
    void invalidateAndReleaseAutoCompleteTimer();
    bool hasPendingAutoComplete() const { return m_autoCompleteTimer != nullptr; }

protected:
    void characterTyped(int ch) override;
    // The editor's own keys (completion on request, find and replace) go before any menu shortcut.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // A hidden editor drops its pending completion and closes its list.
    void hideEvent(QHideEvent *event) override;
    // A shown editor watches its window: a sheet that opens over it closes the list first.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void withoutAutoComplete(const std::function<void()> &change);
    void closeCompletion();

    bool m_autoCompleteEnabled = true;
    bool _viewOnly = false;
    QTimer *m_autoCompleteTimer = nullptr;
    QPointer<KRVQueryEditor> m_owner;
    QPointer<QWidget> m_watchedWindow;
};

// The actions of the editor's menus, for validation.
enum class KRVEditorAction {
    MinifySQL,
    BeautifySQL,
    Undo,
    Redo,
    SelectAll,
    Cut,
    Copy,
    CopyWithQuotes,
    Paste,
    WordWrap,
    Languages,
    SearchInGoogle,
    SearchInOnlineDoc,
};

// The completion list's image registered under a number, side by side pixels; null for an unknown number.
QImage AutoCompleteListImage(int number, int side);

class KRVQueryEditor : public QWidget, public SQLFormatEditor
{
    Q_OBJECT
    Q_PROPERTY(int LanguageType READ languageType NOTIFY languageChanged)
    Q_PROPERTY(qint64 LanguageVersion READ languageVersion NOTIFY languageChanged)
public:
    explicit KRVQueryEditor(QWidget *parent = nullptr);
    ~KRVQueryEditor() override;

    __KRVQueryEditorScintillaView *scintillaView() const { return m_scintillaView; }
    KRVQueryEditorSuggestionListSource *suggestionListSource() const { return m_suggestionListSource; }
    void setSuggestionListSource(KRVQueryEditorSuggestionListSource *source)
    {
        m_suggestionListSource = source;
    }
    bool useCodeCompletion() const { return m_useCodeCompletion; }
    void setUseCodeCompletion(bool v) { m_useCodeCompletion = v; }
    bool syntaxHighlight() const { return m_syntaxHighlight; }
    void setSyntaxHighlight(bool v) { m_syntaxHighlight = v; }
    double autocompleteDelay() const { return _autocompleteDelay; }
    KParser *parser() const { return m_parser; }
    KSplitter *splitter() const { return m_splitter; }

    // Language
    void setSQLLanguage(int32_t serverType, int64_t version);
    void setLanguageType(int32_t languageType) { setLanguageType(languageType, 0); }
    void setLanguageType(int32_t languageType, int64_t version);
    int32_t languageType() const { return m_languageType; }
    int64_t languageVersion() const { return m_languageVersion; }
    void setupParserWithDatabaseType(int32_t languageType, int32_t version);
    void setupSplitter(int32_t languageType);
    // The lexer of a language type (the table of the editor).
    static int lexerOfLanguageType(int32_t languageType);

    // Text and caret
    void setString(const QString &text);
    // Replaces the whole text as one step the user can undo.
    void replaceString(const QString &text);
    QString string() const;
    QString selectedString() const;
    KorvaneRange selectedRange() const;
    void setSelectedRange(const KorvaneRange &range);
    void setEditable(bool editable);
    bool isEditable() const;
    int64_t numberOfLines() const;
    void goToLine(int64_t line);
    void setSelectedLine(int64_t line);
    int64_t currentLineNumber() const;
    void scrollToCaret();
    void setCaretVisibility(bool visible);
    void clearAllStyle();
    void forceColorise();
    void setEnableFolding(bool enable);
    void setCodeHighlightInRange(const KorvaneRange &range);
    void setCodeHighlightInRange(const KorvaneRange &range, const KorvaneRange &scope);
    void clearCodeHighlight();
    // The statement at the caret; the caret moves to its end.
    QString currentStatement();
    // The context menu for a right mouse-down or a Control-left mouse-down, else null.
    QMenu *menuForEvent(QMouseEvent *event);
    QMenu *contextMenu() const { return m_contextMenu; }
    void setContextMenu(QMenu *menu);

    // Completion
    void showAutocompletion(const QString &word);
    QByteArray suggestionList(const QString &word, const QStringList &parsingIdentifier);
    QStringList currentParsingIdentifierNames() const;
    std::optional<QList<QVariantMap>> objectPossibleIdents(const QString &identifier);
    // The engine's candidates for the list are being asked off the main thread.
    bool isAskingEngineCandidates() const;
    // How often objectPossibleIdents parsed the text on the calling thread, having no answer of the
    // worker for the text and caret.
    int engineCandidatesParsedHere() const { return m_engineCandidatesParsedHere; }
    // The names the engine declared in the text when last asked (aliases, columns, variables).
    QStringList engineNames() const { return m_engineNames; }
    QString getCurrentSQLandSelectNextSQL();
    static char autoCompleteListTypeSeperator() { return 1; }
    static char autoCompleteListWordSeperator() { return 10; }
    void setupAutoCompleteImage();

    // Commands
    void performBeautifySQL();
    void performBeautifySQLWithOption(const QVariantMap &options) override;
    void performBeautifySQLWithOptionOrDefaults(const QVariantMap *options);
    void performMinifySQL();
    void performUppercaseKeywords();
    void performToggleComment();
    void copyWithQuotes(int64_t tag);
    void performZoomIn();
    void performZoomOut();
    void performResetZoomLevel();
    void scrollToSelectedString();
    void menuAction(KRVEditorAction action, QAction *sender);
    bool validateMenuItem(QAction *item) const;
    // Whether the command has something to act on: a selection to cut or copy, a step to undo or redo,
    // text to paste or format. The context menu and the window's Edit menu ask here.
    bool canPerform(KRVEditorAction action) const;
    QMenu *copyWithQuotesMenu();
    QMenu *languagesMenu();
    // True when the word at the caret (empty too) follows a "." after a name: it is a qualified name.
    bool caretAfterQualifier() const;
    // The search addresses the editor would open (empty: nothing opens).
    QString webSearchURL() const;
    QString onlineDocSearchURL() const;
    // A documentation search address with the selection appended; "http:" is upgraded to "https:"
    // (the selection is the user's SQL), anything that is not a web address gives nothing.
    static QString documentationSearchAddress(const QString &address, const QString &selection);

    // Find and replace bars
    bool showFindBar() const { return m_showFindbar; }
    void setShowFindBar(bool show);
    bool showReplace() const { return m_showReplace; }
    void setShowReplace(bool show);
    bool allowReplace() const { return m_allowReplace; }
    void setAllowReplace(bool allow) { m_allowReplace = allow; }
    void setFindBarString(const QString &text);
    void performFindNext();
    void performFindPrev();
    void performReplace();
    void performReplaceAll();
    void performDone() { setShowFindBar(false); }
    // The find bar with the selected text in it (the text stays when nothing is selected).
    void showFindBarWithSelection();
    // The same with the replace bar under it.
    void showFindAndReplace();
    void toggleRegexSearch(QAction *sender);
    void toggleIgnoreCaseInFind(QAction *sender);
    void toggleWrapAroundInFind(QAction *sender);
    void toggleFullWordInFind(QAction *sender);
    QLineEdit *findTextView() const { return m_findTextView; }
    QMenu *searchMenu() const { return m_searchMenu; }
    QLineEdit *replaceTextView() const { return m_replaceTextView; }
    QCheckBox *replaceCheckBox() const { return m_replaceCheckBox; }
    QWidget *findBar() const { return m_findBar; }
    QWidget *replaceBar() const { return m_replaceBar; }
    bool regexInFind() const { return m_regexInFind; }
    bool ignoreCaseInFind() const { return m_ignoreCaseInFind; }

    // Breakpoints and the debugger (the markers are the only breakpoint state)
    void setEnableBreakPoint(bool enable);
    void addBreakPointAtLine(int64_t line, int32_t status);
    void deleteBreakPointAtLine(int64_t line);
    void removeAllBreakPoint();
    QList<int64_t> breakPoints() const { return {}; }
    // The context menu's and F9's toggle: a click in the margin on the caret's line. Null until the
    // margin was first turned on; hidden while it is off.
    QAction *toggleBreakPointAction() const { return m_toggleBreakPointAction; }
    void setDebugLine(int64_t line);
    void setMouseDwellTime(int64_t milliseconds);
    QStringList getEditorIdentifiers() { return getEditorIdentifiersAtLine(-1); }
    QStringList getEditorIdentifiersAtLine(int64_t line);
    KRVQueryeditorDelegate *delegate() const { return m_delegate; }
    void setDelegate(KRVQueryeditorDelegate *delegate) { m_delegate = delegate; }
    // The framework's margin click and mouse rest reports.
    void breakPointMarginClicked(intptr_t position);
    void mouseDwellStarted(int x, int y);
    void styleUpTo(long position);
    void mouseDwellEnded();

signals:
    void languageChanged();

protected:
    // The find keys and Escape in the fields of the find and replace bars.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // KRVQueryViewer builds less.
    virtual void setup();
    void setupEditor();
    void setupBaseStyles(const QVariantMap &preferences, bool autoComplete);
    void setupFindBar();
    void setupReplaceBar();
    void noteRecentSearch(const QString &text);
    void fillRecentSearches();
    void buildContextMenu();
    void applyLanguageColours();
    QVariantMap preferences() const;
    bool isViewer() const { return m_isViewer; }

    __KRVQueryEditorScintillaView *m_scintillaView = nullptr;
    KRVQueryEditorSuggestionListSource *m_suggestionListSource = nullptr;
    int32_t m_languageType = 0;
    int64_t m_languageVersion = 0;
    KParser *m_parser = nullptr;
    KSplitter *m_splitter = nullptr;
    QMenu *m_contextMenu = nullptr;
    bool m_useCodeCompletion = true;
    bool m_syntaxHighlight = true;
    bool m_braceHighlight = true;
    QMenu *m_copyWithQuotesMenu = nullptr;
    QMenu *m_languagesMenu = nullptr;
    unsigned char *imageData_db = nullptr, *imageData_schema = nullptr, *imageData_table = nullptr,
                  *imageData_view = nullptr, *imageData_field = nullptr, *imageData_func = nullptr,
                  *imageData_proc = nullptr;
    QAction *m_toggleBreakPointAction = nullptr;
    long m_menuLine = -1; // the line a mouse click opened the context menu on, while it shows
    unsigned char *imageData_debugger = nullptr, *imageData_debugger_arrow = nullptr,
                  *imageData_debugger_cross = nullptr, *imageData_debugger_tick = nullptr;
    QWidget *m_findBar = nullptr;
    QWidget *m_replaceBar = nullptr;
    QToolButton *m_findControl[2] = {nullptr, nullptr};
    QToolButton *m_replaceControl[2] = {nullptr, nullptr};
    QPushButton *m_doneButton = nullptr;
    QCheckBox *m_replaceCheckBox = nullptr;
    QLineEdit *m_findTextView = nullptr;
    QLineEdit *m_replaceTextView = nullptr;
    QMenu *m_searchMenu = nullptr;
    QStringList m_recentSearches; // most recent first
    bool m_showFindbar = false;
    bool m_showReplace = false;
    bool m_allowReplace = true;
    bool m_ignoreCaseInFind = true;
    bool m_wrapAroundInFind = true;
    bool m_fullWordInFind = false;
    bool m_regexInFind = false;
    double _autocompleteDelay = 0.5;
    KRVQueryeditorDelegate *m_delegate = nullptr;
    bool m_isViewer = false;

    struct ViewerTag
    {
    };
    KRVQueryEditor(QWidget *parent, ViewerTag);

private:
    void construct();
    void fillFormatRequest(struct KorvaneFormatRequest &request, const QVariantMap *options) const;
    void runTextCommand(const std::function<void()> &command);
    void foldBlockHighlight(intptr_t position);
    void highlightOnlyRange(const KorvaneRange &range);
    void matchBraces();
    EngineCandidatesKey currentEngineCandidatesKey(const QString &identifier) const;
    // Keyword set 7 (drawn as names, never upper-cased as keywords): the owner's list entries and the
    // names the engine declares in the text.
    void loadKnownIdentifiers();
    // The engine's names, asked on the worker once the text has rested, or read at once (beautify).
    void refreshEngineNames();
    void learnEngineNamesNow();
    QStringList m_listIdentifiers;
    QStringList m_engineNames;
    QTimer *m_engineNamesTimer = nullptr;
    bool askEngineCandidatesFirst(const QString &word, const QStringList &names);
    void evenCompletionListRows();
    std::unique_ptr<EngineCandidateRuns> m_engineCandidates;
    int m_engineCandidatesParsedHere = 0;
    friend class __KRVQueryEditorScintillaView;
};

class KRVQueryViewer : public KRVQueryEditor
{
    Q_OBJECT
public:
    explicit KRVQueryViewer(QWidget *parent = nullptr);
    void refreshEditor();

protected:
    void setup() override;
    void setupViewer();
};
