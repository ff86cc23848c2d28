/*
 * Builds a SQL editor on a Scintilla text view, and a read-only viewer that shares its
 * construction, language and colour code. The inner view receives notifications, typed characters,
 * keys and clicks and passes them through its owner pointer to the editor, which answers with
 * marks, menus, commands and completion. Typing a word character starts a one-shot timer; when it
 * fires, the word is queued on the event loop and then handed to the editor. Choosing a language
 * sets the lexer before its keywords and colours. Style clearing must come before colouring, and
 * the owner pointer must be cleared before the view dies.
 */
#include "query/editor/KRVQueryEditor.h"

#include "query/editor/KorvaneSQLLexer.h"

#include "MacOSX/parser/API/src/kparser.h"
#include "MacOSX/parser/API/src/ksplitter.h"
#include "app/ApplicationFolders.h"
#include "app/PreferenceDefaults.h"
#include "app/Preferences.h"
#include "model/format/Keywords.h"
#include "platform/Localized.h"
#include "query/editor/EngineCandidateRuns.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>
#include <cstring>

using SB = QsciScintillaBase;

namespace {

struct LexerOfLanguage
{
    int32_t languageType;
    int lexer;
};
// The lexer table of the editor; any other language type has no lexer (0, the container lexer).
constexpr LexerOfLanguage kLexerTable[] = {
    {1, 128}, {2, 132}, {3, 133}, {4, 131}, {5, 129}, {6, 130}, {96, 3}, {98, 3}, {97, 4}, {99, 5},
};

constexpr int kEngineNamesDelayMilliseconds = 300;
// Each marker is one bit in a line's marker mask, so this one is tested as 1 << 24 in
// foldBlockHighlight. It lies just below markers 25 to 31, which setupEditor gives the fold
// symbols.
constexpr int kFoldHighlightMarker = 24;
constexpr int kViewerFoldHighlightMarker = 23;
constexpr int kRangeIndicator = 0;

// Scintilla's SCI_FINDTEXT record (Sci_TextToFind: character ranges of longs).
struct TextToFind
{
    // Input of a search: the document positions between which Scintilla looks. The field order and
    // types must match Scintilla's own record, because it is passed by address.
    struct
    {
        long cpMin, cpMax;
    } chrg;
    const char *lpstrText;
    // Output of a search: Scintilla writes the bounds of the match here on a hit. The repeated
    // search in setCodeHighlightInRange continues from cpMax.
    struct
    {
        long cpMin, cpMax;
    } chrgText;
};

// The fallback applies only when the key is absent. A key that is present is converted with
// toBool, so a stored value that converts to false wins over a fallback of true.
bool boolPreference(const QVariantMap &p, const QString &key, bool fallback)
{
    const auto it = p.constFind(key);
    return it == p.constEnd() ? fallback : it->toBool();
}

// Keys the editor answers itself, in any window that holds it: in its text, and those marked also in the
// fields of its find and replace bars.
struct EditorKey
{
    QKeyCombination key;
    bool inBars;
    void (*command)(KRVQueryEditor &editor);
};
const EditorKey kEditorKeys[] = {
    {Qt::CTRL | Qt::Key_Space, false, [](KRVQueryEditor &e) { e.scintillaView()->showAutocompletion(true); }},
    {Qt::CTRL | Qt::Key_F, true, [](KRVQueryEditor &e) { e.showFindBarWithSelection(); }},
    {Qt::CTRL | Qt::Key_H, true, [](KRVQueryEditor &e) { e.showFindAndReplace(); }},
    {Qt::CTRL | Qt::Key_R, true, [](KRVQueryEditor &e) { e.showFindAndReplace(); }},
    {QKeyCombination(Qt::Key_F3), true, [](KRVQueryEditor &e) { e.performFindNext(); }},
    {Qt::CTRL | Qt::Key_G, true, [](KRVQueryEditor &e) { e.performFindNext(); }},
    {Qt::SHIFT | Qt::Key_F3, true, [](KRVQueryEditor &e) { e.performFindPrev(); }},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_G, true, [](KRVQueryEditor &e) { e.performFindPrev(); }},
};

// Finds the table entry for a key press, or null when the editor has no answer to it. The keypad
// modifier is dropped first, so a key counts the same from either part of the keyboard; other
// modifiers must match exactly. With inBars set, only marked entries count: Ctrl+Space is found
// from the text but gives null from a find field.
const EditorKey *editorKeyOf(const QKeyEvent *event, bool inBars)
{
    const QKeyCombination pressed = event->keyCombination();
    for (const EditorKey &k : kEditorKeys)
        if ((k.inBars || !inBars) &&
            k.key == QKeyCombination(pressed.keyboardModifiers() & ~Qt::KeypadModifier, pressed.key()))
            return &k;
    return nullptr;
}

// Scintilla splits a keyword list at white space, so line feeds serve as separators: SELECT and
// FROM become "select", a line feed, "from". An empty list gives an empty string.
QByteArray joinedLower(const QStringList &words)
{
    return words.join(QChar(10)).toLower().toUtf8();
}

} // namespace

// The inner view

