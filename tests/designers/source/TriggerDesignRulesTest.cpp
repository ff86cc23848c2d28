// The rules of the trigger designer without a server: the form read from and written to the model,
// the layout per kind and release, the body bodies the kind and the compound box move between, the
// event check and the statements of a save.
#include "designers/source/TriggerDesignRules.h"
#include "ModelFixtures.h"

#include "model/oracle/TAdmTrigger_oracle.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<TAdmTrigger_oracle> newTrigger(int version)
{
    auto t = std::static_pointer_cast<TAdmTrigger_oracle>(
        TAdmTrigger::GetInstanceByContext(korvane::test::PlainConnection(3, version)));
    t->setOwner("DEMO");
    return t;
}

TEST(TriggerForm, WritingAndReadingBackKeepsEveryField)
{
    TriggerForm form;
    form.kind = kTriggerOnView;
    form.tableOwner = "DEMO";
    form.tableName = "EMP_DETAILS";
    form.before = false;
    form.forEachStatement = false;
    form.insertEvent = form.updateEvent = true;
    form.updateOfColumnList = {"SAL", "ENAME"};
    form.whenClause = "NEW.SAL > 0";
    form.refOld = "O";
    form.refNew = "N";
    form.refParent = "P";
    form.nestedTable = true;
    form.nestedTableColumn = "PHONES";
    form.followsList = {{"DEMO", "FIRST_TRG"}, {"HR", "OTHER"}};
    form.compound = true;
    form.enabled = false;
    form.statement = "BEGIN NULL; END;";
    const auto trigger = newTrigger(190000);
    WriteTriggerForm(form, *trigger);
    EXPECT_EQ(trigger->baseObjectType(), "VIEW");
    EXPECT_EQ(trigger->target(), "DEMO.EMP_DETAILS");
    EXPECT_TRUE(TriggerFormOf(*trigger) == form);

    // A form without its nested-table box keeps no column, whatever the combo box held.
    form.nestedTable = false;
    WriteTriggerForm(form, *trigger);
    EXPECT_EQ(trigger->nestedTableColumn(), "");
    EXPECT_FALSE(TriggerFormOf(*trigger).nestedTable);

    QStringList ticked = {"SAL"};
    ToggleListed(ticked, "COMM");
    ToggleListed(ticked, "SAL");
    EXPECT_EQ(ticked, QStringList{"COMM"}) << "ticked order, unticked removed";
}

TEST(TriggerForm, EachKindShowsItsControlsOnEachRelease)
{
    const struct
    {
        int kind, version;
        bool owner, name, nested, compound, timing, forEach, when, events, columns, advanced, follows;
        const char *ownerLabel, *columnHeader;
    } cases[] = {
        {kTriggerOnTable, 190000, true, true, false, true, true, true, true, true, true, true, true,
         "tableowner", "columnnames"},
        {kTriggerOnTable, 102000, true, true, false, false, true, true, true, true, true, true, false,
         "tableowner", "columnnames"},
        {kTriggerOnView, 190000, true, true, true, true, false, false, false, true, false, true, true,
         "viewowner", "columnnames"},
        {kTriggerOnView, 92000, true, true, true, false, false, false, false, true, false, true, false,
         "viewowner", "columnnames"},
        {kTriggerOnSchema, 190000, true, false, false, false, true, false, true, false, true, false, false,
         "schema", "availableevents"},
        {kTriggerOnDatabase, 190000, false, false, false, false, true, false, true, false, true, false, false,
         "schema", "availableevents"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " on " + std::to_string(c.version));
        const TriggerLayout l = TriggerLayoutFor(c.kind, c.version);
        EXPECT_EQ(l.ownerShown, c.owner);
        EXPECT_EQ(l.nameShown, c.name);
        EXPECT_EQ(l.nestedTableShown, c.nested);
        EXPECT_EQ(l.compoundShown, c.compound);
        EXPECT_EQ(l.timingShown, c.timing);
        EXPECT_EQ(l.forEachShown, c.forEach);
        EXPECT_EQ(l.whenShown, c.when);
        EXPECT_EQ(l.eventsShown, c.events);
        EXPECT_EQ(l.columnsShown, c.columns);
        EXPECT_EQ(l.advancedPage, c.advanced);
        EXPECT_EQ(l.followsShown, c.follows);
        EXPECT_STREQ(l.ownerLabel, c.ownerLabel);
        EXPECT_STREQ(l.columnHeader, c.columnHeader);
    }
    EXPECT_EQ(TriggerEventMask(kTriggerOnSchema, true), 0);
    EXPECT_EQ(TriggerEventMask(kTriggerOnSchema, false), 1);
    EXPECT_EQ(TriggerEventMask(kTriggerOnDatabase, true), 2);
    EXPECT_EQ(TriggerEventMask(kTriggerOnDatabase, false), 3);
    EXPECT_EQ(TriggerKindOf("DATABASE"), kTriggerOnDatabase);
    EXPECT_EQ(TriggerKindOf(""), kTriggerOnTable);
}

