// Completion: the list of keywords and the owner's identifiers, the engine's candidates at the caret, and
// the statement at the caret with the move to the next one.

#include "query/editor/KRVQueryEditor.h"

#include "MacOSX/parser/API/src/kparser.h"
#include "MacOSX/parser/API/src/ksplitter.h"
#include "model/format/Keywords.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

using SB = QsciScintillaBase;

namespace {

// The list images come from the desktop theme, with the style's icons where the theme has none.
QImage listImage(const char *themeName, QStyle::StandardPixmap fallback, int side)
{
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeName));
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(fallback);
    return icon.pixmap(side, side)
        .toImage()
        .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void KRVQueryEditor::setupAutoCompleteImage()
{
    // Image number, the image's name and its theme stand-in, and the buffer.
    struct Entry
    {
        int number;
        const char *name;
        const char *theme;
        QStyle::StandardPixmap fallback;
        unsigned char **buffer;
    };
    const Entry entries[] = {
        {0, "OV_Database", "drive-harddisk", QStyle::SP_DriveHDIcon, &imageData_db},
        {1, "OV_Schema", "folder", QStyle::SP_DirIcon, &imageData_schema},
        {11, "OV_Model_Table", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView, &imageData_table},
        {12, "OV_Model_View", "document-preview", QStyle::SP_FileDialogContentsView, &imageData_view},
        {20, "OV_Model_Column", "format-justify-fill", QStyle::SP_FileDialogListView, &imageData_field},
        {13, "OV_Function", "system-run", QStyle::SP_CommandLink, &imageData_func},
        {14, "OV_Procedure", "media-playback-start", QStyle::SP_MediaPlay, &imageData_proc},
    };
    const qreal ratio = m_scintillaView->devicePixelRatioF();
    const int side = static_cast<int>(16 * ratio);
    m_scintillaView->setGeneralProperty(SB::SCI_RGBAIMAGESETWIDTH, side);
    m_scintillaView->setGeneralProperty(SB::SCI_RGBAIMAGESETHEIGHT, side);
    for (const Entry &e : entries) {
        const QImage image = listImage(e.theme, e.fallback, side);
        std::free(*e.buffer);
        KorvaneScintillaUtils::createPixelRGBABytes(e.buffer, image);
        // QScintilla's RGBA images travel as QImage objects; the pixel buffer is the editor's copy.
        m_scintillaView->SendScintilla(SB::SCI_REGISTERRGBAIMAGE, static_cast<unsigned long>(e.number),
                                       image);
    }
}

void KRVQueryEditor::showAutocompletion(const QString &word)
{
    if (!m_useCodeCompletion)
        return;
    const QStringList names = currentParsingIdentifierNames();
    const QByteArray list = suggestionList(word, names);
    if (list.isEmpty())
        return;
    const bool afterDot = m_scintillaView->currentCharacter() == ".";
    const long entered = !names.isEmpty() && afterDot ? 0 : word.toUtf8().size();
    m_scintillaView->SendScintilla(SB::SCI_AUTOCSHOW, static_cast<uintptr_t>(entered), list.constData());
}

QByteArray KRVQueryEditor::suggestionList(const QString &word, const QStringList &names)
{
    QStringList entries;
    const int64_t count = names.size();
    if (!m_suggestionListSource ||
        m_suggestionListSource->queryEditorShowsLanguageKeywordsWithParsingIdentifierLevelCount(this,
                                                                                                count)) {
        entries << Keywords::majorKeywordList(m_languageType)
                << Keywords::functionWithArugmentKeywordList(m_languageType)
                << Keywords::keywordList(m_languageType);
    }
    if (m_suggestionListSource &&
        m_suggestionListSource->queryEditorShowsIdentifierKeywordsWithParsingIdentifierLevelCount(this,
                                                                                                  count)) {
        const QStringList identifiers =
            m_suggestionListSource->queryEditorIdentifierKeywordsWithParsingIdentifiers(this, names);
        QStringList bare;
        for (const QString &entry : identifiers)
            bare << entry.section(QChar(autoCompleteListTypeSeperator()), 0, 0);
        const QByteArray set7 = bare.join(QChar(autoCompleteListWordSeperator())).toUtf8();
        m_scintillaView->setReferenceProperty(SB::SCI_SETKEYWORDS, 7, set7.constData());
        entries << identifiers;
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

std::optional<QList<QVariantMap>> KRVQueryEditor::objectPossibleIdents(const QString &identifier)
{
    if (!m_splitter || !m_parser)
        return std::nullopt;
    const QByteArray text = m_scintillaView->textBytes();
    const long caret = m_scintillaView->getGeneralProperty(SB::SCI_GETSELECTIONSTART);
    if (text.isEmpty() || caret <= 1)
        return std::nullopt;
    ksplitter_split_statements_from_pos(m_splitter, text.constData(), static_cast<uint64_t>(text.size()), 0);
    const SplitStatementRange *statement =
        ksplitter_statement_at_position(m_splitter, static_cast<uint64_t>(caret - 1));
    if (!statement || statement->start == statement->end)
        return std::nullopt;
    const uint64_t length = statement->end - statement->start + 1;
    char *memory = kparser_alloc_sql_memory(m_parser, static_cast<unsigned long>(length + 2));
    if (!memory)
        return std::nullopt;
    std::memcpy(memory, text.constData() + statement->start, static_cast<size_t>(length));
    memory[length] = 0;
    memory[length + 1] = 0;
    try {
        kparser_parse(m_parser, memory);
    } catch (const std::exception &) {
        // A statement the engine cannot parse still answers the candidates of what it read.
    }
    // No word typed yet is no word: the engine then takes the one at the caret (an empty one would
    // stand for it, and after "r." offer r itself instead of its columns).
    const QByteArray word = identifier.toUtf8();
    PossibleIdents *idents =
        kparser_find_possible_idents(m_parser, word.isEmpty() ? nullptr : word.constData(),
                                     static_cast<unsigned long>(caret - statement->start - 1));
    if (!idents)
        return std::nullopt;
    QList<QVariantMap> candidates;
    for (unsigned long i = 0, n = number_of_possible_idents(idents); i < n; ++i) {
        PossibleIdent *ident = possible_ident_at(idents, i);
        QVariantMap candidate;
        if (const char *name1 = possible_ident_name1(ident))
            candidate.insert("name1", QString::fromUtf8(name1));
        if (const char *name2 = possible_ident_name2(ident))
            candidate.insert("name2", QString::fromUtf8(name2));
        candidate.insert("mask", static_cast<uint32_t>(possible_ident_mask(ident)));
        candidate.insert("desiredType", static_cast<uint32_t>(possible_ident_desired_type(ident)));
        candidates << candidate;
    }
    free_possible_idents(idents);
    return candidates;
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
