// The main window's fixture signed in to a sync service of the suite's own as ada@example.com, the
// projects the sign-in brought taken off again at the end.
#pragma once

#include "MainWindowFixture.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/cloud/QCXConnectionCloudOperations.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "support/CenterSignIn.h"
#include "support/SyncServiceProcess.h"

#include <memory>
#include <nlohmann/json.hpp>

class SignedInMainWindow : public MainWindow
{
protected:
    // Each suite starts its own, under its own name, and stops it when its last test has run.
    static void StartService(const char *name)
    {
        service = std::make_unique<korvane::test::SyncServiceProcess>(name);
        ASSERT_TRUE(service->start());
    }
    static void TearDownTestSuite() { service.reset(); }
    // A fresh service with the one account, signed in as it.
    void SignIn(const char *password)
    {
        center = QCXCenter::defaultCenter();
        ASSERT_EQ(service->post("/_test/reset", "{}").first, 200);
        ASSERT_EQ(service
                      ->post("/_test/account",
                             nlohmann::json{{"name", "ada@example.com"}, {"password", password}}.dump())
                      .first,
                  200);
        ASSERT_EQ(korvane::test::SignInCenter(service->address(), "ada@example.com", password), QCX_OK);
        projectsBefore = TAdmProject::projects().size();
    }
    // Signed in, with the connection "db" saved as the demo set-up saves it, and the window started
    // with the program's cloud operations on connections.
    void StartBesideASavedConnection(const char *password)
    {
        SignIn(password);
        if (::testing::Test::HasFatalFailure())
            return;
        SaveDemoConnection("db");
        main = started<KorvaneMain>();
        main->setConnectionCloudOperations(std::make_shared<QCXConnectionCloudOperations>());
    }
    void TearDown() override
    {
        SignOut();
        MainWindow::TearDown();
    }
    // The window closed before the sign-out, as the program quits.
    void SignOut()
    {
        main.reset();
        korvane::test::SignOutCenter();
        while (TAdmProject::projects().size() > projectsBefore)
            TAdmProject::projects().removeLast();
    }

    // The service asked as the signed-in user asks it: from this computer or from a second one signed
    // in to the same account (a change made so is pushed to no computer of the user's).
    nlohmann::json Post(const std::string &path, nlohmann::json body) const
    {
        body["ticket"] = qcx_string_get(center->korvaneSyncData()->ticket->ticket);
        return nlohmann::json::parse(service->post(path, body.dump()).second, nullptr, false);
    }
    // How many requests the service has had for the path.
    static int RequestsSeen(const std::string &path)
    {
        int seen = 0;
        const nlohmann::json listed = nlohmann::json::parse(service->post("/_test/requests", "{}").second);
        for (const nlohmann::json &r : listed["requests"])
            seen += r["path"] == path;
        return seen;
    }
    // The listed connection of that name, in the project given or a local one.
    static TAdmServerPtr server(const QString &name, const QString &project = QString())
    {
        for (const TAdmServerPtr &s : TAdmServer::servers())
            if (s->name() == name && s->qcxProjectUUID() == project)
                return s;
        return nullptr;
    }

    static inline std::unique_ptr<korvane::test::SyncServiceProcess> service;
    QCXCenter *center = nullptr;
    std::unique_ptr<KorvaneMain> main;
    qsizetype projectsBefore = 0;
};