TEST(TriggerBody, TheSlotsFollowTheKindAndTheCompoundBoxAndKeepWhatWasTyped)
{
    TriggerForm compoundTable;
    compoundTable.compound = true;
    compoundTable.statement = "COMPOUND TRIGGER AFTER STATEMENT IS BEGIN NULL; END AFTER STATEMENT; END;";
    TriggerForm plain;
    plain.statement = "BEGIN X; END;";

    const TriggerBodySlots fresh = TriggerBodySlotsOf(true, plain);
    EXPECT_EQ(fresh.current, 2);
    EXPECT_EQ(fresh.normal, "BEGIN\n  NULL;\nEND;");
    EXPECT_TRUE(fresh.table.startsWith("COMPOUND TRIGGER\n\n  -- Declaration Section\n"));
    EXPECT_TRUE(fresh.view.contains("INSTEAD OF EACH ROW IS"));
    EXPECT_EQ(TriggerBodySlotsOf(false, plain).normal, plain.statement);
    TriggerBodySlots loaded = TriggerBodySlotsOf(false, compoundTable);
    EXPECT_EQ(loaded.current, 0);
    EXPECT_EQ(loaded.table, compoundTable.statement);
    EXPECT_EQ(loaded.normal, NormalTriggerTemplate());

    // Each step: the kind, the box, what the editor holds before; the text shown after and the slot.
    const struct
    {
        const char *what;
        int kind;
        bool compound;
        QString typed, shown;
        int slot;
    } steps[] = {
        {"the box on for a table", kTriggerOnTable, true, "BEGIN typed; END;", CompoundTableTriggerTemplate(),
         0},
        {"the view kind with the box on", kTriggerOnView, true, "table edit", CompoundViewTriggerTemplate(),
         1},
        {"the table kind again", kTriggerOnTable, true, "view edit", "table edit", 0},
        // Choosing the kind already chosen reloads the slot only after the editor's text was kept.
        {"the same kind again", kTriggerOnTable, true, "table edit 2", "table edit 2", 0},
        {"the box off", kTriggerOnTable, false, "table edit 3", "BEGIN typed; END;", 2},
        {"the box on again", kTriggerOnView, true, "normal edit", "view edit", 1},
    };
    TriggerBodySlots bodies = TriggerBodySlotsOf(true, plain);
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(CompoundBodyChanged(bodies, s.kind, s.compound, s.typed), s.shown);
        EXPECT_EQ(bodies.current, s.slot);
    }
    EXPECT_EQ(bodies.table, "table edit 3");
    EXPECT_EQ(bodies.normal, "normal edit");

    // A compound body left for a schema trigger stays in its slot; the editor and the statement take
    // the normal body.
    TriggerBodySlots system = TriggerBodySlotsOf(false, compoundTable);
    EXPECT_EQ(SystemTriggerBody(system, "COMPOUND edited"), NormalTriggerTemplate());
    EXPECT_EQ(system.table, "COMPOUND edited");
    EXPECT_EQ(system.current, 2);
    EXPECT_EQ(CompoundBodyChanged(system, kTriggerOnTable, true, "BEGIN schema; END;"), "COMPOUND edited");
}

