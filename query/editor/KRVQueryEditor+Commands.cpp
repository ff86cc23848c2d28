// Editing and formatting commands of the editor and its context menu.

#include "query/editor/KRVQueryEditor.h"

#include "query/editor/SQLFormatter.h"
#include "query/editor/StringLiteralQuoting.h"

#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "platform/Localized.h"
#include "ui/dialogs/OnlineDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>
#include <cstdlib>

using SB = QsciScintillaBase;

namespace {

// The web search service of the context menu.
const QString kWebSearchAddress = QStringLiteral("https://www.google.com/search?q=");

// The text is encoded as UTF-8 and, apart from letters, digits and "-._~", each byte becomes a
// percent escape. A selection "a&b c" gives "a%26b%20c", so its ampersand cannot start a new
// parameter in the address it is appended to. The result is pure ASCII, which is why the Latin-1
// conversion loses nothing.
QString percentEscaped(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

void KRVQueryEditor::buildContextMenu()
{
    m_contextMenu = new QMenu(this);
    // The action is kept twice: the closure hands it to menuAction, and the item's data lets
    // validateMenuItem find it again when the menu opens. An item added without data would stay
    // enabled at all times.
    auto add = [this](const char *key, KRVEditorAction action) {
        QAction *item = m_contextMenu->addAction(Localized(key));
        item->setData(static_cast<int>(action));
        connect(item, &QAction::triggered, this, [this, action, item] { menuAction(action, item); });
        return item;
    };
    add("minifysql", KRVEditorAction::MinifySQL);
    add("beautifysql", KRVEditorAction::BeautifySQL);
    m_contextMenu->addSeparator();
    add("undo", KRVEditorAction::Undo);
    add("redo", KRVEditorAction::Redo);
    m_contextMenu->addSeparator();
    add("selectAll", KRVEditorAction::SelectAll);
    add("cut", KRVEditorAction::Cut);
    add("copy", KRVEditorAction::Copy);
    // This is the action that opens the submenu. It has no connection of its own, because only the
    // items inside the submenu copy anything; its data is there for validateMenuItem.
    QAction *quotes = m_contextMenu->addMenu(copyWithQuotesMenu());
    quotes->setText(Localized("copywithquotes"));
    quotes->setData(static_cast<int>(KRVEditorAction::CopyWithQuotes));
    add("paste", KRVEditorAction::Paste);
    m_contextMenu->addSeparator();
    QAction *wrap = add("wordwrap", KRVEditorAction::WordWrap);
    wrap->setCheckable(true);
    wrap->setChecked(preferences().value("fDefaultQueryWordWrap").toBool());
    // The enabled states are worked out at each opening, since selection, undo history and
    // clipboard change between openings. The loop covers this menu's own items and does not go
    // down into the quoting submenu.
    connect(m_contextMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction *item : m_contextMenu->actions())
            if (!item->isSeparator())
                item->setEnabled(validateMenuItem(item));
    });
}

// Built on the first call and then reused, so the pointer can also serve validateMenuItem to
// recognise the item that opens this submenu.
QMenu *KRVQueryEditor::copyWithQuotesMenu()
{
    if (m_copyWithQuotesMenu)
        return m_copyWithQuotesMenu;
    m_copyWithQuotesMenu = new QMenu(Localized("copywithquotes"), this);
    const struct
    {
        const char *key;
        int tag;
    } items[] = {{"objc", kQuoteObjectiveC},
                 {"phpperl", kQuotePHPPerl},
                 {"javacsharp", kQuoteJavaCSharp},
                 {"ccpp", kQuoteCCpp},
                 {"delphi", kQuoteDelphi}};
    for (const auto &i : items) {
        QAction *item = m_copyWithQuotesMenu->addAction(Localized(i.key));
        // The data here is a quoting style, not a KRVEditorAction as in the main menu. menuAction
        // reads it from the sender and passes it to copyWithQuotes.
        item->setData(i.tag);
        connect(item, &QAction::triggered, this,
                [this, item] { menuAction(KRVEditorAction::CopyWithQuotes, item); });
    }
    return m_copyWithQuotesMenu;
}

QMenu *KRVQueryEditor::languagesMenu()
{
    if (m_languagesMenu)
        return m_languagesMenu;
    m_languagesMenu = new QMenu(this);
    const struct
    {
        const char *key;
        int tag;
    } items[] = {{"css", 100}, {"html", 97}, {"java", 98}, {"text", 0}, {"xml", 99}};
    for (const auto &i : items) {
        QAction *item = m_languagesMenu->addAction(Localized(i.key));
        // menuAction passes this number unchanged to setLanguageType, so a new entry needs a
        // number which that method accepts.
        item->setData(i.tag);
        connect(item, &QAction::triggered, this,
                [this, item] { menuAction(KRVEditorAction::Languages, item); });
    }
    return m_languagesMenu;
}

