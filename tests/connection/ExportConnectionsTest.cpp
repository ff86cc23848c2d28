/*
 * Tests the export window from its tree logic up to the file it writes. The first tests work on
 * hand-built trees and check how ticks spread up and down and what a search text keeps. The window
 * tests fill the process-wide lists of servers and projects, open the window on them, and drive
 * its model, search field and buttons as a user would. Several go on through the save panel and
 * read the file back from a temporary folder. The lists must be filled before the window is
 * created, and the teardown empties them again.
 */
#include "connection/ExportConnections.h"
#include "ExchangeFileFixture.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "app/CloudCenter.h"
#include "connection/XMLConnectionManager.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmProject.h"
#include "platform/Localized.h"
#include "support/RunEventsUntil.h"
#include "ui/controls/CustomViewWithSearchField.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// Reports a signed-in account from fixed values, so the window shows its cloud part without any
// real login.
class SignedInCenter : public CloudCenter
{
public:
    bool isLogin() const override { return true; }
    QString uuid() const override { return "ACCOUNT-1"; }
    QString korvaneID() const override { return "someone"; }
};

// A tree of nodes built by hand: names with their children, "*" marking a connection.
ConnectionNodePtr tree(const QString &name, const QList<ConnectionNodePtr> &children = {})
{
    // "*prod" gives a connection node named "prod", and any children passed with it are ignored.
    // No connection object is attached, so such a node can be ticked but adds nothing to the
    // selected connections.
    if (name.startsWith('*')) {
        auto node = std::make_shared<ConnectionNode>();
        node->nodeType = ConnectionNode::Server;
        node->nodeName = name.mid(1);
        return node;
    }
    ConnectionNodePtr node = ConnectionNode::GroupNodeWithName(name);
    for (const ConnectionNodePtr &child : children)
        node->addChild(child);
    return node;
}

// Lists the rows depth first, two spaces deeper for each level, as name=number with the number
// from Qt::UserRole. A connection two levels down reads "    alpha=0". One string list thus checks
// names, order, nesting and number together.
QStringList rowsOf(const QAbstractItemModel &model, const QModelIndex &parent = {},
                   const QString &indent = "")
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex index = model.index(r, 0, parent);
        rows << indent + index.data().toString() + "=" + QString::number(index.data(Qt::UserRole).toInt());
        rows += rowsOf(model, index, indent + "  ");
    }
    return rows;
}

// Searches depth first and returns the first match, a parent before its children, so the names in
// a test must be unique. An unknown name gives an invalid index, whose data is empty.
QModelIndex rowNamed(const QAbstractItemModel &model, const QString &name, const QModelIndex &parent = {})
{
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex index = model.index(r, 0, parent);
        if (index.data().toString() == name)
            return index;
        if (QModelIndex inner = rowNamed(model, name, index); inner.isValid())
            return inner;
    }
    return {};
}

// Answers the window's save sheet with the path, as a user typing it would.
void answerSavePanel(QWidget &window, const QString &path, QStringList *filters)
{
    // The ASSERTs end only this function. A caller carries on after a failure here, with the
    // filters perhaps still empty.
    auto *panel = window.findChild<QFileDialog *>("exportsavepanel");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->isVisible());
    *filters = panel->nameFilters();
    // The name field itself: selectFile leaves a focused field as it is.
    auto *name = panel->findChild<QLineEdit *>("fileNameEdit");
    ASSERT_TRUE(name);
    name->setText(path);
    // QFileDialog makes accept() protected while QDialog has it public, hence the cast. The call
    // is virtual, so the file dialog's own accept still runs.
    static_cast<QDialog *>(panel)->accept();
}

// Every connection ticked and OK clicked: the save panel's name field, the panel on folder.
QLineEdit *namePanelOf(QWidget &window, const QString &folder)
{
    // Ticking comes first, because OK with nothing ticked brings up an alert and no panel.
    window.findChild<QPushButton *>("selectall")->click();
    window.findChild<QPushButton *>("btnOK")->click();
    auto *panel = window.findChild<QFileDialog *>("exportsavepanel");
    EXPECT_TRUE(panel && panel->isVisible());
    // EXPECT does not stop the function, so the null case is handled here and the caller must
    // check the result.
    if (!panel)
        return nullptr;
    panel->setDirectory(folder);
    return panel->findChild<QLineEdit *>("fileNameEdit");
}

} // namespace

