// The open-SQL-file dialog on the stand-in: the connections grouped by cloud project when signed in,
// the schemas listed over a private connection, and OK only for a listed schema.

#include "tests/query/window/QueryWindowFixture.h"

#include "app/CloudCenter.h"
#include "model/TAdmProject.h"
#include "query/window/OpenSQLWindow.h"
#include "support/DrawnTexts.h"
#include "support/RunEventsUntil.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

namespace {

class OpenSQLDialog : public QueryWindowOnStandin
{
};

class SignedIn : public CloudCenter
{
public:
    bool isLogin() const override { return true; }
    QString uuid() const override { return "U-1"; }
    QString korvaneID() const override { return "ada@example.com"; }
};

TAdmProjectPtr Project(const QString &name, const QString &uuid, const QString &role, const QString &owner)
{
    TAdmProjectPtr project = TAdmProject::initWithAdmObject();
    project->setName(name);
    project->setQcxProjectUUID(uuid);
    project->setQcxRole(role);
    project->setQcxOwnerKorvaneID(owner);
    return project;
}

std::shared_ptr<TAdmServer> Connection(const QString &name, const QString &projectUUID)
{
    std::shared_ptr<TAdmServer> server = TAdmServer::GetInstanceByServerType(kServerTypeOracle);
    server->setName(name);
    server->setQcxSyncTmp(!projectUUID.isEmpty());
    server->setQcxProjectUUIDTmp(projectUUID);
    server->qcxCommitTmp();
    return server;
}

// Each item as "title|selectable|represents a connection"; a separator as "-".
QStringList MenuRows(const QComboBox &pop)
{
    QStringList rows;
    const auto *model = qobject_cast<const QStandardItemModel *>(pop.model());
    for (int i = 0; i < pop.count(); ++i) {
        if (pop.itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")) {
            rows << "-";
            continue;
        }
        const bool selectable = model->item(i)->isEnabled();
        const bool connection = pop.itemData(i).value<void *>() != nullptr;
        rows << QStringLiteral("%1|%2|%3").arg(pop.itemText(i)).arg(selectable).arg(connection);
    }
    return rows;
}

TEST_F(OpenSQLDialog, GroupsTheConnectionsByCloudProjectWhenSignedIn)
{
    const QList<std::shared_ptr<TAdmServer>> kept = TAdmServer::servers();
    const QList<TAdmProjectPtr> keptProjects = TAdmProject::projects();
    const auto restore = qScopeGuard([&] {
        SetCloudCenter(nullptr);
        TAdmServer::servers() = kept;
        TAdmProject::projects() = keptProjects;
    });
    TAdmServer::servers() = {Connection("zeta", ""),     Connection("Sales", "P-1"),
                             Connection("alpha", ""),    Connection("Audit", "P-2"),
                             Connection("Books", "P-1"), Connection("stray", "P-9")};
    TAdmProject::projects() = {Project("Team", "P-2", "Member", "bob@example.com"),
                               Project("Mine", "P-1", "Owner", "ada@example.com")};

    struct Case
    {
        bool signedIn;
        QStringList rows;
    };
    const Case cases[] = {
        {false, {"alpha|1|1", "zeta|1|1"}},
        {true,
         {"Mine|0|0", "    Books|1|1", "    Sales|1|1", "-", "Team (bob@example.com)|0|0", "    Audit|1|1",
          "-", Localized("myconnections") + "|0|0", "    alpha|1|1", "    zeta|1|1"}},
    };
    SignedIn account;
    for (const Case &c : cases) {
        SetCloudCenter(c.signedIn ? &account : nullptr);
        OpenSQLWindow dialog;
        dialog.PrepareShow();
        EXPECT_EQ(MenuRows(*dialog.popConnection), c.rows)
            << MenuRows(*dialog.popConnection).join(" / ").toStdString();
        EXPECT_EQ(dialog.popConnection->currentIndex(), -1);
        // A picture of the open menu where one is asked for (KORVANE_SCREENSHOT_DIR, an X display).
        if (const QString dir = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR"); !dir.isEmpty()) {
            dialog.show();
            dialog.popConnection->showPopup();
            QTest::qWait(300); // a picture waits for the menu's painting
            dialog.popConnection->view()->window()->grab().save(
                QDir(dir).filePath(QString("open-sql-menu-%1.png").arg(c.signedIn ? "signed-in" : "local")));
            dialog.popConnection->hidePopup();
        }
        for (int i = 0; i < dialog.popConnection->count(); ++i) {
            const bool connection = dialog.popConnection->itemData(i).value<void *>() != nullptr;
            EXPECT_EQ(dialog.popConnection->itemIcon(i).isNull(), !connection)
                << dialog.popConnection->itemText(i).toStdString();
        }
    }
}

// Whichever connection is chosen, the pop-up shows its whole name, however long the longest one, the
// dialog filled again for the next handed file too.
TEST_F(OpenSQLDialog, TheConnectionPopUpShowsEachNameWhole)
{
    const QList<std::shared_ptr<TAdmServer>> kept = TAdmServer::servers();
    const auto restore = qScopeGuard([&] { TAdmServer::servers() = kept; });
    OpenSQLWindow dialog;
    const QStringList rounds[] = {{"a", "b"}, {"KORVANE_DEMO_ADMIN", "KORVANE_DEMO_USER_WITH_A_LONG_NAME"}};
    for (const QStringList &names : rounds) {
        QList<std::shared_ptr<TAdmServer>> servers;
        for (const QString &name : names)
            servers << Connection(name, "");
        TAdmServer::servers() = servers;
        dialog.PrepareShow();
        dialog.show();
        QApplication::processEvents();
        QComboBox *pop = dialog.popConnection;
        for (int i = 0; i < pop->count(); ++i) {
            pop->setCurrentIndex(i);
            QStyleOptionComboBox option;
            option.initFrom(pop);
            const QRect field =
                pop->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, pop);
            const int needed = pop->fontMetrics().horizontalAdvance(pop->itemText(i)) +
                               (pop->itemIcon(i).isNull() ? 0 : pop->iconSize().width() + 4);
            EXPECT_GE(field.width(), needed) << pop->itemText(i).toStdString();
        }
        dialog.hide();
    }
}

