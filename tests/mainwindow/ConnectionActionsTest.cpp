// Duplicating and removing saved connections from the main window.

#include "MainWindowFixture.h"
#include "mainwindow/ConnectionCloudOperations.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "model/TAdmProject.h"
#include "ui/controls/ColorOutlineView.h"

#include "platform/Localized.h"

#include <QMessageBox>

namespace {

// Records the cloud calls and answers each with the scripted result.
class FakeConnectionCloud : public ConnectionCloudOperations
{
public:
    void copyToProject(TAdmServer &source, TAdmServer &duplicate, const Completion &done) override
    {
        calls << "copyToProject " + source.name() + " " + duplicate.qcxProjectUUIDTmp();
        done(result);
    }
    void copyToLocal(TAdmServer &source, TAdmServer &, const Completion &done) override
    {
        calls << "copyToLocal " + source.name();
        done(result);
    }
    void moveToProject(TAdmServer &source, const Completion &done) override
    {
        calls << "moveToProject " + source.name();
        done(result);
    }
    void moveToLocal(TAdmServer &source, const Completion &done) override
    {
        calls << "moveToLocal " + source.name();
        done(result);
    }
    bool networkConnected() const override { return online; }
    void popupGenericNetworkError(QWidget *) override { ++networkErrors; }

    QStringList calls;
    int result = 0;
    bool online = true;
    int networkErrors = 0;
};

class ConnectionActions : public MainWindow
{
protected:
    void TearDown() override
    {
        main.reset();
        MainWindow::TearDown();
    }
    TAdmServerPtr server(const QString &name) const
    {
        for (const TAdmServerPtr &s : TAdmServer::servers()) {
            if (s->name() == name)
                return s;
        }
        return nullptr;
    }
    // Answers the next confirmation with the button of that title.
    void answerConfirmation(const QString &button)
    {
        QTimer::singleShot(20, [button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            EXPECT_EQ(box->objectName(), "rusureremoveconn");
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == button)
                    b->click();
            }
        });
    }
    // Answers the next error box about a taken name.
    void answerNameTaken(int *shown)
    {
        QTimer::singleShot(20, [shown] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->objectName() == "connectionnameexist") {
                ++*shown;
                box->buttons().first()->click();
            }
        });
    }
    std::unique_ptr<KorvaneMain> main;
};

} // namespace

TEST_F(ConnectionActions, ADuplicateTakesTheFirstFreeCopyNameOfItsOwnName)
{
    saveConnection("db", "scott");
    saveConnection("db_copy", "scott");
    main = started();
    const qsizetype before = TAdmServer::servers().size();
    const TAdmServerPtr copy = main->duplicateServer(server("db"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "db_copy2");
    EXPECT_EQ(main->duplicateServer(server("db_copy"))->name(), "db_copy_copy");
    EXPECT_EQ(TAdmServer::servers().size(), before) << "a duplicate joins no list until its dialog saves it";
    EXPECT_EQ(copy->sqlConnection()->address()->host(), "127.0.0.1") << "the saved settings are copied";
    EXPECT_EQ(main->duplicateServer(nullptr), nullptr);
}

TEST_F(ConnectionActions, RemovingAsksFirstAndOnlyOkRemoves)
{
    saveConnection("db", "scott");
    saveConnection("other", "scott");
    main = started();
    main->selectServerWithName("db", QString());
    ASSERT_TRUE(main->GetSelectedServer());
    ASSERT_EQ(main->GetSelectedServer()->name(), "db");

    answerConfirmation(Localized("cancel"));
    main->PerformNamedAction("RemoveConnection:", nullptr);
    EXPECT_TRUE(server("db"));

    answerConfirmation(Localized("ok"));
    main->PerformNamedAction("RemoveConnection:", nullptr);
    EXPECT_FALSE(server("db"));
    EXPECT_TRUE(server("other"));
}

TEST_F(ConnectionActions, CopyingIntoAProjectThatHoldsTheNameCopiesNothing)
{
    saveConnection("db", "scott");
    main = started();
    const qsizetype before = TAdmServer::servers().size();
    auto cloud = std::make_shared<FakeConnectionCloud>();
    main->setConnectionCloudOperations(cloud);
    const TAdmProjectPtr project = TAdmProject::initWithAdmObject();
    project->setQcxProjectUUID("p1");
    project->setName("Team");

    // A connection of that name, in other letter case, already in the project.
    auto taken = TAdmServer::GetInstanceByServerType(3);
    taken->setName("DB");
    taken->setQcxSyncTmp(true);
    taken->setQcxProjectUUIDTmp("p1");
    taken->qcxCommitTmp();
    TAdmServer::servers() << taken;
    int refusals = 0;
    answerNameTaken(&refusals);
    EXPECT_FALSE(main->_copyConnection(server("db"), project));
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(cloud->calls.isEmpty()) << "nothing reaches the cloud";
    EXPECT_EQ(TAdmServer::servers().size(), before + 1);

    // Free in the project: the copy keeps its name and joins the list once the cloud copied it.
    TAdmServer::servers().removeAll(taken);
    EXPECT_TRUE(main->_copyConnection(server("db"), project));
    EXPECT_EQ(cloud->calls, QStringList{"copyToProject db p1"});
    EXPECT_EQ(TAdmServer::servers().size(), before + 1);
    EXPECT_EQ(TAdmServer::servers().last()->name(), "db");

    // A failed copy while offline shows the network error and adds nothing.
    cloud->result = 1;
    cloud->online = false;
    TAdmServer::servers().removeLast();
    EXPECT_FALSE(main->_copyConnection(server("db"), project));
    EXPECT_EQ(cloud->networkErrors, 1);
    EXPECT_EQ(TAdmServer::servers().size(), before);
}
