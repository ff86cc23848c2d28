#pragma once

// A picture of the SQL editor switched to a dialect with its completion list open at a caret, the list
// made as a query tab makes it (the engine's candidates at the caret, one entry each). The pictures'
// programs give the dialect, the text before and after the caret and the file name.

#include "query/editor/KRVQueryEditor.h"
#include "query/editor/KorvaneScintillaView.h"
#include "query/window/QueryBuildViewBase.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdio>

namespace korvane::screenshots {

// The entries a query tab lists after a qualifier: the engine's candidates, without the schema's tables.
class EngineCandidates : public KRVQueryEditorSuggestionListSource
{
public:
    bool queryEditorShowsLanguageKeywordsWithParsingIdentifierLevelCount(KRVQueryEditor *,
                                                                         int64_t count) override
    {
        return count == 0;
    }
    bool queryEditorShowsIdentifierKeywordsWithParsingIdentifierLevelCount(KRVQueryEditor *, int64_t) override
    {
        return true;
    }
    QStringList queryEditorIdentifierKeywordsWithParsingIdentifiers(KRVQueryEditor *editor,
                                                                    const QStringList &) override
    {
        QStringList entries;
        const std::optional<QList<QVariantMap>> candidates =
            editor->objectPossibleIdents(editor->scintillaView()->autoCompletionWord());
        if (candidates)
            for (const QVariantMap &candidate : *candidates)
                if (const QString entry = QueryBuildViewBase::CompletionEntryOfCandidate(candidate);
                    !entry.isEmpty() && !entries.contains(entry))
                    entries << entry;
        return entries;
    }
};

struct CompletionPicture
{
    int serverType = 0;
    int version = 0;
    QString before; // the text up to the caret
    QString after;
    QString fileName;
};

// Shows the editor, opens the completion list at the caret and saves the screen; 0 when the list opened
// and the picture was saved.
inline int takeCompletionPicture(int argc, char **argv, const CompletionPicture &picture)
{
    using SB = QsciScintillaBase;
    if (argc != 2) {
        fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));

    KRVQueryEditor editor;
    EngineCandidates source;
    editor.setSuggestionListSource(&source);
    editor.setSQLLanguage(picture.serverType, picture.version);
    editor.setString(picture.before + picture.after);
    editor.resize(760, 320);
    editor.move(0, 0);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor))
        fprintf(stderr, "the editor was not shown\n");
    editor.setSelectedRange(KorvaneRange{static_cast<int>(picture.before.size()), 0});
    editor.scintillaView()->setFocus();
    editor.showAutocompletion(QString());
    (void)QTest::qWaitFor(
        [&] { return editor.scintillaView()->getGeneralProperty(SB::SCI_AUTOCACTIVE) != 0; }, 10000);
    const bool open = editor.scintillaView()->getGeneralProperty(SB::SCI_AUTOCACTIVE) != 0;
    const bool saved =
        QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 780, 360).save(out.filePath(picture.fileName));
    if (!open)
        fprintf(stderr, "the completion list did not open\n");
    return open && saved ? 0 : 1;
}

} // namespace korvane::screenshots