TEST(ConnectionNodeFunctions, ParentStatesFollowTheirChildren)
{
    // A parent is 1 when all its children are 1, 0 when all are 0, and -1 for a mix. In the first
    // row child 1 goes from 0 to 1, which leaves {0, 1, 0} and so -1. In the second the last 0
    // turns to 1 and the parent becomes 1.
    const struct
    {
        QList<int> children;
        int clicked; // the child clicked, from the states given
        QList<int> after;
        int parent;
    } cases[] = {
        {{0, 0, 0}, 1, {0, 1, 0}, -1},
        {{1, 1, 0}, 2, {1, 1, 1}, 1},
        {{1, 0}, 0, {0, 0}, 0},
        {{1}, 0, {0}, 0},
        {{0}, 0, {1}, 1},
    };
    for (const auto &c : cases) {
        // The group is the root's only child, so the root must end in the same state as the group.
        // That shows the change climbs more than one level.
        ConnectionNodePtr root = tree("root", {tree("group")});
        ConnectionNodePtr group = root->nodeChildren[0];
        for (int state : c.children) {
            ConnectionNodePtr child = tree("*c");
            // The starting state is written straight into the node. The parents' states are looked
            // at only after the click has worked them out.
            child->nodeSelectedState = state;
            group->addChild(child);
        }
        ExportConnections::clickNode(*group->nodeChildren[c.clicked]);
        QList<int> after;
        for (const ConnectionNodePtr &child : group->nodeChildren)
            after << child->nodeSelectedState;
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(group->nodeSelectedState, c.parent);
        EXPECT_EQ(root->nodeSelectedState, c.parent);
    }
    // A mixed box becomes on with everything below it; an on box turns everything off.
    ConnectionNodePtr project = tree("p", {tree("*a"), tree("*b"), tree("sub", {tree("*c")})});
    // Set by hand, as the children are all still 0. The click goes by the node's own state: -1
    // becomes 1, and the next click takes 1 to 0.
    project->nodeSelectedState = -1;
    ExportConnections::clickNode(*project);
    EXPECT_EQ(ExportConnections::getAllSelectedConnections({project}).size(), 0); // no connection objects
    EXPECT_EQ(project->nodeChildren[2]->nodeChildren[0]->nodeSelectedState, 1);
    ExportConnections::clickNode(*project);
    EXPECT_EQ(project->nodeChildren[2]->nodeChildren[0]->nodeSelectedState, 0);
    // A mixed child makes every parent mixed at once.
    ConnectionNodePtr outer = tree("o", {tree("i", {tree("*x"), tree("*y")}), tree("*z")});
    outer->nodeChildren[1]->nodeSelectedState = 1;
    // The inner node is -1 although both its children are 0, so the outer node's -1 can come only
    // from the state of its direct child, not from a count of the connections below.
    outer->nodeChildren[0]->nodeSelectedState = -1;
    ExportConnections::setParentSelectedState(*outer->nodeChildren[0]);
    EXPECT_EQ(outer->nodeSelectedState, -1);
}

TEST(ConnectionNodeFunctions, FilterKeepsMatchesAndTheirAncestors)
{
    // Builds a new tree for every case, because filtering leaves its result in the nodes'
    // nodeFilteredChildren and one case could otherwise affect the next.
    const auto outline = [] {
        return ConnectionNodeList{
            tree("Cloud", {tree("Sales", {tree("*prod"), tree("*test")}), tree("Empty")}),
            tree("Mine", {tree("*local prod"), tree("*dev")}),
        };
    };
    // A match is a case-sensitive part of the name: "prod" finds "local prod" while "PROD" finds
    // nothing. A group that matches stays even when none of its children do, as with Sales[].
    // Top-level names are not matched themselves, so "Cloud" shows nothing.
    const struct
    {
        const char *text;
        QStringList shown; // top-level names, each with its filtered children
    } cases[] = {
        {"prod", {"Cloud[Sales[prod]]", "Mine[local prod]"}},
        {"Sales", {"Cloud[Sales[]]"}},
        {"Empty", {"Cloud[Empty[]]"}},
        {"Cloud", {}},
        {"PROD", {}},
        {"dev", {"Mine[dev]"}},
        {"", {}},
    };
    // A std::function, because the lambda has to call itself by name. Brackets are printed for any
    // node that can have children, so an empty group "Sales[]" differs from a connection "prod".
    std::function<QString(const ConnectionNode &)> describe = [&](const ConnectionNode &node) {
        QStringList inner;
        for (const ConnectionNodePtr &child : node.nodeFilteredChildren)
            inner << describe(*child);
        return node.hasChildrenList() ? node.nodeName + "[" + inner.join(",") + "]" : node.nodeName;
    };
    for (const auto &c : cases) {
        const ConnectionNodeList nodes = outline();
        ConnectionNodeList filtered;
        // The result says whether a filter is in force, not whether anything matched: "Cloud"
        // returns true with an empty list, and only the empty text returns false.
        EXPECT_EQ(ExportConnections::filterNodes(nodes, c.text, &filtered), QString(c.text) != "");
        QStringList shown;
        for (const ConnectionNodePtr &node : filtered)
            shown << describe(*node);
        EXPECT_EQ(shown, c.shown) << c.text;
    }
}

