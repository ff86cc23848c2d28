/*
 * Puts a SQL-aware layer over the QScintilla widget. Messages sent through its own SendScintilla
 * overloads meet in dispatch, which answers those about lexers, keywords, identifiers, formatting
 * and quoting, and hands the rest to QsciScintillaBase; calls qualified with the base class bypass
 * that routing. One SQL lexer object serves ids 128 to 133 while Scintilla's built-in lexers serve
 * the others, so much of the code first tests whether lexer() is m_sqlLexer. Colours and the font
 * are kept in members and applied again whenever the lexer changes. Positions and ranges are byte
 * offsets, and user events leave through post as notifications.
 */
#include "query/editor/KorvaneScintillaView.h"

#include "query/editor/EditorAccessibility.h"
#include "query/editor/KorvaneSQLLexer.h"
#include "query/editor/SQLFormatter.h"
#include "query/editor/StringLiteralQuoting.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSCFindRegexp = 0x00200000;
constexpr int kSCFindCxx11Regex = 0x00800000;
constexpr int kStyleDefault = 32;

// Bytes from 0x80 up count as word bytes, so a multi-byte UTF-8 letter is never split. The cast
// matters: isalnum on a negative char is undefined.
bool isWordByte(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || u == '_' || u == '$' || u == '#' || u >= 0x80;
}

// A regex search needs both regex bits: the first turns regular expressions on, the second picks
// the C++11 engine. replaceBytes later tests the first bit to choose the replace message.
int searchFlags(bool matchCase, bool wholeWord, bool regex)
{
    return (matchCase ? QsciScintillaBase::SCFIND_MATCHCASE : 0) |
           (wholeWord ? QsciScintillaBase::SCFIND_WHOLEWORD : 0) |
           (regex ? kSCFindRegexp | kSCFindCxx11Regex : 0);
}

// Which of the six language colours each lexer style takes.
enum ColourSlot { kCommon, kKeyword, kNumber, kString, kComment, kBackground, kSlots };
// Ties one lexer style to the colour slot it is painted with. Several styles may share a slot, so
// a single colour setting reaches all of them.
struct StyleSlot
{
    int style;
    ColourSlot slot;
};
// kBackground has no row here because it is applied as paper to all styles at once, not style by
// style.
constexpr StyleSlot kStyleSlots[] = {
    {KorvaneSQLLexer::Default, kCommon},         {KorvaneSQLLexer::Operator, kCommon},
    {KorvaneSQLLexer::Identifier, kCommon},      {KorvaneSQLLexer::QuotedIdentifier, kCommon},
    {KorvaneSQLLexer::KnownIdentifier, kCommon}, {KorvaneSQLLexer::StatementEnd, kCommon},
    {KorvaneSQLLexer::Keyword, kKeyword},        {KorvaneSQLLexer::Function, kKeyword},
    {KorvaneSQLLexer::Aggregate, kKeyword},      {KorvaneSQLLexer::Number, kNumber},
    {KorvaneSQLLexer::String, kString},          {KorvaneSQLLexer::BlockComment, kComment},
    {KorvaneSQLLexer::LineComment, kComment},
};
// The styles of Scintilla's own C-like (3: Java, C#) and XML (5) lexers that take the colours.
struct ForeignStyleSlot
{
    // Compared with m_lexerId, so rows of the other lexer are passed over when colours are
    // applied.
    int lexer;
    int style;
    ColourSlot slot;
};
constexpr ForeignStyleSlot kForeignStyleSlots[] = {
    {3, 1, kComment}, {3, 2, kComment},  {3, 3, kComment},  {3, 15, kComment}, {3, 4, kNumber},
    {3, 5, kKeyword}, {3, 16, kKeyword}, {3, 6, kString},   {3, 7, kString},   {5, 1, kKeyword},
    {5, 2, kKeyword}, {5, 11, kKeyword}, {5, 12, kKeyword}, {5, 13, kKeyword}, {5, 5, kNumber},
    {5, 6, kString},  {5, 7, kString},   {5, 9, kComment},  {5, 17, kString},
};

constexpr int kMenuOwnedKeys[] = {(Qt::CTRL | Qt::Key_L).toCombined(),
                                  (Qt::CTRL | Qt::Key_Slash).toCombined()};

} // namespace

