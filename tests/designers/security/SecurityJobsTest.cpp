// The user and role designers on a slow server: their saves and the reads of their privilege pages
// run as jobs on the connection's worker, so the window keeps answering while the server takes its
// time; a second save drops the first one's late answer; a tab closed during a save waits for it and
// leaves the account whole, one closed during a page's read goes at once.

#include "SecurityDesignersOnDemo.h"
#include "support/SlowServer.h"

#include <QPointer>

namespace {

constexpr uint32_t kSlowMilliseconds = 1500;

class SecurityJobs : public SecurityDesignersOnDemo
{
public:
    int slow(const char *text, uint32_t milliseconds = kSlowMilliseconds)
    {
        return SlowStatements(*server, text, milliseconds);
    }
    bool workerIdle() { return WorkerIdle(*main->GetSelectedServer()->sqlConnection()); }
    // The designers the cases open, filled so that their save makes one account.
    SecurityDesignTab *newUser()
    {
        UserDesign_oracle *designer = press<UserDesign_oracle>("NewServerUser:");
        if (designer) {
            type(designer->txtUsername(), "SLOW_U");
            type(designer->txtPassword(), "Tiger9");
            type(designer->txtConfirmPassword(), "Tiger9");
        }
        return designer;
    }
    SecurityDesignTab *newRole()
    {
        RoleDesign_oracle *designer = press<RoleDesign_oracle>("NewServerRole:", kTypeIdServerRole);
        if (designer)
            type(designer->txtRolename(), "SLOW_R");
        return designer;
    }
    // The demo user's designer, opened from the list; nothing of it is read yet.
    SecurityDesignTab *demoUser()
    {
        listServerKind(kTypeIdServerUser);
        selectListed("DEMO");
        PerformResourcesAction(main->resources(), "DesignServerUser:", nullptr);
        QCoreApplication::processEvents();
        const QList<UserDesign_oracle *> tabs = openTabs<UserDesign_oracle>();
        return tabs.isEmpty() ? nullptr : tabs.last();
    }
    static void close(ObjectDesignerTab *designer)
    {
        KRVTabViewItem *item = tabOf(designer);
        ASSERT_TRUE(item);
        item->tabView()->tabControl()->closeTab(item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// What a case does once its designer is open: a save clicked, or a privilege page shown.
enum class Start { Save, ShowPage };

// A designer, the text of its slow statement, what starts the job (the page a read shows), and for a
// save the query that sees the account on the server with its answer. A close waits for a save, not
// for a page's read.
struct SlowJob
{
    const char *kind;
    SecurityDesignTab *(SecurityJobs::*open)();
    const char *slowText;
    Start start;
    int page;
    const char *stored;
    const char *storedAnswer;
};

const SlowJob kSlowJobs[] = {
    {"a new user's save", &SecurityJobs::newUser, "CREATE USER", Start::Save, 0,
     "SELECT USERNAME FROM SYS.DBA_USERS WHERE USERNAME = 'SLOW_U'", "SLOW_U"},
    {"a new role's save", &SecurityJobs::newRole, "CREATE ROLE", Start::Save, 0,
     "SELECT ROLE FROM SYS.DBA_ROLES WHERE ROLE = 'SLOW_R'", "SLOW_R"},
    {"the system privileges page", &SecurityJobs::demoUser, "DBA_SYS_PRIVS", Start::ShowPage, 3, nullptr,
     nullptr},
    {"the object privileges page", &SecurityJobs::demoUser, "DBA_TAB_PRIVS", Start::ShowPage, 4, nullptr,
     nullptr},
};

void start(SecurityDesignTab *designer, const SlowJob &job)
{
    if (job.start == Start::Save)
        designer->saveBtn()->click();
    else
        designer->tabViewSegmentedControl()->setCurrentIndex(job.page);
}

// The page of the case shows what the server holds.
bool pageLoaded(SecurityDesignTab *designer, const SlowJob &job)
{
    auto *editor = static_cast<PrivilegeDesign_oracle *>(designer->privilegeDesign());
    return job.page == 3 ? editor->gotSystemPrivilegeList() : editor->gotObjectPrivilegeList();
}

// The case page's table, which takes no edit while its read is on its way.
QTableView *pageTable(SecurityDesignTab *designer, const SlowJob &job)
{
    auto *editor = static_cast<PrivilegeDesign_oracle *>(designer->privilegeDesign());
    return job.page == 3 ? editor->systemPrivilegeTableView() : editor->objectPrivilegeTableView();
}

TEST_F(SecurityJobs, TheWindowKeepsAnsweringWhileADesignerWaitsForTheServer)
{
    for (const SlowJob &job : kSlowJobs) {
        SCOPED_TRACE(job.kind);
        QPointer<SecurityDesignTab> designer = (this->*job.open)();
        ASSERT_TRUE(designer);
        slow(job.slowText);
        LoopTurnsWhile waiting([&] { return designer && designer->isProcessing(); });
        start(designer, job);
        EXPECT_TRUE(designer->isProcessing()) << "the command came back before the server answered";
        if (job.start == Start::ShowPage) {
            EXPECT_FALSE(pageTable(designer, job)->isEnabled()) << "an edit now would be lost to the read";
        }
        EXPECT_TRUE(WaitForDesignerJobs());
        EXPECT_GE(waiting.turns(), 3) << "the loop turned while the server was slow";
        EXPECT_EQ(slow("", 0), 1) << "the job's statement was the slow one";
        ASSERT_EQ(saveErrorText(), "");
        EXPECT_FALSE(designer->isModified());
        if (job.stored) {
            EXPECT_EQ(rows(job.stored), QStringList{job.storedAnswer});
        } else {
            EXPECT_TRUE(pageLoaded(designer, job));
            EXPECT_TRUE(pageTable(designer, job)->isEnabled());
        }
        close(designer);
        EXPECT_FALSE(designer) << "the tab closed";
    }
}

TEST_F(SecurityJobs, ATabClosedDuringAJobGoesWithoutACrash)
{
    for (const SlowJob &job : kSlowJobs) {
        SCOPED_TRACE(job.kind);
        QPointer<SecurityDesignTab> designer = (this->*job.open)();
        ASSERT_TRUE(designer);
        slow(job.slowText);
        start(designer, job);
        ASSERT_TRUE(designer->isProcessing());
        close(designer);
        if (job.stored) {
            EXPECT_TRUE(designer && tabOf(designer)) << "the tab stays until its save ended";
        } else {
            EXPECT_FALSE(designer) << "a page's read is not waited for";
        }
        EXPECT_TRUE(RunEventsUntil([&] { return !designer || !tabOf(designer); }, 60000))
            << "the tab to close";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(designer);
        EXPECT_TRUE(workerIdle()) << "the slow statement to end";
        EXPECT_EQ(slow("", 0), 1) << "the job's statement was the slow one";
        EXPECT_EQ(sheets("closeAlert"), 0) << "the saved tab closes without asking";
        EXPECT_FALSE(saveError());
        if (job.stored) {
            EXPECT_EQ(rows(job.stored), QStringList{job.storedAnswer}) << "the account is whole";
        }
    }
}

// The user saves twice while the server is slow, both refused: the first refusal comes back after the
// second save began and is dropped, so one error sheet shows, not two.
TEST_F(SecurityJobs, ASecondSaveDropsTheFirstOnesLateAnswer)
{
    SecurityDesignTab *designer = newUser();
    ASSERT_TRUE(designer);
    type(static_cast<UserDesign_oracle *>(designer)->txtUsername(), "DEMO");
    slow("CREATE USER");
    for (int run = 0; run < 2; ++run) {
        designer->saveBtn()->click();
        EXPECT_TRUE(designer->isProcessing());
    }
    EXPECT_TRUE(WaitForDesignerJobs());
    EXPECT_EQ(slow("", 0), 2) << "both saves reached the server";
    EXPECT_EQ(main->window()->findChildren<KRVScrollableAlert *>("saveErrorAlert").size(), 1);
    EXPECT_TRUE(saveErrorText().contains("ORA-01920")) << saveErrorText().toStdString();
    EXPECT_TRUE(designer->isModified()) << "a refused save keeps the edits";
    dismissSaveError();
}

} // namespace