// Adds the cloud account and its projects to the clean server list of the base fixture. Tests that
// call signIn() get the two-part outline, the others a flat list.
class ExportWindowTest : public ExchangeFileTest
{
protected:
    void TearDown() override
    {
        // The centre is a member of this fixture, so the global pointer to it must be cleared
        // before the fixture is destroyed.
        SetCloudCenter(nullptr);
        TAdmProject::projects().clear();
        ExchangeFileTest::TearDown();
    }
    // Signed in: one project of three connections, one more project, and two local connections.
    void signIn()
    {
        SetCloudCenter(&m_center);
        // The three cloud connections all carry P-1, so they fall under Sales and Ops stays an
        // empty project.
        for (const auto &[uuid, name] : {std::pair{"P-1", "Sales"}, std::pair{"P-2", "Ops"}}) {
            auto project = std::make_shared<TAdmProject>();
            project->setName(name);
            project->setQcxProjectUUID(uuid);
            TAdmProject::projects() << project;
        }
        // These names are not in alphabetical order, so sorted rows in the outline cannot come
        // from the order of insertion.
        for (const char *name : {"gamma", "alpha", "beta"})
            TAdmServer::servers() << connection({{"connectionname", name},
                                                 {"qcxSync", true},
                                                 {"qcxID", QString("S-") + name},
                                                 {"qcxProjectUUID", "P-1"}});
        for (const char *name : {"mine", "Local"})
            TAdmServer::servers() << connection({{"connectionname", name}});
    }
    SignedInCenter m_center;
};