KorvaneScintillaView::KorvaneScintillaView(QWidget *parent)
    : QsciScintilla(parent), m_sqlLexer(new KorvaneSQLLexer(this)), m_font(QsciScintilla::font())
{
    InstallEditorAccessibility();
    // Without tracking, Qt reports mouse moves only while a button is held, and the hover over the
    // fold margin handled in eventFilter would go unnoticed.
    viewport()->setMouseTracking(true);
    viewport()->installEventFilter(this);
    // Keys the program's menus own do nothing of the text's own: Ctrl+L is the Query Log, not a line cut,
    // and Ctrl+/ is Toggle Comment, not a move by word parts.
    for (const int key : kMenuOwnedKeys)
        if (QsciCommand *bound = standardCommands()->boundTo(key))
            bound->setKey(0);
    // Each notification carries the fields Scintilla fills for it.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        // The signal brings only the update flags, so the caret position is read here, at the time
        // of the notification.
        post({.code = kScnUpdateUI,
              .position = QsciScintillaBase::SendScintilla(SCI_GETCURRENTPOS),
              .updated = updated});
    });
    connect(this, &QsciScintillaBase::SCN_MARGINCLICK, this, [this](int position, int modifiers, int margin) {
        post({.code = kScnMarginClick, .position = position, .modifiers = modifiers, .margin = margin});
    });
    connect(this, &QsciScintillaBase::SCN_DWELLSTART, this, [this](int position, int x, int y) {
        post({.code = kScnDwellStart, .position = position, .x = x, .y = y});
    });
    connect(this, &QsciScintillaBase::SCN_DWELLEND, this, [this](int position, int x, int y) {
        post({.code = kScnDwellEnd, .position = position, .x = x, .y = y});
    });
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, [this](int ch) {
        post({.code = kScnCharAdded, .ch = ch});
        characterTyped(ch);
    });
}

KorvaneScintillaView::~KorvaneScintillaView()
{
    // The lexer is a child of this widget, so Qt deletes it later, in the base destructors.
    // Detaching it here happens while the view can still take the call.
    setLexer(nullptr);
}

// The overloads differ only in the type of the last argument. All turn it into an intptr_t, so
// that dispatch handles numbers and pointers in one place.
long KorvaneScintillaView::SendScintilla(unsigned int msg, unsigned long wParam, long lParam) const
{
    return dispatch(msg, wParam, lParam);
}

long KorvaneScintillaView::SendScintilla(unsigned int msg, unsigned long wParam, void *lParam) const
{
    return dispatch(msg, wParam, reinterpret_cast<intptr_t>(lParam));
}

long KorvaneScintillaView::SendScintilla(unsigned int msg, uintptr_t wParam, const char *lParam) const
{
    return dispatch(msg, wParam, reinterpret_cast<intptr_t>(lParam));
}

// The overloads are const, yet some messages change the view, hence the const_cast. Cases that
// pass a message on must name QsciScintillaBase: an unqualified SendScintilla would come straight
// back here and recurse.
long KorvaneScintillaView::dispatch(unsigned int msg, uintptr_t wParam, intptr_t lParam) const
{
    auto *self = const_cast<KorvaneScintillaView *>(this);
    switch (msg) {
    case SCI_SETLEXER:
        self->selectLexer(static_cast<int>(wParam));
        return 0;
    case SCI_SETKEYWORDS: {
        const char *words = reinterpret_cast<const char *>(lParam);
        // The words go to the SQL lexer even while another lexer is active, so they are in place
        // when the view switches to a SQL id. A null pointer counts as an empty list.
        const bool changed = m_sqlLexer->setKeywordSet(static_cast<int>(wParam), words ? words : "");
        if (lexer() == m_sqlLexer) {
            // Styled again as painting (or a reader of styles) asks: restyling a long text at once would
            // stall the keystroke whose completion list brought new identifiers.
            if (changed)
                self->restyleAsShown();
            return 0;
        }
        // A built-in lexer holds its keyword lists inside Scintilla, so here the message must also
        // go on to the base.
        return QsciScintillaBase::SendScintilla(msg, wParam, words ? words : "");
    }
    case SCI_COLOURISE:
        // Our lexers style on request too, so that a reader of styles never sees text left unstyled.
        if (lexer() == m_sqlLexer) {
            const long length = QsciScintillaBase::SendScintilla(SCI_GETLENGTH);
            // A negative or too large end means the end of the text: with 500 bytes, both -1 and
            // 900 become 500.
            const long end = lParam < 0 || lParam > length ? length : static_cast<long>(lParam);
            m_sqlLexer->colourise(static_cast<int>(wParam), static_cast<int>(end));
            return 0;
        }
        return QsciScintillaBase::SendScintilla(msg, static_cast<unsigned long>(wParam),
                                                static_cast<long>(lParam));
    case KRV_GETIDENTIFIERNAMES:
        fillIdentifierNames(reinterpret_cast<KorvaneIdentifierNames *>(lParam));
        return 0;
    case KRV_FORMATSQL:
        if (wParam)
            self->formatSelection(reinterpret_cast<const KorvaneFormatRequest *>(wParam));
        return 0;
    case KRV_UPPERCASEKEYWORDS:
        self->upperCaseKeywordsOfSelection();
        return 0;
    case KRV_QUOTESELECTION:
        // The out pointer is tested before quoting because quoteSelection allocates its result,
        // which would have no owner without a place to store it.
        if (lParam)
            *reinterpret_cast<char **>(lParam) = quoteSelection(static_cast<int>(wParam));
        return 0;
    default:
        return QsciScintillaBase::SendScintilla(msg, static_cast<unsigned long>(wParam),
                                                static_cast<long>(lParam));
    }
}

