#include "mainwindow/cloud/QCXConnectionCloudOperations.h"

#include "cloud/QCXCenter.h"

namespace {

QCXCenter &Center()
{
    return *QCXCenter::defaultCenter();
}

} // namespace

void QCXConnectionCloudOperations::copyToProject(TAdmServer &source, TAdmServer &duplicate,
                                                 const Completion &completion)
{
    Center().copyToSyncAsyncFromAdmServer(source, duplicate, completion);
}

void QCXConnectionCloudOperations::copyToLocal(TAdmServer &source, TAdmServer &duplicate,
                                               const Completion &completion)
{
    Center().copyFromSyncToLocalAsyncFromAdmServer(source, duplicate, completion);
}

void QCXConnectionCloudOperations::moveToProject(TAdmServer &source, const Completion &completion)
{
    Center().moveToSyncAsyncFromAdmServer(source, source, completion);
}

void QCXConnectionCloudOperations::moveToLocal(TAdmServer &source, const Completion &completion)
{
    Center().moveFromSyncToLocalAsyncFromAdmServer(source, source, completion);
}

void QCXConnectionCloudOperations::copyToNewProject(TAdmServer &source, TAdmServer &duplicate,
                                                    TAdmProject &project, const Completion &completion)
{
    Center().copyToNewProjectSyncAsyncFromAdmServer(source, duplicate, &project, completion);
}

void QCXConnectionCloudOperations::moveToNewProject(TAdmServer &source, TAdmProject &project,
                                                    const Completion &completion)
{
    Center().moveToNewProjectSyncAsyncFromAdmServer(source, source, &project, completion);
}
