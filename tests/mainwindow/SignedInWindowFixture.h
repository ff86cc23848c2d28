// The main window's fixture signed in to a sync service of the suite's own as ada@example.com, the
// projects the sign-in brought taken off again at the end.
#pragma once

#include "MainWindowFixture.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/KorvaneMain.h"
#include "model/TAdmProject.h"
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
    // The window closed before the sign-out, as the program quits.
    void SignOut()
    {
        main.reset();
        korvane::test::SignOutCenter();
        while (TAdmProject::projects().size() > projectsBefore)
            TAdmProject::projects().removeLast();
    }

    static inline std::unique_ptr<korvane::test::SyncServiceProcess> service;
    QCXCenter *center = nullptr;
    std::unique_ptr<KorvaneMain> main;
    qsizetype projectsBefore = 0;
};
