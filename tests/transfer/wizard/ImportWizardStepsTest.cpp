// The import wizard's step engine over a job that records what each move asked of it.

#include "transfer/wizard/ImportWizardSteps.h"
#include "transfer/TAdmImportProfile.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <set>

namespace {

// Stands in for the real import work. Each call leaves a short word in one shared list, so a test
// can compare both which calls were made and their order. Only the bool methods can hold the
// wizard back; the void ones just record. The words differ from the method names, for example
// "delimiters" for takeFormatOptions and "run" for setupImportMode, and the refusal list must use
// the words.
class RecordingJob : public ImportStepJob
{
public:
    int32_t importType() const override { return type; }
    void takeFormat() override { calls << "format"; }
    void takeEncoding() override { calls << "encoding"; }
    bool prepareSources() override { return answer("sources"); }
    void showFormatOptions() override { calls << "options"; }
    bool takeFormatOptions() override { return answer("delimiters"); }
    bool setupParameters() override { return answer("parameters"); }
    bool reachServer() override { return answer("server"); }
    void setReferenceTables() override { calls << "references"; }
    void showTargetTables() override { calls << "targets"; }
    void endTableEditing() override { calls << "endTables"; }
    void setupFieldMappings() override { calls << "mappings"; }
    void showFieldMappings() override { calls << "showMappings"; }
    void endFieldEditing() override { calls << "endFields"; }
    bool checkFieldsMapped() override { return answer("mapped"); }
    void enableModes() override { calls << "modes"; }
    bool setupImportMode() override { return answer("run"); }