TEST_F(ExportWindowTest, SignedOutTheConnectionsAreTheTopLevelByName)
{
    for (const char *name : {"b", "a", "C"})
        TAdmServer::servers() << connection({{"connectionname", name}});
    ExportConnections window(nullptr);
    // Checks the model's consistency on each of its signals as well as at the start. Fatal mode
    // aborts the whole test program at the first broken rule.
    QAbstractItemModelTester tester(window.outlineModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Capitals sort before small letters, so "C" comes ahead of "a" and "b".
    EXPECT_EQ(rowsOf(*window.outlineModel()), (QStringList{"C=0", "a=0", "b=0"}));
    EXPECT_EQ(window.outlineView()->model(), window.outlineModel());
}

TEST_F(ExportWindowTest, TickingPropagatesThroughProjectAndGroup)
{
    signIn();
    ExportConnections window(nullptr);
    ConnectionNodeModel &model = *window.outlineModel();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(rowsOf(model),
              (QStringList{"Korvane Cloud=0", "  Ops=0", "  Sales=0", "    alpha=0", "    beta=0",
                           "    gamma=0", "My Connections=0", "  Local=0", "  mine=0"}));
    // One of three connections is ticked, so Sales becomes mixed, and the mix passes on to Korvane
    // Cloud. The local group shares no parent with it and stays off.
    ASSERT_TRUE(model.setData(rowNamed(model, "beta"), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(rowNamed(model, "Sales").data(Qt::CheckStateRole), Qt::PartiallyChecked);
    EXPECT_EQ(rowNamed(model, "Korvane Cloud").data(Qt::CheckStateRole), Qt::PartiallyChecked);
    EXPECT_EQ(rowNamed(model, "My Connections").data(Qt::CheckStateRole), Qt::Unchecked);
    // A click on the mixed project ticks all of its connections.
    ASSERT_TRUE(model.setData(rowNamed(model, "Sales"), Qt::Unchecked, Qt::CheckStateRole));
    // The Unchecked passed in does not decide the outcome. The row goes by its own state, and
    // mixed turns to on.
    for (const char *name : {"alpha", "beta", "gamma"})
        EXPECT_EQ(rowNamed(model, name).data(Qt::CheckStateRole), Qt::Checked) << name;
    // Still mixed although every cloud connection is ticked, because the empty project Ops is a
    // child too and stays at 0.
    EXPECT_EQ(rowNamed(model, "Korvane Cloud").data(Qt::CheckStateRole), Qt::PartiallyChecked);
    window.outlineView()->expandAll();
    keepScreenshot(&window, "export-connections.png");
    QStringList chosen;
    for (const TAdmServerPtr &s : ExportConnections::getAllSelectedConnections(window.nodes()))
        chosen << s->name();
    EXPECT_EQ(chosen, (QStringList{"alpha", "beta", "gamma"}));
}

// Each row holds its check box and its image whole, with a point to spare above and below: a box as
// tall as the row loses its bottom edge to the next row.
TEST_F(ExportWindowTest, EachRowHoldsItsCheckBoxWhole)
{
    signIn();
    ExportConnections window(nullptr);
    window.show();
    // Row heights are reliable only once the window is on screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTreeView *outline = window.outlineView();
    // visualRect gives an empty rectangle for a row inside a collapsed parent, so every row has to
    // be open before it is measured.
    outline->expandAll();
    QApplication::processEvents();
    const int box = outline->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, outline);
    // One row of each sort: a top-level group, a project, a cloud connection and a local one.
    for (const char *name : {"Korvane Cloud", "Sales", "alpha", "mine"}) {
        const QModelIndex row = rowNamed(*window.outlineModel(), name);
        const int height = outline->visualRect(row).height();
        // The 2 is one point above and one below, so a box 16 high needs a row of at least 18.
        EXPECT_GE(height, box + 2) << name << ": " << height;
        if (!row.data(Qt::DecorationRole).value<QIcon>().isNull()) {
            EXPECT_GE(height, outline->iconSize().height() + 2) << name << ": " << height;
        }
    }
}

TEST_F(ExportWindowTest, TheSearchFieldNarrowsTheOutline)
{
    signIn();
    ExportConnections window(nullptr);
    ConnectionNodeModel &model = *window.outlineModel();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // "mine" is made current so that the next filter removes the very row that is selected. The
    // selection must then be empty, not move to another row.
    window.outlineView()->setCurrentIndex(rowNamed(model, "mine"));
    window.searchField()->setText("Sales");
    EXPECT_EQ(rowsOf(model), (QStringList{"Korvane Cloud=0", "  Sales=0"}));
    EXPECT_FALSE(model.hasChildren(rowNamed(model, "Sales")));
    EXPECT_TRUE(window.outlineView()->selectionModel()->selectedIndexes().isEmpty());
    // "Local" and the three cloud connections contain a small "a", and so does "Sales". "Ops" and
    // "mine" do not and disappear. "My Connections" has none either but stays as the parent of
    // "Local".
    window.searchField()->setText("a");
    EXPECT_EQ(rowsOf(model), (QStringList{"Korvane Cloud=0", "  Sales=0", "    alpha=0", "    beta=0",
                                          "    gamma=0", "My Connections=0", "  Local=0"}));
    window.outlineView()->setCurrentIndex(rowNamed(model, "Local"));
    window.searchField()->clear();
    // Nine rows are the full outline: two groups, two projects and five connections.
    EXPECT_EQ(rowsOf(model).size(), 9);
    // "Local" was visible under the filter, so it remains the current row when the outline is
    // filled again.
    EXPECT_EQ(window.outlineView()->currentIndex().data().toString(), "Local");
}

// The search field sits in a strip along the bottom of the list's box, the whole width of the outline,
// and the outline takes the room above it.
TEST_F(ExportWindowTest, TheSearchFieldSitsUnderTheOutline)
{
    signIn();
    ExportConnections window(nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    QLineEdit *search = window.searchField();
    QTreeView *outline = window.outlineView();
    ASSERT_TRUE(search->isVisible() && outline->isVisible());
    // The widgets may have different parents, so their rectangles are moved into the window's
    // coordinates before they are compared.
    const auto inWindow = [&](const QWidget *w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
    const QRect field = inWindow(search);
    const QRect list = inWindow(outline);
    const auto *holder = window.findChild<CustomViewWithSearchField *>();
    ASSERT_TRUE(holder);
    const QRect box = inWindow(holder);
    // QRect::bottom() is the last row of pixels inside the rectangle, so a strictly greater top
    // means that the two do not overlap.
    EXPECT_GT(field.top(), list.bottom()) << "under the outline";
    EXPECT_EQ(field.bottom(), box.bottom()) << "along the bottom edge";
    EXPECT_EQ(list.top(), box.top()) << "the outline starts at the top";
    EXPECT_EQ(field.left(), list.left());
    EXPECT_EQ(field.width(), list.width());
    EXPECT_GT(list.height(), 3 * field.height()) << "the outline takes the room";
}

TEST_F(ExportWindowTest, OKWritesTheTickedConnectionsHiddenOnesIncluded)
{
    signIn();
    ExportConnections window(nullptr);
    window.show();
    // Nothing ticked: the window says so and stays.
    window.findChild<QPushButton *>("btnOK")->click();
    QApplication::processEvents();
    auto *alert = window.findChild<QMessageBox *>("noconnectionsselected");
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    alert->close();

    // The filter hides four of the five connections before everything is ticked. The five entries
    // counted in the file show that select all and the export both work on the full tree.
    window.searchField()->setText("alpha");
    window.findChild<QPushButton *>("selectall")->click();
    QTemporaryDir dir;
    QStringList filters;
    window.findChild<QPushButton *>("btnOK")->click();
    answerSavePanel(window, dir.filePath("out"), &filters);
    EXPECT_EQ(filters, QStringList{"*.kcx"});
    EXPECT_FALSE(window.isVisible());
    ASSERT_TRUE(window.manager());
    // The path was given as "out", so the extension is added by the program.
    EXPECT_EQ(window.manager()->path(), dir.filePath("out.kcx"));
    const QByteArray file = readAll(dir.filePath("out.kcx"));
    // The space after the tag name keeps longer tag names that begin the same way out of the
    // count.
    EXPECT_EQ(file.count("<Connection "), 5);
    for (const char *name : {"alpha", "beta", "gamma", "mine", "Local"})
        EXPECT_TRUE(file.contains(QByteArray("ConnectionName=\"") + name + "\"")) << name;
}

// The name typed in the save panel, Return pressed: the file is an exchange file whatever extension
// was typed, never one with its own in front of another.
TEST_F(ExportWindowTest, ATypedExtensionGivesWayToTheExchangeFilesOwn)
{
    signIn();
    QTemporaryDir dir;
    // A known ending such as .csv is replaced and .KCX becomes small letters, but the ".2" of
    // "v1.2" counts as part of the name and is kept.
    const struct
    {
        const char *typed;
        const char *file;
    } cases[] = {{"plain", "plain.kcx"},
                 {"kept.kcx", "kept.kcx"},
                 {"other.csv", "other.kcx"},
                 {"upper.KCX", "upper.kcx"},
                 {"v1.2", "v1.2.kcx"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ExportConnections window(nullptr);
        window.show();
        QLineEdit *name = namePanelOf(window, dir.path());
        ASSERT_TRUE(name);
        // Clears whatever name the panel proposes, so that the file name comes from the typed keys
        // alone.
        name->clear();
        QTest::keyClicks(name, c.typed);
        QTest::keyClick(name, Qt::Key_Return);
        // The window may close some time after Return, so events run until it is hidden, for five
        // seconds at most.
        ASSERT_TRUE(RunEventsUntil([&] { return !window.isVisible(); }, 5000)) << "the window stays";
        EXPECT_EQ(window.manager()->path(), dir.filePath(c.file));
        EXPECT_TRUE(readAll(dir.filePath(c.file)).contains("<Connection "));
    }
    // The full listing also rules out stray files such as "kept.kcx.kcx", which the checks inside
    // the loop would miss.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"kept.kcx", "other.kcx", "plain.kcx", "upper.kcx", "v1.2.kcx"}));
}

// A name typed over a file that is there already, Return pressed: the question names the file that would
// be written, whatever extension was typed; No keeps the file and the panel for another name, Yes
// writes the export over it.
TEST_F(ExportWindowTest, TypingTheNameOfAFileThereAlreadyAsksAboutTheFileWritten)
{
    signIn();
    QTemporaryDir dir;
    const QByteArray original = "ORIGINAL";
    for (const char *typed : {"keep.csv", "keep.kcx", "keep.KCX", "keep"}) {
        SCOPED_TRACE(typed);
        // Written anew in each round, because the Yes of the round before has replaced its
        // contents. It is closed before the window opens so that the bytes are on disk.
        QFile keep(dir.filePath("keep.kcx"));
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly | QIODevice::Truncate));
        keep.write(original);
        keep.close();
        ExportConnections window(nullptr);
        window.show();
        QLineEdit *name = namePanelOf(window, dir.path());
        ASSERT_TRUE(name);
        QWidget *panel = name->window();
        // No comes first and Yes second in the same panel, so the second pass also shows that the
        // panel still works after a refusal.
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            name->clear();
            QTest::keyClicks(name, typed);
            QTest::keyClick(name, Qt::Key_Return);
            QMessageBox *question = nullptr;
            ASSERT_TRUE(RunEventsUntil(
                [&] {
                    // The box is looked up again each time, as it does not exist until the key
                    // press has been handled. A box that is already closed does not count.
                    return (question = panel->findChild<QMessageBox *>("replacefile")) &&
                           question->isVisible();
                },
                5000))
                << "no question asked";
            EXPECT_EQ(question->text(), Localized("exportfileexists").arg("keep.kcx"));
            // No is the default, so a second press of Return does not overwrite the file.
            EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
            question->button(answer)->click();
            if (answer == QMessageBox::No) {
                QApplication::processEvents();
                EXPECT_TRUE(panel->isVisible()) << "the panel stays for another name";
                EXPECT_TRUE(window.isVisible());
                EXPECT_EQ(readAll(dir.filePath("keep.kcx")), original);
            }
        }
        ASSERT_TRUE(RunEventsUntil([&] { return !window.isVisible(); }, 5000)) << "the window stays";
        EXPECT_EQ(window.manager()->path(), dir.filePath("keep.kcx"));
        EXPECT_TRUE(readAll(dir.filePath("keep.kcx")).contains("<Connection "));
    }
    // A single file after four rounds shows that "keep.csv" and "keep.KCX" were never created
    // beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.kcx"});
}

// A file that cannot be written is said so, naming it; the window stays for another place.
TEST_F(ExportWindowTest, AFileThatCannotBeWrittenIsSaidSoAndTheWindowStays)
{
    TAdmServer::servers() << connection({{"connectionname", "mine"}});
    ExportConnections window(nullptr);
    window.show();
    QTest::mouseClick(window.findChild<QPushButton *>("selectall"), Qt::LeftButton);
    // A file in the folder's place: nothing can be written under it, not even by root.
    QTemporaryDir dir;
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QStringList filters;
    QTest::mouseClick(window.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    // The alert must name the path with the extension added, since that is the file the program
    // tried to write.
    answerSavePanel(window, dir.filePath("blocker/out"), &filters);
    QApplication::processEvents();
    auto *alert = window.findChild<QMessageBox *>("exportfailed");
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->informativeText(),
              LocalizedFormat(QStringLiteral("exportfailed"), dir.filePath("blocker/out.kcx")));
    // The message has to say more than the bare path. The comparison above would also hold if the
    // localized text were nothing but its argument.
    EXPECT_NE(alert->informativeText(), dir.filePath("blocker/out.kcx"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("blocker/out.kcx")));
}

// A connection saved before names were checked may hold control characters: the file leaves out what
// XML cannot hold, so a standard reader and the import both take it.
TEST_F(ExportWindowTest, ControlCharactersNeverMakeTheFileUnreadable)
{
    // A \x escape takes in every hex digit that follows it. These end correctly because the next
    // character is "n", a dot or the end of the string; a letter from a to f there would become
    // part of the escape.
    TAdmServer::servers() << connection({{"connectionname", QString("old\x01name")},
                                         {"host", QString("db\x07.example.com\x1f")},
                                         {"username", QString("scott\x0b")}});
    ExportConnections window(nullptr);
    window.show();
    window.findChild<QPushButton *>("selectall")->click();
    QTemporaryDir dir;
    QStringList filters;
    window.findChild<QPushButton *>("btnOK")->click();
    answerSavePanel(window, dir.filePath("controls"), &filters);
    const QString path = dir.filePath("controls.kcx");
    ASSERT_TRUE(QFileInfo::exists(path));
    QProcess lint;
    lint.start("xmllint", {"--noout", path});
    // Also fails when xmllint is not installed, as the process then never starts.
    ASSERT_TRUE(lint.waitForFinished(10000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    // Removes the original, so the connection checked below can come only from the file.
    TAdmServer::servers().clear();
    XMLConnectionManager reader;
    const TAdmServerList read = reader.load(path);
    EXPECT_TRUE(reader.report().failure.isEmpty()) << reader.report().failure.toStdString();
    ASSERT_EQ(read.size(), 1);
    // The control character is dropped without a space or mark in its place: "old", \x01 and
    // "name" come back as "oldname". The host loses both of its own in the same way.
    EXPECT_EQ(read[0]->name(), "oldname");
    EXPECT_EQ(read[0]->sqlConnection()->address()->host(), "db.example.com");
}
