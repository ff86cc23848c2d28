#include "ExchangeFileFixture.h"
#include "access/SQLResult.h"
#include "connection/KRVConnectionListView.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextEdit>
#include <QTreeView>

namespace {

using Item = KRVConnectionListViewItem;
using ItemPtr = std::shared_ptr<Item>;

// The host of the picker: a tree of nodes, and a record of what the picker told it.
class PickerHost : public KRVConnectionListViewDataSource, public KRVConnectionListViewDelegate
{
public:
    QList<ItemPtr> top;
    QStringList heard;

    Item *connectionListViewChild(KRVConnectionListView *, qint64 index, Item *item) override
    {
        return (item ? item->children() : top).value(index).get();
    }
    bool connectionListViewIsItemExpandable(KRVConnectionListView *, Item *item) override
    {
        return item && !item->isServerNode();
    }
    qint64 connectionListViewNumberOfChildrenOfItem(KRVConnectionListView *, Item *item) override
    {
        return (item ? item->children() : top).size();
    }
    QVariant connectionListViewObjectValue(KRVConnectionListView *, int, Item *item) override
    {
        return item->displayName();
    }
    void connectionListViewSelectionDidChange(KRVConnectionListView *) override { heard << "selection"; }
    bool connectionListViewAddConnectionButtonClicked(KRVConnectionListView *, QObject *sender) override
    {
        heard << "add " + sender->property("tag").toString();
        return true;
    }
    bool connectionListViewRemoveConnectionButtonClicked(KRVConnectionListView *) override
    {
        return record("remove");
    }
    bool connectionListViewEditConnectionButtonClicked(KRVConnectionListView *) override
    {
        return record("edit");
    }
    bool connectionListViewImportConnectionButtonClicked(KRVConnectionListView *) override
    {
        return record("import");
    }
    bool connectionListViewRefreshConnectionButtonClicked(KRVConnectionListView *) override
    {
        return record("refresh");
    }
    void connectionListViewDidDoubleClicked(KRVConnectionListView *) override { heard << "double"; }

private:
    bool record(const QString &what)
    {
        heard << what;
        return true;
    }
};

ItemPtr node(const QString &group, const QList<ItemPtr> &children = {})
{
    auto item = std::make_shared<Item>(group);
    item->children() = children;
    return item;
}

ItemPtr node(const TAdmServerPtr &server)
{
    return std::make_shared<Item>(server);
}

ItemPtr node(const QString &name, int members, const QList<ItemPtr> &children)
{
    auto project = std::make_shared<TAdmProject>();
    project->setName(name);
    project->setQcxOwnerKorvaneID("owner@example.com");
    project->setQcxProjectMembersCount(members);
    auto item = std::make_shared<Item>(project);
    item->children() = children;
    return item;
}

QModelIndex rowOf(KRVConnectionListView &picker, const QString &name, const QModelIndex &parent = {})
{
    QAbstractItemModel *model = picker.outlineView()->model();
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        if (index.data().toString() == name)
            return index;
        if (QModelIndex inner = rowOf(picker, name, index); inner.isValid())
            return inner;
    }
    return {};
}

void select(KRVConnectionListView &picker, const QString &name)
{
    const QModelIndex row = rowOf(picker, name);
    ASSERT_TRUE(row.isValid()) << name.toStdString();
    picker.outlineView()->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
}

// The properties box as "title value" lines.
QStringList properties(const KRVConnectionListView &picker)
{
    QStringList lines;
    for (const auto &[title, value] : picker.shownProperties())
        lines << title + " " + value;
    return lines;
}

} // namespace