// The sender matters to three actions. Quoting and language read their number from it and do
// nothing without it, while word wrap takes the new state from its check mark. For the others it
// may be null.
void KRVQueryEditor::menuAction(KRVEditorAction action, QAction *sender)
{
    KorvaneScintillaView *v = m_scintillaView;
    switch (action) {
    case KRVEditorAction::MinifySQL:
        performMinifySQL();
        break;
    case KRVEditorAction::BeautifySQL:
        performBeautifySQL();
        break;
    case KRVEditorAction::Undo:
        v->SendScintilla(SB::SCI_UNDO);
        break;
    case KRVEditorAction::Redo:
        v->SendScintilla(SB::SCI_REDO);
        break;
    case KRVEditorAction::SelectAll:
        v->SendScintilla(SB::SCI_SELECTALL);
        break;
    case KRVEditorAction::Cut:
        v->SendScintilla(SB::SCI_CUT);
        break;
    case KRVEditorAction::Copy:
        v->SendScintilla(SB::SCI_COPY);
        break;
    case KRVEditorAction::Paste:
        v->SendScintilla(SB::SCI_PASTE);
        break;
    case KRVEditorAction::CopyWithQuotes:
        // Zero is also what toInt gives for an item without a number, so it counts as "no style
        // chosen" and leaves the clipboard alone.
        if (sender && sender->data().toInt() != 0)
            copyWithQuotes(sender->data().toInt());
        break;
    case KRVEditorAction::Languages:
        if (sender)
            setLanguageType(sender->data().toInt());
        break;
    case KRVEditorAction::WordWrap: {
        // Qt flips a checkable item before it emits triggered, so the check mark already shows the
        // wanted state. Without an item the new state is the opposite of the view's current
        // wrapping.
        const bool on = sender ? sender->isChecked() : v->wrapMode() == QsciScintilla::WrapNone;
        // One key is changed in a copy of the whole map and the map is stored again, which keeps
        // the other preferences. The view is set separately below, as storing alone would not be a
        // request to it.
        QVariantMap p = preferences();
        p.insert("fDefaultQueryWordWrap", on);
        SetUserDefaultValue("preferences", p);
        v->setGeneralProperty(SB::SCI_SETWRAPMODE, on ? 1 : 0);
        break;
    }
    case KRVEditorAction::SearchInGoogle:
        if (const QString url = webSearchURL(); !url.isEmpty())
            QDesktopServices::openUrl(QUrl(url));
        break;
    case KRVEditorAction::SearchInOnlineDoc:
        if (const QString url = onlineDocSearchURL(); !url.isEmpty())
            QDesktopServices::openUrl(QUrl(url));
        break;
    }
}

bool KRVQueryEditor::validateMenuItem(QAction *item) const
{
    if (!item || !item->data().isValid())
        return true;
    const auto action = static_cast<KRVEditorAction>(item->data().toInt());
    // The comparison with the submenu pointer tells the opening item apart from others that carry
    // the same number.
    if (action == KRVEditorAction::CopyWithQuotes &&
        (!m_copyWithQuotesMenu || item->menu() != m_copyWithQuotesMenu))
        return true; // only the item that opens the quoting submenu needs a selection
    return canPerform(action);
}

// Formatting needs some text but no selection, cutting and copying need a selection, and undo,
// redo and paste are answered by Scintilla itself. Actions not named here are always possible.
bool KRVQueryEditor::canPerform(KRVEditorAction action) const
{
    switch (action) {
    case KRVEditorAction::MinifySQL:
    case KRVEditorAction::BeautifySQL:
        return !string().isEmpty();
    case KRVEditorAction::Cut:
    case KRVEditorAction::Copy:
    case KRVEditorAction::CopyWithQuotes:
        return selectedRange().length > 0;
    case KRVEditorAction::Redo:
        return m_scintillaView->getGeneralProperty(SB::SCI_CANREDO, 0) != 0;
    case KRVEditorAction::Undo:
        return m_scintillaView->getGeneralProperty(SB::SCI_CANUNDO, 0) != 0;
    case KRVEditorAction::Paste:
        return m_scintillaView->getGeneralProperty(SB::SCI_CANPASTE, 0) != 0;
    default:
        return true;
    }
}

// Completion is off while the command edits the text and on again afterwards. The command runs
// before this method returns, so the callers' lambdas can capture their locals by reference.
void KRVQueryEditor::runTextCommand(const std::function<void()> &command)
{
    m_scintillaView->setAutoCompleteEnabled(false);
    command();
    m_scintillaView->setAutoCompleteEnabled(true);
}