__KRVQueryEditorScintillaView::__KRVQueryEditorScintillaView(QWidget *parent) : KorvaneScintillaView(parent)
{
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

__KRVQueryEditorScintillaView::~__KRVQueryEditorScintillaView()
{
    invalidateAndReleaseAutoCompleteTimer();
}

// Switches off the editor's own keys and the text cursor shape, but does not make the text
// read-only. The viewer calls setEditable(false) as well for that.
void __KRVQueryEditorScintillaView::setViewOnly(bool viewOnly)
{
    _viewOnly = viewOnly;
    viewport()->setCursor(viewOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void __KRVQueryEditorScintillaView::setString(const QString &text)
{
    withoutAutoComplete([&] { KorvaneScintillaView::setString(text); });
}

void __KRVQueryEditorScintillaView::replaceString(const QString &text)
{
    withoutAutoComplete([&] { KorvaneScintillaView::replaceString(text); });
}

// Text put in by the program offers no completion.
void __KRVQueryEditorScintillaView::withoutAutoComplete(const std::function<void()> &change)
{
    // The earlier state is kept rather than assumed to be on, so a view with completion disabled,
    // such as the viewer's, is still disabled after the change.
    const bool enabled = m_autoCompleteEnabled;
    m_autoCompleteEnabled = false;
    // A timer started by earlier typing would otherwise fire after the change and offer
    // completions for text that has been replaced.
    invalidateAndReleaseAutoCompleteTimer();
    change();
    m_autoCompleteEnabled = enabled;
}

// Gives the owner its part of a Scintilla notification, then always passes the record on to the
// base class, whether or not it was handled here. With no owner, as during destruction, only the
// base class sees it.
void __KRVQueryEditorScintillaView::notification(const KorvaneScintillaNotification &record)
{
    if (m_owner) {
        switch (record.code) {
        case kScnUpdateUI:
            m_owner->matchBraces();
            break;
        case KRVN_FOLDBLOCKHOVER:
            m_owner->foldBlockHighlight(record.position);
            break;
        // foldBlockHighlight keeps no record of the block it marked, so the marker is removed from
        // every line.
        case KRVN_FOLDBLOCKLEAVE:
            for (long line = 0, n = SendScintilla(SB::SCI_GETLINECOUNT); line < n; ++line)
                SendScintilla(SB::SCI_MARKERDELETE, static_cast<unsigned long>(line),
                              static_cast<long>(kFoldHighlightMarker));
            break;
        // Completion can be at three stages: waiting for the timer, being worked out by the
        // engine, or shown as a list. All three are stopped, earliest first, so that a pending
        // stage doesn't reopen the list.
        case KRVN_STOPAUTOCOMPLETION:
            invalidateAndReleaseAutoCompleteTimer();
            if (m_owner->m_engineCandidates)
                m_owner->m_engineCandidates->drop();
            SendScintilla(SB::SCI_AUTOCCANCEL);
            break;
        case kScnDwellStart:
            m_owner->mouseDwellStarted(record.x, record.y);
            break;
        case kScnDwellEnd:
            m_owner->mouseDwellEnded();
            break;
        case kScnMarginClick:
            if (record.margin == 1)
                m_owner->breakPointMarginClicked(record.position);
            // The notification carries a text position, while folding works on lines, hence the
            // conversion.
            if (record.margin == 2) {
                const long line =
                    SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(record.position));
                SendScintilla(SB::SCI_TOGGLEFOLD, static_cast<unsigned long>(line));
            }
            break;
        default:
            break;
        }
    }
    KorvaneScintillaView::notification(record);
}

void __KRVQueryEditorScintillaView::characterTyped(int ch)
{
    // The framework's completion timer: restarted by every typed word character or ".".
    if (!m_autoCompleteEnabled || !m_owner || !m_owner->useCodeCompletion())
        return;
    // Any code from 0x80 up counts as part of a word, so names with accented or non-Latin letters
    // also lead to completion.
    const bool wordish = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                         ch == '_' || ch == '.' || ch >= 0x80;
    // Done before the word test, so that a separator also cancels a waiting completion. Typing
    // "se" starts the timer twice, the second start replacing the first; a space after it leaves
    // no timer at all.
    invalidateAndReleaseAutoCompleteTimer();
    if (!wordish)
        return;
    m_autoCompleteTimer = new QTimer(this);
    m_autoCompleteTimer->setSingleShot(true);
    // The delay is held in seconds and the timer wants whole milliseconds: 0.5 becomes 500, and
    // any fraction of a millisecond is cut off.
    m_autoCompleteTimer->setInterval(static_cast<int>(m_owner->autocompleteDelay() * 1000));
    connect(m_autoCompleteTimer, &QTimer::timeout, this, [this] { _autoCompleteTimerFired(); });
    m_autoCompleteTimer->start();
}

void __KRVQueryEditorScintillaView::_autoCompleteTimerFired()
{
    // Runs inside the timer's own timeout signal. The pointer is cleared here, so the next typed
    // character starts from a clean state.
    invalidateAndReleaseAutoCompleteTimer();
    showAutocompletion(false);
}

// Picks the word to complete and queues the request. With no word, a "." is passed on as the word
// itself, so completion can follow a qualifier. Otherwise a request from the timer ends here,
// while a forced one, from Ctrl+Space, goes on with an empty word.
void __KRVQueryEditorScintillaView::showAutocompletion(bool force)
{
    QString word = autoCompletionWord();
    if (word.isEmpty()) {
        if (currentCharacter() == ".")
            word = ".";
        else if (!force)
            return;
    }
    // Queued on the main loop: the list opens after the timer callback has returned.
    QPointer<__KRVQueryEditorScintillaView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, word] {
            // A list asked for by typing opens only over the editor still shown: a page switched
            // meanwhile would carry it over another page.
            if (self && self->m_owner && self->isVisible())
                self->m_owner->showAutocompletion(word);
        },
        Qt::QueuedConnection);
}

// The completion list is a separate window and would not disappear with the view, so it is closed
// before the base class handles the hiding.
void __KRVQueryEditorScintillaView::hideEvent(QHideEvent *event)
{
    closeCompletion();
    KorvaneScintillaView::hideEvent(event);
}

// Keeps an event filter on whichever top-level window holds the view, so that eventFilter hears
// when that window gets blocked. The filter moves from the old window to the new one only when
// they differ.
void __KRVQueryEditorScintillaView::showEvent(QShowEvent *event)
{
    // The window changes when the editor's tab moves to another tab window.
    QWidget *top = window();
    if (top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        // A view that is itself the top-level window gets no filter, as it would be filtering its
        // own events.
        if (top != this)
            top->installEventFilter(this);
    }
    KorvaneScintillaView::showEvent(event);
}

