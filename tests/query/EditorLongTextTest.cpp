// A long text in the SQL editor: a paste with Ctrl+V and a Ctrl+End at once after opening style no more
// lines at once than the lexer allows, the lines shown take the colours a whole styling gives them (a
// string, comment or quoted name opened far above included), and the lines left for later get theirs
// between events, then the rest of the text.

#include "query/editor/KRVQueryEditor.h"
#include "query/editor/KorvaneSQLLexer.h"

#include "Common/ServerType.h"
#include "support/RunEventsUntil.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using SB = QsciScintillaBase;

constexpr int kBodyLines = 1500;

// A package body of about kBodyLines lines whose ending is the case's construct, opened far above the
// last lines and closed among them, then statements of the body and the body's END.
QString longTextBody(const QString &opened, const QString &closing)
{
    QString text = "CREATE OR REPLACE PACKAGE BODY p AS\n  PROCEDURE a IS\n  BEGIN\n";
    for (int line = 0; line < kBodyLines / 2; ++line)
        text += QString("    v_%1 := 'x;' || f(%1); -- done;\n").arg(line);
    text += "    v := " + opened + "\n";
    for (int line = 0; line < kBodyLines / 2 - 20; ++line)
        text += QString("  still inside; %1 BEGIN END;\n").arg(line);
    return text + closing + "\n    w := 1;\n  END a;\nEND p;\nselect 1 from dual;\n";
}

// Every byte's style, and each line's fold level, as the editor has them now.
struct LongTextStyled
{
    QByteArray styles;
    std::vector<long> levels;
};

LongTextStyled longTextStyles(KorvaneScintillaView *view, long from, long to)
{
    LongTextStyled s;
    for (long at = from; at < to; ++at)
        s.styles.append(static_cast<char>(view->getGeneralProperty(SB::SCI_GETSTYLEAT, at)));
    const long lines = view->getGeneralProperty(SB::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line)
        s.levels.push_back(view->getGeneralProperty(SB::SCI_GETFOLDLEVEL, line));
    return s;
}

// The styles a whole styling from the first line gives the text.
LongTextStyled longTextWholeStyling(const QString &text)
{
    KRVQueryEditor reference;
    reference.setSQLLanguage(kServerTypeOracle, 0);
    reference.setString(text);
    reference.forceColorise();
    KorvaneScintillaView *view = reference.scintillaView();
    return longTextStyles(view, 0, view->getGeneralProperty(SB::SCI_GETLENGTH));
}

void showLongTextEditor(KRVQueryEditor &editor)
{
    editor.setSQLLanguage(kServerTypeOracle, 0);
    editor.resize(700, 400);
    editor.show();
    editor.scintillaView()->setFocus();
}

TEST(EditorLongText, PasteAndJumpToTheEndStyleWhatIsShownAtOnceAndTheRestBetweenEvents)
{
    struct Construct
    {
        const char *name;
        const char *opened;
        const char *closing;
    };
    const Construct constructs[] = {
        {"a string", "'a string;", "  its end;' || 'x';"},
        {"a block comment", "1; /* a comment;", "  its end; */ v := 2;"},
        {"a quoted name", "\"a name;", "  its end;\" + 1;"},
        {"an alternative-quote string", "q'[it's;", "  its end;]' || 'x';"},
    };
    enum class Way { Paste, OpenThenCtrlEnd, OpenRestThenCtrlEnd };
    const char *const wayNames[] = {", pasted", ", opened, then Ctrl+End",
                                    ", opened, the editor left to style, then Ctrl+End"};
    for (const Construct &c : constructs)
        for (const Way way : {Way::Paste, Way::OpenThenCtrlEnd, Way::OpenRestThenCtrlEnd}) {
            const std::string name = std::string(c.name) + wayNames[static_cast<int>(way)];
            const QString text = longTextBody(c.opened, c.closing);
            const LongTextStyled whole = longTextWholeStyling(text);
            KRVQueryEditor editor;
            KorvaneScintillaView *view = editor.scintillaView();
            KorvaneSQLLexer *lexer = view->sqlLexer();
            showLongTextEditor(editor);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor)) << name;
            lexer->resetMostLinesStyledAtOnce();
            if (way == Way::Paste) {
                QApplication::clipboard()->setText(text);
                QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
            } else if (way == Way::OpenThenCtrlEnd) {
                // The file's text opened into the shown editor, Ctrl+End pressed before the editor
                // styled anything of it between events.
                editor.setString(text);
                QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
            } else {
                // Left a moment, the editor styles the text past the lines shown between events: the
                // jump then finds the last lines styled.
                editor.setString(text);
                ASSERT_TRUE(RunEventsUntil(
                    [&] {
                        return view->getGeneralProperty(SB::SCI_GETENDSTYLED) >=
                               view->getGeneralProperty(SB::SCI_GETLENGTH);
                    },
                    20000))
                    << name;
                lexer->resetMostLinesStyledAtOnce();
                QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
                view->viewport()->repaint();
                EXPECT_EQ(lexer->mostLinesStyledAtOnce(), 0) << name << ": nothing left to style";
            }
            const long length = view->getGeneralProperty(SB::SCI_GETLENGTH);
            ASSERT_EQ(length, whole.styles.size()) << name;
            // The paint that follows the key, before any event of the slices: the view's lines styled.
            view->viewport()->repaint();
            ASSERT_GE(view->getGeneralProperty(SB::SCI_GETENDSTYLED), length) << name;
            const long firstShown = view->getGeneralProperty(SB::SCI_GETFIRSTVISIBLELINE);
            ASSERT_GT(firstShown, kBodyLines - KorvaneSQLLexer::kLinesStyledAtOnce)
                << name << ": the end shown";
            EXPECT_LE(lexer->mostLinesStyledAtOnce(), KorvaneSQLLexer::kLinesStyledAtOnce) << name;
            const long shownFrom = view->getGeneralProperty(SB::SCI_POSITIONFROMLINE, firstShown);
            const LongTextStyled shown = longTextStyles(view, shownFrom, length);
            EXPECT_EQ(shown.styles, whole.styles.mid(shownFrom)) << name << ": the lines shown";
            // The lines left for later are styled between events, and a reader of styles sees them styled.
            ASSERT_TRUE(RunEventsUntil([&] { return !lexer->hasPendingStyling(); }, 20000)) << name;
            const LongTextStyled all = longTextStyles(view, 0, length);
            EXPECT_EQ(all.styles, whole.styles) << name << ": every line";
            EXPECT_EQ(all.levels, whole.levels) << name << ": fold levels";
            EXPECT_LE(lexer->mostLinesStyledAtOnce(), KorvaneSQLLexer::kLinesStyledAtOnce) << name;
        }
}