// Reached through SCI_SETLEXER. Ids 128 to 133 attach the SQL lexer object and set its dialect;
// any other id detaches it and selects one of Scintilla's own lexers.
void KorvaneScintillaView::selectLexer(int id)
{
    if (id >= KorvaneSQLLexer::kFirstLexer && id <= KorvaneSQLLexer::kLastLexer) {
        m_lexerId = id;
        m_sqlLexer->setLexerId(id);
        // Going from one SQL id to another, say 128 to 133, keeps the lexer attached and changes
        // just its rules.
        if (lexer() != m_sqlLexer)
            setLexer(m_sqlLexer);
        // Folding is on unless the property is exactly "0". A property that was never set reads as
        // an empty string and so counts as on.
        m_sqlLexer->setFolding(lexerProperty("fold") != "0", lexerProperty("fold.comment") != "0");
        setFont(m_font);
        applyLanguageColours();
        restyleAsShown();
        return;
    }
    // Must be set before applyForeignLexerColours below, which picks its table rows by this id.
    m_lexerId = id;
    // Detaching comes first because QScintilla resets the lexer and the styles when it is given a
    // null lexer; done later, it would undo the selection and colours set below.
    if (lexer())
        setLexer(nullptr);
    QsciScintillaBase::SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(id));
    applyForeignLexerColours();
    // Built-in lexers style the whole text here at once; the styling in slices belongs to the SQL
    // lexer alone.
    QsciScintillaBase::SendScintilla(SCI_COLOURISE, 0UL, -1L);
}

// Moves Scintilla's end of styling back to the start without styling anything. The repaint then
// asks the lexer for styles as it needs them, so the cost does not grow with the length of the
// text.
void KorvaneScintillaView::restyleAsShown()
{
    QsciScintillaBase::SendScintilla(SCI_STARTSTYLING, 0UL, 0L);
    viewport()->update();
}

void KorvaneScintillaView::setColorProperty(unsigned int msg, long parameter, const QColor &color)
{
    QsciScintillaBase::SendScintilla(msg, static_cast<unsigned long>(parameter), color);
}

void KorvaneScintillaView::setColorPropertyFromHTML(unsigned int msg, long parameter, const QString &html)
{
    setColorProperty(msg, parameter, QColor(html));
}

void KorvaneScintillaView::setStringProperty(unsigned int msg, long parameter, const QString &value)
{
    const QByteArray bytes = value.toUtf8();
    // Goes through this class's SendScintilla, not the base one, so a keyword list set this way
    // also reaches the SQL lexer. The byte array lives until the call returns.
    SendScintilla(msg, static_cast<uintptr_t>(parameter), bytes.constData());
}

void KorvaneScintillaView::setLexerProperty(const QString &name, const QString &value)
{
    // The property is stored before the folding flags are worked out, since these are read back
    // through lexerProperty.
    QsciScintillaBase::SendScintilla(SCI_SETPROPERTY, name.toUtf8().constData(), value.toUtf8().constData());
    if (name == "fold" || name == "fold.comment") {
        m_sqlLexer->setFolding(lexerProperty("fold") != "0", lexerProperty("fold.comment") != "0");
        // Fold levels are set while lines are styled, so a changed folding flag shows only after
        // the text is styled again.
        if (lexer() == m_sqlLexer)
            restyleAsShown();
    }
}

QString KorvaneScintillaView::lexerProperty(const QString &name) const
{
    const QByteArray key = name.toUtf8();
    // Asked with a null buffer, Scintilla answers the value's length without the terminator. The
    // second call then fills a buffer one byte larger, and the truncate drops the terminator
    // again.
    const long size = QsciScintillaBase::SendScintilla(SCI_GETPROPERTY, key.constData(),
                                                       static_cast<const char *>(nullptr));
    QByteArray value(static_cast<int>(size) + 1, '\0');
    QsciScintillaBase::SendScintilla(SCI_GETPROPERTY, key.constData(), value.data());
    value.truncate(static_cast<int>(size));
    return QString::fromUtf8(value);
}

// Remembers the font, because selectLexer and applyLanguageColours use it again, then sets it on
// Scintilla's default style, the margins and the SQL lexer, whether or not that lexer is attached.
void KorvaneScintillaView::setFont(const QFont &font)
{
    m_font = font;
    QsciScintillaBase::SendScintilla(SCI_STYLESETFONT, static_cast<uintptr_t>(kStyleDefault),
                                     font.family().toUtf8().constData());
    QsciScintillaBase::SendScintilla(SCI_STYLESETSIZE, static_cast<unsigned long>(kStyleDefault),
                                     static_cast<long>(font.pointSize()));
    setMarginsFont(font);
    m_sqlLexer->setDefaultFont(font);
    for (int style = 0; style <= KorvaneSQLLexer::StatementEnd; ++style) {
        QFont styled = font;
        // Takes over the style's present weight, so a new font does not lose the bold chosen with
        // the language colours.
        styled.setBold(m_sqlLexer->font(style).bold());
        m_sqlLexer->setFont(styled, style);
    }
}

void KorvaneScintillaView::setFoldingColor(const QColor &color)
{
    setFoldMarginColors(color, color);
}

