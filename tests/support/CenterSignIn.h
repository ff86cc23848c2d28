#pragma once

// The sync centre signed in at a started service as the program's centre, and signed out again with
// nothing saved, so that the next test starts signed out.

#include "app/CloudCenter.h"
#include "app/PlistManager.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QStringList>

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace korvane::test {

// Clears the sign-in once no call runs. A running call may wait for the main thread (an expired
// sign-in is shown there), so the wait serves the main thread's events instead of blocking it; a call
// still running after a minute fails the test.
// The centre's sheets answered with their first button, their texts kept in order of showing.
inline void AnswerCenterSheetsInto(QCXCenter *center, QStringList &texts)
{
    center->setQuestionAnswerer([&texts](QMessageBox *sheet) {
        texts << sheet->text();
        sheet->buttons().first()->click();
    });
}

inline void ClearSignIn(struct_qcx_data *data)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (qcx_auth_before_login_clear(data) == QCX_SYNC_RUNNING) {
        while (qcx_running_call_count(data) > 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "a call of the sync library still ran after a minute: the sign-in stays";
                return;
            }
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

// QCX_OK once signed in, else the library's result.
inline int SignInCenter(const std::string &address, const char *id, const char *password)
{
    QCXCenter *center = QCXCenter::defaultCenter();
    qcx_set_data_service_address(center->korvaneSyncData(), address.c_str());
    int64_t error = 0;
    const int result = qcx_auth_login(center->korvaneSyncData(), id, password, &error);
    center->operationQueue().waitUntilAllOperationsAreFinished();
    SetCloudCenter(center);
    return result;
}

inline void SignOutCenter()
{
    QCXCenter *center = QCXCenter::defaultCenter();
    center->operationQueue().waitUntilAllOperationsAreFinished();
    ClearSignIn(center->korvaneSyncData());
    PlistManager::defaultManager().cleanLoginData();
    PlistManager::defaultManager().savePlistSetting();
    SetCloudCenter(nullptr);
}

} // namespace korvane::test
