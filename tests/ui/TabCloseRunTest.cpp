/*
 * Checks how a run closes tabs across several windows, pauses when a tab asks about its edits, and
 * then resumes or is cancelled. The run takes its tabs from a fake host, whose tabs each carry a
 * fixed answer; a tab that closes leaves the host's windows and is reported back to the run. The
 * global flag g_cancelClosingTab links the tests to the run: it is true when no run is pending and
 * false while one waits. As the flag outlives each test, the fixture sets it before and after.
 * Most checks read the host's log, which keeps the order of events.
 */
#include "ui/tabs/TabCloseRun.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"

#include <gtest/gtest.h>

namespace {

// A tab of the fake windows: what it does when asked to close.
struct FakeTab : QObject
{
    // The two refusals differ in what follows: a sheet keeps the run waiting for the user, while a
    // silent refusal ends it.
    enum class Answer { Close, RefuseWithSheet, RefuseSilently };
    FakeTab(QObject *document, Answer answer, bool canClose = true)
        : document(document), answer(answer), closable(canClose)
    {
    }
    // This is what a connection's or schema's close is matched against: only tabs whose document
    // is in the given list belong to that run. It stays null for tabs that take part by
    // themselves.
    QObject *document;
    Answer answer;
    // False marks a fixed tab, such as the object list, which the run does not close like the
    // others but hands to removeFixedTab.
    bool closable;
};

// Windows of fake tabs; closing the last tab of a secondary window closes the window, which runs a
// nested pass as the real window delegate does.
class FakeHost : public TabCloseRunHost
{
public:
    QList<QList<FakeTab *>> windows;
    QStringList log;
    // Set by the fixture before each test. closeTab uses it without a check, so a host without a
    // run cannot close a tab.
    TabCloseRun *run = nullptr;
    // Turned off where a test wants tab names alone in the log, without the "window closed"
    // entries.
    bool nestedPassOnEmptyWindow = true;

    QList<QList<QObject *>> tabsByWindow() const override
    {
        QList<QList<QObject *>> out;
        // Each list is copied element by element because a list of FakeTab pointers does not
        // convert to a list of QObject pointers.
        for (const QList<FakeTab *> &window : windows)
            out.append(QList<QObject *>(window.begin(), window.end()));
        return out;
    }
    QObject *identifierOfTab(QObject *tab) const override { return static_cast<FakeTab *>(tab)->document; }
    bool canCloseTab(QObject *tab) const override { return static_cast<FakeTab *>(tab)->closable; }
    bool isTabInTabView(QObject *tab) const override { return windowOf(tab) >= 0; }
    CloseAnswer closeTab(QObject *tab) override
    {
        auto *fake = static_cast<FakeTab *>(tab);
        // The name is logged before the answer is looked at, so tabs that refuse appear in the log
        // as well.
        log << fake->objectName();
        switch (fake->answer) {
        case FakeTab::Answer::RefuseWithSheet:
            return CloseAnswer::Waiting;
        case FakeTab::Answer::RefuseSilently:
            return CloseAnswer::Refused;
        case FakeTab::Answer::Close:
            break;
        }
        // The index is taken before the tab is removed; afterwards windowOf would answer -1.
        const int window = windowOf(tab);
        windows[window].removeAll(fake);
        // A closed tab has to leave the run's pending list too, or the run would still count it as
        // waiting.
        run->removeTabFromTabsPendingToClose(tab);
        // The first window stays open even when it is empty; only the later ones go with their
        // last tab.
        if (windows[window].isEmpty() && window > 0) {
            windows.removeAt(window);
            if (nestedPassOnEmptyWindow) {
                log << "window closed";
                // This call arrives while the outer pass is still closing tabs, so the run has to
                // cope with being entered again with an empty list.
                run->closeTabs({});
            }
        }
        return CloseAnswer::Closed;
    }
    void removeFixedTab(QObject *tab) override
    {
        const int window = windowOf(tab);
        windows[window].removeAll(static_cast<FakeTab *>(tab));
        // Unlike closeTab, this removes the first window as well once it is empty, which is how a
        // completed quit ends with no windows at all.
        if (windows[window].isEmpty())
            windows.removeAt(window);
        log << "fixed " + tab->objectName();
    }
    // This and the two resumptions below only log. Nothing starts again by itself, so a test that
    // needs the second close has to make it.
    void resumeQuit() override { log << "quit again"; }
    void resumeCloseConnection(TAdmServer *) override { log << "close connection again"; }
    void resumeCloseDatabase(TAdmObjectSpace *) override { log << "close database again"; }
    void runEnded() override { ++ended; }
    int ended = 0;