void KorvaneScintillaView::setShowLineNumber(bool show)
{
    setMarginLineNumbers(0, show);
    // The width is measured from the sample text, giving room for five digits; an empty sample
    // closes the margin.
    setMarginWidth(0, show ? QString("00000") : QString());
}

// Stores one slot's colour for a language and applies the colours at once. The language named last
// is also the one whose colours Scintilla's built-in lexers take, since their ids say nothing of a
// server type.
void KorvaneScintillaView::setLanguageColour(int language, int slot, const QColor &c, bool bold)
{
    m_colourLanguage = language;
    // Gives the list its full length before the slot is indexed, whichever slot is set first.
    // Slots already set keep their values.
    m_languageColours[language].resize(kSlots);
    m_languageColours[language][slot] = {c, bold, true};
    applyLanguageColours();
}

void KorvaneScintillaView::setCommonColor(const QColor &c, bool bold, int language)
{
    setLanguageColour(language, kCommon, c, bold);
}

void KorvaneScintillaView::setKeywordColor(const QColor &c, bool bold, int language)
{
    setLanguageColour(language, kKeyword, c, bold);
}

void KorvaneScintillaView::setNumberColor(const QColor &c, bool bold, int language)
{
    setLanguageColour(language, kNumber, c, bold);
}

void KorvaneScintillaView::setStringColor(const QColor &c, bool bold, int language)
{
    setLanguageColour(language, kString, c, bold);
}

void KorvaneScintillaView::setCommentColor(const QColor &c, bool bold, int language)
{
    setLanguageColour(language, kComment, c, bold);
}

void KorvaneScintillaView::setBackgroundColor(const QColor &c, int language)
{
    setLanguageColour(language, kBackground, c, false);
}

void KorvaneScintillaView::applyLanguageColours()
{
    if (lexer() != m_sqlLexer) {
        applyForeignLexerColours();
        return;
    }
    // The language follows from the lexer id, not from the last one coloured, so setting colours
    // for another server type is stored but leaves the text on screen as it is.
    const auto it = m_languageColours.constFind(KorvaneSQLLexer::serverTypeOfLexer(m_lexerId));
    if (it == m_languageColours.constEnd())
        return;
    const QList<StyleColour> &colours = *it;
    for (const StyleSlot &s : kStyleSlots) {
        const StyleColour &c = colours[s.slot];
        if (!c.set)
            continue;
        m_sqlLexer->setColor(c.colour, s.style);
        // Starts from the plain user font each time, so a colour set without bold also removes an
        // earlier bold.
        QFont f = m_font;
        f.setBold(c.bold);
        m_sqlLexer->setFont(f, s.style);
    }
    if (colours[kBackground].set) {
        m_sqlLexer->setDefaultPaper(colours[kBackground].colour);
        // Style -1 stands for all styles in QScintilla. The default paper is set apart from them,
        // for the area no styled text covers.
        m_sqlLexer->setPaper(colours[kBackground].colour, -1);
    }
}

void KorvaneScintillaView::applyForeignLexerColours()
{
    const auto it = m_languageColours.constFind(m_colourLanguage);
    if (it == m_languageColours.constEnd() || it->size() < kSlots)
        return;
    const QList<StyleColour> &colours = *it;
    // Every style starts as the default one, in the user's font and colours.
    if (colours[kCommon].set)
        QsciScintillaBase::SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, colours[kCommon].colour);
    if (colours[kBackground].set)
        QsciScintillaBase::SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, colours[kBackground].colour);
    // Copies the default style onto every other style. It has to follow the default colours above
    // and precede the loop below: earlier it would spread old colours, later it would wipe the
    // single styles.
    QsciScintillaBase::SendScintilla(SCI_STYLECLEARALL);
    for (const ForeignStyleSlot &s : kForeignStyleSlots) {
        const StyleColour &c = colours[s.slot];
        if (s.lexer != m_lexerId || !c.set)
            continue;
        QsciScintillaBase::SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(s.style), c.colour);
        QsciScintillaBase::SendScintilla(SCI_STYLESETBOLD, static_cast<unsigned long>(s.style),
                                         static_cast<long>(c.bold));
    }
}

// Text

void KorvaneScintillaView::setString(const QString &text)
{
    setText(text);
}

// Replaces the whole text as one undo action, so a single undo brings the former text back. The
// caret then goes to the start.
void KorvaneScintillaView::replaceString(const QString &text)
{
    beginUndoAction();
    selectAll();
    replaceSelectedText(text);
    endUndoAction();
    setCursorPosition(0, 0);
}

// Start is the lower end whichever way the user dragged, so the length is never negative. It
// counts bytes, not characters.
KorvaneRange KorvaneScintillaView::selectedRange() const
{
    const long start = QsciScintillaBase::SendScintilla(SCI_GETSELECTIONSTART);
    const long end = QsciScintillaBase::SendScintilla(SCI_GETSELECTIONEND);
    return KorvaneRange{start, end - start};
}

void KorvaneScintillaView::setSelectedRange(const KorvaneRange &range)
{
    // The anchor goes to the start and the caret to the end of the range, as SCI_SETSEL takes them
    // in that order.
    QsciScintillaBase::SendScintilla(SCI_SETSEL, static_cast<unsigned long>(range.location),
                                     static_cast<long>(range.end()));
}

