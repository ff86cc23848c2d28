// The triggers page's rules without a server: the grid's columns by release, the WHEN rule and the
// compound trigger's timing cells, and the page of a release without compound triggers.
#include "designers/table/TableDesign.h"
#include "designers/table/TableTriggersPage.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Builds Oracle triggers in memory and checks the rules that hang on server release and trigger
// kind: which grid columns exist, whether WHEN is enabled and whether the timing cells show. The
// second test puts such a trigger behind a real triggers page, selects its row and emits the edit
// signal of the FOLLOWS field, then reads the trigger object to see what the page wrote back.
std::shared_ptr<TAdmTrigger_oracle> trigger(bool statementLevel, bool compound)
{
    auto made = std::make_shared<TAdmTrigger_oracle>();
    made->init();
    made->setForEachStatement(statementLevel);
    made->setCompound(compound);
    return made;
}

TEST(TableTriggerRules, ColumnsFollowTheReleaseAndWhenAndTimingFollowTheLevel)
{
    EXPECT_EQ(TriggerGridColumns(102000), (QStringList{"Name", "ForWhat", "BeforeOrAfter", "Insert", "Update",
                                                       "Delete", "UpdateOf", "Enabled"}));
    EXPECT_EQ(TriggerGridColumns(110000).value(1), "Compound");
    EXPECT_EQ(TriggerGridColumns(190000).size(), 9);
    // WHEN needs a trigger that is both row level and not compound. Timing looks at the compound
    // flag alone, so the first two rows agree on it although their level differs.
    const struct
    {
        bool statementLevel, compound, when, timing;
    } cases[] = {
        {true, false, false, true},
        {false, false, true, true},
        {false, true, false, false},
        {true, true, false, false},
    };
    for (const auto &c : cases) {
        const auto t = trigger(c.statementLevel, c.compound);
        EXPECT_EQ(TriggerWhenEnabled(*t), c.when) << c.statementLevel << c.compound;
        EXPECT_EQ(TriggerTimingShown(*t), c.timing) << c.statementLevel << c.compound;
    }
}

TEST(TableTriggerRules, BelowRelease11ThereIsNoCompoundColumnAndFollowsStaysDisabled)
{
    for (const int version : {102000, 110000}) {
        SCOPED_TRACE(version);
        QList<TAdmTriggerPtr> rows{trigger(false, false)};
        // rows owns the trigger and the page holds the address of rows, so rows has to be declared
        // before the page and stay alive until the page is gone.
        auto *loaded = static_cast<TAdmTrigger_oracle *>(rows.first().get());
        loaded->setFollowsString("DEMO.TR_FIRST");
        TableTriggersPage page(&rows, version);
        const bool compoundRelease = version >= 110000;
        EXPECT_EQ(page.model->columnOf("Compound") >= 0, compoundRelease);
        page.triggersgrid->selectRow(0);
        EXPECT_EQ(page.txtTriggerFollows->isEnabled(), compoundRelease);
        EXPECT_EQ(page.txtTriggerFollows->text(), compoundRelease ? "DEMO.TR_FIRST" : "");
        EXPECT_TRUE(page.txtTriggerWhen->isEnabled());
        // Below release 11 the FOLLOWS text reaches no trigger, whatever is typed.
        page.txtTriggerFollows->setEnabled(true);
        // Qt raises textEdited for typing but not for setText, so the signal is emitted by hand
        // with the typed text as its argument.
        emit page.txtTriggerFollows->textEdited("X");
        EXPECT_EQ(loaded->followsString(), compoundRelease ? "X" : "DEMO.TR_FIRST");
        EXPECT_EQ(loaded->status, compoundRelease ? 13 : -1);
    }
}

} // namespace