    int windowOf(QObject *tab) const
    {
        for (int i = 0; i < windows.size(); ++i) {
            // A closed tab is in no window and gives -1, which the tests use as proof that it
            // closed.
            if (windows[i].contains(static_cast<FakeTab *>(tab)))
                return i;
        }
        return -1;
    }
};

class TabCloseRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The flag is global, so a run left waiting by an earlier test would otherwise make this
        // test's first close look like a resumption.
        g_cancelClosingTab = true;
        host.run = &run;
    }
    void TearDown() override
    {
        // The fixture owns every tab it made, closed or not, so a test can still ask about a tab
        // after it has closed.
        qDeleteAll(tabs);
        g_cancelClosingTab = true;
    }

    FakeTab *tab(const char *name, QObject *document = nullptr,
                 FakeTab::Answer answer = FakeTab::Answer::Close, bool canClose = true)
    {
        auto *made = new FakeTab(document, answer, canClose);
        made->setObjectName(QString::fromLatin1(name));
        tabs.append(made);
        return made;
    }
    QStringList names(const QList<QObject *> &list) const
    {
        QStringList out;
        for (QObject *object : list)
            out << object->objectName();
        return out;
    }

    FakeHost host;
    // Members are built in the order they are declared, so the host must stand above the run that
    // is built with it.
    TabCloseRun run{host};
    QList<FakeTab *> tabs;
};

TEST_F(TabCloseRunTest, PassGoesFromTheNewestWindowsRightMostTabBackwards)
{
    FakeTab *objectList = tab("object list", nullptr, FakeTab::Answer::Close, false);
    // The tabs are made from left to right, so tabs[1] is m1 and tabs[6] is b2. The close below
    // names them in that order, and the log shows them reversed: the order of the request does not
    // matter, the windows decide.
    host.windows = {{objectList, tab("m1"), tab("m2")}, {tab("a1"), tab("a2")}, {tab("b1"), tab("b2")}};
    host.nestedPassOnEmptyWindow = false;
    EXPECT_TRUE(run.closeTabs({tabs[1], tabs[2], tabs[3], tabs[4], tabs[5], tabs[6]}));
    EXPECT_EQ(host.log, (QStringList{"b2", "b1", "a2", "a1", "m2", "m1"}));
    EXPECT_TRUE(g_cancelClosingTab);
}

TEST_F(TabCloseRunTest, ConnectionRunClosesOnlyItsDocumentsAndStopsAtTheEditedOne)
{
    const TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
    QObject designerA, designerB, edited, elsewhere;
    // From the right, "other" is passed over because its document is not in the list, B closes,
    // and E asks and stops the pass before A is reached. E stays pending along with A, since its
    // question is still open.
    host.windows = {{tab("A", &designerA), tab("E", &edited, FakeTab::Answer::RefuseWithSheet),
                     tab("B", &designerB), tab("other", &elsewhere)}};
    EXPECT_FALSE(run.closeObjectSpace(server.get(), {&designerA, &edited, &designerB}));
    EXPECT_EQ(host.log, (QStringList{"B", "E"}));
    EXPECT_EQ(names(run.tabsPendingToClose()), (QStringList{"A", "E"}));
    EXPECT_FALSE(g_cancelClosingTab);
    EXPECT_EQ(run.pendingKind(), TabCloseRun::PendingKind::Connection);
    EXPECT_EQ(run.objectSpacePendingToClose(), server.get());

    // The sheet saved or discarded: the connection's close starts again.
    run.continueClosingPendingTabs();
    EXPECT_EQ(host.log.last(), "close connection again");
}

TEST_F(TabCloseRunTest, ResumingRestartsWhatStartedTheRun)
{
    const TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
    const auto schema = std::make_shared<TAdmSchema>();
    struct Row
    {
        const char *name;
        // Starts the run in the way the row is about; a quit needs no document because it covers
        // all tabs.
        std::function<bool(TabCloseRun &, QObject *)> start;
        const char *resumption;
    };
    const Row rows[] = {
        {"quit", [](TabCloseRun &r, QObject *) { return r.closeKorvane(); }, "quit again"},
        {"connection", [&](TabCloseRun &r, QObject *doc) { return r.closeObjectSpace(server.get(), {doc}); },
         "close connection again"},
        {"schema", [&](TabCloseRun &r, QObject *doc) { return r.closeObjectSpace(schema.get(), {doc}); },
         "close database again"},
    };
    for (const Row &row : rows) {
        QObject document;
        FakeTab *asking = tab("asking", &document, FakeTab::Answer::RefuseWithSheet);
        host.windows = {{asking}};
        host.log.clear();
        // The tab asks, so the start answers false and leaves the run pending. What
        // continueClosingPendingTabs then calls depends on how that run was started.
        EXPECT_FALSE(row.start(run, &document)) << row.name;
        run.continueClosingPendingTabs();
        EXPECT_EQ(host.log.last(), row.resumption) << row.name;
        // The host only logged the resumption, so the flag is set back by hand before the next row
        // starts a run of its own.
        g_cancelClosingTab = true;
    }
}