// Returns raw bytes, not a QString, so that Scintilla positions index straight into the result.
// The extra byte holds the terminator Scintilla writes and is cut off again.
QByteArray KorvaneScintillaView::textBytes() const
{
    const long length = QsciScintillaBase::SendScintilla(SCI_GETTEXTLENGTH);
    QByteArray bytes(static_cast<int>(length) + 1, '\0');
    QsciScintillaBase::SendScintilla(SCI_GETTEXT, static_cast<unsigned long>(length + 1), bytes.data());
    bytes.truncate(static_cast<int>(length));
    return bytes;
}

// Gives the character left of the caret, or an empty string at the start of the text.
// SCI_POSITIONBEFORE steps over a whole character: behind a two-byte letter at caret 5 it answers
// 3, and both bytes are read.
QString KorvaneScintillaView::currentCharacter() const
{
    const long caret = QsciScintillaBase::SendScintilla(SCI_GETCURRENTPOS);
    if (caret <= 0)
        return QString();
    const long before =
        QsciScintillaBase::SendScintilla(SCI_POSITIONBEFORE, static_cast<unsigned long>(caret));
    QByteArray bytes(static_cast<int>(caret - before) + 1, '\0');
    QsciScintillaBase::SendScintilla(SCI_GETTEXTRANGE, before, caret, bytes.data());
    bytes.chop(1);
    return QString::fromUtf8(bytes);
}

// Looks only at the line up to the caret, so letters after the caret do not count. In "SELECT na"
// with the caret at the end, the walk back stops at 7 and gives "na"; after a blank the result is
// empty.
QString KorvaneScintillaView::autoCompletionWord() const
{
    const long caret = QsciScintillaBase::SendScintilla(SCI_GETCURRENTPOS);
    const long line =
        QsciScintillaBase::SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long lineStart =
        QsciScintillaBase::SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    QByteArray bytes(static_cast<int>(caret - lineStart) + 1, '\0');
    QsciScintillaBase::SendScintilla(SCI_GETTEXTRANGE, lineStart, caret, bytes.data());
    bytes.chop(1);
    int begin = bytes.size();
    while (begin > 0 && isWordByte(bytes.at(begin - 1)))
        --begin;
    if (begin == bytes.size())
        return QString();
    return QString::fromUtf8(bytes.mid(begin));
}

// Word limits come from Scintilla's own set of word characters, unlike autoCompletionWord, which
// uses isWordByte. The last argument, 1, makes a position that touches no word give an empty
// range, answered with an empty string.
QString KorvaneScintillaView::wordAtPosition(intptr_t position) const
{
    const long start =
        QsciScintillaBase::SendScintilla(SCI_WORDSTARTPOSITION, static_cast<unsigned long>(position), 1L);
    const long end =
        QsciScintillaBase::SendScintilla(SCI_WORDENDPOSITION, static_cast<unsigned long>(position), 1L);
    if (end <= start)
        return QString();
    QByteArray bytes(static_cast<int>(end - start) + 1, '\0');
    QsciScintillaBase::SendScintilla(SCI_GETTEXTRANGE, start, end, bytes.data());
    bytes.chop(1);
    return QString::fromUtf8(bytes);
}

// The parts before the word being typed: "a.b.c.wo" gives a, b and c. Quoted parts lose their quotes.
// Buffers 0 and 1 take the first two parts; a third one goes to buffer 3 in an Oracle editor (a package
// member of a schema's package) and to buffer 2 otherwise.
void KorvaneScintillaView::fillIdentifierNames(KorvaneIdentifierNames *record) const
{
    if (!record)
        return;
    // Set before anything is read, so the count never keeps a value from an earlier call.
    record->count = 0;
    const long caret = QsciScintillaBase::SendScintilla(SCI_GETCURRENTPOS);
    const long line =
        QsciScintillaBase::SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long lineStart =
        QsciScintillaBase::SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    QByteArray bytes(static_cast<int>(caret - lineStart) + 1, '\0');
    QsciScintillaBase::SendScintilla(SCI_GETTEXTRANGE, lineStart, caret, bytes.data());
    bytes.chop(1);
    int pos = bytes.size();
    // Steps over the word being typed; if no dot stands right before it, there are no parts and
    // the count stays 0.
    while (pos > 0 && isWordByte(bytes.at(pos - 1)))
        --pos;
    QList<QByteArray> parts;
    // Each round takes one dot and the part before it, walking right to left, so prepending keeps
    // the parts in the order they were written.
    while (pos > 0 && bytes.at(pos - 1) == '.') {
        int end = pos - 1;
        int begin = end;
        if (begin > 0 &&
            (bytes.at(begin - 1) == '"' || bytes.at(begin - 1) == '`' || bytes.at(begin - 1) == ']')) {
            const char close = bytes.at(begin - 1);
            const char open = close == ']' ? '[' : close;
            const int at = bytes.lastIndexOf(open, begin - 2);
            if (at < 0)
                break;
            // For "a b".c with both quotes typed, the dot is at 5 and the closing quote at 4, so
            // begin is 5 and at is 0: three bytes from 1 give a b, without quotes.
            parts.prepend(bytes.mid(at + 1, begin - 2 - at));
            pos = at;
            continue;
        }
        while (begin > 0 && isWordByte(bytes.at(begin - 1)))
            --begin;
        // An empty part, such as between two dots, ends the walk with the parts found so far.
        if (begin == end)
            break;
        parts.prepend(bytes.mid(begin, end - begin));
        pos = begin;
    }
    // Drops the outermost parts and keeps the three nearest the caret: a.b.c.d.wo leaves b, c and
    // d.
    while (parts.size() > 3)
        parts.removeFirst();
    const bool oracle = lexer() == m_sqlLexer && m_lexerId == 133;
    for (int i = 0; i < parts.size(); ++i) {
        const int buffer = i == 2 && oracle ? 3 : i;
        if (record->names[buffer]) {
            const QByteArray &part = parts[i];
            // A longer part is cut so that the terminator still fits in the buffer.
            const int n = std::min<int>(part.size(), KorvaneIdentifierNames::kBufferSize - 1);
            std::memcpy(record->names[buffer], part.constData(), static_cast<size_t>(n));
            record->names[buffer][n] = 0;
        }
    }
    // Counts the parts found, also those whose buffer was null. With three parts in an Oracle
    // editor the count is 3 although the third lies in buffer 3.
    record->count = static_cast<int32_t>(parts.size());
}

