// The main window signed in to a started sync service, as the program's cloud centre's main
// controller: the model files of a cloud project come down into the project's model folder at the full
// sync of launch and at a pushed change naming a model file, and a model file changed here goes up
// when the program becomes active again.

#include "SignedInWindowFixture.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmProject.h"
#include "platform/NotificationCenter.h"
#include "support/CenterSignIn.h"
#include "support/SyncServiceProcess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr const char *kModelsPassword = "slate 8 meadow softly";

// SetUp makes a project at the service and keeps its id in `project`; body() and local() build on
// that id, so neither is of use before SetUp has run.
class CloudModelsWindow : public SignedInMainWindow
{
protected:
    static void SetUpTestSuite() { StartService("window-cloud-models"); }
    void SetUp() override
    {
        MainWindow::SetUp();
        SignIn(kModelsPassword);
        // A fatal assertion inside SignIn only returns from SignIn, so the failure is checked here
        // before the steps that need a signed-in account.
        if (HasFatalFailure())
            return;
        // The project is made through the service's test control and not through the window, so it
        // is known here only by the id in the answer.
        project = json::parse(service
                                  ->post("/_test/project", json{{"owner", "ada@example.com"},
                                                                {"proj_name", "Designs"},
                                                                {"members", json::object()}}
                                                               .dump())
                                  .second)
                      .value("proj_id", "");
        main = started<KorvaneMain>();
    }
    void TearDown() override
    {
        SignOut();
        QDir(QCXCenter::localModelDirectory()).removeRecursively();
        MainWindow::TearDown();
    }
    // Adds the current ticket and the project id to a request's own fields. `fields` is a copy, so
    // the caller's object stays as it was.
    json body(json fields) const
    {
        fields["ticket"] = qcx_string_get(center->korvaneSyncData()->ticket->ticket);
        fields["proj_id"] = project;
        return fields;
    }
    // Another member's model file at the service.
    void UploadElsewhere(const std::string &name, const char *subtype, const QByteArray &bytes)
    {
        // The request goes straight to the service, with this account's ticket, and bypasses the
        // window. The content travels as hex, while the md5 is taken over the raw bytes: 13 bytes
        // become 26 hex digits.
        const json upload =
            body({{"file_name", name},
                  {"subtype", subtype},
                  {"content", bytes.toHex().toStdString()},
                  {"md5", QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString()},
                  {"base_version", 0}});
        ASSERT_EQ(service->post("/v1/models/upload", upload.dump()).first, 200);
    }
    QString local(const std::string &name) const
    {
        return QCXCenter::localModelDirectory() + "/" + QString::fromStdString(project) + "/" +
               QString::fromStdString(name);
    }
    // A file that can't be opened reads as empty, so comparing with non-empty bytes also fails
    // when the file is missing.
    static QByteArray bytesAt(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool listedByTheWindow(const QString &fileName)
    {
        // The lock is held for one pass over the list and released on return, so the waiting loop
        // that calls this doesn't keep it between tries.
        std::lock_guard guard(main->objLock());
        for (const auto &model : main->cloudModels())
            if (model->fileName() == fileName)
                return true;
        return false;
    }

    std::string project;
};

TEST_F(CloudModelsWindow, ModelFilesComeDownAtTheFullSyncAndAtAPushAndGoUpWhenActiveAgain)
{
    // The explicit length 13 keeps the zero byte and what follows it; without it the array would
    // end after the 7 bytes of "logical".
    UploadElsewhere("design.kdml", "logical", QByteArray("logical\0model", 13));
    center->sync(); // as at launch after a restored sign-in
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(local("design.kdml")); }, 20000));
    EXPECT_EQ(bytesAt(local("design.kdml")), QByteArray("logical\0model", 13));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedByTheWindow("design.kdml"); }, 10000));
    const TAdmProjectPtr designs = TAdmProject::findProject(QString::fromStdString(project));
    ASSERT_TRUE(designs);
    EXPECT_TRUE(designs->didLoadModel());

    UploadElsewhere("second.kdm", "physical", "physical model");
    QCXCenterPushNotificationData pushed;
    pushed.affected_obj_type = 4;
    pushed.affected_obj_file_type = 1;
    pushed.affected_project_id = QString::fromStdString(project);
    main->didReceivePushNotificationWithData(&pushed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(local("second.kdm")); }, 20000));
    EXPECT_EQ(bytesAt(local("second.kdm")), "physical model");

    // Opening for writing creates the file but not its folder, which is there because the earlier
    // downloads went into it.
    QFile file(local("mine.kdmc"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("drawn here");
    // Closing flushes the buffered text to disk before the changed files are looked for.
    file.close();
    main->syncChangedCloudModels();
    const auto atService = [&] {
        const json listed =
            json::parse(service->post("/v1/models/list", body(json::object()).dump()).second, nullptr, false);
        // The test never states a subtype for mine.kdmc, so "conceptual" has to come from the
        // program's upload. A missing file or another subtype gives false, and the wait goes on
        // until its 20 seconds are over.
        for (const json &f : listed.value("files", json::array()))
            if (f.value("file_name", "") == "mine.kdmc")
                return f.value("subtype", "") == "conceptual";
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(atService, 20000));
}

} // namespace