TEST_F(TabCloseRunTest, APlainRunResumesWithAPassAndCancelKeepsTheRest)
{
    FakeTab *a = tab("a");
    FakeTab *asking = tab("asking", nullptr, FakeTab::Answer::RefuseWithSheet);
    FakeTab *c = tab("c");
    host.windows = {{a, asking, c}};
    EXPECT_FALSE(run.closeTabs({a, asking, c}));
    // The pass goes from c to "asking" and stops there, so "a" is never asked and stays pending.
    EXPECT_EQ(host.log, (QStringList{"c", "asking"}));

    // While the sheet is up, another close only resumes the run.
    FakeTab *unrelated = tab("unrelated");
    host.windows[0].append(unrelated);
    // The answer is false and the new tab does not join the pending list, which still holds just
    // "a" and "asking".
    EXPECT_FALSE(run.closeTabs({unrelated}));
    EXPECT_EQ(names(run.tabsPendingToClose()), (QStringList{"a", "asking"}));

    // Cancelled: nothing more closes, and the next close starts a new run.
    run.cancelClosingPendingTabs();
    EXPECT_TRUE(g_cancelClosingTab);
    EXPECT_EQ(run.objectSpacePendingToClose(), nullptr);
    // "a" was pending but never asked, so cancelling leaves it in its window.
    EXPECT_EQ(host.windowOf(a), 0);
    EXPECT_TRUE(run.closeTabs({unrelated}));
    EXPECT_EQ(host.windowOf(unrelated), -1);
}

TEST_F(TabCloseRunTest, ARefusalWithoutASheetEndsTheRunSoTheNextCloseStartsAfresh)
{
    FakeTab *stubborn = tab("stubborn", nullptr, FakeTab::Answer::RefuseSilently);
    FakeTab *other = tab("other");
    host.windows = {{other, stubborn}};
    EXPECT_FALSE(run.closeTabs({stubborn}));
    // With no sheet there is no answer to wait for, so the flag goes back to true straight away.
    EXPECT_TRUE(g_cancelClosingTab);
    // Without the end of the run this close would have been taken for a resumption and ignored.
    EXPECT_TRUE(run.closeTabs({other}));
    EXPECT_EQ(host.windowOf(other), -1);
    EXPECT_EQ(host.windowOf(stubborn), 0);
}

TEST_F(TabCloseRunTest, ARefusalWithASheetKeepsTheRunWaiting)
{
    FakeTab *asking = tab("asking", nullptr, FakeTab::Answer::RefuseWithSheet);
    FakeTab *other = tab("other");
    host.windows = {{other, asking}};
    EXPECT_FALSE(run.closeTabs({asking}));
    EXPECT_FALSE(g_cancelClosingTab);
    // The run still waits for the sheet, so this request is not carried out and "other" stays
    // where it is.
    EXPECT_FALSE(run.closeTabs({other}));
    EXPECT_EQ(host.windowOf(other), 0);

    // Changing the answer stands for the user settling the sheet. The resumed pass then closes the
    // tab and ends the run, which sets the flag back to true.
    asking->answer = FakeTab::Answer::Close;
    run.continueClosingPendingTabs();
    EXPECT_EQ(host.windowOf(asking), -1);
    EXPECT_TRUE(g_cancelClosingTab);
}

TEST_F(TabCloseRunTest, QuittingWithOnlyTheObjectListTabLeftRemovesItAndAnswersYes)
{
    FakeTab *objectList = tab("object list", nullptr, FakeTab::Answer::Close, false);
    host.windows = {{objectList}};
    // The only tab left cannot be closed in the usual way, so the run takes it out as a fixed tab.
    // Its window goes with it, and the quit can answer yes.
    EXPECT_TRUE(run.closeKorvane());
    EXPECT_EQ(host.log, (QStringList{"fixed object list"}));
    EXPECT_TRUE(host.windows.isEmpty());
}