// Works on the selection alone and does nothing without one. The text is taken out as bytes,
// formatted outside the editor and put back in a single undo action.
void KorvaneScintillaView::formatSelection(const KorvaneFormatRequest *request)
{
    const KorvaneRange range = selectedRange();
    if (range.length <= 0)
        return;
    const QByteArray selected =
        textBytes().mid(static_cast<int>(range.location), static_cast<int>(range.length));
    const editorsql::Dialect dialect =
        editorsql::DialectOfServerType(KorvaneSQLLexer::serverTypeOfLexer(m_lexerId));
    const std::string_view text(selected.constData(), static_cast<size_t>(selected.size()));
    // The known names (set 7) are no keywords, whatever word they are.
    std::unordered_set<std::string> keywords = m_sqlLexer->keywordSet(0);
    for (const std::string &name : m_sqlLexer->keywordSet(7))
        keywords.erase(name);
    const std::string result =
        request->minify ? MinifySQL(text, dialect) : BeautifySQL(text, *request, dialect, keywords);
    // Text that is already in the wanted form leaves no undo step and does not mark the document
    // as changed.
    if (result == text)
        return;
    beginUndoAction();
    QsciScintillaBase::SendScintilla(SCI_REPLACESEL, 0UL, result.c_str());
    endUndoAction();
    // The result may be longer or shorter than the original, so the new selection takes its length
    // from the result.
    setSelectedRange(KorvaneRange{range.location, static_cast<intptr_t>(result.size())});
}

// Finds keywords by their style, not by matching words, so a keyword inside a string, a comment or
// a qualified name stays as it is.
void KorvaneScintillaView::upperCaseKeywordsOfSelection()
{
    const KorvaneRange range = selectedRange();
    if (range.length <= 0 || lexer() != m_sqlLexer)
        return;
    // Sent through dispatch so that the SQL lexer styles the whole text first. Lines still waiting
    // for their slice would otherwise show old styles to the loop below.
    SendScintilla(SCI_COLOURISE, 0UL, -1L);
    const QByteArray bytes = textBytes();
    beginUndoAction();
    intptr_t pos = range.location;
    while (pos < range.end()) {
        if (QsciScintillaBase::SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(pos)) !=
            KorvaneSQLLexer::Keyword) {
            ++pos;
            continue;
        }
        intptr_t end = pos;
        // Collects the run of keyword bytes, stopping at the end of the selection: a keyword
        // selected in part is changed in that part alone.
        while (end < range.end() &&
               QsciScintillaBase::SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(end)) ==
                   KorvaneSQLLexer::Keyword)
            ++end;
        const QByteArray word = bytes.mid(static_cast<int>(pos), static_cast<int>(end - pos));
        // QByteArray changes ASCII letters only and keeps the length. That is why bytes, read once
        // before the loop, the positions in it and the selection restored at the end all stay
        // valid during the replacements.
        const QByteArray upper = word.toUpper();
        if (upper != word) {
            QsciScintillaBase::SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(pos));
            QsciScintillaBase::SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(end));
            QsciScintillaBase::SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(upper.size()),
                                             upper.constData());
        }
        pos = end;
    }
    endUndoAction();
    setSelectedRange(range);
}

// Answers a malloc'ed copy that the receiver has to release with free, or null when the quoted
// text is empty.
char *KorvaneScintillaView::quoteSelection(int tag) const
{
    const KorvaneRange range = selectedRange();
    const QByteArray selected =
        textBytes().mid(static_cast<int>(range.location), static_cast<int>(range.length));
    const std::string quoted = QuoteAsStringLiteral(
        std::string_view(selected.constData(), static_cast<size_t>(selected.size())), tag);
    if (quoted.empty())
        return nullptr;
    return strdup(quoted.c_str());
}