class ConnectionPicker : public MainWindow
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        return {"--user", "scott:tiger", "--user", "app10:x", "--user", "app2:x", "--user", "Zeta:x"};
    }
    void SetUp() override
    {
        MainWindow::SetUp();
        picker = std::make_unique<KRVConnectionListView>();
        picker->resize(600, 400);
    }
    void TearDown() override
    {
        picker.reset();
        MainWindow::TearDown();
    }
    // A saved Oracle connection to the stand-in that keeps no password.
    TAdmServerPtr standin(const QVariantMap &more = {})
    {
        QVariantMap settings{{"connectionname", "demo"}, {"username", "scott"},
                             {"host", "127.0.0.1"},      {"port", QString::number(server->port())},
                             {"connectionmode", 0},      {"defaultdatabase", "ORCL"},
                             {"servicename", "ORCL"},    {"instancetype", "SERVICE_NAME"},
                             {"savepassword", 0}};
        for (auto it = more.begin(); it != more.end(); ++it)
            settings.insert(it.key(), it.value());
        return TAdmServer::CreateServerFromServerDictionary(settings, 3);
    }
    void host(const QList<ItemPtr> &top)
    {
        h.top = top;
        picker->setDataSource(&h);
        picker->setDelegate(&h);
        picker->reloadData();
        picker->expandAll();
    }
    QStringList comboItems() const
    {
        QStringList items;
        for (int i = 0; i < picker->databaseComboBox()->count(); ++i)
            items << picker->databaseComboBox()->itemText(i);
        return items;
    }
    // The list is read off the GUI thread: true once it is in the combo box.
    bool listedSoon()
    {
        return RunEventsUntil([&] { return picker->databaseComboBox()->count() > 0; }, 60000);
    }
    PickerHost h;
    std::unique_ptr<KRVConnectionListView> picker;
};

TEST_F(ConnectionPicker, OutlineComesFromTheHost)
{
    // Without a data source there is nothing to show.
    picker->expandAll();
    EXPECT_EQ(picker->selectedItem(), nullptr);
    EXPECT_EQ(picker->outlineView()->model(), nullptr);

    host({node("Korvane Cloud",
               {node("Sales", 1, {node(standin({{"connectionname", "c1"}}))}), node("Shared", 2, {})}),
          node("My Connections", {node(standin())})});
    QAbstractItemModelTester tester(picker->outlineView()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTreeView *outline = picker->outlineView();
    EXPECT_TRUE(outline->isExpanded(rowOf(*picker, "Korvane Cloud")));
    EXPECT_TRUE(outline->isExpanded(rowOf(*picker, "My Connections")));
    EXPECT_FALSE(outline->isExpanded(rowOf(*picker, "Sales")));
    const struct
    {
        const char *row;
        const char *image;
    } images[] = {{"Korvane Cloud", "OV_KorvaneCloud"},
                  {"My Connections", "OV_MyConnection"},
                  {"Sales", "OV_Project"},
                  {"Shared", "OV_Project_Collaborate"},
                  {"demo", "OV_Connection_Oracle_On"}};
    auto *model = static_cast<KRVConnectionListOutlineModel *>(outline->model());
    for (const auto &c : images)
        EXPECT_EQ(KRVConnectionListOutlineModel::imageNameOfItem(*model->itemOfIndex(rowOf(*picker, c.row))),
                  c.image)
            << c.row;
    EXPECT_EQ(rowOf(*picker, "demo").data(Qt::UserRole).toString(), "demo");
}

TEST_F(ConnectionPicker, DoubleClicksAndActionsReachTheDelegate)
{
    host({node("My Connections", {node("Group", {node(standin())})})});
    QTreeView *outline = picker->outlineView();
    const struct
    {
        const char *row; // nullptr: no row selected
        bool expandedAfter;
    } cases[] = {{"My Connections", false}, {"My Connections", true}, {"demo", false}, {nullptr, false}};
    outline->expand(rowOf(*picker, "Group"));
    for (const auto &c : cases) {
        h.heard.clear();
        if (c.row)
            select(*picker, c.row);
        else
            outline->clearSelection();
        picker->doubleClickItem();
        EXPECT_EQ(h.heard.last(), "double");
        if (c.row) {
            EXPECT_EQ(outline->isExpanded(rowOf(*picker, c.row)), c.expandedAfter) << c.row;
        }
    }
    // A real double click on the group's row goes the same way.
    picker->show();
    outline->expand(rowOf(*picker, "My Connections"));
    const QRect groupRow = outline->visualRect(rowOf(*picker, "Group"));
    select(*picker, "Group");
    h.heard.clear();
    QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {}, groupRow.center());
    EXPECT_TRUE(h.heard.contains("double"));
    EXPECT_FALSE(outline->isExpanded(rowOf(*picker, "Group")));

    QObject button;
    button.setProperty("tag", 7);
    picker->addConnection(&button);
    EXPECT_EQ(button.property("tag").toInt(), 7);
    picker->setConnectionType(3);
    picker->addConnection(&button);
    EXPECT_EQ(h.heard.last(), "add 3");
    h.heard.clear();
    picker->removeConnection(&button);
    picker->editConnection(&button);
    picker->importConnection(&button);
    picker->refreshConnection(&button);
    EXPECT_EQ(h.heard, (QStringList{"remove", "edit", "import", "refresh"}));
}