// Qt sends WindowBlocked to a window when a modal dialog bars input to it. The event is only
// observed here; the base class decides whether it is swallowed.
bool __KRVQueryEditorScintillaView::eventFilter(QObject *watched, QEvent *event)
{
    // The list is a window of its own: left open, it stays painted above the sheet.
    if (watched == m_watchedWindow && event->type() == QEvent::WindowBlocked)
        closeCompletion();
    return KorvaneScintillaView::eventFilter(watched, event);
}

// Stops completion at whatever stage it has reached: the waiting timer, the engine's run, then the
// open list. Calling it with nothing pending does no harm, since the timer and the engine object
// are both checked first.
void __KRVQueryEditorScintillaView::closeCompletion()
{
    invalidateAndReleaseAutoCompleteTimer();
    if (m_owner && m_owner->m_engineCandidates)
        m_owner->m_engineCandidates->drop();
    SendScintilla(SB::SCI_AUTOCCANCEL);
}

void __KRVQueryEditorScintillaView::invalidateAndReleaseAutoCompleteTimer()
{
    if (!m_autoCompleteTimer)
        return;
    m_autoCompleteTimer->stop();
    // Deletion is deferred because this can be called from the timer's own timeout; deleting the
    // sender at once would destroy it while its signal is still being delivered.
    m_autoCompleteTimer->deleteLater();
    m_autoCompleteTimer = nullptr;
}

// Qt offers a key as ShortcutOverride before trying shortcuts. Accepting it makes Qt deliver the
// key as an ordinary press, so keyPressEvent runs the editor's command instead of a menu shortcut
// with the same key. A view-only view leaves such keys to the window.
bool __KRVQueryEditorScintillaView::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && m_owner && !_viewOnly &&
        editorKeyOf(static_cast<QKeyEvent *>(event), false)) {
        event->accept();
        return true;
    }
    return KorvaneScintillaView::event(event);
}

// The conditions match those in event(): a key claimed there is carried out here. A key with a
// command does not reach Scintilla, so it never also edits the text.
void __KRVQueryEditorScintillaView::keyPressEvent(QKeyEvent *event)
{
    if (const EditorKey *k = editorKeyOf(event, false); k && m_owner && !_viewOnly) {
        k->command(*m_owner);
        return;
    }
    KorvaneScintillaView::keyPressEvent(event);
}

// When a menu opens, the press is not passed on, so Scintilla neither moves the caret nor drops
// the selection that the menu's actions may work on. With no menu set, the click is handled as
// usual.
void __KRVQueryEditorScintillaView::mousePressEvent(QMouseEvent *event)
{
    if (m_owner) {
        if (QMenu *menu = m_owner->menuForEvent(event)) {
            menu->popup(event->globalPosition().toPoint());
            return;
        }
    }
    KorvaneScintillaView::mousePressEvent(event);
}

void __KRVQueryEditorScintillaView::contextMenuEvent(QContextMenuEvent *event)
{
    // The right mouse-down already opened the menu; the keyboard's menu key opens it here.
    if (event->reason() == QContextMenuEvent::Keyboard && m_owner && m_owner->contextMenu())
        m_owner->contextMenu()->popup(event->globalPos());
}

// The editor

KRVQueryEditor::KRVQueryEditor(QWidget *parent) : QWidget(parent)
{
    construct();
    setup();
}

// The tag leaves set-up to the derived constructor. While a base constructor runs, a call to
// setup() reaches only the editor's version, which would give the viewer the find and replace
// bars.
KRVQueryEditor::KRVQueryEditor(QWidget *parent, ViewerTag) : QWidget(parent), m_isViewer(true)
{
    construct();
}

void KRVQueryEditor::construct()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scintillaView = new __KRVQueryEditorScintillaView(this);
    // The view sends its events through this pointer and checks it before each use. The destructor
    // sets it back to null.
    m_scintillaView->setOwner(this);
    // A value's tip ends when the mouse leaves the text, as when it moves on within it.
    m_scintillaView->viewport()->installEventFilter(this);
    m_engineCandidates = std::make_unique<EngineCandidateRuns>(this);
    layout->addWidget(m_scintillaView, 1);
    // The engine reads the names of the text once typing rests, so they are drawn as names.
    m_engineNamesTimer = new QTimer(this);
    m_engineNamesTimer->setSingleShot(true);
    m_engineNamesTimer->setInterval(kEngineNamesDelayMilliseconds);
    connect(m_engineNamesTimer, &QTimer::timeout, this, &KRVQueryEditor::refreshEngineNames);
    // Starting a running QTimer restarts it, so a burst of changes leads to one refresh, 300 ms
    // after the last of them.
    connect(m_scintillaView, &QsciScintilla::textChanged, m_engineNamesTimer, qOverload<>(&QTimer::start));
}

KRVQueryEditor::~KRVQueryEditor()
{
    // The engine object goes first, while the view, the parser and the rest of the editor still
    // exist.
    m_engineCandidates.reset();
    // The image buffers are released with free, so whatever fills them must allocate with malloc
    // or a relative, not with new. Buffers that were never filled may stay null.
    for (unsigned char *buffer :
         {imageData_db, imageData_schema, imageData_table, imageData_view, imageData_field, imageData_func,
          imageData_proc, imageData_debugger, imageData_debugger_arrow, imageData_debugger_cross,
          imageData_debugger_tick})
        std::free(buffer);
    kparser_free(m_parser);
    ksplitter_free(m_splitter);
    // The view is a child widget, deleted by the QWidget destructor after this body and the
    // editor's members are gone. A hide event or notification in between would otherwise reach a
    // half-destroyed editor.
    if (m_scintillaView)
        m_scintillaView->setOwner(nullptr);
}

