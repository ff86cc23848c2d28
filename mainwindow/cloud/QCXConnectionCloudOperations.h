#pragma once

// The main window's copies and moves of connections between the local list and cloud projects, done
// by the sync centre (each behind its progress window, finished before it returns).

#include "mainwindow/cloud/ConnectionCloudOperations.h"

class QCXConnectionCloudOperations : public ConnectionCloudOperations
{
public:
    void copyToProject(TAdmServer &source, TAdmServer &duplicate, const Completion &completion) override;
    void copyToLocal(TAdmServer &source, TAdmServer &duplicate, const Completion &completion) override;
    void moveToProject(TAdmServer &source, const Completion &completion) override;
    void moveToLocal(TAdmServer &source, const Completion &completion) override;
    void copyToNewProject(TAdmServer &source, TAdmServer &duplicate, TAdmProject &project,
                          const Completion &completion) override;
    void moveToNewProject(TAdmServer &source, TAdmProject &project, const Completion &completion) override;
};
