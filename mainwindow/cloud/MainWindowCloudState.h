#pragma once

// What the main window keeps of the cloud: the activity panel it shows and the answers it gives
// the panel, the operations that copy and move connections into projects, and the outcome of the
// last query sync, and the account window while it is open.

#include "cloud/QCXLogin.h"

#include <QPointer>
#include <memory>

class ConnectionCloudOperations;
class MainWindowCloudActivity;
class QCXActivityTableViewController;

struct MainWindowCloudState
{
    QCXActivityTableViewController *_actTableViewController = nullptr;
    std::unique_ptr<MainWindowCloudActivity> m_activity;
    std::shared_ptr<ConnectionCloudOperations> m_connectionCloud;
    int m_syncSucceed = 0;
    QPointer<QCXLogin> m_qcxLoginWindow;
};
