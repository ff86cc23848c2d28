// The save road of every designer: statements in order up to the first refusal, then the refresh,
// the holder's own reload when the main window shows another list, and the lookup of the name.
#include "designers/common/DesignerSaveRoad.h"

#include <gtest/gtest.h>

namespace {

// Records every step the road takes, answering the server and the lookup as the case says.
struct RecordedRoad
{
    int refusedAt = -1;         // the statement the server refuses, -1 none
    bool holderSelected = true; // the main window shows the holder's list
    int foundAfterReloads = 0;  // the name is in the list once the holder reloaded this often
    bool neverFound = false;
    bool shownReadFails = false; // the main window's read of its list fails
    int holderReadsFailing = 0;  // the holder's first reads that fail
    QStringList steps;
    int reloads = 0;

    DesignerSaveSteps saveSteps()
    {
        DesignerSaveSteps s;
        s.run = [this](const QString &statement) {
            const qsizetype ran = steps.filter(QStringLiteral("run ")).size();
            steps << QStringLiteral("run ") + statement;
            return ran == refusedAt ? QStringLiteral("ORA-04002: INCREMENT must be a non-zero integer")
                                    : QStringLiteral("");
        };
        s.refreshMainList = [this] {
            steps << QStringLiteral("refresh");
            return shownReadFails ? QStringLiteral("ORA-01555: snapshot too old") : QString();
        };
        s.holderIsSelected = [this] { return holderSelected; };
        s.reloadHolderList = [this] {
            ++reloads;
            steps << QStringLiteral("reload");
            return reloads <= holderReadsFailing
                       ? QStringLiteral("ORA-03113: end-of-file on communication channel")
                       : QString();
        };
        s.findAndBind = [this](const QString &name) {
            const bool found = !neverFound && reloads >= foundAfterReloads;
            steps << QStringLiteral("find %1 %2").arg(name, found ? "yes" : "no");
            return found;
        };
        return s;
    }
};

TEST(DesignerSaveRoad, RunsInOrderStopsAtTheFirstRefusalAndRebindsAfterSuccess)
{
    const QStringList three{"S1", "S2", "S3"};
    struct Case
    {
        const char *name;
        QStringList statements;
        int refusedAt;
        bool holderSelected;
        int foundAfterReloads;
        bool neverFound;
        DesignerSaveResult result;
        QStringList steps;
    } cases[] = {
        {"all run, found in the shown list",
         three,
         -1,
         true,
         0,
         false,
         DesignerSaveResult::Saved,
         {"run S1", "run S2", "run S3", "refresh", "find N yes"}},
        {"refused at the first of three",
         three,
         0,
         true,
         0,
         false,
         DesignerSaveResult::StatementFailed,
         {"run S1"}},
        {"refused at the second of three",
         three,
         1,
         true,
         0,
         false,
         DesignerSaveResult::StatementFailed,
         {"run S1", "run S2"}},
        {"refused at the last of three",
         three,
         2,
         true,
         0,
         false,
         DesignerSaveResult::StatementFailed,
         {"run S1", "run S2", "run S3"}},
        {"nothing to run still refreshes and rebinds",
         {},
         -1,
         true,
         0,
         false,
         DesignerSaveResult::Saved,
         {"refresh", "find N yes"}},
        {"holder not shown: its own list is reloaded first",
         three,
         -1,
         false,
         1,
         false,
         DesignerSaveResult::Saved,
         {"run S1", "run S2", "run S3", "refresh", "reload", "find N yes"}},
        {"shown list not reloaded yet: read once more",
         {"S1"},
         -1,
         true,
         1,
         false,
         DesignerSaveResult::Saved,
         {"run S1", "refresh", "find N no", "reload", "find N yes"}},
        {"shown holder, never found",
         {"S1"},
         -1,
         true,
         0,
         true,
         DesignerSaveResult::NotFoundAgain,
         {"run S1", "refresh", "find N no", "reload", "find N no"}},
        {"other holder, never found",
         {"S1"},
         -1,
         false,
         0,
         true,
         DesignerSaveResult::NotFoundAgain,
         {"run S1", "refresh", "reload", "find N no"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordedRoad road;
        road.refusedAt = c.refusedAt;
        road.holderSelected = c.holderSelected;
        road.foundAfterReloads = c.foundAfterReloads;
        road.neverFound = c.neverFound;
        const DesignerSaveOutcome outcome = RunDesignerSave(c.statements, "N", road.saveSteps());
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(road.steps, c.steps);
        EXPECT_EQ(outcome.run.failedAt, c.refusedAt);
        EXPECT_EQ(outcome.run.message.isEmpty(), c.refusedAt < 0);
    }
}

// A list read that fails says nothing of the saved object: a failed shown list is read once more from
// the holder, and the outcome keeps the failure of the read the lookup went by, found or not, so that
// the designer neither binds to an older read's object nor reports the saved object gone.
TEST(DesignerSaveRoad, AFailedListReadIsReadAgainOrNamedInTheOutcome)
{
    struct Case
    {
        const char *name;
        bool holderSelected;
        bool shownReadFails;
        int holderReadsFailing;
        bool neverFound;
        DesignerSaveResult result;
        bool listUnread;
        QStringList steps;
    } cases[] = {
        {"shown list cut, the holder's read whole",
         true,
         true,
         0,
         false,
         DesignerSaveResult::Saved,
         false,
         {"run S1", "refresh", "find N yes", "reload", "find N yes"}},
        {"shown list cut, the holder's read cut too: found as an older read left it",
         true,
         true,
         1,
         false,
         DesignerSaveResult::Saved,
         true,
         {"run S1", "refresh", "find N yes", "reload", "find N yes"}},
        {"shown list cut and emptied, the holder's read cut too",
         true,
         true,
         1,
         true,
         DesignerSaveResult::NotFoundAgain,
         true,
         {"run S1", "refresh", "find N no", "reload", "find N no"}},
        {"shown list whole but not reloaded yet, the holder's read cut",
         true,
         false,
         1,
         true,
         DesignerSaveResult::NotFoundAgain,
         true,
         {"run S1", "refresh", "find N no", "reload", "find N no"}},
        {"holder not shown, its read cut",
         false,
         false,
         1,
         true,
         DesignerSaveResult::NotFoundAgain,
         true,
         {"run S1", "refresh", "reload", "find N no"}},
        {"holder not shown, another schema's shown list cut, the holder's read whole",
         false,
         true,
         0,
         false,
         DesignerSaveResult::Saved,
         false,
         {"run S1", "refresh", "reload", "find N yes"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordedRoad road;
        road.holderSelected = c.holderSelected;
        road.shownReadFails = c.shownReadFails;
        road.holderReadsFailing = c.holderReadsFailing;
        road.neverFound = c.neverFound;
        const DesignerSaveOutcome outcome = RunDesignerSave({"S1"}, "N", road.saveSteps());
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.listUnread(), c.listUnread) << outcome.reloadError.toStdString();
        EXPECT_EQ(road.steps, c.steps);
    }
}

} // namespace
