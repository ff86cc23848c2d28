// Completion: the list of keywords and the owner's identifiers, the engine's candidates at the caret, and
// the statement at the caret with the move to the next one.

#include "query/editor/KRVQueryEditor.h"

#include "MacOSX/parser/API/src/ksplitter.h"
#include "model/format/Keywords.h"
#include "query/editor/EngineCandidateRuns.h"
#include "ui/controls/OwnIcons.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QSet>
#include <QStyle>
#include <cstdlib>
#include <iterator>

using SB = QsciScintillaBase;

namespace {

// The list's images by number: the named picture, our own picture of that kind where the name has
// none, and the desktop theme (then the style) only where the program has no picture at all.
struct ListImageEntry
{
    int number;
    const char *name;
    const char *own;
    const char *theme;
    QStyle::StandardPixmap fallback;
};
const ListImageEntry kListImages[] = {
    {0, "OV_Database", "OV_Database", "drive-harddisk", QStyle::SP_DriveHDIcon},
    {1, "OV_Schema", "OV_Schema", "folder", QStyle::SP_DirIcon},
    {11, "OV_Model_Table", "OV_Table", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
    {12, "OV_Model_View", "OV_View", "document-preview", QStyle::SP_FileDialogContentsView},
    {20, "OV_Model_Column", "OV_Column", "format-justify-fill", QStyle::SP_FileDialogListView},
    {13, "OV_Function", "OV_Function", "system-run", QStyle::SP_CommandLink},
    {14, "OV_Procedure", "OV_Procedure", "media-playback-start", QStyle::SP_MediaPlay},
};

} // namespace

QImage AutoCompleteListImage(int number, int side)
{
    for (const ListImageEntry &e : kListImages) {
        if (e.number != number)
            continue;
        QImage image = OwnImage(QString::fromLatin1(e.name));
        if (image.isNull())
            image = OwnImage(QString::fromLatin1(e.own));
        if (image.isNull()) {
            QIcon icon = QIcon::fromTheme(QString::fromLatin1(e.theme));
            if (icon.isNull())
                icon = QApplication::style()->standardIcon(e.fallback);
            image = icon.pixmap(side, side).toImage();
        }
        return image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return QImage();
}

void KRVQueryEditor::setupAutoCompleteImage()
{
    unsigned char **buffers[] = {&imageData_db,    &imageData_schema, &imageData_table, &imageData_view,
                                 &imageData_field, &imageData_func,   &imageData_proc};
    const qreal ratio = m_scintillaView->devicePixelRatioF();
    const int side = static_cast<int>(16 * ratio);
    m_scintillaView->setGeneralProperty(SB::SCI_RGBAIMAGESETWIDTH, side);
    m_scintillaView->setGeneralProperty(SB::SCI_RGBAIMAGESETHEIGHT, side);
    for (size_t i = 0; i < std::size(kListImages); ++i) {
        const QImage image = AutoCompleteListImage(kListImages[i].number, side);
        std::free(*buffers[i]);
        KorvaneScintillaUtils::createPixelRGBABytes(buffers[i], image);
        // QScintilla's RGBA images travel as QImage objects; the pixel buffer is the editor's copy.
        m_scintillaView->SendScintilla(SB::SCI_REGISTERRGBAIMAGE,
                                       static_cast<unsigned long>(kListImages[i].number), image);
    }
}

void KRVQueryEditor::showAutocompletion(const QString &word)
{
    if (!m_useCodeCompletion)
        return;
    const QStringList names = currentParsingIdentifierNames();
    if (askEngineCandidatesFirst(word, names))
        return;
    const QByteArray list = suggestionList(word, names);
    if (list.isEmpty())
        return;
    const bool afterDot = m_scintillaView->currentCharacter() == ".";
    const long entered = !names.isEmpty() && afterDot ? 0 : word.toUtf8().size();
    m_scintillaView->SendScintilla(SB::SCI_AUTOCSHOW, static_cast<uintptr_t>(entered), list.constData());
    evenCompletionListRows();
}

// The list's height counts rows of its first row's height, but rows with a picture stand taller than
// keyword rows: every row gets the tallest height and the list as many whole rows as it shows.
void KRVQueryEditor::evenCompletionListRows()
{
    for (QListWidget *list : m_scintillaView->findChildren<QListWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!list->isVisible() || list->count() == 0)
            continue;
        int rowHeight = 0;
        for (int r = 0; r < list->count(); ++r)
            rowHeight = std::max(rowHeight, list->sizeHintForRow(r));
        for (int r = 0; r < list->count(); ++r) {
            QListWidgetItem *item = list->item(r);
            item->setSizeHint(QSize(list->visualItemRect(item).width(), rowHeight));
        }
        const long shown =
            std::min<long>(list->count(), m_scintillaView->SendScintilla(SB::SCI_AUTOCGETMAXHEIGHT));
        const int height = static_cast<int>(shown) * rowHeight + 2 * list->frameWidth();
        QRect frame = list->geometry();
        // Above the caret the list keeps its bottom edge, below it its top edge.
        const long caret = m_scintillaView->SendScintilla(SB::SCI_GETCURRENTPOS);
        const int caretY = m_scintillaView
                               ->mapToGlobal(QPoint(0, static_cast<int>(m_scintillaView->SendScintilla(
                                                           SB::SCI_POINTYFROMPOSITION, 0UL, caret))))
                               .y();
        if (frame.top() < caretY)
            frame.setTop(frame.bottom() + 1 - height);
        else
            frame.setHeight(height);
        list->setGeometry(frame);
    }
}

QByteArray KRVQueryEditor::suggestionList(const QString &word, const QStringList &names)
{
    // What the owner names at the caret (the engine's tables, columns, aliases and variables) comes
    // before the language's words, so that a typed prefix lists the schema's names first.
    QStringList entries;
    const int64_t count = names.size();
    bool identifiersListed = false;
    if (m_suggestionListSource &&
        m_suggestionListSource->queryEditorShowsIdentifierKeywordsWithParsingIdentifierLevelCount(this,
                                                                                                  count)) {
        const QStringList identifiers =
            m_suggestionListSource->queryEditorIdentifierKeywordsWithParsingIdentifiers(this, names);
        QStringList bare;
        for (const QString &entry : identifiers)
            bare << entry.section(QChar(autoCompleteListTypeSeperator()), 0, 0);
        m_listIdentifiers = bare;
        loadKnownIdentifiers();
        entries << identifiers;
        identifiersListed = true;
    }
    if (!m_suggestionListSource ||
        m_suggestionListSource->queryEditorShowsLanguageKeywordsWithParsingIdentifierLevelCount(this,
                                                                                                count)) {
        // A word the owner lists with its picture (a built-in function) is not listed again bare.
        const QStringList words = Keywords::majorKeywordList(m_languageType) +
                                  Keywords::functionWithArugmentKeywordList(m_languageType) +
                                  Keywords::keywordList(m_languageType);
        for (const QString &word : words)
            if (!identifiersListed || !m_listIdentifiers.contains(word))
                entries << word;
    }
    const bool afterDot = m_scintillaView->currentCharacter() == ".";
    if (!afterDot && !word.isEmpty()) {
        const QString prefix = word.toUpper();
        QStringList kept;
        for (const QString &entry : entries)
            if (entry.toUpper().startsWith(prefix))
                kept << entry;
        entries = kept;
    }
    if (word.isEmpty()) {
        // Columns first, in their order; equal entries collapse into one.
        const QString columnMark = QString(QChar(autoCompleteListTypeSeperator())) + "20";
        QStringList columns, rest;
        for (const QString &entry : entries) {
            if (entry.endsWith(columnMark)) {
                if (!columns.contains(entry))
                    columns << entry;
            } else {
                rest << entry;
            }
        }
        entries = columns + rest;
    }
    return entries.join(QChar(autoCompleteListWordSeperator())).toUtf8();
}

QStringList KRVQueryEditor::currentParsingIdentifierNames() const
{
    KorvaneIdentifierNames record{};
    for (char *&buffer : record.names)
        buffer = static_cast<char *>(std::calloc(KorvaneIdentifierNames::kBufferSize, 1));
    record.count = 0;
    m_scintillaView->getGeneralPropertyRef(KRV_GETIDENTIFIERNAMES, &record);
    QStringList names;
    if (record.names[0][0])
        names << QString::fromUtf8(record.names[0]);
    if (record.names[1][0])
        names << QString::fromUtf8(record.names[1]);
    if (m_languageType == 3 && record.names[3][0])
        names << QString::fromUtf8(record.names[3]);
    else if (record.names[2][0])
        names << QString::fromUtf8(record.names[2]);
    for (char *buffer : record.names)
        std::free(buffer);
    return names;
}

bool KRVQueryEditor::caretAfterQualifier() const
{
    const QByteArray word = m_scintillaView->autoCompletionWord().toUtf8();
    const long start = m_scintillaView->getGeneralProperty(SB::SCI_GETSELECTIONSTART) - word.size();
    return start > 1 && m_scintillaView->getGeneralProperty(SB::SCI_GETCHARAT, start - 1) == '.';
}

EngineCandidatesKey KRVQueryEditor::currentEngineCandidatesKey(const QString &identifier) const
{
    long caret = m_scintillaView->getGeneralProperty(SB::SCI_GETSELECTIONSTART);
    QByteArray word = identifier.toUtf8();
    // A member being typed after "qualifier.": the engine names what the qualifier holds at its dot, and
    // the list's prefix filter keeps those beginning with the letters typed.
    if (!word.isEmpty() && word != "." && caretAfterQualifier()) {
        caret -= word.size();
        word.clear();
    }
    return EngineCandidatesKey{m_scintillaView->textBytes(), caret, word};
}

std::optional<QList<QVariantMap>> KRVQueryEditor::objectPossibleIdents(const QString &identifier)
{
    if (!m_splitter || !m_parser)
        return std::nullopt;
    const EngineCandidatesKey key = currentEngineCandidatesKey(identifier);
    if (const EngineCandidateList *taken = m_engineCandidates->answerFor(key))
        return *taken;
    ++m_engineCandidatesParsedHere;
    return EngineCandidatesAt(m_parser, m_splitter, m_engineCandidates->dialect(), key);
}

bool KRVQueryEditor::isAskingEngineCandidates() const
{
    return m_engineCandidates->isAsking();
}

// An owner's identifiers read the engine's candidates: those are asked on the worker first, and the list
// opens when they come, if the text and the caret are still those they were asked for.
bool KRVQueryEditor::askEngineCandidatesFirst(const QString &word, const QStringList &names)
{
    if (!m_splitter || !m_parser || !m_suggestionListSource ||
        !m_suggestionListSource->queryEditorShowsIdentifierKeywordsWithParsingIdentifierLevelCount(
            this, names.size()))
        return false;
    EngineCandidatesKey key = currentEngineCandidatesKey(m_scintillaView->autoCompletionWord());
    if (m_engineCandidates->answerFor(key))
        return false;
    m_engineCandidates->ask(
        std::move(key),
        [this](const EngineCandidatesKey &asked) {
            return currentEngineCandidatesKey(m_scintillaView->autoCompletionWord()) == asked;
        },
        [this, word] { showAutocompletion(word); });
    return true;
}

void KRVQueryEditor::loadKnownIdentifiers()
{
    // The list at the caret offers the language's words too (keywords, built-in functions): they keep
    // their own colours. What the engine names stays a name even where it spells a word (alias "t").
    QSet<QString> language;
    for (const QStringList &words :
         {Keywords::majorKeywordList(m_languageType),
          Keywords::functionWithArugmentKeywordList(m_languageType), Keywords::keywordList(m_languageType)})
        for (const QString &word : words)
            language.insert(word.toUpper());
    QStringList names;
    for (const QString &name : m_listIdentifiers)
        if (!language.contains(name.toUpper()))
            names << name;
    for (const QString &name : m_engineNames)
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    const QByteArray set7 = names.join(QChar(autoCompleteListWordSeperator())).toUtf8();
    m_scintillaView->setReferenceProperty(SB::SCI_SETKEYWORDS, 7, set7.constData());
}

void KRVQueryEditor::refreshEngineNames()
{
    if (!m_parser || !m_splitter || !m_syntaxHighlight)
        return;
    const QByteArray text = m_scintillaView->textBytes();
    m_engineCandidates->askNames(text, [this](const QStringList &names) {
        if (names == m_engineNames)
            return;
        m_engineNames = names;
        loadKnownIdentifiers();
    });
}

void KRVQueryEditor::learnEngineNamesNow()
{
    if (!m_parser || !m_splitter)
        return;
    m_engineNames =
        EngineNamesIn(m_parser, m_splitter, m_engineCandidates->dialect(), m_scintillaView->textBytes());
    loadKnownIdentifiers();
}

QString KRVQueryEditor::getCurrentSQLandSelectNextSQL()
{
    if (!m_splitter || !m_parser)
        return QString("");
    const QByteArray text = m_scintillaView->textBytes();
    const long caret = m_scintillaView->getGeneralProperty(SB::SCI_GETCURRENTPOS);
    if (text.isEmpty() || caret < 0)
        return QString("");
    ksplitter_split_statements(m_splitter, text.constData(), static_cast<uint64_t>(text.size()));
    const uint64_t count = ksplitter_number_of_statements(m_splitter);
    for (uint64_t i = 0; i < count; ++i) {
        const SplitStatementRange *s = ksplitter_statement_at(m_splitter, i);
        if (s->end < static_cast<uint64_t>(caret))
            continue;
        const QString result =
            QString::fromUtf8(text.constData() + s->start, static_cast<int>(s->end - s->start + 1));
        long move = -1;
        if (i + 1 == count) {
            if (s->end + 1 <= static_cast<uint64_t>(text.size()))
                move = static_cast<long>(s->end + 1);
        } else {
            const SplitStatementRange *next = ksplitter_statement_at(m_splitter, i + 1);
            if (next->start < static_cast<uint64_t>(text.size()))
                move = static_cast<long>(next->start);
        }
        if (move >= 0)
            m_scintillaView->setGeneralProperty(SB::SCI_SETSEL, move, move);
        return result;
    }
    return QString("");
}
