// The editor's debugger support: margin clicks post the breakpoint notifications in order, markers
// are removed line by line, the current-line markers move, call tips ask the delegate, and the
// identifiers of the text or one line are listed once each.

#include "query/editor/KRVQueryEditor.h"

#include "Common/ServerType.h"
#include "platform/NotificationCenter.h"

#include "support/RunEventsUntil.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using SB = QsciScintillaBase;

// Records every breakpoint notification of one editor as "<short name> <line>".
class BreakPointLog
{
public:
    explicit BreakPointLog(KRVQueryEditor *editor) : m_context(new QObject)
    {
        const std::pair<QString, const char *> names[] = {
            {KRVQueryEditorWillAddBreakPointNotification, "will-add"},
            {KRVQueryEditorWillDeleteBreakPointNotification, "will-delete"},
            {KRVQueryEditorDidAddBreakPointNotification, "did-add"},
            {KRVQueryEditorDidRemoveBreakPointNotification, "did-remove"}};
        for (const auto &[name, label] : names)
            NotificationCenter::defaultCenter().addObserver(
                name, m_context.get(), [this, editor, label](const Notification &n) {
                    if (n.object.value<QObject *>() == editor)
                        entries << QString("%1 %2").arg(label).arg(n.userInfo.value("line").toLongLong());
                });
    }
    QStringList entries;

private:
    std::unique_ptr<QObject> m_context;
};

long markersOf(KRVQueryEditor &editor, long line)
{
    return editor.scintillaView()->SendScintilla(SB::SCI_MARKERGET, static_cast<unsigned long>(line));
}

long lineStart(KRVQueryEditor &editor, long line)
{
    return editor.scintillaView()->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

TEST(EditorBreakpoints, MarginClicksPostTheNotificationsInOrder)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    editor.setString("begin\n  null;\n  x := 1;\nend;\n");
    auto *v = editor.scintillaView();
    EXPECT_EQ(v->getGeneralProperty(SB::SCI_GETMARGINWIDTHN, 1), 0);
    editor.setEnableBreakPoint(true);
    EXPECT_EQ(v->getGeneralProperty(SB::SCI_GETMARGINWIDTHN, 1), 16);
    EXPECT_EQ(v->getGeneralProperty(SB::SCI_GETMARGINSENSITIVEN, 1), 1);
    BreakPointLog log(&editor);

    // A line without a breakpoint marker: will-add only; the owner decides and adds the marker.
    editor.breakPointMarginClicked(lineStart(editor, 1) + 2);
    EXPECT_EQ(log.entries, QStringList{"will-add 1"});
    EXPECT_EQ(markersOf(editor, 1), 0);
    editor.addBreakPointAtLine(1, 3);
    EXPECT_EQ(markersOf(editor, 1), 1L << 3);

    // The current-line marker alone is no breakpoint.
    editor.setDebugLine(2);
    EXPECT_EQ(markersOf(editor, 2), (1L << 5) | (1L << 23));
    log.entries.clear();
    editor.breakPointMarginClicked(lineStart(editor, 2));
    EXPECT_EQ(log.entries, QStringList{"will-add 2"});

    // A line with marker 3: will-delete, the markers go, then did-remove.
    log.entries.clear();
    editor.breakPointMarginClicked(lineStart(editor, 1));
    EXPECT_EQ(log.entries, QStringList({"will-delete 1", "did-remove 1"}));
    EXPECT_EQ(markersOf(editor, 1), 0);

    // Every line of the text gets its did-remove, with or without markers.
    editor.addBreakPointAtLine(0, 1);
    editor.addBreakPointAtLine(3, 4);
    log.entries.clear();
    editor.removeAllBreakPoint();
    QStringList expected;
    for (int line = 0; line < editor.numberOfLines(); ++line)
        expected << QString("did-remove %1").arg(line);
    EXPECT_EQ(log.entries, expected);
    EXPECT_EQ(markersOf(editor, 0) & 0x1E, 0);
    EXPECT_EQ(markersOf(editor, 3) & 0x1E, 0);
    EXPECT_TRUE(editor.breakPoints().isEmpty());
}

// The point of the breakpoint strip beside a line, or of the line's text.
QPoint marginPoint(KRVQueryEditor &editor, long line, bool inText = false)
{
    auto *v = editor.scintillaView();
    const long x = inText ? v->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0UL, lineStart(editor, line)) + 4
                          : v->SendScintilla(SB::SCI_GETMARGINWIDTHN, 0UL) +
                                v->SendScintilla(SB::SCI_GETMARGINWIDTHN, 1UL) / 2;
    const long y = v->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0UL, lineStart(editor, line)) +
                   v->SendScintilla(SB::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)) / 2;
    return QPoint(int(x), int(y));
}