// An edit among the lines left for later, and a reader of styles before they were styled: each sees
// the styles a whole styling gives.
TEST(EditorLongText, AnEditOrAReadAmongTheLinesLeftForLaterSeesWholeStyling)
{
    const QString text = longTextBody("'a string;", "  its end;' || 'x';");
    const long lineOfEdit = kBodyLines / 4;
    for (const bool edit : {true, false}) {
        KRVQueryEditor editor;
        KorvaneScintillaView *view = editor.scintillaView();
        showLongTextEditor(editor);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        editor.setString(text);
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        view->viewport()->repaint();
        ASSERT_GE(view->getGeneralProperty(SB::SCI_GETENDSTYLED),
                  view->getGeneralProperty(SB::SCI_GETLENGTH));
        QString expected = text;
        if (edit) {
            // A comment opened far above the end, typed before the slices got there.
            const long at = view->getGeneralProperty(SB::SCI_POSITIONFROMLINE, lineOfEdit);
            view->setGeneralProperty(SB::SCI_GOTOPOS, at);
            QTest::keyClicks(view, "/*");
            expected.insert(static_cast<int>(at), "/*");
            view->viewport()->repaint();
            // Back to the end: what the edit changed below the view is styled as painting asks.
            view->setGeneralProperty(SB::SCI_GOTOPOS, view->getGeneralProperty(SB::SCI_GETLENGTH));
            view->viewport()->repaint();
            ASSERT_GE(view->getGeneralProperty(SB::SCI_GETENDSTYLED),
                      view->getGeneralProperty(SB::SCI_GETLENGTH));
        }
        ASSERT_EQ(view->textBytes(), expected.toUtf8());
        const LongTextStyled whole = longTextWholeStyling(expected);
        if (!edit) {
            // A reader (the dwell's) styles what it reads first.
            const long at = view->getGeneralProperty(SB::SCI_POSITIONFROMLINE, lineOfEdit + 2);
            ASSERT_TRUE(view->sqlLexer()->hasPendingStyling());
            const long lineEnd = view->getGeneralProperty(SB::SCI_GETLINEENDPOSITION, lineOfEdit + 2);
            view->setGeneralProperty(SB::SCI_COLOURISE, lineEnd, lineEnd);
            EXPECT_EQ(longTextStyles(view, at, lineEnd).styles, whole.styles.mid(at, lineEnd - at));
        }
        ASSERT_TRUE(RunEventsUntil([&] { return !view->sqlLexer()->hasPendingStyling(); }, 20000));
        const QByteArray styles = longTextStyles(view, 0, whole.styles.size()).styles;
        qsizetype differs = 0;
        while (differs < styles.size() && styles[differs] == whole.styles[differs])
            ++differs;
        EXPECT_EQ(differs, whole.styles.size())
            << (edit ? "after an edit" : "a reader") << " line "
            << view->getGeneralProperty(SB::SCI_LINEFROMPOSITION, differs);
    }
}

} // namespace