// Watches the text's viewport for the mouse leaving, and the two bar fields for keys. Keys without
// an entry for the bars fall through to the field, which then edits as normal.
bool KRVQueryEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Leave && m_scintillaView && watched == m_scintillaView->viewport())
        mouseDwellEnded();
    const bool inBar = watched == m_findTextView || watched == m_replaceTextView;
    if (inBar && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Escape in a bar's field closes the bars and gives the text the keyboard back.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // The same key arrives twice, first as ShortcutOverride and then as KeyPress. Both are
            // accepted, but only the second acts; otherwise each command would run twice.
            if (event->type() == QEvent::KeyPress) {
                setShowFindBar(false);
                m_scintillaView->setFocus();
            }
            event->accept();
            return true;
        }
        if (const EditorKey *k = editorKeyOf(key, true)) {
            if (event->type() == QEvent::KeyPress)
                k->command(*this);
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QVariantMap KRVQueryEditor::preferences() const
{
    return GetUserDefaultValue(0, "preferences").toMap();
}

void KRVQueryEditor::setup()
{
    setupEditor();
    setupFindBar();
    setupReplaceBar();
    const QVariantMap p = preferences();
    _autocompleteDelay = float(PreferenceNumber(p, "AutocompleteDelay"));
    m_allowReplace = true;
    setupAutoCompleteImage();
    buildContextMenu();
}

// Applies the preferences and fixed look of the editable variant. Colours of single styles are set
// after setupBaseStyles, whose SCI_STYLECLEARALL resets every style to the default one and would
// wipe them out.
void KRVQueryEditor::setupEditor()
{
    KorvaneScintillaView *v = m_scintillaView;
    const QVariantMap p = preferences();
    setupBaseStyles(p, true);
    v->setShowLineNumber(PreferenceFlag(p, "ShowLineNumber"));
    // Without a stored width the view keeps the one it has, rather than taking the 0 that a
    // missing value would convert to.
    v->setTabWidth(p.contains("TabWidth") ? p.value("TabWidth").toInt() : v->tabWidth());
    m_useCodeCompletion = PreferenceFlag(p, "UseCodeCompletion");
    m_syntaxHighlight = PreferenceFlag(p, "UseSyntaxHighlight");
    m_braceHighlight = PreferenceFlag(p, "UseBraceHighlight");
    v->setGeneralProperty(SB::SCI_AUTOCSETIGNORECASE, 1);
    v->setGeneralProperty(SB::SCI_AUTOCSETSEPARATOR, autoCompleteListWordSeperator());
    v->setGeneralProperty(SB::SCI_AUTOCSETTYPESEPARATOR, autoCompleteListTypeSeperator());
    // Scintilla draws the result of SCI_BRACEHIGHLIGHT in style 34 and of SCI_BRACEBADLIGHT in
    // style 35; these are the backgrounds matchBraces brings up.
    v->setColorPropertyFromHTML(SB::SCI_STYLESETBACK, 34, "#C5CAE9");
    v->setColorPropertyFromHTML(SB::SCI_STYLESETBACK, 35, "#F44336");
    v->setGeneralProperty(SB::SCI_MARKERDEFINE, kFoldHighlightMarker, 22);
    v->setColorPropertyFromHTML(SB::SCI_MARKERSETBACK, kFoldHighlightMarker, "#FFFF00");
    v->setGeneralProperty(SB::SCI_SETLAYOUTCACHE, 3);
    // Margin 1, whose clicks go to breakPointMarginClicked, starts with no width and deaf to the
    // mouse.
    v->setGeneralProperty(SB::SCI_SETMARGINWIDTHN, 1, 0);
    v->setGeneralProperty(SB::SCI_SETMARGINSENSITIVEN, 1, 0);
    v->setGeneralProperty(SB::SCI_SETMARGINWIDTHN, 2, 16);
    // The mask has bits 25 to 31 set, so this margin shows exactly the seven fold markers defined
    // below. Marker 24, the block highlight, is left out of it.
    v->setGeneralProperty(SB::SCI_SETMARGINMASKN, 2, static_cast<long>(0xFE000000));
    v->setGeneralProperty(SB::SCI_SETMARGINSENSITIVEN, 2, 1);
    const struct
    {
        int marker, symbol;
    } foldSymbols[] = {{31, 6}, {30, 2}, {29, 5}, {28, 5}, {25, 5}, {26, 5}, {27, 5}};
    // A block's last line (28, 27) stays unmarked like its body: this editor knows no symbol 32 and
    // fills such a marker's square in its black background.
    for (const auto &s : foldSymbols)
        v->setGeneralProperty(SB::SCI_MARKERDEFINE, s.marker, s.symbol);
    for (int marker = 25; marker <= 31; ++marker) {
        v->setColorProperty(SB::SCI_MARKERSETFORE, marker, Qt::white);
        v->setColorProperty(SB::SCI_MARKERSETBACK, marker, Qt::black);
    }
    v->setGeneralProperty(SB::SCI_INDICSETSTYLE, kRangeIndicator, 7);
    v->setColorProperty(SB::SCI_INDICSETFORE, kRangeIndicator,
                        QColor::fromRgbF(250 / 255.0, 212 / 255.0, 128 / 255.0, 0.7));
    // SCI_INDICSETFORE takes only red, green and blue, so the opacity of the colour above has to
    // be given separately: 0.7 of 255 is 178.5, cut to 178.
    v->setGeneralProperty(SB::SCI_INDICSETALPHA, kRangeIndicator, 178);
    v->setGeneralProperty(SB::SCI_INDICSETUNDER, kRangeIndicator, 1);
    m_scintillaView->setViewOnly(false);
    v->setGeneralProperty(SB::SCI_SETWRAPMODE, boolPreference(p, "fDefaultQueryWordWrap", false) ? 1 : 0);
    setEnableFolding(PreferenceFlag(p, "UseCodeFolding"));
}

// The first steps of the editor's and the viewer's set-up: text encoding, font, selection and margins.
void KRVQueryEditor::setupBaseStyles(const QVariantMap &p, bool autoComplete)
{
    KorvaneScintillaView *v = m_scintillaView;
    // Text is held as UTF-8, so Scintilla's positions and lengths count bytes, not characters.
    // Code that reads a range of bytes has to decode it, as currentStatement does.
    v->SendScintilla(SB::SCI_SETCODEPAGE, 65001UL);
    m_scintillaView->setAutoCompleteEnabled(autoComplete);
    // Copies the default style over all others, so it has to run before any style gets a colour of
    // its own, including those just below.
    v->SendScintilla(SB::SCI_STYLECLEARALL);
    v->setFont(Preferences::getSyntaxFont(p));
    v->setSelectionBackgroundColor(QColor::fromRgbF(178 / 255.0, 215 / 255.0, 1.0, 1.0));
    v->setFoldingColor(Qt::gray);
    v->setColorProperty(SB::SCI_STYLESETFORE, 33, QColor::fromRgbF(0.424, 0.424, 0.424));
    v->setColorProperty(SB::SCI_STYLESETBACK, 33, QColor::fromRgbF(0.933, 0.933, 0.933));
    v->setGeneralProperty(SB::SCI_SETMARGINTYPEN, 0, 1);
}

// Language

int KRVQueryEditor::lexerOfLanguageType(int32_t languageType)
{
    for (const LexerOfLanguage &e : kLexerTable)
        if (e.languageType == languageType)
            return e.lexer;
    return 0;
}

// Accepts only the server types 1 to 6. Any other value is ignored and the present language stays
// in force.
void KRVQueryEditor::setSQLLanguage(int32_t serverType, int64_t version)
{
    if (serverType >= 1 && serverType <= 6)
        setLanguageType(serverType, version);
}

// Replaces the parser with one for the new dialect and tells the candidate engine the same dialect
// and version, so that both read the text alike. The version is set on each new parser, as the old
// one takes its setting with it.
void KRVQueryEditor::setupParserWithDatabaseType(int32_t languageType, int32_t version)
{
    // Types 2 to 5 are their own dialect and all others use 1: type 4 gives 4, while type 6 gives
    // 1. setupSplitter uses the same rule, and the two should stay in step.
    const int dialect = languageType >= 2 && languageType <= 5 ? languageType : 1;
    kparser_free(m_parser);
    m_parser = kparser_create(dialect);
    kparser_set_version(m_parser, version);
    m_engineCandidates->setDialect(dialect, version);
}

void KRVQueryEditor::setupSplitter(int32_t languageType)
{
    const int dialect = languageType >= 2 && languageType <= 5 ? languageType : 1;
    ksplitter_free(m_splitter);
    m_splitter = ksplitter_create(dialect);
}

// Switches everything that depends on the language and then emits languageChanged, so listeners
// find the new state complete. A type such as 96 gets lexer 3 but keeps the splitter and parser of
// the language before it, as only types 1 to 6 replace them.
void KRVQueryEditor::setLanguageType(int32_t t, int64_t v)
{
    m_languageType = t;
    m_languageVersion = v;
    if (t >= 1 && t <= 6) {
        setupSplitter(t);
        setupParserWithDatabaseType(t, static_cast<int32_t>(v));
    }
    // Keyword lists belong to the lexer in force, so the lexer is chosen before they are sent.
    m_scintillaView->setGeneralProperty(SB::SCI_SETLEXER, lexerOfLanguageType(t));
    const QVariantMap p = preferences();
    // A viewer never folds, whatever the preference says.
    setEnableFolding(!m_isViewer && PreferenceFlag(p, "UseCodeFolding"));
    if (m_syntaxHighlight) {
        const QByteArray sets[3] = {joinedLower(Keywords::highlightKeywordList(t)),
                                    joinedLower(Keywords::functionKeywordList(t)),
                                    joinedLower(Keywords::aggregateKeywordList(t))};
        for (int set = 0; set < 3; ++set)
            m_scintillaView->setReferenceProperty(SB::SCI_SETKEYWORDS, set, sets[set].constData());
    } else {
        for (int set = 0; set < 3; ++set)
            m_scintillaView->setReferenceProperty(SB::SCI_SETKEYWORDS, set, "");
        m_scintillaView->SendScintilla(SB::SCI_STYLECLEARALL);
    }
    applyLanguageColours();
    emit languageChanged();
}

// Colours are set per language type, so this runs after m_languageType has changed. The
// preferences are read afresh on each call, which lets refreshEditor use it too.
void KRVQueryEditor::applyLanguageColours()
{
    const QVariantMap p = preferences();
    const int t = m_languageType;
    m_scintillaView->setCommonColor(Preferences::getSyntaxCommonColor(p), false, t);
    m_scintillaView->setKeywordColor(Preferences::getSyntaxKeywordColor(p), true, t);
    m_scintillaView->setNumberColor(Preferences::getSyntaxNumberColor(p), true, t);
    m_scintillaView->setStringColor(Preferences::getSyntaxStringColor(p), false, t);
    m_scintillaView->setCommentColor(Preferences::getSyntaxCommentColor(p), false, t);
    m_scintillaView->setBackgroundColor(Preferences::getSyntaxBackgroundColor(p), t);
}

// Text and caret

void KRVQueryEditor::setString(const QString &text)
{
    m_scintillaView->setString(text);
    // Text loaded this way is a new starting point: undo cannot bring back what the editor held
    // before. replaceString does not clear the history.
    m_scintillaView->SendScintilla(SB::SCI_EMPTYUNDOBUFFER);
}

void KRVQueryEditor::replaceString(const QString &text)
{
    m_scintillaView->replaceString(text);
}

QString KRVQueryEditor::string() const
{
    return m_scintillaView->string();
}
QString KRVQueryEditor::selectedString() const
{
    return m_scintillaView->selectedString();
}
KorvaneRange KRVQueryEditor::selectedRange() const
{
    return m_scintillaView->selectedRange();
}
void KRVQueryEditor::setSelectedRange(const KorvaneRange &range)
{
    m_scintillaView->setSelectedRange(range);
}
void KRVQueryEditor::setEditable(bool editable)
{
    m_scintillaView->setEditable(editable);
}
bool KRVQueryEditor::isEditable() const
{
    return m_scintillaView->isEditable();
}
int64_t KRVQueryEditor::numberOfLines() const
{
    return m_scintillaView->getGeneralProperty(SB::SCI_GETLINECOUNT);
}
void KRVQueryEditor::goToLine(int64_t line)
{
    m_scintillaView->setGeneralProperty(SB::SCI_GOTOLINE, static_cast<long>(line));
}

// Selects a line, counted from 0, without its line break. The caret comes first in
// SCI_SETSELECTION, so it ends up at the line's end and the anchor at its start.
void KRVQueryEditor::setSelectedLine(int64_t line)
{
    const long end = m_scintillaView->getGeneralProperty(SB::SCI_GETLINEENDPOSITION, static_cast<long>(line));
    const long start = m_scintillaView->getGeneralProperty(SB::SCI_POSITIONFROMLINE, static_cast<long>(line));
    m_scintillaView->setGeneralProperty(SB::SCI_SETSELECTION, end, start);
}

// Scintilla counts lines from 0, as goToLine and setSelectedLine also do, so the first line gives
// 0.
int64_t KRVQueryEditor::currentLineNumber() const
{
    return m_scintillaView->getGeneralProperty(SB::SCI_LINEFROMPOSITION,
                                               m_scintillaView->getGeneralProperty(SB::SCI_GETCURRENTPOS));
}

void KRVQueryEditor::scrollToCaret()
{
    m_scintillaView->SendScintilla(SB::SCI_SCROLLCARET);
}
void KRVQueryEditor::setCaretVisibility(bool visible)
{
    m_scintillaView->setGeneralProperty(SB::SCI_SETCARETSTYLE, visible ? 1 : 0);
}
void KRVQueryEditor::clearAllStyle()
{
    m_scintillaView->SendScintilla(SB::SCI_STYLECLEARALL);
}
void KRVQueryEditor::forceColorise()
{
    m_scintillaView->setGeneralProperty(SB::SCI_COLOURISE, 0, -1);
}

// Tells the lexer whether to work out fold levels. The lexer writes them while styling, so
// switching off also needs the levels already in the document reset, line by line.
void KRVQueryEditor::setEnableFolding(bool enable)
{
    const QString value = enable ? "1" : "0";
    m_scintillaView->setLexerProperty("fold", value);
    m_scintillaView->setLexerProperty("fold.compact", "0");
    m_scintillaView->setLexerProperty("fold.comment", value);
    m_scintillaView->setLexerProperty("fold.preprocessor", value);
    m_scintillaView->setGeneralProperty(SB::SCI_SETFOLDFLAGS, 32);
    // Off, the lexer writes no fold levels: those it wrote would keep their blocks in the margin.
    if (!enable)
        for (long line = 0, n = m_scintillaView->getGeneralProperty(SB::SCI_GETLINECOUNT); line < n; ++line)
            m_scintillaView->setGeneralProperty(SB::SCI_SETFOLDLEVEL, line, 0x400);
}

void KRVQueryEditor::matchBraces()
{
    // Unticked in the preferences, braces are never marked.
    if (!m_braceHighlight)
        return;
    KorvaneScintillaView *v = m_scintillaView;
    // The brace looked at is the one just after the anchor, which equals the caret when nothing is
    // selected.
    const long anchor = v->getGeneralProperty(SB::SCI_GETANCHOR);
    const int ch = static_cast<int>(v->getGeneralProperty(SB::SCI_GETCHARAT, anchor));
    // The test for zero is needed because strchr also finds the string's terminator: at the end of
    // the text, where SCI_GETCHARAT gives 0, it would report a brace.
    if (ch && std::strchr("()<>[]{}", ch)) {
        const long partner = v->getGeneralProperty(SB::SCI_BRACEMATCH, anchor, 0);
        if (partner >= 0)
            v->setGeneralProperty(SB::SCI_BRACEHIGHLIGHT, anchor, partner);
        else
            v->setGeneralProperty(SB::SCI_BRACEBADLIGHT, anchor);
    } else {
        // Position -1 marks nothing, which removes the marks left from the previous caret
        // position.
        v->setGeneralProperty(SB::SCI_BRACEBADLIGHT, -1);
    }
}

void KRVQueryEditor::foldBlockHighlight(intptr_t position)
{
    KorvaneScintillaView *v = m_scintillaView;
    long first = v->getGeneralProperty(SB::SCI_LINEFROMPOSITION, static_cast<long>(position));
    long last = v->getGeneralProperty(SB::SCI_GETLASTCHILD, first, -1) + 1;
    bool block = true;
    if (first == last) {
        const long parent = v->getGeneralProperty(SB::SCI_GETFOLDPARENT, first);
        if (parent < 0) {
            block = false;
        } else {
            first = parent;
            last = v->getGeneralProperty(SB::SCI_GETLASTCHILD, parent, -1) + 1;
        }
    }
    const long lines = v->getGeneralProperty(SB::SCI_GETLINECOUNT);
    // Visits all lines, not just the block, so that a block highlighted before loses its marker as
    // the new one gains it.
    for (long line = 0; line < lines; ++line) {
        if (!block || line < first || line > last) {
            v->setGeneralProperty(SB::SCI_MARKERDELETE, line, kFoldHighlightMarker);
        } else if ((static_cast<unsigned long>(v->getGeneralProperty(SB::SCI_MARKERGET, line)) &
                    ~0xFFFFFFUL) != (1UL << kFoldHighlightMarker)) {
            // Scintilla stacks a marker added twice to a line, and SCI_MARKERDELETE takes off one
            // copy at a time. The test above therefore skips lines that already carry it, or a
            // later removal would leave a copy behind.
            v->setGeneralProperty(SB::SCI_MARKERADD, line, kFoldHighlightMarker);
        }
    }
}

// Only the range is marked, and its start scrolled into view with the caret left where it was.
void KRVQueryEditor::highlightOnlyRange(const KorvaneRange &range)
{
    KorvaneScintillaView *v = m_scintillaView;
    // Clearing and filling work on the current indicator, so it is selected before either.
    v->setGeneralProperty(SB::SCI_SETINDICATORCURRENT, kRangeIndicator);
    v->setGeneralProperty(SB::SCI_INDICATORCLEARRANGE, 0, v->getGeneralProperty(SB::SCI_GETTEXTLENGTH));
    v->setGeneralProperty(SB::SCI_INDICATORFILLRANGE, static_cast<long>(range.location),
                          static_cast<long>(range.length));
    // SCI_SCROLLCARET can only scroll to the caret, so the caret is put at the range's start for a
    // moment. SCI_SETCURRENTPOS leaves the anchor alone, so putting the caret back also restores
    // the selection.
    const long caret = v->getGeneralProperty(SB::SCI_GETCURRENTPOS);
    v->setGeneralProperty(SB::SCI_SETCURRENTPOS, static_cast<long>(range.location));
    v->SendScintilla(SB::SCI_SCROLLCARET);
    v->setGeneralProperty(SB::SCI_SETCURRENTPOS, caret);
}

void KRVQueryEditor::setCodeHighlightInRange(const KorvaneRange &range)
{
    highlightOnlyRange(range);
    m_scintillaView->viewport()->update();
}

// Marks the range and then other occurrences of its text within the scope. highlightOnlyRange has
// to come first: it clears older marks and selects the indicator that the fills in the loop use.
void KRVQueryEditor::setCodeHighlightInRange(const KorvaneRange &range, const KorvaneRange &scope)
{
    KorvaneScintillaView *v = m_scintillaView;
    highlightOnlyRange(range);
    // SCI_GETTEXTRANGE ends the text with a zero byte, so the buffer needs one byte more than the
    // range; the chop below removes it again.
    QByteArray word(static_cast<int>(range.length) + 1, '\0');
    v->SendScintilla(SB::SCI_GETTEXTRANGE, static_cast<long>(range.location), static_cast<long>(range.end()),
                     word.data());
    word.chop(1);
    if (word.isEmpty())
        return;
    long from = scope.location;
    while (from < scope.end()) {
        TextToFind find{};
        find.chrg.cpMin = from;
        find.chrg.cpMax = scope.end();
        find.lpstrText = word.constData();
        const long hit = v->SendScintilla(SB::SCI_FINDTEXT, 6UL, &find);
        if (hit < 0)
            break;
        v->setGeneralProperty(SB::SCI_INDICATORFILLRANGE, hit, word.size());
        // Each round starts beyond the last match, so the loop always advances. With a scope of 10
        // to 30 and "id" found at 12, cpMax is 14 and the next search runs from 15 to 30.
        from = find.chrgText.cpMax + 1;
    }
}

void KRVQueryEditor::clearCodeHighlight()
{
    m_scintillaView->setGeneralProperty(SB::SCI_SETINDICATORCURRENT, kRangeIndicator);
    m_scintillaView->setGeneralProperty(SB::SCI_INDICATORCLEARRANGE, 0,
                                        m_scintillaView->getGeneralProperty(SB::SCI_GETTEXTLENGTH));
    m_scintillaView->viewport()->update();
}

// Returns the statement around the start of the selection, with its terminator, and moves the
// caret behind it. In "a;b;c" with the caret at 2, the start becomes 2 and the end 4, giving "b;".
// A second call then starts at 4 and gives "c", so repeated calls step through the text.
QString KRVQueryEditor::currentStatement()
{
    KorvaneScintillaView *v = m_scintillaView;
    // Scintilla styles text only as far as it has needed to. The whole text is styled first,
    // because the search below trusts the style of each candidate character.
    forceColorise();
    const long caret = v->getGeneralProperty(SB::SCI_GETSELECTIONSTART);
    const long length = v->getGeneralProperty(SB::SCI_GETTEXTLENGTH);
    // A statement ends at a ";", or at the "/" or "." line that ends an Oracle unit; the lexer tells
    // which of them end one.
    v->setGeneralProperty(SB::SCI_SETSEARCHFLAGS, SB::SCFIND_REGEXP);
    // A successful search shrinks the target to the match, so both ends are set anew each time.
    // The result is the position of the match, or negative when there is none.
    auto searchEnd = [v](long from, long to) {
        v->setGeneralProperty(SB::SCI_SETTARGETSTART, from);
        v->setGeneralProperty(SB::SCI_SETTARGETEND, to);
        return v->SendScintilla(SB::SCI_SEARCHINTARGET, static_cast<uintptr_t>(5), "[;/.]");
    };
    // A ";" inside a string or comment, or the "." in a qualified name, matches the pattern too.
    // The lexer's style is what separates these from a real end.
    auto isStatementEnd = [v](long pos) {
        return v->getGeneralProperty(SB::SCI_GETSTYLEAT, pos) == KorvaneSQLLexer::StatementEnd;
    };
    long start = 0;
    // Goes through all ends before the caret, and the last one found decides where the statement
    // starts. With none, it starts at 0.
    for (long from = 0; from < caret;) {
        const long hit = searchEnd(from, caret);
        if (hit < 0)
            break;
        if (isStatementEnd(hit))
            start = hit + 1;
        from = hit + 1;
    }
    // With no end after the caret the statement runs to the end of the text, so a last statement
    // without a terminator is still returned.
    long end = length;
    for (long from = caret; from < length;) {
        const long hit = searchEnd(from, length);
        if (hit < 0)
            break;
        if (isStatementEnd(hit)) {
            end = hit + 1;
            break;
        }
        from = hit + 1;
    }
    v->setGeneralProperty(SB::SCI_SETSEL, end, end);
    // One extra byte for the terminating zero that SCI_GETTEXTRANGE writes, chopped off before
    // decoding.
    QByteArray bytes(static_cast<int>(end - start) + 1, '\0');
    v->SendScintilla(SB::SCI_GETTEXTRANGE, start, end, bytes.data());
    bytes.chop(1);
    return QString::fromUtf8(bytes);
}

// Answers a right click, or a left click with Control held, and gives null for any other press. It
// also notes the clicked line in m_menuLine. The result is null too while no menu has been set.
QMenu *KRVQueryEditor::menuForEvent(QMouseEvent *event)
{
    if (!event || event->type() != QEvent::MouseButtonPress)
        return nullptr;
    const bool right = event->button() == Qt::RightButton;
    const bool controlLeft = event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier);
    if (!right && !controlLeft)
        return nullptr;
    // The menu's breakpoint item acts on the line clicked, not on the caret's.
    const QPoint at = event->position().toPoint();
    const long position = m_scintillaView->SendScintilla(
        SB::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()), static_cast<long>(at.y()));
    m_menuLine =
        m_scintillaView->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    return m_contextMenu;
}

