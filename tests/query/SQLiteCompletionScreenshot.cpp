// A picture of the SQL editor switched to SQLite with its completion list open inside a trigger body,
// the list made as a query tab makes it (the engine's candidates at the caret, one entry each):
//   xvfb-run -a build/tests/query/sqlite_completion_screenshot DIR

#include "query/editor/KRVQueryEditor.h"
#include "query/editor/KorvaneScintillaView.h"
#include "query/window/QueryBuildViewBase.h"

#include "Common/ServerType.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdio>

namespace {

using SB = QsciScintillaBase;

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

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));

    KRVQueryEditor editor;
    EngineCandidates source;
    editor.setSuggestionListSource(&source);
    editor.setSQLLanguage(kServerTypeSQLite, 30000);
    const QString before = "CREATE TRIGGER audit_salary AFTER UPDATE OF salary ON employees\n"
                           "FOR EACH ROW WHEN new.salary <> old.salary\n"
                           "BEGIN\n"
                           "  INSERT INTO salary_log (employee_id, department, raised)\n"
                           "    SELECT e.id, d.";
    editor.setString(before + "name, new.salary - old.salary\n"
                              "    FROM employees e JOIN departments d ON d.id = e.department_id\n"
                              "    WHERE e.id = new.id;\n"
                              "END;\n");
    editor.resize(760, 320);
    editor.move(0, 0);
    editor.show();
    QTest::qWait(200);
    editor.setSelectedRange(KorvaneRange{static_cast<int>(before.size()), 0});
    editor.scintillaView()->setFocus();
    editor.showAutocompletion(QString());
    QTest::qWait(300);
    const bool open = editor.scintillaView()->getGeneralProperty(SB::SCI_AUTOCACTIVE) != 0;
    const bool saved = QGuiApplication::primaryScreen()
                           ->grabWindow(0, 0, 0, 780, 360)
                           .save(out.filePath(QStringLiteral("sqlite-trigger-completion.png")));
    if (!open)
        fprintf(stderr, "the completion list did not open\n");
    return open && saved ? 0 : 1;
}
