#pragma once

// The cloud side of copying and moving connections, for the main window's tests: records the
// calls and answers each with the scripted result. While it lives, the sync centre sees the network
// as `online` says.

#include "cloud/QCXCenter.h"
#include "mainwindow/cloud/ConnectionCloudOperations.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"

#include <QStringList>

class FakeConnectionCloud : public ConnectionCloudOperations
{
public:
    FakeConnectionCloud()
    {
        QCXCenter::defaultCenter()->setNetworkProbe([this] { return online; });
    }
    ~FakeConnectionCloud() override { QCXCenter::defaultCenter()->setNetworkProbe({}); }
    FakeConnectionCloud(const FakeConnectionCloud &) = delete;
    FakeConnectionCloud &operator=(const FakeConnectionCloud &) = delete;
    void copyToProject(TAdmServer &source, TAdmServer &duplicate, const Completion &done) override
    {
        calls << "copyToProject " + source.name() + " " + duplicate.qcxProjectUUIDTmp();
        // As the sync client does: a copy it took is a cloud connection of the target project.
        if (result == 0) {
            duplicate.setQcxSyncTmp(true);
            duplicate.qcxCommitTmp();
        }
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
    void copyToNewProject(TAdmServer &source, TAdmServer &duplicate, TAdmProject &project,
                          const Completion &done) override
    {
        calls << "copyToNewProject " + source.name() + " " + duplicate.name() + " " + project.name();
        done(result);
    }
    void moveToNewProject(TAdmServer &source, TAdmProject &project, const Completion &done) override
    {
        calls << "moveToNewProject " + source.name() + " " + project.name();
        done(result);
    }

    QStringList calls;
    int result = 0;
    bool online = true;
};
