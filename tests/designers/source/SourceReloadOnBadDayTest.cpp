// The source designers on a bad day. After a Save whose list read again is cut by the stand-in's fault
// switch: the designer stays open on the unit it saved, no box says the unit is gone, and the next Save
// stores the next change. A Save with the server gone: one box, and the edit kept.
#include "DesignersOnDemo.h"
#include "SourceDesignerDriving.h"
#include "support/DesignerJobs.h"
#include "support/PostedCalls.h"
#include "support/SlowServer.h"

#include "Common/ObjectTypeId.h"
#include "access/ConnectionWorker.h"
#include "access/SQLResult.h"
#include "designers/source/PackageDesign.h"
#include "designers/source/StoredProcedureView_oracle.h"
#include "designers/source/TriggerDesign.h"
#include "query/editor/KRVQueryEditor.h"

#include <QPointer>
#include <QToolButton>

namespace {

class SourceReloadOnBadDay : public OnSlowServer<SourceDesignersOnDemo>
{
protected:
    QStringList beforeStart() const override
    {
        return {"CREATE OR REPLACE PROCEDURE KEEP_P IS\nBEGIN\nNULL;\nEND;",
                "CREATE OR REPLACE PACKAGE KEEP_K AS\nX NUMBER;\nEND;",
                "CREATE OR REPLACE TRIGGER KEEP_T BEFORE INSERT ON EMP FOR EACH ROW\nBEGIN\n  NULL;\nEND;",
                "CREATE OR REPLACE FUNCTION KEEP_F RETURN NUMBER IS\nBEGIN\nRETURN 1;\nEND;",
                "CREATE OR REPLACE TYPE KEEP_Y AS OBJECT (\nA NUMBER\n);"};
    }

public:
    // The unit's stored lines joined by newlines.
    QString storedSource(const QString &name) const
    {
        const std::shared_ptr<SQLConnectionBase> connection = main->GetSelectedServer()->sqlConnection();
        QStringList lines;
        ForCommandOnWorker(connection, [&] {
            auto result =
                connection->queryString("SELECT TEXT FROM SYS.ALL_SOURCE WHERE OWNER = 'DEMO' AND NAME = '" +
                                        name + "' ORDER BY LINE");
            for (QVariantList row = result ? result->fetchRowAsArray().toList() : QVariantList();
                 !row.isEmpty(); row = result->fetchRowAsArray().toList())
                lines << row.value(0).toString().trimmed();
        });
        return lines.join('\n');
    }
    // One value of the demo schema's dictionary.
    QString value(const QString &query) const
    {
        const std::shared_ptr<SQLConnectionBase> connection = main->GetSelectedServer()->sqlConnection();
        QString read;
        ForCommandOnWorker(connection, [&] {
            auto result = connection->queryString(query);
            read = result ? result->fetchRowAsArray().toList().value(0).toString() : QString();
        });
        return read;
    }
    OracleSourceDesign *openListed(int kind, const QString &name)
    {
        listKind(kind);
        selectListed(name);
        DoubleClickCurrentRow(main->majoroutlineview());
        return openTabs<OracleSourceDesign>().value(0);
    }
    // Save clicked while the list read that follows it fails on its own fetch (ORA-01555): the fault struck
    // and no "not found" box came.
    void saveWithTheListReadCut(OracleSourceDesign *designer, const char *listText)
    {
        standin::FaultSwitches cut;
        cut.dropAfterFetches = 0;
        cut.fetchText = listText;
        cut.fetchFailCode = 1555;
        ASSERT_EQ(server->setFaults(cut), 0);
        NameBoxAnswers answers({});
        QTest::mouseClick(designer->saveBtn(), Qt::LeftButton);
        WaitForDesignerJobs();
        EXPECT_GT(server->setFaults({}), 0) << "the list's read failed";
        EXPECT_FALSE(answers.alerts.contains("notFoundAlert")) << answers.alerts.join(',').toStdString();
    }
    // The editor's line (counted from 0, the first holding CREATE OR REPLACE) gets the text at its start.
    static void typeAtLine(OracleSourceDesign *designer, int line, const QString &text)
    {
        designer->tabViewSegmentedControl()->setCurrentIndex(0);
        designer->editorView()->goToLine(line);
        designer->editorView()->scintillaView()->setFocus();
        QTest::keyClicks(designer->editorView()->scintillaView(), text);
    }
};

// A unit, the list of its kind, the text of that list's statement, the line edited and what is typed
// there at each Save, and the stored source after the first and the second Save.
struct SourceReloadCase
{
    const char *kind;
    int listKind;
    const char *name;
    const char *listText;
    int line;
    const char *typed;
    const char *storedAfterFirst;
    const char *storedAfterNext;
};

const SourceReloadCase kSourceReloadCases[] = {
    {"procedure", 6, "KEEP_P", "'plsql_debug' ORDER BY O.OBJECT_NAME ASC", 3, "NULL; ",
     "PROCEDURE KEEP_P IS\nBEGIN\nNULL; NULL;\nEND;", "PROCEDURE KEEP_P IS\nBEGIN\nNULL; NULL; NULL;\nEND;"},
    {"package", kTypeIdPackage, "KEEP_K", "P.OBJECT_TYPE = 'PACKAGE' AND P.SUBOBJECT_NAME IS NULL", 2,
     "Y NUMBER; ", "PACKAGE KEEP_K AS\nY NUMBER; X NUMBER;\nEND;",
     "PACKAGE KEEP_K AS\nY NUMBER; Y NUMBER; X NUMBER;\nEND;"},
};

// The main window shows another list when the user saves: the designer reads its schema's list itself.
TEST_F(SourceReloadOnBadDay, AListReadThatFailsAfterTheSaveKeepsTheUnitOpenForTheNextSave)
{
    for (const SourceReloadCase &c : kSourceReloadCases) {
        SCOPED_TRACE(c.kind);
        QPointer<OracleSourceDesign> designer = openListed(c.listKind, c.name);
        ASSERT_TRUE(designer);
        WaitForDesignerJobs();
        listServerKind(64); // the directories of the connection
        typeAtLine(designer, c.line, c.typed);
        ASSERT_TRUE(designer->isModified());

        saveWithTheListReadCut(designer, c.listText);
        if (HasFatalFailure())
            return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(designer) << "the designer stays open";
        ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
        EXPECT_EQ(storedSource(c.name).toStdString(), c.storedAfterFirst);
        EXPECT_EQ(designer->tabTitle().toStdString(), std::string(c.name) + " @DEMO (KORVANE_DEMO)");
        EXPECT_FALSE(designer->isModified());

        typeAtLine(designer, c.line, c.typed);
        QTest::mouseClick(designer->saveBtn(), Qt::LeftButton);
        WaitForDesignerJobs();
        ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
        EXPECT_EQ(storedSource(c.name).toStdString(), c.storedAfterNext);
        EXPECT_FALSE(designer->isModified());
        KRVTabViewItem *item = tabOf(designer);
        ASSERT_TRUE(item);
        item->tabView()->tabControl()->closeTab(item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A trigger's next Save compares with the trigger as it was saved: after the cut list read it sends the
// enabled box's change alone, never the body again nor a close as not found.
TEST_F(SourceReloadOnBadDay, AListReadThatFailsAfterATriggersSaveLeavesTheNextSaveItsChangeAlone)
{
    QPointer<OracleSourceDesign> designer = openListed(kTypeIdTrigger, "KEEP_T");
    ASSERT_TRUE(qobject_cast<TriggerDesign *>(designer));
    WaitForDesignerJobs();
    listServerKind(64); // the directories of the connection
    typeAtLine(designer, 1, "NULL; ");
    ASSERT_TRUE(designer->isModified());
    saveWithTheListReadCut(designer, "ALL_TRIGGER_COLS WHERE COLUMN_LIST = 'YES'");
    if (HasFatalFailure())
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(designer) << "the designer stays open";
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    const QString body = value("SELECT TRIGGER_BODY FROM SYS.ALL_TRIGGERS WHERE TRIGGER_NAME = 'KEEP_T'");
    EXPECT_EQ(body.count("NULL;"), 2) << body.toStdString();
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(previewText(designer).toStdString(), "") << "what the Save sent is what the server holds";

    auto *trigger = static_cast<TriggerDesign *>(designer.data());
    trigger->tabViewSegmentedControl()->setCurrentIndex(0);
    QTest::mouseClick(trigger->enabledButton(), Qt::LeftButton);
    EXPECT_EQ(previewText(trigger).toStdString(), "ALTER TRIGGER KEEP_T DISABLE;");
    QTest::mouseClick(trigger->saveBtn(), Qt::LeftButton);
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(value("SELECT STATUS FROM SYS.ALL_TRIGGERS WHERE TRIGGER_NAME = 'KEEP_T'"), "DISABLED");
    EXPECT_FALSE(trigger->isModified());
}

// Save with the server gone, in every kind of source designer: one box for the one failure (the main
// window's for the session that ends, the save's own sheet once the connection is closed), nothing sent,
// the edit kept; once the server is back the Save stores it.
TEST_F(SourceReloadOnBadDay, ASaveOnADroppedServerShowsOneBoxAndKeepsTheEdit)
{
    const struct
    {
        const char *kind;
        int listKind;
        const char *name;
    } units[] = {{"procedure", 6, "KEEP_P"},
                 {"function", 6, "KEEP_F"},
                 {"package", kTypeIdPackage, "KEEP_K"},
                 {"type", kTypeIdType, "KEEP_Y"},
                 {"trigger", kTypeIdTrigger, "KEEP_T"}};
    QList<QPointer<OracleSourceDesign>> designers;
    for (const auto &unit : units) {
        SCOPED_TRACE(unit.kind);
        listKind(unit.listKind);
        selectListed(unit.name);
        DoubleClickCurrentRow(main->majoroutlineview());
        const QList<OracleSourceDesign *> open = openTabs<OracleSourceDesign>();
        ASSERT_EQ(open.size(), designers.size() + 1) << "a tab of its own";
        QPointer<OracleSourceDesign> designer = open.last();
        WaitForDesignerJobs();
        ASSERT_TRUE(designer->tabTitle().startsWith(unit.name)) << designer->tabTitle().toStdString();
        typeAtLine(designer, 2, " ");
        ASSERT_TRUE(designer->isModified());
        designers << designer;
    }
    const QString lineOf =
        "SELECT TEXT FROM SYS.ALL_SOURCE WHERE OWNER = 'DEMO' AND NAME = 'KEEP_P' AND LINE = 2";
    const QString before = value(lineOf);
    const int port = server->port();
    server->kill();
    for (qsizetype i = 0; i < designers.size(); ++i) {
        SCOPED_TRACE(units[i].kind);
        ASSERT_TRUE(designers[i]);
        NameBoxAnswers shown({});
        QTest::mouseClick(designers[i]->saveBtn(), Qt::LeftButton);
        WaitForDesignerJobs();
        EXPECT_TRUE(RunEventsUntil([&] { return !shown.alerts.isEmpty(); }, 20000)) << "the failure told";
        RunPostedCalls(3); // a second box, queued, would be shown by now
        // The session that ended is told by the main window; once the connection is closed, by the save.
        EXPECT_EQ(shown.alerts.join(',').toStdString(), i == 0 ? "connectionLinkLost" : "saveErrorAlert");
        EXPECT_TRUE(designers[i]->isModified()) << "the edit is kept";
    }

    ASSERT_TRUE(server->start(port));
    NameBoxAnswers shown({});
    QTest::mouseClick(designers[0]->saveBtn(), Qt::LeftButton);
    WaitForDesignerJobs();
    RunPostedCalls(3);
    EXPECT_EQ(shown.alerts.join(',').toStdString(), "") << "no box left over from the lost session";
    EXPECT_FALSE(designers[0]->isModified());
    EXPECT_EQ(value(lineOf).toStdString(), (" " + before).toStdString()) << "the typed blank is stored";
}

} // namespace
