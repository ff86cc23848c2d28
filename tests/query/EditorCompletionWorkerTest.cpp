// The engine's candidates for the completion list are asked off the main thread: typing into a long
// body never waits for its parse, and an answer the text or caret has left behind is never shown.

#include "query/editor/KRVQueryEditor.h"

#include "Common/ServerType.h"
#include "support/EngineNamesSource.h"
#include "support/RunEventsUntil.h"

#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using SB = QsciScintillaBase;

bool listOpen(KRVQueryEditor &editor)
{
    return editor.scintillaView()->getGeneralProperty(SB::SCI_AUTOCACTIVE) != 0;
}

// A package body of one procedure of about 10,000 lines: the engine parses it all whatever the caret.
QString longPackageBody(int lines, int *caret)
{
    QString text = "CREATE OR REPLACE PACKAGE BODY pkg AS\n  PROCEDURE big(p_limit IN NUMBER) IS\n"
                   "    v_total NUMBER := 0;\n  BEGIN\n";
    for (int i = 0; i < lines / 3; ++i) {
        text +=
            QString("    IF v_total > %1 THEN\n      SELECT COUNT(*) INTO v_total FROM emp e JOIN dept d ON "
                    "e.deptno = d.deptno WHERE e.sal > p_limit;\n    END IF;\n")
                .arg(i);
        if (i == lines / 6) {
            text += "    FOR r IN (SELECT a_col, b_col FROM t) LOOP\n      v_total := ";
            *caret = static_cast<int>(text.size());
            text += ";\n    END LOOP;\n";
        }
    }
    return text + "  END big;\nEND pkg;\n";
}

TEST(EditorCompletionWorker, TypingIntoALongBodyNeverWaitsForItsParse)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 112040);
    EngineNamesSource source;
    editor.setSuggestionListSource(&source);
    int caret = 0;
    editor.setString(longPackageBody(10000, &caret));
    editor.resize(700, 400);
    editor.show();
    editor.setSelectedRange(KorvaneRange{caret, 0});
    editor.scintillaView()->setFocus();

    // Asked directly, with no answer of the worker for the text, the main thread parses the body itself.
    ASSERT_TRUE(editor.objectPossibleIdents("").has_value());
    ASSERT_EQ(editor.engineCandidatesParsedHere(), 1);

    // Letters typed as a user types them: each restarts the completion timer, whose request is still
    // running on the worker when the next letter comes. The list opens from the worker's answer: the
    // main thread parses nothing (counted, so a busy machine cannot make the test pass or fail).
    QTest::qWait(300); // the first painting of the long text is not typing
    for (const char letter : QByteArray("r.")) {
        QTest::keyClick(editor.scintillaView(), letter);
        QTest::qWait(static_cast<int>(editor.autocompleteDelay() * 1000) + 100); // a user's pace
    }
    ASSERT_TRUE(RunEventsUntil([&] { return listOpen(editor); }, 120000)) << "the list opened";
    EXPECT_EQ(editor.engineCandidatesParsedHere(), 1) << "typing waited for a parse on the main thread";
    ASSERT_FALSE(source.lists.isEmpty());
    EXPECT_EQ(source.lists.last(), QStringList({"A_COL", "B_COL"}));
}

// Whatever comes between a request and its answer, the answer is shown only for the text and the caret
// it was asked for; the next request answers the new place.
TEST(EditorCompletionWorker, AnAnswerTheTextOrCaretLeftIsNeverShown)
{
    const QString first = "DECLARE a_one NUMBER; BEGIN a_one := ";
    const QString second = "; END;\nDECLARE b_two NUMBER; BEGIN b_two := ";
    const QString text = first + second + "; END;\n";
    const int inFirst = static_cast<int>(first.size());
    const int inSecond = static_cast<int>((first + second).size());
    const struct
    {
        const char *what;
        std::function<void(KRVQueryEditor &)> meanwhile;
        bool shown;
        const char *nextHas; // a name the next list offers
        const char *nextLacks;
    } rows[] = {
        {"nothing", [](KRVQueryEditor &) {}, true, "a_one", "b_two"},
        {"the caret moved",
         [&](KRVQueryEditor &e) {
             e.setSelectedRange(KorvaneRange{inSecond, 0});
         },
         false, "b_two", "a_one"},
        {"a blank typed", [](KRVQueryEditor &e) { QTest::keyClick(e.scintillaView(), ' '); }, false, "a_one",
         "b_two"},
        {"the text replaced",
         [&](KRVQueryEditor &e) {
             e.setString(QString(text).replace("a_one", "a_two"));
             e.setSelectedRange(KorvaneRange{inFirst, 0});
         },
         false, "a_two", "a_one"},
        {"Escape pressed", [](KRVQueryEditor &e) { QTest::keyClick(e.scintillaView(), Qt::Key_Escape); },
         false, "a_one", "b_two"},
    };
    for (const auto &row : rows) {
        KRVQueryEditor editor;
        editor.setSQLLanguage(kServerTypeOracle, 112040);
        EngineNamesSource source;
        editor.setSuggestionListSource(&source);
        editor.setString(text);
        editor.show();
        editor.scintillaView()->setFocus();
        editor.setSelectedRange(KorvaneRange{inFirst, 0});

        editor.showAutocompletion(QString());
        EXPECT_FALSE(listOpen(editor)) << row.what << ": the list waits for the answer";
        row.meanwhile(editor);
        ASSERT_TRUE(RunEventsUntil([&] { return !editor.isAskingEngineCandidates(); }, 60000)) << row.what;
        QCoreApplication::processEvents();
        EXPECT_EQ(listOpen(editor), row.shown) << row.what;
        EXPECT_EQ(source.lists.size(), row.shown ? 1 : 0) << row.what;
        EXPECT_FALSE(editor.isAskingEngineCandidates())
            << row.what << ": the new place is asked by the user only";

        editor.scintillaView()->SendScintilla(SB::SCI_AUTOCCANCEL);
        source.lists.clear();
        editor.showAutocompletion(QString());
        ASSERT_TRUE(RunEventsUntil([&] { return listOpen(editor); }, 60000)) << row.what;
        ASSERT_EQ(source.lists.size(), 1) << row.what;
        EXPECT_TRUE(source.lists.first().contains(row.nextHas)) << row.what;
        EXPECT_FALSE(source.lists.first().contains(row.nextLacks)) << row.what;
    }
}

} // namespace

// Ctrl+Space after the first letter of the text asks the engine at the statement's first character,
// as after any later letter.
TEST(EditorCompletionWorker, TheFirstLetterOfTheTextIsAskedToo)
{
    const struct
    {
        const char *text;
        const char *offered;
    } rows[] = {
        {"UPDATE emp SET sal = 1", "EMP"},
        {"SELECT * FROM dept", "DEPT"},
    };
    for (const auto &row : rows) {
        KRVQueryEditor editor;
        editor.setSQLLanguage(kServerTypeOracle, 112040);
        EngineNamesSource source;
        editor.setSuggestionListSource(&source);
        editor.setString(QString::fromLatin1(row.text));
        editor.show();
        editor.scintillaView()->setFocus();
        editor.setSelectedRange(KorvaneRange{1, 0});
        QTest::keyClick(editor.scintillaView(), Qt::Key_Space, Qt::ControlModifier);
        EXPECT_TRUE(
            RunEventsUntil([&] { return !source.lists.isEmpty() && !source.lists.last().isEmpty(); }, 30000))
            << row.text;
        EXPECT_TRUE(!source.lists.isEmpty() && source.lists.last().contains(row.offered)) << row.text;
    }
}
