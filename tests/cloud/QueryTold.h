/*
 * Each callback appends one text to a single list, so a test can compare that list with the exact
 * order of calls it expects. The centre passed in is ignored, and entries stay until the test
 * clears them.
 */
#pragma once

// A query delegate of the sync centre that notes what it is told: "will add", "did add 1", ...

#include "cloud/QCXCenterDelegates.h"

#include <QObject>
#include <QStringList>

class QueryTold : public QObject, public QCXCenterQCXQueryDelegate
{
public:
    void willAddOrUpdateCloudQueryWithCenter(QCXCenter *) override { told << "will add"; }
    void didAddOrUpdateCloudQueryWithCenter(QCXCenter *, bool success) override
    {
        // The flag is formatted as a number, so a failure reads "did add 0".
        told << QString("did add %1").arg(success);
    }
    void willDeleteCloudQueryWithCenter(QCXCenter *) override { told << "will delete"; }
    void didDeleteCloudQueryWithCenter(QCXCenter *, bool success) override
    {
        told << QString("did delete %1").arg(success);
    }
    void willRenameCloudQueryWithCenter(QCXCenter *) override { told << "will rename"; }
    void didRenameCloudQueryWithCenter(QCXCenter *, bool success) override
    {
        told << QString("did rename %1").arg(success);
    }
    QStringList told;
};