TEST_F(ConnectionPicker, PropertiesOfTheSelectedItem)
{
    auto project = node("Sales", 1, {});
    project->project()->setQcxRole("");
    host({node("My Connections",
               {node(standin()),
                node(standin({{"connectionname", "tns"},
                              {"connectionmode", 1},
                              {"servicename", "SALES_TNS"},
                              {"authenticationrole", 2}})),
                node(standin({{"connectionname", "tunnel"}, {"usetunnel", 1}})),
                node(standin({{"connectionname", "jump"},
                              {"usetunnel", 1},
                              {"tunnel_param", QVariantList{"bastion", 22, "u", "", 0, 0, "", 0}}}))}),
          project});
    EXPECT_EQ(picker->propertiesTitle(), "No Information Available");
    EXPECT_TRUE(properties(*picker).isEmpty());
    const QString port = QString::number(server->port());
    const struct
    {
        const char *row;
        QStringList lines;
    } cases[] = {
        {"demo",
         {"Server Type: Oracle", "Connection Name: demo", "Type: Basic", "Host: 127.0.0.1", "Port: " + port,
          "User Name: scott", "Encoding: Unicode (UTF-8)", "SID: ORCL", "Role: Default", "SSH Host: N/A"}},
        {"tns",
         {"Server Type: Oracle", "Connection Name: tns", "Type: TNS", "Host: 127.0.0.1", "Port: " + port,
          "User Name: scott", "Encoding: Unicode (UTF-8)", "SID: SALES_TNS", "Role: SYSOPER",
          "SSH Host: N/A"}},
        {"tunnel", {}},
        {"jump", {}},
        {"Sales", {"Project Name: Sales", "Project Owner: owner@example.com", "Role: N/A"}},
    };
    for (const auto &c : cases) {
        select(*picker, c.row);
        if (c.lines.isEmpty()) {
            // A tunnel without saved settings has no SSH host to show.
            EXPECT_EQ(properties(*picker).last(),
                      QString(c.row) == "jump" ? "SSH Host: bastion" : "SSH Host: N/A");
            continue;
        }
        EXPECT_EQ(properties(*picker), c.lines) << c.row;
    }
    EXPECT_EQ(picker->propertiesTitle(), "Project Information");
    select(*picker, "demo");
    EXPECT_EQ(picker->propertiesTitle(), "Connection Information");
    keepScreenshot(picker.get(), "connection-picker.png");
}

TEST_F(ConnectionPicker, SelectedDatabaseRules)
{
    host({node(standin())});
    QComboBox *combo = picker->databaseComboBox();
    combo->addItems({"HR", "SALES"});
    combo->setEditText("typed");
    EXPECT_TRUE(picker->selectedDatabase().isNull());
    picker->setDatabasePopUpEnabled(true);
    EXPECT_EQ(picker->selectedDatabase(), "typed");
    combo->setCurrentIndex(1);
    EXPECT_EQ(picker->selectedDatabase(), "SALES");
    combo->setEditText("");
    EXPECT_TRUE(picker->selectedDatabase().isNull());
    h.heard.clear();
    combo->setEditText("x");
    EXPECT_EQ(h.heard, QStringList{"selection"});
}

