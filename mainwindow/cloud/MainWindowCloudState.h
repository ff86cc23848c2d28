#pragma once

// What the main window keeps of the cloud: the activity panel it shows and the answers it gives
// the panel, the outcome of the last query sync, the account window while it is open, and the
// start of the command-line client.

#include "cloud/QCXLogin.h"

#include <QPointer>
#include <memory>

class MainWindowCloudActivity;
class QCXActivityTableViewController;

struct MainWindowCloudState
{
    QCXActivityTableViewController *_actTableViewController = nullptr;
    std::unique_ptr<MainWindowCloudActivity> m_activity;
    int m_syncSucceed = 0;
    QPointer<QCXLogin> m_qcxLoginWindow;
    // The command-line client is being started.
    bool m_threadRunningScript = false;
    // The expired sign-in message was shown since the last full sync began: that sync's failure is
    // not told again.
    bool m_loginExpiryToldInSync = false;
};