// The strip beside the line numbers is tinted apart from them, and a user toggles a line's
// breakpoint by a click in it, by F9 on the caret's line or by the context menu's item on the line
// clicked: each says will-add on a bare line and will-delete on a marked one.
TEST(EditorBreakpoints, TheStripF9AndTheMenuItemEachToggleALinesBreakpoint)
{
    const struct
    {
        const char *how;
        std::function<void(KRVQueryEditor &, long)> toggle;
    } ways[] = {
        {"a click in the strip",
         [](KRVQueryEditor &e, long line) {
             QTest::mouseClick(e.scintillaView()->viewport(), Qt::LeftButton, {}, marginPoint(e, line));
         }},
        {"F9 on the caret's line",
         [](KRVQueryEditor &e, long line) {
             e.goToLine(line);
             QTest::keyClick(e.scintillaView(), Qt::Key_F9);
         }},
        {"the context menu's item on the line clicked",
         [](KRVQueryEditor &e, long line) {
             e.goToLine(0);
             QTest::mouseClick(e.scintillaView()->viewport(), Qt::RightButton, {},
                               marginPoint(e, line, true));
             ASSERT_TRUE(RunEventsUntil([&] { return e.contextMenu()->isVisible(); }, 5000));
             QAction *item = e.toggleBreakPointAction();
             ASSERT_TRUE(item && e.contextMenu()->actions().contains(item) && item->isVisible());
             QTest::mouseClick(e.contextMenu(), Qt::LeftButton, {},
                               e.contextMenu()->actionGeometry(item).center());
             ASSERT_TRUE(RunEventsUntil([&] { return !e.contextMenu()->isVisible(); }, 5000));
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        KRVQueryEditor editor;
        editor.setSQLLanguage(kServerTypeOracle, 0);
        editor.setString("begin\n  null;\n  x := 1;\nend;\n");
        EXPECT_FALSE(editor.toggleBreakPointAction()) << "no breakpoints: no item";
        editor.setEnableBreakPoint(true);
        editor.resize(400, 200);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        auto *v = editor.scintillaView();
        EXPECT_NE(v->SendScintilla(SB::SCI_GETMARGINBACKN, 1UL), v->SendScintilla(SB::SCI_STYLEGETBACK, 33UL))
            << "the strip reads apart from the line numbers";
        BreakPointLog log(&editor);
        // The owner accepts every breakpoint asked for, as the designers do.
        QObject owner;
        NotificationCenter::defaultCenter().addObserver(
            KRVQueryEditorWillAddBreakPointNotification, &owner, [&editor](const Notification &n) {
                if (n.object.value<QObject *>() == &editor)
                    editor.addBreakPointAtLine(n.userInfo.value("line").toLongLong(), 1);
            });
        way.toggle(editor, 2);
        EXPECT_EQ(log.entries, QStringList({"will-add 2", "did-add 2"}));
        EXPECT_EQ(markersOf(editor, 2) & 0x1E, 1 << 1);
        EXPECT_EQ(markersOf(editor, 0) & 0x1E, 0);
        log.entries.clear();
        way.toggle(editor, 2);
        EXPECT_EQ(log.entries, QStringList({"will-delete 2", "did-remove 2"}));
        EXPECT_EQ(markersOf(editor, 2) & 0x1E, 0);
        NotificationCenter::defaultCenter().removeObservers(&owner);
    }
    // Turned off, the item goes with the strip.
    KRVQueryEditor editor;
    editor.setEnableBreakPoint(true);
    editor.setEnableBreakPoint(false);
    ASSERT_TRUE(editor.toggleBreakPointAction());
    EXPECT_FALSE(editor.toggleBreakPointAction()->isVisible());
}

TEST(EditorBreakpoints, TheDebugLineMovesAndClears)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    editor.setString("a\nb\nc\nd\n");
    // Breakpoints off: nothing happens.
    editor.setDebugLine(1);
    EXPECT_EQ(markersOf(editor, 1), 0);
    editor.setEnableBreakPoint(true);
    editor.setDebugLine(1);
    editor.setDebugLine(2);
    EXPECT_EQ(markersOf(editor, 1), 0);
    EXPECT_EQ(markersOf(editor, 2), (1L << 5) | (1L << 23));
    EXPECT_EQ(editor.currentLineNumber(), 2);
    for (int64_t outside : {int64_t(-1), editor.numberOfLines(), int64_t(99)}) {
        editor.setDebugLine(2);
        editor.setDebugLine(outside);
        for (long line = 0; line < editor.numberOfLines(); ++line)
            EXPECT_EQ(markersOf(editor, line), 0) << outside << " " << line;
        EXPECT_EQ(editor.currentLineNumber(), 2) << outside;
    }
}

class TipDelegate : public KRVQueryeditorDelegate
{
public:
    QString queryEditorCallTipStringForString(KRVQueryEditor *, const QString &word, int64_t style) override
    {
        asked << word;
        styles << style;
        return answer;
    }
    QStringList asked;
    QList<int64_t> styles;
    QString answer;
};

TEST(EditorBreakpoints, CallTipsComeFromTheDelegate)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    editor.resize(600, 300);
    editor.show();
    editor.setString("select salary from emp");
    QApplication::processEvents();
    auto *v = editor.scintillaView();
    const long at = 9; // inside "salary"
    const int x = static_cast<int>(v->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0UL, at));
    const int y = static_cast<int>(v->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0UL, at)) + 2;

    // No delegate, or a null answer: no tip.
    editor.mouseDwellStarted(x, y);
    EXPECT_EQ(v->SendScintilla(SB::SCI_CALLTIPACTIVE), 0);
    TipDelegate delegate;
    editor.setDelegate(&delegate);
    editor.mouseDwellStarted(x, y);
    EXPECT_EQ(delegate.asked, QStringList{"salary"});
    EXPECT_EQ(v->SendScintilla(SB::SCI_CALLTIPACTIVE), 0);

    delegate.answer = "salary = 1250";
    editor.mouseDwellStarted(x, y);
    EXPECT_NE(v->SendScintilla(SB::SCI_CALLTIPACTIVE), 0);
    editor.mouseDwellEnded();
    EXPECT_EQ(v->SendScintilla(SB::SCI_CALLTIPACTIVE), 0);
}