TEST_F(ConnectionPicker, ClosedConnectionListsItsSchemasThroughACopy)
{
    TAdmServerPtr saved = standin();
    host({node("My Connections", {node(saved), node(standin({{"connectionname", "other"}}))})});
    picker->show();
    // Disabled, a selection never connects.
    {
        PasswordPromptAnswer answer(QString("tiger"));
        select(*picker, "demo");
        QApplication::processEvents();
        EXPECT_EQ(answer.asked, 0);
        EXPECT_FALSE(picker->databaseRow()->isVisible());
    }
    picker->setDatabasePopUpEnabled(true);
    EXPECT_FALSE(picker->databaseRow()->isVisible());
    {
        PasswordPromptAnswer answer(QString("tiger"));
        select(*picker, "other");
        select(*picker, "demo");
        EXPECT_EQ(answer.asked, 2);
        EXPECT_EQ(answer.label, "Password :");
    }
    EXPECT_TRUE(picker->databaseRow()->isVisible());
    ASSERT_TRUE(listedSoon()) << "the schemas of demo";
    const QStringList listed = comboItems();
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_LT(listed.indexOf("APP2"), listed.indexOf("APP10"));
    EXPECT_TRUE(listed.contains("SCOTT"));
    QStringList sorted = listed;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return finderCompare(a, b) < 0; });
    EXPECT_EQ(listed, sorted);
    EXPECT_FALSE(saved->Active());
    EXPECT_EQ(saved->sqlConnection()->address()->password(), "");
    // A cancelled password keeps what the list held, and opens nothing.
    {
        PasswordPromptAnswer cancel(std::nullopt);
        select(*picker, "other");
        EXPECT_EQ(cancel.asked, 1);
    }
    EXPECT_EQ(comboItems(), listed);
    // An open connection serves the list itself and stays open.
    saved->sqlConnection()->address()->setPassword("tiger");
    ASSERT_TRUE(saved->Activate());
    picker->databaseComboBox()->clear();
    select(*picker, "demo");
    ASSERT_TRUE(listedSoon()) << "the schemas of the open demo";
    EXPECT_EQ(comboItems(), listed);
    EXPECT_TRUE(saved->Active());
}

class ConnectionPickerFailure : public ConnectionPicker
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        return {"--user", "scott:tiger", "--fail-logon", failure()};
    }
    virtual std::string failure() const = 0;
    QMessageBox *sheetAfterSelecting()
    {
        host({node(standin())});
        picker->setDatabasePopUpEnabled(true);
        picker->show();
        PasswordPromptAnswer answer(QString("tiger"));
        select(*picker, "demo");
        QApplication::processEvents();
        for (QMessageBox *box : picker->findChildren<QMessageBox *>())
            if (box->isVisible())
                return box;
        return nullptr;
    }
};

class ConnectionPickerCharacterSetFailure : public ConnectionPickerFailure
{
    std::string failure() const override
    {
        return "12737:ORA-12737: Instant Client Light: unsupported server character set WE8";
    }
};

class ConnectionPickerSilentFailure : public ConnectionPickerFailure
{
    std::string failure() const override { return "1017"; }
};

TEST_F(ConnectionPickerCharacterSetFailure, ShowsTheHelpLinkSheet)
{
    QMessageBox *sheet = sheetAfterSelecting();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->objectName(), "linkedFailSheet");
    EXPECT_TRUE(sheet->informativeText().contains("ORA-12737"));
    EXPECT_TRUE(sheet->informativeText().contains("<a href=\"" + Localized("ora12737helppage") + "\""));
    EXPECT_TRUE(comboItems().isEmpty());
}