void KRVQueryEditor::fillFormatRequest(KorvaneFormatRequest &request, const QVariantMap *options) const
{
    // The request is reset first, so nothing from an earlier use remains and null options leave
    // the structure's initial values. Callers must therefore set minify after this call, not
    // before it.
    request = KorvaneFormatRequest{};
    if (!options)
        return;
    request.useTabCharacter = options->value("UseTabCharacter").toBool() ? 1 : 0;
    request.upperCaseKeywords = options->value("UpperCaseKeywords").toBool() ? 1 : 0;
    request.tabSize = SQLFormatOption::numberOption(*options, "TabSize");
    request.shortBraceLength = SQLFormatOption::numberOption(*options, "ShortBraceLength");
}

void KRVQueryEditor::performBeautifySQL()
{
    const QVariant stored = GetUserDefaultValue(0, "SQLFormatOption");
    const QVariantMap options = stored.toMap();
    // Null means that no options were ever stored. A stored but empty map is different: it is
    // passed on, and its missing flags are read as false.
    performBeautifySQLWithOptionOrDefaults(stored.isValid() ? &options : nullptr);
}

void KRVQueryEditor::performBeautifySQLWithOption(const QVariantMap &options)
{
    performBeautifySQLWithOptionOrDefaults(&options);
}

void KRVQueryEditor::performBeautifySQLWithOptionOrDefaults(const QVariantMap *options)
{
    // The text's aliases, columns and variables keep their case: the engine names them first.
    learnEngineNamesNow();
    runTextCommand([&] {
        // This must be read before everything is selected, because afterwards the length no longer
        // tells whether the user had chosen a part. It also decides below whether the view returns
        // to the start.
        const bool whole = selectedRange().length == 0;
        if (whole)
            m_scintillaView->SendScintilla(SB::SCI_SELECTALL);
        KorvaneFormatRequest request;
        fillFormatRequest(request, options);
        request.minify = 0;
        // The request travels as an address inside an integer argument and lives on this stack
        // frame, so the address must not be kept beyond the call.
        m_scintillaView->setGeneralProperty(KRV_FORMATSQL, reinterpret_cast<long>(&request), 0);
        m_scintillaView->SendScintilla(SB::SCI_CLEARSELECTIONS);
        // The formatted text shows from its start, not scrolled to where the replaced text ended.
        if (whole) {
            // The UL suffix selects the integer overload; a plain 0 could just as well convert to
            // a pointer.
            m_scintillaView->SendScintilla(SB::SCI_GOTOPOS, 0UL);
            m_scintillaView->SendScintilla(SB::SCI_SETXOFFSET, 0UL);
        }
    });
}

// Uses the same stored options as beautifying, but neither selects the text first nor clears the
// selection afterwards, and does not ask the engine for names.
void KRVQueryEditor::performMinifySQL()
{
    runTextCommand([&] {
        const QVariant stored = GetUserDefaultValue(0, "SQLFormatOption");
        const QVariantMap options = stored.toMap();
        KorvaneFormatRequest request;
        fillFormatRequest(request, stored.isValid() ? &options : nullptr);
        request.minify = 1;
        m_scintillaView->setGeneralProperty(KRV_FORMATSQL, reinterpret_cast<long>(&request), 0);
    });
}

// Works on the whole text whatever was selected, and leaves no selection behind.
void KRVQueryEditor::performUppercaseKeywords()
{
    runTextCommand([&] {
        m_scintillaView->SendScintilla(SB::SCI_SELECTALL);
        m_scintillaView->setGeneralProperty(KRV_UPPERCASEKEYWORDS, 0);
        m_scintillaView->SendScintilla(SB::SCI_CLEARSELECTIONS);
    });
}