// Find and replace

bool KorvaneScintillaView::findBytes(const QByteArray &pattern, int flags, bool scrollTo, bool wrap,
                                     bool backwards)
{
    if (pattern.isEmpty())
        return false;
    const long length = QsciScintillaBase::SendScintilla(SCI_GETTEXTLENGTH);
    const KorvaneRange sel = selectedRange();
    QsciScintillaBase::SendScintilla(SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
    // Scintilla searches backwards when the target's start lies behind its end, so one helper
    // serves both directions. A negative answer means no match.
    auto search = [&](long from, long to) {
        QsciScintillaBase::SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(from));
        QsciScintillaBase::SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(to));
        return QsciScintillaBase::SendScintilla(SCI_SEARCHINTARGET, static_cast<uintptr_t>(pattern.size()),
                                                pattern.constData());
    };
    // Starting at the edge of the selection, not at the caret, makes repeated calls move on to the
    // next match. With 10 to 14 selected in 100 bytes, forward looks at 14 to 100 and then, when
    // wrapping, at 0 to 10; the selected text itself is in neither stretch.
    long found = backwards ? search(sel.location, 0) : search(sel.end(), length);
    if (found < 0 && wrap)
        found = backwards ? search(length, sel.end()) : search(0, sel.location);
    if (found < 0)
        return false;
    // The end is taken from the target because a regex match need not be as long as its pattern.
    const long end = QsciScintillaBase::SendScintilla(SCI_GETTARGETEND);
    QsciScintillaBase::SendScintilla(SCI_SETSEL, static_cast<unsigned long>(found), end);
    if (scrollTo)
        QsciScintillaBase::SendScintilla(SCI_SCROLLCARET);
    return true;
}

bool KorvaneScintillaView::findAndHighlightText(const QString &text, bool matchCase, bool wholeWord,
                                                bool scrollTo, bool wrap, bool backwards)
{
    return findBytes(text.toUtf8(), searchFlags(matchCase, wholeWord, false), scrollTo, wrap, backwards);
}

bool KorvaneScintillaView::findAndHighlightRegex(const QString &text, bool matchCase, bool wholeWord,
                                                 bool scrollTo, bool wrap, bool backwards)
{
    return findBytes(text.toUtf8(), searchFlags(matchCase, wholeWord, true), scrollTo, wrap, backwards);
}

// Returns the number of replacements made, not of matches found. All changes of one call form a
// single undo action.
int KorvaneScintillaView::replaceBytes(const QByteArray &pattern, const QByteArray &by, int flags, bool doAll)
{
    if (pattern.isEmpty())
        return 0;
    const bool regex = flags & kSCFindRegexp;
    // The regex form of the message fills group references such as \1 in the replacement from the
    // last search, so no other search may come between a match and its replacement.
    const unsigned int replace = regex ? SCI_REPLACETARGETRE : SCI_REPLACETARGET;
    QsciScintillaBase::SendScintilla(SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
    auto search = [&](long from, long to) {
        QsciScintillaBase::SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(from));
        QsciScintillaBase::SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(to));
        return QsciScintillaBase::SendScintilla(SCI_SEARCHINTARGET, static_cast<uintptr_t>(pattern.size()),
                                                pattern.constData());
    };
    int count = 0;
    beginUndoAction();
    if (doAll) {
        long pos = 0;
        while (true) {
            // The text length is asked anew each round, since every replacement may change it.
            const long found = search(pos, QsciScintillaBase::SendScintilla(SCI_GETTEXTLENGTH));
            if (found < 0)
                break;
            const long matched = QsciScintillaBase::SendScintilla(SCI_GETTARGETEND) - found;
            QsciScintillaBase::SendScintilla(replace, static_cast<uintptr_t>(by.size()), by.constData());
            ++count;
            // The target now spans the inserted text, so the search goes on behind it and
            // replacing a by aa comes to an end. An empty match moves one byte further, or it
            // would be found at the same place for ever.
            pos = QsciScintillaBase::SendScintilla(SCI_GETTARGETEND) + (matched == 0 ? 1 : 0);
            // Ends the loop after an empty match at the end: in a text of 5 bytes, inserting 2
            // there puts the target's end at 7 and pos at 8, past the new length of 7.
            if (pos > QsciScintillaBase::SendScintilla(SCI_GETTEXTLENGTH))
                break;
        }
    } else {
        const KorvaneRange sel = selectedRange();
        // The selection is replaced only when it is itself a match.
        if (sel.length > 0 && search(sel.location, sel.end()) == sel.location &&
            QsciScintillaBase::SendScintilla(SCI_GETTARGETEND) == sel.end()) {
            QsciScintillaBase::SendScintilla(replace, static_cast<uintptr_t>(by.size()), by.constData());
            const long end = QsciScintillaBase::SendScintilla(SCI_GETTARGETEND);
            // Puts an empty selection behind the replacement, so that the find below does not
            // start inside the inserted text.
            QsciScintillaBase::SendScintilla(SCI_SETSEL, static_cast<unsigned long>(end), end);
            ++count;
        }
        // Runs even when nothing was replaced. A first call thus may only select a match and
        // return 0, and the next call replaces it and goes on to the following one.
        findBytes(pattern, flags, true, true, false);
    }
    endUndoAction();
    return count;
}