// Builds a menu of its own holding the same actions; the actions are shared, not copied, and one
// that is deleted elsewhere disappears from this menu. The editor owns the new menu and deletes
// the previous one. A null menu leaves the present one in place.
void KRVQueryEditor::setContextMenu(QMenu *menu)
{
    if (!menu)
        return;
    auto *copy = new QMenu(menu->title(), this);
    copy->addActions(menu->actions());
    delete m_contextMenu;
    m_contextMenu = copy;
}

// The read-only viewer

KRVQueryViewer::KRVQueryViewer(QWidget *parent) : KRVQueryEditor(parent, ViewerTag{})
{
    setup();
}

void KRVQueryViewer::setup()
{
    setupViewer();
    m_contextMenu = new QMenu(this);
    QAction *selectAll = m_contextMenu->addAction(Localized("selectAll"));
    connect(selectAll, &QAction::triggered, this,
            [this, selectAll] { menuAction(KRVEditorAction::SelectAll, selectAll); });
    QAction *copy = m_contextMenu->addAction(Localized("copy"));
    copy->setData(static_cast<int>(KRVEditorAction::Copy));
    connect(copy, &QAction::triggered, this, [this, copy] { menuAction(KRVEditorAction::Copy, copy); });
    QAction *quotes = m_contextMenu->addMenu(copyWithQuotesMenu());
    quotes->setText(Localized("copywithquotes"));
    quotes->setData(static_cast<int>(KRVEditorAction::CopyWithQuotes));
}