TEST_F(TabCloseRunTest, QuittingClosesTheNewestWindowFirstAndTheEditedTabStopsIt)
{
    FakeTab *objectList = tab("object list", nullptr, FakeTab::Answer::Close, false);
    FakeTab *edited = tab("edited", nullptr, FakeTab::Answer::RefuseWithSheet);
    host.windows = {{objectList, tab("m1")}, {tab("a1"), edited}, {tab("b1"), tab("b2")}};
    // In the second window "edited" stands to the right of a1, so it is asked first. Neither a1
    // nor the first window's m1 is touched.
    EXPECT_FALSE(run.closeKorvane());
    // The newest window went first (its last tab closed it, with a nested pass), then the edited tab.
    EXPECT_EQ(host.log, (QStringList{"b2", "b1", "window closed", "edited"}));
    EXPECT_EQ(run.pendingKind(), TabCloseRun::PendingKind::Quit);

    // Cancelled: the application keeps running with the closed tabs gone.
    run.cancelClosingPendingTabs();
    // The window of b1 and b2 is gone for good; the first window and the one with a1 and "edited"
    // remain.
    EXPECT_EQ(host.windows.size(), 2);
    EXPECT_EQ(host.windowOf(objectList), 0);

    // Saved: quitting starts over and now gets through.
    edited->answer = FakeTab::Answer::Close;
    host.log.clear();
    EXPECT_TRUE(run.closeKorvane());
    // No window is left, so the fixed object list tab was removed as well, after the tabs that
    // could be closed.
    EXPECT_TRUE(host.windows.isEmpty());
}

TEST_F(TabCloseRunTest, ClosingSomethingThatIsNoObjectSpaceChangesNothing)
{
    FakeTab *a = tab("a");
    host.windows = {{a}};
    const auto column = std::make_shared<TAdmObject>();
    // A plain object is neither a connection nor a schema. The call answers false before any tab
    // is asked and leaves the flag and the pending list untouched.
    EXPECT_FALSE(run.closeObjectSpace(column.get(), {a}));
    EXPECT_TRUE(g_cancelClosingTab);
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_TRUE(run.tabsPendingToClose().isEmpty());
}

} // namespace

// The end of a connection's run is told once, however it ends, and only once it has ended: what waits
// for the close's answer (an import replacing the connection) is told then, never while a sheet asks.
TEST_F(TabCloseRunTest, AConnectionsRunTellsItsEndOnceWhicheverWayItEnds)
{
    const TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
    struct Row
    {
        const char *name;
        FakeTab::Answer answer;
        // What the sheet's answer does next; none for a tab that did not ask.
        std::function<void(TabCloseRun &, FakeTab *)> answered;
    };
    const Row rows[] = {
        {"closed at once", FakeTab::Answer::Close, nullptr},
        {"refused without a sheet", FakeTab::Answer::RefuseSilently, nullptr},
        {"cancelled on its sheet", FakeTab::Answer::RefuseWithSheet,
         [](TabCloseRun &r, FakeTab *) { r.cancelClosingPendingTabs(); }},
        // The fake host's resumption does not start the close again: the pass the close would make.
        {"closed after its sheet", FakeTab::Answer::RefuseWithSheet,
         [&](TabCloseRun &r, FakeTab *asking) {
             // The answer changes before the close is made again, or the same sheet would stop it
             // a second time.
             asking->answer = FakeTab::Answer::Close;
             r.continueClosingPendingTabs();
             r.closeObjectSpace(server.get(), {asking->document});
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QObject document;
        FakeTab *closing = tab("closing", &document, row.answer);
        host.windows = {{closing}};
        // The counter is reset for each row, so the 1 expected below belongs to this row's run
        // alone.
        host.ended = 0;
        // The result is not checked, since it differs between the rows; only the number of times
        // the end is told matters.
        run.closeObjectSpace(server.get(), {&document});
        if (row.answered) {
            EXPECT_EQ(host.ended, 0) << "told while its sheet asks";
            row.answered(run, closing);
        }
        EXPECT_EQ(host.ended, 1);
        // Each row must start a new run, so the flag is set back whichever way this one ended.
        g_cancelClosingTab = true;
    }
    // A run of tabs alone (no connection's close) tells nothing.
    host.ended = 0;
    host.windows = {{tab("plain")}};
    EXPECT_TRUE(run.closeTabs({host.windows[0][0]}));
    EXPECT_EQ(host.ended, 0);
}
