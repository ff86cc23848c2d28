// The rules of the schema's trigger loader: its statements by release, the split of an event text,
// the scan of a description for system events, the compound test and the REFERENCING names.
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"

#include "Common/ServerType.h"

#include <gtest/gtest.h>

namespace {

TEST(OracleSchemaTriggerRules, StatementHasThePiecesOfItsRelease)
{
    struct Case
    {
        int version;
        bool dba;
        bool actionColumns;
        const char *bin;
    };
    const Case cases[] = {
        {80500, false, false, nullptr},         {81700, true, true, nullptr},
        {92000, false, true, nullptr},          {100000, false, true, "USER_RECYCLEBIN"},
        {112000, true, true, "DBA_RECYCLEBIN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        const QString q = TAdmSchema_oracle::triggersStatement(c.version, c.dba, "'SCOTT'");
        EXPECT_EQ(q.contains("DT.ACTION_TYPE, DT.BASE_OBJECT_TYPE, DT.COLUMN_NAME, "), c.actionColumns);
        EXPECT_EQ(q.contains("NOT IN (SELECT PURGE_OBJECT FROM"), c.bin != nullptr);
        if (c.bin) {
            EXPECT_TRUE(q.contains(QString("FROM %1)").arg(c.bin)));
        }
    }
    EXPECT_EQ(
        TAdmSchema_oracle::triggersStatement(102000, false, "'SCOTT'"),
        "SELECT \t\t\tDT.TRIGGER_NAME, \t\t\tDT.TRIGGER_TYPE, \t\t\tDT.TRIGGERING_EVENT, \t\t\tDT.TABLE_OWNER,"
        "\t\t\t\tDT.TABLE_NAME,\t\t\t\tDT.REFERENCING_NAMES, \t\t\tDT.WHEN_CLAUSE, \t\t\tDT.STATUS, \t\t\t"
        "DT.DESCRIPTION,\t\t\t\tDT.TRIGGER_BODY, \t\t\tDT.ACTION_TYPE, DT.BASE_OBJECT_TYPE, DT.COLUMN_NAME,  "
        "\t\t\tTC.COLUMN_NAME AS COLUMNS,\t\t\t\tO.VALID FROM \t\t\tSYS.ALL_TRIGGERS DT, \t\t\t(SELECT * FROM "
        "SYS.ALL_TRIGGER_COLS WHERE COLUMN_LIST = 'YES') TC, \t\t\t(SELECT STATUS AS VALID, OWNER, "
        "OBJECT_NAME, OBJECT_ID FROM SYS.ALL_OBJECTS WHERE OWNER = 'SCOTT' AND OBJECT_TYPE = 'TRIGGER') O  "
        "\t\t\tWHERE \t\t\tDT.OWNER = 'SCOTT' \t\t\tAND TC.TRIGGER_OWNER(+) = DT.OWNER \t\t\tAND "
        "TC.TRIGGER_NAME(+) = DT.TRIGGER_NAME \t\t\tAND DT.OWNER = O.OWNER \t\t\tAND DT.TRIGGER_NAME = "
        "O.OBJECT_NAME \t\t\tAND O.OBJECT_ID NOT IN (SELECT PURGE_OBJECT FROM USER_RECYCLEBIN) \t\t\tORDER "
        "BY \t\t\tDT.TRIGGER_NAME, \t\t\tTC.COLUMN_NAME");
    EXPECT_EQ(TAdmSchema_oracle::triggerOrderingStatement("'SCOTT'"),
              "SELECT * FROM ALL_TRIGGER_ORDERING WHERE\t\t\t\tTRIGGER_OWNER = 'SCOTT' AND ORDERING_TYPE = "
              "'FOLLOWS'");
}

TEST(OracleSchemaTriggerRules, EventTextSplitsAtTheOrBetweenNames)
{
    const struct
    {
        const char *event;
        QStringList events;
    } cases[] = {
        {"LOGON OR LOGOFF", {"LOGON", "LOGOFF"}},
        {"LOGON OR LOGOFF ", {"LOGON", "LOGOFF"}},
        {"SERVERERROR", {"SERVERERROR"}},
        {"STARTUP OR SERVERERROR OR SHUTDOWN", {"STARTUP", "SERVERERROR", "SHUTDOWN"}},
        {"ASSOCIATE STATISTICS OR DDL", {"ASSOCIATE STATISTICS", "DDL"}},
        {"CREATE\nOR\tDROP", {"CREATE", "DROP"}},
        {"ERROR ", {"ERROR"}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(TAdmSchema_oracle::SplitTriggeringEvents(c.event), c.events);
    }
}

TEST(OracleSchemaTriggerRules, DescriptionNamesItsSystemEventsBeforeOn)
{
    const struct
    {
        QByteArray description;
        QStringList events;
    } cases[] = {
        {"ERR_TRG AFTER SERVERERROR ON DATABASE\n", {"SERVERERROR"}},
        {"err_trg after logon or servererror on database", {"SERVERERROR"}},
        {"SCOTT.ERR_TRG AFTER SERVERERROR ON DATABASE", {"SERVERERROR"}},
        {"ROLE_TRG AFTER DB_ROLE_CHANGE OR SERVERERROR ON DATABASE", {"DB_ROLE_CHANGE", "SERVERERROR"}},
        // a word after ON, and one in a comment, is never taken
        {"LOGON_TRG AFTER LOGON ON SERVERERROR", {}},
        {"T AFTER /* SERVERERROR */ LOGON ON DATABASE", {}},
        {"T AFTER -- SERVERERROR\nLOGON ON DATABASE", {}},
        // the first two words are the name and the timing
        {"SERVERERROR AFTER LOGON ON DATABASE", {}},
        {"\"SERVERERROR\" SERVERERROR ON DATABASE", {}},
        // the text ends where its bytes end, wherever the characters would
        {QStringLiteral("\"ÄÖÜÄÖÜÄÖÜÄÖÜ\" AFTER SERVERERROR ON DATABASE").toUtf8(), {"SERVERERROR"}},
        {"T AFTER SERVER", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        EXPECT_EQ(TAdmSchema_oracle::DescriptionEvents(c.description, kServerTypeOracle), c.events);
    }
}

TEST(OracleSchemaTriggerRules, CompoundBodyNeedsTheWholeWord)
{
    const struct
    {
        const char *statement;
        bool compound;
    } cases[] = {
        {"COMPOUND TRIGGER BEFORE STATEMENT IS BEGIN NULL; END BEFORE STATEMENT; END;", true},
        {"compound trigger after each row is begin null; end after each row; end;", true},
        {"COMPOUND\nTRIGGER", true},
        {"COMPOUND\tTRIGGER", true},
        {"COMPOUND\rTRIGGER", true},
        {"COMPOUND;", true},
        {"COMPOUNDTRIGGER", false},
        {"COMPOUND", false},
        {"BEGIN NULL; END;", false},
        {" COMPOUND TRIGGER", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(TAdmSchema_oracle::IsCompoundTriggerBody(c.statement), c.compound);
    }
}

TEST(OracleSchemaTriggerRules, ReferencingNamesWithAndWithoutParent)
{
    const struct
    {
        const char *text;
        bool withParent;
        const char *refNew, *refOld, *refParent;
    } cases[] = {
        {"REFERENCING NEW AS N OLD AS O", false, "N", "O", ""},
        {"REFERENCING NEW AS NEW OLD AS OLD", true, "NEW", "OLD", ""},
        {"REFERENCING NEW AS N OLD AS O PARENT AS P", true, "N", "O", "P"},
        {"REFERENCING NEW AS N OLD AS O PARENT AS P", false, "N", "O PARENT AS P", ""},
        {"REFERENCING NEW AS NEW", false, "NEW", "", ""},
        {"NEW AS N OLD AS O", false, "", "", ""},
        {"", true, "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.withParent ? " with parent" : ""));
        QString refNew = "x", refOld = "x", refParent = "x";
        ParseReferencingNames(c.text, c.withParent, &refNew, &refOld, &refParent);
        EXPECT_EQ(refNew, c.refNew);
        EXPECT_EQ(refOld, c.refOld);
        EXPECT_EQ(refParent, c.refParent);
    }
}

} // namespace