// The viewer's counterpart of setupEditor: no completion, line numbers or folding. As there, the
// base styles come first, since they reset all styles.
void KRVQueryViewer::setupViewer()
{
    KorvaneScintillaView *v = m_scintillaView;
    const QVariantMap p = preferences();
    setupBaseStyles(p, false);
    v->setShowLineNumber(false);
    v->setTabWidth(p.contains("TabWidth") ? p.value("TabWidth").toInt() : v->tabWidth());
    m_useCodeCompletion = false;
    m_syntaxHighlight = PreferenceFlag(p, "UseSyntaxHighlight");
    m_braceHighlight = PreferenceFlag(p, "UseBraceHighlight");
    v->setColorPropertyFromHTML(SB::SCI_STYLESETBACK, 34, "#C5CAE9");
    v->setColorPropertyFromHTML(SB::SCI_STYLESETBACK, 35, "#F44336");
    v->setGeneralProperty(SB::SCI_MARKERDEFINE, kViewerFoldHighlightMarker, 22);
    v->setColorPropertyFromHTML(SB::SCI_MARKERSETBACK, kViewerFoldHighlightMarker, "#FFFF00");
    v->setGeneralProperty(SB::SCI_SETLAYOUTCACHE, 3);
    for (int marker = 25; marker <= 31; ++marker) {
        v->setColorProperty(SB::SCI_MARKERSETFORE, marker, Qt::white);
        v->setColorProperty(SB::SCI_MARKERSETBACK, marker, Qt::black);
    }
    // With no width the fold margin is hidden, in keeping with folding being switched off below.
    v->setGeneralProperty(SB::SCI_SETMARGINWIDTHN, 2, 0);
    m_scintillaView->setViewOnly(true);
    v->setEditable(false);
    v->setGeneralProperty(SB::SCI_SETWRAPMODE, boolPreference(p, "fDefaultQueryWordWrap", false) ? 1 : 0);
    setEnableFolding(false);
}

// Brings an open viewer in line with changed preferences. With none stored, only the font is
// applied, and highlighting and colours stay as they were.
void KRVQueryViewer::refreshEditor()
{
    const QVariantMap p = preferences();
    m_scintillaView->setFont(Preferences::getSyntaxFont(p));
    if (p.isEmpty())
        return;
    const bool highlight = PreferenceFlag(p, "UseSyntaxHighlight");
    // The switch is made only when the preference differs from the present state, so an unchanged
    // setting costs no extra work.
    if (highlight != m_syntaxHighlight)
        setSyntaxHighlight(highlight);
    if (m_syntaxHighlight)
        applyLanguageColours();
}