// The markers are removed only if every touched line starts with one; otherwise each line gets
// one, even those that have it. Lines "-- a" and "b" become "-- -- a" and "-- b", and the next
// toggle brings back exactly the first pair.
void KRVQueryEditor::performToggleComment()
{
    runTextCommand([&] {
        KorvaneScintillaView *v = m_scintillaView;
        // Selection start and end are ordered by position, whichever way the user dragged. With no
        // selection both are the caret, so just its line is toggled.
        const long first =
            v->getGeneralProperty(SB::SCI_LINEFROMPOSITION, v->getGeneralProperty(SB::SCI_GETSELECTIONSTART));
        const long last =
            v->getGeneralProperty(SB::SCI_LINEFROMPOSITION, v->getGeneralProperty(SB::SCI_GETSELECTIONEND));
        auto lineStart = [v](long line) { return v->getGeneralProperty(SB::SCI_POSITIONFROMLINE, line); };
        auto commented = [&](long line) {
            // Three bytes for the marker and one for the terminating zero.
            char head[4] = {0, 0, 0, 0};
            const long start = lineStart(line);
            // Stopping at the line's end keeps line break characters out of the comparison. A line
            // holding just "--" yields two bytes and counts as not commented.
            const long end = std::min(start + 3, v->getGeneralProperty(SB::SCI_GETLINEENDPOSITION, line));
            v->SendScintilla(SB::SCI_GETTEXTRANGE, start, end, head);
            return std::string(head) == "-- ";
        };
        bool all = true;
        for (long line = first; line <= last && all; ++line)
            all = commented(line);
        // The selection stays on the same text, so that the next toggle acts on the same lines.
        struct Mark
        {
            long line, column;
        };
        // Positions shift as lines above gain or lose three bytes, but line numbers do not, so the
        // ends of the selection are remembered as line and column.
        auto markOf = [&](long position) {
            const long line = v->getGeneralProperty(SB::SCI_LINEFROMPOSITION, position);
            return Mark{line, position - lineStart(line)};
        };
        const Mark anchor = markOf(v->getGeneralProperty(SB::SCI_GETANCHOR));
        const Mark caret = markOf(v->getGeneralProperty(SB::SCI_GETCURRENTPOS));
        // The edits of all lines form one group, so a single undo takes the whole toggle back.
        v->beginUndoAction();
        // The line start is asked for again in each turn, because the edits before it have already
        // moved the following lines.
        for (long line = first; line <= last; ++line) {
            if (all)
                v->setGeneralProperty(SB::SCI_DELETERANGE, lineStart(line), 3);
            else
                v->SendScintilla(SB::SCI_INSERTTEXT, static_cast<uintptr_t>(lineStart(line)), "-- ");
        }
        v->endUndoAction();
        auto moved = [&](const Mark &m) {
            // When removing, column 5 becomes 2 and column 1 stops at 0 instead of slipping into
            // the line above. When adding, column 4 becomes 7, but column 0 stays, so a selection
            // from the line's start includes the new marker.
            const long column = all ? std::max(0L, m.column - 3) : (m.column == 0 ? 0 : m.column + 3);
            return lineStart(m.line) + column;
        };
        // Anchor first, caret second, which preserves the direction of the selection.
        v->SendScintilla(SB::SCI_SETSEL, static_cast<uintptr_t>(moved(anchor)), moved(caret));
    });
}

void KRVQueryEditor::copyWithQuotes(int64_t tag)
{
    char *text = nullptr;
    // The view writes the address of a newly allocated C string into text, and this method owns it
    // and frees it below. If the pointer stays null, the clipboard keeps its content.
    m_scintillaView->getGeneralProperty(KRV_QUOTESELECTION, static_cast<long>(tag),
                                        reinterpret_cast<long>(&text));
    if (!text)
        return;
    QApplication::clipboard()->setText(QString::fromUtf8(text));
    std::free(text);
}

void KRVQueryEditor::performZoomIn()
{
    m_scintillaView->zoomIn();
}
void KRVQueryEditor::performZoomOut()
{
    m_scintillaView->zoomOut();
}
void KRVQueryEditor::performResetZoomLevel()
{
    m_scintillaView->resetZoomLevel();
}
void KRVQueryEditor::scrollToSelectedString()
{
    m_scintillaView->scrollToSelectedString();
}

// An empty result means that nothing is selected, and menuAction then opens no page.
QString KRVQueryEditor::webSearchURL() const
{
    const QString selection = selectedString();
    return selection.isEmpty() ? QString() : kWebSearchAddress + percentEscaped(selection);
}

// The address of the documentation search: only for SQL languages, and only a web address. An "http:"
// address is upgraded to "https:", so that the selected SQL does not travel in clear text.
QString KRVQueryEditor::onlineDocSearchURL() const
{
    // The numbers 0 and 97 to 100 offered by languagesMenu fall outside this range and get no
    // address.
    if (m_languageType < 1 || m_languageType > 6)
        return QString();
    SQLConnection connection(m_languageType);
    connection.version = static_cast<int32_t>(m_languageVersion);
    return documentationSearchAddress(
        Localized(OnlineDocument::urlOfDocument(&connection, "QUERYVIEW", "SEARCH")), selectedString());
}

QString KRVQueryEditor::documentationSearchAddress(const QString &address, const QString &selection)
{
    QString secure = address;
    // The colon is part of the test, so an address that is already "https:" does not match.
    // Dropping five characters removes "http:" in any letter case and keeps everything from the
    // slashes on.
    if (secure.startsWith("http:", Qt::CaseInsensitive))
        secure = "https:" + secure.mid(5);
    // An empty address or one with another scheme ends here, and the caller opens nothing.
    if (!secure.startsWith("https:", Qt::CaseInsensitive))
        return QString();
    return secure + percentEscaped(selection);
}