TEST(TriggerStatements, TheSaveRunsTheModelsStatementAndOldServersDisableAfterwards)
{
    TriggerForm form;
    form.tableOwner = "DEMO";
    form.tableName = "EMP";
    form.forEachStatement = false;
    form.updateEvent = true;
    form.updateOfColumnList = {"SAL"};
    form.whenClause = "NEW.SAL > 1000";
    form.statement = "BEGIN NULL; END;";
    const struct
    {
        const char *what;
        int version;
        bool enabled;
        QString first, disable;
    } cases[] = {
        {"enabled on 19c", 190000, true,
         "CREATE OR REPLACE TRIGGER CAP_SAL\n BEFORE UPDATE OF SAL ON DEMO.EMP\nFOR EACH ROW\n ENABLE\nWHEN "
         "(NEW.SAL > 1000)\nBEGIN NULL; END;",
         ""},
        {"disabled on 19c: in the CREATE", 190000, false,
         "CREATE OR REPLACE TRIGGER CAP_SAL\n BEFORE UPDATE OF SAL ON DEMO.EMP\nFOR EACH ROW\n DISABLE\nWHEN "
         "(NEW.SAL > 1000)\nBEGIN NULL; END;",
         ""},
        {"disabled on 10g: CREATE, then ALTER", 102000, false,
         "CREATE OR REPLACE TRIGGER CAP_SAL\n BEFORE UPDATE OF SAL ON DEMO.EMP\nFOR EACH ROW\nWHEN (NEW.SAL > "
         "1000)\nBEGIN NULL; END;",
         "ALTER TRIGGER CAP_SAL DISABLE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        form.enabled = c.enabled;
        const auto working = newTrigger(c.version);
        WriteTriggerForm(form, *working);
        EXPECT_EQ(TriggerStatementToRun(*working, nullptr, "CAP_SAL").toStdString(), c.first.toStdString());
        EXPECT_EQ(TriggerDisableAfterSave(*working, nullptr, "CAP_SAL", c.version), c.disable);
    }

    // Below 11 a stored trigger that stays disabled is disabled again after it is made again; a change of
    // the box alone needs no second statement.
    {
        const auto stored = newTrigger(102000);
        form.enabled = false;
        WriteTriggerForm(form, *stored);
        stored->setName("CAP_SAL");
        auto edited = std::static_pointer_cast<TAdmTrigger_oracle>(stored->copy());
        edited->setWhenClause("NEW.SAL > 2000");
        EXPECT_EQ(TriggerStatements(*edited, stored.get(), "CAP_SAL").size(), 1);
        EXPECT_EQ(TriggerDisableAfterSave(*edited, stored.get(), "CAP_SAL", 102000),
                  "ALTER TRIGGER CAP_SAL DISABLE");
        stored->setEnabled(true);
        edited = std::static_pointer_cast<TAdmTrigger_oracle>(stored->copy());
        edited->setEnabled(false);
        EXPECT_EQ(TriggerStatements(*edited, stored.get(), "CAP_SAL"),
                  QStringList{"ALTER TRIGGER CAP_SAL DISABLE"});
        EXPECT_EQ(TriggerDisableAfterSave(*edited, stored.get(), "CAP_SAL", 102000), "");
    }

    // A stored trigger whose enabled box alone changed runs only ALTER TRIGGER.
    const auto loaded = newTrigger(190000);
    form.enabled = true;
    WriteTriggerForm(form, *loaded);
    loaded->setName("CAP_SAL");
    auto working = std::static_pointer_cast<TAdmTrigger_oracle>(loaded->copy());
    EXPECT_EQ(TriggerStatementToRun(*working, loaded.get(), "CAP_SAL"), "") << "nothing changed";
    working->setEnabled(false);
    EXPECT_EQ(TriggerStatements(*working, loaded.get(), "CAP_SAL"),
              QStringList{"ALTER TRIGGER CAP_SAL DISABLE"});

    // FOLLOWS rows without a schema or a name never reach the statement.
    form.followsList = {{"DEMO", ""}, {"", "X"}, {"DEMO", "FIRST_TRG"}};
    WriteTriggerForm(form, *working);
    EXPECT_TRUE(TriggerStatementToRun(*working, nullptr, "T").contains("\n FOLLOWS DEMO.FIRST_TRG ENABLE\n"))
        << TriggerStatementToRun(*working, nullptr, "T").toStdString();

    const struct
    {
        int kind;
        bool insert, remove, update, lacks;
    } events[] = {
        {kTriggerOnTable, false, false, false, true},   {kTriggerOnView, false, false, false, true},
        {kTriggerOnTable, false, false, true, false},   {kTriggerOnView, true, false, false, false},
        {kTriggerOnSchema, false, false, false, false}, {kTriggerOnDatabase, false, false, false, false},
    };
    for (const auto &e : events) {
        TriggerForm f;
        f.kind = e.kind;
        f.insertEvent = e.insert;
        f.deleteEvent = e.remove;
        f.updateEvent = e.update;
        EXPECT_EQ(TriggerLacksEvent(f), e.lacks) << e.kind;
    }
}

} // namespace