int KorvaneScintillaView::findAndReplaceText(const QString &text, const QString &by, bool matchCase,
                                             bool wholeWord, bool doAll)
{
    return replaceBytes(text.toUtf8(), by.toUtf8(), searchFlags(matchCase, wholeWord, false), doAll);
}

int KorvaneScintillaView::findAndReplaceRegex(const QString &text, const QString &by, bool matchCase,
                                              bool wholeWord, bool doAll)
{
    return replaceBytes(text.toUtf8(), by.toUtf8(), searchFlags(matchCase, wholeWord, true), doAll);
}

void KorvaneScintillaView::scrollToSelectedString()
{
    const KorvaneRange sel = selectedRange();
    // SCI_SCROLLRANGE takes the less important end first: if the selection does not fit in the
    // view, its start is the part kept visible.
    QsciScintillaBase::SendScintilla(SCI_SCROLLRANGE, static_cast<unsigned long>(sel.end()),
                                     static_cast<long>(sel.location));
}

// Events

void KorvaneScintillaView::keyPressEvent(QKeyEvent *event)
{
    // The notification goes out before Scintilla handles the key, and Escape still reaches the
    // base class.
    if (event->key() == Qt::Key_Escape) {
        KorvaneScintillaNotification n;
        n.code = KRVN_STOPAUTOCOMPLETION;
        post(n);
    }
    QsciScintilla::keyPressEvent(event);
}

void KorvaneScintillaView::mousePressEvent(QMouseEvent *event)
{
    KorvaneScintillaNotification n;
    n.code = KRVN_STOPAUTOCOMPLETION;
    post(n);
    QsciScintilla::mousePressEvent(event);
}

// Margins 0 and 1 lie left of the fold margin, number 2, so the sum of their widths is its left
// edge.
int KorvaneScintillaView::foldMarginLeft() const
{
    return static_cast<int>(QsciScintillaBase::SendScintilla(SCI_GETMARGINWIDTHN, 0UL) +
                            QsciScintillaBase::SendScintilla(SCI_GETMARGINWIDTHN, 1UL));
}

// Watches the viewport's mouse events to report hovering over the fold margin, and passes every
// event on to the base class.
bool KorvaneScintillaView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave)) {
        const int left = foldMarginLeft();
        const int width = static_cast<int>(QsciScintillaBase::SendScintilla(SCI_GETMARGINWIDTHN, 2UL));
        bool over = false;
        if (event->type() == QEvent::MouseMove) {
            const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
            // The right edge is exclusive, and a fold margin of zero width is never hovered.
            over = width > 0 && p.x() >= left && p.x() < left + width;
            if (over) {
                // Looks up the line just right of the margin, at the mouse's height. With margins
                // of 40, 16 and 14 pixels, the fold margin spans 56 to 69 and the point asked for
                // is at 71.
                const long pos = QsciScintillaBase::SendScintilla(
                    SCI_POSITIONFROMPOINT, static_cast<unsigned long>(left + width + 1),
                    static_cast<long>(p.y()));
                const long line =
                    QsciScintillaBase::SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
                KorvaneScintillaNotification n;
                // Sent on every move within the margin, also while the line stays the same, so
                // receivers must cope with repeats. The position is the start of the line under
                // the mouse.
                n.code = KRVN_FOLDBLOCKHOVER;
                n.position =
                    QsciScintillaBase::SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
                post(n);
            }
        }
        // The remembered state makes the leave notification go out once, when the mouse moves off
        // the margin or out of the viewport.
        if (!over && m_overFoldMargin) {
            KorvaneScintillaNotification n;
            n.code = KRVN_FOLDBLOCKLEAVE;
            post(n);
        }
        m_overFoldMargin = over;
    }
    return QsciScintilla::eventFilter(watched, event);
}

// Hands out the pixels as tightly packed RGBA rows in a malloc'ed buffer, which the caller must
// release with free. A 16 by 16 image gives 1024 bytes.
void KorvaneScintillaUtils::createPixelRGBABytes(unsigned char **out, const QImage &image)
{
    if (!out)
        return;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const size_t size = static_cast<size_t>(rgba.width()) * static_cast<size_t>(rgba.height()) * 4;
    // An empty image still asks for one byte, because malloc(0) may answer null.
    auto *buffer = static_cast<unsigned char *>(std::malloc(size ? size : 1));
    // Copied row by row, so that the result is packed by width whatever the stride of the image's
    // scan lines.
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(buffer + static_cast<size_t>(y) * static_cast<size_t>(rgba.width()) * 4,
                    rgba.constScanLine(y), static_cast<size_t>(rgba.width()) * 4);
    *out = buffer;
}