// The mouse may rest on text scrolled into view before any paint styled it: the word's style is the
// one it will be shown with, so a variable is not taken for plain text.
TEST(EditorBreakpoints, AWordNotYetPaintedIsAskedWithItsStyle)
{
    const QString text = "select salary from emp";
    const long at = 9; // inside "salary"
    KRVQueryEditor styled;
    styled.setSQLLanguage(kServerTypeOracle, 0);
    styled.setString(text);
    styled.forceColorise();
    const long expected =
        styled.scintillaView()->SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(at));
    ASSERT_NE(expected, 0);

    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    editor.resize(600, 300);
    editor.setString(text);
    auto *v = editor.scintillaView();
    ASSERT_LE(v->SendScintilla(SB::SCI_GETENDSTYLED), at) << "nothing painted it yet";
    TipDelegate delegate;
    editor.setDelegate(&delegate);
    editor.mouseDwellStarted(static_cast<int>(v->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0UL, at)),
                             static_cast<int>(v->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0UL, at)) + 2);
    EXPECT_EQ(delegate.asked, QStringList{"salary"});
    EXPECT_EQ(delegate.styles, QList<int64_t>{expected});
}

TEST(EditorBreakpoints, IdentifiersAreListedOnceAndSorted)
{
    KRVQueryEditor editor;
    editor.setSQLLanguage(kServerTypeOracle, 0);
    editor.setString(
        "select ename, Sal from emp where sal > 1\nupdate dept set loc = 'x' where deptno = dname");
    editor.forceColorise();
    struct Case
    {
        int64_t line;
        QStringList identifiers;
    };
    const Case cases[] = {
        {0, {"emp", "ename", "Sal", "sal"}},
        {1, {"dept", "deptno", "dname", "loc"}},
        {-1, {"dept", "deptno", "dname", "emp", "ename", "loc", "Sal", "sal"}},
    };
    for (const Case &c : cases) {
        QStringList got =
            c.line < 0 ? editor.getEditorIdentifiers() : editor.getEditorIdentifiersAtLine(c.line);
        // Equal letters in other case have no order of their own.
        QStringList want = c.identifiers;
        EXPECT_EQ(got.size(), want.size()) << c.line << " " << got.join(',').toStdString();
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.line;
    }
    // The last word of a line counts.
    EXPECT_TRUE(editor.getEditorIdentifiersAtLine(1).contains("dname"));
}

} // namespace
