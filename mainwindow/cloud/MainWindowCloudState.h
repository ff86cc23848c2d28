#pragma once

// What the main window keeps of the cloud: the activity panel it shows, the cloud centre its
// answers sync through (the process's one unless set), the operations that copy and move
// connections into projects, and the outcome of the last query sync.

#include <memory>

class ConnectionCloudOperations;
class QCXActivityTableViewController;
class QCXCenter;

struct MainWindowCloudState
{
    QCXActivityTableViewController *_actTableViewController = nullptr;
    QCXCenter *m_activityCloudCenter = nullptr;
    std::shared_ptr<ConnectionCloudOperations> m_connectionCloud;
    int m_syncSucceed = 0;
};