TEST_F(ConnectionPickerSilentFailure, AFailureWithoutMessageIsStillReported)
{
    QMessageBox *sheet = sheetAfterSelecting();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->objectName(), "connectionfail");
    QTextEdit *detail = sheet->findChild<QTextEdit *>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->toPlainText(), Localized("connectionfaileddetail"));
}

namespace {

// The picker on a server whose schema list can be made slow; a DBA's session of its own counts the
// sessions the picker's copies leave open.
class SlowPicker : public OnSlowServer<ConnectionPicker>
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = OnSlowServer<ConnectionPicker>::serverArgs();
        args.insert(args.end(), {"--user", "watch:x:dba"});
        return args;
    }
    void SetUp() override
    {
        OnSlowServer<ConnectionPicker>::SetUp();
        watch = TAdmServer::GetInstanceByServerType(3);
        watch->sqlConnection()->setAddressNoCopy(address("watch", "x"));
        ASSERT_TRUE(watch->Activate());
        host({node("My Connections", {node(standin()), node(standin({{"connectionname", "other"}}))})});
        picker->setDatabasePopUpEnabled(true);
        picker->show();
    }
    void TearDown() override
    {
        watch->Close();
        OnSlowServer<ConnectionPicker>::TearDown();
    }
    int scottSessions()
    {
        std::unique_ptr<SQLResult> result =
            watch->sqlConnection()->queryString("SELECT COUNT(*) FROM V$SESSION WHERE USERNAME = 'SCOTT'");
        const int count = result ? result->fetchRowAsArray().toList().value(0).toInt() : -1;
        if (result)
            result->fetchIsOver();
        return count;
    }
    bool copiesClosedSoon()
    {
        return RunEventsUntil([&] { return scottSessions() == 0; }, 60000);
    }
    TAdmServerPtr watch;
};

} // namespace

TEST_F(SlowPicker, TheListIsReadWhileTheLoopTurnsAndOnlyTheNewestSelectionFillsIt)
{
    int fills = 0;
    QObject::connect(picker->databaseComboBox()->model(), &QAbstractItemModel::rowsInserted,
                     [&] { ++fills; });
    ASSERT_GE(SlowStatements(*server, "SYS.ALL_USERS", 1500), 0);
    PasswordPromptAnswer answer(QString("tiger"));
    select(*picker, "demo");
    EXPECT_TRUE(comboItems().isEmpty()) << "the list is still on its way";
    select(*picker, "other");
    select(*picker, "demo");
    EXPECT_EQ(answer.asked, 3);
    LoopTurnsWhile turns([&] { return comboItems().isEmpty(); });
    ASSERT_TRUE(listedSoon()) << "the schemas of the newest selection";
    EXPECT_GT(turns.turns(), 0);
    EXPECT_TRUE(comboItems().contains("SCOTT"));
    // Every copy's answer was handed over or dropped once its session is gone.
    ASSERT_TRUE(copiesClosedSoon()) << "the three copies closed";
    EXPECT_EQ(fills, 1) << "the older answers for demo and other were dropped";
    EXPECT_EQ(SlowStatements(*server, "", 0), 3);
}

TEST_F(SlowPicker, APickerClosedDuringTheReadLeavesNoSessionAndTheSavedConnectionUntouched)
{
    const TAdmServerPtr saved = h.top.value(0)->children().value(0)->server();
    ASSERT_GE(SlowStatements(*server, "SYS.ALL_USERS", 1500), 0);
    {
        PasswordPromptAnswer answer(QString("tiger"));
        select(*picker, "demo");
    }
    ASSERT_EQ(scottSessions(), 1) << "the copy's session reads the list";
    picker.reset();
    ASSERT_TRUE(copiesClosedSoon()) << "the copy closed after its late answer";
    EXPECT_FALSE(saved->Active());
    EXPECT_EQ(saved->sqlConnection()->address()->password(), "");
}