// The pop-up opened by a click draws each connection name whole in its list, not only in the closed
// field: the list is as wide as its longest row.
TEST_F(OpenSQLDialog, TheOpenConnectionListDrawsEachNameWhole)
{
    const QList<std::shared_ptr<TAdmServer>> kept = TAdmServer::servers();
    const auto restore = qScopeGuard([&] { TAdmServer::servers() = kept; });
    const QStringList names{"KORVANE_DEMO_ADMIN", "KORVANE_DEMO_USER_WITH_A_LONG_NAME", "a"};
    QList<std::shared_ptr<TAdmServer>> servers;
    for (const QString &name : names)
        servers << Connection(name, "");
    TAdmServer::servers() = servers;
    OpenSQLWindow dialog;
    dialog.PrepareShow();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QComboBox *pop = dialog.popConnection;
    QTest::mouseClick(pop, Qt::LeftButton);
    ASSERT_TRUE(RunEventsUntil([&] { return pop->view()->isVisible(); }, 5000)) << "the list to open";
    QApplication::processEvents();
    const QStringList drawn = DrawnTexts(pop->view()->viewport());
    for (const QString &name : names)
        EXPECT_TRUE(drawn.contains(name))
            << name.toStdString() << " among " << drawn.join(" | ").toStdString();
    pop->hidePopup();
}

TEST_F(OpenSQLDialog, ListsTheSchemasOfAPrivateConnection)
{
    server = open(kBanner112);
    ASSERT_TRUE(server);
    TAdmServer::servers() << server;
    OpenSQLWindow dialog;
    dialog.PrepareShow();
    ASSERT_EQ(dialog.popConnection->count(), 1);
    EXPECT_EQ(dialog.popConnection->itemText(0), "demo");
    EXPECT_EQ(dialog.popConnection->currentIndex(), -1);
    EXPECT_FALSE(dialog.OKButton->isEnabled());
    EXPECT_TRUE(dialog.comboSchema->isHidden());

    // The connection keeps no password: it is asked for, and typed into the private copy only.
    int asked = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&asked] {
        QWidget *w = QApplication::activeModalWidget();
        auto *field = w ? w->findChild<QLineEdit *>("getpasswordfield") : nullptr;
        if (!field)
            return;
        ++asked;
        field->setText("tiger");
        w->findChild<QPushButton *>("GetInfoOKButton")->click();
    });
    answer.start(10);
    server->sqlConnection()->address()->setPassword("");
    dialog.popConnection->setCurrentIndex(0);
    dialog.ConnectionChange();
    ASSERT_TRUE(RunEventsUntil([&] { return dialog.comboDatabase->count() > 0; }, 60000));
    EXPECT_EQ(asked, server->ShouldAskPasswordBeforeConnect() ? 1 : 0);
    EXPECT_EQ(server->sqlConnection()->address()->password(), "");
    ASSERT_TRUE(dialog.privateServer());
    EXPECT_EQ(dialog.currentConnection(), server);
    // The connection of the tree stays as it was.
    EXPECT_FALSE(server->sqlConnection()->isConnected());
    EXPECT_NE(dialog.privateServer(), server.get());
    EXPECT_TRUE(dialog.privateServer()->sqlConnection()->isConnected());
    QStringList listed;
    for (int i = 0; i < dialog.comboDatabase->count(); ++i)
        listed << dialog.comboDatabase->itemText(i);
    EXPECT_TRUE(listed.contains("SCOTT")) << listed.join(',').toStdString();
    EXPECT_TRUE(listed.contains("HR"));
    EXPECT_FALSE(dialog.OKButton->isEnabled());

    struct Case
    {
        QString typed;
        bool ok;
    };
    for (const Case &c : {Case{"SC", false}, Case{"SCOTT", true}, Case{"NOBODY", false}, Case{"HR", true}}) {
        dialog.comboDatabase->setEditText(c.typed);
        EXPECT_EQ(dialog.OKButton->isEnabled(), c.ok) << c.typed.toStdString();
    }
    EXPECT_EQ(dialog.selectedDatabase(), "HR");

    // The same connection again: the list is read anew over the same private connection.
    TAdmServer *same = dialog.privateServer();
    dialog.ConnectionChange();
    ASSERT_TRUE(RunEventsUntil([&] { return dialog.comboDatabase->count() > 0; }, 60000));
    EXPECT_EQ(dialog.privateServer(), same);
    EXPECT_EQ(dialog.comboDatabase->count(), listed.size());
    EXPECT_FALSE(dialog.OKButton->isEnabled());
    TAdmServer::servers().removeAll(server);
}

} // namespace