    bool answer(const QString &what)
    {
        // The word is recorded before the refusal is looked up, so a refused call still ends the
        // expected list.
        calls << what;
        return !refuse.contains(what);
    }
    // A test for another import type must set this before it walks, since the type decides which
    // steps have a page.
    int32_t type = kImportCSV;
    QStringList calls;
    QStringList refuse;
};

// Draws the step list as eight characters, a digit for an enabled step and "-" for a disabled one:
// "123-----" means that steps 1 to 3 can be chosen.
QString EnabledCells(const ImportWizardSteps &steps)
{
    QString cells;
    // Steps count from 1, so the last one is included in the loop.
    for (int i = 1; i <= ImportWizardSteps::kMaxStep; ++i)
        cells += steps.isStepEnabled(i) ? QString::number(i) : QStringLiteral("-");
    return cells;
}

// Walks forward from step 1 to the step given, one Next at a time.
void WalkTo(ImportWizardSteps &steps, int step)
{
    // The callback is where the window would show each page. It is empty here because these tests
    // read the engine's state instead.
    steps.walkTo(step, [] {});
}

// Each row walks from step 1 towards a target and lists every call on the way. For CSV, "format"
// belongs to 1 to 2, "encoding", "sources" and "options" to 2 to 3, "delimiters" to 3 to 4,
// "server", "parameters" and "references" to 4 to 5, the second "server" with the mappings to 5 to
// 6, "endFields", "mapped" and "modes" to 6 to 7, and "run" to 7 to 8.
TEST(ImportWizardSteps, EachForwardMoveChecksAndHandsOverInOrder)
{
    struct Case
    {
        int32_t type;
        int to;
        QStringList refuse;
        // The step where the walk ends. It falls short of the target after a refusal and can lie
        // past it when the target has no page.
        int reached;
        QStringList calls;
    };
    // A refusal ends the call list at once: with "parameters" refused, neither "references" nor
    // anything for page 5 is asked, and the wizard stays on step 4. Access has a page 3 but no
    // page 4, so asking for step 4 gives step 5, and the list still holds "delimiters". dBASE
    // jumps there from step 2, without "delimiters".
    const QList<Case> cases = {
        {kImportCSV,
         8,
         {},
         8,
         {"format", "encoding", "sources", "options", "delimiters", "server", "parameters", "references",
          "endTables", "server", "mappings", "showMappings", "endFields", "mapped", "modes", "run"}},
        // An empty source list keeps the wizard on step 2.
        {kImportCSV, 8, {"sources"}, 2, {"format", "encoding", "sources"}},
        {kImportJSON,
         8,
         {"parameters"},
         4,
         {"format", "encoding", "sources", "options", "delimiters", "server", "parameters"}},
        {kImportCSV,
         8,
         {"mapped"},
         6,
         {"format", "encoding", "sources", "options", "delimiters", "server", "parameters", "references",
          "endTables", "server", "mappings", "showMappings", "endFields", "mapped"}},
        // A job that cannot be prepared does not reach the start page.
        {kImportCSV,
         8,
         {"run"},
         7,
         {"format", "encoding", "sources", "options", "delimiters", "server", "parameters", "references",
          "endTables", "server", "mappings", "showMappings", "endFields", "mapped", "modes", "run"}},
        // dBASE has no options pages: step 3 leads to step 5 with its work.
        {kImportDBase,
         3,
         {},
         5,
         {"format", "encoding", "sources", "options", "server", "parameters", "references"}},
        {kImportAccess,
         4,
         {},
         5,
         {"format", "encoding", "sources", "options", "delimiters", "server", "parameters", "references"}},
        {kImportXLS, 4, {"delimiters"}, 3, {"format", "encoding", "sources", "options", "delimiters"}},
        // A server out of reach takes nothing of page 4 and keeps the wizard there, and on step 5.
        {kImportCSV, 8, {"server"}, 4, {"format", "encoding", "sources", "options", "delimiters", "server"}},
    };
    for (const Case &c : cases) {
        RecordingJob job;
        job.type = c.type;
        job.refuse = c.refuse;
        ImportWizardSteps steps(job);
        WalkTo(steps, c.to);
        SCOPED_TRACE(c.type * 10 + c.to);
        EXPECT_EQ(steps.curStep(), c.reached);
        // The step list's selection has to agree with the page after a refusal too, or the list
        // would point to a page that is not open.
        EXPECT_EQ(steps.selectedStep(), c.reached);
        EXPECT_EQ(job.calls, c.calls) << job.calls.join(' ').toStdString();
        // Only arriving at step 8 makes the wizard ready to start. The row with "run" refused
        // makes the same calls as the full walk and still stays at Choosing on step 7.
        EXPECT_EQ(steps.status(), c.reached == 8 ? ImportWizardSteps::Ready : ImportWizardSteps::Choosing);
        EXPECT_TRUE(steps.isStepEnabled(c.reached));
        // The step after the one reached must stay closed. For a walk that reaches 8 this asks
        // about step 9, which does not exist and must also answer false.
        EXPECT_FALSE(steps.isStepEnabled(c.reached + 1));
    }
}

// Two flags decide how much work a second walk repeats: one for the prepared sources, one for the
// mapping. The test goes back, changes something, walks forward again and reads from the calls
// which work was repeated.
TEST(ImportWizardSteps, TheFlagsKeepLaterEditsUntilAChangeClearsThem)
{
    RecordingJob job;
    ImportWizardSteps steps(job);
    WalkTo(steps, 7);
    EXPECT_TRUE(steps.filesPrepared());
    EXPECT_TRUE(steps.mappingPrepared());
    steps.walkTo(2, [] {});
    // Walking back makes calls of its own, such as "endFields" and "endTables". They are dropped
    // so that the next list holds the forward walk alone.
    job.calls.clear();
    WalkTo(steps, 6);
    // Nothing is read or built again: the mappings and targets made on later pages survive.
    EXPECT_EQ(job.calls, (QStringList{"encoding", "options", "server", "targets", "endTables", "server",
                                      "showMappings"}));

    // A delimiter change on step 3 after step 7: steps 4 to 8 leave the step list; step 5 rebuilds.
    steps.walkTo(3, [] {});
    // The change clears the mapping flag and leaves the sources prepared. That is why the next
    // walk asks for "delimiters" and "parameters" again but not for "sources", and shows "targets"
    // instead of setting "references" a second time.
    steps.change(ImportWizardChange::FormatOption);
    EXPECT_EQ(EnabledCells(steps), "123-----");
    EXPECT_EQ(steps.selectedStep(), 3);
    job.calls.clear();
    WalkTo(steps, 5);
    EXPECT_EQ(job.calls, (QStringList{"delimiters", "server", "parameters", "targets"}));
    EXPECT_TRUE(steps.filesPrepared());

    // New sources make new import objects: they take the reference tables once more.
    steps.walkTo(2, [] {});
    // This clears both flags, so "sources" comes back and "references" takes the place of
    // "targets".
    steps.change(ImportWizardChange::Sources);
    job.calls.clear();
    WalkTo(steps, 5);
    EXPECT_EQ(job.calls, (QStringList{"encoding", "sources", "options", "delimiters", "server", "parameters",
                                      "references"}));
}

// Each row starts from a finished walk to step 7 with both flags set, so a false flag can only
// come from the change itself.
TEST(ImportWizardSteps, EveryChangeClearsItsFlagsAndResetsTheStepList)
{
    struct Case
    {
        ImportWizardChange change;
        bool files, mapping;
        QString cells;
        int selected;
    };
    // Format and Sources clear both flags; the others keep the sources, and FieldMappingText keeps
    // the mapping as well. The step list is cut back independently of the flags: Sources, RowTag
    // and CheckMenu clear the mapping and still leave steps 1 to 7 open. In each row the selection
    // sits on the last open step.
    const QList<Case> cases = {
        {ImportWizardChange::Format, false, false, "1-------", 1},
        {ImportWizardChange::Encoding, true, false, "12------", 2},
        {ImportWizardChange::Sources, false, false, "1234567-", 7},
        {ImportWizardChange::FormatOption, true, false, "123-----", 3},
        {ImportWizardChange::RowTag, true, false, "1234567-", 7},
        {ImportWizardChange::CheckMenu, true, false, "1234567-", 7},
        {ImportWizardChange::ValueFormat, true, false, "1234----", 4},
        {ImportWizardChange::TargetTable, true, false, "12345---", 5},
        {ImportWizardChange::FieldMappingText, true, true, "123456--", 6},
    };
    for (const Case &c : cases) {
        RecordingJob job;
        ImportWizardSteps steps(job);
        WalkTo(steps, 7);
        steps.change(c.change);
        SCOPED_TRACE(static_cast<int>(c.change));
        EXPECT_EQ(steps.filesPrepared(), c.files);
        EXPECT_EQ(steps.mappingPrepared(), c.mapping);
        EXPECT_EQ(EnabledCells(steps), c.cells);
        EXPECT_EQ(steps.selectedStep(), c.selected);
        // The selection may jump back to step 1 while the page shown stays at 7, so after a change
        // the two can differ.
        EXPECT_EQ(steps.curStep(), 7) << "a change never moves";
    }
}

TEST(ImportWizardSteps, ALoadedProfileOpensOnStepOneAndKeepsItsMappings)
{
    RecordingJob job;
    ImportWizardSteps steps(job);
    // Both flags are set before any walk, as if sources and mapping had been built already. The
    // walk to step 6 then skips the calls that would build them anew and overwrite what the
    // profile brought.
    steps.setPrepared(true, true);
    steps.resetStepMatrixTo(1);
    EXPECT_EQ(EnabledCells(steps), "1-------");
    WalkTo(steps, 6);
    EXPECT_FALSE(job.calls.contains("sources"));
    EXPECT_FALSE(job.calls.contains("parameters"));
    EXPECT_FALSE(job.calls.contains("mappings"));
    EXPECT_FALSE(job.calls.contains("references")) << "the profile's targets hold";
    EXPECT_EQ(EnabledCells(steps), "123456--");
    // Resetting to the last step reaches it alone.
    steps.resetStepMatrixTo(8);
    // The reset opens one cell and does not fill in the ones before it: steps 1 to 7 are closed
    // here.
    EXPECT_EQ(EnabledCells(steps), "-------8");
}

// Going back asks none of the questions that can refuse. It only ends open editing: 7 to 6 gives
// "endFields", 6 to 5 gives "endTables", and the other moves make no call.
TEST(ImportWizardSteps, BackwardMovesNeverRefuseAndRouteAroundMissingPages)
{
    struct Case
    {
        int32_t type;
        int from, to;
        int reached;
        QStringList calls;
        int status;
    };
    // Step 4 has no page for dBASE or Access, so going back from 5 lands on the nearest earlier
    // page: 2 for dBASE, which has no page 3 either, and 3 for Access.
    const QList<Case> cases = {
        {kImportCSV, 8, 7, 7, {}, ImportWizardSteps::Choosing},
        {kImportCSV, 7, 6, 6, {"endFields"}, ImportWizardSteps::Choosing},
        {kImportCSV, 6, 5, 5, {"endTables"}, ImportWizardSteps::Choosing},
        {kImportCSV, 5, 4, 4, {}, ImportWizardSteps::Choosing},
        {kImportDBase, 5, 4, 2, {}, ImportWizardSteps::Choosing},
        {kImportAccess, 5, 4, 3, {}, ImportWizardSteps::Choosing},
    };
    for (const Case &c : cases) {
        RecordingJob job;
        job.type = c.type;
        ImportWizardSteps steps(job);
        WalkTo(steps, c.from);
        // The way forward must succeed first, or the move back would start from the wrong step and
        // prove nothing.
        ASSERT_EQ(steps.curStep(), c.from);
        job.calls.clear();
        // The refusals are set only after the forward walk, which they would have stopped. From
        // here on, a move back that asked one of these questions would show up in the calls.
        job.refuse = {"sources", "parameters", "mapped", "run", "delimiters"};
        EXPECT_TRUE(steps.setCurStep(c.to));
        EXPECT_EQ(steps.curStep(), c.reached);
        EXPECT_EQ(job.calls, c.calls);
        EXPECT_EQ(steps.status(), c.status);
        EXPECT_TRUE(steps.isStepEnabled(c.from)) << "moving back keeps the later cells";
    }
}

TEST(ImportWizardSteps, TheStepListWalksOneStepAtATimeAndStopsAtARefusal)
{
    RecordingJob job;
    ImportWizardSteps steps(job);
    QList<int> shown;
    // Notes the current step each time the engine wants a page shown, so the list gives the path
    // as the user would see it.
    const auto show = [&] { shown << steps.curStep(); };
    steps.selectStep(1, false, show);
    EXPECT_TRUE(shown.isEmpty()) << "the current step";
    job.refuse = {"mapped"};
    steps.selectStep(8, false, show);
    // There is one show for each step taken and one more at the end. The five moves from 1 reach
    // 6, the refused move to 7 adds nothing, and the closing show gives the second 6.
    EXPECT_EQ(shown, (QList<int>{2, 3, 4, 5, 6, 6}));
    shown.clear();
    steps.selectStep(2, true, show);
    EXPECT_TRUE(shown.isEmpty()) << "the progress page shows";
    steps.selectStep(3, false, show);
    // The same rule going back from 6: 5, 4 and 3, then 3 once more.
    EXPECT_EQ(shown, (QList<int>{5, 4, 3, 3}));
    // Next and Back on the ends do nothing but show the page.
    ImportWizardSteps fresh(job);
    shown.clear();
    fresh.back([&] { shown << fresh.curStep(); });
    // Going back from step 1 makes no move but still asks for the page once.
    EXPECT_EQ(shown, QList<int>{1});
}

TEST(ImportWizardSteps, PagesAndButtonsFollowStepAndStatus)
{
    struct PageCase
    {
        int32_t type;
        int step;
        const char *page;
    };
    // Step 3 has a different page for each group of import types, with XML and JSON sharing one.
    // The rows for steps 1, 6 and 8 show names that follow the step alone.
    const QList<PageCase> pages = {
        {kImportCSV, 1, "step1"},   {kImportText, 3, "step3a"}, {kImportXML, 3, "step3b"},
        {kImportJSON, 3, "step3b"}, {kImportXLSX, 3, "step3c"}, {kImportAccess, 3, "step3d"},
        {kImportODBC, 3, "step3e"}, {kImportJSON, 6, "step6"},  {kImportCSV, 8, "stepMax"},
    };
    for (const PageCase &c : pages) {
        RecordingJob job;
        job.type = c.type;
        ImportWizardSteps steps(job);
        WalkTo(steps, c.step);
        EXPECT_EQ(steps.pageName(), QString::fromLatin1(c.page)) << c.type << " " << c.step;
    }

    using B = ImportWizardButtons;
    struct ButtonCase
    {
        int status;
        // The order of these fields is the column order of the table below, so a new button needs
        // a value at the same place in every row.
        B::State cancel, save, firstBack, nextLast, pause, start, viewLog;
        const char *startTitle;
    };
    // A null title means that the status sets none. Pause shows in status 2 alone and the log
    // button in status 3 alone, while the start button changes its title from "stop" to "close"
    // between them.
    const QList<ButtonCase> buttons = {
        {0, B::Shown, B::Hidden, B::Shown, B::Shown, B::Hidden, B::Disabled, B::Hidden, nullptr},
        {1, B::Hidden, B::Shown, B::Shown, B::Disabled, B::Hidden, B::Shown, B::Hidden, nullptr},
        {2, B::Hidden, B::Shown, B::Hidden, B::Hidden, B::Shown, B::Shown, B::Hidden, "stop"},
        {3, B::Hidden, B::Shown, B::Hidden, B::Hidden, B::Hidden, B::Shown, B::Shown, "close"},
    };
    for (const ButtonCase &c : buttons) {
        // The buttons follow from the status number alone, so no wizard has to be walked to a
        // state first.
        const ImportWizardButtons b = ImportWizardSteps::buttonsForStatus(c.status);
        SCOPED_TRACE(c.status);
        EXPECT_EQ(b.cancel, c.cancel);
        EXPECT_EQ(b.save, c.save);
        EXPECT_EQ(b.firstBack, c.firstBack);
        EXPECT_EQ(b.nextLast, c.nextLast);
        EXPECT_EQ(b.pause, c.pause);
        EXPECT_EQ(b.start, c.start);
        EXPECT_EQ(b.viewLog, c.viewLog);
        // Both sides are turned into QStrings because comparing two char pointers would compare
        // addresses, not text. A null title becomes an empty string on either side.
        EXPECT_EQ(b.startTitle ? QString(b.startTitle) : QString(),
                  c.startTitle ? QString(c.startTitle) : QString());
    }
}

} // namespace
