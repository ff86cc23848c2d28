// The import wizard's object tree over a connection to the stand-in, without a window: the schemas
// with their two groups, loading on first demand, and what a failed load shows.

#include "tools/DMImportObjectTree.h"
#include "OracleTestSupport.h"
#include "access/SQLConnectionBase.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class DMImportObjectTreeOnStandin : public OracleStandinTest
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        // The base fixture's arguments are kept; fault control is added for the test that makes
        // one statement fail.
        std::vector<std::string> args = OracleStandinTest::serverArgs();
        args.push_back("--fault-control");
        return args;
    }
    void SetUp() override
    {
        OracleStandinTest::SetUp();
        copy = TAdmServer::GetInstanceByServerType(3);
        copy->sqlConnection()->setAddressNoCopy(address());
        ASSERT_TRUE(copy->Activate());
        // B_TABLE is created before A_TABLE so that the check for sorted names does not pass by
        // creation order. The view comes last because it selects from A_TABLE.
        for (const char *statement : {"CREATE TABLE B_TABLE (ID NUMBER)", "CREATE TABLE A_TABLE (ID NUMBER)",
                                      "CREATE VIEW A_VIEW AS SELECT ID FROM A_TABLE"})
            copy->sqlConnection()->queryString(statement);
        // The schema list is read before the tree gets the server; the tests look at the top nodes
        // straight after this.
        copy->GetDatabases(false);
        tree.setServer(copy);
    }
    void TearDown() override
    {
        // The tree lets go of the server before its connection is closed.
        tree.setServer(nullptr);
        copy->Close();
    }
    // Gives null when there is no such schema, so callers assert the result before using it.
    ObjectTreeNodePtr schemaNode(const QString &name) const
    {
        for (const ObjectTreeNodePtr &node : tree.topNodes())
            if (node->getName() == name)
                return node;
        return nullptr;
    }

    TAdmServerPtr copy;
    DMImportObjectTree tree;
};

TEST_F(DMImportObjectTreeOnStandin, SchemasGetTheirGroupsAndLoadThemWhenOpened)
{
    const ObjectTreeNodePtr scott = schemaNode("SCOTT");
    ASSERT_TRUE(scott);
    EXPECT_EQ(scott->getType(), 'S');
    ASSERT_EQ(scott->getChildNodes().size(), 2);
    ObjectTreeNode *tables = scott->getChildNodes()[0].get();
    ObjectTreeNode *views = scott->getChildNodes()[1].get();
    EXPECT_EQ(tables->getName(), Localized("tables"));
    EXPECT_EQ(views->getName(), Localized("views"));

    // Checked before its rows were ever asked for: its objects arrive checked.
    tables->UISetSelectedState(ObjectTreeNode::Selected);
    // One group of two is checked, so the schema above them is neither selected nor unselected.
    EXPECT_EQ(scott->getSelectedState(), ObjectTreeNode::Mixed);
    EXPECT_FALSE(tables->hasChildNodes());
    // Asking for the schema's row count is what loads both groups. The 2 counts the groups
    // themselves, not the objects in them.
    ASSERT_EQ(tree.rowCount(tree.indexOf(scott.get())), 2);
    ASSERT_EQ(tables->getChildNodes().size(), 2);
    EXPECT_EQ(tables->getChildNodes()[0]->getName(), "A_TABLE") << "sorted";
    EXPECT_EQ(tables->getChildNodes()[0]->getType(), 'T');
    EXPECT_EQ(tables->getChildNodes()[1]->getSelectedState(), ObjectTreeNode::Selected);
    // The title counts selected objects over all loaded ones: both tables took over the group's
    // check, while the view in the unchecked group gives (0/1).
    EXPECT_EQ(tree.titleOf(*tables), Localized("tables") + " (2/2)");
    ASSERT_EQ(views->getChildNodes().size(), 1);
    EXPECT_EQ(views->getChildNodes()[0]->getType(), 'V');
    EXPECT_EQ(views->getChildNodes()[0]->getSelectedState(), ObjectTreeNode::Unselected);
    EXPECT_EQ(tree.titleOf(*views), Localized("views") + " (0/1)");

    // A table's node has no children of its own.
    ObjectTreeNode *table = tables->getChildNodes()[0].get();
    table->loadChildNodes();
    // hasChildNodes() tells that the children were loaded, not that there are some: it is true
    // here with an empty list, and was false for the tables group before its load.
    EXPECT_TRUE(table->hasChildNodes());
    EXPECT_TRUE(table->getChildNodes().isEmpty());
    EXPECT_FALSE(tree.hasChildren(tree.indexOf(table)));
    EXPECT_EQ(tree.imageNameOf(*table), "OV_Table");
    EXPECT_EQ(tree.imageNameOf(*scott), "OV_Database");
    // The tester walks the model as soon as it is constructed, so it comes last, when the tree has
    // loaded rows to check. Fatal ends the process on a broken model rule.
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::Fatal);
}

TEST_F(DMImportObjectTreeOnStandin, AListThatCannotBeReadShowsTheMessageInItsGroup)
{
    const ObjectTreeNodePtr scott = schemaNode("SCOTT");
    const ObjectTreeNodePtr hr = schemaNode("HR");
    ASSERT_TRUE(scott && hr);
    // The model also tells the user in a box of its own; close it when it comes.
    QTimer alerts;
    QObject::connect(&alerts, &QTimer::timeout, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    // Started before the load, because a modal box runs its own event loop inside the rowCount()
    // call and only something like this timer can close it there.
    alerts.start(10);
    // Opening a schema reads its tables in three statements, then its views' list.
    standin::FaultSwitches fail;
    // Statements 1 to 3 read the tables and pass; the fourth, the list of views, fails. Code 942
    // appears in the message padded to five digits, as ORA-00942.
    fail.failStatement = 4;
    fail.failCode = 942;
    ASSERT_EQ(server->setFaults(fail), 0);
    tree.rowCount(tree.indexOf(scott.get()));
    // Passing default switches turns the fault off for the HR load below, and the returned 1 shows
    // that the fault was hit.
    EXPECT_EQ(server->setFaults({}), 1u);
    ObjectTreeNode *views = scott->getChildNodes()[1].get();
    EXPECT_TRUE(views->getChildNodes().isEmpty());
    EXPECT_TRUE(views->loadError().contains("ORA-00942")) << views->loadError().toStdString();
    // The error follows the counts in the group's title, and the counts are 0/0 as no view was
    // read.
    EXPECT_EQ(tree.titleOf(*views), Localized("views") + " (0/0): " + views->loadError());
    EXPECT_EQ(scott->getChildNodes()[0]->getChildNodes().size(), 2) << "its tables loaded";
    EXPECT_TRUE(scott->getChildNodes()[0]->loadError().isEmpty());
    // HR is opened only now, with the fault off: the failure stays with SCOTT's views group and
    // does not spread to another schema.
    tree.rowCount(tree.indexOf(hr.get()));
    EXPECT_TRUE(hr->getChildNodes()[1]->loadError().isEmpty()) << "the other schemas load";
}

} // namespace
